/*-----------------------------------------------------------------
   kernel_drives.cpp -- drives from the mount table: their kinds, the
                        current drive and each drive's current folder,
                        drive paths, and the status of a file

   Drive letters are positions in the table. The table is read anew
   on every call, so a stick plugged in while the program runs is
   seen at once; the current drive is remembered by its mount point,
   so that a table that grew or shrank does not move it to another
   medium.
  -----------------------------------------------------------------*/
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "ansi.h"
#include "drives.h"

namespace layer
{
    static const size_t MAXDRIVES = 26;

    static std::string currentMount;                   /* the current drive; empty: not chosen yet */
    static std::map<std::string, std::string> folders; /* a drive's current folder, by mount point */

    static std::string Setting(const char* name, const char* fallback)
    {
        const char* v = std::getenv(name);
        return (v && *v) ? v : fallback;
    }

    /* The mount table writes a space as \040, a tab \011, a newline
       \012 and a backslash \134. */
    static std::string Unescape(const std::string& s)
    {
        std::string out;
        for (size_t i = 0; i < s.size(); ++i)
        {
            if (s[i] == '\\' && i + 3 < s.size()
                && s[i + 1] >= '0' && s[i + 1] <= '3' && s[i + 2] >= '0' && s[i + 2] <= '7'
                && s[i + 3] >= '0' && s[i + 3] <= '7')
            {
                out += static_cast<char>((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
                i += 3;
            }
            else
                out += s[i];
        }
        return out;
    }

    static bool Below(const std::string& path, const char* folder)
    {
        size_t n = strlen(folder);
        return path.compare(0, n, folder) == 0 && path.size() > n && path[n] == '/';
    }

    static bool IsNetwork(const std::string& fs)
    {
        static const char* const kinds[] = { "nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs", "9p", "afs", "ceph" };
        for (const char* k : kinds)
            if (fs == k)
                return true;
        return false;
    }

    /* A small file of the system whole, opened as the program opens
       every file, so that no FIFO holds the call and nothing but a
       regular file is read (the mount table and the kernel's flags
       are regular files, of no size until read); "" when it cannot
       be read */
    static std::string FileText(const std::string& file)
    {
        std::string text;
        ReadTextFile(file.c_str(), text, 16 << 20);
        return text;
    }

    static bool FlagIsOne(const std::string& file)
    {
        return FileText(file).compare(0, 1, "1") == 0;
    }

    /* The kernel's removable flag of the block device: its own, or,
       for a partition, that of its disk (the partition's folder lies
       inside the disk's, so ".." from it is the disk). */
    static bool KernelRemovable(const std::string& device)
    {
        if (device.empty() || device[0] != '/')
            return false;
        char real[PATH_MAX];
        std::string dev = realpath(device.c_str(), real) ? std::string(real) : device;
        std::string name = dev.substr(dev.find_last_of('/') + 1);
        if (name.empty())
            return false;
        std::string block = Setting("QUENLO_SYS_BLOCK", "/sys/class/block") + "/" + name;
        std::string own = block + "/removable";
        if (access(own.c_str(), F_OK) == 0)
            return FlagIsOne(own);
        return FlagIsOne(block + "/../removable");
    }

    /* The block device's numbers "MAJOR:MINOR": the kernel's record
       of it, else the device node's own */
    static std::string DeviceNumbers(const std::string& device)
    {
        if (device.empty() || device[0] != '/')
            return "";
        char real[PATH_MAX];
        std::string dev = realpath(device.c_str(), real) ? std::string(real) : device;
        std::string name = dev.substr(dev.find_last_of('/') + 1);
        if (!name.empty())
        {
            std::string text = FileText(Setting("QUENLO_SYS_BLOCK", "/sys/class/block") + "/" + name + "/dev");
            unsigned major, minor;
            if (sscanf(text.c_str(), "%u:%u", &major, &minor) == 2)
                return std::to_string(major) + ":" + std::to_string(minor);
        }
        struct stat st;
        if (stat(dev.c_str(), &st) == 0 && S_ISBLK(st.st_mode))
            return std::to_string(major(st.st_rdev)) + ":" + std::to_string(minor(st.st_rdev));
        return "";
    }

    static int HexDigit(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    /* udev's record of a block device (/run/udev/data/bMAJOR:MINOR,
       readable by every user) holds its properties as E:NAME=VALUE
       lines; the encoded label writes every byte that is not safe in
       a file name as \xNN. */
    std::string DriveLabel(const Drive& d)
    {
        std::string numbers = DeviceNumbers(d.device);
        if (numbers.empty())
            return "";
        std::istringstream record(FileText(Setting("QUENLO_UDEV_DATA", "/run/udev/data") + "/b" + numbers));
        static const char Key[] = "E:ID_FS_LABEL_ENC=";
        std::string line;
        while (std::getline(record, line))
        {
            if (line.compare(0, sizeof Key - 1, Key) != 0)
                continue;
            std::string encoded = line.substr(sizeof Key - 1), label;
            for (size_t i = 0; i < encoded.size(); ++i)
            {
                int hi, lo;
                if (encoded[i] == '\\' && i + 3 < encoded.size() && encoded[i + 1] == 'x'
                    && (hi = HexDigit(encoded[i + 2])) >= 0 && (lo = HexDigit(encoded[i + 3])) >= 0)
                {
                    label += static_cast<char>(hi * 16 + lo);
                    i += 3;
                }
                else
                    label += encoded[i];
            }
            return label;
        }
        return "";
    }

    std::vector<Drive> DriveTable()
    {
        std::vector<Drive> table;
        std::istringstream f(FileText(Setting("QUENLO_MOUNT_TABLE", "/proc/self/mounts")));
        std::string line;

        while (std::getline(f, line))
        {
            char dev[4096], mnt[4096], fs[256];
            if (sscanf(line.c_str(), "%4095s %4095s %255s", dev, mnt, fs) != 3)
                continue;
            Drive d;
            d.device = Unescape(dev);
            d.mountPoint = Unescape(mnt);
            d.fsType = fs;

            bool media = Below(d.mountPoint, "/media") || Below(d.mountPoint, "/run/media");
            bool network = IsNetwork(d.fsType);
            /* images of software packages are no media of the user's */
            bool block = d.device.compare(0, 1, "/") == 0 && d.fsType != "squashfs";
            if (!(d.mountPoint == "/" || media || network || block))
                continue;

            d.type = (media || KernelRemovable(d.device)) ? DRIVE_REMOVABLE
                   : network ? DRIVE_REMOTE : DRIVE_FIXED;

            /* a later mount on the same point hides the earlier one */
            bool replaced = false;
            for (Drive& e : table)
                if (e.mountPoint == d.mountPoint)
                {
                    e = d;
                    replaced = true;
                }
            if (!replaced && table.size() < MAXDRIVES)
                table.push_back(d);
        }
        Drive image;
        if (table.size() < MAXDRIVES && ImageDrive(&image))
            table.push_back(image);
        return table;
    }

    static bool Inside(const std::string& path, const std::string& mount)
    {
        return mount == "/" || path == mount
            || (path.compare(0, mount.size(), mount) == 0 && path.size() > mount.size() && path[mount.size()] == '/');
    }

    /* The drive of the working directory: the longest mount point
       that holds it. */
    static int DriveOfWorkingDirectory(const std::vector<Drive>& table)
    {
        char cwd[PATH_MAX];
        if (!getcwd(cwd, sizeof cwd))
            return table.empty() ? -1 : 0;
        int best = -1;
        size_t bestLen = 0;
        for (size_t i = 0; i < table.size(); ++i)
            if (Inside(cwd, table[i].mountPoint) && (best < 0 || table[i].mountPoint.size() > bestLen))
            {
                best = static_cast<int>(i);
                bestLen = table[i].mountPoint.size();
            }
        if (best >= 0 && !folders.count(table[best].mountPoint))
            folders[table[best].mountPoint] = cwd;
        return best >= 0 ? best : (table.empty() ? -1 : 0);
    }

    static int CurrentDrive(const std::vector<Drive>& table)
    {
        for (size_t i = 0; i < table.size(); ++i)
            if (!currentMount.empty() && table[i].mountPoint == currentMount)
                return static_cast<int>(i);
        int d = DriveOfWorkingDirectory(table);
        currentMount = d >= 0 ? table[d].mountPoint : std::string();
        return d;
    }

    static std::string FolderOf(const Drive& d)
    {
        auto it = folders.find(d.mountPoint);
        if (it != folders.end() && Inside(it->second, d.mountPoint))
            return it->second;
        return d.mountPoint;
    }

    static std::string Join(const std::string& folder, const std::string& rest)
    {
        if (rest.empty())
            return folder;
        if (folder.empty() || folder.back() == '/')
            return folder + rest;
        return folder + "/" + rest;
    }

    bool ResolveDrivePath(const std::string& path, std::string* out, int* drive)
    {
        *drive = -1;
        bool lettered = path.size() >= 2 && path[1] == ':'
                     && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
        if (!lettered)
        {
            *out = path;
            return true;
        }

        std::vector<Drive> table = DriveTable();
        int d = (path[0] & ~0x20) - 'A';
        if (d >= static_cast<int>(table.size()) || table[d].image)
            return false;       /* an image's files are read by the find calls alone */
        *drive = d;

        std::string rest = path.substr(2);
        for (char& c : rest)
            if (c == '\\')
                c = '/';
        if (!rest.empty() && rest[0] == '/')
        {
            size_t from = rest.find_first_not_of('/');
            *out = Join(table[d].mountPoint, from == std::string::npos ? std::string() : rest.substr(from));
        }
        else
            *out = Join(FolderOf(table[d]), rest);
        return true;
    }
}

using namespace layer;

UINT GetDriveType(int nDrive)
{
    std::vector<Drive> table = DriveTable();
    if (nDrive < 0 || nDrive >= static_cast<int>(table.size()))
        return 0;
    return table[nDrive].type;
}

int GetDriveFolder(int nDrive, LPSTR lpPath, int cbPath)
{
    std::vector<Drive> table = DriveTable();
    if (nDrive < 0 || nDrive >= static_cast<int>(table.size()) || !lpPath || cbPath <= 0)
        return 0;
    const std::string& m = table[nDrive].mountPoint;
    if (m.size() + 1 > static_cast<size_t>(cbPath))
        return 0;
    memcpy(lpPath, m.c_str(), m.size() + 1);
    return static_cast<int>(m.size());
}

void _dos_getdrive(unsigned* pDrive)
{
    std::vector<Drive> table = DriveTable();
    int d = CurrentDrive(table);
    if (pDrive)
        *pDrive = d >= 0 ? static_cast<unsigned>(d + 1) : 0;
}

void _dos_setdrive(unsigned nDrive, unsigned* pNumDrives)
{
    std::vector<Drive> table = DriveTable();
    CurrentDrive(table);     /* the working directory's drive gets its folder first */
    if (nDrive >= 1 && nDrive <= table.size())
        currentMount = table[nDrive - 1].mountPoint;
    if (pNumDrives)
        *pNumDrives = static_cast<unsigned>(table.size());
}

static int StatPath(const std::string& path, FILESTAT* st)
{
    struct stat sb;
    if (stat(path.c_str(), &sb) != 0)
    {
        if (errno == ENOTDIR)
            errno = ENOENT;     /* a file in the way: nothing of that name can exist */
        return -1;
    }
    st->dev = static_cast<uint64_t>(sb.st_dev);
    st->ino = static_cast<uint64_t>(sb.st_ino);
    st->mode = S_ISDIR(sb.st_mode) ? _S_IFDIR : S_ISREG(sb.st_mode) ? _S_IFREG : 0;
    st->size = static_cast<int64_t>(sb.st_size);
    st->mtime = static_cast<int64_t>(sb.st_mtime);
    return 0;
}

int _stat(LPCSTR path, FILESTAT* st)
{
    if (!path || !st || !*path)
    {
        errno = ENOENT;
        return -1;
    }

    int imageRc = -1;
    if (ImageStat(path, st, &imageRc))
        return imageRc;

    std::string real;
    int drive;
    if (!ResolveDrivePath(path, &real, &drive))
    {
        errno = ENOENT;
        return -1;
    }
    if (StatPath(real, st) == 0)
        return 0;
    if (errno != ENOENT)
        return -1;

    /* the listing's form of a name: the program's text */
    bool high = false;
    for (const char* p = path; *p; ++p)
        high = high || (static_cast<unsigned char>(*p) >= 0x80);
    if (!high)
        return -1;
    if (!ResolveDrivePath(cp1252::ToUtf8(path), &real, &drive))
    {
        errno = ENOENT;
        return -1;
    }
    return StatPath(real, st);
}
