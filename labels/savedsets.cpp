/*-----------------------------------------------------------------
   savedsets.cpp -- saved label sets: the list "3. List of Saved Label
                    Sets" (248) of the editor, "Save Label Set" and
                    "Okay, Use Labels Selected Below"

   Entry i of list 248 stands for record i of the layout's set list:
   records and entries are only ever appended, and only together.
   szFileName is the current label-set file for every editor: it is
   not reset when an editor opens, so an editor whose set list is
   empty proposes the name the previous one left.
  -----------------------------------------------------------------*/
#include "labels/editcmds.h"

#include "catalogue/catalogue.h"
#include "catalogue/program.h"
#include "labels/labelfiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#define IDC_POSLIST     201
#define IDC_SAVESET     247
#define IDC_SETLIST     248
#define IDC_USESET      249
#define IDC_STORELABEL  251
#define IDC_PRINT       232
#define IDC_FROMLIST    287

/* Adds the file title of a set's path as the next entry of list 248.
   A title longer than the old 8.3 names still fits: the buffer holds
   a whole record. */
static void AddSetEntry(HWND hDlg, const char* path)
{
    char title[RECORDSIZE];

    if (GetFileTitle(path, title, sizeof title) != 0)
        title[0] = '\0';
    SendDlgItemMessage(hDlg, IDC_SETLIST, CB_ADDSTRING, 0, (LPARAM)title);
}

/* When the editor opens: one entry per complete record, in record
   order. A master record that cannot be read whole names no set list,
   so that no other layout's sets are listed or extended. */
void FillSavedSetsList(HWND hDlg)
{
    if (!ReadMasterRecord(LBindex, szListName) || szListName[0] == '\0')
        return;

    for (int i = 0; ReadSetListRecord(szListName, i, szFileName); i++)
        AddSetEntry(hDlg, szFileName);

    if (SendDlgItemMessage(hDlg, IDC_SETLIST, CB_GETCOUNT, 0, 0) >= 1)
    {
        EnableWindow(GetDlgItem(hDlg, IDC_USESET), TRUE);
        SendDlgItemMessage(hDlg, IDC_SETLIST, CB_SETCURSEL, 0, 0);
    }
}

/* ---- the name check ----------------------------------------------- */

static BOOL SameFile(const FILESTAT& a, const char* other)
{
    FILESTAT b;
    return other[0] != '\0' && _stat(other, &b) == 0 && a.dev == b.dev && a.ino == b.ino;
}

/* Whether path is the master file or one of the set lists it names,
   under whatever spelling: label data written over them would lose
   every saved set of a layout. */
static BOOL IsOwnFile(const char* path)
{
    FILESTAT chosen;
    char name[RECORDSIZE];

    if (_stat(path, &chosen) != 0)
        return FALSE;
    if (SameFile(chosen, MASTERFILE))
        return TRUE;
    for (int k = 0; k < NUMLAYOUTS; k++)
        if (ReadMasterRecord(k, name) && SameFile(chosen, name))
            return TRUE;
    return FALSE;
}

/* Whether the set list holds path as one of its complete records */
static BOOL InSetList(const char* path)
{
    if (szListName[0] == '\0')
        return FALSE;
    for (int i = 0; ReadSetListRecord(szListName, i, tmpFileName); i++)
        if (strncmp(tmpFileName, path, RECORDSIZE) == 0)
            return TRUE;
    return FALSE;
}

/* A name not in the set list is free when no file of that name exists
   or the file is empty. One that exists but cannot be examined is
   taken to be in use: it may well be somebody's data. */
static BOOL InUse(const char* path)
{
    FILESTAT st;

    if (_stat(path, &st) != 0)
        return errno != ENOENT;
    return st.mode != _S_IFREG || st.size > 0;
}

/* ---- writing -------------------------------------------------------- */

/* Writes the store as a label-set file. The set goes into a new file
   beside the target first and replaces the target only when every
   byte of it was written, so that a failed save never leaves the
   user's earlier set cut short. */
static BOOL WriteSetFile(const char* path)
{
    static BYTE file[LABELSET_MAXBYTES];

    UINT size = EncodeLabelSet(file, sizeof file);
    if (size == 0)
        return FALSE;

    std::string tmp;
    HFILE hFile = HFILE_ERROR;
    for (int k = 0; k < 100 && hFile == HFILE_ERROR; k++)
    {
        tmp = std::string(path) + ".~" + std::to_string(k);
        hFile = _lcreatnew(tmp.c_str(), 0);
    }
    if (hFile == HFILE_ERROR)
        return FALSE;

    BOOL whole  = _lwrite(hFile, file, size) == size;
    BOOL closed = _lclose(hFile) == 0;
    if (whole && closed && rename(tmp.c_str(), path) == 0)
        return TRUE;
    remove(tmp.c_str());
    return FALSE;
}

