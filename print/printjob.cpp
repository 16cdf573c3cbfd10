/*-----------------------------------------------------------------
   printjob.cpp -- the frame of a print job: the editor disabled, the
                   cancel dialog, and the abort procedure that keeps
                   the program's windows alive while the page goes
                   to the printer
  -----------------------------------------------------------------*/
#include "print/print.h"

#include <cstdio>

#include "catalogue/program.h"

BOOL        bUserAbort       = FALSE;
HWND        hDlgPrint        = 0;
DLGPROCFN   lpfnPrintDlgProc = nullptr;
ABORTPROCFN lpfnAbortProc    = nullptr;

/* Only the cancel dialog takes input while the job runs. */
void StartPtrDialogs(HWND hwnd, HDC printerDC)
{
    EnableWindow(hwnd, FALSE);
    lpfnPrintDlgProc = MakeProcInstance(PRINTDLGPROC, hInstance);
    hDlgPrint = CreateDialog(hInstance, "PrintDlgBox", hwnd, lpfnPrintDlgProc);
    lpfnAbortProc = MakeProcInstance(ABORTPROC, hInstance);
    Escape(printerDC, SETABORTPROC, 0, reinterpret_cast<LPCSTR>(lpfnAbortProc), NULL);
}

/* Any command cancels: the button, Enter and Esc. The system menu's
   Close is grayed, so the title bar cannot end the dialog behind the
   job's back. */
BOOL PRINTDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam)
{
    (void)wParam;
    (void)lParam;
    switch (message)
    {
    case WM_INITDIALOG:
        EnableMenuItem(GetSystemMenu(hDlg, FALSE), SC_CLOSE, MF_GRAYED);
        return TRUE;

    case WM_COMMAND:
        bUserAbort = TRUE;
        EnableWindow(GetParent(hDlg), TRUE);
        DestroyWindow(hDlg);
        hDlgPrint = 0;
        return TRUE;
    }
    return FALSE;
}

/* Called while the page is sent: hands on whatever is waiting, never
   waits itself. */
BOOL ABORTPROC(HDC hPrinterDC, int nCode)
{
    MSG msg;

    (void)hPrinterDC;
    (void)nCode;
    while (!bUserAbort && PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
    {
        if (!hDlgPrint || !IsDialogMessage(hDlgPrint, &msg))
        {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    return !bUserAbort;
}

/* The set-up's own reason first (no printer at all); else the
   printer's, from the document's escapes or the Print dialog. */
void TellPrintFailure(HWND hwnd)
{
    char why[sizeof szPrintFailure];
    char text[sizeof why + 40];

    if (szPrintFailure[0])
        snprintf(why, sizeof why, "%s", szPrintFailure);
    else
        GetPrintFailure(why, sizeof why);
    if (!why[0])
        return;
    snprintf(text, sizeof text, "The sheet was not printed: %s.", why);
    MessageBox(hwnd, text, "PRINT", MB_OK | MB_ICONEXCLAMATION);
}
