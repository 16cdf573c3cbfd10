/*-----------------------------------------------------------------
   otherdisks_test.cpp -- the diskettes of other machines: images
                          written by diskwriters.h (ProDOS in both
                          orders, DOS 3.3, Amiga, Commodore 64, HFS) and
                          made by Debian's tools (cc1541 for the
                          Commodore 64, hfsutils under faketime for
                          HFS), read by the readers and listed by
                          quenlo --disk-info; damaged images refused
                          naming the format and the field

   The tools run under TZ=UTC0, so that the Macintosh's local time
   they store is the time faketime gives them.
  -----------------------------------------------------------------*/
#include <gtest/gtest.h>

#include "otherdisks.h"
#include "sets/diskwriters.h"
#include "sets/imagetools.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

using imagetools::Tool;

/* Runs a command line under TZ=UTC0 and gives its standard output */
std::string Shell(const std::string& command, int* status = nullptr)
{
    return imagetools::Run("TZ=UTC0", command, status);
}

void WriteBytes(const fs::path& p, const std::string& bytes)
{
    std::ofstream(p, std::ios::binary).write(bytes.data(), (std::streamsize)bytes.size());
}

std::string ReadBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

unsigned Be16(const std::string& b, size_t at) { return (unsigned char)b[at] << 8 | (unsigned char)b[at + 1]; }
uint32_t Be32(const std::string& b, size_t at) { return (uint32_t)Be16(b, at) << 16 | Be16(b, at + 2); }

/* The listing's lines of path from the program, and its errors */
int DiskInfo(const fs::path& path, std::string* out, std::string* err)
{
    int status = -1;
    fs::path errFile = fs::current_path() / "stderr";
    *out = Shell(Quote(QUENLO_PROGRAM) + " --disk-info " + Quote(path.string()) + " 2>" + Quote(errFile.string()), &status);
    *err = ReadBytes(errFile);
    return status;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string s;
    for (const std::string& l : lines)
        s += l + "\n";
    return s;
}

std::string Utf8(const std::u32string& s)
{
    std::string out;
    for (char32_t c : s)
    {
        if (c < 0x80)
            out += (char)c;
        else if (c < 0x800)
        {
            out += (char)(0xC0 | c >> 6);
            out += (char)(0x80 | (c & 0x3F));
        }
        else
        {
            out += (char)(0xE0 | c >> 12);
            out += (char)(0x80 | (c >> 6 & 0x3F));
            out += (char)(0x80 | (c & 0x3F));
        }
    }
    return out;
}

/* What an image must give: its volume name, its free bytes, its
   lines on the terminal (UTF-8) and which of them are folders */
struct Expected
{
    std::string label;
    uint64_t free;
    std::vector<std::string> lines;
    std::vector<int> folders;
};

void ExpectDisk(const fs::path& img, const Expected& want)
{
    SCOPED_TRACE(img.filename().string());
    std::string bytes = ReadBytes(img);
    fatimage::Disk disk;
    std::string why;
    ASSERT_EQ(otherdisks::ReadOtherDisk((const uint8_t*)bytes.data(), bytes.size(), &disk, &why), otherdisks::Read) << why;
    EXPECT_EQ(Utf8(disk.label), want.label);
    EXPECT_TRUE(disk.knowsFree);
    EXPECT_EQ(disk.freeBytes, want.free);
    ASSERT_EQ(disk.entries.size(), want.lines.size());
    for (size_t i = 0; i < disk.entries.size(); i++)
    {
        bool folder = std::find(want.folders.begin(), want.folders.end(), (int)i) != want.folders.end();
        EXPECT_EQ(disk.entries[i].attrib, folder ? 0x10 : 0x00) << "entry " << i;
    }

    std::string out, err;
    EXPECT_EQ(DiskInfo(img, &out, &err), 0) << err;
    EXPECT_EQ(out, Joined(want.lines));
    EXPECT_EQ(err, "");
}