static void Report(HWND hDlg, const char* format, const char* path)
{
    char text[sizeof szFileName + 64];

    snprintf(text, sizeof text, format, path);
    MessageBox(hDlg, text, "Save All Labels", MB_OK);
}

/* "Save Label Set": asks for a name until one is accepted or the user
   cancels, then writes the whole store into it. */
int SaveLabelSet(HWND hDlg)
{
    BOOL haveList = ReadMasterRecord(LBindex, szListName) && szListName[0] != '\0';
    BOOL isNew;

    for (;;)
    {
        if (!PopFileSaveDlg(hDlg, szFileName, szTitleName))
            return 0;
        szFileName[sizeof szFileName - 1] = '\0';

        /* the program's own files are never a label set, and no
           answer to the question below can make them one */
        if (IsOwnFile(szFileName))
        {
            MessageBox(hDlg, "Puzzle Name Chosen Is Already In Use. Please Choose Another", "Save Puzzle", MB_OK);
            memset(szFileName, 0, sizeof szFileName);
            continue;
        }

        if (haveList && InSetList(szFileName))
        {
            if (MessageBox(hDlg, "Name Chosen Is Already Taken for Another Label Set. Override and Use Anyway?",
                           "Save Puzzle", MB_YESNO) == IDYES)
            {
                isNew = FALSE;
                break;
            }
            memset(szFileName, 0, sizeof szFileName);
            continue;
        }

        if (InUse(szFileName))
        {
            MessageBox(hDlg, "Puzzle Name Chosen Is Already In Use. Please Choose Another", "Save Puzzle", MB_OK);
            memset(szFileName, 0, sizeof szFileName);
            continue;
        }
        isNew = TRUE;
        break;
    }

    if (!WriteSetFile(szFileName))
    {
        Report(hDlg, "Label Set could not be saved in file %s.", szFileName);
        return 0;
    }

    /* the record and its entry only together, so that entry i stays
       record i */
    if (isNew && haveList && AppendSetListRecord(szListName, szFileName))
        AddSetEntry(hDlg, szFileName);

    Report(hDlg, "Label Set has been saved in file %s.", szFileName);

    HWND hUse = GetDlgItem(hDlg, IDC_USESET);
    if (!IsWindowEnabled(hUse) && SendDlgItemMessage(hDlg, IDC_SETLIST, CB_GETCOUNT, 0, 0) >= 1)
        EnableWindow(hUse, TRUE);
    return 1;
}

/* ---- loading -------------------------------------------------------- */

/* "Okay, Use Labels Selected Below": the set of the selected entry, or
   with no selection the set saved last. The file is read and checked
   whole before anything changes: a missing or damaged file leaves the
   store, the lists and szFileName as they were. */
int DisplaySet(HWND hDlg)
{
    const int n = Nrows[LBindex] * Ncols[LBindex];
    char path[RECORDSIZE];
    BOOL filled[MAXLABELS];

    int i = (int)SendDlgItemMessage(hDlg, IDC_SETLIST, CB_GETCURSEL, 0, 0);
    BOOL haveList = ReadMasterRecord(LBindex, szListName) && szListName[0] != '\0';

    if (i >= 0)
    {
        if (!haveList || !ReadSetListRecord(szListName, i, path))
            return 0;
    }
    else
        memcpy(path, szFileName, sizeof path);
    path[sizeof path - 1] = '\0';

    if (path[0] == '\0' || !ReadLabelSetFile(path, filled))
        return 0;
    memcpy(szFileName, path, sizeof szFileName);

    /* the FROM list: the filled positions, in numeric order */
    HWND hFrom = GetDlgItem(hDlg, IDC_FROMLIST);
    SendMessage(hFrom, LB_RESETCONTENT, 0, 0);
    for (int p = 0; p < n && p < MAXLABELS; p++)
        if (filled[p])
            AddToFromList(hDlg, p + 1);

    /* show the selected position, then store it from its lines */
    HWND hPos = GetDlgItem(hDlg, IDC_POSLIST);
    SendMessage(hDlg, WM_COMMAND, IDC_POSLIST, MAKELPARAM(hPos, LBN_SELCHANGE));

    HWND hPrint = GetDlgItem(hDlg, IDC_PRINT);
    if (!IsWindowEnabled(hPrint))
        EnableWindow(hPrint, TRUE);

    SendMessage(hDlg, WM_COMMAND, IDC_STORELABEL, MAKELPARAM(GetDlgItem(hDlg, IDC_STORELABEL), BN_CLICKED));
    return 1;
}
