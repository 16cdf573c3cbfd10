/*-----------------------------------------------------------------
   diskimagefuzz.cpp -- any bytes as a diskette image for the reader
                        of FAT12/FAT16 volumes and of packed Atari ST
                        images

   Whatever the bytes, the reader ends, gives the same answer twice,
   and what it lists is an entry a listing may show: a name, no volume
   label, no long-name piece. The disk's reading agrees with the
   root folder's: the same entries, or a refusal of its own only for
   the FAT; a label without padding; free space in whole units. A
   packed image unpacks to whole tracks of its header's size, or is
   refused. With clang this is a libFuzzer target; otherwise the
   tests below run the reader over images written byte by byte from
   the FAT and packed layouts, and over mutations of them.
  -----------------------------------------------------------------*/
#include "fatimage.h"
#include "msaimage.h"
#include "sets/msawriter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#define CHECK(c) do { if (!(c)) { fprintf(stderr, "check failed: %s\n", #c); abort(); } } while (0)

/* The first 33 sectors of a 1.44 MB diskette: the boot sector, two
   FATs of 9 sectors and the root folder of 224 entries (sectors 19 to
   32), and so all the reader needs. */
struct Image
{
    std::string bytes = std::string(33 * 512, '\0');
    size_t next = 19 * 512;             /* the next root entry */

    Image()
    {
        const unsigned char boot[] = {
            0xEB, 0x3C, 0x90, 'M', 'K', 'F', 'S', 'F', 'A', 'T', ' ',
            0x00, 0x02,  /* 512 bytes a sector */   0x01,        /* 1 a cluster */
            0x01, 0x00,  /* 1 reserved */           0x02,        /* 2 FATs */
            0xE0, 0x00,  /* 224 root entries */     0x40, 0x0B,  /* 2880 sectors */
            0xF0,        /* media */                0x09, 0x00,  /* 9 sectors a FAT */
        };
        memcpy(&bytes[0], boot, sizeof boot);
        bytes[510] = 0x55;
        bytes[511] = (char)0xAA;
        for (size_t fat : { 512u, 10u * 512 })
        {
            bytes[fat] = (char)0xF0;
            bytes[fat + 1] = (char)0xFF;
            bytes[fat + 2] = (char)0xFF;
        }
    }

    /* An 8.3 entry: name (11 bytes), attributes, case flags, time, date */
    void Short(const char* name11, unsigned attr, unsigned flags, unsigned time, unsigned date)
    {
        char* e = &bytes[next];
        memcpy(e, name11, 11);
        e[11] = (char)attr;
        e[12] = (char)flags;
        e[22] = (char)(time & 0xFF);
        e[23] = (char)(time >> 8);
        e[24] = (char)(date & 0xFF);
        e[25] = (char)(date >> 8);
        next += 32;
    }

    /* The long-name pieces of name (UTF-16) for the 8.3 name11, last
       piece first; sum as the FAT layout computes it from name11,
       unless a wrong one is given */
    void Long(const std::u16string& name, const char* name11, int wrongSum = -1)
    {
        unsigned char sum = 0;
        for (int i = 0; i < 11; i++)
            sum = (unsigned char)(((sum & 1) << 7) + (sum >> 1) + (unsigned char)name11[i]);
        if (wrongSum >= 0)
            sum = (unsigned char)wrongSum;
        std::u16string units = name;
        size_t pieces = (units.size() + 12) / 13;
        if (units.size() % 13)
            units.push_back(0);
        while (units.size() < pieces * 13)
            units.push_back(0xFFFF);
        static const int at[13] = { 1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30 };
        for (size_t p = pieces; p >= 1; p--)
        {
            char* e = &bytes[next];
            e[0] = (char)(p | (p == pieces ? 0x40 : 0));
            e[11] = 0x0F;
            e[13] = (char)sum;
            for (int k = 0; k < 13; k++)
            {
                char16_t u = units[(p - 1) * 13 + k];
                e[at[k]] = (char)(u & 0xFF);
                e[at[k] + 1] = (char)(u >> 8);
            }
            next += 32;
        }
    }
};

