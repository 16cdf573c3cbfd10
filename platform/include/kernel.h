/*-----------------------------------------------------------------
   kernel.h -- KERNEL services: whole-file handles, profile strings,
               drive types, global memory, driver modules

   No Qt type may appear in this header.
  -----------------------------------------------------------------*/
#pragma once

#include "wintypes.h"

#include <string>

/* ---- whole-file handles --------------------------------------- */
typedef int HFILE;
#define HFILE_ERROR ((HFILE)-1)

#define OF_READ       0x0000
#define OF_WRITE      0x0001
#define OF_READWRITE  0x0002

/* _lopen opens an existing regular file, never a directory, a FIFO
   or a device, and never waits to do so (a failed open gives
   HFILE_ERROR); _lcreat creates a file or empties an existing regular
   one. _lread and _lwrite answer the count done (short only at the
   end of the file or on an error), or (UINT)HFILE_ERROR when nothing
   could be done. _llseek counts from the start (0), the current
   position (1) or the end (2) and answers the new position. */
HFILE _lopen(LPCSTR lpPathName, int iReadWrite);
HFILE _lcreat(LPCSTR lpPathName, int iAttribute);
UINT  _lread(HFILE hFile, LPVOID lpBuffer, UINT uBytes);
UINT  _lwrite(HFILE hFile, const void* lpBuffer, UINT uBytes);
LONG  _llseek(HFILE hFile, LONG lOffset, int iOrigin);
HFILE _lclose(HFILE hFile);

/* The program writes a file whole under a temporary name beside it
   and renames that over it. CreateBeside makes such a file, named
   target.~PID-N (the process id and a count of the process's own, so
   no other instance or earlier run can hold it), exclusively, with
   the given mode less the umask; it answers the descriptor and the
   name in tmp, or -1 when none could be made. The temporary files of
   target that a killed process left (the user's own regular files
   named so, whose process is gone) are removed first. */
int CreateBeside(LPCSTR target, std::string& tmp, int mode);

/* A small text file whole (a settings file, a table of the system),
   opened as _lopen opens every file, so that a FIFO in its place holds
   nothing and only a regular file is read; at most cbMax bytes of it.
   FALSE, with text empty, when it cannot be read. */
BOOL ReadTextFile(LPCSTR lpPath, std::string& text, size_t cbMax);

/* While a file made by CreateBeside is written, GuardTempFile keeps
   its name so that SIGINT, SIGTERM or SIGHUP removes it before the
   signal ends the program as usual (a signal the program ignores
   stays ignored); ReleaseTempFile, once the file is renamed into
   place or removed, gives the signals back their earlier actions.
   One file is guarded at a time: FALSE when another is. */
BOOL GuardTempFile(LPCSTR lpPath);
void ReleaseTempFile(void);


/* ---- printing: profile strings, global memory, driver modules -- */
/* The user's profile is $XDG_CONFIG_HOME/quenlo/win.ini (or
   ~/.config/quenlo/win.ini), in the usual [section] key=value form.
   The [windows] device= entry, when the file has none, names the
   default printer as "device,driver,port": the CUPS queue that the
   PRINTER environment variable names, else the CUPS default
   destination, else the PDF printer writing to labels.pdf. Copies at
   most nSize - 1 characters and a NUL; answers the count copied. */
int GetProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
                     LPSTR lpReturnedString, int nSize);

/* The [windows] device= entry that GetProfileString answers, whole
   however long it is, and an entry cut into its three parts: the
   device name up to the first comma (blanks kept), the driver ended
   by a comma or a blank, the port up to the next comma (a PDF file's
   path may hold blanks; those around it are dropped); what follows
   is ignored. SplitDeviceEntry answers false when a part is missing. */
std::string DefaultDeviceEntry();
bool SplitDeviceEntry(LPCSTR entry, std::string* device, std::string* driver, std::string* port);

/* The key=value lines of one section of a settings file of the
   program's own (a sheet file), in the file's form and with its
   matching rules, walked in the order of the file: lpKeyFunc gets
   each key, its value and the line's number (from 1), until it
   answers FALSE. Every section of the name counts, as one. A key may
   be given once: the walk ends at the line that repeats one (in any
   case), not given, and lpRepeat names the key and its two lines.
   Answers PROFILEKEYS_DONE when every line was walked,
   PROFILEKEYS_STOPPED when lpKeyFunc stopped the walk,
   PROFILEKEYS_NOFILE when the file is missing or cannot be read (it
   is opened as _lopen opens files), PROFILEKEYS_NOSECTION when it has
   no section of the name, PROFILEKEYS_REPEATED for a key given twice. */
#define PROFILEKEYS_DONE       0
#define PROFILEKEYS_STOPPED    1
#define PROFILEKEYS_NOFILE     2
#define PROFILEKEYS_NOSECTION  3
#define PROFILEKEYS_REPEATED   4

