/*-----------------------------------------------------------------
   macdisk.cpp -- the root folder of a Macintosh HFS diskette (raw, or
                  a DiskCopy 4.2 image past its 84-byte header)

   The master directory block at byte 1024 gives the volume's name,
   its allocation blocks and the first three extents of the catalog
   file. The catalog is a B-tree of 512-byte nodes; its leaves, chained
   from the first one the header node names, hold the records in key
   order (the parent folder's number, then the name), so the root's
   entries (parent 2) come together, its thread record first. A
   400 KB diskette of the first Macintosh (MFS) is refused by name.
  -----------------------------------------------------------------*/
#include "otherdisks.h"

#include <vector>

namespace otherdisks
{
    static const char32_t MacRomanHigh[128] = {
        0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1,
        0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8,
        0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,
        0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC,
        0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF,
        0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
        0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211,
        0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8,
        0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,
        0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,
        0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA,
        0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
        0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
        0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,
        0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,
        0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
    };

    static const unsigned Node = 512;

    static std::string Num(unsigned long long n) { return std::to_string(n); }

    static std::u32string MacRoman(const uint8_t* p, int len)
    {
        std::u32string s;
        for (int i = 0; i < len; i++)
            s.push_back(p[i] < 0x80 ? p[i] : MacRomanHigh[p[i] - 0x80]);
        return s;
    }

    /* seconds since 1 January 1904 (day -24107 of 1970's count) in the
       local time the Macintosh kept */
    static void MacStamp(fatimage::Entry* e, uint32_t secs)
    {
        long year;
        int month, day;
        CivilFromDays((long long)(secs / 86400) - 24107, &year, &month, &day);
        uint32_t t = secs % 86400;
        SetStamp(e, year, month, day, (int)(t / 3600), (int)(t / 60 % 60), (int)(t % 60));
    }

