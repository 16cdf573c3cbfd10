/*-----------------------------------------------------------------
   commdlg.h -- common dialogs: the save-file dialog, file titles and
                the Print dialog

   No Qt type may appear in this header.
  -----------------------------------------------------------------*/
#pragma once

#include "wintypes.h"

/* ---- printing: the Print dialog --------------------------------- */
#define PD_ALLPAGES           0x00000000L
#define PD_SELECTION          0x00000001L
#define PD_PAGENUMS           0x00000002L
#define PD_NOSELECTION        0x00000004L
#define PD_NOPAGENUMS         0x00000008L
#define PD_COLLATE            0x00000010L
#define PD_PRINTTOFILE        0x00000020L
#define PD_PRINTSETUP         0x00000040L
#define PD_NOWARNING          0x00000080L
#define PD_RETURNDC           0x00000100L
#define PD_RETURNIC           0x00000200L
#define PD_RETURNDEFAULT      0x00000400L
#define PD_SHOWHELP           0x00000800L
#define PD_USEDEVMODECOPIES   0x00040000L
#define PD_DISABLEPRINTTOFILE 0x00080000L
#define PD_HIDEPRINTTOFILE    0x00100000L

/* lStructSize is the size of the 16-bit record, 52. */
typedef struct tagPRINTDLG
{
    DWORD     lStructSize;
    HWND      hwndOwner;
    HGLOBAL   hDevMode;       /* a DEVMODE block, or 0 for the printer's settings */
    HGLOBAL   hDevNames;
    HDC       hDC;            /* out: with PD_RETURNDC */
    DWORD     Flags;
    WORD      nFromPage;
    WORD      nToPage;
    WORD      nMinPage;
    WORD      nMaxPage;
    WORD      nCopies;
    HINSTANCE hInstance;
    LPARAM    lCustData;
    void*     lpfnPrintHook;
    void*     lpfnSetupHook;
    LPCSTR    lpPrintTemplateName;
    LPCSTR    lpSetupTemplateName;
    HGLOBAL   hPrintTemplate;
    HGLOBAL   hSetupTemplate;
} PRINTDLG;
typedef PRINTDLG* LPPRINTDLG;

/* The Print dialog on the default printer (the profile's device
   entry) with the settings of hDevMode. Non-zero when the user
   confirmed; hDC then holds the printer's device context (the
   caller deletes it) and hDevMode the settings chosen. 0 when the
   user cancelled or the dialog could not be shown. The PDF printer
   is always offered besides the CUPS queues. */
BOOL PrintDlg(LPPRINTDLG lppd);

/* The page that the next Print dialogs can preview. proc composes it
   onto a preview device context made for the printer chosen in the
   dialog, with that printer's printable area and alignment, on the
   paper the dialog was opened with; it is called each time the
   preview opens or the choice changes, and answers how many lines
   cannot be made to fit. proc 0: no preview. */
typedef int (*PREVIEWPROCFN)(HDC hdcPreview, LPARAM lParam);
void SetPrintPreview(PREVIEWPROCFN proc, LPARAM lParam);

/* ---- the save-file dialog and file titles ----------------------
   GetSaveFileName runs the desktop's file dialog in save mode, owned
   by hwndOwner. It opens with lpstrFile in its name field (a path or
   a bare name; with a bare name, in the folder chosen last, at first
   the working directory) and offers the filters of lpstrFilter: pairs
   of zero-terminated strings, the text shown and its pattern, ended
   by an empty string; a pattern of the form "*.ext" matches the
   extension in either case, "*.*" matches every file. nFilterIndex 0
   or 1 selects the first pair. lpstrDefExt is added to a name chosen
   without an extension. Only OFN_OVERWRITEPROMPT asks before an
   existing file is chosen.
   The chosen path must fit lpstrFile's nMaxFile bytes with its zero:
   a longer one is refused inside the dialog with a short explanation,
   and the user chooses again; a path is never cut. On a choice the
   answer is TRUE, lpstrFile holds the absolute path as the file
   calls take it (the bytes of the file system's names), zero-padded
   to nMaxFile bytes, lpstrFileTitle (when given) its file title, cut
   to nMaxFileTitle bytes, and nFileOffset / nFileExtension the
   offsets of the name and of its extension in lpstrFile. FALSE when
   the user cancels or the dialog cannot be shown; lpstrFile is then
   unchanged. */
#define OFN_OVERWRITEPROMPT  0x00000002L
#define OFN_HIDEREADONLY     0x00000004L

typedef UINT (*LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

typedef struct tagOPENFILENAME
{
    DWORD         lStructSize;
    HWND          hwndOwner;
    HINSTANCE     hInstance;
    LPCSTR        lpstrFilter;
    LPSTR         lpstrCustomFilter;
    DWORD         nMaxCustFilter;
    DWORD         nFilterIndex;
    LPSTR         lpstrFile;
    DWORD         nMaxFile;
    LPSTR         lpstrFileTitle;
    DWORD         nMaxFileTitle;
    LPCSTR        lpstrInitialDir;
    LPCSTR        lpstrTitle;
    DWORD         Flags;
    WORD          nFileOffset;
    WORD          nFileExtension;
    LPCSTR        lpstrDefExt;
    LPARAM        lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCSTR        lpTemplateName;
} OPENFILENAME;
typedef OPENFILENAME* LPOPENFILENAME;

BOOL GetSaveFileName(LPOPENFILENAME lpofn);

/* The same dialog in open mode: only an existing file can be chosen
   (OFN_OVERWRITEPROMPT and lpstrDefExt play no part). lpstrInitialDir,
   when given, is the folder it opens in. */
BOOL GetOpenFileName(LPOPENFILENAME lpofn);

/* The file name of lpszFile without its folder, as text for showing
   (the file system's name turned into the program's windows-1252
   text; a character it cannot hold becomes '?'). 0 when it was put
   into lpszTitle (cbBuf bytes with the zero); when it does not fit,
   the size it needs, and lpszTitle is unchanged; -1 when lpszFile
   names no file (empty, or ending in a '/'). */
int GetFileTitle(LPCSTR lpszFile, LPSTR lpszTitle, WORD cbBuf);
