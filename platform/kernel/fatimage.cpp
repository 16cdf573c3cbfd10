/*-----------------------------------------------------------------
   fatimage.cpp -- the root folder of a FAT12 or FAT16 diskette image

   What is read: the boot sector (or, for the DOS 1.x sizes, whose
   boot sector has no geometry, the size of the image and the media
   byte at the start of the FAT; or the partition table and then the
   first FAT12/FAT16 partition's boot sector), and the root-directory
   region that follows the FATs. An image that is shorter than its
   boot sector says is still read as long as its whole root folder is
   in the file: images cut after the last used sector are common.
  -----------------------------------------------------------------*/
#include "fatimage.h"

#include <cstring>

#include "casefold.h"

namespace fatimage
{
    /* Short names are stored in the DOS code page of western Europe,
       850, which is what today's tools write by default. */
    static const char32_t Cp850High[128] = {
        0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
        0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
        0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
        0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,
        0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
        0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
        0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,
        0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
        0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
        0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
        0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,
        0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
        0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
        0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
        0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
        0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
    };

    static const size_t SECTOR = 512;       /* boot sectors and partition tables */

    static unsigned Word(const uint8_t* p) { return p[0] | (p[1] << 8); }
    static uint32_t Long(const uint8_t* p) { return (uint32_t)Word(p) | ((uint32_t)Word(p + 2) << 16); }

    /* Where the root folder of a volume lies */
    struct Volume
    {
        uint64_t rootOffset = 0;    /* from the start of the image */
        unsigned rootEntries = 0;
        uint64_t fatOffset = 0;     /* the first FAT */
        uint64_t fatBytes = 0;      /* the size of one FAT */
        uint32_t clusters = 0;      /* the data clusters the geometry gives */
        uint32_t clusterBytes = 0;
        bool     bootLabel = false; /* the boot sector holds a label (extended signature 0x29) */
        uint8_t  label[11] = {};
    };

    /* The geometry the boot sector states; "" when it is sound */
    static std::string CheckBootSector(const uint8_t* bs, uint64_t base, Volume* v)
    {
        unsigned bps = Word(bs + 11);
        unsigned spc = bs[13];
        unsigned reserved = Word(bs + 14);
        unsigned fats = bs[16];
        unsigned roots = Word(bs + 17);
        uint32_t total = Word(bs + 19);
        unsigned media = bs[21];
        unsigned fatSize = Word(bs + 22);
        if (total == 0)
            total = Long(bs + 32);

        if (bps < 128 || bps > 4096 || (bps & (bps - 1)) != 0)
            return "its boot sector gives an impossible sector size";
        if (spc == 0 || (spc & (spc - 1)) != 0)
            return "its boot sector gives an impossible cluster size";
        if (reserved == 0)
            return "its boot sector reserves no sector for itself";
        if (fats == 0)
            return "its boot sector gives no FAT";
        if (media != 0xF0 && media < 0xF8)
            return "its boot sector gives an impossible media byte";
        if (roots == 0 || fatSize == 0)
            return "it holds a FAT32 file system, not FAT12 or FAT16";
        if (total == 0)
            return "its boot sector gives no size";

        uint64_t rootSectors = ((uint64_t)roots * 32 + bps - 1) / bps;
        uint64_t dataStart = reserved + (uint64_t)fats * fatSize + rootSectors;
        if (dataStart >= total)
            return "its boot sector gives more FATs and root folder than the volume holds";
        if ((total - dataStart) / spc >= 65525)
            return "it holds a FAT32 file system, not FAT12 or FAT16";

        v->fatOffset = base + (uint64_t)reserved * bps;
        v->rootOffset = v->fatOffset + (uint64_t)fats * fatSize * bps;
        v->rootEntries = roots;
        v->fatBytes = (uint64_t)fatSize * bps;
        v->clusters = (uint32_t)((total - dataStart) / spc);
        v->clusterBytes = spc * bps;
        /* the extended boot record of DOS 4 and later: a signature,
           the serial number, then the label */
        v->bootLabel = bs[38] == 0x29;
        if (v->bootLabel)
            memcpy(v->label, bs + 43, sizeof v->label);
        return "";
    }