typedef BOOL (*PROFILEKEYPROC)(LPCSTR lpKeyName, LPCSTR lpString, int nLine, LPARAM lParam);

typedef struct tagPROFILEREPEAT
{
    std::string key;        /* as its second line writes it */
    int         nFirstLine;
    int         nLine;
} PROFILEREPEAT;

int EnumPrivateProfileKeys(LPCSTR lpFileName, LPCSTR lpAppName, PROFILEKEYPROC lpKeyFunc,
                           LPARAM lParam, PROFILEREPEAT* lpRepeat);

/* Global memory blocks. A block stays where it is while it is
   locked; GlobalFree answers 0 when the block was freed (the handle
   itself when it could not be). */
#define GMEM_FIXED     0x0000
#define GMEM_MOVEABLE  0x0002
#define GMEM_ZEROINIT  0x0040
#define GHND           (GMEM_MOVEABLE | GMEM_ZEROINIT)

HGLOBAL GlobalAlloc(UINT uFlags, DWORD dwBytes);
void*   GlobalLock(HGLOBAL hMem);
BOOL    GlobalUnlock(HGLOBAL hMem);
HGLOBAL GlobalFree(HGLOBAL hMem);
DWORD   GlobalSize(HGLOBAL hMem);

/* Printer driver modules, known to the layer by name: "CUPS" (every
   CUPS queue) and "PDF" (the port names the output file), with or
   without the ".drv" extension, in any case. A module that cannot be
   loaded gives a value below HINSTANCE_ERROR (2: not found). */
#define HINSTANCE_ERROR 32

HINSTANCE LoadLibrary(LPCSTR lpLibFileName);
FARPROC   GetProcAddress(HINSTANCE hModule, LPCSTR lpProcName);
void      FreeLibrary(HINSTANCE hModule);

/* The full path of the running program's file (hModule is the
   program's instance), into a buffer of nSize bytes, always ended;
   the length copied, 0 when it cannot be known. */
int GetModuleFileName(HINSTANCE hModule, LPSTR lpFilename, int nSize);

/* ---- drives, the current drive, file status ----------------------
   The drive table is made from the mount table (/proc/self/mounts):
   the root file system, every file system of a block device, network
   file systems and whatever is mounted under /media or /run/media,
   one drive for each mount point in the table's order, at most 26;
   drive 0 is A:, 1 is B: and so on. It is read again on every call,
   so a medium that is plugged in shows up at the next one. A drive is
   removable when the kernel marks its block device removable
   (/sys/class/block/<device>/removable, for a partition that of its
   disk) or when it is mounted under /media or /run/media.
   QUENLO_MOUNT_TABLE names another mount table and QUENLO_SYS_BLOCK
   another folder in place of /sys/class/block (for tests).
   The current drive and each drive's current directory are the
   layer's own: nothing here changes the process's working directory,
   so bare file names keep naming files in it. */
#define DRIVE_REMOVABLE  2
#define DRIVE_FIXED      3
#define DRIVE_REMOTE     4

/* The kind of drive nDrive (0 = A:); 0 when there is no such drive. */
UINT GetDriveType(int nDrive);

/* The folder of the file system where drive nDrive (0 = A:) is
   mounted, into lpPath (cbPath bytes with the zero); its length, 0
   when there is no such drive of the mount table (the diskette
   image's drive has none) or the folder does not fit. */
int GetDriveFolder(int nDrive, LPSTR lpPath, int cbPath);

/* The current drive, 1 = A: (at start the drive that holds the
   working directory); _dos_setdrive makes nDrive (1 = A:) current
   when it exists and gives the number of drives in *pNumDrives. */
void _dos_getdrive(unsigned* pDrive);
void _dos_setdrive(unsigned nDrive, unsigned* pNumDrives);

/* A drive's path "X:\dir\name" (or "X:/dir/name") names the file
   below that drive's mount point; "X:name" is taken from the drive's
   current directory; any other path is the file system's own, as the
   file calls take it. */

#define _S_IFMT   0xF000
#define _S_IFDIR  0x4000
#define _S_IFREG  0x8000

typedef struct tagFILESTAT
{
    uint64_t dev;      /* device and file number: two names of one file */
    uint64_t ino;      /* have both equal */
    UINT     mode;     /* _S_IFDIR, _S_IFREG or another kind */
    int64_t  size;
    int64_t  mtime;    /* the last write, in seconds as time() counts */
} FILESTAT;

/* The status of the file path names (following symbolic links). 0 on
   success; -1 otherwise, with errno ENOENT when nothing of that name
   exists and another value when something exists but cannot be
   examined. A name that is not found as it stands and holds bytes
   above 127 is tried once more read as the program's windows-1252
   text (the form in which _dos_findfirst gives names). */
int _stat(LPCSTR path, FILESTAT* st);

