/*-----------------------------------------------------------------
   adrawpop.cpp -- the file dialog of "Save Label Set": its record,
                   filled once at start-up, and the save dialog

   The record asks for no overwrite question: SaveLabelSet looks at
   the chosen name itself (its set list, the file's size).
  -----------------------------------------------------------------*/
#include "labels/editcmds.h"

#include "labels/labelstore.h"

#include <cstring>

OPENFILENAME ofn;

/* Pairs of shown text and pattern, ended by an empty text. */
static const char szFilter[] = "Text Files (*.TXT)\0*.txt\0"
                               "ASCII Files (*.ASC)\0*.asc\0"
                               "All Files (*.*)\0*.*\0";

void PopFileInitialize(HWND hwnd)
{
    memset(&ofn, 0, sizeof ofn);
    ofn.lStructSize       = sizeof(OPENFILENAME);
    ofn.hwndOwner         = hwnd;
    ofn.hInstance         = 0;
    ofn.lpstrFilter       = szFilter;
    ofn.lpstrCustomFilter = NULL;
    ofn.nMaxCustFilter    = 0;
    ofn.nFilterIndex      = 0;
    ofn.lpstrFile         = NULL;          /* set on each call */
    ofn.nMaxFile          = sizeof szFileName;
    ofn.lpstrFileTitle    = NULL;          /* set on each call */
    ofn.nMaxFileTitle     = sizeof szTitleName;
    ofn.lpstrInitialDir   = NULL;
    ofn.lpstrTitle        = NULL;
    ofn.Flags             = 0;
    ofn.nFileOffset       = 0;
    ofn.nFileExtension    = 0;
    ofn.lpstrDefExt       = "txt";
    ofn.lCustData         = 0;
    ofn.lpfnHook          = NULL;
    ofn.lpTemplateName    = NULL;
}

BOOL PopFileSaveDlg(HWND hwnd, LPSTR lpstrFileName, LPSTR lpstrTitleName)
{
    ofn.hwndOwner      = hwnd;
    ofn.lpstrFile      = lpstrFileName;
    ofn.lpstrFileTitle = lpstrTitleName;
    ofn.Flags          = 0;

    return GetSaveFileName(&ofn);
}
