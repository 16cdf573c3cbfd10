/*-----------------------------------------------------------------
   savedsets.cpp -- saved label sets: the list "3. List of Saved Label
                    Sets" (248) of the editor, "Save Label Set" and
                    "Okay, Use Labels Selected Below"

   Each entry of list 248 keeps the full path of its record (the list
   shows only the file title, and titles from different folders may be
   equal), so that an entry loads the file its record names even when
   another instance has appended records meanwhile. The set list is
   read once when the editor opens; the name check works on what was
   read then and appended since. szFileName is the current label-set file for every editor: it is
   not reset when an editor opens, so an editor whose set list is
   empty proposes the name the previous one left.
  -----------------------------------------------------------------*/
#include "labels/editcmds.h"
#include "resources/ids.h"

#include "catalogue/catalogue.h"
#include "catalogue/program.h"
#include "labels/labelfiles.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

/* The full path of each entry of list 248, entry i at i. */
static std::vector<std::string> EntryPaths;

/* Adds the file title of a set's path as the next entry of list 248;
   its index. A title longer than the old 8.3 names still fits: the
   buffer holds a whole record. */
static LRESULT AddSetEntry(HWND hDlg, const std::string& path)
{
    char title[RECORDSIZE];

    if (GetFileTitle(path.c_str(), title, sizeof title) != 0)
        title[0] = '\0';
    LRESULT index = SendDlgItemMessage(hDlg, IDC_SAVEDSETS, CB_ADDSTRING, 0, (LPARAM)title);
    EntryPaths.push_back(path);
    return index;
}

/* When the editor opens: one entry per complete record, in record
   order, from one reading of the set list. A master record that
   cannot be read whole names no set list, so that no other layout's
   sets are listed or extended. The last record's path is the one
   proposed, as before. */
