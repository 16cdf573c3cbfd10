/*-----------------------------------------------------------------
   quenlo2s.h -- the main window: the brand chooser with its two
                 samples, and the program's entry

   The program-wide state shared with the other subsystems (LBindex,
   hInstance, MainWindow, tm, the brushes) is in catalogue/program.h;
   what only the main window uses is here.
  -----------------------------------------------------------------*/
#pragma once

#include "catalogue/program.h"
#include "resources/ids.h"

extern const char szAppName[];     /* "Quenlo": class name and caption */
extern HACCEL     hAccel;          /* "MYKEYS"; null when it cannot be loaded */
extern HWND       child;           /* the brand list box */
extern short      ScreenX, ScreenY;
extern short      third;           /* ScreenX / 3 */
extern short      Side;            /* the width of SAMPLE ONE */
extern short      x, y;            /* SAMPLE ONE's origin at start; the samples' drawing position */
extern short      Sample1X, Sample1Y;
extern short      samp2W;          /* the width of SAMPLE TWO's column */
extern RECT       rect;            /* the area repainted after a brand selection */
extern DLGPROCFN  lpfnPrintBook;   /* the editor's procedure instance while it is open */
#define SHOWFILESIZE 8192
extern char       showfilebfr[SHOWFILESIZE];

ATOM    Register(HINSTANCE hInst);
HWND    Create(HINSTANCE hInst, int nCmdShow);
LRESULT WNDPROC(HWND hwnd, UINT Message, WPARAM wParam, LPARAM lParam);
BOOL    Quenlo_OnCreate(HWND hwnd, LPCREATESTRUCT lpCreateStruct);
void    Quenlo_OnDestroy(HWND hwnd);
void    Quenlo_OnCommand(HWND hwnd, WPARAM wParam, LPARAM lParam);
void    Quenlo_OnPaint(HWND hwnd);          /* samples.cpp */
void    ShowFilesText(void);
void    TellSheetFaults(HWND hwnd);       /* the sheet files left out, in one box */
