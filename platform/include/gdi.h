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
COLORREF SetBkColor(HDC hdc, COLORREF crColor);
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