/* ---- the entries of a folder with their DOS date and time --------
   _dos_findfirst reads the whole folder that path names ("X:\*.*",
   "X:\", or a folder of the file system, with or without a last part
   "*.*") and gives its first entry; _dos_findnext each following one,
   in the folder's own order ("." and ".." never). Ordinary files
   (read-only and archived ones too) are always given; hidden files,
   system files and subfolders only when attrib asks for them. On a
   drive of the file system a name beginning with a dot is hidden,
   and on a FAT file system the stored attributes count too; the date
   and time are the local wall-clock time of the last write, as DOS
   stores them (0 when the file's status cannot be read or its year
   is outside 1980 to 2107); wr_second keeps the odd seconds that
   wr_time cannot hold. On a diskette image's drive (see
   OpenDiskImage) they are the stored fields, unchanged.
   Names are the program's windows-1252 text; a character that the
   code page cannot hold, and a control character (DEL included), is
   shown as one '?'. A folder that may be read but not searched
   cannot be read here.
   0 on success; ERROR_NO_MORE_FILES when the folder holds no (more)
   such entries; ERROR_PATH_NOT_FOUND when it cannot be read (nothing
   is given then). A search ends with its last entry. */
#define _A_NORMAL  0x00
#define _A_RDONLY  0x01
#define _A_HIDDEN  0x02
#define _A_SYSTEM  0x04
#define _A_VOLID   0x08
#define _A_SUBDIR  0x10
#define _A_ARCH    0x20

#define ERROR_PATH_NOT_FOUND  3
#define ERROR_NO_MORE_FILES   18

struct find_t
{
    int      search;        /* the layer's own: which search this is */
    BYTE     attrib;
    WORD     wr_time;       /* hour << 11 | minute << 5 | second / 2 */
    WORD     wr_date;       /* (year - 1980) << 9 | month << 5 | day */
    BYTE     wr_second;     /* the second itself, 0 to 59: wr_time holds its half */
    DWORD    size;
    char     name[256];     /* long names included */
};

unsigned _dos_findfirst(LPCSTR path, unsigned attrib, struct find_t* f);
unsigned _dos_findnext(struct find_t* f);

/* ---- diskette images as a drive ----------------------------------
   OpenDiskImage reads the root folder of a raw diskette image (FAT12
   or FAT16, 160 KB to 2.88 MB, or the first FAT12/FAT16 partition of
   a partitioned image; an Atari ST diskette, plain or run-length
   packed; else Apple II ProDOS or DOS 3.3, Amiga, Commodore 64 or
   Macintosh HFS, judged by their contents whatever the file's name)
   and presents it as one more drive after those of the mount table:
   removable, read-only, served by GetDriveType,
   _dos_setdrive's count, _dos_findfirst and _stat (only its root
   folder; the file calls take no drive paths, so none of its files
   is opened or written). Answers the drive (0 = A:), or -1 when the file
   cannot be read as such an image, with the reason, a phrase such as
   "its root folder lies beyond the end of the file", in lpReason
   (cbReason bytes with the zero); DISKIMAGE_UNREADABLE when the file
   itself cannot be opened, with the system's reason ("Permission
   denied"). The file is opened as _lopen opens it: a FIFO or a device
   is refused at once ("it is not a file"), and so is a folder. One
   image is open at a time: opening another replaces it;
   CloseDiskImage removes the drive. */
#define DISKIMAGE_UNREADABLE  (-2)
int  OpenDiskImage(LPCSTR lpPath, LPSTR lpReason, int cbReason);
void CloseDiskImage(void);

/* What a disk says about itself. lpPath names a drive ("X:\", the
   open image's drive too) or a folder of the file system. For the
   image: what its reader found (for FAT, the root folder's volume
   entry, else the boot sector's label; the free clusters of its FAT).
   For a drive, or a folder that is a drive's mount point: the label
   udev gives its file system (as under /dev/disk/by-label), else
   none, and the room that statvfs says is left to the user. For any
   other folder: no label, and statvfs's room. entries is the number
   of files and folders in the root folder, as _dos_findfirst gives
   them with every attribute asked for. FALSE when the path names no
   drive or folder that can be read. */
struct DISKSUMMARY
{
    std::string label;          /* windows-1252 text, without padding; "" for none */
    unsigned    entries = 0;
    bool        knowsFree = false;
    uint64_t    freeBytes = 0;
};
BOOL GetDiskSummary(LPCSTR lpPath, DISKSUMMARY* lpSummary);

/* The program's windows-1252 text as UTF-8 for the terminal (at most
   cbOut - 1 bytes and a zero); answers the length written. */
int  AnsiToUtf8(LPCSTR lpText, LPSTR lpOut, int cbOut);

/* UTF-8 text (a settings file's) as the program's windows-1252 text,
   at most cbOut - 1 bytes and a zero; answers the length written, or
   -1 when the text is not UTF-8 through and through or holds a
   character that the code page cannot hold (lpOut is then empty). */
int  Utf8ToAnsi(LPCSTR lpText, LPSTR lpOut, int cbOut);
