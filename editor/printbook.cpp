/*-----------------------------------------------------------------
   printbook.cpp -- the label editor dialog's procedure
  -----------------------------------------------------------------*/
#include "editor/editor.h"

BOOL PRINTBOOKPROC(HWND hDlg, UINT Message, WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    switch (Message)
    {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDCANCEL)
        {
            EndDialog(hDlg, 0);
            return TRUE;
        }
        break;
    }
    return FALSE;
}
