/*-----------------------------------------------------------------
   kernel_find.cpp -- the entries of a folder with their DOS date and
                      time (_dos_findfirst, _dos_findnext), and an
                      opened diskette image as one more drive

   A search reads its folder whole at the first call, so that a folder
   that cannot be read gives nothing at all, and hands out the entries
   one by one after that. On a drive of the file system the date and
   time are those of the last write in local time, taken apart once
   here; on an image they are the stored fields, so what the diskette
   says is what the program shows, whatever the time zone.
  -----------------------------------------------------------------*/
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <linux/msdos_fs.h>
#include <map>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "ansi.h"
#include "drives.h"
#include "fatimage.h"
#include "msaimage.h"
#include "otherdisks.h"

namespace layer
{
    struct Found
    {
        std::string name;       /* windows-1252 text */
        BYTE        attrib = 0;
        WORD        time = 0, date = 0;
        BYTE        second = 0;
        DWORD       size = 0;
    };

    /* ---- the open diskette image -------------------------------- */

    static bool imageOpen = false;
    static std::string imagePath;
    static std::vector<Found> imageEntries;
    static std::string imageLabel;          /* windows-1252 text */
    static bool imageKnowsFree = false;
    static uint64_t imageFree = 0;

    static const char ImageMount[] = "\x01image";   /* no mount point of the file system */

    bool ImageDrive(Drive* d)
    {
        if (!imageOpen)
            return false;
        d->device = imagePath;
        d->mountPoint = ImageMount;
        d->fsType = "image";
        d->type = DRIVE_REMOVABLE;
        d->image = true;
        return true;
    }

    /* A name as the program's text: one byte per character, '?' for
       one that windows-1252 cannot hold, for a byte the code page
       leaves undefined, and for a control character (DEL included,
       which an 8.3 name may hold), so that no name breaks its line or
       reaches the terminal as a command */
    static std::string AnsiOf(const std::u32string& name)
    {
        std::string out;
        for (char32_t c : name)
        {
            int b = cp1252::ByteOf(c);
            if (b < 0x20 || b == 0x7F || (b >= 0x80 && b < 0xA0 && !cp1252::High[b - 0x80]))
                b = '?';
            out.push_back(static_cast<char>(b));
        }
        return out;
    }