const Expected ProDos = {
    "Work.Disk", 271 * 512,
    { "README 3/30/03 2:30:00 AM ", "Games 3/7/95 2:05:00 PM ", "LETTER.TXT 12/31/99 11:59:00 PM ", "NODATE", "OLD" },
    { 1 },
};
const Expected Dos33 = { "DISK VOLUME 254", 496 * 256, { "HELLO", "DATA FILE", "STARTUP" }, {} };
const Expected Amiga = {
    "Workbench", 1752 * 512,
    { "Devs 3/7/95 2:05:08 PM ", "Read Me 3/30/03 2:30:00 AM ", "Caf\xC3\xA9 12/31/99 11:59:58 PM ", "Old" },
    { 0 },
};
const Expected AmigaHd = {
    "Workbench", 3512 * 512,
    { "Devs 3/7/95 2:05:08 PM ", "Read Me 3/30/03 2:30:00 AM ", "Caf\xC3\xA9 12/31/99 11:59:58 PM ", "Old" },
    { 0 },
};
const Expected C64 = { "GAMES DISK", 600 * 254, { "START PRG", "notes SEQ" }, {} };
const Expected Hfs = {
    "Mac Disk", 1500 * 512, { "Caf\xC3\xA9 12/31/99 11:59:58 PM ", "Folder 3/7/95 2:05:08 PM " }, { 1 },
};

/* Each written image, under a name whose extension says nothing of
   its format for some: the contents decide */
TEST(OtherDisks, WrittenImagesListTheirRootFolders)
{
    struct Case { const char* name; std::string bytes; const Expected& want; };
    const Case cases[] = {
        { "work.po",     writers::ProDosImage(),                    ProDos },
        { "work.dsk",    writers::DosOrder(writers::ProDosImage()), ProDos },
        { "work.img",    writers::ProDosImage(),                    ProDos },
        { "basic.do",    writers::Dos33Image(),                     Dos33 },
        { "basic.dsk",   writers::Dos33Image(),                     Dos33 },
        { "workbench.adf", writers::AmigaImage(),                   Amiga },
        { "amiga.img",   writers::AmigaImage(),                     Amiga },
        { "hd.adf",      writers::AmigaImage(true),                 AmigaHd },
        { "games.d64",   writers::C64Image(),                       C64 },
        { "mac.dsk",     writers::HfsImage(),                       Hfs },
    };
    for (const Case& c : cases)
    {
        fs::path img = fs::current_path() / c.name;
        WriteBytes(img, c.bytes);
        ExpectDisk(img, c.want);
    }

    /* the error bytes of a .d64 change nothing */
    fs::path errors = fs::current_path() / "errors.d64";
    WriteBytes(errors, writers::C64Image() + std::string(683, '\x01'));
    ExpectDisk(errors, C64);
}

/* A ProDOS volume in DOS order whose track 17 also holds a sound VTOC
   and catalog is read as ProDOS */
TEST(OtherDisks, ProDosWinsOverASoundVtoc)
{
    std::string both = writers::DosOrder(writers::ProDosImage());
    std::string dos = writers::Dos33Image();
    for (unsigned s = 0; s < 16; s++)      /* blocks 136 to 143: none of the volume's */
        memcpy(&both[writers::Dos33At(17, s)], &dos[writers::Dos33At(17, s)], 256);
    fatimage::Disk disk;
    std::string why;
    fatimage::Source src;
    src.size = both.size();
    src.read = [&](uint64_t at, void* out, size_t len) {
        if (at > both.size() || len > both.size() - at)
            return false;
        memcpy(out, both.data() + at, len);
        return true;
    };
    ASSERT_EQ(otherdisks::ReadDos33(src, &disk, &why), otherdisks::Read) << why;
    EXPECT_EQ(Utf8(disk.label), "DISK VOLUME 254");
    fs::path img = fs::current_path() / "both.dsk";
    WriteBytes(img, both);
    ExpectDisk(img, ProDos);
}

/* cc1541 stores capitals as PETSCII 0xC1 to 0xDA and small letters
   as 0x41 to 0x5A; a file left open is not listed */
