/*-----------------------------------------------------------------
   diskimage_test.cpp -- disk information from diskette images that
                         the test makes with mkfs.fat and mtools:
                         every size, DOS 1.x geometry, a partitioned
                         image, bad input, the editor's question and
                         file dialog, a drop on the list, and
                         quenlo --disk-info

   The images are filled under TZ=UTC0, so that mcopy -m stores each
   file's time as the test wrote it; the program then runs in central
   European time, where 2:30 on 30 March 2003 does not exist (the
   clocks went from 2:00 to 3:00): the listing must still show 2:30.
  -----------------------------------------------------------------*/
#include "setsrun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

const char* const ProgramTZ = "CET-1CEST,M3.5.0,M10.5.0/3";

/* A program of dosfstools or mtools: on the PATH, or where the
   system's tools are installed (mkfs.fat lives in /usr/sbin). */
std::string Tool(const std::string& name)
{
    std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    path += ":/usr/sbin:/sbin";
    std::stringstream dirs(path);
    std::string d;
    while (std::getline(dirs, d, ':'))
        if (!d.empty() && access((d + "/" + name).c_str(), X_OK) == 0)
            return d + "/" + name;
    ADD_FAILURE() << name << " is missing: scripts/install-deps --tests installs it";
    return name;
}

std::string Quote(const std::string& s)
{
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

/* Runs a command line under TZ=UTC0 and gives its standard output */
std::string Shell(const std::string& command, int* status = nullptr)
{
    std::string out;
    FILE* p = popen(("TZ=UTC0 " + command).c_str(), "r");
    if (!p)
    {
        ADD_FAILURE() << "cannot run " << command;
        return out;
    }
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    int rc = pclose(p);
    int code = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    if (status)
        *status = code;
    else
        EXPECT_EQ(code, 0) << command << "\n" << out;
    return out;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string l;
    while (std::getline(in, l))
        out.push_back(l);
    return out;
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

    /* The program's --disk-info on path: its status, output and errors */
    int DiskInfo(const fs::path& path, std::string* out, std::vector<std::string>* err)
    {
        int status = -1;
        fs::path errFile = dir / "stderr";
        *out = Shell("TZ=" + std::string(ProgramTZ) + " " + Quote(QUENLO_PROGRAM) + " --disk-info " + Quote(path.string())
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

    struct Case { const char* name; std::string bytes; const char* why; };
    const Case cases[] = {
        { "empty.img",      "",                                   "the file is empty" },
        { "picture.img",    Repeat("\x89PNG\r\n\x1a\n", 200),     "it holds no FAT12 or FAT16 file system" },
        { "tiny.img",       image.substr(0, 100),                 "the file is too short to hold a boot sector" },
        { "impossible.img", impossible,                           "its boot sector gives an impossible sector size" },
        { "farfat.img",     farFat,                               "its FAT lies beyond the end of the file" },
        { "cut.img",        image.substr(0, rootEnd - 32),        "its root folder lies beyond the end of the file" },
        { "parted.img",     farPartition,                         "its partition's boot sector lies beyond the end of the file" },
        { "fat32.img",      ReadBytes(fat32),                     "it holds a FAT32 file system, not FAT12 or FAT16" },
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

/* --disk-info on a folder gives the lines the editor's list shows
   for a drive: a file named [br] is a file, a name with a character
   windows-1252 cannot hold keeps its length and its date. */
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
    std::map<std::string, std::string> want = {
        { "[br]", "[br] 8/9/10 10:11:12 AM " },
        { "\xCE\xA9mega \xF0\x9F\x98\x80.txt", "?mega ?.txt 3/30/03 4:00:02 AM " },
        { "caf\xC3\xA9.txt", "caf\xC3\xA9.txt 3/7/95 2:05:09 PM " },   /* the terminal's UTF-8 */
    };
    std::string expected;
    for (const auto& e : fs::directory_iterator(medium))
        expected += want[e.path().filename().string()] + "\n";

    std::string out;
    std::vector<std::string> err;
    EXPECT_EQ(DiskInfo(medium, &out, &err), 0) << Joined(err);
    EXPECT_EQ(out, expected);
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
            EXPECT_EQ(filters[0], "Diskette images (*.img, *.ima, *.vfd, *.flp, *.dsk)");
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
                                    "it holds no FAT12 or FAT16 file system.");
            EXPECT_EQ(ListItems(dlg, 252), std::vector<std::string>{ "ON.DSK 4/4/04 4:04:04 PM " });
            EXPECT_EQ(TextOf(dlg, 238), "ON.DSK 4/4/04 4:04:04 PM ");

            /* other controls take no files */
            EXPECT_FALSE(TestDropFiles(GetDlgItem(dlg, 201), { img.string() }));
        },
    });
}

}