    Answer ReadMac(const fatimage::Source& src, fatimage::Disk* disk, std::string* reason)
    {
        auto Damage = [&](const std::string& why) {
            *reason = "it is a Macintosh HFS diskette, but " + why;
            return Damaged;
        };

        /* a DiskCopy 4.2 image: the name, the sizes of the data and the
           tags, their sums, the kind of disk, and 0x0100 */
        uint64_t base = 0, volSize = src.size;
        uint8_t dc[84];
        if (src.size >= 84 && src.read(0, dc, 84) && dc[0] <= 63 && dc[82] == 0x01 && dc[83] == 0x00)
        {
            uint32_t data = Be32(dc + 64);
            if ((data == 409600 || data == 819200 || data == 737280 || data == 1474560) && src.size >= 84ull + data)
            {
                base = 84;
                volSize = data;
            }
        }

        uint8_t mdb[162];
        if (volSize < 1024 + 512 || !src.read(base + 1024, mdb, sizeof mdb))
            return NotThisFormat;
        unsigned sig = Be16(mdb);
        if (sig == 0xD2D7)
        {
            *reason = "it holds the Macintosh File System (MFS) of a 400 KB diskette, not HFS";
            return Damaged;
        }
        if (sig == 0x482B)
        {
            *reason = "it holds a Macintosh HFS Plus volume, not HFS";
            return Damaged;
        }
        if (sig != 0x4244)
            return NotThisFormat;

        unsigned allocBlocks = Be16(mdb + 18), firstAlloc = Be16(mdb + 28), freeBlocks = Be16(mdb + 34);
        uint32_t blockSize = Be32(mdb + 20);
        if (blockSize == 0 || blockSize % 512 != 0 || blockSize > (1u << 24))
            return Damage("its master directory block gives an allocation block of " + Num(blockSize) + " bytes");
        if ((uint64_t)firstAlloc * 512 + (uint64_t)allocBlocks * blockSize > volSize)
            return Damage("its master directory block gives " + Num(allocBlocks) + " allocation blocks of "
                          + Num(blockSize) + " bytes, more than the file's " + Num(volSize) + " bytes hold");
        if (freeBlocks > allocBlocks)
            return Damage("its master directory block gives " + Num(freeBlocks) + " free allocation blocks of "
                          + Num(allocBlocks));
        if (mdb[36] > 27)
            return Damage("its master directory block gives the volume a name of " + Num(mdb[36])
                          + " characters, more than the 27 of its field");
        disk->label = MacRoman(mdb + 37, mdb[36]);

        /* the catalog file's nodes through its first three extents */
        uint32_t catalogSize = Be32(mdb + 146);
        unsigned nodes = catalogSize / Node;
        auto ReadNode = [&](unsigned n, uint8_t* out) -> std::string {
            uint64_t at = (uint64_t)n * Node;
            uint64_t fileBlock = at / blockSize, before = 0;
            for (int x = 0; x < 3; x++)
            {
                unsigned start = Be16(mdb + 150 + 4 * x), count = Be16(mdb + 152 + 4 * x);
                if (fileBlock < before + count)
                {
                    uint64_t off = (uint64_t)firstAlloc * 512 + (start + fileBlock - before) * blockSize + at % blockSize;
                    if (off + Node > volSize || !src.read(base + off, out, Node))
                        return "its catalog's node " + Num(n) + " lies beyond the end of the file";
                    return "";
                }
                before += count;
            }
            return "its catalog's node " + Num(n) + " lies beyond the three extents of the master directory block";
        };

        uint8_t node[Node];
        if (nodes == 0)
            return Damage("its master directory block gives a catalog of " + Num(catalogSize) + " bytes");
        std::string why = ReadNode(0, node);
        if (!why.empty())
            return Damage(why);
        if (node[8] != 1)
            return Damage("its catalog's first node is no header node");
        if (Be16(node + 32) != Node)
            return Damage("its catalog's header gives nodes of " + Num(Be16(node + 32)) + " bytes, not 512");
        uint32_t leaf = Be32(node + 24);
        if (leaf >= nodes)
            return Damage("its catalog's first leaf node, " + Num(leaf) + ", lies beyond its " + Num(nodes) + " nodes");

        /* the leaves in their chain; a node met twice ends it, so the
           walk takes at most as many steps as the catalog has nodes */
        std::vector<bool> seen(nodes);
        seen[0] = true;
        bool past = false;
        while (leaf != 0 && !past)
        {
            if (leaf >= nodes)
                return Damage("its catalog's chain of leaves goes on at node " + Num(leaf) + ", beyond its "
                              + Num(nodes) + " nodes");
            if (seen[leaf])
                return Damage("its catalog's chain of leaves comes back to node " + Num(leaf));
            seen[leaf] = true;
            why = ReadNode(leaf, node);
            if (!why.empty())
                return Damage(why);
            std::string which = "its catalog's node " + Num(leaf);
            if (node[8] != 0xFF)
                return Damage(which + ", in the chain of leaves, is no leaf node");
            unsigned records = Be16(node + 10);
            if (14 + 2 * records > Node)
                return Damage(which + " gives " + Num(records) + " records, more than a node holds");
            for (unsigned r = 0; r < records && !past; r++)
            {
                unsigned at = Be16(node + Node - 2 - 2 * r);
                std::string rec = which + "'s record " + Num(r);
                if (at < 14 || at + 8 > Node - 2 * records)
                    return Damage(rec + " lies outside the node");
                const uint8_t* k = node + at;
                unsigned keyLen = k[0];
                if (keyLen < 6 || at + 1 + keyLen > Node - 2 * records)
                    return Damage(rec + " has a key of " + Num(keyLen) + " bytes");
                if (k[6] > 31 || 6u + k[6] > keyLen)
                    return Damage(rec + " gives a name of " + Num(k[6]) + " characters, past its key");
                uint32_t parent = Be32(k + 2);
                if (parent > 2)
                    past = true;                    /* the root's records are all behind */
                if (parent != 2)
                    continue;
                unsigned dataAt = at + ((1 + keyLen + 1) & ~1u);    /* the key ends on an even byte */
                const uint8_t* d = node + dataAt;
                if (dataAt + 2 > Node - 2 * records)
                    return Damage(rec + " lies outside the node");
                if (d[0] != 1 && d[0] != 2)
                    continue;                       /* a thread record */
                unsigned need = d[0] == 1 ? 70 : 102;
                if (dataAt + need > Node - 2 * records)
                    return Damage(rec + " lies outside the node");
                fatimage::Entry e;
                e.name = MacRoman(k + 7, k[6]);
                if (d[0] == 1)
                {
                    e.attrib = 0x10;
                    MacStamp(&e, Be32(d + 14));
                }
                else
                {
                    e.size = Be32(d + 26) + Be32(d + 36);     /* the data and the resource fork */
                    MacStamp(&e, Be32(d + 48));
                }
                if (e.name.empty())
                    return Damage(rec + " has a name of no characters");
                disk->entries.push_back(e);
            }
            leaf = Be32(node);
        }
        disk->knowsFree = true;
        disk->freeBytes = (uint64_t)freeBlocks * blockSize;
        return Read;
    }
}