TEST(OtherDisks, ACommodoreDiskOfCc1541)
{
    fs::path dir = fs::current_path();
    WriteBytes(dir / "hello.prg", "hello");
    WriteBytes(dir / "big.prg", std::string(3000, 'x'));
    fs::path img = dir / "made.d64";
    std::string out = Shell(Quote(Tool("cc1541")) + " -n 'TEST DISK' -i 'ab 2a' -f HELLO -w " + Quote((dir / "hello.prg").string())
                            + " -f notes -T SEQ -w " + Quote((dir / "hello.prg").string())
                            + " -f 'BIG FILE' -w " + Quote((dir / "big.prg").string())
                            + " -f OPEN -O -w " + Quote((dir / "hello.prg").string()) + " " + Quote(img.string()));
    /* its own count of the free blocks */
    size_t at = out.find(" blocks free.");
    ASSERT_NE(at, std::string::npos) << out;
    size_t from = out.rfind('\n', at);
    uint64_t blocks = std::stoull(out.substr(from == std::string::npos ? 0 : from + 1, at));
    ExpectDisk(img, { "TEST DISK", blocks * 254, { "HELLO PRG", "notes SEQ", "BIG FILE PRG" }, {} });
}

/* HFS diskettes of hfsutils: Mac Roman 0x8E is e acute; hvol says how
   many bytes are free. */
class MadeDisks : public ::testing::Test
{
protected:
    fs::path Make(const char* name, int kb, bool withFolder = true)
    {
        fs::path img = fs::current_path() / name;
        WriteBytes(fs::current_path() / "a.txt", "contents\n");
        std::string file = Quote((fs::current_path() / "a.txt").string());
        std::string faketime = Quote(Tool("faketime"));
        WriteBytes(img, std::string((size_t)kb * 1024, '\0'));
        Shell(Quote(Tool("hformat")) + " -l 'Mac Disk' " + Quote(img.string()) + " >/dev/null");
        Shell(Quote(Tool("hmount")) + " " + Quote(img.string()) + " >/dev/null");
        Shell(faketime + " '2003-03-30 02:30:00' " + Quote(Tool("hcopy")) + " -r " + file + " ':Read Me'");
        if (withFolder)
            Shell(faketime + " '1995-03-07 14:05:08' " + Quote(Tool("hmkdir")) + " :Folder");
        Shell(faketime + " '1999-12-31 23:59:58' " + Quote(Tool("hcopy")) + " -r " + file + " ':Caf\x8E'");
        std::string vol = Shell(Quote(Tool("hvol")));
        Shell(Quote(Tool("humount")));
        size_t at = vol.find("Volume has ");
        EXPECT_NE(at, std::string::npos) << vol;
        free = at == std::string::npos ? 0 : std::stoull(vol.substr(at + 11));
        return img;
    }
    Expected Want() const
    {
        return { "Mac Disk", free,
                 { "Caf\xC3\xA9 12/31/99 11:59:58 PM ", "Folder 3/7/95 2:05:08 PM ", "Read Me 3/30/03 2:30:00 AM " },
                 { 1 } };
    }
    uint64_t free = 0;
};

/* The DiskCopy 4.2 header: the disk's name, the sizes of the data and
   the tags, their sums, the kind of disk and 0x0100 */
std::string DiskCopy(const std::string& data, int kind, int format)
{
    std::string h(84, '\0');
    h[0] = 8;
    memcpy(&h[1], "Mac Disk", 8);
    writers::Put32Be(&h, 64, (uint32_t)data.size());
    h[80] = (char)kind;
    h[81] = (char)format;
    h[82] = 0x01;
    return h + data;
}

/* 800 KB, 1.44 MB, and the 800 KB one as a DiskCopy 4.2 image */
TEST_F(MadeDisks, EveryHfsSizeListsItsRootFolder)
{
    fs::path dd = Make("mac800.img", 800);
    ExpectDisk(dd, Want());
    fs::path image = fs::current_path() / "mac800.image";
    WriteBytes(image, DiskCopy(ReadBytes(dd), 1, 0x22));
    ExpectDisk(image, Want());
    fs::path hd = Make("mac1440.dsk", 1440);
    ExpectDisk(hd, Want());
}

