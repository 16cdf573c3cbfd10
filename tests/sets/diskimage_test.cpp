/*-----------------------------------------------------------------
   diskimage_test.cpp -- disk information from diskette images that
                         the test makes with mkfs.fat and mtools:
                         every size, DOS 1.x geometry, a partitioned
                         image, bad input, the editor's question and
                         file dialog, a drop on the list, and
                         quenlo --disk-info with and without
                         --summary; Atari ST diskettes, plain and
                         packed (hmsa, and the test's own packing)

   The images are filled under TZ=UTC0, so that mcopy -m stores each
   file's time as the test wrote it; the program then runs in central
   European time, where 2:30 on 30 March 2003 does not exist (the
   clocks went from 2:00 to 3:00): the listing must still show 2:30.
  -----------------------------------------------------------------*/
#include "setsrun.h"
#include "sets/imagetools.h"
#include "sets/msawriter.h"

#include <linux/capability.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

const char* const ProgramTZ = "CET-1CEST,M3.5.0,M10.5.0/3";

using imagetools::Lines;
using imagetools::MdirFreeBytes;
using imagetools::Tool;

/* Runs a command line under TZ=UTC0 and gives its standard output */
std::string Shell(const std::string& command, int* status = nullptr)
{
    return imagetools::Run("TZ=UTC0", command, status);
}

/* A file with its last write at the given time, which mcopy -m under
   TZ=UTC0 stores as these very fields */
fs::path Stamped(const fs::path& p, int y, int mo, int d, int h, int mi, int s)
{
    WriteWhole(p, "contents\n");
    struct tm t = {};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    time_t when = timegm(&t);
    struct timeval tv[2] = { { when, 0 }, { when, 0 } };
    EXPECT_EQ(utimes(p.c_str(), tv), 0) << p;
    return p;
}

std::string ReadBytes(const fs::path& p) { return ReadWhole(p); }

