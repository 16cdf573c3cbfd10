/*-----------------------------------------------------------------
   print.h -- printing: the printer's font list, the printer device
              and its paper, the print job and the page
  -----------------------------------------------------------------*/
#pragma once

#include "platform.h"

#include "catalogue/catalogue.h"

#include <string>

#define MAXFONTS 400

/* The printer's font families, in enumeration order; built once at
   start-up, freed by the main window at the end. face is the chosen
   family (the editor sets it), kept from one editor to the next. */
extern LOGFONT* LogFontPtr[MAXFONTS];
extern short    NumOfFonts;
extern short    face;

/* Builds LogFontPtr / NumOfFonts from the default printer. */
void FontEnumeration(HWND hwnd);

/* Fills the dialog's font list idList (the editor's IDC_FONTLIST):
   four entries per family. */
void FillFontList(HWND hDlgwnd, int idList);

/* Prints every filled label of the store for layout LabelChoice:
   the Print dialog (which can preview the page), then PrintSheet.
   1 when the page was sent. */
int  PrintPage(HWND hwnd, short LabelChoice);

/* ---- the page, composed onto a printer device context ---------- */
/* The layout's scale on a device: the paper's short side (pt.x;
   8.5 inches for the fifteen), the printable area's offset, the line
   pitch, the full character cell and the standard line width, in
   device units (for a sheet given by lengths, its first line's). */
typedef struct tagPAGEMETRICS
{
    POINT pt;
    POINT offpt;
    short NLD;
    short CH;
    short LabelWidth;
} PAGEMETRICS;

/* What became of a sheet given to PrintSheet. */
#define SHEET_PRINTED    1   /* sent whole */
#define SHEET_NOTSENT    0   /* the device refused the document or the page */
#define SHEET_TOOLONG    2   /* a line cannot be made to fit: nothing printed */
#define SHEET_CANCELLED  3   /* the user cancelled */

/* The label-set file whose labels the following jobs print, or NULL
   (or "") for labels saved in no set. A PDF file's title is the
   set's file title, an em dash and the sheet in capitals ("backup.txt
   - QUALITY CHECKED"), "Quenlo" in place of the file title without a
   set; its creator is the program and its version. */
void SetPrintedSetFile(LPCSTR lpPath);

/* The message of a sheet with a line that cannot be made to fit. */
extern const char szTooLong[];

/* The chosen family's record (LogFontPtr[face]), or the default
   record when the printer had no fonts. */
LOGFONT* PrintFontRecord(void);

void PageMetrics(HDC printerDC, short LabelChoice, PAGEMETRICS* pm);
/* The first print font, made from the record and selected. */
void SelectPrintFont(HDC printerDC, short LabelChoice, const PAGEMETRICS* pm);
/* The former font back, the print font deleted. */
void ReleasePrintFont(HDC printerDC);

/* The left edges of the columns and the tops of the first lines'
   cells of the rows: in the device's coordinates, the first kept on
   the printable area (bOnPaper FALSE, as printed), or from the
   paper's corner with no clamp (bOnPaper TRUE, where the sheet's
   labels really are). */
void SheetColumnsRows(short LabelChoice, const PAGEMETRICS* pm, BOOL bOnPaper, int Xs[], int Ys[]);

/* Where line l of the label in row r, column c is drawn (TextOut's
   reference point), upright or turned. */
POINT LineOrigin(short LabelChoice, const PAGEMETRICS* pm, const int Xs[], const int Ys[],
                 short r, short c, short l, short LabelWidth, BOOL bTurned);

/* The box a line may fill at that reference point: its full cell,
   as wide as its width limit. */
PREVIEWBOX LineBox(short LabelChoice, const PAGEMETRICS* pm, POINT at, short r, short c, short l,
                   short LabelWidth, BOOL bTurned);

/* Where a sheet's lines go on one device, worked out once for the
   page: as printed (bOnPaper FALSE: less the printable area's
   offset, the first label kept on the printable side) or where the
   labels are on the paper (bOnPaper TRUE). The fifteen's columns and
   rows (SheetColumnsRows); for a sheet given by lengths, the shift
   that the offset and the clamp make. */
typedef struct tagSHEETPLAN
{
    short              LabelChoice;
    const PAGEMETRICS* pm;
    BOOL               bOnPaper;
    int                Xs[MAXSHEETCOLUMNS], Ys[MAXSHEETROWS];
    int                dx, dy;
} SHEETPLAN;

void PlanSheet(short LabelChoice, const PAGEMETRICS* pm, BOOL bOnPaper, SHEETPLAN* plan);