    /* The DOS 1.x diskettes: their boot sector states no geometry, so
       it comes from the size of the image and the media byte with
       which their FAT begins. */
    static bool Dos1Geometry(const Source& src, Volume* v)
    {
        struct Format { uint64_t size; uint8_t media; unsigned fatSize, roots, spc; };
        static const Format formats[] = {
            { 163840, 0xFE, 1,  64, 1 },  /* 160 KB: one side, 8 sectors a track */
            { 184320, 0xFC, 2,  64, 1 },  /* 180 KB: one side, 9 sectors */
            { 327680, 0xFF, 1, 112, 2 },  /* 320 KB: two sides, 8 sectors */
            { 368640, 0xFD, 2, 112, 2 },  /* 360 KB: two sides, 9 sectors */
        };
        for (const Format& f : formats)
        {
            if (src.size != f.size)
                continue;
            uint8_t start[3];
            if (!src.read(SECTOR, start, sizeof start))
                return false;
            if (start[0] != f.media || start[1] != 0xFF || start[2] != 0xFF)
                return false;
            v->fatOffset = SECTOR;
            v->rootOffset = SECTOR + 2 * f.fatSize * SECTOR;
            v->rootEntries = f.roots;
            v->fatBytes = f.fatSize * SECTOR;
            uint64_t dataStart = 1 + 2 * f.fatSize + f.roots * 32 / SECTOR;
            v->clusters = (uint32_t)((f.size / SECTOR - dataStart) / f.spc);
            v->clusterBytes = f.spc * SECTOR;
            return true;
        }
        return false;
    }

    static bool IsFat12or16(uint8_t type)
    {
        switch (type)
        {
        case 0x01: case 0x04: case 0x06: case 0x0E:     /* FAT12, FAT16 < 32 MB, FAT16, FAT16 (LBA) */
        case 0x11: case 0x14: case 0x16: case 0x1E:     /* the same, hidden */
            return true;
        }
        return false;
    }

    /* The volume of the image: the diskette itself, or the first
       FAT12/FAT16 partition of a partition table. */
    static std::string FindVolume(const Source& src, Volume* v)
    {
        if (src.size == 0)
            return "the file is empty";
        if (src.size < SECTOR)
            return "the file is too short to hold a boot sector";
        uint8_t bs[SECTOR];
        if (!src.read(0, bs, sizeof bs))
            return "the file cannot be read";

        std::string why = CheckBootSector(bs, 0, v);
        if (why.empty())
            return "";
        /* exFAT and NTFS write their name where a FAT boot sector has
           its maker's, and their fields mean nothing as FAT geometry:
           such a volume is named for what it is */
        if (memcmp(bs + 3, "EXFAT   ", 8) == 0)
            return "it holds an exFAT file system, not FAT12 or FAT16";
        if (memcmp(bs + 3, "NTFS    ", 8) == 0)
            return "it holds an NTFS file system, not FAT12 or FAT16";
        if (Dos1Geometry(src, v))
            return "";

        if (bs[510] == 0x55 && bs[511] == 0xAA)
        {
            bool table = false;
            for (int i = 0; i < 4; i++)
            {
                const uint8_t* p = bs + 446 + 16 * i;
                if ((p[0] & 0x7F) != 0)
                    break;              /* no partition table: only 0x00 and 0x80 are boot flags */
                if (p[4] != 0)
                    table = true;
                if (!IsFat12or16(p[4]))
                    continue;
                uint64_t base = (uint64_t)Long(p + 8) * SECTOR;
                if (base == 0)
                    continue;
                if (base + SECTOR > src.size)
                    return "its partition's boot sector lies beyond the end of the file";
                uint8_t pbs[SECTOR];
                if (!src.read(base, pbs, sizeof pbs))
                    return "the file cannot be read";
                std::string pwhy = CheckBootSector(pbs, base, v);
                if (!pwhy.empty() && pwhy.compare(0, 15, "its boot sector") == 0)
                    pwhy.replace(0, 3, "its partition's");
                return pwhy;
            }
            if (table && !(bs[0] == 0xEB || bs[0] == 0xE9))
                return "its partition table holds no FAT12 or FAT16 partition";
        }

        if (bs[0] == 0xEB || bs[0] == 0xE9)
            return why;                 /* a boot sector, but an impossible one */
        return "it holds no FAT12 or FAT16 file system";
    }

