/*-----------------------------------------------------------------
   diskinfo.cpp -- "4. Click here for current disk info": the root
                   folder of the first removable drive (or, with no
                   such drive, of a diskette image the user chooses or
                   drops on the list), one line per entry with the
                   date and time of its last write, and the chosen
                   line in field 238 to copy from

   A line is the name, a blank, M/D/YY, a blank, H:MM:SS on the
   12-hour clock, a blank, AM or PM and a trailing blank, for example
   "README.TXT 3/7/95 2:05:09 PM ". The date and time are the DOS
   fields the directory call gives, for a drive and an image alike, so
   a time stamp shows as the diskette stores it.
  -----------------------------------------------------------------*/
#include "labels/editcmds.h"
#include "resources/ids.h"

#include "labels/labelstore.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

/* Room for one entry's line: names on today's media are longer than
   the 8.3 names bfr was sized for, so lines are built here and bfr
   gets what fits of them. */
#define ENTRYROOM 300

#define IMAGEPATH 1024

/* The folder of the diskette image chosen last: the file dialog opens
   there the next time. */
static char ImageFolder[IMAGEPATH];

/* What list 252 shows: the image file listed last, or the folder
   where the drive listed last is mounted; empty when the open editor
   has listed nothing yet. */
static char ListedDisk[IMAGEPATH];

void ForgetListedDisk(void)
{
    memset(ListedDisk, 0, sizeof ListedDisk);
}

BOOL ListedDiskPath(std::string* path)
{
    path->assign(ListedDisk, strnlen(ListedDisk, sizeof ListedDisk));
    return !path->empty();
}

static void NoteListed(LPCSTR path)
{
    size_t n = strlen(path);
    if (n >= sizeof ListedDisk)
        return;
    memset(ListedDisk, 0, sizeof ListedDisk);
    memcpy(ListedDisk, path, n);
}

static const char ImageFilter[] =
    "Diskette images (*.img, *.ima, *.vfd, *.flp, *.dsk, *.st, *.msa, *.po, *.do, *.adf, *.d64, *.image)\0"
    "*.img;*.ima;*.vfd;*.flp;*.dsk;*.st;*.msa;*.po;*.do;*.adf;*.d64;*.image\0"
    "All files (*.*)\0*.*\0";

/* The listing line of an entry into line (ENTRYROOM bytes). An entry
   without a date and time that can be shown (none could be read, or
   the stored fields hold no real date) is its name alone. */
static void FormatEntry(const struct find_t* f, char* line)
{
    unsigned date = f->wr_date, time = f->wr_time;
    int year = 1980 + (int)(date >> 9), month = (int)((date >> 5) & 15), day = (int)(date & 31);
    int hour = (int)(time >> 11), min = (int)((time >> 5) & 63), sec = f->wr_second;
    if (month < 1 || month > 12 || day < 1 || hour > 23 || min > 59 || sec > 59)
    {
        snprintf(line, ENTRYROOM, "%s", f->name);
        return;
    }

    int hour12 = hour % 12;
    if (hour12 == 0)
        hour12 = 12;
    /* a name too long for the line keeps its beginning */
    if (snprintf(line, ENTRYROOM, "%s %d/%d/%02d %d:%02d:%02d %s ",
                 f->name, month, day, year % 100, hour12, min, sec, hour < 12 ? "AM" : "PM") >= ENTRYROOM)
        line[ENTRYROOM - 1] = '\0';
}

/* The lines of the folder that pattern names (for example "A:\*.*"):
   ordinary, hidden and system files and subfolders, in the folder's
   order. With names, each entry's name alone too, a folder's followed
   by a backslash. 0 when the folder cannot be read. */
static int ReadListing(LPCSTR pattern, std::vector<std::string>* lines, std::vector<std::string>* names = nullptr)
{
    struct find_t f;
    char line[ENTRYROOM];

    lines->clear();
    if (names)
        names->clear();
    unsigned rc = _dos_findfirst(pattern, _A_HIDDEN | _A_SYSTEM | _A_SUBDIR, &f);
    if (rc == ERROR_NO_MORE_FILES)
        return 1;
    if (rc != 0)
        return 0;
    do
    {
        FormatEntry(&f, line);
        lines->push_back(line);
        if (names)
            names->push_back(std::string(f.name) + ((f.attrib & _A_SUBDIR) ? "\\" : ""));
    } while (_dos_findnext(&f) == 0);
    return 1;
}

