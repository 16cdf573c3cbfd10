/*-----------------------------------------------------------------
   otherdisks.h -- the root folder of the diskettes of other machines:
                   Apple II ProDOS and DOS 3.3, Amiga, Commodore 64
                   and Macintosh HFS images, each read into the same
                   record as a FAT diskette

   Plain C++ without Qt, so that the fuzz target can use it as it
   stands. Only a few kilobytes of each image are read; every chain
   and every walk of a tree is bounded by the number of blocks the
   image holds and ends where it comes back to a block it has seen,
   so no image can make a reader loop.
  -----------------------------------------------------------------*/
#pragma once

#include <string>

#include "fatimage.h"

namespace otherdisks
{
    /* What a reader makes of an image */
    enum Answer
    {
        NotThisFormat,  /* none of its marks: another reader may try */
        Damaged,        /* its marks, but a field that cannot be so: *reason names the format and the field */
        Read,           /* *disk holds what the diskette says about itself */
    };

    /* The formats ReadOtherDisk tries, in its order, as a refusal
       names them */
    extern const char FormatsTried[];

    /* Each format in turn, in this order: ProDOS in ProDOS order,
       ProDOS in DOS order, DOS 3.3, Amiga, Commodore 64, Macintosh
       HFS (raw, or a DiskCopy 4.2 image). The first that is not
       NotThisFormat gives the answer. A reason follows "it is not a
       diskette image the program can read:", as the FAT reader's do. */
    Answer ReadOtherDisk(const fatimage::Source& src, fatimage::Disk* disk, std::string* reason);

    /* The readers one by one */
    Answer ReadProDos(const fatimage::Source& src, bool dosOrder, fatimage::Disk* disk, std::string* reason);
    Answer ReadDos33(const fatimage::Source& src, fatimage::Disk* disk, std::string* reason);
    Answer ReadAmiga(const fatimage::Source& src, fatimage::Disk* disk, std::string* reason);
    Answer ReadC64(const fatimage::Source& src, fatimage::Disk* disk, std::string* reason);
    Answer ReadMac(const fatimage::Source& src, fatimage::Disk* disk, std::string* reason);

    /* The same over bytes in memory */
    Answer ReadOtherDisk(const uint8_t* data, size_t size, fatimage::Disk* disk, std::string* reason);

    /* ---- shared by the readers -------------------------------- */

    /* The DOS date and time of a wall-clock moment, into e; both 0
       (the name alone in a listing) when a field is out of its range
       or the year is outside 1980 to 2107, which the DOS fields
       cannot hold */
    void SetStamp(fatimage::Entry* e, long year, int month, int day, int hour, int minute, int second);

    /* The civil date of a day counted from 1 January 1970 */
    void CivilFromDays(long long days, long* year, int* month, int* day);

    inline unsigned Be16(const uint8_t* p) { return (unsigned)(p[0] << 8 | p[1]); }
    inline uint32_t Be32(const uint8_t* p) { return (uint32_t)Be16(p) << 16 | Be16(p + 2); }
    inline unsigned Le16(const uint8_t* p) { return (unsigned)(p[0] | p[1] << 8); }
}
