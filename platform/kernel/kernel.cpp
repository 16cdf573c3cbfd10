/*-----------------------------------------------------------------
   kernel.cpp -- KERNEL services: whole-file handles

   A file handle is the POSIX descriptor itself. Paths are bytes
   and are passed on unchanged; the program names its own files
   without a directory, so they live in the working directory.
  -----------------------------------------------------------------*/
#include "kernel.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

/* open() that retries when a signal interrupts it */
static int OpenRetrying(LPCSTR lpPathName, int flags, mode_t mode)
{
    int fd;
    do
        fd = open(lpPathName, flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

/* Only a regular file is one of the program's files: a directory's
   "length" means nothing to a caller that asks whether a name is in
   use, and a FIFO or a device never ends or never answers. The
   descriptor then blocks again as usual. */
static HFILE RegularOnly(int fd)
{
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    {
        close(fd);
        return HFILE_ERROR;
    }
    int fl = fcntl(fd, F_GETFL);
    if (fl >= 0)
        fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    return fd;
}

HFILE _lopen(LPCSTR lpPathName, int iReadWrite)
{
    int flags;

    if (lpPathName == NULL)
        return HFILE_ERROR;

    switch (iReadWrite & 0x0003)
    {
    case OF_READ:      flags = O_RDONLY; break;
    case OF_WRITE:     flags = O_WRONLY; break;
    case OF_READWRITE: flags = O_RDWR;   break;
    default:           return HFILE_ERROR;
    }

    /* Opened without waiting: a FIFO would hold the open (and the
       program) until another process opened its other end. */
    int fd = OpenRetrying(lpPathName, flags | O_NONBLOCK, 0);
    if (fd < 0)
        return HFILE_ERROR;
    return RegularOnly(fd);
}

/* The attribute asks for a normal, read-only, hidden or system file;
   none of these but "normal" means anything here, so every file is
   created 0666 less the user's umask. */
HFILE _lcreat(LPCSTR lpPathName, int iAttribute)
{
    if (lpPathName == NULL)
        return HFILE_ERROR;
    int fd = OpenRetrying(lpPathName, O_RDWR | O_CREAT | O_TRUNC | O_NONBLOCK, 0666);
    return fd < 0 ? HFILE_ERROR : RegularOnly(fd);
}

/* Reads until the count is done or the file ends, so a short count
   always means the end of the file (or an error after some bytes). */
UINT _lread(HFILE hFile, LPVOID lpBuffer, UINT uBytes)
{
    char* p = static_cast<char*>(lpBuffer);
    UINT done = 0;

    if (hFile < 0 || (lpBuffer == NULL && uBytes > 0))
        return (UINT)HFILE_ERROR;

    while (done < uBytes)
    {
        ssize_t got = read(hFile, p + done, uBytes - done);
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            return done > 0 ? done : (UINT)HFILE_ERROR;
        }
        if (got == 0)
            break;
        done += (UINT)got;
    }
    return done;
}

UINT _lwrite(HFILE hFile, const void* lpBuffer, UINT uBytes)
{
    const char* p = static_cast<const char*>(lpBuffer);
    UINT done = 0;

    if (hFile < 0 || (lpBuffer == NULL && uBytes > 0))
        return (UINT)HFILE_ERROR;

    while (done < uBytes)
    {
        ssize_t put = write(hFile, p + done, uBytes - done);
        if (put < 0)
        {
            if (errno == EINTR)
                continue;
            return done > 0 ? done : (UINT)HFILE_ERROR;
        }
        if (put == 0)
            break;
        done += (UINT)put;
    }
    return done;
}

/* iOrigin 0 counts from the start of the file, 1 from the current
   position, 2 from the end. The answer is the new position. */
LONG _llseek(HFILE hFile, LONG lOffset, int iOrigin)
{
    int whence;

    switch (iOrigin)
    {
    case 0:  whence = SEEK_SET; break;
    case 1:  whence = SEEK_CUR; break;
    case 2:  whence = SEEK_END; break;
    default: return HFILE_ERROR;
    }
    if (hFile < 0)
        return HFILE_ERROR;

    off_t pos = lseek(hFile, (off_t)lOffset, whence);
    if (pos < 0 || pos > (off_t)INT32_MAX)
        return HFILE_ERROR;
    return (LONG)pos;
}

HFILE _lclose(HFILE hFile)
{
    if (hFile < 0)
        return HFILE_ERROR;
    /* The descriptor is gone even when close reports an interruption,
       so it is not retried. */
    return close(hFile) == 0 ? 0 : HFILE_ERROR;
}

/* The process id of a temporary name's tail "PID-N" (both decimal,
   without a leading zero, as CreateBeside writes them); 0 when the
   tail is anything else. */
static pid_t BesideOwner(const char* tail)
{
    long pid = 0;
    const char* p = tail;
    if (*p < '1' || *p > '9')
        return 0;
    for (; *p >= '0' && *p <= '9'; p++)
    {
        if (pid > (INT_MAX - (*p - '0')) / 10)
            return 0;
        pid = pid * 10 + (*p - '0');
    }
    if (*p++ != '-' || *p < '1' || *p > '9')
        return 0;
    while (*p >= '0' && *p <= '9')
        p++;
    return *p == '\0' ? (pid_t)pid : 0;
}

/* A save that was cut off (its process killed) leaves its temporary
   file behind, and nothing else ever removes it: a save of the same
   target removes those first. Only names of the rule exactly, only
   the user's own regular files (never a link or a folder), and only
   when no process of that id is left. */
static void RemoveStaleBeside(LPCSTR target)
{
    const char* slash = strrchr(target, '/');
    const std::string folder = !slash ? "." : slash == target ? "/" : std::string(target, slash);
    const std::string prefix = std::string(slash ? slash + 1 : target) + ".~";
    if (prefix.size() == 2)
        return;
    DIR* d = opendir(folder.c_str());
    if (!d)
        return;
    const uid_t me = geteuid();
    while (const dirent* e = readdir(d))
    {
        if (strncmp(e->d_name, prefix.c_str(), prefix.size()) != 0)
            continue;
        pid_t pid = BesideOwner(e->d_name + prefix.size());
        struct stat st;
        if (pid <= 0 || fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0
            || !S_ISREG(st.st_mode) || st.st_uid != me)
            continue;
        if (kill(pid, 0) != 0 && errno == ESRCH)
            unlinkat(dirfd(d), e->d_name, 0);
    }
    closedir(d);
}

/* A name for a temporary file beside target that no other instance
   or earlier run uses: the process id and a count, created
   exclusively. The open descriptor, -1 when none could be made. */
int CreateBeside(LPCSTR target, std::string& tmp, int mode)
{
    static unsigned count = 0;
    RemoveStaleBeside(target);
    for (int tries = 0; tries < 100; tries++)
    {
        tmp = std::string(target) + ".~" + std::to_string((long)getpid()) + "-" + std::to_string(++count);
        int fd = open(tmp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, (mode_t)mode);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

BOOL ReadTextFile(LPCSTR lpPath, std::string& text, size_t cbMax)
{
    text.clear();
    HFILE h = _lopen(lpPath, OF_READ);
    if (h == HFILE_ERROR)
        return FALSE;
    char buf[4096];
    BOOL ok = TRUE;
    while (text.size() < cbMax)
    {
        UINT want = (UINT)std::min(sizeof buf, cbMax - text.size());
        UINT got = _lread(h, buf, want);
        if (got == (UINT)HFILE_ERROR)
        {
            ok = FALSE;
            break;
        }
        text.append(buf, got);
        if (got < want)
            break;              /* a short count is the end of the file */
    }
    _lclose(h);
    if (!ok)
        text.clear();
    return ok;
}