void WriteBytes(const fs::path& p, const std::string& bytes)
{
    FILE* f = fopen(p.c_str(), "wb");
    ASSERT_TRUE(f) << p;
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

unsigned Word(const std::string& b, size_t at) { return (unsigned char)b[at] | ((unsigned char)b[at + 1] << 8); }
void PutWord(std::string* b, size_t at, unsigned v) { (*b)[at] = (char)(v & 0xFF); (*b)[at + 1] = (char)(v >> 8); }

/* Root reads and searches whatever a file's mode says. These run the
   program, and the calls of this thread, without the two capabilities
   that pass the modes by, so that a mode means to root what it means
   to the owner of the file: setpriv (of util-linux) for the program,
   capset for the thread while an OwnerOnly lives. Nothing changes for
   another user. */
const char OwnerOnlyRun[] = "setpriv --bounding-set=-dac_override,-dac_read_search ";

std::string AsOwner()
{
    return geteuid() == 0 ? OwnerOnlyRun : "";
}

/* false when root may not run the program so */
bool OwnerRunWorks()
{
    if (geteuid() != 0)
        return true;
    int status = -1;
    FILE* p = popen((std::string(OwnerOnlyRun) + "true").c_str(), "r");
    if (p)
        status = pclose(p);
    return status == 0;
}

class OwnerOnly
{
public:
    OwnerOnly()
    {
        if (geteuid() != 0)
            return;
        header.version = _LINUX_CAPABILITY_VERSION_3;
        header.pid = 0;
        if (syscall(SYS_capget, &header, saved) != 0)
            return;
        __user_cap_data_struct fewer[2];
        memcpy(fewer, saved, sizeof fewer);
        fewer[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        lowered = syscall(SYS_capset, &header, fewer) == 0;
    }
    ~OwnerOnly()
    {
        if (lowered)
            syscall(SYS_capset, &header, saved);
    }
    /* false when root could not give the capabilities up */
    bool Holds() const { return geteuid() != 0 || lowered; }

private:
    __user_cap_header_struct header = {};
    __user_cap_data_struct saved[2] = {};
    bool lowered = false;
};

/* The name of a listing line: what stands before its date, time and
   AM or PM */
std::string NameOf(const std::string& line)
{
    std::string s = line.substr(0, line.size() - 1);       /* the trailing blank */
    for (int i = 0; i < 3; i++)
        s = s.substr(0, s.rfind(' '));
    return s;
}

/* What every image holds, in directory order, and its lines as the
   list must show them; a deleted file and the volume label lie among
   them and are not listed. */
const std::vector<std::string> ImageLines = {
    "A long name.txt 3/30/03 2:30:00 AM ",
    "SHORT.TXT 3/7/95 2:05:08 PM ",
    "lower.txt 12/31/99 11:59:58 PM ",
    "HIDDEN.SYS 1/1/01 12:15:00 AM ",
    "IO.SYS 6/6/96 12:30:00 PM ",
    "SUB 5/5/95 5:05:04 AM ",
    "[br] 8/9/10 10:11:12 AM ",
};

class DiskImage : public OwnDrives
{
protected:
    void SetUp() override
    {
        OwnDrives::SetUp();
        ASSERT_TRUE(LabelFilesBootstrap());
        const char* tz = std::getenv("TZ");
        oldTZ = tz ? tz : "";
        hadTZ = tz != nullptr;
        setenv("TZ", ProgramTZ, 1);
        tzset();
        fs::create_directories(dir / "files");
        /* no removable drive: only the root */
        Disk("sda", 0);
        Mounts("/dev/sda / ext4 rw 0 0\n");
    }
    void TearDown() override
    {
        if (hadTZ)
            setenv("TZ", oldTZ.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        CloseDiskImage();
        OwnDrives::TearDown();
    }

    /* -i IMAGE for mtools, with the offset of a partition */
    static std::string Img(const fs::path& img, long offset)
    {
        return "-i " + Quote(img.string() + (offset ? "@@" + std::to_string(offset) : ""));
    }

    /* mkfs.fat with a volume label, then the files of ImageLines */
    void Make(const fs::path& img, int kb, const std::string& options, long offset = 0)
    {
        if (offset == 0)
            Shell(Quote(Tool("mkfs.fat")) + " -C -n DISKLABEL " + options + " " + Quote(img.string()) + " " + std::to_string(kb) + " >/dev/null");
        else
            Shell(Quote(Tool("mkfs.fat")) + " -n DISKLABEL --offset=" + std::to_string(offset / 512) + " " + options + " "
                + Quote(img.string()) + " " + std::to_string(kb) + " >/dev/null");
        if (!HasFailure())
            Fill(img, offset);
    }

    void Fill(const fs::path& img, long offset)
    {
        std::string mcopy = Quote(Tool("mcopy")) + " -m " + Img(img, offset) + " ";
        fs::path f = dir / "files";
        Shell(mcopy + Quote(Stamped(f / "a", 2003, 3, 30, 2, 30, 0).string()) + " '::A long name.txt'");
        Shell(mcopy + Quote(Stamped(f / "g", 2000, 1, 1, 1, 1, 2).string()) + " ::GONE.TXT");
        Shell(mcopy + Quote(Stamped(f / "s", 1995, 3, 7, 14, 5, 8).string()) + " ::SHORT.TXT");
        Shell(mcopy + Quote(Stamped(f / "l", 1999, 12, 31, 23, 59, 58).string()) + " ::lower.txt");
        Shell(mcopy + Quote(Stamped(f / "h", 2001, 1, 1, 0, 15, 0).string()) + " ::HIDDEN.SYS");
        Shell(mcopy + Quote(Stamped(f / "i", 1996, 6, 6, 12, 30, 0).string()) + " ::IO.SYS");
        Shell(Quote(Tool("mmd")) + " " + Img(img, offset) + " ::SUB");
        Shell(mcopy + Quote(Stamped(f / "b", 2010, 8, 9, 10, 11, 12).string()) + " '::[br]'");
        Shell(Quote(Tool("mattrib")) + " " + Img(img, offset) + " +h ::HIDDEN.SYS");
        Shell(Quote(Tool("mattrib")) + " " + Img(img, offset) + " +s ::IO.SYS");
        Shell(Quote(Tool("mdel")) + " " + Img(img, offset) + " ::GONE.TXT");

        /* mmd gives the folder the time of now: it gets 5 May 1995,
           5:05:04, in the image itself */
        std::string bytes = ReadBytes(img);
        size_t at = bytes.find(std::string("SUB        \x10", 12));
        ASSERT_NE(at, std::string::npos);
        PutWord(&bytes, at + 22, (5 << 11) | (5 << 5) | 2);
        PutWord(&bytes, at + 24, ((1995 - 1980) << 9) | (5 << 5) | 5);
        WriteBytes(img, bytes);

        /* mtools, reading the same image, sees these names in this order */
        std::vector<std::string> names;
        for (const std::string& l : Lines(Shell(Quote(Tool("mdir")) + " -a -b " + Img(img, offset) + " ::")))
        {
            std::string n = l.substr(0, 3) == "::/" ? l.substr(3) : l;
            if (!n.empty() && n.back() == '/')
                n.pop_back();
            names.push_back(n);
        }
        std::vector<std::string> ours;
        for (const std::string& l : ImageLines)
            ours.push_back(NameOf(l));
        EXPECT_EQ(names, ours) << img;
    }

    /* The program's --disk-info on path, run by runner when one is
       given (a deadline, setpriv): its status, output and errors */
    int DiskInfo(const fs::path& path, std::string* out, std::vector<std::string>* err, const std::string& runner = "")
    {
        int status = -1;
        fs::path errFile = dir / "stderr";
        *out = Shell("TZ=" + std::string(ProgramTZ) + " " + runner + Quote(QUENLO_PROGRAM) + " --disk-info " + Quote(path.string())
                   + " 2>" + Quote(errFile.string()), &status);
        *err = Lines(ReadWhole(errFile));
        return status;
    }

    std::string oldTZ;
    bool hadTZ = false;
};

std::string Joined(const std::vector<std::string>& lines)
{
    std::string s;
    for (const std::string& l : lines)
        s += l + "\n";
    return s;
}

/* The time zone the program runs in does skip 2:30 on that day */
TEST_F(DiskImage, TheTestsTimeZoneSkipsTheHourOfTheFirstFile)
{
    struct tm t = {};
    t.tm_year = 2003 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 30;
    t.tm_hour = 2;
    t.tm_min = 30;
    t.tm_isdst = -1;
    time_t when = mktime(&t);
    struct tm back;
    localtime_r(&when, &back);
    EXPECT_NE(back.tm_hour, 2);
}

/* Every kind of diskette lists the same lines, from the command line */
TEST_F(DiskImage, EverySizeListsItsRootFolder)
{
    struct Kind { const char* name; int kb; const char* options; };
    const Kind kinds[] = {
        { "720k.img",  720,  "" },
        { "1440k.ima", 1440, "" },
        { "2880k.vfd", 2880, "" },
        { "dmf.img",   1680, "-s 4 -r 16" },          /* DMF: 21 sectors a track, 16 root entries */
        { "1200k.dsk", 1200, "" },
        { "360k.flp",  360,  "" },
    };
    for (const Kind& k : kinds)
    {
        SCOPED_TRACE(k.name);
        fs::path img = dir / k.name;
        Make(img, k.kb, k.options);
        std::string out;
        std::vector<std::string> err;
        EXPECT_EQ(DiskInfo(img, &out, &err), 0);
        EXPECT_EQ(out, Joined(ImageLines));
        EXPECT_TRUE(err.empty());
    }
}

/* DOS 1.x diskettes have no geometry in their boot sector: it comes
   from the size of the image and the media byte of the FAT. */
TEST_F(DiskImage, ADos1DisketteTakesItsGeometryFromSizeAndMediaByte)
{
    fs::path img = dir / "160k.img";
    Make(img, 160, "-M 0xFE -s 1 -r 64 -f 2 -R 1 -S 512");
    std::string bytes = ReadBytes(img);
    ASSERT_EQ(bytes.size(), 163840u);
    ASSERT_EQ(Word(bytes, 22), 1u);                 /* one sector a FAT, as DOS 1.x had it */
    ASSERT_EQ((unsigned char)bytes[512], 0xFEu);
    for (size_t i = 11; i < 36; i++)                /* the geometry cleared */
        bytes[i] = 0;
    WriteBytes(img, bytes);

    std::string out;
    std::vector<std::string> err;
    EXPECT_EQ(DiskInfo(img, &out, &err), 0) << Joined(err);
    EXPECT_EQ(out, Joined(ImageLines));
}

/* A partition table: its first FAT12 or FAT16 partition is listed */
TEST_F(DiskImage, APartitionedImageListsItsFirstFatPartition)
{
    fs::path img = dir / "disk.img";
    std::string bytes(8 * 1024 * 1024, '\0');
    auto Entry = [&](int i, int type, uint32_t start, uint32_t count) {
        size_t at = 446 + 16 * i;
        bytes[at + 4] = (char)type;
        PutWord(&bytes, at + 8, start & 0xFFFF);
        PutWord(&bytes, at + 10, start >> 16);
        PutWord(&bytes, at + 12, count & 0xFFFF);
        PutWord(&bytes, at + 14, count >> 16);
    };
    bytes[0] = (char)0xEB;                          /* boot code that begins like a boot sector */
    bytes[1] = 0x63;
    bytes[2] = (char)0x90;
    Entry(0, 0x83, 64, 1024);                       /* a Linux partition first */
    Entry(1, 0x06, 2048, 8192);                     /* then FAT16 */
    bytes[510] = 0x55;
    bytes[511] = (char)0xAA;
    WriteBytes(img, bytes);
    Make(img, 4096, "-F 16 -s 1", 2048L * 512);

    std::string out;
    std::vector<std::string> err;
    EXPECT_EQ(DiskInfo(img, &out, &err), 0) << Joined(err);
    EXPECT_EQ(out, Joined(ImageLines));
}

/* Bad input: one line on standard error that names the file and says
   why, status 2; a short image that holds its whole root folder is
   listed. */
TEST_F(DiskImage, BadInputIsRefusedNamingTheFile)
{
    fs::path good = dir / "good.img";
    Make(good, 1440, "");
    const std::string image = ReadBytes(good);
    /* 1.44 MB: 1 reserved sector, 2 FATs of 9 sectors, 224 root entries:
       the root folder is sectors 19 to 32 */
    const size_t rootEnd = 33 * 512;
    ASSERT_EQ(Word(image, 14), 1u);
    ASSERT_EQ(Word(image, 22), 9u);
    ASSERT_EQ(Word(image, 17), 224u);

    std::string impossible = image;
    PutWord(&impossible, 11, 300);                  /* 300 bytes a sector */
    std::string farFat = image.substr(0, 4096);
    PutWord(&farFat, 14, 100);                      /* the FAT behind 100 reserved sectors */

    std::string farPartition(1024, '\0');           /* FAT12 at sector 100 of a 2-sector file */
    farPartition[446 + 4] = 0x01;
    farPartition[446 + 8] = 100;
    farPartition[510] = 0x55;
    farPartition[511] = (char)0xAA;
    fs::path fat32 = dir / "fat32.img";
    Shell(Quote(Tool("mkfs.fat")) + " -C -F 32 " + Quote(fat32.string()) + " 40000 >/dev/null");

    /* the boot sectors of exFAT and NTFS on a volume of 1.44 MB: their
       name after the jump, fields where FAT keeps its geometry that
       mean something else (exFAT: none at all, up to offset 64; NTFS:
       no reserved sector, no FAT, the size in 64 bits at 40) */
    std::string exfat(2880 * 512, '\0');
    memcpy(&exfat[0], "\xEB\x76\x90" "EXFAT   ", 11);
    PutWord(&exfat, 72, 2880);                      /* the volume's sectors */
    PutWord(&exfat, 80, 24);                        /* the FAT at sector 24 */
    PutWord(&exfat, 84, 8);
    PutWord(&exfat, 88, 32);                        /* the clusters from sector 32 */
    PutWord(&exfat, 92, 356);
    PutWord(&exfat, 96, 4);                         /* the root folder's cluster */
    PutWord(&exfat, 104, 0x0100);                   /* revision 1.00 */
    exfat[108] = 9;                                 /* 512 bytes a sector */
    exfat[109] = 3;                                 /* 8 sectors a cluster */
    exfat[110] = 1;                                 /* one FAT */
    exfat[111] = (char)0x80;
    exfat[510] = 0x55;
    exfat[511] = (char)0xAA;
    std::string ntfs(2880 * 512, '\0');
    memcpy(&ntfs[0], "\xEB\x52\x90" "NTFS    ", 11);
    PutWord(&ntfs, 11, 512);
    ntfs[13] = 8;
    ntfs[21] = (char)0xF8;
    PutWord(&ntfs, 24, 63);
    PutWord(&ntfs, 26, 255);
    ntfs[36] = (char)0x80;
    ntfs[38] = (char)0x80;
    PutWord(&ntfs, 40, 2879);
    PutWord(&ntfs, 48, 4);                          /* the MFT's cluster */
    PutWord(&ntfs, 56, 179);
    ntfs[64] = (char)0xF6;
    ntfs[68] = 1;
    ntfs[510] = 0x55;
    ntfs[511] = (char)0xAA;

    struct Case { const char* name; std::string bytes; const char* why; };
    const Case cases[] = {
        { "empty.img",      "",                                   "the file is empty" },
        { "picture.img",    Repeat("\x89PNG\r\n\x1a\n", 200),     "it holds no FAT12, FAT16, ProDOS, DOS 3.3, Amiga, Commodore 64 or HFS file system" },
        { "tiny.img",       image.substr(0, 100),                 "the file is too short to hold a boot sector" },
        { "impossible.img", impossible,                           "its boot sector gives an impossible sector size" },
        { "farfat.img",     farFat,                               "its FAT lies beyond the end of the file" },
        { "cut.img",        image.substr(0, rootEnd - 32),        "its root folder lies beyond the end of the file" },
        { "parted.img",     farPartition,                         "its partition's boot sector lies beyond the end of the file" },
        { "fat32.img",      ReadBytes(fat32),                     "it holds a FAT32 file system, not FAT12 or FAT16" },
        { "exfat.img",      exfat,                                "it holds an exFAT file system, not FAT12 or FAT16" },
        { "ntfs.img",       ntfs,                                 "it holds an NTFS file system, not FAT12 or FAT16" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        fs::path p = dir / c.name;
        WriteBytes(p, c.bytes);
        std::string out;
        std::vector<std::string> err;
        EXPECT_EQ(DiskInfo(p, &out, &err), 2);
        EXPECT_EQ(out, "");
        ASSERT_EQ(err.size(), 1u);
        EXPECT_EQ(err[0], "quenlo: " + p.string() + ": not a diskette image that Quenlo can read: " + c.why);
    }

    fs::path shortImg = dir / "short.img";
    WriteBytes(shortImg, image.substr(0, rootEnd));
    std::string out;
    std::vector<std::string> err;
    EXPECT_EQ(DiskInfo(shortImg, &out, &err), 0) << Joined(err);
    EXPECT_EQ(out, Joined(ImageLines));

    fs::path missing = dir / "missing.img";
    EXPECT_EQ(DiskInfo(missing, &out, &err), 2);
    ASSERT_EQ(err.size(), 1u);
    EXPECT_EQ(err[0], "quenlo: " + missing.string() + ": " + strerror(ENOENT));
}

/* A FIFO is refused at once, by the command line and by the call the
   editor's image dialog and a drop make: it is no file of a diskette,
   and nothing would ever come through it. (The deadline only keeps a
   program that waits from holding the test for good.) */
TEST_F(DiskImage, AFifoIsRefusedWithoutWaiting)
{
    fs::path fifo = dir / "fifo.img";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0) << strerror(errno);
    std::string out;
    std::vector<std::string> err;
    EXPECT_EQ(DiskInfo(fifo, &out, &err, "timeout 30 "), 2) << "124: it waited on the FIFO";
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, std::vector<std::string>{ "quenlo: " + fifo.string() + ": not a diskette image that Quenlo can read: it is not a file" });

    /* the call itself, in a child that the alarm ends if it waits */
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        alarm(30);
        char why[100] = "";
        int d = OpenDiskImage(fifo.c_str(), why, sizeof why);
        _exit(d == -1 && strcmp(why, "it is not a file") == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << "the call waited on the FIFO";
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << "the FIFO was not refused as no file";
}

/* A file that cannot be read says so, with the system's reason, and
   is not judged as an image: on the command line and in the editor */
TEST_F(DiskImage, AnUnreadableImageSaysOnlyThatItCannotBeRead)
{
    fs::path img = dir / "locked.img";
    Make(img, 720, "");
    ASSERT_EQ(chmod(img.c_str(), 0), 0);
    OwnerOnly owner;
    if (!owner.Holds() || !OwnerRunWorks())
        GTEST_SKIP() << "root here cannot give up the capabilities that read any file";

    std::string out;
    std::vector<std::string> err;
    EXPECT_EQ(DiskInfo(img, &out, &err, AsOwner()), 2);
    EXPECT_EQ(out, "");
    ASSERT_EQ(err.size(), 1u);
    EXPECT_EQ(err[0], "quenlo: " + img.string() + ": the file cannot be read: " + strerror(EACCES));

    char why[100] = "";
    EXPECT_EQ(OpenDiskImage(img.c_str(), why, sizeof why), DISKIMAGE_UNREADABLE);
    EXPECT_STREQ(why, strerror(EACCES));

    RunEditor(IndxQC, {
        [&](HWND dlg) {
            TestModalStep ok;
            ok.answer = IDOK;
            TestModalScript({ ok });
            EXPECT_TRUE(TestDropFiles(GetDlgItem(dlg, 252), { img.string() }));
            std::vector<TestModalStep> seen = TestModalScriptEnd();
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0].text, "locked.img cannot be read: " + std::string(strerror(EACCES)) + ".");
            EXPECT_TRUE(ListItems(dlg, 252).empty());
        },
    });
}

/* --disk-info on a folder gives the lines the editor's list shows
   for a drive: a file named [br] is a file, a name with a character
   windows-1252 cannot hold keeps its length and its date, and so does
   one with control characters, each shown as one "?". */
TEST_F(DiskImage, AFolderListsAsADriveDoes)
{
    fs::path medium = dir / "medium";
    fs::create_directories(medium);
    WriteWhole(medium / "[br]", "x");
    SetWriteTime(medium / "[br]", 2010, 8, 9, 10, 11, 12);
    WriteWhole(medium / "\xCE\xA9mega \xF0\x9F\x98\x80.txt", "x");     /* Greek omega, an emoji */
    SetWriteTime(medium / "\xCE\xA9mega \xF0\x9F\x98\x80.txt", 2003, 3, 30, 4, 0, 2);
    WriteWhole(medium / "caf\xC3\xA9.txt", "x");                       /* é: windows-1252 has it */
    SetWriteTime(medium / "caf\xC3\xA9.txt", 1995, 3, 7, 14, 5, 9);
    /* a line feed, an escape that clears the terminal, DEL, a C1 control */
    const char* const controlled[] = { "two\nlines.txt", "esc\x1B[2J.txt", "del\x7F.txt", "next\xC2\x85line.txt" };
    for (const char* name : controlled)
    {
        WriteWhole(medium / name, "x");
        SetWriteTime(medium / name, 2001, 1, 1, 0, 15, 0);
    }
    std::map<std::string, std::string> want = {
        { "[br]", "[br] 8/9/10 10:11:12 AM " },
        { "\xCE\xA9mega \xF0\x9F\x98\x80.txt", "?mega ?.txt 3/30/03 4:00:02 AM " },
        { "caf\xC3\xA9.txt", "caf\xC3\xA9.txt 3/7/95 2:05:09 PM " },   /* the terminal's UTF-8 */
        { "two\nlines.txt", "two?lines.txt 1/1/01 12:15:00 AM " },
        { "esc\x1B[2J.txt", "esc?[2J.txt 1/1/01 12:15:00 AM " },
        { "del\x7F.txt", "del?.txt 1/1/01 12:15:00 AM " },
        { "next\xC2\x85line.txt", "next?line.txt 1/1/01 12:15:00 AM " },
    };
    std::string expected;
    for (const auto& e : fs::directory_iterator(medium))
        expected += want[e.path().filename().string()] + "\n";

    std::string out;
    std::vector<std::string> err;
    EXPECT_EQ(DiskInfo(medium, &out, &err), 0) << Joined(err);
    EXPECT_EQ(out, expected);
}

/* A folder that may be read but not searched gives its names and
   nothing about them: it is refused, named, whether it holds entries
   or not, as one that cannot be read at all is. */
TEST_F(DiskImage, AFolderThatCannotBeSearchedIsRefused)
{
    OwnerOnly owner;
    if (!owner.Holds() || !OwnerRunWorks())
        GTEST_SKIP() << "root here cannot give up the capabilities that search any folder";
    struct Case { const char* name; mode_t mode; bool empty; };
    const Case cases[] = {
        { "readable", 0444, false },
        { "readable, empty", 0444, true },
        { "closed", 0, false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        fs::path folder = dir / c.name;
        fs::create_directories(folder);
        if (!c.empty)
            for (const char* name : { "ONE.TXT", "TWO.TXT" })
                WriteWhole(folder / name, "x");
        ASSERT_EQ(chmod(folder.c_str(), c.mode), 0);
        struct Reopen
        {
            const fs::path& folder;
            ~Reopen() { chmod(folder.c_str(), 0755); }     /* so that the test's folder can be removed */
        } reopen{ folder };

        std::string out;
        std::vector<std::string> err;
        EXPECT_EQ(DiskInfo(folder, &out, &err, AsOwner()), 2);
        EXPECT_EQ(out, "");
        ASSERT_EQ(err.size(), 1u);
        EXPECT_EQ(err[0], "quenlo: " + folder.string() + ": the folder cannot be read");

        struct find_t f;
        EXPECT_EQ(_dos_findfirst((folder.string() + "/*.*").c_str(), _A_HIDDEN | _A_SYSTEM | _A_SUBDIR, &f),
                  (unsigned)ERROR_PATH_NOT_FOUND);
    }
}

/* Names as the image stores them, written into the root folder of a
   fresh 1.44 MB diskette: control characters in long and 8.3 names
   are one "?" each, on the terminal, in list 252 and in field 238; the
   small-letter flags lower the letters of code page 850, as mtools
   shows them. */
TEST_F(DiskImage, StoredNamesAreShownWithoutControlsAndInSmallLetters)
{
    fs::path img = dir / "names.img";
    Shell(Quote(Tool("mkfs.fat")) + " -C " + Quote(img.string()) + " 1440 >/dev/null");
    std::string bytes = ReadBytes(img);
    ASSERT_EQ(Word(bytes, 14), 1u);                 /* the root folder at sector 19 */
    ASSERT_EQ(Word(bytes, 22), 9u);
    size_t next = 19 * 512;
    const unsigned time = (14 << 11) | (5 << 5) | 4, date = ((1995 - 1980) << 9) | (3 << 5) | 7;
    auto Short = [&](const char* name11, unsigned flags) {
        memcpy(&bytes[next], name11, 11);
        bytes[next + 11] = 0x20;
        bytes[next + 12] = (char)flags;
        PutWord(&bytes, next + 22, time);
        PutWord(&bytes, next + 24, date);
        next += 32;
    };
    /* the pieces of a long name (at most 13 units here: one piece) */
    auto Long = [&](const std::u16string& name, const char* name11) {
        unsigned char sum = 0;
        for (int i = 0; i < 11; i++)
            sum = (unsigned char)(((sum & 1) << 7) + (sum >> 1) + (unsigned char)name11[i]);
        std::u16string units = name;
        ASSERT_LE(units.size(), 13u);
        if (units.size() < 13)
            units.push_back(0);
        units.resize(13, 0xFFFF);
        static const int at[13] = { 1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30 };
        bytes[next] = 0x41;
        bytes[next + 11] = 0x0F;
        bytes[next + 13] = (char)sum;
        for (int k = 0; k < 13; k++)
            PutWord(&bytes, next + at[k], units[k]);
        next += 32;
    };
    Long(u"two\nlines.txt", "TWOLIN~1TXT");
    Short("TWOLIN~1TXT", 0);
    Long(u"bel\a del\x7F\u0085", "BELDEL~1   ");
    Short("BELDEL~1   ", 0);
    Short("\x1B[2J    TXT", 0);                     /* clears a terminal */
    Short("DEL\x7F    TXT", 0);
    Short("CAF\x90    TXT", 0x18);                  /* code page 850: E acute */
    Short("\x8E\x99\x9A\xE6    \xD4\xA5\xE1", 0x18);   /* A, O, U umlaut, micro; E grave, N tilde, sharp s */
    Short("HALF\x90   \x90\x90\x90", 0x08);         /* the name part only */
    WriteBytes(img, bytes);

    struct Line { const char* terminal; const char* list; };  /* UTF-8; windows-1252 */
    const Line lines[] = {
        { "two?lines.txt",                      "two?lines.txt" },
        { "bel? del??",                         "bel? del??" },
        { "?[2J.TXT",                           "?[2J.TXT" },
        { "DEL?.TXT",                           "DEL?.TXT" },
        { "caf\xC3\xA9.txt",                    "caf\xE9.txt" },
        { "\xC3\xA4\xC3\xB6\xC3\xBC\xC2\xB5.\xC3\xA8\xC3\xB1\xC3\x9F", "\xE4\xF6\xFC\xB5.\xE8\xF1\xDF" },
        { "half\xC3\xA9.\xC3\x89\xC3\x89\xC3\x89",  "half\xE9.\xC9\xC9\xC9" },
    };
    const std::string when = " 3/7/95 2:05:08 PM ";
    std::vector<std::string> terminal, list;
    for (const Line& l : lines)
    {
        terminal.push_back(l.terminal + when);
        list.push_back(l.list + when);
    }

    std::string out;
    std::vector<std::string> err;
    EXPECT_EQ(DiskInfo(img, &out, &err), 0) << Joined(err);
    EXPECT_EQ(out, Joined(terminal));

    /* mtools lowers the same letters (its own listing keeps control
       characters as they are, so only the small letters are compared) */
    std::map<std::string, std::string> mtools;
    for (const std::string& l : Lines(Shell(Quote(Tool("mdir")) + " " + Img(img, 0) + " ::")))
    {
        std::stringstream words(l);
        std::string name, ext;
        if (words >> name >> ext)
            mtools[name + "." + ext] = l;
    }
    for (size_t i = 4; i < std::size(lines); i++)
        EXPECT_EQ(mtools.count(lines[i].terminal), 1u) << lines[i].terminal << " is not in mdir's listing";

    RunEditor(IndxQC, {
        [&](HWND dlg) {
            TestModalScript({});
            EXPECT_TRUE(TestDropFiles(GetDlgItem(dlg, 252), { img.string() }));
            EXPECT_TRUE(TestModalScriptEnd().empty());
            EXPECT_EQ(ListItems(dlg, 252), list);
            EXPECT_EQ(TextOf(dlg, 238), list[0]);
        },
    });
}

/* The open image is one more drive: removable, after those of the
   mount table, its files known to the status call and the find
   calls; closed, it is gone. */
TEST_F(DiskImage, AnOpenImageIsAReadOnlyRemovableDrive)
{
    fs::path img = dir / "drive.img";
    Make(img, 1440, "");
    char why[100] = "";
    int d = OpenDiskImage(img.c_str(), why, sizeof why);
    ASSERT_EQ(d, 1) << why;                         /* A: is the root */
    unsigned drives = 0, current = 0;
    _dos_getdrive(&current);
    _dos_setdrive(current, &drives);
    EXPECT_EQ(drives, 2u);
    EXPECT_EQ(GetDriveType(1), (UINT)DRIVE_REMOVABLE);

    FILESTAT st;
    ASSERT_EQ(_stat("B:\\SHORT.TXT", &st), 0);
    EXPECT_EQ(st.mode, (UINT)_S_IFREG);
    EXPECT_EQ(st.size, 9);                          /* "contents\n" */
    struct tm t = {};
    t.tm_year = 95; t.tm_mon = 2; t.tm_mday = 7; t.tm_hour = 14; t.tm_min = 5; t.tm_sec = 8; t.tm_isdst = -1;
    EXPECT_EQ(st.mtime, (int64_t)mktime(&t));
    ASSERT_EQ(_stat("B:\\SUB", &st), 0);
    EXPECT_EQ(st.mode, (UINT)_S_IFDIR);
    EXPECT_NE(_stat("B:\\GONE.TXT", &st), 0);      /* deleted */

    /* only the root folder is read; hidden and system files only when asked */
    struct find_t f;
    EXPECT_EQ(_dos_findfirst("B:\\SUB\\*.*", _A_HIDDEN | _A_SYSTEM | _A_SUBDIR, &f), (unsigned)ERROR_PATH_NOT_FOUND);
    std::vector<std::string> names;
    for (unsigned rc = _dos_findfirst("B:\\*.*", 0, &f); rc == 0; rc = _dos_findnext(&f))
        names.push_back(f.name);
    EXPECT_EQ(names, (std::vector<std::string>{ "A long name.txt", "SHORT.TXT", "lower.txt", "[br]" }));

    CloseDiskImage();
    _dos_setdrive(current, &drives);
    EXPECT_EQ(drives, 1u);
    EXPECT_EQ(GetDriveType(1), 0u);
    EXPECT_NE(_stat("B:\\SHORT.TXT", &st), 0);
}

/* The editor without a removable drive: command 241 asks, the file
   dialog offers diskette images and opens where the last image was
   chosen; each press asks again. */
TEST_F(DiskImage, WithoutADriveTheEditorAsksForAnImage)
{
    fs::path folder = dir / "images";
    fs::create_directories(folder);
    fs::path img = folder / "backup.img";
    Make(img, 1440, "");

    RunEditor(IndxQC, {
        [&](HWND dlg) {
            TestModalStep yes;
            yes.answer = IDYES;
            TestModalStep open;
            open.fileDialog = true;
            open.answer = IDOK;
            open.name = img.string();
            std::vector<std::string> filters;
            open.whileOpen = [&]() { filters = TestFileDialogFilters(); };
            TestModalScript({ yes, open });
            Command(dlg, 241);
            std::vector<TestModalStep> seen = TestModalScriptEnd();
            ASSERT_EQ(seen.size(), 2u);
            EXPECT_FALSE(seen[0].seenFileDialog);
            EXPECT_EQ(seen[0].title, "Disk Info");
            EXPECT_TRUE(seen[1].seenFileDialog);
            ASSERT_FALSE(filters.empty());
            EXPECT_EQ(filters[0], "Diskette images (*.img, *.ima, *.vfd, *.flp, *.dsk, *.st, *.msa, *.po, *.do, *.adf, *.d64, *.image)");
            EXPECT_EQ(ListItems(dlg, 252), ImageLines);
            EXPECT_EQ(TextOf(dlg, 238), ImageLines[0]);

            /* the next press asks again, and the dialog opens in the
               image's folder; cancelled, the list stays */
            TestModalStep cancel;
            cancel.fileDialog = true;
            cancel.answer = IDCANCEL;
            TestModalScript({ yes, cancel });
            Command(dlg, 241);
            seen = TestModalScriptEnd();
            ASSERT_EQ(seen.size(), 2u);
            EXPECT_TRUE(seen[1].seenFileDialog);
            EXPECT_EQ(fs::path(seen[1].folder), folder);
            EXPECT_EQ(ListItems(dlg, 252), ImageLines);

            /* the image drive is gone again, and the working directory stays */
            unsigned drives = 0, current = 0;
            _dos_getdrive(&current);
            _dos_setdrive(current, &drives);
            EXPECT_EQ(drives, 1u);
            EXPECT_EQ(fs::current_path(), dir);
        },
    });
}

/* A drop on the list lists the image at once, drive or not; the next
   press lists the drive again. A bad image says so and changes
   nothing. */
TEST_F(DiskImage, AnImageDroppedOnTheListIsListed)
{
    fs::path img = dir / "dropped.img";
    Make(img, 720, "");
    fs::path bad = dir / "notes.img";
    WriteWhole(bad, Repeat("just some text\n", 100));
    fs::path medium = dir / "medium";
    fs::create_directories(medium);
    WriteWhole(medium / "ON.DSK", "x");
    SetWriteTime(medium / "ON.DSK", 2004, 4, 4, 16, 4, 4);
    Disk("fd0", 1);
    Mounts("/dev/sda / ext4 rw 0 0\n/dev/fd0 " + medium.string() + " vfat rw 0 0\n");

    RunEditor(IndxQC, {
        [&](HWND dlg) {
            TestModalScript({});
            EXPECT_TRUE(TestDropFiles(GetDlgItem(dlg, 252), { img.string() }));
            EXPECT_EQ(ListItems(dlg, 252), ImageLines);
            EXPECT_EQ(TextOf(dlg, 238), ImageLines[0]);
            EXPECT_TRUE(TestModalScriptEnd().empty());

            Command(dlg, 241);
            EXPECT_EQ(ListItems(dlg, 252), std::vector<std::string>{ "ON.DSK 4/4/04 4:04:04 PM " });

            TestModalStep ok;
            ok.answer = IDOK;
            TestModalScript({ ok });
            EXPECT_TRUE(TestDropFiles(GetDlgItem(dlg, 252), { bad.string() }));
            std::vector<TestModalStep> seen = TestModalScriptEnd();
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0].title, "Disk Info");
            EXPECT_EQ(seen[0].text, "notes.img is not a diskette image that Quenlo can read: "
                                    "it holds no FAT12, FAT16, ProDOS, DOS 3.3, Amiga, Commodore 64 or HFS file system.");
            EXPECT_EQ(ListItems(dlg, 252), std::vector<std::string>{ "ON.DSK 4/4/04 4:04:04 PM " });
            EXPECT_EQ(TextOf(dlg, 238), "ON.DSK 4/4/04 4:04:04 PM ");

            /* other controls take no files (the position list takes
               images to fill labels from) */
            EXPECT_FALSE(TestDropFiles(GetDlgItem(dlg, 287), { img.string() }));
            EXPECT_FALSE(TestDropFiles(GetDlgItem(dlg, 248), { img.string() }));
        },
    });
}

}

