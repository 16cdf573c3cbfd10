/*-----------------------------------------------------------------
   amigadisk.cpp -- the root folder of an Amiga diskette (OFS or FFS,
                    880 KB DD or 1.76 MB HD)

   The root block lies at the middle of the disk: its hash table of
   72 slots holds the first header block of each chain of names, and
   each header block the next of its chain. Every block read carries
   a check sum (all its big-endian longs add up to 0). The bitmap
   blocks the root names hold one bit a block from block 2 on, set
   for a free block. Names are Latin-1, dates days since 1 January
   1978, minutes and fiftieths of a second, in local time.
  -----------------------------------------------------------------*/
#include "otherdisks.h"

#include <vector>

namespace otherdisks
{
    static const unsigned AdfBlock = 512;

    static std::string Num(unsigned long long n) { return std::to_string(n); }

    static bool SumsToZero(const uint8_t* b)
    {
        uint32_t sum = 0;
        for (unsigned i = 0; i < AdfBlock; i += 4)
            sum += Be32(b + i);
        return sum == 0;
    }

    static std::u32string Latin1(const uint8_t* p, int len)
    {
        std::u32string s;
        for (int i = 0; i < len; i++)
            s.push_back(p[i]);
        return s;
    }

    /* days since 1 January 1978 (day 2922 of 1970's count), minutes
       since midnight, fiftieths of a second */
    static void AmigaStamp(fatimage::Entry* e, const uint8_t* p)
    {
        uint32_t days = Be32(p), mins = Be32(p + 4), ticks = Be32(p + 8);
        e->date = e->time = 0;
        if (mins >= 24 * 60 || ticks >= 60 * 50 || days > 100000)
            return;
        long year;
        int month, day;
        CivilFromDays(2922 + (long long)days, &year, &month, &day);
        SetStamp(e, year, month, day, (int)(mins / 60), (int)(mins % 60), (int)(ticks / 50));
    }

    Answer ReadAmiga(const fatimage::Source& src, fatimage::Disk* disk, std::string* reason)
    {
        auto Damage = [&](const std::string& why) {
            *reason = "it is an Amiga diskette, but " + why;
            return Damaged;
        };
        uint8_t boot[4] = {};
        bool dosMark = src.size >= 4 && src.read(0, boot, 4) && boot[0] == 'D' && boot[1] == 'O' && boot[2] == 'S' && boot[3] <= 7;
        unsigned blocks = src.size == 901120 ? 1760 : src.size == 1802240 ? 3520 : 0;
        if (blocks == 0)
        {
            if (!dosMark)
                return NotThisFormat;
            return Damage("the file's " + Num(src.size) + " bytes are neither the 901,120 of a DD diskette "
                          "nor the 1,802,240 of an HD one");
        }

        unsigned rootBlock = blocks / 2;
        uint8_t root[AdfBlock];
        if (!src.read((uint64_t)rootBlock * AdfBlock, root, AdfBlock))
            return NotThisFormat;
        if (Be32(root) != 2 || Be32(root + 508) != 1)
        {
            if (!dosMark)
                return NotThisFormat;
            return Damage("its block " + Num(rootBlock) + " is no root block (type " + Num(Be32(root))
                          + ", secondary type " + Num(Be32(root + 508)) + ")");
        }
        if (!SumsToZero(root))
            return Damage("the check sum of its root block is wrong");
        if (Be32(root + 12) != 72)
            return Damage("its root block gives a hash table of " + Num(Be32(root + 12)) + " slots, not 72");
        if (root[432] > 30)
            return Damage("its root block gives the disk's name " + Num(root[432])
                          + " characters, more than the 30 of its field");
        disk->label = Latin1(root + 433, root[432]);

        /* every slot's chain, in slot order; a block met twice ends
           the reading, so no chain can be longer than the disk */
        std::vector<bool> seen(blocks);
        seen[rootBlock] = true;
        uint8_t h[AdfBlock];
        for (unsigned slot = 0; slot < 72; slot++)
        {
            uint32_t b = Be32(root + 24 + 4 * slot);
            while (b != 0)
            {
                std::string chain = "the hash chain of slot " + Num(slot);
                if (b < 2 || b >= blocks)
                    return Damage(chain + " goes on at block " + Num(b) + ", outside the disk's " + Num(blocks) + " blocks");
                if (seen[b])
                    return Damage(chain + " comes back to block " + Num(b));
                seen[b] = true;
                if (!src.read((uint64_t)b * AdfBlock, h, AdfBlock))
                    return Damage("its block " + Num(b) + " cannot be read");
                if (Be32(h) != 2)
                    return Damage("block " + Num(b) + " of " + chain + " is no header block (type " + Num(Be32(h)) + ")");
                if (!SumsToZero(h))
                    return Damage("the check sum of its header block " + Num(b) + " is wrong");
                int32_t sec = (int32_t)Be32(h + 508);
                bool folder = sec == 2 || sec == 4;             /* a folder, a link to one */
                bool file = sec == -3 || sec == -4 || sec == 3; /* a file, a link to one, a soft link */
                if (!folder && !file)
                    return Damage("its header block " + Num(b) + " has secondary type " + std::to_string(sec)
                                  + ", which no file or folder has");
                if (h[432] > 30 || h[432] == 0)
                    return Damage("its header block " + Num(b) + " gives a name of " + Num(h[432])
                                  + " characters, where its field holds 1 to 30");
                fatimage::Entry e;
                e.name = Latin1(h + 433, h[432]);
                e.attrib = folder ? 0x10 : 0x00;
                e.size = sec == -3 ? Be32(h + 324) : 0;
                AmigaStamp(&e, h + 420);
                disk->entries.push_back(e);
                b = Be32(h + 496);
            }
        }

        /* the bitmap, where the root says it is valid */
        if (Be32(root + 312) != 0xFFFFFFFF)
            return Read;
        uint64_t free = 0;
        unsigned bits = blocks - 2, perBlock = 127 * 32;
        for (unsigned k = 0; k * perBlock < bits; k++)
        {
            uint32_t b = Be32(root + 316 + 4 * k);
            if (b < 2 || b >= blocks)
                return Damage("its root block puts bitmap block " + Num(k + 1) + " at block " + Num(b)
                              + ", outside the disk's " + Num(blocks) + " blocks");
            if (!src.read((uint64_t)b * AdfBlock, h, AdfBlock))
                return Damage("its block " + Num(b) + " cannot be read");
            if (!SumsToZero(h))
                return Damage("the check sum of its bitmap block " + Num(b) + " is wrong");
            for (unsigned i = 0; i < perBlock && k * perBlock + i < bits; i++)
                if (Be32(h + 4 + 4 * (i / 32)) & (1u << (i % 32)))
                    free++;
        }
        disk->knowsFree = true;
        disk->freeBytes = free * AdfBlock;
        return Read;
    }
}
