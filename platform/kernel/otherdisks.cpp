/*-----------------------------------------------------------------
   otherdisks.cpp -- the readers of the other machines' diskettes in
                     their fixed order, and what they share: the DOS
                     fields of a date
  -----------------------------------------------------------------*/
#include "otherdisks.h"

#include <cstring>

namespace otherdisks
{
    const char FormatsTried[] = "ProDOS, DOS 3.3, Amiga, Commodore 64 or HFS";

    Answer ReadOtherDisk(const fatimage::Source& src, fatimage::Disk* disk, std::string* reason)
    {
        *disk = fatimage::Disk();
        /* ProDOS before DOS 3.3: a ProDOS diskette of 140 KB in DOS
           order may keep a sound VTOC too, and the ProDOS volume is
           the one its owner uses */
        Answer a = ReadProDos(src, false, disk, reason);
        if (a == NotThisFormat)
            a = ReadProDos(src, true, disk, reason);
        if (a == NotThisFormat)
            a = ReadDos33(src, disk, reason);
        if (a == NotThisFormat)
            a = ReadAmiga(src, disk, reason);
        if (a == NotThisFormat)
            a = ReadC64(src, disk, reason);
        if (a == NotThisFormat)
            a = ReadMac(src, disk, reason);
        if (a != Read)
            *disk = fatimage::Disk();
        return a;
    }

    Answer ReadOtherDisk(const uint8_t* data, size_t size, fatimage::Disk* disk, std::string* reason)
    {
        return ReadOtherDisk(fatimage::MemorySource(data, size), disk, reason);
    }

    void SetStamp(fatimage::Entry* e, long year, int month, int day, int hour, int minute, int second)
    {
        e->date = 0;
        e->time = 0;
        if (year < 1980 || year > 2107 || month < 1 || month > 12 || day < 1 || day > 31
            || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
            return;
        e->date = (uint16_t)((year - 1980) << 9 | month << 5 | day);
        e->time = (uint16_t)(hour << 11 | minute << 5 | second / 2);
    }

    /* Counted in the Gregorian calendar's eras of 400 years, which
       all have the same days, from a year that begins in March, so
       that the leap day comes last */
    void CivilFromDays(long long days, long* year, int* month, int* day)
    {
        days += 719468;
        long long era = (days >= 0 ? days : days - 146096) / 146097;
        long long doe = days - era * 146097;
        long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
        long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
        long long mp = (5 * doy + 2) / 153;
        *day = (int)(doy - (153 * mp + 2) / 5 + 1);
        *month = (int)(mp < 10 ? mp + 3 : mp - 9);
        *year = (long)(yoe + era * 400 + (*month <= 2));
    }
}
