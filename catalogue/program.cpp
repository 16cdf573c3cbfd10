/*-----------------------------------------------------------------
   program.cpp -- the program-wide state shared by every subsystem
  -----------------------------------------------------------------*/
#include "catalogue/program.h"

short      LBindex     = 0;
HINSTANCE  hInstance   = 0;
HWND       MainWindow  = 0;
TEXTMETRIC tm          = {};
HBRUSH     RedBrush    = 0;
HBRUSH     BlueBrush   = 0;
HBRUSH     StaticBrush = 0;