/* The bytes as an image of their own, and laid over the boot sector
   and over the root folder of a sound image, and over the header and
   the first track of a sound packed image, so that the fuzzer works
   on well-formed volumes as well as on whatever it makes up. */
static void ReadAsImage(const uint8_t* data, size_t size);
static void ReadAsPacked(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadAsImage(data, size);
    static const std::string sound = [] {
        Image img;
        img.Long(u"A long name.txt", "ALONGN~1TXT");
        img.Short("ALONGN~1TXT", 0x20, 0, 0x7000, 0x1E67);
        img.Short("SUB        ", 0x10, 0, 0x7000, 0x1E67);
        return img.bytes;
    }();
    for (size_t at : { (size_t)0, (size_t)19 * 512 })
    {
        std::string s = sound;
        memcpy(&s[at], data, std::min(size, s.size() - at));
        ReadAsImage((const uint8_t*)s.data(), s.size());
    }
    ReadAsPacked(data, size);
    static const std::string packed = PackMsa(sound, 11, 1);    /* 33 sectors: three tracks of 11 */
    for (size_t at : { (size_t)2, (size_t)12 })
    {
        std::string s = packed;
        memcpy(&s[at], data, std::min(size, s.size() - at));
        ReadAsPacked((const uint8_t*)s.data(), s.size());
    }
    return 0;
}

static void ReadAsPacked(const uint8_t* data, size_t size)
{
    fatimage::Source src = fatimage::MemorySource(data, size);
    std::vector<uint8_t> plain, again;
    std::string why, why2;
    bool ok = msaimage::Unpack(src, &plain, &why);
    CHECK(ok == msaimage::Unpack(src, &again, &why2));
    CHECK(plain == again && why == why2);
    if (!ok)
    {
        CHECK(!why.empty());
        return;
    }
    CHECK(msaimage::IsMsa(src));
    unsigned sectors = (unsigned)(data[2] << 8 | data[3]), sides = (unsigned)(data[4] << 8 | data[5]) + 1;
    unsigned tracks = (unsigned)(data[8] << 8 | data[9]) + 1;
    CHECK(plain.size() == (size_t)sectors * 512 * sides * tracks);
    CHECK(plain.size() <= (size_t)36 * 512 * 2 * 86);

    /* the disk is what the unpacked tracks hold */
    fatimage::Disk disk, direct;
    std::string dwhy, dwhy2;
    bool dok = msaimage::ReadDisk(src, &disk, &dwhy);
    CHECK(dok == fatimage::ReadDisk(plain.data(), plain.size(), &direct, &dwhy2));
    CHECK(dwhy == dwhy2 && disk.entries.size() == direct.entries.size() && disk.freeBytes == direct.freeBytes);
    ReadAsImage(plain.data(), plain.size());
}