/* ---- what a disk says about itself: --disk-info --summary ------- */

namespace {

/* The summary's three lines before the listing */
std::string Summary(const std::string& volume, int entries, const std::string& free)
{
    return "volume:" + (volume.empty() ? "" : " " + volume) + "\nentries: " + std::to_string(entries) + "\nfree: " + free + "\n";
}

/* Eleven bytes of a directory entry or the boot sector's label */
void Put11(std::string* bytes, size_t at, const char* text)
{
    std::string t = text;
    t.resize(11, ' ');
    memcpy(&(*bytes)[at], t.data(), 11);
}

/* The root folder's volume entry of a 1.44 MB image made by mkfs.fat
   (sectors 19 to 32) */
size_t VolumeEntry(const std::string& bytes)
{
    for (size_t at = 19 * 512; at < 33 * 512; at += 32)
        if (bytes[at + 11] == 0x08)
            return at;
    ADD_FAILURE() << "no volume entry";
    return 19 * 512;
}

class DiskSummary : public DiskImage
{
protected:
    /* --disk-info with the options given, in the program's time zone */
    int Run(const std::vector<std::string>& args, std::string* out, std::vector<std::string>* err)
    {
        std::string line = "TZ=" + std::string(ProgramTZ) + " " + Quote(QUENLO_PROGRAM) + " --disk-info";
        for (const std::string& a : args)
            line += " " + Quote(a);
        int status = -1;
        fs::path errFile = dir / "stderr";
        *out = Shell(line + " 2>" + Quote(errFile.string()), &status);
        *err = Lines(ReadWhole(errFile));
        return status;
    }
};

/* Labels from the root folder's volume entry and from the boot
   sector, without their padding; the free bytes as mdir counts them */
TEST_F(DiskSummary, ImagesGiveTheirLabelEntriesAndFreeSpace)
{
    struct Case
    {
        const char* name;
        const char* mkfs;                               /* options of mkfs.fat */
        std::function<void(std::string*)> change;       /* on the bytes after the files are in */
        const char* volume;
    };
    const Case cases[] = {
        { "labelled",   "-n DISKLABEL",   nullptr,                                       "DISKLABEL" },
        { "unlabelled", "",               nullptr,                                       "" },          /* "NO NAME" */
        { "long",       "-n 'A LONG NAME'", nullptr,                                     "A LONG NAME" },
        { "boot only",  "-n BOOTONLY",
          [](std::string* b) { (*b)[VolumeEntry(*b)] = (char)0xE5; },                    "BOOTONLY" },
        { "root first", "-n ROOTLABEL",
          [](std::string* b) { Put11(b, 43, "BOOTLABEL"); },                             "ROOTLABEL" },
        { "no signature", "-n ROOTONLY",
          [](std::string* b) { (*b)[38] = 0x28; Put11(b, 43, "IGNORED"); },              "ROOTONLY" },
        { "root NO NAME", "-n 'NO NAME'",
          [](std::string* b) { Put11(b, 43, "FROMBOOT"); },                              "FROMBOOT" },
        { "boot unsigned", "-n BOOTONLY",
          [](std::string* b) { (*b)[VolumeEntry(*b)] = (char)0xE5; (*b)[38] = 0; },      "" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        fs::path img = dir / "summary.img";
        fs::remove(img);
        Shell(Quote(Tool("mkfs.fat")) + " -C " + c.mkfs + " " + Quote(img.string()) + " 1440 >/dev/null");
        Fill(img, 0);
        if (c.change)
        {
            std::string bytes = ReadBytes(img);
            c.change(&bytes);
            WriteBytes(img, bytes);
        }
        std::string free = MdirFreeBytes(img);
        /* 2847 clusters of 512 bytes; the seven files take one each,
           the folder one */
        EXPECT_EQ(free, std::to_string((2847 - 7) * 512));
        for (const std::vector<std::string>& args : { std::vector<std::string>{ img.string(), "--summary" },
                                                      std::vector<std::string>{ "--summary", img.string() } })
        {
            std::string out;
            std::vector<std::string> err;
            EXPECT_EQ(Run(args, &out, &err), 0) << Joined(err);
            EXPECT_EQ(out, Summary(c.volume, 7, free) + Joined(ImageLines));
        }
    }
}

/* A disk filled up: no cluster free; a bigger cluster; FAT16 */
TEST_F(DiskSummary, AFullDiskHasNoRoomLeft)
{
    fs::path img = dir / "full.img";
    Shell(Quote(Tool("mkfs.fat")) + " -C -n FULL " + Quote(img.string()) + " 720 >/dev/null");
    /* 720 KB: 713 clusters of 1024 bytes, all of them one file's */
    WriteWhole(dir / "files" / "big", std::string(713 * 1024, 'x'));
    Shell(Quote(Tool("mcopy")) + " -i " + Quote(img.string()) + " " + Quote((dir / "files" / "big").string()) + " ::BIG.DAT");
    EXPECT_EQ(MdirFreeBytes(img), "0");
    std::string out;
    std::vector<std::string> err;
    EXPECT_EQ(Run({ img.string(), "--summary" }, &out, &err), 0) << Joined(err);
    ASSERT_GE(Lines(out).size(), 4u);
    EXPECT_EQ(out.substr(0, out.find("BIG.DAT")), "volume: FULL\nentries: 1\nfree: 0\n");

    fs::path big = dir / "fat16.img";
    Shell(Quote(Tool("mkfs.fat")) + " -C -F 16 -s 2 -n SIXTEEN " + Quote(big.string()) + " 16384 >/dev/null");
    Fill(big, 0);
    EXPECT_EQ(Run({ "--summary", big.string() }, &out, &err), 0) << Joined(err);
    EXPECT_EQ(out, Summary("SIXTEEN", 7, MdirFreeBytes(big)) + Joined(ImageLines));
}

/* The geometry gives more clusters than the FAT has entries for: no
   entry past the FAT is read, the free space is unknown, and the root
   folder lists as it always has */
TEST_F(DiskSummary, AFatShorterThanItsClustersLeavesTheFreeSpaceUnknown)
{
    fs::path img = dir / "short.img";
    Make(img, 1440, "");
    std::string bytes = ReadBytes(img);
    ASSERT_EQ(Word(bytes, 22), 9u);                 /* 9 sectors: 3072 FAT12 entries */
    PutWord(&bytes, 19, 33 + 4000);                 /* 4000 clusters */
    WriteBytes(img, bytes);
    std::string listing, summary;
    std::vector<std::string> err;
    EXPECT_EQ(Run({ img.string() }, &listing, &err), 0);
    EXPECT_TRUE(err.empty());
    EXPECT_EQ(Run({ img.string(), "--summary" }, &summary, &err), 0);
    EXPECT_TRUE(err.empty());
    /* the seven entries Fill puts there */
    EXPECT_EQ(std::count(listing.begin(), listing.end(), '\n'), 7);
    EXPECT_EQ(summary, "volume: DISKLABEL\nentries: 7\nfree:\n" + listing);
}

/* Only one path, and --summary is no path */
TEST_F(DiskSummary, TheOptionTakesOnePath)
{
    fs::path img = dir / "one.img";
    Make(img, 720, "");
    const std::vector<std::string> wrong[] = {
        { "--summary" },
        { img.string(), img.string(), "--summary" },
        { img.string(), "--summary", img.string() },
    };
    for (const auto& args : wrong)
    {
        std::string out;
        std::vector<std::string> err;
        EXPECT_EQ(Run(args, &out, &err), 2);
        EXPECT_EQ(out, "");
        ASSERT_EQ(err.size(), 1u);
        EXPECT_EQ(err[0], "quenlo: --disk-info takes one path, of a diskette image, a folder or a mount point");
    }
    std::string out;
    std::vector<std::string> err;
    EXPECT_EQ(Run({ img.string() }, &out, &err), 0);
    EXPECT_EQ(out, Joined(ImageLines));             /* without --summary as before */
}

/* A drive: the label udev keeps for its device, escapes decoded; a
   folder: none. The free bytes are statvfs's, which the test reads
   too (another process may write meanwhile, so the two must be near). */
TEST_F(DiskSummary, DrivesTakeUdevsLabelAndFoldersNone)
{
    fs::path medium = dir / "medium";
    fs::create_directories(medium / "SUB");
    WriteWhole(medium / "ONE.TXT", "x");
    WriteWhole(medium / ".hidden", "x");
    Disk("fd0", 1);
    WriteWhole(dir / "sys" / "fd0" / "dev", "2:0\n");
    Disk("sdz", 1);
    Partition("sdz", "sdz1");
    WriteWhole(dir / "sys" / "sdz1" / "dev", "65:145\n");
    fs::path other = dir / "other";
    fs::create_directories(other);
    fs::create_directories(dir / "udev");
    setenv("QUENLO_UDEV_DATA", (dir / "udev").c_str(), 1);
    WriteWhole(dir / "udev" / "b2:0", "S:disk/by-label/MY\\x20DISK\\x2fcaf\\xc3\\xa9\n"
                                      "E:ID_FS_LABEL=MY_DISK_caf\xC3\xA9\n"
                                      "E:ID_FS_LABEL_ENC=MY\\x20DISK\\x2fcaf\\xc3\\xa9\\x5c\n"
                                      "E:ID_FS_TYPE=vfat\n");
    WriteWhole(dir / "udev" / "b65:145", "E:ID_FS_TYPE=vfat\n");      /* no label */
    Mounts("/dev/sda / ext4 rw 0 0\n/dev/fd0 " + medium.string() + " vfat rw 0 0\n/dev/sdz1 " + other.string() + " vfat rw 0 0\n");

    struct Case { fs::path path; const char* volume; int entries; };
    const Case cases[] = {
        { medium,         "MY DISK/caf\xC3\xA9\\", 3 },
        { medium / "SUB", "",                      0 },     /* a folder of the drive, not the drive */
        { other,          "",                      0 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        std::string out;
        std::vector<std::string> err;
        EXPECT_EQ(Run({ "--summary", c.path.string() }, &out, &err), 0) << Joined(err);
        std::vector<std::string> lines = Lines(out);
        ASSERT_EQ(lines.size(), 3u + c.entries);
        EXPECT_EQ(lines[0], std::string("volume:") + (*c.volume ? " " : "") + c.volume);
        EXPECT_EQ(lines[1], "entries: " + std::to_string(c.entries));
        ASSERT_EQ(lines[2].compare(0, 6, "free: "), 0);
        std::string digits = lines[2].substr(6);
        ASSERT_FALSE(digits.empty());
        EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string::npos) << digits;
        struct statvfs vfs;
        ASSERT_EQ(statvfs(c.path.c_str(), &vfs), 0);
        double mine = (double)vfs.f_bavail * vfs.f_frsize, theirs = std::stod(digits);
        EXPECT_LT(std::abs(mine - theirs), 256.0 * 1024 * 1024) << mine << " " << theirs;
    }

    /* through the layer: by drive letter, and the folder itself */
    DISKSUMMARY s;
    ASSERT_TRUE(GetDiskSummary("B:\\", &s));
    EXPECT_EQ(s.label, "MY DISK/caf\xE9\\");        /* windows-1252 */
    EXPECT_EQ(s.entries, 3u);
    EXPECT_TRUE(s.knowsFree);
    ASSERT_TRUE(GetDiskSummary(medium.c_str(), &s));
    EXPECT_EQ(s.label, "MY DISK/caf\xE9\\");
    EXPECT_FALSE(GetDiskSummary((medium / "ONE.TXT").c_str(), &s));
    EXPECT_FALSE(GetDiskSummary("Q:\\", &s));

    /* the image's drive answers for the image */
    fs::path img = dir / "drive.img";
    Make(img, 1440, "");
    char why[100];
    int d = OpenDiskImage(img.c_str(), why, sizeof why);
    ASSERT_EQ(d, 3) << why;
    ASSERT_TRUE(GetDiskSummary("D:\\", &s));
    EXPECT_EQ(s.label, "DISKLABEL");
    EXPECT_EQ(s.entries, 7u);
    EXPECT_EQ(std::to_string(s.freeBytes), MdirFreeBytes(img));
    EXPECT_FALSE(GetDiskSummary("D:\\SUB", &s));
    CloseDiskImage();
    unsetenv("QUENLO_UDEV_DATA");
}

/* ---- Atari ST diskettes ------------------------------------------ */

/* An Atari ST diskette: a FAT volume whose boot sector begins with
   a 68000 branch and lacks the 0x55AA mark; plain and packed */
TEST_F(DiskSummary, AtariDiskettesPlainAndPacked)
{
    fs::path st = dir / "atari.st";
    Shell(Quote(Tool("mformat")) + " -C -f 720 -v ATARIDISK -i " + Quote(st.string()) + " ::");
    Fill(st, 0);
    std::string bytes = ReadBytes(st);
    ASSERT_EQ(bytes.size(), 737280u);               /* 80 tracks, 2 sides, 9 sectors */
    bytes[0] = 0x60;                                /* BRA.S over the boot sector's fields */
    bytes[1] = 0x38;
    bytes[510] = bytes[511] = 0;
    WriteBytes(st, bytes);
    std::string free = MdirFreeBytes(st);
    EXPECT_EQ(free, std::to_string((713 - 7) * 1024));

    fs::path msa = dir / "atari.msa";
    std::string packed = PackMsa(bytes, 9, 2);
    EXPECT_LT(packed.size(), bytes.size() / 4);     /* mostly runs */
    WriteBytes(msa, packed);
    fs::path rawMsa = dir / "raw.msa";              /* every track stored as it is */
    std::string raw;
    for (unsigned v : { 0x0E0Fu, 9u, 1u, 0u, 79u })
        raw += std::string{ (char)(v >> 8), (char)(v & 0xFF) };
    for (size_t t = 0; t < 160; t++)
        raw += std::string{ (char)(4608 >> 8), (char)(4608 & 0xFF) } + bytes.substr(t * 4608, 4608);
    WriteBytes(rawMsa, raw);

    /* and packed by the emulator's own converter, which also unpacks
       the test's packing to the very bytes it was made from */
    /* (its conversion ends with status 1 even when it succeeded, so
       the file it writes is what counts) */
    auto Convert = [&](const fs::path& from, const fs::path& to) {
        int status = 0;
        std::string said = Shell(Quote(Tool("hmsa")) + " " + Quote(from.string()) + " 2>&1", &status);
        EXPECT_TRUE(fs::exists(to)) << said;
    };
    fs::path hatari = dir / "hatari.st";
    WriteBytes(hatari, bytes);
    fs::path hatariMsa = dir / "hatari.msa";
    Convert(hatari, hatariMsa);
    fs::create_directories(dir / "back");
    fs::copy_file(msa, dir / "back" / "atari.msa");
    Convert(dir / "back" / "atari.msa", dir / "back" / "atari.st");
    EXPECT_TRUE(ReadBytes(dir / "back" / "atari.st") == bytes);

    for (const fs::path& p : { st, msa, rawMsa, hatariMsa })
    {
        SCOPED_TRACE(p.filename());
        std::string out;
        std::vector<std::string> err;
        EXPECT_EQ(Run({ p.string(), "--summary" }, &out, &err), 0) << Joined(err);
        EXPECT_EQ(out, Summary("ATARIDISK", 7, free) + Joined(ImageLines));
        EXPECT_EQ(Run({ p.string() }, &out, &err), 0) << Joined(err);
        EXPECT_EQ(out, Joined(ImageLines));
    }

    RunEditor(IndxQC, {
        [&](HWND dlg) {
            TestModalScript({});
            EXPECT_TRUE(TestDropFiles(GetDlgItem(dlg, 252), { msa.string() }));
            EXPECT_TRUE(TestModalScriptEnd().empty());
            EXPECT_EQ(ListItems(dlg, 252), ImageLines);
        },
    });
}

/* The emulator's blank diskettes of every size, plain and packed:
   Atari boot sectors (no 0x55AA mark, no DOS jump), no label, no
   entry, the free space mdir counts */
TEST_F(DiskSummary, TheEmulatorsBlankDiskettesOfEverySize)
{
    struct Size { const char* name; unsigned sectors; };
    const Size sizes[] = { { "SS", 9 }, { "DS", 9 }, { "HD", 18 }, { "ED", 36 } };
    for (const Size& z : sizes)
    {
        SCOPED_TRACE(z.name);
        fs::path folder = dir / z.name;
        fs::create_directories(folder);
        Shell("cd " + Quote(folder.string()) + " && " + Quote(Tool("hmsa")) + " blank.st " + z.name + " >/dev/null");
        Shell("cd " + Quote(folder.string()) + " && " + Quote(Tool("hmsa")) + " blank.msa " + z.name + " >/dev/null");
        std::string st = ReadBytes(folder / "blank.st");
        ASSERT_GE(st.size(), 512u);
        EXPECT_FALSE((unsigned char)st[510] == 0x55 && (unsigned char)st[511] == 0xAA);
        std::string msa = ReadBytes(folder / "blank.msa");
        ASSERT_GE(msa.size(), 10u);
        EXPECT_EQ((unsigned char)msa[3], z.sectors);
        std::string free = MdirFreeBytes(folder / "blank.st");
        for (const char* file : { "blank.st", "blank.msa" })
        {
            SCOPED_TRACE(file);
            std::string out;
            std::vector<std::string> err;
            EXPECT_EQ(Run({ "--summary", (folder / file).string() }, &out, &err), 0) << Joined(err);
            EXPECT_EQ(out, Summary("", 0, free));
        }
    }
}

/* Damaged packed images, each refused naming what is wrong */
TEST_F(DiskSummary, DamagedPackedImagesAreRefused)
{
    fs::path st = dir / "atari.st";
    Shell(Quote(Tool("mformat")) + " -C -f 720 -v ATARIDISK -i " + Quote(st.string()) + " ::");
    const std::string good = PackMsa(ReadBytes(st), 9, 2);
    auto Header = [&](size_t word, unsigned v) {
        std::string s = good;
        s[word * 2] = (char)(v >> 8);
        s[word * 2 + 1] = (char)(v & 0xFF);
        return s;
    };
    /* the first track's length and data, and the place of its first run */
    const size_t length0 = (unsigned char)good[10] << 8 | (unsigned char)good[11];
    const size_t run = good.find('\xE5', 12);
    ASSERT_LT(run, 12 + length0);
    std::string overflow = good;                    /* a run of 60000 bytes in a track of 4608 */
    overflow[run + 2] = (char)(60000 >> 8);
    overflow[run + 3] = (char)(60000 & 0xFF);
    std::string shortRun = good;                    /* a run of one byte: the track ends short */
    shortRun[run + 2] = 0;
    shortRun[run + 3] = 1;
    std::string longTrack = good;                   /* a length beyond the track's 4608 bytes */
    longTrack[10] = (char)(5000 >> 8);
    longTrack[11] = (char)(5000 & 0xFF);
    std::string openRun = good.substr(0, 10);       /* the track ends inside a run */
    openRun += std::string("\x00\x03\xE5\x00\x10", 5);

    struct Case { const char* name; std::string bytes; std::string why; };
    const Case cases[] = {
        { "header",    good.substr(0, 7),               "its MSA header is cut short" },
        { "sectors",   Header(1, 0),                    "its MSA header gives an impossible number of sectors per track" },
        { "many",      Header(1, 37),                   "its MSA header gives an impossible number of sectors per track" },
        { "sides",     Header(2, 2),                    "its MSA header gives an impossible number of sides" },
        { "last",      Header(4, 86),                   "its MSA header gives an impossible first or last track" },
        { "order",     Header(3, 80),                   "its MSA header gives an impossible first or last track" },
        { "first",     Header(3, 1),                    "its MSA image begins after track 0, which holds the boot sector" },
        { "overflow",  overflow,                        "its MSA track 0 side 0 has a run that unpacks beyond the track's size" },
        { "short",     shortRun,                        "its MSA track 0 side 0 unpacks to less than the track's size" },
        { "length",    longTrack,                       "its MSA track 0 side 0 gives a length beyond the track's size" },
        { "open run",  openRun,                         "its MSA track 0 side 0 ends inside a run" },
        { "cut",       good.substr(0, good.size() - 3), "its MSA track 79 side 1 is cut short" },
        { "missing",   good.substr(0, 12 + length0),    "its MSA track 0 side 1 is missing" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        fs::path p = dir / "bad.msa";
        WriteBytes(p, c.bytes);
        std::string out;
        std::vector<std::string> err;
        EXPECT_EQ(Run({ p.string(), "--summary" }, &out, &err), 2);
        EXPECT_EQ(out, "");
        ASSERT_EQ(err.size(), 1u);
        EXPECT_EQ(err[0], "quenlo: " + p.string() + ": not a diskette image that Quenlo can read: " + c.why);
    }
}

}