/* A 400 KB diskette of the first Macintosh: MFS, refused by name, raw
   and as a DiskCopy image */
TEST(OtherDisks, AnMfsDisketteIsRefusedNamingMfs)
{
    std::string mfs(409600, '\0');
    mfs[1024] = (char)0xD2;
    mfs[1025] = (char)0xD7;
    for (auto [name, bytes] : { std::pair<const char*, std::string>{ "mfs.img", mfs }, { "mfs.image", DiskCopy(mfs, 0, 0x02) } })
    {
        SCOPED_TRACE(name);
        fs::path img = fs::current_path() / name;
        WriteBytes(img, bytes);
        std::string out, err;
        EXPECT_EQ(DiskInfo(img, &out, &err), 2);
        EXPECT_EQ(out, "");
        EXPECT_EQ(err, "quenlo: " + img.string() + ": not a diskette image that Quenlo can read: "
                       "it holds the Macintosh File System (MFS) of a 400 KB diskette, not HFS\n");
    }
}

/* A file that is none of the formats names them all */
TEST(OtherDisks, AFileOfNoFormatNamesTheFormatsTried)
{
    std::string text;
    while (text.size() < 143360)
        text += "just some text\n";
    for (size_t size : { (size_t)4096, (size_t)143360, (size_t)174848, (size_t)901120, (size_t)819200 })
    {
        std::string bytes = text.substr(0, std::min(size, text.size()));
        bytes.resize(size, 'x');
        fs::path img = fs::current_path() / ("text" + std::to_string(size) + ".img");
        WriteBytes(img, bytes);
        fatimage::Disk disk;
        std::string why;
        otherdisks::Answer a = otherdisks::ReadOtherDisk((const uint8_t*)bytes.data(), bytes.size(), &disk, &why);
        std::string out, err;
        EXPECT_EQ(DiskInfo(img, &out, &err), 2);
        if (size == 174848)
        {
            /* the size of a Commodore 64 diskette: judged as one */
            EXPECT_EQ(a, otherdisks::Damaged);
            EXPECT_EQ(err, "quenlo: " + img.string() + ": not a diskette image that Quenlo can read: "
                           "it is a Commodore 64 diskette, but its BAM (track 18, sector 0) points to track 120, not 18\n");
            continue;
        }
        EXPECT_EQ(a, otherdisks::NotThisFormat) << size;
        EXPECT_EQ(err, "quenlo: " + img.string() + ": not a diskette image that Quenlo can read: "
                       "it holds no FAT12, FAT16, ProDOS, DOS 3.3, Amiga, Commodore 64 or HFS file system\n");
    }
}

/* Damaged images: each refused naming its format and the field that
   cannot be so, by the reader and on the command line */