static void ReadAsImage(const uint8_t* data, size_t size)
{
    std::vector<fatimage::Entry> first, again;
    std::string why, why2;
    bool ok = fatimage::ReadRoot(data, size, &first, &why);
    bool ok2 = fatimage::ReadRoot(data, size, &again, &why2);
    CHECK(ok == ok2);
    CHECK(why == why2 || ok);
    fatimage::Disk disk;
    std::string dwhy;
    bool dok = fatimage::ReadDisk(data, size, &disk, &dwhy);
    if (!ok)
    {
        CHECK(!why.empty());
        CHECK(first.empty());
        CHECK(!dok && dwhy == why);             /* no disk without its root folder */
        return;
    }
    CHECK(first.size() == again.size());
    CHECK(first.size() <= 65535);
    for (size_t i = 0; i < first.size(); i++)
    {
        const fatimage::Entry& e = first[i];
        CHECK(!e.name.empty());
        CHECK(e.name.size() <= 255);
        CHECK((e.attrib & 0x08) == 0);
        CHECK(e.name != U"." && e.name != U"..");
        CHECK(e.name == again[i].name && e.date == again[i].date && e.time == again[i].time);
    }

    /* the disk: the same root folder, its free space known or not */
    CHECK(dok);
    CHECK(disk.entries.size() == first.size());
    for (size_t i = 0; i < first.size(); i++)
        CHECK(disk.entries[i].name == first[i].name && disk.entries[i].attrib == first[i].attrib);
    CHECK(disk.knowsFree || disk.freeBytes == 0);
    CHECK(disk.freeBytes % 128 == 0);                       /* whole clusters of whole sectors */
    CHECK(disk.freeBytes <= (uint64_t)65524 * 128 * 4096);  /* FAT16's most clusters of the largest size */
    CHECK(disk.label.size() <= 11);
    CHECK(disk.label.empty() || disk.label.back() != U' ');
    CHECK(disk.label != U"NO NAME");
}

#ifndef QUENLO_LIBFUZZER
#include <gtest/gtest.h>

#include <random>