void FillSavedSetsList(HWND hDlg)
{
    EntryPaths.clear();
    if (!ReadSheetSetList(LBindex, szListName))
        return;

    std::vector<std::string> paths;
    ReadSetList(szListName, paths);
    for (const std::string& path : paths)
        AddSetEntry(hDlg, path);
    if (!paths.empty() && paths.back().size() < sizeof szFileName)
    {
        memset(szFileName, 0, sizeof szFileName);
        memcpy(szFileName, paths.back().data(), paths.back().size());
    }

    if (SendDlgItemMessage(hDlg, IDC_SAVEDSETS, CB_GETCOUNT, 0, 0) >= 1)
    {
        EnableWindow(GetDlgItem(hDlg, IDC_USESET), TRUE);
        SendDlgItemMessage(hDlg, IDC_SAVEDSETS, CB_SETCURSEL, 0, 0);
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
    for (int k = 0; k < NUMMASTERRECORDS; k++)
        if (ReadMasterRecord(k, name) && SameFile(chosen, name))
            return TRUE;
    for (short k = 0; k < NumSheets(); k++)
        if (MasterRecordOf(k) < 0 && SameFile(chosen, SheetOf(k).setList))
            return TRUE;
    return FALSE;
}

/* The record that names path: the path itself when it fits 79 bytes,
   else, for a path in the home folder, "~/" and the rest when that
   fits. FALSE when neither fits. */
static BOOL RecordFor(const char* path, char record[RECORDSIZE])
{
    memset(record, 0, RECORDSIZE);
    size_t len = strlen(path);
    if (len < RECORDSIZE)
    {
        memcpy(record, path, len);
        return TRUE;
    }
    const char* home = getenv("HOME");
    size_t h = home ? strlen(home) : 0;
    while (h > 1 && home[h - 1] == '/')
        h--;
    if (h < 2 || home[0] != '/' || strncmp(path, home, h) != 0 || path[h] != '/')
        return FALSE;
    const char* rest = path + h + 1;
    if (2 + strlen(rest) >= RECORDSIZE)
        return FALSE;
    record[0] = '~';
    record[1] = '/';
    memcpy(record + 2, rest, strlen(rest));
    return TRUE;
}

BOOL SetListRecordFor(LPCSTR path, char record[RECORDSIZE])
{
    return RecordFor(path, record);
}

/* Whether list 248 holds path (as read at the opening and appended
   since); no file is opened for it. */
static BOOL InSetList(const char* path)
{
    for (const std::string& entry : EntryPaths)
        if (entry == path)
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

/* A label set of this sheet that the set list does not name is not in
   use: its record was lost (a save cut off before the append), and it
   is offered like a listed set. */
static BOOL IsUnlistedSet(const char* path)
{
    FILESTAT st;
    return _stat(path, &st) == 0 && st.mode == _S_IFREG && st.size > 0
        && CheckLabelSetFile(path) == SETFILE_SOUND;
}

/* ---- writing -------------------------------------------------------- */

/* Writes the store as a label-set file. The set goes into a new file
   beside the target first and replaces the target only when every
   byte of it was written, so that a failed save never leaves the
   user's earlier set cut short; the new file is removed on every
   failure. A symbolic link is saved through to the file it names; a
   file that is replaced keeps its mode, and one the user may not
   write is not replaced at all. */
BOOL WriteLabelSetFile(LPCSTR path)
{
    static BYTE file[LABELSET_MAXBYTES];

    UINT size = EncodeLabelSet(file, sizeof file);
    if (size == 0)
        return FALSE;

    std::string target = path;
    mode_t mode = 0666;
    struct stat st;
    if (lstat(path, &st) == 0)
    {
        char real[PATH_MAX];
        if (S_ISLNK(st.st_mode))
        {
            if (realpath(path, real) == NULL)
                return FALSE;              /* a link to nothing: not ours to make */
            target = real;
            if (stat(real, &st) != 0)
                return FALSE;
        }
        if (!S_ISREG(st.st_mode) || access(target.c_str(), W_OK) != 0)
            return FALSE;
        mode = st.st_mode & 07777;
    }

    std::string tmp;
    int fd = CreateBeside(target.c_str(), tmp, 0600);
    if (fd < 0)
        return FALSE;
    HFILE hFile = fd;
    BOOL whole  = _lwrite(hFile, file, size) == size;
    /* the new file's mode: the replaced file's, or as any new file */
    if (mode == 0666)
    {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    BOOL moded  = fchmod(fd, mode) == 0;
    BOOL closed = _lclose(hFile) == 0;
    if (whole && moded && closed && rename(tmp.c_str(), target.c_str()) == 0)
        return TRUE;
    remove(tmp.c_str());
    return FALSE;
}

static void Report(HWND hDlg, const char* format, const char* path)
{
    std::string text(strlen(format) + strlen(path) + 1, '\0');
    snprintf(text.data(), text.size(), format, path);
    MessageBox(hDlg, text.c_str(), "Save All Labels", MB_OK);
}

/* "Save Label Set": asks for a name until one is accepted or the user
   cancels, then writes the whole store into it. */
int SaveLabelSet(HWND hDlg)
{
    BOOL haveList = ReadSheetSetList(LBindex, szListName);
    BOOL isNew;

    for (;;)
    {
        if (!PopFileSaveDlg(hDlg, szFileName, szTitleName))
            return 0;
        szFileName[sizeof szFileName - 1] = '\0';

        /* a path the set list cannot name would be a set nobody can
           choose again */
        char record[RECORDSIZE];
        if (haveList && !RecordFor(szFileName, record))
        {
            Report(hDlg, "The path %s is too long for the List of Saved Label Sets. "
                         "Please choose a shorter name or another folder.", szFileName);
            continue;
        }

        /* the program's own files are never a label set, and no
           answer to the question below can make them one */
        if (IsOwnFile(szFileName))
        {
            MessageBox(hDlg, "Puzzle Name Chosen Is Already In Use. Please Choose Another", "Save Puzzle", MB_OK);
            memset(szFileName, 0, sizeof szFileName);
            continue;
        }

        /* listed, or a set of this sheet whose record was lost: the
           user says whether it may be replaced */
        BOOL listed = haveList && InSetList(szFileName);
        if (listed || IsUnlistedSet(szFileName))
        {
            if (MessageBox(hDlg, "Name Chosen Is Already Taken for Another Label Set. Override and Use Anyway?",
                           "Save Puzzle", MB_YESNO) == IDYES)
            {
                isNew = !listed;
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

    if (!WriteLabelSetFile(szFileName))
    {
        Report(hDlg, "Label Set could not be saved in file %s.", szFileName);
        return 0;
    }

    /* the record and its entry only together */
    if (isNew && haveList)
    {
        char record[RECORDSIZE];
        if (RecordFor(szFileName, record) && AppendSetListRecord(szListName, record))
        {
            /* With nothing selected in the list (its first set), the
               new entry is shown selected: "Okay, Use Labels Selected
               Below" takes it, and the user sees so. A selection the
               user made stays. */
            LRESULT index = AddSetEntry(hDlg, szFileName);
            if (index >= 0 && SendDlgItemMessage(hDlg, IDC_SAVEDSETS, CB_GETCURSEL, 0, 0) == CB_ERR)
                SendDlgItemMessage(hDlg, IDC_SAVEDSETS, CB_SETCURSEL, (WPARAM)index, 0);
        }
        else
        {
            Report(hDlg, "Label Set has been saved in file %s, but it could not be added to the "
                         "List of Saved Label Sets: it cannot be chosen there.", szFileName);
            return 1;
        }
    }

    Report(hDlg, "Label Set has been saved in file %s.", szFileName);

    HWND hUse = GetDlgItem(hDlg, IDC_USESET);
    if (!IsWindowEnabled(hUse) && SendDlgItemMessage(hDlg, IDC_SAVEDSETS, CB_GETCOUNT, 0, 0) >= 1)
        EnableWindow(hUse, TRUE);
    return 1;
}

/* ---- loading -------------------------------------------------------- */

static void Tell(HWND hDlg, const char* format, const std::string& path)
{
    std::string text(path.size() + strlen(format) + 1, '\0');
    snprintf(text.data(), text.size(), format, path.c_str());
    text.resize(strlen(text.c_str()));
    MessageBox(hDlg, text.c_str(), "Use Labels", MB_OK);
}

/* Whether the layout's set list still holds path: another instance
   may have replaced the list. */
static BOOL StillListed(const std::string& path)
{
    std::vector<std::string> paths;
    if (!ReadSetList(szListName, paths))
        return FALSE;
    for (const std::string& p : paths)
        if (p == path)
            return TRUE;
    return FALSE;
}

/* "Okay, Use Labels Selected Below": the set of the selected entry, or
   with no selection the set saved last. The file is read and checked
   whole before anything changes: a missing or damaged file is told by
   name and leaves the store, the lines, the lists and szFileName as
   they were. Before a sound set replaces them, the editor is asked
   (WM_MAYREPLACESTORE) whether it may. */
int DisplaySet(HWND hDlg)
{
    const int n = NumPositions(LBindex);
    BOOL filled[MAXLABELS];
    std::string path;

    int i = (int)SendDlgItemMessage(hDlg, IDC_SAVEDSETS, CB_GETCURSEL, 0, 0);
    BOOL haveList = ReadSheetSetList(LBindex, szListName);

    if (i >= 0)
    {
        if (!haveList || i >= (int)EntryPaths.size())
            return 0;
        path = EntryPaths[(size_t)i];
        if (!StillListed(path))
        {
            Tell(hDlg, "Label Set %s is no longer in the List of Saved Label Sets. Nothing was loaded.", path);
            return 0;
        }
    }
    else
        path.assign(szFileName, strnlen(szFileName, sizeof szFileName));

    if (path.empty() || path.size() >= sizeof szFileName)
        return 0;
    int check = IsOwnFile(path.c_str()) ? SETFILE_DAMAGED : CheckLabelSetFile(path.c_str());
    if (check == SETFILE_UNREADABLE)
    {
        Tell(hDlg, "File %s could not be read. Nothing was loaded.", path);
        return 0;
    }
    if (check != SETFILE_SOUND)
    {
        Tell(hDlg, "File %s is not a Label Set of this sheet. Nothing was loaded.", path);
        return 0;
    }

    if (!SendMessage(hDlg, WM_MAYREPLACESTORE, 0, 0))
        return 0;
    if (!ReadLabelSetFile(path.c_str(), filled))
    {
        Tell(hDlg, "File %s could not be read. Nothing was loaded.", path);
        return 0;
    }
    memset(szFileName, 0, sizeof szFileName);
    memcpy(szFileName, path.data(), path.size());

    /* the FROM list: the filled positions, in numeric order */
    HWND hFrom = GetDlgItem(hDlg, IDC_FROMLIST);
    SendMessage(hFrom, LB_RESETCONTENT, 0, 0);
    for (int p = 0; p < n && p < MAXLABELS; p++)
        if (filled[p])
            AddToFromList(hDlg, p + 1);

    /* show the selected position, then store it from its lines */
    SendMessage(hDlg, WM_SHOWPOSITION, 0, 0);

    HWND hPrint = GetDlgItem(hDlg, IDC_PRINT);
    if (!IsWindowEnabled(hPrint))
        EnableWindow(hPrint, TRUE);

    SendMessage(hDlg, WM_COMMAND, IDC_SAVELABEL, MAKELPARAM(GetDlgItem(hDlg, IDC_SAVELABEL), BN_CLICKED));
    return 1;
}