TEST_F(MadeDisks, DamagedImagesAreRefusedNamingTheField)
{
    using namespace writers;
    auto With = [](std::string b, const std::function<void(std::string*)>& change) {
        change(&b);
        return b;
    };
    const std::string prodos = ProDosImage(), dos33 = Dos33Image(), amiga = AmigaImage(), c64 = C64Image();
    /* without a folder, whose thread record would end the walk
       before the chain of leaves goes on */
    const std::string hfs = ReadBytes(Make("damaged.img", 800, false));
    /* the catalog's header node, from the master directory block */
    const size_t alloc = Be16(hfs, 1024 + 28) * 512, blockSize = Be32(hfs, 1024 + 20);
    const size_t header = alloc + Be16(hfs, 1024 + 150) * blockSize;
    const uint32_t leaf = Be32(hfs, header + 24);

    struct Case { const char* name; std::string bytes; std::string why; };
    const Case cases[] = {
        { "cut.po", prodos.substr(0, 4 * 512),
          "it is a ProDOS diskette, but its volume directory's block 4 lies beyond the end of the file" },
        { "loop.po", With(prodos, [](std::string* b) { Put16Le(b, 5 * 512 + 2, 3); }),
          "it is a ProDOS diskette, but its volume directory's chain of blocks comes back to block 3" },
        { "loop.dsk", DosOrder(With(prodos, [](std::string* b) { Put16Le(b, 5 * 512 + 2, 2); })),
          "it is a ProDOS diskette in DOS order, but its volume directory's chain of blocks comes back to block 2" },
        { "storage.po", With(prodos, [](std::string* b) { (*b)[3 * 512 + 4] = (char)0xE6; }),
          "it is a ProDOS diskette, but entry 1 of its volume directory's block 3 has storage type 14, which no file or folder has" },
        { "bitmap.po", With(prodos, [](std::string* b) { Put16Le(b, 2 * 512 + 4 + 0x23, 300); }),
          "it is a ProDOS diskette, but its volume directory puts the volume bitmap at block 300, outside the volume's 280 blocks" },
        { "loop.do", With(dos33, [](std::string* b) { (*b)[Dos33At(17, 14) + 1] = 17; (*b)[Dos33At(17, 14) + 2] = 15; }),
          "it is a DOS 3.3 diskette, but its catalog's chain of sectors comes back to track 17, sector 15" },
        { "off.do", With(dos33, [](std::string* b) { (*b)[Dos33At(17, 14) + 1] = 40; }),
          "it is a DOS 3.3 diskette, but its catalog goes on at track 40, sector 0, which the diskette does not have" },
        { "sum.adf", With(amiga, [](std::string* b) { (*b)[880 * 512 + 433] = 'w'; }),
          "it is an Amiga diskette, but the check sum of its root block is wrong" },
        { "loop.adf", With(amiga, [](std::string* b) { Put32Be(b, 883 * 512 + 496, 882); AmigaSum(b, 883, 20); }),
          "it is an Amiga diskette, but the hash chain of slot 5 comes back to block 882" },
        { "name.adf", With(amiga, [](std::string* b) { (*b)[884 * 512 + 432] = 31; AmigaSum(b, 884, 20); }),
          "it is an Amiga diskette, but its header block 884 gives a name of 31 characters, where its field holds 1 to 30" },
        { "rootname.adf", With(amiga, [](std::string* b) { (*b)[880 * 512 + 432] = 40; AmigaSum(b, 880, 20); }),
          "it is an Amiga diskette, but its root block gives the disk's name 40 characters, more than the 30 of its field" },
        { "bitmap.adf", With(amiga, [](std::string* b) { (*b)[881 * 512 + 100] ^= 1; }),
          "it is an Amiga diskette, but the check sum of its bitmap block 881 is wrong" },
        { "cut.adf", amiga.substr(0, 450000),
          "it is an Amiga diskette, but the file's 450000 bytes are neither the 901,120 of a DD diskette nor the 1,802,240 of an HD one" },
        { "cut.d64", c64.substr(0, 100000),
          "it is a Commodore 64 diskette, but the file ends after 100000 of the diskette's 174,848 bytes" },
        { "loop.d64", With(c64, [](std::string* b) { (*b)[358 * 256] = 18; (*b)[358 * 256 + 1] = 1; }),
          "it is a Commodore 64 diskette, but its directory's chain of sectors comes back to sector 1 of track 18" },
        { "bam.d64", With(c64, [](std::string* b) { (*b)[357 * 256] = 17; }),
          "it is a Commodore 64 diskette, but its BAM (track 18, sector 0) points to track 17, not 18" },
        { "free.d64", With(c64, [](std::string* b) { (*b)[357 * 256 + 4] = 22; }),
          "it is a Commodore 64 diskette, but its BAM gives 22 free sectors to track 1, which has 21" },
        { "name.hfs", With(hfs, [](std::string* b) { (*b)[1024 + 36] = 40; }),
          "it is a Macintosh HFS diskette, but its master directory block gives the volume a name of 40 characters, "
          "more than the 27 of its field" },
        { "cut.hfs", hfs.substr(0, header),
          "it is a Macintosh HFS diskette, but its master directory block gives " + std::to_string(Be16(hfs, 1024 + 18))
          + " allocation blocks of 512 bytes, more than the file's " + std::to_string(header) + " bytes hold" },
        { "catalog.hfs", With(hfs, [&](std::string* b) { Put16Be(b, 1024 + 150, 0xFFFF); }),
          "it is a Macintosh HFS diskette, but its catalog's node 0 lies beyond the end of the file" },
        { "loop.hfs", With(hfs, [&](std::string* b) { Put32Be(b, header + leaf * 512, leaf); }),
          "it is a Macintosh HFS diskette, but its catalog's chain of leaves comes back to node " + std::to_string(leaf) },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        fatimage::Disk disk;
        std::string why;
        EXPECT_EQ(otherdisks::ReadOtherDisk((const uint8_t*)c.bytes.data(), c.bytes.size(), &disk, &why), otherdisks::Damaged);
        EXPECT_EQ(why, c.why);
        EXPECT_TRUE(disk.entries.empty() && disk.label.empty());

        fs::path img = fs::current_path() / c.name;
        WriteBytes(img, c.bytes);
        std::string out, err;
        EXPECT_EQ(DiskInfo(img, &out, &err), 2);
        EXPECT_EQ(out, "");
        EXPECT_EQ(err, "quenlo: " + img.string() + ": not a diskette image that Quenlo can read: " + c.why + "\n");
    }
}

}

