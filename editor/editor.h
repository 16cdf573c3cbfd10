/*-----------------------------------------------------------------
   editor.h -- the label editor dialog
  -----------------------------------------------------------------*/
#pragma once

#include "platform.h"

/* The editor dialog's procedure; the main window opens the layout's
   template with it. */
BOOL PRINTBOOKPROC(HWND hDlg, UINT Message, WPARAM wParam, LPARAM lParam);
