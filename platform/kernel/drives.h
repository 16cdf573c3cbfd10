/*-----------------------------------------------------------------
   drives.h -- the layer's drive table and the drive paths, shared by
               kernel_drives.cpp and kernel_find.cpp

   Drive letters are positions in the table made from the mount
   table; each drive has a current folder of its own, kept here and
   never made the process's working directory.
  -----------------------------------------------------------------*/
#pragma once

#include "platform.h"

#include <string>
#include <vector>

namespace layer
{
    struct Drive
    {
        std::string device;
        std::string mountPoint;
        std::string fsType;
        unsigned    type = 0;        /* DRIVE_REMOVABLE, DRIVE_FIXED, DRIVE_REMOTE */
        bool        image = false;   /* the open diskette image (device: its file) */
    };

    /* The table as the mount table has it now. */
    std::vector<Drive> DriveTable();

    /* A path of the program as a path of the file system: "X:\a\b"
       (or with '/') below drive X's mount point, "X:a" below drive
       X's current folder; any other path as it stands (*drive = -1).
       false when the path names a drive that does not exist. */
    bool ResolveDrivePath(const std::string& path, std::string* out, int* drive);

    /* A search path split into its folder (with its final separator;
       "X:" for the current folder of drive X; "." when there is none)
       and its last part, the pattern that picks the names. */
    void SplitSearchPath(const std::string& wanted, std::string* folder, std::string* pattern);

    /* The label of the file system on a drive's device as udev knows
       it (ID_FS_LABEL_ENC, the name under /dev/disk/by-label), UTF-8;
       "" when it has none or udev gives none. An ordinary user cannot
       read the device itself, but may read udev's record of it. */
    std::string DriveLabel(const Drive& d);

    /* The open diskette image as the drive after those of the mount
       table: false when none is open (kernel_find.cpp). */
    bool ImageDrive(Drive* d);

    /* The FAT attributes of an entry of the folder dirFd (0 on other
       file systems) */
    unsigned FatAttributes(int dirFd, const char* name);

    /* _stat of "X:\NAME" on the image drive: 1 when path is on it,
       with _stat's answer in *rc; 0 for any other path. */
    int ImageStat(LPCSTR path, FILESTAT* st, int* rc);
}
