/*-----------------------------------------------------------------
   fatimage.h -- the root folder, label and free space of a FAT12 or
                 FAT16 diskette image, read from its boot sector,
                 its first FAT and its root-directory region alone

   Plain C++ without Qt, so that the fuzz target can use it as it
   stands. Only the fixed regions of the volume are read (the boot
   sector, the first FAT, the root folder) and no cluster chain is
   followed, so no image can make the reader loop.
  -----------------------------------------------------------------*/
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace fatimage
{
    /* One entry of the root folder as a listing shows it */
    struct Entry
    {
        std::u32string name;        /* the long name where one is stored, else the 8.3 name */
        uint8_t        attrib = 0;  /* the stored attributes (0x02 hidden, 0x04 system, 0x10 folder) */
        uint16_t       time = 0;    /* the stored DOS time and date, unchanged */
        uint16_t       date = 0;
        uint32_t       size = 0;
    };

    /* What a disk says about itself: its name, its root folder and the
       room left on it. The readers of the other machines' diskettes
       give the same, their names and dates put in these fields. */
    struct Disk
    {
        std::u32string     label;           /* without its padding; empty when it has none */
        std::vector<Entry> entries;         /* the root folder, in directory order */
        bool               knowsFree = false;
        uint64_t           freeBytes = 0;   /* free allocation units × their size */
    };

    /* Where the bytes come from: the size of the image and a read of
       len bytes at offset (false when they cannot be read). */
    struct Source
    {
        uint64_t size = 0;
        std::function<bool(uint64_t offset, void* out, size_t len)> read;
    };

    /* The entries of the root folder in directory order: ordinary,
       hidden and system files and subfolders; deleted entries, long
       name pieces, the volume label, "." and ".." are left out.
       false when the image cannot be read as a FAT12 or FAT16 volume
       (a diskette, or the first FAT12/FAT16 partition of a
       partitioned image); *reason then says why, in words that follow
       "it is not a diskette image the program can read:". */
    bool ReadRoot(const Source& src, std::vector<Entry>* out, std::string* reason);

    /* A source over size bytes in memory */
    Source MemorySource(const uint8_t* data, size_t size);

    /* The same over bytes in memory */
    bool ReadRoot(const uint8_t* data, size_t size, std::vector<Entry>* out, std::string* reason);

    /* The disk: the root folder as ReadRoot lists it; the label of the
       root folder's volume entry, else the boot sector's when its
       extended signature (0x29) says it holds one ("NO NAME" is none);
       the free clusters of the first FAT × their size. false where
       ReadRoot is. A FAT too short for the count of clusters the
       geometry gives (or lying beyond the file) is never read past:
       the free space is then unknown (knowsFree false) and the root
       folder lists all the same. Atari ST diskettes are FAT volumes
       whose boot sector lacks the 0x55AA mark, and read the same. */
    bool ReadDisk(const Source& src, Disk* out, std::string* reason);
    bool ReadDisk(const uint8_t* data, size_t size, Disk* out, std::string* reason);
}
