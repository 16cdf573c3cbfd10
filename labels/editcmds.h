/*-----------------------------------------------------------------
   editcmds.h -- the editor commands that work on label sets, copies
                 and disk information (saved label sets, "6. Copy a
                 Label", "4. Click here for current disk info"); the
                 editor's dispatcher calls them with its dialog
  -----------------------------------------------------------------*/
#pragma once

#include "platform.h"

/* ---- saved label sets (adrawpop.cpp, savedsets.cpp) ----------- */
extern OPENFILENAME ofn;                /* the save dialog's record, filled by PopFileInitialize */
void PopFileInitialize(HWND hwnd);      /* the file dialog record, once at start-up */
BOOL PopFileSaveDlg(HWND hwnd, LPSTR lpstrFileName, LPSTR lpstrTitleName);  /* non-zero: a name was chosen */
void FillSavedSetsList(HWND hDlg);      /* list 248 from the layout's set list; 249 enabled when not empty */
int  SaveLabelSet(HWND hDlg);           /* command 247, after the editor has stored a changed label;
                                           enables 249 when list 248 then has an entry */
int  DisplaySet(HWND hDlg);             /* command 249 */

/* ---- copy labels (copylabels.cpp) ------------------------------ */
void SortFromList(HWND hDlg);           /* the FROM list 287 into numeric order */
void AddToFromList(HWND hDlg, int number);  /* a number into 287 at its numeric place */
void CopyLabels(HWND hDlg);             /* command 289 */

/* ---- disk information (diskinfo.cpp) --------------------------- */
void ListDiskInfo(HWND hDlg);           /* command 241 */
void TakeDiskInfoLine(HWND hDlg);       /* command 252 */
