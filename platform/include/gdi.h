/*-----------------------------------------------------------------
   gdi.h -- GDI services: device contexts, pens, brushes, fonts,
            text metrics and extents, lines, rectangles and fills,
            text output, printer escapes

   No Qt type may appear in this header.
  -----------------------------------------------------------------*/
#pragma once

#include "wintypes.h"

/* ---- drawing objects ------------------------------------------ */
#define PS_SOLID        0
#define PS_DASH         1
#define PS_DOT          2
#define PS_NULL         5

#define WHITE_BRUSH     0
#define LTGRAY_BRUSH    1
#define GRAY_BRUSH      2
#define DKGRAY_BRUSH    3
#define BLACK_BRUSH     4
#define NULL_BRUSH      5
#define WHITE_PEN       6
#define BLACK_PEN       7
#define NULL_PEN        8
#define SYSTEM_FONT     13

HPEN    CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
HBRUSH  CreateSolidBrush(COLORREF crColor);
HGDIOBJ GetStockObject(int nIndex);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ hObject);
BOOL    DeleteObject(HGDIOBJ hObject);

/* ---- device capabilities and text metrics --------------------- */
#define HORZSIZE     4
#define VERTSIZE     6
#define HORZRES      8
#define VERTRES      10
#define LOGPIXELSX   88
#define LOGPIXELSY   90

int GetDeviceCaps(HDC hdc, int nIndex);

typedef struct tagTEXTMETRIC
{
    short tmHeight;
    short tmAscent;
    short tmDescent;
    short tmInternalLeading;
    short tmExternalLeading;
    short tmAveCharWidth;
    short tmMaxCharWidth;
    short tmWeight;
    BYTE  tmItalic;
    BYTE  tmUnderlined;
    BYTE  tmStruckOut;
    BYTE  tmFirstChar;
    BYTE  tmLastChar;
    BYTE  tmDefaultChar;
    BYTE  tmBreakChar;
    BYTE  tmPitchAndFamily;
    BYTE  tmCharSet;
    short tmOverhang;
    short tmDigitizedAspectX;
    short tmDigitizedAspectY;
} TEXTMETRIC;
typedef TEXTMETRIC* LPTEXTMETRIC;

BOOL GetTextMetrics(HDC hdc, LPTEXTMETRIC lptm);

/* ---- colours and modes ---------------------------------------- */
#define TRANSPARENT 1
#define OPAQUE      2

COLORREF SetTextColor(HDC hdc, COLORREF crColor);
int      SetBkMode(HDC hdc, int nBkMode);

/* ---- lines, rectangles and fills ------------------------------ */
/* LineTo leaves out its end point; FillRect covers [left, right) x
   [top, bottom); Rectangle outlines [left, right) x [top, bottom)
   with the pen and fills the inside with the brush. */
DWORD MoveTo(HDC hdc, int x, int y);
BOOL  LineTo(HDC hdc, int x, int y);
int   FillRect(HDC hdc, LPCRECT lprc, HBRUSH hbr);
BOOL  Rectangle(HDC hdc, int left, int top, int right, int bottom);
void  SetRect(LPRECT lprc, int left, int top, int right, int bottom);

/* ---- fonts and text -------------------------------------------- */
#define LF_FACESIZE     32

#define FW_DONTCARE     0
#define FW_NORMAL       400
#define FW_BOLD         700
#define FW_EXTRABOLD    800

#define ANSI_CHARSET    0
#define DEFAULT_CHARSET 1

/* The 50-byte font description: five 16-bit fields, eight bytes,
   a 32-byte face name. A positive lfHeight asks for a character
   cell (internal leading included) of that many device units;
   lfEscapement is in tenths of a degree. */
#pragma pack(push, 1)
typedef struct tagLOGFONT
{
    short lfHeight;
    short lfWidth;
    short lfEscapement;
    short lfOrientation;
    short lfWeight;
    BYTE  lfItalic;
    BYTE  lfUnderline;
    BYTE  lfStrikeOut;
    BYTE  lfCharSet;
    BYTE  lfOutPrecision;
    BYTE  lfClipPrecision;
    BYTE  lfQuality;
    BYTE  lfPitchAndFamily;
    char  lfFaceName[LF_FACESIZE];
} LOGFONT;
#pragma pack(pop)
static_assert(sizeof(LOGFONT) == 50, "LOGFONT is the 50-byte record");
typedef LOGFONT* LPLOGFONT;

HFONT CreateFontIndirect(const LOGFONT* lplf);

