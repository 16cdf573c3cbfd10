/*-----------------------------------------------------------------
   diskinfo.cpp -- "4. Click here for current disk info": the root
                   folder of the first removable drive, one line per
                   entry with the date and time of its last write, and
                   the chosen line in field 238 to copy from

   A line is the name, a blank, M/D/YY, a blank, H:MM:SS on the
   12-hour clock, a blank, AM or PM and a trailing blank, for example
   "README.TXT 3/7/95 2:05:09 PM ".
  -----------------------------------------------------------------*/
#include "labels/editcmds.h"

#include "labels/labelstore.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#define IDC_DISKLINE  238
#define IDC_DISKLIST  252

/* Room for one entry as the listing gives it (a name of up to 255
   bytes in brackets) and for its line. Names on today's media are
   longer than the 8.3 names bfr was sized for, so lines are built
   here and bfr gets what fits of them. */
#define ENTRYROOM 300

/* The listing line of an entry of drive (0 = A:) into line (ENTRYROOM
   bytes). An entry whose time stamp cannot be read is its name alone. */
static void FormatEntry(int drive, const char* name, char* line)
{
    char     path[ENTRYROOM + 4];
    FILESTAT st;
    struct tm when;

    snprintf(path, sizeof path, "%c:\\%s", 'A' + drive, name);
    time_t t = 0;
    bool stamped = _stat(path, &st) == 0;
    if (stamped)
    {
        t = (time_t)st.mtime;
        struct tm* local = localtime(&t);
        stamped = local != NULL;
        if (stamped)
            when = *local;
    }
    if (!stamped)
    {
        snprintf(line, ENTRYROOM, "%s", name);
        return;
    }

    int hour = when.tm_hour % 12;
    if (hour == 0)
        hour = 12;
    /* a name too long for the line keeps its beginning */
    if (snprintf(line, ENTRYROOM, "%s %d/%d/%02d %d:%02d:%02d %s ",
                 name, when.tm_mon + 1, when.tm_mday, (when.tm_year + 1900) % 100,
                 hour, when.tm_min, when.tm_sec, when.tm_hour < 12 ? "AM" : "PM") >= ENTRYROOM)
        line[ENTRYROOM - 1] = '\0';
}

/* Command 241 */
void ListDiskInfo(HWND hDlg)
{
    unsigned oldDrive = 0, drives = 0;
    char     path[8];
    char     entry[ENTRYROOM];
    char     line[ENTRYROOM];

    /* 1. the current drive, and how many there are */
    _dos_getdrive(&oldDrive);
    _dos_setdrive(oldDrive, &drives);

    /* 2. the first removable drive */
    memset(bfr, 0, sizeof bfr);
    int drive = -1;
    for (int i = 0; i < (int)drives && drive < 0; i++)
        if (GetDriveType(i) == DRIVE_REMOVABLE)
            drive = i;
    if (drive < 0)
        return;

    /* 3, 4. its root folder, files hidden or not, and subfolders */
    snprintf(path, sizeof path, "%c:\\*.*", 'A' + drive);
    if (!DlgDirList(hDlg, path, IDC_DISKLIST, 0, DDL_HIDDEN | DDL_SYSTEM | DDL_DIRECTORY))
    {
        _dos_setdrive(oldDrive, &drives);
        return;
    }

    /* 5, 6. each entry in turn from the front, its line to the back */
    memset(bfr, 0, sizeof bfr);
    HWND hList = GetDlgItem(hDlg, IDC_DISKLIST);
    int c = (int)SendMessage(hList, LB_GETCOUNT, 0, 0);
    for (int k = 0; k < c; k++)
    {
        LRESULT len = SendMessage(hList, LB_GETTEXTLEN, 0, 0);
        entry[0] = '\0';
        if (len >= 0 && len < (LRESULT)sizeof entry)
            SendMessage(hList, LB_GETTEXT, 0, (LPARAM)entry);
        entry[sizeof entry - 1] = '\0';

        char* name = entry;
        size_t n = strlen(entry);
        if (n >= 2 && entry[0] == '[' && entry[n - 1] == ']')
        {
            entry[n - 1] = '\0';
            name = entry + 1;
        }
        SendMessage(hList, LB_DELETESTRING, 0, 0);

        FormatEntry(drive, name, line);
        SendMessage(hList, LB_ADDSTRING, 0, (LPARAM)line);
    }

    /* 7. the first line into field 238 */
    SetFocus(hList);
    SendMessage(hList, LB_SETCURSEL, 0, 0);
    SendMessage(hDlg, WM_COMMAND, IDC_DISKLIST, MAKELPARAM(hList, LBN_SELCHANGE));

    /* 8. the drive that was current before; the working directory
       itself was never changed */
    _dos_setdrive(oldDrive, &drives);
}

/* Command 252: the selected line into field 238; with no line
   selected the field is emptied rather than left showing a line
   that is no longer chosen. */
void TakeDiskInfoLine(HWND hDlg)
{
    char line[ENTRYROOM];

    HWND hList = GetDlgItem(hDlg, IDC_DISKLIST);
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
    SendDlgItemMessage(hDlg, IDC_DISKLINE, WM_SETTEXT, 0, (LPARAM)line);
}