/* List 252 from the folder that pattern names, its first line
   selected and in field 238; nothing changes when it cannot be read. */
static int ShowListing(HWND hDlg, LPCSTR pattern)
{
    std::vector<std::string> lines;
    if (!ReadListing(pattern, &lines))
        return 0;

    memset(bfr, 0, sizeof bfr);
    HWND hList = GetDlgItem(hDlg, IDC_DIRLIST);
    SendMessage(hList, LB_RESETCONTENT, 0, 0);
    for (const std::string& l : lines)
        SendMessage(hList, LB_ADDSTRING, 0, (LPARAM)l.c_str());

    SetFocus(hList);
    SendMessage(hList, LB_SETCURSEL, 0, 0);
    SendMessage(hDlg, WM_COMMAND, IDC_DIRLIST, MAKELPARAM(hList, LBN_SELCHANGE));
    return 1;
}

/* The image's reason for refusing, in a whole sentence that names it:
   a file that cannot be opened at all is not judged as an image */
static void RefusalText(LPCSTR path, int drive, LPCSTR why, char* text, size_t size)
{
    char title[256];
    if (GetFileTitle(path, title, sizeof title) != 0)
        snprintf(title, sizeof title, "%s", "The file");
    if (drive == DISKIMAGE_UNREADABLE)
        snprintf(text, size, "%s cannot be read: %s.", title, why);
    else
        snprintf(text, size, "%s is not a diskette image that Quenlo can read: %s.", title, why);
}

/* The root folder of the image file path in list 252, or, when it is
   no image that can be read, a message that says so and nothing else
   changed; TRUE when it was listed. */