/* TextOut puts the top-left corner of the character cell at (x, y). */
BOOL  TextOut(HDC hdc, int x, int y, LPCSTR lpString, int nCount);
/* Advance width without kerning in the low word, height in the high word. */
DWORD GetTextExtent(HDC hdc, LPCSTR lpString, int nCount);
int   GetTextFace(HDC hdc, int nCount, LPSTR lpFaceName);

/* ---- printing: printer device contexts, escapes, device modes --- */
/* A printer device context measures in the printer's device units,
   its origin at the top-left corner of the printable area. */
HDC  CreateDC(LPCSTR lpszDriver, LPCSTR lpszDevice, LPCSTR lpszOutput, const void* lpvInitData);
BOOL DeleteDC(HDC hdc);

/* Escapes; each answers a negative value on failure. */
#define NEWFRAME          1
#define ABORTDOC          2
#define SETABORTPROC      9     /* lpInData: the ABORTPROCFN */
#define STARTDOC          10    /* lpInData: the job name, cbInput characters */
#define ENDDOC            11
#define GETPHYSPAGESIZE   12    /* lpOutData: POINT, the paper's size */
#define GETPRINTINGOFFSET 13    /* lpOutData: POINT, the printable area's corner */

#define SP_ERROR          (-1)
#define SP_APPABORT       (-2)  /* the abort procedure said stop */
#define SP_USERABORT      (-3)
#define SP_OUTOFDISK      (-4)
#define SP_OUTOFMEMORY    (-5)

int Escape(HDC hdc, int nEscape, int cbInput, LPCSTR lpInData, void* lpOutData);

/* The title and creator (windows-1252) that the following documents
   on hdc keep in their file, when its device writes one with such
   fields: the PDF printer's does, and answers TRUE; every other
   device answers FALSE. The job's name (STARTDOC), which a print
   queue shows, is unchanged; without a title the file takes it. */
BOOL SetDocumentInfo(HDC hdc, LPCSTR lpTitle, LPCSTR lpCreator);

/* Escapes of the layer's preview device contexts (the Print dialog's
   preview: a printer's geometry, never printed). Other printer
   devices do not know them and answer 0. */
#define PREVIEWOUTLINE    0x5101   /* lpInData: a PREVIEWBOX on the paper, drawn faintly */
#define PREVIEWTOOLONG    0x5102   /* lpInData: a PREVIEWBOX, device coordinates: a line that cannot fit */
#define PREVIEWNOTE       0x5103   /* lpInData: cbInput characters shown beside the page */
#define PREVIEWEDGE       0x5104   /* lpInData: a PREVIEWLABEL on the paper, a label's edge drawn faintly */

/* One line's box on a sheet: the label's row, column and number (as
   the editor numbers positions, from 1), the line, and the box. */
typedef struct tagPREVIEWBOX
{
    short row;
    short column;
    short line;
    short position;
    RECT  rc;
} PREVIEWBOX;

/* One label's edge on a sheet: its row, column and number, the
   radius of its rounded corners and its box, in device units. */
typedef struct tagPREVIEWLABEL
{
    short row;
    short column;
    short position;
    short corner;
    RECT  rc;
} PREVIEWLABEL;
/* Why the printer could not be had or the document could not be sent,
   as a phrase for the user (windows-1252): set where CreateDC, the
   Print dialog or a document escape fails for a reason of the
   printer's or its output's (not where the user or the abort
   procedure stopped the job), cleared when the Print dialog opens and
   when a document starts. The answer is the phrase's length, 0 when
   there is none. */
int GetPrintFailure(LPSTR lpBuffer, int nSize);

/* The printer drivers send the print server a request of their own,
   with a deadline of 3 s, before CUPS is asked anything (CUPS gives
   its calls no deadline): a server that does not answer is not asked,
   and only the PDF printer is offered then. TRUE when the last such
   request went unanswered, with the phrase why, naming the server
   ("the print server does not answer (HOST:PORT)"), in lpBuffer;
   FALSE when it was answered, when there was no server, or when none
   was sent. */
BOOL PrintServerSilent(LPSTR lpBuffer, int nSize);

/* The device-mode record of the 3.1 drivers: 68 bytes, then
   dmDriverExtra bytes of the driver's own. */
#define CCHDEVICENAME     32
#define DM_SPECVERSION    0x030A

