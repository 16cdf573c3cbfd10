/*-----------------------------------------------------------------
   listdialog.cpp -- a small dialog of the tests' own with the
                     editor's list ids, for the functions that work
                     on those lists alone
  -----------------------------------------------------------------*/
#include "setshelp.h"

#include "labels/editcmds.h"

// The wParam of each WM_COMMAND, in order of arrival; tests read it after OpenListDialog has
// emptied it.
std::vector<int> Commands;

// Only 287 sorts, and it sorts as text: added strings "2" and "10" would stand as "10", "2". 288
// allows several selections, so it has no single current one to ask for.
static const DLGITEMDEF ListItemsDef[] =
{ /*  kind        id    text  style                                             x    y   cx   cy */
    { "listbox",  201,  "",   LBS_NOTIFY | WS_BORDER | WS_TABSTOP,              4,   4,  40,  60 },
    { "listbox",  287,  "",   LBS_NOTIFY | LBS_SORT | WS_BORDER | WS_TABSTOP,  50,   4,  40,  60 },
    { "listbox",  288,  "",   LBS_NOTIFY | LBS_MULTIPLESEL | WS_BORDER,        96,   4,  40,  60 },
    { "listbox",  252,  "",   LBS_NOTIFY | WS_BORDER | WS_TABSTOP,              4,  70, 200,  60 },
    { "edit",     238,  "",   ES_LEFT | ES_AUTOHSCROLL | WS_BORDER,             4, 134, 200,  12 },
    { "static",   253,  "",   SS_LEFT,                                          4, 150, 200,  10 },
};

static const DLGITEMRUN ListRuns[] = { { ListItemsDef, (int)std::size(ListItemsDef) } };

static const DLGTEMPLATEDEF ListDialog =
{
    "SetsListDialog", WS_POPUP | WS_CAPTION, 0, 0, 220, 170, "Lists", ListRuns, 1
};
// Runs during static initialisation, so the template is known by name before a test calls
// CreateDialog.
static ResourceRegistrar registrar(&ListDialog);

static BOOL ListDialogProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_INITDIALOG:
        // TRUE leaves the initial focus to the dialog manager.
        return TRUE;
    case WM_COMMAND:
        // Recorded before the call below, so a command raised by that call would come after this
        // one.
        Commands.push_back((int)wParam);
        if (wParam == 252)
            TakeDiskInfoLine(hDlg);
        return TRUE;
    }
    return FALSE;
}

// The caller owns the modeless window and must destroy it.
HWND OpenListDialog()
{
    Commands.clear();
    HWND dlg = CreateDialog(0, "SetsListDialog", 0, ListDialogProc);
    ShowWindow(dlg, SW_SHOW);
    TestPump();
    // Drops what creating, showing and pumping raised.
    Commands.clear();
    return dlg;
}
