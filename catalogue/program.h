/*-----------------------------------------------------------------
   program.h -- the program-wide state that every subsystem reads:
                the chosen layout, the program instance and main
                window, the system font's metrics and the three
                brushes shared by the samples and the editor

   The main window sets and owns all of it (it creates the brushes
   at start-up and deletes them at the end); it is declared here,
   beside the catalogue, because the editor, the label files and
   printing read it too.
  -----------------------------------------------------------------*/
#pragma once

#include "platform.h"

extern short      LBindex;       /* the chosen layout, 0..14: the catalogue's row */
extern HINSTANCE  hInstance;
extern HWND       MainWindow;    /* null until CreateWindow has returned */
extern TEXTMETRIC tm;            /* the main window's default (system) font */
extern HBRUSH     RedBrush;      /* RGB(255, 0, 0) */
extern HBRUSH     BlueBrush;     /* RGB(0, 0, 255) */
extern HBRUSH     StaticBrush;   /* RGB(128, 255, 180), light green */