#define DM_ORIENTATION    0x00000001L
#define DM_PAPERSIZE      0x00000002L
#define DM_PAPERLENGTH    0x00000004L
#define DM_PAPERWIDTH     0x00000008L
#define DM_SCALE          0x00000010L
#define DM_COPIES         0x00000100L
#define DM_DEFAULTSOURCE  0x00000200L
#define DM_PRINTQUALITY   0x00000400L
#define DM_COLOR          0x00000800L
#define DM_DUPLEX         0x00001000L
#define DM_YRESOLUTION    0x00002000L
#define DM_TTOPTION       0x00004000L

#define DMORIENT_PORTRAIT  1
#define DMORIENT_LANDSCAPE 2
#define DMPAPER_LETTER     1
#define DMPAPER_LEGAL      5
#define DMPAPER_A4         9
#define DMPAPER_USER       256   /* dmPaperWidth x dmPaperLength, in 0.1 mm */

#pragma pack(push, 1)
typedef struct tagDEVMODE
{
    char  dmDeviceName[CCHDEVICENAME];
    WORD  dmSpecVersion;
    WORD  dmDriverVersion;
    WORD  dmSize;
    WORD  dmDriverExtra;
    DWORD dmFields;
    short dmOrientation;
    short dmPaperSize;
    short dmPaperLength;
    short dmPaperWidth;
    short dmScale;
    short dmCopies;
    short dmDefaultSource;
    short dmPrintQuality;     /* positive: dots per inch */
    short dmColor;
    short dmDuplex;
    short dmYResolution;
    short dmTTOption;
} DEVMODE;
#pragma pack(pop)
static_assert(sizeof(DEVMODE) == 68, "DEVMODE is the 68-byte record");
typedef DEVMODE* LPDEVMODE;

/* The modes of a driver's "EXTDEVICEMODE": 0 asks for the size of
   the driver's full record; DM_COPY writes the settings into the
   output record, DM_MODIFY merges the input record's dmFields first,
   DM_UPDATE makes the result the driver's stored settings, DM_PROMPT
   shows the driver's own set-up dialog (where it has one). */
#define DM_UPDATE         1
#define DM_COPY           2
#define DM_PROMPT         4
#define DM_MODIFY         8
#define DM_OUT_DEFAULT    DM_UPDATE
#define DM_OUT_BUFFER     DM_COPY
#define DM_IN_PROMPT      DM_PROMPT
#define DM_IN_BUFFER      DM_MODIFY

typedef int  (*EXTDEVMODEPROC)(HWND hwnd, HINSTANCE hDriver, LPDEVMODE lpdmOutput,
                               LPSTR lpszDevice, LPSTR lpszPort, LPDEVMODE lpdmInput,
                               LPSTR lpszProfile, WORD wMode);
typedef void (*DEVMODEPROC)(HWND hwnd, HINSTANCE hDriver, LPSTR lpszDevice, LPSTR lpszPort);

/* The printer's device capabilities besides those above. */
#define PHYSICALWIDTH     110
#define PHYSICALHEIGHT    111
#define PHYSICALOFFSETX   112
#define PHYSICALOFFSETY   113

/* ---- printing: the printer's font families ---------------------- */
#define RASTER_FONTTYPE    0x0001
#define DEVICE_FONTTYPE    0x0002
#define TRUETYPE_FONTTYPE  0x0004

#define OUT_DEFAULT_PRECIS  0
#define OUT_STROKE_PRECIS   3
#define CLIP_DEFAULT_PRECIS 0
#define CLIP_STROKE_PRECIS  2
#define DEFAULT_QUALITY     0
#define PROOF_QUALITY       2
#define DEFAULT_PITCH       0
#define FIXED_PITCH         1
#define VARIABLE_PITCH      2
#define FF_DONTCARE         0x00
#define FF_ROMAN            0x10
#define FF_SWISS            0x20
#define FF_MODERN           0x30

#define LF_FULLFACESIZE     64

typedef struct tagENUMLOGFONT
{
    LOGFONT elfLogFont;
    char    elfFullName[LF_FULLFACESIZE];
    char    elfStyle[LF_FACESIZE];
} ENUMLOGFONT;

typedef struct tagNEWTEXTMETRIC
{
    TEXTMETRIC ntmText;       /* the family's metrics on the device */
    DWORD      ntmFlags;
    UINT       ntmSizeEM;
    UINT       ntmCellHeight;
    UINT       ntmAvgWidth;
} NEWTEXTMETRIC;

/* One callback per font family of the device (lpszFamily null), in
   the platform's order, or one for the family named when the device
   has it; stops when the callback answers 0. Answers the last
   callback's answer, 0 when there was none. */
int EnumFontFamilies(HDC hdc, LPCSTR lpszFamily, FONTENUMPROCFN lpEnumFontFamProc, LPARAM lParam);
