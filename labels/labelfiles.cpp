/*-----------------------------------------------------------------
   labelfiles.cpp -- the master file and the set lists: reading and
                     appending their 80-byte records, and creating
                     them at the first start in a working directory
  -----------------------------------------------------------------*/
#include "labels/labelfiles.h"

#include "catalogue/catalogue.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

/* A record holds a zero-terminated name: 80 bytes without a zero byte
   are damaged, not a name of 79 bytes (which would name another file). */
static BOOL SoundRecord(const char rec[RECORDSIZE])
{
    return memchr(rec, 0, RECORDSIZE) != NULL;
}

/* Reads the 80 bytes at i × 80 of lpFile into rec. FALSE unless the
   whole record was there and holds its zero byte. */
static BOOL ReadRecord(LPCSTR lpFile, int i, char rec[RECORDSIZE])
{
    if (lpFile == NULL || i < 0 || i > INT32_MAX / RECORDSIZE)
        return FALSE;

    HFILE hFile = _lopen(lpFile, OF_READ);
    if (hFile == HFILE_ERROR)
        return FALSE;
    BOOL whole = _llseek(hFile, (LONG)i * RECORDSIZE, 0) == (LONG)i * RECORDSIZE
              && _lread(hFile, rec, RECORDSIZE) == RECORDSIZE;
    _lclose(hFile);

    if (!whole || !SoundRecord(rec))
    {
        rec[RECORDSIZE - 1] = '\0';
        return FALSE;
    }
    return TRUE;
}

BOOL ReadMasterRecord(int k, LPSTR lpName)
{
    char rec[RECORDSIZE];

    if (lpName == NULL)
        return FALSE;
    if (k < 0 || k >= NUMMASTERRECORDS || !ReadRecord(MASTERFILE, k, rec))
    {
        memset(lpName, 0, RECORDSIZE);
        return FALSE;
    }
    memcpy(lpName, rec, RECORDSIZE);
    return TRUE;
}

/* Makes the set list name, empty, unless it exists (an existing list
   is never emptied; an empty one is whole once it exists). */
static BOOL MakeSetList(const char* name)
{
    int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0)
        close(fd);
    return fd >= 0 || errno == EEXIST;
}

/* The master record of a layout: the fifteen's own number, the
   built-in sheets' 15 on by their set lists (a user's sheet has a set
   list of another form, tavr-CODE.txt), -1 for a user's sheet. */
int MasterRecordOf(short layout)
{
    if (layout >= 0 && layout < NUMLAYOUTS)
        return layout;
    if (!IsSheet(layout))
        return -1;
    for (int i = 0; i < NUMBUILTINSHEETS; i++)
        if (strcmp(SheetOf(layout).setList, BuiltInSheets[i].setList) == 0)
            return NUMLAYOUTS + i;
    return -1;
}

BOOL ReadSheetSetList(short layout, LPSTR lpName)
{
    if (lpName == NULL)
        return FALSE;
    int m = MasterRecordOf(layout);
    if (m >= 0)
        return ReadMasterRecord(m, lpName) && lpName[0] != '\0';

    /* a user's sheet names its list itself; it is made when missing */
    memset(lpName, 0, RECORDSIZE);
    if (!IsSheet(layout))
        return FALSE;
    const char* list = SheetOf(layout).setList;
    size_t n = strlen(list);
    if (n == 0 || n >= RECORDSIZE || strchr(list, '/') != NULL)
        return FALSE;
    if (!MakeSetList(list))
        return FALSE;
    memcpy(lpName, list, n);
    return TRUE;
}

BOOL ReadSetListRecord(LPCSTR lpListName, int i, LPSTR lpRecord)
{
    char rec[RECORDSIZE];

    if (lpRecord == NULL || !ReadRecord(lpListName, i, rec))
        return FALSE;
    memcpy(lpRecord, rec, RECORDSIZE);
    return TRUE;
}

/* A record as the path it names: "~/" stands for the home folder. */
std::string ExpandRecord(const char* lpRecord)
{
    std::string r(lpRecord, strnlen(lpRecord, RECORDSIZE));
    if (r.compare(0, 2, "~/") == 0)
        if (const char* home = getenv("HOME"); home && home[0] == '/')
            return std::string(home) + r.substr(1);
    return r;
}

BOOL ReadSetList(LPCSTR lpListName, std::vector<std::string>& paths)
{
    paths.clear();
    if (lpListName == NULL || lpListName[0] == '\0')
        return FALSE;

    HFILE hFile = _lopen(lpListName, OF_READ);
    if (hFile == HFILE_ERROR)
        return FALSE;

    /* read in large pieces, each record taken whole; a short read
       is the end of the file */
    static char chunk[RECORDSIZE * 1024];
    UINT have = 0;
    BOOL ok = TRUE;
    for (;;)
    {
        UINT want = (UINT)sizeof chunk - have;
        UINT got = _lread(hFile, chunk + have, want);
        if (got == (UINT)HFILE_ERROR)
        {
            ok = FALSE;
            break;
        }
        have += got;
        UINT whole = have - have % RECORDSIZE;
        for (UINT at = 0; at < whole; at += RECORDSIZE)
            if (SoundRecord(chunk + at))
                paths.push_back(ExpandRecord(chunk + at));
        memmove(chunk, chunk + whole, have - whole);
        have -= whole;
        if (got < want)
            break;
    }
    _lclose(hFile);
    if (!ok)
        paths.clear();
    return ok;
}