namespace {

/* Each format's character set, as the listing shows it: a character
   the program's text holds is itself, any other one "?" */
TEST(OtherDisks, NamesAreShownInEachFormatsCharacterSet)
{
    using namespace writers;
    auto Replace = [](std::string* b, const std::string& from, const std::string& to) {
        size_t at = b->find(from);
        ASSERT_NE(at, std::string::npos);
        b->replace(at, from.size(), to);
    };
    std::string c64 = C64Image();
    /* PETSCII: the pound sign, a capital, a small letter, a digit, the
       arrow up, a graphic; 0xA0 ends the name */
    Replace(&c64, "\xD3\xD4\xC1\xD2\xD4\xA0", std::string("\x5C\xC1\x41\x31\x5E\xDB", 6));
    std::string dos33 = Dos33Image();
    /* high-bit ASCII: a capital, a control character, a small letter */
    Replace(&dos33, "\xC8\xC5\xCC\xCC\xCF", "\xC1\x81\xE2\xA0\xA0");
    std::string amiga = AmigaImage();
    /* Latin-1: e acute, a C1 control */
    amiga[884 * 512 + 432] = 2;
    amiga[884 * 512 + 433] = (char)0xE9;
    amiga[884 * 512 + 434] = (char)0x80;
    AmigaSum(&amiga, 884, 20);
    std::string hfs = HfsImage();
    /* Mac Roman: e acute, the bullet, the opening quote, the maker's logo */
    Replace(&hfs, "Caf\x8E", "\x8E\xA5\xD2\xF0");

    struct Case { const char* name; std::string bytes; size_t line; const char* want; };
    const Case cases[] = {
        { "petscii.d64",  c64,   0, "\xC2\xA3" "Aa1?? PRG" },
        { "high.do",      dos33, 0, "A?b" },
        { "latin1.adf",   amiga, 2, "\xC3\xA9? 12/31/99 11:59:58 PM " },
        { "roman.dsk",    hfs,   0, "\xC3\xA9\xE2\x80\xA2\xE2\x80\x9C? 12/31/99 11:59:58 PM " },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        fs::path img = fs::current_path() / c.name;
        WriteBytes(img, c.bytes);
        std::string out, err;
        EXPECT_EQ(DiskInfo(img, &out, &err), 0) << err;
        std::vector<std::string> lines;
        std::stringstream in(out);
        for (std::string l; std::getline(in, l);)
            lines.push_back(l);
        ASSERT_GT(lines.size(), c.line);
        EXPECT_EQ(lines[c.line], c.want);
    }
}

}
