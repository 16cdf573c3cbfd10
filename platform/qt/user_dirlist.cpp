/*-----------------------------------------------------------------
   user_dirlist.cpp -- DlgDirList: the entries of a folder into a
                       list box, subdirectories in brackets

   The folder is read whole before the list is touched, so a listing
   that fails (no medium, a folder that cannot be read) leaves the
   list as it was.
  -----------------------------------------------------------------*/
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "convert.h"
#include "drives.h"
#include "layer.h"

namespace layer
{
    struct DirEntry
    {
        std::string name;
        bool        folder = false;
    };

    static bool MatchesPattern(const std::string& pattern, const char* name)
    {
        if (pattern == "*.*" || pattern == "*")
            return true;
        return fnmatch(pattern.c_str(), name, FNM_CASEFOLD) == 0;
    }

    /* The entries of folder in its own order; false when it cannot be
       read. */
    static bool ReadFolder(const std::string& folder, const std::string& pattern, UINT type,
                           std::vector<DirEntry>* out)
    {
        DIR* dir = opendir(folder.c_str());
        if (!dir)
            return false;
        int dirFd = dirfd(dir);
        bool needAttributes = (type & (DDL_HIDDEN | DDL_SYSTEM)) != (DDL_HIDDEN | DDL_SYSTEM);

        bool whole = true;
        for (;;)
        {
            errno = 0;
            dirent* e = readdir(dir);
            if (!e)
            {
                whole = errno == 0;     /* the end, or a folder that failed half way */
                break;
            }
            const char* name = e->d_name;
            if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0)
                continue;

            struct stat st;
            bool isFolder = false;
            if (fstatat(dirFd, name, &st, 0) == 0)
            {
                if (S_ISDIR(st.st_mode))
                    isFolder = true;
                else if (!S_ISREG(st.st_mode))
                    continue;              /* devices, pipes, sockets: no files of a medium */
            }
            else if (fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;                  /* gone since it was read */
            /* else a link to nothing: listed as a file */

            unsigned attr = needAttributes ? FatAttributes(dirFd, name) : 0;
            bool hidden = name[0] == '.' || (attr & ATTR_HIDDEN);
            bool system = (attr & ATTR_SYS) != 0;

            if (hidden && !(type & DDL_HIDDEN))
                continue;
            if (system && !(type & DDL_SYSTEM))
                continue;
            if (isFolder)
            {
                if (!(type & DDL_DIRECTORY))
                    continue;
            }
            else
            {
                if (!MatchesPattern(pattern, name))
                    continue;
                if ((type & DDL_EXCLUSIVE) && !((hidden && (type & DDL_HIDDEN)) || (system && (type & DDL_SYSTEM))))
                    continue;
            }
            out->push_back(DirEntry{ name, isFolder });
        }
        closedir(dir);
        return whole;
    }

    static bool HasWildcard(const std::string& s)
    {
        return s.find_first_of("*?") != std::string::npos;
    }
}

using namespace layer;

int DlgDirList(HWND hDlg, LPSTR lpPath, int nIDListBox, int nIDStaticPath, UINT uFileType)
{
    HWND hList = GetDlgItem(hDlg, nIDListBox);
    if (!hList)
        return FALSE;

    /* the folder and the last part, which picks the names */
    std::string wanted = (lpPath && *lpPath) ? lpPath : "*.*";
    std::string folderPart, pattern;
    SplitSearchPath(wanted, &folderPart, &pattern);
    if (pattern.empty())
        pattern = "*.*";

    /* an open diskette image: its root folder through the find calls */
    if (folderPart.size() >= 2 && folderPart[1] == ':')
    {
        int d = (folderPart[0] & ~0x20) - 'A';
        std::vector<Drive> table = DriveTable();
        if (d >= 0 && d < static_cast<int>(table.size()) && table[d].image)
        {
            std::vector<std::string> texts;
            struct find_t f;
            unsigned rc = _dos_findfirst(wanted.c_str(), uFileType & (DDL_HIDDEN | DDL_SYSTEM | DDL_DIRECTORY), &f);
            if (rc != 0 && rc != ERROR_NO_MORE_FILES)
                return FALSE;
            for (; rc == 0; rc = _dos_findnext(&f))
                texts.push_back((f.attrib & _A_SUBDIR) ? "[" + std::string(f.name) + "]" : std::string(f.name));
            SendMessage(hList, LB_RESETCONTENT, 0, 0);
            for (const std::string& t : texts)
                SendMessage(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.c_str()));
            return TRUE;
        }
    }

    std::string folder;
    int drive;
    if (!ResolveDrivePath(folderPart, &folder, &drive))
        return FALSE;

    /* a last part without wildcards may be a folder of its own */
    if (!HasWildcard(pattern))
    {
        std::string whole;
        int d2;
        struct stat st;
        if (ResolveDrivePath(wanted, &whole, &d2) && stat(whole.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        {
            folder = whole;
            pattern = "*.*";
        }
    }

    std::vector<DirEntry> entries;
    if (!ReadFolder(folder, pattern, uFileType, &entries))
        return FALSE;

    SendMessage(hList, LB_RESETCONTENT, 0, 0);
    for (const DirEntry& e : entries)
    {
        QByteArray text = ToAnsi(QFile::decodeName(QByteArray(e.name.c_str())));
        if (e.folder)
            text = "[" + text + "]";
        SendMessage(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.constData()));
    }

    if (drive >= 0)
        MakeDriveCurrent(drive, folder);

    if (nIDStaticPath)
        if (HWND hStatic = GetDlgItem(hDlg, nIDStaticPath))
        {
            std::string shown = folder;
            std::vector<Drive> table = DriveTable();
            if (drive >= 0 && drive < static_cast<int>(table.size()))
            {
                std::string rest = folder.substr(std::min(folder.size(), table[drive].mountPoint == "/" ? 0 : table[drive].mountPoint.size()));
                for (char& c : rest)
                    if (c == '/')
                        c = '\\';
                if (rest.empty() || rest[0] != '\\')
                    rest = "\\" + rest;
                shown = std::string(1, static_cast<char>('A' + drive)) + ":" + rest;
            }
            QByteArray text = ToAnsi(QFile::decodeName(QByteArray(shown.c_str())));
            SetWindowText(hStatic, text.constData());
        }
    return TRUE;
}
