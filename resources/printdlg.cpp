/*-----------------------------------------------------------------
   printdlg.cpp -- the cancel dialog "PrintDlgBox", shown while a
                   page goes to the printer
  -----------------------------------------------------------------*/
#include "resource.h"
#include "resources/ids.h"

static const DLGITEMDEF PrintDlgItems[] =
{ /*  kind       id           text               style                          x    y   cx   cy */
    { "static",  IDC_STATIC,  "Cancel Printing", SS_CENTER,                     4,   6, 120,  12 },
    { "button",  IDCANCEL,    "Cancel",          BS_DEFPUSHBUTTON | WS_TABSTOP, 44, 22,  32,  14 },
};

static const DLGITEMRUN PrintDlgRuns[] = { { PrintDlgItems, 2 } };

const DLGTEMPLATEDEF PrintDlgBox =
{
    "PrintDlgBox", WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU,
    40, 40, 120, 40, "", PrintDlgRuns, 1
};

static ResourceRegistrar printDlgReg(&PrintDlgBox);
