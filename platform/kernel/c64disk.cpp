/*-----------------------------------------------------------------
   c64disk.cpp -- the directory of a Commodore 64 diskette image
                  (.d64: 35 tracks, with or without the error bytes)

   Track 18 holds it all: sector 0 is the BAM (the free sectors of
   every track, the disk's name), sector 1 and those chained to it
   the directory, eight entries of 32 bytes each. Names are PETSCII,
   padded with 0xA0; there are no dates.
  -----------------------------------------------------------------*/
#include "otherdisks.h"

#include <vector>

namespace otherdisks
{
    static const uint64_t D64Size = 174848, D64WithErrors = 175531;

    static std::string Num(unsigned long long n) { return std::to_string(n); }

    static unsigned SectorsOf(unsigned track)
    {
        return track <= 17 ? 21 : track <= 24 ? 19 : track <= 30 ? 18 : 17;
    }

    static uint64_t OffsetOf(unsigned track, unsigned sector)
    {
        uint64_t before = 0;
        for (unsigned t = 1; t < track; t++)
            before += SectorsOf(t);
        return (before + sector) * 256;
    }

    /* PETSCII as the upper and lower case set shows it: 0x41-0x5A small
       letters, 0xC1-0xDA (and 0x61-0x7A, the same characters) capitals;
       a graphic or a control as a character the program's text cannot
       hold */
    static char32_t FromPetscii(uint8_t b)
    {
        if (b >= 0x20 && b <= 0x40)
            return b;
        if (b >= 0x41 && b <= 0x5A)
            return (char32_t)(b + 32);
        if (b >= 0xC1 && b <= 0xDA)
            return (char32_t)(b - 0x80);
        if (b >= 0x61 && b <= 0x7A)
            return (char32_t)(b - 32);
        switch (b)
        {
        case 0x5B: return '[';
        case 0x5C: return 0x00A3;       /* the pound sign */
        case 0x5D: return ']';
        case 0x5E: return 0x2191;       /* arrow up */
        case 0x5F: return 0x2190;       /* arrow left */
        case 0xA0: return ' ';          /* the shifted blank */
        }
        return 0xFFFD;
    }

    /* 16 bytes, ended by the 0xA0 padding */
    static std::u32string PetsciiName(const uint8_t* p)
    {
        std::u32string s;
        for (int i = 0; i < 16 && p[i] != 0xA0; i++)
            s.push_back(FromPetscii(p[i]));
        return s;
    }

    Answer ReadC64(const fatimage::Source& src, fatimage::Disk* disk, std::string* reason)
    {
        auto Damage = [&](const std::string& why) {
            *reason = "it is a Commodore 64 diskette, but " + why;
            return Damaged;
        };
        const uint64_t bamAt = OffsetOf(18, 0);
        uint8_t bam[256];
        if (src.size < bamAt + 256 || !src.read(bamAt, bam, 256))
            return NotThisFormat;
        if (src.size != D64Size && src.size != D64WithErrors)
        {
            /* cut short: known by its whole BAM ("2A", the DOS type) */
            if (src.size < D64Size && bam[0] == 18 && bam[2] == 0x41 && bam[0xA5] == '2' && bam[0xA6] == 'A')
                return Damage("the file ends after " + Num(src.size) + " of the diskette's 174,848 bytes");
            return NotThisFormat;
        }
        if (bam[0] != 18)
            return Damage("its BAM (track 18, sector 0) points to track " + Num(bam[0]) + ", not 18");
        disk->label = PetsciiName(bam + 0x90);

        /* at most the 18 sectors of track 18 after the BAM */
        static const char* const types[8] = { "DEL", "SEQ", "PRG", "USR", "REL", "???", "???", "???" };
        std::vector<bool> seen(19);
        seen[0] = true;
        unsigned t = 18, s = 1;
        uint8_t sec[256];
        while (t != 0)
        {
            if (t != 18)
                return Damage("its directory leaves track 18 for track " + Num(t));
            if (s >= 19)
                return Damage("its directory goes on at sector " + Num(s) + " of track 18, which has 19");
            if (seen[s])
                return Damage("its directory's chain of sectors comes back to sector " + Num(s) + " of track 18");
            seen[s] = true;
            if (!src.read(OffsetOf(18, s), sec, 256))
                return Damage("its directory's sector " + Num(s) + " cannot be read");
            for (int i = 0; i < 8; i++)
            {
                const uint8_t* e = sec + 32 * i;
                if (!(e[2] & 0x80))
                    continue;                       /* scratched, or not closed */
                fatimage::Entry entry;
                entry.name = PetsciiName(e + 5) + U" ";
                for (const char* c = types[e[2] & 7]; *c; c++)
                    entry.name.push_back((char32_t)*c);
                entry.size = Le16(e + 30) * 254u;
                disk->entries.push_back(entry);
            }
            t = sec[0];
            s = sec[1];
        }

        uint64_t free = 0;
        for (unsigned track = 1; track <= 35; track++)
        {
            unsigned n = bam[4 * track];
            if (n > SectorsOf(track))
                return Damage("its BAM gives " + Num(n) + " free sectors to track " + Num(track) + ", which has "
                              + Num(SectorsOf(track)));
            if (track != 18)
                free += n;
        }
        disk->knowsFree = true;
        disk->freeBytes = free * 254;
        return Read;
    }
}