    unsigned FatAttributes(int dirFd, const char* name)
    {
        int fd = openat(dirFd, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            return 0;
        __u32 attr = 0;
        if (ioctl(fd, FAT_IOCTL_GET_ATTRIBUTES, &attr) != 0)
            attr = 0;
        close(fd);
        return attr;
    }

    /* The local wall-clock time of t as DOS stores it; false outside
       the years DOS can hold */
    static bool DosTime(time_t t, WORD* date, WORD* time, BYTE* second)
    {
        struct tm when;
        if (!localtime_r(&t, &when))
            return false;
        int year = when.tm_year + 1900;
        if (year < 1980 || year > 2107)
            return false;
        *date = static_cast<WORD>(((year - 1980) << 9) | ((when.tm_mon + 1) << 5) | when.tm_mday);
        int sec = when.tm_sec > 59 ? 59 : when.tm_sec;     /* a leap second */
        *time = static_cast<WORD>((when.tm_hour << 11) | (when.tm_min << 5) | (sec / 2));
        *second = static_cast<BYTE>(sec);
        return true;
    }

    static bool Wanted(BYTE attrib, unsigned asked)
    {
        if ((attrib & _A_HIDDEN) && !(asked & _A_HIDDEN))
            return false;
        if ((attrib & _A_SYSTEM) && !(asked & _A_SYSTEM))
            return false;
        if ((attrib & _A_SUBDIR) && !(asked & _A_SUBDIR))
            return false;
        return true;
    }

    static bool Matches(const std::string& pattern, const std::string& name)
    {
        if (pattern.empty() || pattern == "*.*" || pattern == "*")
            return true;
        return fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
    }

    /* The entries of a folder of the file system in its own order */
    static bool ReadFolder(const std::string& folder, const std::string& pattern, unsigned asked,
                           std::vector<Found>* out)
    {
        DIR* dir = opendir(folder.c_str());
        if (!dir)
            return false;
        int dirFd = dirfd(dir);
        /* A folder that may be read but not searched gives its names
           and nothing about them: it cannot be listed. "." is looked
           up in it as any of its entries is. */
        struct stat self;
        if (fstatat(dirFd, ".", &self, 0) != 0)
        {
            closedir(dir);
            return false;
        }
        bool whole = true;
        for (;;)
        {
            errno = 0;
            dirent* e = readdir(dir);
            if (!e)
            {
                whole = errno == 0;
                break;
            }
            const char* name = e->d_name;
            if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0)
                continue;

            Found f;
            struct stat st;
            bool stamped = false;
            if (fstatat(dirFd, name, &st, 0) == 0)
            {
                if (S_ISDIR(st.st_mode))
                    f.attrib |= _A_SUBDIR;
                else if (!S_ISREG(st.st_mode))
                    continue;              /* devices, pipes, sockets: no files of a medium */
                stamped = DosTime(st.st_mtime, &f.date, &f.time, &f.second);
                f.size = st.st_size > 0xFFFFFFFF ? 0xFFFFFFFF : static_cast<DWORD>(st.st_size);
            }
            else if (fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            {
                if (errno == ENOENT)
                    continue;              /* gone since it was read */
                whole = false;             /* there, but not to be examined */
                break;
            }
            /* else a link to nothing: a file without a time stamp */
            if (!stamped)
            {
                f.date = f.time = 0;
                f.second = 0;
            }

            unsigned attr = FatAttributes(dirFd, name);
            if (name[0] == '.' || (attr & ATTR_HIDDEN))
                f.attrib |= _A_HIDDEN;
            if (attr & ATTR_SYS)
                f.attrib |= _A_SYSTEM;
            if (attr & ATTR_RO)
                f.attrib |= _A_RDONLY;
            if (attr & ATTR_ARCH)
                f.attrib |= _A_ARCH;

            f.name = AnsiOf(cp1252::FromUtf8(name));
            if (!Wanted(f.attrib, asked))
                continue;
            if (!(f.attrib & _A_SUBDIR) && !Matches(pattern, name))
                continue;
            out->push_back(f);
        }
        closedir(dir);
        return whole;
    }

    /* ---- searches ------------------------------------------------ */

    struct Search
    {
        std::vector<Found> entries;
        size_t next = 0;
    };
    static std::map<int, Search> searches;
    static int lastSearch = 0;

    static void Give(const Found& e, find_t* f)
    {
        f->attrib = e.attrib;
        f->wr_time = e.time;
        f->wr_date = e.date;
        f->wr_second = e.second;
        f->size = e.size;
        memset(f->name, 0, sizeof f->name);
        memcpy(f->name, e.name.data(), std::min(e.name.size(), sizeof f->name - 1));
    }
}

namespace layer
{
    void SplitSearchPath(const std::string& wanted, std::string* folder, std::string* pattern)
    {
        size_t cut = wanted.find_last_of("\\/");
        if (cut != std::string::npos)
        {
            *folder = wanted.substr(0, cut + 1);
            *pattern = wanted.substr(cut + 1);
        }
        else if (wanted.size() >= 2 && wanted[1] == ':')
        {
            *folder = wanted.substr(0, 2);
            *pattern = wanted.substr(2);
        }
        else
        {
            /* not "= ".": GCC 12 warns falsely (-Wrestrict) about that
               assignment once it is inlined in an optimised build */
            folder->assign(1, '.');
            *pattern = wanted;
        }
    }
}

using namespace layer;

unsigned _dos_findfirst(LPCSTR path, unsigned attrib, find_t* f)
{
    if (!f)
        return ERROR_PATH_NOT_FOUND;
    f->search = 0;
    std::string wanted = (path && *path) ? path : "*.*";

    /* the folder, and the last part, which picks the names */
    std::string folderPart, pattern;
    SplitSearchPath(wanted, &folderPart, &pattern);

    Search s;
    std::vector<Drive> table = DriveTable();
    bool lettered = folderPart.size() >= 2 && folderPart[1] == ':'
                 && ((folderPart[0] >= 'A' && folderPart[0] <= 'Z') || (folderPart[0] >= 'a' && folderPart[0] <= 'z'));
    int d = lettered ? (folderPart[0] & ~0x20) - 'A' : -1;
    if (d >= 0 && d < static_cast<int>(table.size()) && table[d].image)
    {
        /* the image's root folder, the only one it is read for */
        if (folderPart.size() > 3)
            return ERROR_PATH_NOT_FOUND;
        for (const Found& e : imageEntries)
            if (Wanted(e.attrib, attrib) && ((e.attrib & _A_SUBDIR) || Matches(pattern, e.name)))
                s.entries.push_back(e);
    }
    else
    {
        std::string folder;
        int drive;
        if (!ResolveDrivePath(folderPart, &folder, &drive))
            return ERROR_PATH_NOT_FOUND;
        /* a last part without wildcards may be a folder of its own */
        if (pattern.find_first_of("*?") == std::string::npos && !pattern.empty())
        {
            std::string whole;
            int d2;
            struct stat st;
            if (ResolveDrivePath(wanted, &whole, &d2) && stat(whole.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            {
                folder = whole;
                pattern.clear();
            }
        }
        if (!ReadFolder(folder, pattern, attrib, &s.entries))
            return ERROR_PATH_NOT_FOUND;
    }

    if (s.entries.empty())
        return ERROR_NO_MORE_FILES;
    Give(s.entries[0], f);
    s.next = 1;
    if (s.entries.size() > 1)
    {
        f->search = ++lastSearch;
        searches[f->search] = std::move(s);
    }
    return 0;
}

unsigned _dos_findnext(find_t* f)
{
    if (!f)
        return ERROR_NO_MORE_FILES;
    auto it = searches.find(f->search);
    if (f->search == 0 || it == searches.end())
        return ERROR_NO_MORE_FILES;
    Search& s = it->second;
    Give(s.entries[s.next++], f);
    if (s.next >= s.entries.size())
    {
        searches.erase(it);
        f->search = 0;
    }
    return 0;
}

namespace layer
{
    /* The disk an image holds, by the readers of the formats in the
       order they are recognised: FAT first (the Atari ST's plain
       images are FAT volumes too), then the formats that bear a mark
       of their own, each tried only on an image with its mark, which
       it then reads or refuses saying what is wrong. An image none of
       them knows keeps the FAT reader's reason. */
    static bool ReadImage(const fatimage::Source& src, fatimage::Disk* disk, std::string* why)
    {
        if (fatimage::ReadDisk(src, disk, why))
            return true;
        struct Marked
        {
            bool (*bears)(const fatimage::Source&);
            bool (*read)(const fatimage::Source&, fatimage::Disk*, std::string*);
        };
        static const Marked marked[] = {
            { msaimage::IsMsa, msaimage::ReadDisk },    /* Atari ST, packed */
        };
        for (const Marked& m : marked)
            if (m.bears(src))
                return m.read(src, disk, why);

        /* the other machines' diskettes: a file with none of their
           marks keeps the FAT reader's reason, which names the formats
           tried when it is no FAT volume at all */
        std::string otherWhy;
        switch (otherdisks::ReadOtherDisk(src, disk, &otherWhy))
        {
        case otherdisks::Read:
            return true;
        case otherdisks::Damaged:
            *why = otherWhy;
            return false;
        default:
            break;
        }
        if (*why == "it holds no FAT12 or FAT16 file system")
            *why = std::string("it holds no FAT12, FAT16, ") + otherdisks::FormatsTried + " file system";
        return false;
    }
}

int OpenDiskImage(LPCSTR lpPath, LPSTR lpReason, int cbReason)
{
    auto Refuse = [&](const std::string& why, int answer = -1) {
        if (lpReason && cbReason > 0)
        {
            size_t n = std::min(why.size(), static_cast<size_t>(cbReason - 1));
            memcpy(lpReason, why.data(), n);
            lpReason[n] = 0;
        }
        return answer;
    };
    CloseDiskImage();
    if (!lpPath || !*lpPath)
        return Refuse("no file was named");

    /* the program's own open: it neither waits on a FIFO nor takes
       anything but a regular file */
    errno = 0;
    HFILE fd = _lopen(lpPath, OF_READ);
    if (fd == HFILE_ERROR)
    {
        int err = errno;
        struct stat st;
        if (stat(lpPath, &st) == 0 && !S_ISREG(st.st_mode))
            return Refuse(S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a file");
        return Refuse(strerror(err ? err : ENOENT), DISKIMAGE_UNREADABLE);
    }
    struct stat st;
    if (fstat(fd, &st) != 0)
    {
        int err = errno;
        _lclose(fd);
        return Refuse(strerror(err), DISKIMAGE_UNREADABLE);
    }

    fatimage::Source src;
    src.size = static_cast<uint64_t>(st.st_size);
    src.read = [fd](uint64_t offset, void* out, size_t len) {
        size_t done = 0;
        while (done < len)
        {
            ssize_t n = pread(fd, static_cast<char*>(out) + done, len - done, static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            done += static_cast<size_t>(n);
        }
        return true;
    };
    fatimage::Disk disk;
    std::string why;
    bool ok = ReadImage(src, &disk, &why);
    _lclose(fd);
    if (!ok)
        return Refuse(why);

    std::vector<Found> found;
    for (const fatimage::Entry& e : disk.entries)
    {
        Found f;
        f.name = AnsiOf(e.name);
        f.attrib = e.attrib & (_A_RDONLY | _A_HIDDEN | _A_SYSTEM | _A_SUBDIR | _A_ARCH);
        f.time = e.time;
        f.date = e.date;
        f.second = static_cast<BYTE>((e.time & 31) * 2);
        f.size = (e.attrib & _A_SUBDIR) ? 0 : e.size;
        found.push_back(f);
    }

    size_t before = DriveTable().size();
    if (before >= 26)
        return Refuse("every drive letter is taken");
    imageEntries = std::move(found);
    imageLabel = AnsiOf(disk.label);
    imageKnowsFree = disk.knowsFree;
    imageFree = disk.freeBytes;
    imagePath = lpPath;
    imageOpen = true;
    return static_cast<int>(before);
}

void CloseDiskImage(void)
{
    imageOpen = false;
    imagePath.clear();
    imageEntries.clear();
    imageLabel.clear();
    imageKnowsFree = false;
    imageFree = 0;
}

BOOL GetDiskSummary(LPCSTR lpPath, DISKSUMMARY* lpSummary)
{
    if (!lpPath || !*lpPath || !lpSummary)
        return FALSE;
    *lpSummary = DISKSUMMARY();

    /* the image's drive: what its reader found */
    std::vector<Drive> table = DriveTable();
    std::string path = lpPath;
    bool lettered = path.size() >= 2 && path[1] == ':'
                 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    int d = lettered ? (path[0] & ~0x20) - 'A' : -1;
    if (d >= 0 && d < static_cast<int>(table.size()) && table[d].image)
    {
        if (path.find_first_not_of("\\/", 2) != std::string::npos)
            return FALSE;                   /* only its root folder is read */
        lpSummary->label = imageLabel;
        lpSummary->entries = static_cast<unsigned>(imageEntries.size());
        lpSummary->knowsFree = imageKnowsFree;
        lpSummary->freeBytes = imageFree;
        return TRUE;
    }

    /* a folder: a drive's when it is the drive's mount point, which
       then gives the drive's label */
    std::string folder;
    int drive;
    struct stat st;
    if (!ResolveDrivePath(path, &folder, &drive) || stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return FALSE;
    std::vector<Found> entries;
    if (!ReadFolder(folder, "", _A_HIDDEN | _A_SYSTEM | _A_SUBDIR, &entries))
        return FALSE;
    lpSummary->entries = static_cast<unsigned>(entries.size());

    char real[PATH_MAX], mount[PATH_MAX];
    if (realpath(folder.c_str(), real))
        for (const Drive& t : table)
            if (!t.image && realpath(t.mountPoint.c_str(), mount) && strcmp(real, mount) == 0)
            {
                lpSummary->label = AnsiOf(cp1252::FromUtf8(DriveLabel(t).c_str()));
                break;
            }

    struct statvfs vfs;
    if (statvfs(folder.c_str(), &vfs) == 0)
    {
        lpSummary->knowsFree = true;
        lpSummary->freeBytes = static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
    }
    return TRUE;
}

/* The status of an entry of the image's root folder ("X:\NAME"),
   for _stat: 1 when path is on the image drive (0 or -1 in *rc). */
int layer::ImageStat(LPCSTR path, FILESTAT* st, int* rc)
{
    if (!imageOpen || !path || strlen(path) < 2 || path[1] != ':')
        return 0;
    std::vector<Drive> table = DriveTable();
    int d = (path[0] & ~0x20) - 'A';
    if (d < 0 || d >= static_cast<int>(table.size()) || !table[d].image)
        return 0;
    const char* name = path + 2;
    while (*name == '\\' || *name == '/')
        ++name;
    *rc = -1;
    errno = ENOENT;
    for (const Found& e : imageEntries)
        if (strcasecmp(e.name.c_str(), name) == 0)
        {
            struct tm when = {};
            when.tm_year = 80 + (e.date >> 9);
            when.tm_mon = ((e.date >> 5) & 15) - 1;
            when.tm_mday = e.date & 31;
            when.tm_hour = e.time >> 11;
            when.tm_min = (e.time >> 5) & 63;
            when.tm_sec = (e.time & 31) * 2;
            when.tm_isdst = -1;
            st->dev = 0;
            st->ino = static_cast<uint64_t>(&e - imageEntries.data()) + 1;
            st->mode = (e.attrib & _A_SUBDIR) ? _S_IFDIR : _S_IFREG;
            st->size = e.size;
            st->mtime = static_cast<int64_t>(mktime(&when));
            *rc = 0;
            break;
        }
    return 1;
}

int AnsiToUtf8(LPCSTR lpText, LPSTR lpOut, int cbOut)
{
    if (!lpOut || cbOut <= 0)
        return 0;
    std::string text = cp1252::ToUtf8(lpText);
    int size = static_cast<int>(text.size());
    int n = std::min(size, cbOut - 1);
    while (n > 0 && n < size && (static_cast<unsigned char>(text[static_cast<size_t>(n)]) & 0xC0) == 0x80)
        --n;        /* never half a character */
    memcpy(lpOut, text.data(), static_cast<size_t>(n));
    lpOut[n] = 0;
    return n;
}

int Utf8ToAnsi(LPCSTR lpText, LPSTR lpOut, int cbOut)
{
    if (!lpOut || cbOut <= 0)
        return -1;
    lpOut[0] = 0;
    std::string text;
    for (char32_t c : cp1252::FromUtf8(lpText))
    {
        /* U+FFFD stands for a byte that begins no character; the
           code page has no place for it either way */
        int b = cp1252::ByteOf(c);
        if (b < 0)
            return -1;
        text += static_cast<char>(b);
    }
    int n = std::min(static_cast<int>(text.size()), cbOut - 1);
    memcpy(lpOut, text.data(), static_cast<size_t>(n));
    lpOut[n] = 0;
    return n;
}