namespace {

std::vector<fatimage::Entry> Read(const Image& img)
{
    std::vector<fatimage::Entry> out;
    std::string reason;
    EXPECT_TRUE(fatimage::ReadRoot((const uint8_t*)img.bytes.data(), img.bytes.size(), &out, &reason)) << reason;
    return out;
}

const unsigned T = (14 << 11) | (5 << 5) | 4;          /* 14:05:08 */
const unsigned D = ((1995 - 1980) << 9) | (3 << 5) | 7; /* 7 March 1995 */

TEST(DiskImageReader, NamesAsTheDirectoryHoldsThem)
{
    Image img;
    img.Short("DISKLABEL  ", 0x08, 0, T, D);                    /* the volume label */
    img.Long(u"\u03A9mega notes.txt", "MEGANO~1TXT");
    img.Short("MEGANO~1TXT", 0x20, 0, T, D);
    img.Long(u"orphan piece.txt", "ORPHAN~1TXT", 0x12);          /* a check sum of another name */
    img.Short("ORPHAN~1TXT", 0x20, 0, T, D);
    img.Long(u"emoji \U0001F600.txt", "EMOJI~1 TXT");
    img.Short("EMOJI~1 TXT", 0x20, 0, T, D);
    img.Short("\xE5" "DELETEDTXT", 0x20, 0, T, D);               /* deleted */
    img.Short("\x05" "BC     TXT", 0x20, 0, T, D);               /* stands for a leading 0xE5 */
    img.Short("\x84PFEL   TXT", 0x20, 0, T, D);                 /* code page 850: a-umlaut */
    img.Short("MIXED   DAT", 0x02, 0x18, T, D);                  /* both parts in small letters */
    img.Short("HALF    DAT", 0x04, 0x08, T, D);                  /* the name part only */
    img.Short("SUB        ", 0x10, 0, T, D);
    img.Short(".          ", 0x10, 0, T, D);                     /* no "." in a listing */
    img.bytes[img.next] = 0;                                     /* the end of the folder */
    img.next += 32;
    img.Short("AFTEREND TXT", 0x20, 0, T, D);

    std::vector<fatimage::Entry> got = Read(img);
    const std::u32string want[] = {
        U"\u03A9mega notes.txt", U"ORPHAN~1.TXT", U"emoji \U0001F600.txt",
        U"\u00D5BC.TXT", U"\u00E4PFEL.TXT", U"mixed.dat", U"half.DAT", U"SUB",
    };
    ASSERT_EQ(got.size(), std::size(want));
    for (size_t i = 0; i < got.size(); i++)
    {
        EXPECT_TRUE(got[i].name == want[i]) << "entry " << i;
        EXPECT_EQ(got[i].time, T);
        EXPECT_EQ(got[i].date, D);
    }
    EXPECT_EQ(got[5].attrib, 0x02);
    EXPECT_EQ(got[6].attrib, 0x04);
    EXPECT_EQ(got[7].attrib, 0x10);
}

/* The small-letter flags lower the letters of code page 850, the
   name's own, and nothing else: every byte above 127 in the name and
   in the extension, flagged, reads as its small letter unflagged,
   which is the byte itself where the code page has none. */
TEST(DiskImageReader, SmallLettersAreThoseOfCodePage850)
{
    /* capital and small letter: C cedilla, A and O and U umlaut, A ring,
       E acute, AE, O slash, N tilde; A acute, circumflex and grave, A
       tilde, eth, E circumflex, umlaut and grave, the I accents, O
       acute, circumflex, grave and tilde, thorn, the U accents, Y acute */
    static const unsigned char pairs[][2] = {
        { 0x80, 0x87 }, { 0x8E, 0x84 }, { 0x8F, 0x86 }, { 0x90, 0x82 }, { 0x92, 0x91 },
        { 0x99, 0x94 }, { 0x9A, 0x81 }, { 0x9D, 0x9B }, { 0xA5, 0xA4 }, { 0xB5, 0xA0 },
        { 0xB6, 0x83 }, { 0xB7, 0x85 }, { 0xC7, 0xC6 }, { 0xD1, 0xD0 }, { 0xD2, 0x88 },
        { 0xD3, 0x89 }, { 0xD4, 0x8A }, { 0xD6, 0xA1 }, { 0xD7, 0x8C }, { 0xD8, 0x8B },
        { 0xDE, 0x8D }, { 0xE0, 0xA2 }, { 0xE2, 0x93 }, { 0xE3, 0x95 }, { 0xE5, 0xE4 },
        { 0xE8, 0xE7 }, { 0xE9, 0xA3 }, { 0xEA, 0x96 }, { 0xEB, 0x97 }, { 0xED, 0xEC },
    };
    unsigned char small[256];
    for (int b = 0; b < 256; b++)
        small[b] = (unsigned char)b;
    for (const auto& p : pairs)
        small[p[0]] = p[1];

    for (int b = 0x80; b < 0x100; b++)
    {
        if (b == 0xE5)
            continue;                           /* a deleted entry when it comes first */
        Image img;
        char flagged[12], plain[12];
        snprintf(flagged, sizeof flagged, "X%c      Y%cZ", b, b);
        snprintf(plain, sizeof plain, "x%c      y%cz", small[b], small[b]);
        img.Short(flagged, 0x20, 0x18, T, D);
        img.Short(plain, 0x20, 0x00, T, D);
        std::vector<fatimage::Entry> got = Read(img);
        ASSERT_EQ(got.size(), 2u);
        EXPECT_TRUE(got[0].name == got[1].name) << std::hex << "byte 0x" << b;
    }
}

/* The fields are given as stored, also those that hold no real date */
TEST(DiskImageReader, DatesAndTimesComeUnchanged)
{
    Image img;
    const unsigned times[][2] = {
        { (2 << 11) | (30 << 5), ((2003 - 1980) << 9) | (3 << 5) | 30 },   /* 2:30 on 30 March 2003 */
        { 0, 0 },
        { 0xFFFF, 0xFFFF },
    };
    for (const auto& t : times)
        img.Short("FILE    TXT", 0x20, 0, t[0], t[1]);
    std::vector<fatimage::Entry> got = Read(img);
    ASSERT_EQ(got.size(), std::size(times));
    for (size_t i = 0; i < got.size(); i++)
    {
        EXPECT_EQ(got[i].time, times[i][0]);
        EXPECT_EQ(got[i].date, times[i][1]);
    }
}

fatimage::Disk ReadDisk(const Image& img)
{
    fatimage::Disk out;
    std::string reason;
    EXPECT_TRUE(fatimage::ReadDisk((const uint8_t*)img.bytes.data(), img.bytes.size(), &out, &reason)) << reason;
    return out;
}

/* FAT12 packs two entries in three bytes: the first in the low byte
   and the low half of the middle one, the second in its high half and
   the last byte. Only entries of value 0 are free: used, reserved,
   bad (0xFF7) and end-of-chain ones are not. */
TEST(DiskImageReader, FreeSpaceCountsTheFatsZeroEntries)
{
    Image img;                                  /* 2847 clusters of 512 bytes */
    EXPECT_EQ(ReadDisk(img).freeBytes, 2847u * 512);

    auto Set12 = [&](unsigned cluster, unsigned value) {
        size_t at = 512 + cluster * 3 / 2;
        if (cluster & 1)
        {
            img.bytes[at] = (char)(((unsigned char)img.bytes[at] & 0x0F) | ((value & 0x0F) << 4));
            img.bytes[at + 1] = (char)(value >> 4);
        }
        else
        {
            img.bytes[at] = (char)(value & 0xFF);
            img.bytes[at + 1] = (char)(((unsigned char)img.bytes[at + 1] & 0xF0) | (value >> 8));
        }
    };
    Set12(2, 0x003);                            /* a chain of two clusters */
    Set12(3, 0xFFF);
    Set12(5, 0xFF7);                            /* bad */
    Set12(2848, 0x001);                         /* the last cluster: 1 is no free value */
    EXPECT_EQ(ReadDisk(img).freeBytes, (2847u - 4) * 512);
    Set12(2849, 0xFFF);                         /* past the last cluster: not counted */
    EXPECT_EQ(ReadDisk(img).freeBytes, (2847u - 4) * 512);

    /* a FAT of 8 sectors holds 2728 entries, fewer than 2849 */
    Image shortFat;
    shortFat.bytes[22] = 8;
    fatimage::Disk d;
    std::string why;
    ASSERT_TRUE(fatimage::ReadDisk((const uint8_t*)shortFat.bytes.data(), shortFat.bytes.size(), &d, &why)) << why;
    EXPECT_FALSE(d.knowsFree);
    EXPECT_EQ(d.freeBytes, 0u);
    std::vector<fatimage::Entry> entries;
    ASSERT_TRUE(fatimage::ReadRoot((const uint8_t*)shortFat.bytes.data(), shortFat.bytes.size(), &entries, &why));
    EXPECT_EQ(d.entries.size(), entries.size());
}

/* The label: the root folder's volume entry before the folder's end,
   else the boot sector's behind the signature 0x29; padding and
   "NO NAME" are none */
TEST(DiskImageReader, TheLabelComesFromTheRootElseTheBootSector)
{
    struct Case { const char* root; bool rootDeleted; unsigned char signature; const char* boot; const char32_t* want; };
    const Case cases[] = {
        { "ROOT       ", false, 0x29, "BOOT       ", U"ROOT" },
        { "ROOT       ", true,  0x29, "BOOT       ", U"BOOT" },
        { nullptr,       false, 0x29, "MY  DISK   ", U"MY  DISK" },
        { nullptr,       false, 0x28, "BOOT       ", U"" },
        { nullptr,       false, 0x29, "NO NAME    ", U"" },
        { "NO NAME    ", false, 0x29, "BOOT       ", U"BOOT" },
        { "ELEVENCHARS", false, 0x29, "NO NAME    ", U"ELEVENCHARS" },
        { "\x84PFEL      ", false, 0x00, "",         U"\u00E4PFEL" },      /* code page 850 */
    };
    for (const Case& c : cases)
    {
        Image img;
        img.bytes[38] = (char)c.signature;
        memcpy(&img.bytes[43], c.boot, strlen(c.boot));
        img.Short("FIRST   TXT", 0x20, 0, T, D);
        if (c.root)
        {
            img.Short(c.root, 0x08, 0, T, D);
            if (c.rootDeleted)
                img.bytes[img.next - 32] = (char)0xE5;
        }
        fatimage::Disk d = ReadDisk(img);
        EXPECT_TRUE(d.label == c.want) << (c.root ? c.root : c.boot);
        EXPECT_EQ(d.entries.size(), 1u);
    }
}

/* A packed image gives the disk its plain tracks give */
TEST(DiskImageReader, APackedImageReadsAsItsTracks)
{
    Image img;
    img.Short("DISKLABEL  ", 0x08, 0, T, D);
    img.Short("\xE5" "DELETEDTXT", 0x20, 0, T, D);               /* a 0xE5 byte among the data */
    img.Short("SHORT   TXT", 0x20, 0, T, D);
    std::string packed = PackMsa(img.bytes, 11, 1);
    EXPECT_LT(packed.size(), img.bytes.size() / 4);
    fatimage::Source src;
    src.size = packed.size();
    src.read = [&](uint64_t offset, void* to, size_t len) {
        if (offset > packed.size() || len > packed.size() - offset)
            return false;
        memcpy(to, packed.data() + offset, len);
        return true;
    };
    std::vector<uint8_t> plain;
    std::string why;
    ASSERT_TRUE(msaimage::Unpack(src, &plain, &why)) << why;
    EXPECT_TRUE(std::string(plain.begin(), plain.end()) == img.bytes);
    fatimage::Disk d;
    ASSERT_TRUE(msaimage::ReadDisk(src, &d, &why)) << why;
    ASSERT_EQ(d.entries.size(), 1u);
    EXPECT_TRUE(d.entries[0].name == U"SHORT.TXT");
    EXPECT_TRUE(d.label == U"DISKLABEL");
    EXPECT_EQ(d.freeBytes, 2847u * 512);
}

/* Seeds written from the layout (a diskette, a DOS 1.x diskette, a
   partition table), and a fixed series of mutations of each */
TEST(DiskImageReader, SurvivesDamagedImages)
{
    std::vector<std::string> seeds;
    Image disk;
    disk.Long(u"A long name.txt", "ALONGN~1TXT");
    disk.Short("ALONGN~1TXT", 0x20, 0, T, D);
    disk.Short("SUB        ", 0x10, 0, T, D);
    seeds.push_back(disk.bytes);

    std::string dos1(163840, '\0');
    dos1[512] = (char)0xFE;
    dos1[513] = dos1[514] = (char)0xFF;
    memcpy(&dos1[3 * 512], "COMMAND COM\x20", 12);
    seeds.push_back(dos1);

    std::string parted(64 * 512, '\0');
    parted[446 + 4] = 0x01;
    parted[446 + 8] = 16;                      /* the partition at sector 16 */
    parted[510] = 0x55;
    parted[511] = (char)0xAA;
    memcpy(&parted[16 * 512], disk.bytes.data(), 512);
    seeds.push_back(parted);

    seeds.push_back(PackMsa(disk.bytes, 11, 1));

    std::mt19937 random(19950307);
    for (const std::string& seed : seeds)
    {
        LLVMFuzzerTestOneInput((const uint8_t*)seed.data(), seed.size());
        for (int round = 0; round < 400; round++)
        {
            std::string s = seed;
            int changes = 1 + (int)(random() % 6);
            for (int c = 0; c < changes; c++)
            {
                if (s.empty())
                    break;                      /* cut to nothing: no place left to change */
                /* mostly in the boot sector, the partition table and the first root entries */
                size_t where = random() % 2 ? random() % 512 : random() % s.size();
                switch (random() % 3)
                {
                case 0: if (!s.empty()) s[where % s.size()] = (char)(random() % 256); break;
                case 1: if (!s.empty()) s.resize(random() % s.size()); break;
                case 2: if (!s.empty()) s[where % s.size()] = (char)"\x00\xFF\x0F\xE5\x05\x40\x01"[random() % 7]; break;
                }
            }
            LLVMFuzzerTestOneInput((const uint8_t*)s.data(), s.size());
        }
    }
    SUCCEED();
}

}
#endif