/* One line's place on the device: TextOut's reference point, the
   box it may fill (its full cell, as wide as its width limit; a
   turned line's ends at the reference point), its pitch and full
   cell (which set its font and the steps it shrinks by), its width
   limit and whether it prints turned. The job, the preview and its
   outlines all place a line by this. */
typedef struct tagLINEPLACE
{
    POINT at;
    RECT  box;
    short NLD;
    short CH;
    short width;
    BOOL  turned;
} LINEPLACE;

LINEPLACE PlaceLine(const SHEETPLAN* plan, short r, short c, short l);

/* A length of a sheet given by lengths (1/1000 mm on the paper) in
   the device's units: trunc(length x pt.x / the paper's short side),
   truncated once. */
int DeviceLength(short LabelChoice, const PAGEMETRICS* pm, double length);

/* Draws every line of every filled label onto printerDC, each shrunk
   until it fits. Answers the number of lines that cannot be made to
   fit: a job (bWholePage FALSE) stops at the first; a preview
   (bWholePage TRUE) marks each (PREVIEWTOOLONG) and draws the page
   whole. Writes height, width and escapement of the font record. */
int  ComposePage(HDC printerDC, short LabelChoice, const PAGEMETRICS* pm, BOOL bWholePage);

/* The job on a device context set up for the layout (PrintSheet
   deletes it): composed, then sent. hwnd owns the cancel dialog and
   the too-long message; with hwnd 0 (the command line) there is
   neither, and the answer tells what happened. */
int  PrintSheet(HWND hwnd, HDC printerDC, short LabelChoice);

/* The Print dialog's preview of the sheet of layout lParam on the
   preview device context hdcPreview; the font record is left as it
   was. Answers the number of lines that cannot be made to fit. */
int  PREVIEWPROC(HDC hdcPreview, LPARAM lParam);
/* Why the sheet of the last job was not printed, for the user: set
   where the set-up finds no printer to print on; empty when there is
   nothing to tell (the set-up went through, or the user cancelled). */
extern char szPrintFailure[160];

/* After a PrintPage that answered 0: tells the user that the sheet
   was not printed and why, unless the user stopped it or was told
   already (a line too long). */
void TellPrintFailure(HWND hwnd);

/* ---- the printer device and its paper ------------------------- */
/* The default printer's device entry ("device,driver,port"), read
   whole however long it is (a PDF file's path may be long), and its
   three parts, kept as they were cut from it. */
extern std::string szPrinter;
extern char*    szDevice;
extern char*    szDriver;
extern char*    szOutput;
extern char     szDriverFile[16];   /* szDriver + ".drv" */
extern HGLOBAL  dmAlloc;            /* the last set-up's device-mode block, locked; 0 none */
extern PRINTDLG pd;                 /* the Print dialog's record */

/* A device context of the default printer with its current
   settings; 0 when there is no usable printer. */
HDC  GetPrinterDC(void);

/* A device context for one job: the driver merges orientation
   (1 portrait, 2 landscape) and papersize (1 letter, 5 legal, 9 A4,
   256 a size of the user's own: width x length in 0.1 mm), the user
   confirms in the Print dialog. 0 when the job is not to be. */
HDC  PaperSetUp(HWND hwnd, short orientation, short papersize, short width = 0, short length = 0);

/* A device context of the named printer for one job with the
   orientation and paper asked for, merged by its driver as
   PaperSetUp does, without any dialog (the command line). 0 when
   the driver is not there or the printer cannot be made. */
HDC  SheetPrinterDC(LPCSTR device, LPCSTR driver, LPCSTR port, short orientation, short papersize,
                    short width = 0, short length = 0);

/* A length of a record's paper (1/1000 mm) in the 0.1 mm of a
   device mode's paper size, to the nearest. */
inline short PaperTenths(long length)
{
    return static_cast<short>((length + 50) / 100);
}

/* ---- the print job and its cancel dialog ---------------------- */
extern BOOL        bUserAbort;      /* the user cancelled the current job */
extern HWND        hDlgPrint;       /* the cancel dialog while it is there */
extern DLGPROCFN   lpfnPrintDlgProc;
extern ABORTPROCFN lpfnAbortProc;

/* Opens the job's frame: hwnd disabled, the cancel dialog, the
   abort procedure installed on printerDC. */
void StartPtrDialogs(HWND hwnd, HDC printerDC);
BOOL PRINTDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
BOOL ABORTPROC(HDC hPrinterDC, int nCode);

/* The font enumeration's callback: stores one family's record. */
int  FONTCALLBACK(const ENUMLOGFONT* lpnlf, const NEWTEXTMETRIC* lpntm, int FontType, LPARAM lpData);
