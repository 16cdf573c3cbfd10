/*-----------------------------------------------------------------
   print.h -- printing: the printer's font list, the printer device
              and its paper, the print job and the page
  -----------------------------------------------------------------*/
#pragma once

#include "platform.h"

#define MAXFONTS 400

/* The printer's font families, in enumeration order; built once at
   start-up, freed by the main window at the end. face is the chosen
   family (the editor sets it), kept from one editor to the next. */
extern LOGFONT* LogFontPtr[MAXFONTS];
extern short    NumOfFonts;
extern short    face;

/* Builds LogFontPtr / NumOfFonts from the default printer. */
void FontEnumeration(HWND hwnd);

/* Fills the editor's font list 230: four entries per family. */
void FillFontList(HWND hDlgwnd);

/* Prints every filled label of the store for layout LabelChoice. */
int  PrintPage(HWND hwnd, short LabelChoice);

/* Why the sheet of the last job was not printed, for the user: set
   where the set-up finds no printer to print on; empty when there is
   nothing to tell (the set-up went through, or the user cancelled). */
extern char szPrintFailure[160];

/* After a PrintPage that answered 0: tells the user that the sheet
   was not printed and why, unless the user stopped it or was told
   already (a line too long). */
void TellPrintFailure(HWND hwnd);

/* ---- the printer device and its paper ------------------------- */
/* The default printer's device entry ("device,driver,port") and its
   three parts, cut out of szPrinter in place. */
extern char     szPrinter[80];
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
   (1 portrait, 2 landscape) and papersize (1 letter, 5 legal), the
   user confirms in the Print dialog. 0 when the job is not to be. */
HDC  PaperSetUp(HWND hwnd, short orientation, short papersize);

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