BOOL ListDiskImage(HWND hDlg, LPCSTR path)
{
    char why[200];
    char text[600];

    unsigned oldDrive = 0, drives = 0;
    _dos_getdrive(&oldDrive);

    int drive = OpenDiskImage(path, why, sizeof why);
    if (drive < 0)
    {
        RefusalText(path, drive, why, text, sizeof text);
        MessageBox(hDlg, text, "Disk Info", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    char pattern[8];
    snprintf(pattern, sizeof pattern, "%c:\\*.*", 'A' + drive);
    BOOL listed = ShowListing(hDlg, pattern);
    CloseDiskImage();
    _dos_setdrive(oldDrive, &drives);
    if (listed)
        NoteListed(path);
    return listed;
}

/* The file dialog of diskette images, and the one chosen in list 252 */
BOOL ListChosenImage(HWND hDlg)
{
    static char file[IMAGEPATH];
    OPENFILENAME o;
    memset(&o, 0, sizeof o);
    memset(file, 0, sizeof file);
    o.lStructSize = sizeof o;
    o.hwndOwner = hDlg;
    o.lpstrFilter = ImageFilter;
    o.nFilterIndex = 1;
    o.lpstrFile = file;
    o.nMaxFile = sizeof file;
    o.lpstrInitialDir = ImageFolder[0] ? ImageFolder : NULL;
    o.lpstrTitle = "Diskette Image";
    o.Flags = OFN_HIDEREADONLY;
    if (!GetOpenFileName(&o))
        return FALSE;

    memset(ImageFolder, 0, sizeof ImageFolder);
    if (o.nFileOffset > 0 && o.nFileOffset < sizeof ImageFolder)
        memcpy(ImageFolder, file, o.nFileOffset);
    return ListDiskImage(hDlg, file);
}

/* With no diskette drive: asks whether to list an image instead, and
   which one. */
static void ChooseDiskImage(HWND hDlg)
{
    if (MessageBox(hDlg, "There is no diskette drive.\nList a diskette image instead?", "Disk Info",
                   MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    ListChosenImage(hDlg);
}

/* Command 241 */
void ListDiskInfo(HWND hDlg)
{
    unsigned oldDrive = 0, drives = 0;
    char     path[8];

    /* the current drive, and how many there are */
    _dos_getdrive(&oldDrive);
    _dos_setdrive(oldDrive, &drives);

    /* the first removable drive; with none, an image if the user
       wants one */
    memset(bfr, 0, sizeof bfr);
    int drive = -1;
    for (int i = 0; i < (int)drives && drive < 0; i++)
        if (GetDriveType(i) == DRIVE_REMOVABLE)
            drive = i;
    if (drive < 0)
    {
        ChooseDiskImage(hDlg);
        return;
    }

    /* its root folder, files hidden or not, and subfolders, one line
       each in the folder's order; a drive that cannot be read (no
       medium in it) changes nothing */
    snprintf(path, sizeof path, "%c:\\*.*", 'A' + drive);
    char folder[IMAGEPATH];
    if (ShowListing(hDlg, path) && GetDriveFolder(drive, folder, sizeof folder) > 0)
        NoteListed(folder);

    /* the drive that was current before; the working directory
       itself was never changed */
    _dos_setdrive(oldDrive, &drives);
}

/* A file dropped on list 252: the first one is listed as an image */
void DropOnDiskInfo(HWND hDlg, HDROP hDrop)
{
    static char file[IMAGEPATH];
    memset(file, 0, sizeof file);
    UINT n = DragQueryFile(hDrop, 0, file, sizeof file);
    DragFinish(hDrop);
    if (n > 0)
        ListDiskImage(hDlg, file);
}

/* The listing of an image file, a folder or a drive's mount point, for
   the command line: 1 with its lines (and, when summary is given,
   what the disk says about itself); 0 with the reason in why. */
int DiskInfoListing(LPCSTR path, std::vector<std::string>* lines, std::string* why, DISKSUMMARY* summary,
                    std::vector<std::string>* names)
{
    FILESTAT st;
    lines->clear();
    /* "a:b" is a name of the file system here, not a drive's */
    std::string fsPath = path;
    if (fsPath.size() >= 2 && fsPath[1] == ':')
        fsPath = "./" + fsPath;

    if (_stat(fsPath.c_str(), &st) != 0)
    {
        *why = strerror(errno);
        return 0;
    }
    if (st.mode == _S_IFDIR)
    {
        if (!ReadListing((fsPath + "/*.*").c_str(), lines, names))
        {
            *why = "the folder cannot be read";
            return 0;
        }
        if (summary && !GetDiskSummary(fsPath.c_str(), summary))
        {
            *why = "the folder cannot be read";
            return 0;
        }
        return 1;
    }

    char reason[200];
    int drive = OpenDiskImage(fsPath.c_str(), reason, sizeof reason);
    if (drive < 0)
    {
        *why = std::string(drive == DISKIMAGE_UNREADABLE ? "the file cannot be read: " : "not a diskette image that Quenlo can read: ") + reason;
        return 0;
    }
    char pattern[8];
    snprintf(pattern, sizeof pattern, "%c:\\*.*", 'A' + drive);
    char root[4];
    snprintf(root, sizeof root, "%c:\\", 'A' + drive);
    int ok = ReadListing(pattern, lines, names) && (!summary || GetDiskSummary(root, summary));
    CloseDiskImage();
    if (!ok)
        *why = "its root folder cannot be read";
    return ok;
}

/* Command 252: the selected line into field 238; with no line
   selected the field is emptied rather than left showing a line
   that is no longer chosen. */
void TakeDiskInfoLine(HWND hDlg)
{
    char line[ENTRYROOM];

    HWND hList = GetDlgItem(hDlg, IDC_DIRLIST);
    int sel = (int)SendMessage(hList, LB_GETCURSEL, 0, 0);
    line[0] = '\0';
    if (sel != LB_ERR)
    {
        LRESULT len = SendMessage(hList, LB_GETTEXTLEN, (WPARAM)sel, 0);
        if (len >= 0 && len < (LRESULT)sizeof line)
            SendMessage(hList, LB_GETTEXT, (WPARAM)sel, (LPARAM)line);
        line[sizeof line - 1] = '\0';
    }

    memset(bfr, 0, sizeof bfr);
    memcpy(bfr, line, strnlen(line, sizeof bfr - 1));
    SendDlgItemMessage(hDlg, IDC_DIRENTRY, WM_SETTEXT, 0, (LPARAM)line);
}