    static void AppendUtf16(std::u32string* out, const std::u16string& units)
    {
        for (size_t i = 0; i < units.size(); i++)
        {
            char32_t u = units[i];
            if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size()
                && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
            {
                out->push_back(0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
                i++;
            }
            else if (u >= 0xD800 && u <= 0xDFFF)
                out->push_back(0xFFFD);         /* half a pair: shown as one unknown character */
            else
                out->push_back(u);
        }
    }

    static char32_t FromOem(uint8_t b)
    {
        return b < 0x80 ? b : Cp850High[b - 0x80];
    }

    /* The lower-case letter of a byte of an 8.3 name, in the name's
       own code page: its character folded, where the code page holds
       the folded one (the micro sign folds to a Greek letter that 850
       lacks, and stays) */
    static uint8_t LowerOem(uint8_t b)
    {
        if (b < 0x80)
            return (b >= 'A' && b <= 'Z') ? (uint8_t)(b + 32) : b;
        char32_t lower = casefold::Fold(Cp850High[b - 0x80]);
        for (int i = 0; i < 128; i++)
            if (Cp850High[i] == lower)
                return (uint8_t)(0x80 + i);
        return b;
    }

    /* The 8.3 name, with the lowercase flags of newer systems */
    static std::u32string ShortName(const uint8_t* e)
    {
        std::u32string name;
        bool lowBase = (e[12] & 0x08) != 0, lowExt = (e[12] & 0x10) != 0;
        int end = 8;
        while (end > 0 && e[end - 1] == ' ')
            end--;
        for (int i = 0; i < end; i++)
        {
            uint8_t b = (i == 0 && e[0] == 0x05) ? 0xE5 : e[i];   /* 0x05 stands for a leading 0xE5 */
            name.push_back(FromOem(lowBase ? LowerOem(b) : b));
        }
        int extEnd = 11;
        while (extEnd > 8 && e[extEnd - 1] == ' ')
            extEnd--;
        if (extEnd > 8)
        {
            name.push_back('.');
            for (int i = 8; i < extEnd; i++)
            {
                name.push_back(FromOem(lowExt ? LowerOem(e[i]) : e[i]));
            }
        }
        return name;
    }

    static uint8_t ShortNameSum(const uint8_t* e)
    {
        uint8_t sum = 0;
        for (int i = 0; i < 11; i++)
            sum = (uint8_t)(((sum & 1) << 7) + (sum >> 1) + e[i]);
        return sum;
    }

    /* The long-name pieces gathered so far: they come last piece
       first, numbered down to 1, each with the check sum of the
       short name they belong to. */
    struct LongName
    {
        int          next = 0;       /* the number of the piece expected next; 0: none pending */
        uint8_t      sum = 0;
        char16_t     units[20 * 13] = {};
        int          count = 0;      /* pieces in all */
        bool         complete = false;

        void Reset() { next = 0; complete = false; }

        void Piece(const uint8_t* e)
        {
            int ord = e[0] & 0x1F;
            if (e[0] & 0x40)
            {
                if (ord == 0 || ord > 20)
                {
                    Reset();
                    return;
                }
                count = ord;
                sum = e[13];
                next = ord;
                complete = false;
            }
            if (next == 0 || ord != next || e[13] != sum || (e[0] & 0x80))
            {
                Reset();
                return;
            }
            static const int at[13] = { 1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30 };
            for (int k = 0; k < 13; k++)
                units[(ord - 1) * 13 + k] = (char16_t)Word(e + at[k]);
            next--;
            complete = next == 0;
            if (complete)
                next = -1;           /* waits for its short entry */
        }

        /* The long name, when the entry e is the one it belongs to */
        bool For(const uint8_t* e, std::u32string* name) const
        {
            if (!complete || ShortNameSum(e) != sum)
                return false;
            std::u16string s;
            for (int i = 0; i < count * 13 && units[i] != 0; i++)
                s.push_back(units[i]);
            if (s.empty())
                return false;
            name->clear();
            AppendUtf16(name, s);
            return true;
        }
    };

    /* The volume and its root folder's bytes; false with the reason */
    static bool ReadRootBytes(const Source& src, Volume* v, std::vector<uint8_t>* root, std::string* reason)
    {
        std::string why = FindVolume(src, v);
        if (why.empty())
        {
            uint64_t rootBytes = (uint64_t)v->rootEntries * 32;
            if (v->fatOffset >= src.size)
                why = "its FAT lies beyond the end of the file";
            else if (v->rootOffset + rootBytes > src.size)
                why = "its root folder lies beyond the end of the file";
        }
        if (!why.empty())
        {
            if (reason)
                *reason = why;
            return false;
        }

        root->assign((size_t)v->rootEntries * 32, 0);
        if (!src.read(v->rootOffset, root->data(), root->size()))
        {
            if (reason)
                *reason = "the file cannot be read";
            return false;
        }
        return true;
    }

    static void ListRoot(const std::vector<uint8_t>& root, std::vector<Entry>* out)
    {
        LongName pending;
        for (size_t i = 0; i < root.size() / 32; i++)
        {
            const uint8_t* e = root.data() + 32 * i;
            if (e[0] == 0x00)
                break;                          /* the end of the folder */
            if (e[0] == 0xE5)
            {
                pending.Reset();                /* deleted */
                continue;
            }
            uint8_t attr = e[11];
            if ((attr & 0x3F) == 0x0F)
            {
                pending.Piece(e);
                continue;
            }
            if (attr & 0x08)
            {
                pending.Reset();                /* the volume label */
                continue;
            }

            Entry entry;
            if (!pending.For(e, &entry.name))
                entry.name = ShortName(e);
            pending.Reset();
            if (entry.name == U"." || entry.name == U".." || entry.name.empty())
                continue;
            entry.attrib = attr;
            entry.time = (uint16_t)Word(e + 22);
            entry.date = (uint16_t)Word(e + 24);
            entry.size = Long(e + 28);
            out->push_back(entry);
        }
    }

    bool ReadRoot(const Source& src, std::vector<Entry>* out, std::string* reason)
    {
        out->clear();
        Volume v;
        std::vector<uint8_t> root;
        if (!ReadRootBytes(src, &v, &root, reason))
            return false;
        ListRoot(root, out);
        return true;
    }

    /* Eleven bytes of a label as text: the code page of the names,
       without the blanks that pad it; "NO NAME", which formatting
       tools write for a disk given none, is none */
    static std::u32string LabelText(const uint8_t* p)
    {
        int end = 11;
        while (end > 0 && (p[end - 1] == ' ' || p[end - 1] == 0))
            end--;
        std::u32string text;
        for (int i = 0; i < end; i++)
            text.push_back(FromOem((i == 0 && p[0] == 0x05) ? 0xE5 : p[i]));
        if (text == U"NO NAME")
            text.clear();
        return text;
    }

    /* The label of the volume entry of the root folder, the first one
       before the folder's end; else the boot sector's */
    static std::u32string VolumeLabel(const Volume& v, const std::vector<uint8_t>& root)
    {
        for (size_t i = 0; i < root.size() / 32; i++)
        {
            const uint8_t* e = root.data() + 32 * i;
            if (e[0] == 0x00)
                break;
            if (e[0] == 0xE5 || (e[11] & 0x3F) == 0x0F || !(e[11] & 0x08))
                continue;
            std::u32string text = LabelText(e);
            if (!text.empty())
                return text;
            break;
        }
        return v.bootLabel ? LabelText(v.label) : std::u32string();
    }

    /* The free clusters of the first FAT, one entry for each cluster
       the geometry gives (from 2 on): a FAT too short to hold them is
       a damaged volume, and no entry outside it is read. The type of
       the FAT follows from the count, as DOS decides it. */
    static bool FreeSpace(const Source& src, const Volume& v, uint64_t* bytes, std::string* why)
    {
        bool fat12 = v.clusters < 4085;
        uint64_t entries = (uint64_t)v.clusters + 2;
        uint64_t need = fat12 ? (entries * 3 + 1) / 2 : entries * 2;
        if (need > v.fatBytes)
        {
            *why = "its FAT is shorter than the count of clusters its boot sector gives";
            return false;
        }
        if (v.fatOffset + need > src.size)
        {
            *why = "its FAT lies beyond the end of the file";
            return false;
        }
        std::vector<uint8_t> fat((size_t)need);
        if (!src.read(v.fatOffset, fat.data(), fat.size()))
        {
            *why = "the file cannot be read";
            return false;
        }
        uint64_t free = 0;
        for (uint64_t c = 2; c < entries; c++)
        {
            unsigned value;
            if (fat12)
            {
                unsigned pair = Word(&fat[(size_t)(c * 3 / 2)]);
                value = (c & 1) ? pair >> 4 : pair & 0xFFF;
            }
            else
                value = Word(&fat[(size_t)(c * 2)]);
            if (value == 0)
                free++;
        }
        *bytes = free * v.clusterBytes;
        return true;
    }

    bool ReadDisk(const Source& src, Disk* out, std::string* reason)
    {
        *out = Disk();
        Volume v;
        std::vector<uint8_t> root;
        if (!ReadRootBytes(src, &v, &root, reason))
            return false;
        /* a FAT that cannot give the free space (shorter than its
           clusters, beyond the file) leaves it unknown: the root
           folder lists as it always has */
        std::string why;
        out->knowsFree = FreeSpace(src, v, &out->freeBytes, &why);
        if (!out->knowsFree)
            out->freeBytes = 0;
        ListRoot(root, &out->entries);
        out->label = VolumeLabel(v, root);
        return true;
    }

    Source MemorySource(const uint8_t* data, size_t size)
    {
        Source src;
        src.size = size;
        src.read = [data, size](uint64_t offset, void* to, size_t len) {
            if (offset > size || len > size - offset)
                return false;
            memcpy(to, data + offset, len);
            return true;
        };
        return src;
    }

    bool ReadDisk(const uint8_t* data, size_t size, Disk* out, std::string* reason)
    {
        return ReadDisk(MemorySource(data, size), out, reason);
    }

    bool ReadRoot(const uint8_t* data, size_t size, std::vector<Entry>* out, std::string* reason)
    {
        return ReadRoot(MemorySource(data, size), out, reason);
    }
}
