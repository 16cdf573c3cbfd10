/*-----------------------------------------------------------------
   apple2disk.cpp -- the volume directory of an Apple II ProDOS
                     diskette (in ProDOS order, or a 140 KB image in
                     DOS order) and the catalog of a DOS 3.3 diskette

   ProDOS: block 2 is the key block of the volume directory; its
   first entry is the volume's header (name, bitmap, size), the rest
   and those of the blocks it is chained to are the entries of the
   root folder, 13 of 39 bytes a block. Free space is counted in the
   volume bitmap. DOS 3.3: the VTOC at track 17, sector 0 gives the
   volume number, the free sectors and the first catalog sector; the
   catalog is a chain of sectors of 7 entries each, with no dates.
  -----------------------------------------------------------------*/
#include "otherdisks.h"

#include <vector>

namespace otherdisks
{
    static const uint64_t Apple525 = 143360;      /* 35 tracks of 16 sectors of 256 bytes */

    /* Where each half of a ProDOS block lies on a track of a DOS-order
       image: the DOS sectors of blocks 0 to 7 of the track */
    static const int DosSectorOfHalf[8][2] = {
        { 0, 14 }, { 13, 12 }, { 11, 10 }, { 9, 8 }, { 7, 6 }, { 5, 4 }, { 3, 2 }, { 1, 15 },
    };

    static std::string Num(unsigned long long n) { return std::to_string(n); }

    /* ---- ProDOS ------------------------------------------------- */

    struct ProDosVolume
    {
        const fatimage::Source& src;
        bool dosOrder;
        uint64_t blocksInFile;

        bool Block(unsigned b, uint8_t* out) const
        {
            if (b >= blocksInFile)
                return false;
            if (!dosOrder)
                return src.read((uint64_t)b * 512, out, 512);
            uint64_t track = b / 8;
            for (int h = 0; h < 2; h++)
                if (!src.read((track * 16 + DosSectorOfHalf[b % 8][h]) * 256, out + 256 * h, 256))
                    return false;
            return true;
        }
    };

    /* A name of len bytes at p, with the small-letter flags of GS/OS
       (bit 15 of the word says they are there; bit 14 is the first
       character's) */
    static std::u32string ProDosName(const uint8_t* p, int len, unsigned caseBits)
    {
        std::u32string name;
        bool flagged = (caseBits & 0x8000) != 0;
        for (int i = 0; i < len; i++)
        {
            char32_t c = p[i] < 0x80 ? p[i] : 0xFFFD;
            if (flagged && (caseBits & (0x4000u >> i)) && c >= 'A' && c <= 'Z')
                c += 32;
            name.push_back(c);
        }
        return name;
    }

    /* A stored date and time: the date word, then the minute and the
       hour; years 40 to 99 are 19xx, 0 to 39 are 20xx */
    static void ProDosStamp(fatimage::Entry* e, const uint8_t* p)
    {
        unsigned date = Le16(p);
        int year = (int)(date >> 9);
        if (date == 0 || year > 99)
        {
            e->date = e->time = 0;
            return;
        }
        SetStamp(e, year < 40 ? 2000 + year : 1900 + year, (int)((date >> 5) & 15), (int)(date & 31), p[3], p[2], 0);
    }