BOOL AppendSetListRecord(LPCSTR lpListName, const char* lpRecord)
{
    if (lpListName == NULL || lpRecord == NULL || lpListName[0] == '\0')
        return FALSE;

    /* Appends of several instances never overwrite each other: each
       record goes to the end as one write, under the list's lock. */
    int fd = open(lpListName, O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return FALSE;
    struct stat st;
    BOOL put = FALSE;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flock(fd, LOCK_EX) == 0)
    {
        /* Readers stop at a partial record, so one at the end would
           hide every record written after it: it is cut off first. */
        if (fstat(fd, &st) == 0)
        {
            off_t partial = st.st_size % RECORDSIZE;
            BOOL aligned = partial == 0 || ftruncate(fd, st.st_size - partial) == 0;
            if (aligned)
            {
                ssize_t w;
                do
                    w = write(fd, lpRecord, RECORDSIZE);
                while (w < 0 && errno == EINTR);
                if (w == RECORDSIZE)
                    put = TRUE;
                else if (w > 0 && fstat(fd, &st) == 0)
                    (void)!ftruncate(fd, st.st_size - w);   /* no partial record left behind */
            }
        }
        flock(fd, LOCK_UN);
    }
    BOOL closed = close(fd) == 0;
    return put && closed;
}

/* Writes all of data, retrying interrupted and short writes. */
static BOOL WriteAll(int fd, const void* data, size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0)
    {
        ssize_t w = write(fd, p, size);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return FALSE;
        p += w;
        size -= (size_t)w;
    }
    return TRUE;
}

/* Puts a whole file of the given bytes at path: written under a
   temporary name first, then linked to path, which never replaces a
   file that is there (replace: renamed over it instead, with mode
   given the new file). The temporary file is gone afterwards in every
   case. */
static BOOL PutWhole(const char* path, const void* data, size_t size, BOOL replace, mode_t mode = 0)
{
    std::string tmp;
    int fd = CreateBeside(path, tmp, 0666);
    if (fd < 0)
        return FALSE;
    BOOL ok = WriteAll(fd, data, size);
    if (ok && mode != 0)
        ok = fchmod(fd, mode & 07777) == 0;
    ok = close(fd) == 0 && ok;
    if (ok)
        ok = replace ? rename(tmp.c_str(), path) == 0 : link(tmp.c_str(), path) == 0;
    unlink(tmp.c_str());
    return ok;
}

/* Makes each of the set lists of master records from..to-1 that does
   not exist yet (empty: an existing list is never emptied). */
static BOOL MakeSetLists(int from, int to)
{
    BOOL lists = TRUE;
    for (int k = from; k < to; k++)
    {
        if (!MakeSetList(MasterSetListName(k)))
            lists = FALSE;
    }
    return lists;
}

/* The master records from..to-1 as the program writes them */
static void PutRecords(char* master, int from, int to)
{
    for (int k = from; k < to; k++)
        strncpy(master + (k - from) * RECORDSIZE, MasterSetListName(k), RECORDSIZE - 1);
}

/* A master file of st.st_size bytes, whole records of the fifteen
   and of some of the sheets after them: their bytes as they are and
   the records missing, written whole beside it and renamed over it. */
static int ExtendMasterFile(const struct stat& st)
{
    const int have = (int)(st.st_size / RECORDSIZE);
    char master[NUMMASTERRECORDS * RECORDSIZE] = {};
    int fd = open(MASTERFILE, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return MASTER_UNTOUCHED;
    struct stat now;
    ssize_t got = 0;
    BOOL same = fstat(fd, &now) == 0 && S_ISREG(now.st_mode) && now.st_size == st.st_size;
    while (same && got < (ssize_t)have * RECORDSIZE)
    {
        ssize_t r = read(fd, master + got, (size_t)have * RECORDSIZE - (size_t)got);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        got += r;
    }
    close(fd);
    if (!same || got != (ssize_t)have * RECORDSIZE)
        return MASTER_UNTOUCHED;   /* it changed meanwhile: the next start looks again */

    if (!MakeSetLists(have, NUMMASTERRECORDS))
        return MASTER_FAILED;
    PutRecords(master + have * RECORDSIZE, have, NUMMASTERRECORDS);
    return PutWhole(MASTERFILE, master, sizeof master, TRUE, now.st_mode) ? MASTER_WRITTEN : MASTER_FAILED;
}

/* The set lists where none exists (an existing list is never
   emptied), then the master file, each whole or not at all: a start
   that fails half-way leaves no master file, and the next start tries
   again. A master file of 0 bytes is what an interrupted start of
   older builds left behind: it is written whole. One of 15 to 19
   whole records (an earlier version's, before the sheets of today)
   gets the records it lacks: its bytes and theirs are written beside
   it and renamed over it, so that it is replaced whole or not at all
   and its records stand as they were. One that holds bytes but not
   whole records of the fifteen is left as it is. */
int LabelFilesBootstrap(void)
{
    struct stat st;
    BOOL empty = FALSE;
    if (lstat(MASTERFILE, &st) == 0)
    {
        if (!S_ISREG(st.st_mode))
            return MASTER_UNTOUCHED;
        if (st.st_size % RECORDSIZE != 0 || st.st_size < (off_t)NUMLAYOUTS * RECORDSIZE)
        {
            if (st.st_size != 0)
                return MASTER_PARTIAL;
            empty = TRUE;
        }
        else if (st.st_size >= (off_t)NUMMASTERRECORDS * RECORDSIZE)
            return MASTER_UNTOUCHED;
        else
            return ExtendMasterFile(st);
    }
    else if (errno != ENOENT)
        return MASTER_UNTOUCHED;

    if (!MakeSetLists(0, NUMMASTERRECORDS))
        return MASTER_FAILED;

    char master[NUMMASTERRECORDS * RECORDSIZE] = {};
    PutRecords(master, 0, NUMMASTERRECORDS);
    return PutWhole(MASTERFILE, master, sizeof master, empty) ? MASTER_WRITTEN : MASTER_FAILED;
}
