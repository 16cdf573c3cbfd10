/*-----------------------------------------------------------------
   editcmds.h -- the editor commands that work on label sets, copies
                 and disk information (saved label sets, "6. Copy a
                 Label", "4. Click here for current disk info"); the
                 editor's dispatcher calls them with its dialog
  -----------------------------------------------------------------*/
#pragma once

#include "platform.h"

#include <string>
#include <vector>
/* Sent to the editor dialog by the commands below when the label of
   the selected position is to be shown again from the store (after a
   load or a copy), whatever the lines held. */
#define WM_SHOWPOSITION (WM_USER + 6)

/* Sent to the editor dialog before a loaded set replaces the store and
   the lines: non-zero when it may (the user was asked about what is
   not saved and did not cancel). */
#define WM_MAYREPLACESTORE (WM_USER + 7)

/* ---- saved label sets (adrawpop.cpp, savedsets.cpp) ----------- */
extern OPENFILENAME ofn;                /* the save dialog's record, filled by PopFileInitialize */
void PopFileInitialize(HWND hwnd);      /* the file dialog record, once at start-up */
BOOL PopFileSaveDlg(HWND hwnd, LPSTR lpstrFileName, LPSTR lpstrTitleName);  /* non-zero: a name was chosen */
void FillSavedSetsList(HWND hDlg);      /* list 248 from the layout's set list; 249 enabled when not empty */
int  SaveLabelSet(HWND hDlg);           /* command 247, after the editor has stored a changed label;
                                           enables 249 when list 248 then has an entry */
int  DisplaySet(HWND hDlg);             /* command 249: 1 when a set was loaded */

/* ---- copy labels (copylabels.cpp) ------------------------------ */
void SortFromList(HWND hDlg);           /* the FROM list 287 into numeric order */
BOOL CopyHasSource(HWND hDlg);          /* whether command 289 would copy (and show position 1 again) */
void AddToFromList(HWND hDlg, int number);  /* a number into 287 at its numeric place */
void CopyLabels(HWND hDlg);             /* command 289 */

/* ---- disk information (diskinfo.cpp) --------------------------- */
void ListDiskInfo(HWND hDlg);           /* command 241 */
void TakeDiskInfoLine(HWND hDlg);       /* command 252 */
BOOL ListDiskImage(HWND hDlg, LPCSTR path);   /* list 252 from a diskette image file; TRUE when listed */
BOOL ListChosenImage(HWND hDlg);        /* the image dialog, then list 252 from the image chosen */
void ForgetListedDisk(void);            /* list 252 shows nothing (an editor opens) */
BOOL ListedDiskPath(std::string* path); /* what 252 lists: the image, or the drive's folder; FALSE for nothing */
void DropOnDiskInfo(HWND hDlg, HDROP hDrop);  /* a file dropped on list 252 */

/* The listing of an image file, a folder or a drive's mount point, as
   list 252 shows it: 1 with its lines, and what the disk says about
   itself in *summary when one is given, and the entries' names alone
   (a folder's followed by a backslash) in *names; 0 with the reason
   in *why. */
int  DiskInfoListing(LPCSTR path, std::vector<std::string>* lines, std::string* why,
                     DISKSUMMARY* summary = nullptr, std::vector<std::string>* names = nullptr);