    Answer ReadProDos(const fatimage::Source& src, bool dosOrder, fatimage::Disk* disk, std::string* reason)
    {
        const std::string what = dosOrder ? "a ProDOS diskette in DOS order" : "a ProDOS diskette";
        auto Damage = [&](const std::string& why) {
            *reason = "it is " + what + ", but " + why;
            return Damaged;
        };
        if (dosOrder ? src.size != Apple525 : src.size < 3 * 512)
            return NotThisFormat;
        ProDosVolume v{ src, dosOrder, src.size / 512 };
        uint8_t key[512];
        if (!v.Block(2, key))
            return NotThisFormat;
        const uint8_t* h = key + 4;
        if ((h[0] >> 4) != 0xF || h[0x1F] != 0x27 || h[0x20] != 0x0D)
            return NotThisFormat;

        int nameLen = h[0] & 15;
        unsigned total = Le16(h + 0x25), bitmap = Le16(h + 0x23);
        if (nameLen == 0)
            return Damage("its volume directory gives the volume a name of no characters");
        if (total < 6)
            return Damage("its volume directory gives the volume " + Num(total) + " blocks");
        if (bitmap < 3 || bitmap >= total)
            return Damage("its volume directory puts the volume bitmap at block " + Num(bitmap)
                          + ", outside the volume's " + Num(total) + " blocks");
        /* the volume's small letters: GS/OS keeps them at +$16 of
           the header; the version field holds them for a file */
        unsigned caseBits = Le16(h + 0x16);
        if (!(caseBits & 0x8000))
            caseBits = Le16(h + 0x1C);
        disk->label = ProDosName(h + 1, nameLen, caseBits);

        std::vector<bool> seen(total);
        unsigned block = 2;
        uint8_t blk[512];
        for (int steps = 0; block != 0; steps++)
        {
            if (block >= total)
                return Damage("its volume directory goes on at block " + Num(block) + ", outside the volume's "
                              + Num(total) + " blocks");
            if (seen[block])
                return Damage("its volume directory's chain of blocks comes back to block " + Num(block));
            seen[block] = true;
            if (!v.Block(block, blk))
                return Damage("its volume directory's block " + Num(block) + " lies beyond the end of the file");
            for (int i = block == 2 ? 1 : 0; i < 13; i++)
            {
                const uint8_t* e = blk + 4 + 39 * i;
                int type = e[0] >> 4, len = e[0] & 15;
                if (type == 0)
                    continue;                       /* deleted, or never used */
                std::string which = "entry " + Num(i + 1) + " of its volume directory's block " + Num(block);
                if (!(type <= 5 || type == 0xD))
                    return Damage(which + " has storage type " + Num(type) + ", which no file or folder has");
                if (len == 0)
                    return Damage(which + " has a name of no characters");
                fatimage::Entry entry;
                entry.name = ProDosName(e + 1, len, Le16(e + 0x1C));
                entry.attrib = type == 0xD ? 0x10 : 0x00;
                entry.size = (uint32_t)(e[0x15] | e[0x16] << 8 | e[0x17] << 16);
                ProDosStamp(&entry, e + 0x21);
                disk->entries.push_back(entry);
            }
            block = Le16(blk + 2);
        }

        /* one bit a block, the first block in the highest bit; a set
           bit is a free block */
        uint64_t free = 0;
        for (unsigned b = 0; b < (total + 4095) / 4096; b++)
        {
            if (!v.Block(bitmap + b, blk))
                return Damage("its volume bitmap's block " + Num(bitmap + b) + " lies beyond the end of the file");
            for (unsigned bit = 0; bit < 4096 && b * 4096 + bit < total; bit++)
                if (blk[bit / 8] & (0x80 >> (bit % 8)))
                    free++;
        }
        disk->knowsFree = true;
        disk->freeBytes = free * 512;
        return Read;
    }

    /* ---- DOS 3.3 ------------------------------------------------ */

    Answer ReadDos33(const fatimage::Source& src, fatimage::Disk* disk, std::string* reason)
    {
        auto Damage = [&](const std::string& why) {
            *reason = "it is a DOS 3.3 diskette, but " + why;
            return Damaged;
        };
        auto Sector = [&](unsigned t, unsigned s, uint8_t* out) {
            return src.read(((uint64_t)t * 16 + s) * 256, out, 256);
        };
        if (src.size != Apple525)
            return NotThisFormat;
        uint8_t vtoc[256];
        if (!Sector(17, 0, vtoc))
            return NotThisFormat;
        if (vtoc[1] != 17 || vtoc[0x34] != 35 || vtoc[0x35] != 16 || Le16(vtoc + 0x36) != 256)
            return NotThisFormat;
        disk->label = U"DISK VOLUME ";
        for (char c : Num(vtoc[6]))
            disk->label.push_back((char32_t)c);

        /* at most the 15 sectors the catalog track holds after its VTOC */
        std::vector<bool> seen(35 * 16);
        seen[17 * 16] = true;
        unsigned t = vtoc[1], s = vtoc[2];
        uint8_t sec[256];
        for (int steps = 0; t != 0; steps++)
        {
            std::string where = "track " + Num(t) + ", sector " + Num(s);
            if (t >= 35 || s >= 16)
                return Damage("its catalog goes on at " + where + ", which the diskette does not have");
            if (seen[t * 16 + s])
                return Damage("its catalog's chain of sectors comes back to " + where);
            if (steps == 15)
                return Damage("its catalog goes on past 15 sectors");
            seen[t * 16 + s] = true;
            if (!Sector(t, s, sec))
                return Damage("its catalog sector at " + where + " cannot be read");
            for (int i = 0; i < 7; i++)
            {
                const uint8_t* e = sec + 0x0B + 35 * i;
                if (e[0] == 0x00 || e[0] == 0xFF)
                    continue;                       /* never used, or deleted */
                int end = 30;
                while (end > 0 && (e[3 + end - 1] & 0x7F) == ' ')
                    end--;
                if (end == 0)
                    continue;
                fatimage::Entry entry;
                for (int k = 0; k < end; k++)
                    entry.name.push_back((char32_t)(e[3 + k] & 0x7F));
                entry.size = Le16(e + 33) * 256u;
                disk->entries.push_back(entry);
            }
            t = sec[1];
            s = sec[2];
        }

        /* four bytes a track from 0x38: sectors 15 to 8, then 7 to 0;
           a set bit is a free sector */
        uint64_t free = 0;
        for (int track = 0; track < 35; track++)
            for (int k = 0; k < 2; k++)
                for (uint8_t b = vtoc[0x38 + 4 * track + k]; b; b &= (uint8_t)(b - 1))
                    free++;
        disk->knowsFree = true;
        disk->freeBytes = free * 256;
        return Read;
    }
}
