/*-----------------------------------------------------------------
   diskfill_test.cpp -- labels filled from diskette images that the
                        test makes with mkfs.fat and mtools: the lines
                        of each kind of disk on sheets of every shape
                        (hidden line slots, turned lines, short first
                        lines), and quenlo --make-set with images and
                        with an .m3u playlist, its errors, the set it
                        writes read back from the format and printed

   Every expected line is written out here; only the free kilobytes
   come from mdir, which counts them on its own.
  -----------------------------------------------------------------*/
#include "setsrun.h"
#include "sets/imagetools.h"

#include "labels/diskfill.h"

#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

using imagetools::Lines;
using imagetools::Tool;

/* Runs a command line under MTOOLS_SKIP_CHECK=1 and gives its standard output */
std::string Shell(const std::string& command, int* status = nullptr)
{
    return imagetools::Run("MTOOLS_SKIP_CHECK=1", command, status);
}

short Layout(const char* code)
{
    for (short k = 0; k < NUMLAYOUTS; k++)
        if (std::strcmp(Sheets[k].code, code) == 0)
            return k;
    ADD_FAILURE() << "no sheet " << code;
    return 0;
}

/* The free kilobytes mdir counts on the image */
std::string MdirKB(const fs::path& img)
{
    std::string bytes = imagetools::MdirFreeBytes(img);
    return bytes.empty() ? "" : std::to_string(std::stoull(bytes) / 1024);
}

/* An image of kb kilobytes made by mkfs.fat (label "" for none), with
   the files (a name ending in '\' is made a folder), in this order */
fs::path MakeImage(const fs::path& img, int kb, const std::string& label, const std::vector<std::string>& names)
{
    Shell(Quote(Tool("mkfs.fat")) + " -C " + (label.empty() ? "" : "-n " + Quote(label) + " ") + Quote(img.string()) + " "
          + std::to_string(kb) + " >/dev/null");
    WriteWhole(img.parent_path() / "content", "contents\n");
    for (const std::string& n : names)
        if (!n.empty() && n.back() == '\\')
            Shell(Quote(Tool("mmd")) + " -i " + Quote(img.string()) + " " + Quote("::" + n.substr(0, n.size() - 1)));
        else
            Shell(Quote(Tool("mcopy")) + " -i " + Quote(img.string()) + " " + Quote((img.parent_path() / "content").string())
                  + " " + Quote("::" + n));
    return img;
}

/* The image's root volume entry marked deleted: the label is then the
   boot sector's alone (a 1.44 MB image: root folder in sectors 19 to 32) */
void DropVolumeEntry(const fs::path& img)
{
    std::string bytes = ReadWhole(img);
    for (size_t at = 19 * 512; at < 33 * 512; at += 32)
        if (bytes[at + 11] == 0x08)
        {
            bytes[at] = (char)0xE5;
            WriteWhole(img, bytes);
            return;
        }
    ADD_FAILURE() << "no volume entry in " << img;
}

/* The lines of a label of the layout filled from path */
std::vector<std::string> Filled(const char* code, const fs::path& path, int index = 1, int count = 1)
{
    DISKFILL disk;
    std::string why;
    EXPECT_TRUE(ReadDiskFill(path.c_str(), &disk, &why)) << path << ": " << why;
    std::vector<std::string> lines;
    DiskFillLines(Layout(code), disk, index, count, &lines);
    return lines;
}

std::vector<std::string> Names(const char* stem, int n)
{
    std::vector<std::string> out;
    for (int i = 1; i <= n; i++)
        out.push_back(stem + std::to_string(i) + ".TXT");
    return out;
}

const std::string Dots = "\x85";

class DiskFill : public InOwnFolder
{
};

/* Each kind of disk on a SONY label (six lines of 40, none hidden or
   turned): the volume, the entries, "N files, X KB free" last */
TEST_F(DiskFill, EachKindOfDiskOnASixLineLabel)
{
    fs::path labelled = MakeImage(dir / "labelled.img", 1440, "INSTALL1", { "SETUP.EXE", "README.TXT", "DATA\\" });
    fs::path plain = MakeImage(dir / "plain.disk.img", 720, "", { "ONE.TXT" });
    fs::path boot = MakeImage(dir / "boot.img", 1440, "BOOTLABEL", { "A.TXT", "B.TXT" });
    DropVolumeEntry(boot);
    fs::path longer = MakeImage(dir / "long.img", 720, "ELEVENCHARS", { "a_very_long_file_name_for_the_install_disk.txt" });

    /* a full disk: one file of every free byte */
    fs::path full = dir / "full.img";
    Shell(Quote(Tool("mkfs.fat")) + " -C -n FULL " + Quote(full.string()) + " 720 >/dev/null");
    std::string room = MdirKB(full);
    WriteWhole(dir / "big", std::string((size_t)std::stoull(room) * 1024, 'x'));
    Shell(Quote(Tool("mcopy")) + " -i " + Quote(full.string()) + " " + Quote((dir / "big").string()) + " ::BIG.DAT");

    struct Case
    {
        fs::path                 image;
        std::vector<std::string> lines;   /* the last one's free figure from mdir */
        std::string              last;
    };
    const Case cases[] = {
        { labelled, { "INSTALL1", "SETUP.EXE", "README.TXT", "DATA\\", "" }, "3 files, %s KB free" },
        /* no label: the image's name without its (last) extension */
        { plain,    { "plain.disk", "ONE.TXT", "", "", "" },                   "1 files, %s KB free" },
        { boot,     { "BOOTLABEL", "A.TXT", "B.TXT", "", "" },                 "2 files, %s KB free" },
        { full,     { "FULL", "BIG.DAT", "", "", "" },                         "1 files, %s KB free" },
        /* 46 characters in 40: twenty, the mark, nineteen */
        { longer,   { "ELEVENCHARS", "a_very_long_file_nam" + Dots + "he_install_disk.txt", "", "", "" },
                    "1 files, %s KB free" },
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> want = c.lines;
        char last[80];
        snprintf(last, sizeof last, c.last.c_str(), MdirKB(c.image).c_str());
        want.push_back(last);
        EXPECT_EQ(Filled("Sy", c.image), want) << c.image;
    }
    EXPECT_EQ(MdirKB(full), "0");
    EXPECT_EQ(Filled("Sy", full).back(), "1 files, 0 KB free");
}

/* More entries than lines: the last place says how many more; hidden
   line slots take nothing; turned lines take the volume */
TEST_F(DiskFill, SheetsOfEveryShape)
{
    fs::path many = MakeImage(dir / "many.img", 1440, "MANYFILES", Names("F", 12));
    std::string kb = MdirKB(many);
    const std::string last = "12 files, " + kb + " KB free";

    struct Case
    {
        const char*              code;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        /* six lines: four places, three names and "and 9 more" */
        { "Sy", { "MANYFILES", "F1.TXT", "F2.TXT", "F3.TXT", "and 9 more", last } },
        /* MAXELL: slot 1 hidden, nine upright lines */
        { "Ml", { "MANYFILES", "", "F1.TXT", "F2.TXT", "F3.TXT", "F4.TXT", "F5.TXT", "F6.TXT", "and 6 more", last } },
        /* MEMOREX: slots 10 to 12 hidden, 13 and 14 turned */
        { "Mx", { "MANYFILES", "F1.TXT", "F2.TXT", "F3.TXT", "F4.TXT", "F5.TXT", "F6.TXT", "F7.TXT", "and 5 more", last,
                  "", "", "", "MANYFILES", "MANYFILES" } },
        /* KODAK: slots 8 and 9 hidden, 10 turned */
        { "Kd", { "MANYFILES", "F1.TXT", "F2.TXT", "F3.TXT", "F4.TXT", "F5.TXT", "and 7 more", last, "", "", "MANYFILES" } },
        /* VERBATIM: KODAK's label mock-up, the same slots hidden */
        { "Vb", { "MANYFILES", "F1.TXT", "F2.TXT", "F3.TXT", "F4.TXT", "F5.TXT", "and 7 more", last, "", "", "MANYFILES" } },
        { "Bo", { "MANYFILES", "F1.TXT", "F2.TXT", "F3.TXT", "F4.TXT", "F5.TXT", "and 7 more", last, "", "", "MANYFILES" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Filled(c.code, many), c.lines) << c.code;

    /* exactly as many entries as places: no count */
    fs::path four = MakeImage(dir / "four.img", 1440, "FOUR", Names("G", 4));
    EXPECT_EQ(Filled("Sy", four), (std::vector<std::string>{ "FOUR", "G1.TXT", "G2.TXT", "G3.TXT", "G4.TXT",
                                                             "4 files, " + MdirKB(four) + " KB free" }));
}

/* "Disk i of N" on the first line, the volume shortened to leave it
   room (MAXELL's first line holds 24, a turned line the volume alone) */
TEST_F(DiskFill, TheCountOfDisksIsNeverCut)
{
    fs::path img = MakeImage(dir / "count.img", 1440, "LONGVOLNAME", { "A.TXT" });
    EXPECT_EQ(Filled("Ml", img, 2, 3)[0], "LONGVOLNAME Disk 2 of 3");
    EXPECT_EQ(Filled("Sy", img, 1, 1)[0], "LONGVOLNAME");
    EXPECT_EQ(Filled("Kd", img, 3, 3)[0], "LONGVOLNAME Disk 3 of 3");
    EXPECT_EQ(Filled("Kd", img, 3, 3)[10], "LONGVOLNAME");

    DISKFILL disk;
    std::string why;
    ASSERT_TRUE(ReadDiskFill(img.c_str(), &disk, &why));
    disk.volume = "Program Install Disk Alpha";
    std::vector<std::string> lines;
    DiskFillLines(Layout("Ml"), disk, 1, 3, &lines);
    EXPECT_EQ(lines[0], "Progra" + Dots + "Alpha Disk 1 of 3");
    DiskFillLines(Layout("Ml"), disk, 10, 12, &lines);
    EXPECT_EQ(lines[0], "Progr" + Dots + "lpha Disk 10 of 12");
    /* MEMOREX's first line holds 42, its turned lines 36 */
    disk.volume = "A volume text that is far too long for any line";
    DiskFillLines(Layout("Mx"), disk, 1, 2, &lines);
    EXPECT_EQ(lines[0], "A volume text t" + Dots + "g for any line Disk 1 of 2");
    EXPECT_EQ(lines[13], "A volume text that" + Dots + "long for any line");
}

TEST_F(DiskFill, ShorteningKeepsBothEnds)
{
    struct Case { std::string text; size_t limit; std::string want; };
    const Case cases[] = {
        { "ABCDEFGHIJ", 10, "ABCDEFGHIJ" },
        { "ABCDEFGHIJ", 9,  "ABCD" + Dots + "GHIJ" },
        { "ABCDEFGHIJ", 8,  "ABCD" + Dots + "HIJ" },
        { "ABCDEFGHIJ", 2,  "A" + Dots },
        { "ABCDEFGHIJ", 1,  Dots },
        { "ABCDEFGHIJ", 0,  "" },
        { "FOLDERNAME\\", 8, "FOLD" + Dots + "ME\\" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShortenMiddle(c.text, c.limit), c.want) << c.text << " in " << c.limit;
}

/* ---- quenlo --make-set ---------------------------------------------- */

class MakeSet : public InOwnFolder
{
protected:
    void SetUp() override
    {
        InOwnFolder::SetUp();
        data = dir / "data";
    }

    int Run(const std::vector<std::string>& args, std::vector<std::string>* err)
    {
        std::string line = "XDG_DATA_HOME=" + Quote(data.string()) + " " + Quote(QUENLO_PROGRAM) + " --make-set";
        for (const std::string& a : args)
            line += " " + Quote(a);
        int status = -1;
        Shell(line + " 2>" + Quote((dir / "stderr").string()), &status);
        *err = Lines(ReadWhole(dir / "stderr"));
        return status;
    }

    /* The records of the SONY sheet's set list */
    std::vector<std::string> SonyList()
    {
        std::string bytes = ReadWhole(data / "quenlo" / "tavrsony.txt");
        std::vector<std::string> out;
        for (size_t at = 0; at + 80 <= bytes.size(); at += 80)
            out.push_back(std::string(bytes.c_str() + at));
        return out;
    }

    fs::path data;
};

/* The label set read by the test from the format: per position its
   count fields, then the lines back to back */
std::vector<std::vector<std::string>> DecodeSet(const std::string& bytes, int n, int L)
{
    std::vector<std::vector<std::string>> labels;
    size_t at = 0;
    for (int p = 0; p < n; p++)
    {
        std::vector<int> counts;
        for (int j = 0; j < L; j++, at += 2)
        {
            if (at + 2 > bytes.size())
                return {};
            counts.push_back(bytes[at + 1] == '\0' ? bytes[at] - '0' : (bytes[at] - '0') * 10 + (bytes[at + 1] - '0'));
        }
        std::vector<std::string> lines;
        for (int c : counts)
        {
            lines.push_back(bytes.substr(at, (size_t)c));
            at += (size_t)c;
        }
        labels.push_back(lines);
    }
    EXPECT_EQ(at, bytes.size()) << "bytes after the last label";
    return labels;
}

TEST_F(MakeSet, ThreeImagesMakeASetThatPrints)
{
    fs::path d1 = MakeImage(dir / "disk1.img", 1440, "PROGRAM1", { "SETUP.EXE", "README.TXT" });
    fs::path d2 = MakeImage(dir / "disk2.img", 1440, "PROGRAM2", { "DATA1.CAB" });
    fs::path d3 = MakeImage(dir / "disk3.img", 720, "", { "DATA2.CAB", "EXTRAS\\" });
    std::vector<std::string> err;
    ASSERT_EQ(Run({ "install.txt", "--sheet", "SONY", d1.string(), d2.string(), d3.string() }, &err), 0) << err.size();
    EXPECT_TRUE(err.empty());

    /* SONY: ten positions of six lines; an empty line is one blank */
    auto set = DecodeSet(ReadWhole(dir / "install.txt"), 10, 6);
    ASSERT_EQ(set.size(), 10u);
    EXPECT_EQ(set[0], (std::vector<std::string>{ "PROGRAM1 Disk 1 of 3", "SETUP.EXE", "README.TXT", " ", " ",
                                                "2 files, " + MdirKB(d1) + " KB free" }));
    EXPECT_EQ(set[1], (std::vector<std::string>{ "PROGRAM2 Disk 2 of 3", "DATA1.CAB", " ", " ", " ",
                                                "1 files, " + MdirKB(d2) + " KB free" }));
    EXPECT_EQ(set[2], (std::vector<std::string>{ "disk3 Disk 3 of 3", "DATA2.CAB", "EXTRAS\\", " ", " ",
                                                "2 files, " + MdirKB(d3) + " KB free" }));
    for (int p = 3; p < 10; p++)
        EXPECT_EQ(set[(size_t)p], std::vector<std::string>(6, "")) << p;

    /* recorded once in the SONY set list, which the first run made */
    std::string path = (dir / "install.txt").string();
    EXPECT_EQ(SonyList(), std::vector<std::string>{ path });
    EXPECT_TRUE(fs::exists(data / "quenlo" / "dskmaste.txt"));
    ASSERT_EQ(Run({ "install.txt", "--sheet", "Sy", d2.string() }, &err), 0);
    EXPECT_EQ(SonyList(), std::vector<std::string>{ path });
    EXPECT_EQ(DecodeSet(ReadWhole(dir / "install.txt"), 10, 6)[0][0], "PROGRAM2");

    /* and the set prints */
    ASSERT_EQ(Run({ "install.txt", "--sheet", "SONY", d1.string(), d2.string(), d3.string() }, &err), 0);
    int status = -1;
    Shell("XDG_DATA_HOME=" + Quote(data.string()) + " " + Quote(QUENLO_PROGRAM) + " --print install.txt --sheet SONY --pdf "
          + Quote((dir / "install.pdf").string()), &status);
    ASSERT_EQ(status, 0);
    std::string text = Shell("pdftotext " + Quote((dir / "install.pdf").string()) + " -");
    for (const char* want : { "PROGRAM1 Disk 1 of 3", "PROGRAM2 Disk 2 of 3", "disk3 Disk 3 of 3", "SETUP.EXE", "EXTRAS\\" })
        EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
}

/* A playlist: a byte-order mark, CR LF, blank and comment lines,
   #LABEL: and FILE|LABEL, paths from the playlist's own folder */
TEST_F(MakeSet, APlaylistStandsForItsImages)
{
    fs::create_directories(dir / "games" / "disks");
    fs::path a = MakeImage(dir / "games" / "disks" / "a.img", 720, "ALPHA", { "A.TXT" });
    fs::path b = MakeImage(dir / "games" / "disks" / "b.img", 720, "BRAVO", { "B.TXT" });
    fs::path c = MakeImage(dir / "c.img", 720, "CHARLIE", { "C.TXT" });
    WriteWhole(dir / "games" / "set.m3u", "\xEF\xBB\xBF# the game's disks\r\n\r\n#LABEL:Game Disk A\r\n"
                                          "disks/a.img\r\n   \r\n#EXTM3U\r\ndisks/b.img|Game Disk B\r\n");
    std::vector<std::string> err;
    ASSERT_EQ(Run({ "game.txt", "--sheet", "SONY", (dir / "games" / "set.m3u").string(), c.string() }, &err), 0)
        << (err.empty() ? "" : err[0]);
    auto set = DecodeSet(ReadWhole(dir / "game.txt"), 10, 6);
    ASSERT_EQ(set.size(), 10u);
    EXPECT_EQ(set[0][0], "Game Disk A Disk 1 of 3");
    EXPECT_EQ(set[0][1], "A.TXT");
    EXPECT_EQ(set[1][0], "Game Disk B Disk 2 of 3");
    EXPECT_EQ(set[1][1], "B.TXT");
    EXPECT_EQ(set[2][0], "CHARLIE Disk 3 of 3");
}

/* Every error: exit status 2, one line naming what is at fault, and
   no set written (an existing file left as it was) */
TEST_F(MakeSet, ErrorsWriteNothing)
{
    fs::path img = MakeImage(dir / "one.img", 720, "ONE", { "A.TXT" });
    WriteWhole(dir / "notimage.img", std::string(1000, 'z'));
    WriteWhole(dir / "inner.m3u", "one.img\n");
    WriteWhole(dir / "outer.m3u", "one.img\ninner.m3u\n");
    WriteWhole(dir / "missing.m3u", "one.img\nnowhere.img\n");
    WriteWhole(dir / "notes.txt", "somebody's notes\n");
    std::vector<std::string> eleven(11, img.string());

    struct Case
    {
        std::vector<std::string> args;
        const char*              named;   /* what the line must name */
    };
    std::vector<Case> cases = {
        { { "out.txt", "--sheet", "SONY", (dir / "missing.img").string() }, "missing.img" },
        { { "out.txt", "--sheet", "SONY", img.string(), (dir / "notimage.img").string() }, "notimage.img" },
        { { "out.txt", "--sheet", "SONY", (dir / "outer.m3u").string() }, "inner.m3u" },
        { { "out.txt", "--sheet", "SONY", (dir / "missing.m3u").string() }, "nowhere.img" },
        { { "out.txt", "--sheet", "SONY", (dir / "none.m3u").string() }, "none.m3u" },
        { { "out.txt", "--sheet", "NOSUCH", img.string() }, "NOSUCH" },
        { { "out.txt", img.string() }, "--sheet" },
        { { "out.txt", "--sheet", "SONY" }, "image" },
        { { "notes.txt", "--sheet", "SONY", img.string() }, "notes.txt" },
        { { "out.txt", "--sheet", "SONY", "--pdf", img.string() }, "--pdf" },
    };
    Case tooMany = { { "out.txt", "--sheet", "SONY" }, "10 positions" };
    tooMany.args.insert(tooMany.args.end(), eleven.begin(), eleven.end());
    cases.push_back(tooMany);
    /* a set of another sheet is not replaced either */
    std::vector<std::string> err;
    ASSERT_EQ(Run({ "maxell.txt", "--sheet", "MAXELL", img.string() }, &err), 0);
    std::string maxell = ReadWhole(dir / "maxell.txt");
    cases.push_back({ { "maxell.txt", "--sheet", "SONY", img.string() }, "maxell.txt" });

    for (const Case& c : cases)
    {
        std::string shown;
        for (const std::string& a : c.args)
            shown += " " + a;
        EXPECT_EQ(Run(c.args, &err), 2) << shown;
        ASSERT_EQ(err.size(), 1u) << shown;
        EXPECT_EQ(err[0].rfind("quenlo: ", 0), 0u) << err[0];
        EXPECT_NE(err[0].find(c.named), std::string::npos) << shown << "\n" << err[0];
        EXPECT_FALSE(fs::exists(dir / "out.txt")) << shown;
    }
    EXPECT_EQ(ReadWhole(dir / "notes.txt"), "somebody's notes\n");
    EXPECT_EQ(ReadWhole(dir / "maxell.txt"), maxell);
    EXPECT_TRUE(!fs::exists(data / "quenlo" / "tavrsony.txt") || SonyList().empty());
}

}  // namespace

/* ---- in the editor ---------------------------------------------------- */

namespace {

/* The command a menu choice posted, handled now: a step that follows
   could otherwise run inside the file dialog the command opens */
void DispatchPosted()
{
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE))
        DispatchMessage(&m);
}

/* Keys typed, handled now as the editor's loop handles them (its
   keys first): the questions they open are answered inside the step */
void DispatchKeys(HWND dlg)
{
    HACCEL keys = LoadAccelerators(hInstance, "EDITKEYS");
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE))
        if (!TranslateAccelerator(dlg, keys, &m))
            DispatchMessage(&m);
}

class EditorFill : public OwnDrives
{
protected:
    void SetUp() override
    {
        OwnDrives::SetUp();
        ASSERT_TRUE(LabelFilesBootstrap());
        Mounts("/dev/sda / ext4 rw 0 0\n");
    }

    /* The shown label's six lines (SONY) */
    static std::vector<std::string> Shown(HWND dlg)
    {
        std::vector<std::string> lines;
        for (int j = 0; j < 6; j++)
            lines.push_back(TextOf(dlg, 255 + j));
        return lines;
    }

    static std::vector<std::string> Stored(int p)
    {
        std::vector<std::string> lines;
        for (int j = 0; j < StoreLines; j++)
        {
            char line[MAXCHARS];
            ReadLabelLine(p, j, line, sizeof line);
            lines.push_back(line);
        }
        return lines;
    }
};

/* Ctrl+Shift+Insert fills the shown label from the image 252 lists,
   as typing would: the store takes it only with Save This Label, and
   leaving the label asks first */
TEST_F(EditorFill, TheKeyFillsTheShownLabelAsTypingWould)
{
    fs::path img = MakeImage(dir / "tools.img", 1440, "TOOLS", { "EDIT.COM", "SYS\\" });
    const std::vector<std::string> want = { "TOOLS", "EDIT.COM", "SYS\\", "", "", "2 files, " + MdirKB(img) + " KB free" };

    RunEditor(IndxSONY, {
        [&](HWND dlg) {
            TestModalScript({});
            EXPECT_TRUE(TestDropFiles(GetDlgItem(dlg, 252), { img.string() }));
            SetFocus(GetDlgItem(dlg, 258));
            TestTypeKey(VK_INSERT, true, true);
        },
        [&](HWND dlg) {
            EXPECT_TRUE(TestModalScriptEnd().empty());
            EXPECT_EQ(Shown(dlg), want);
            EXPECT_FALSE(IsFilledLabel(0));

            /* moving on asks; No drops the filled text */
            TestModalStep no;
            no.answer = IDNO;
            TestModalScript({ no });
            SelectPosition(dlg, 1);
            std::vector<TestModalStep> seen = TestModalScriptEnd();
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0].text, "Label 1 has changed. Save it?");
            EXPECT_FALSE(IsFilledLabel(0));
            EXPECT_EQ(Shown(dlg), std::vector<std::string>(6, ""));

            /* filled again on label 2, Yes stores it */
            TestTypeKey(VK_INSERT, true, true);
        },
        [&](HWND dlg) {
            EXPECT_EQ(Shown(dlg), want);
            TestModalStep yes;
            yes.answer = IDYES;
            TestModalScript({ yes });
            SelectPosition(dlg, 2);
            std::vector<TestModalStep> seen = TestModalScriptEnd();
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0].text, "Label 2 has changed. Save it?");
            std::vector<std::string> stored = want;
            for (std::string& l : stored)
                if (l.empty())
                    l = " ";
            EXPECT_EQ(Stored(1), stored);
        },
    });
}

/* The context menu of 252: with nothing listed, "Fill Label from Disk"
   lists the removable drive first (its folder's name for the volume,
   statvfs's room); "Fill Label from Image..." asks for an image */
TEST_F(EditorFill, TheListsContextMenu)
{
    fs::path medium = dir / "medium";
    fs::create_directories(medium);
    WriteWhole(medium / "ONLY.TXT", "x");
    Disk("fd0", 1);
    Mounts("/dev/sda / ext4 rw 0 0\n/dev/fd0 " + medium.string() + " vfat rw 0 0\n");
    fs::path img = MakeImage(dir / "chosen.img", 720, "CHOSEN", { "A.TXT" });

    std::vector<std::string> items;
    RunEditor(IndxSONY, {
        [&](HWND dlg) {
            EXPECT_TRUE(ListItems(dlg, 252).empty());
            TestAnswerPopupMenu("Fill Label from Disk\tCtrl+Shift+Ins", &items);
            TestContextMenu(GetDlgItem(dlg, 252));
        },
        [&](HWND dlg) {
            EXPECT_EQ(items, (std::vector<std::string>{ "Fill Label from Disk\tCtrl+Shift+Ins", "Fill Label from Image\x85" }));
            EXPECT_EQ(ListItems(dlg, 252).size(), 1u);
            struct statvfs vfs;
            ASSERT_EQ(statvfs(medium.c_str(), &vfs), 0);
            std::string kb = std::to_string((unsigned long long)vfs.f_bavail * vfs.f_frsize / 1024);
            std::vector<std::string> shown = Shown(dlg);
            EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.end() - 1),
                      (std::vector<std::string>{ "medium", "ONLY.TXT", "", "", "" }));
            /* statvfs's room, in KB: the other tests write on the same
               file system meanwhile, so within a hundredth of it (the
               exact figure is GetDiskSummary's, tested with the drives) */
            ASSERT_EQ(shown.back().rfind("1 files, ", 0), 0u) << shown.back();
            ASSERT_EQ(shown.back().substr(shown.back().size() - 8), " KB free") << shown.back();
            std::string digits = shown.back().substr(9, shown.back().size() - 17);
            ASSERT_EQ(digits.find_first_not_of("0123456789"), std::string::npos) << shown.back();
            EXPECT_NEAR(std::stod(digits), std::stod(kb), std::stod(kb) / 100 + 64) << shown.back();

            TestModalStep open;
            open.fileDialog = true;
            open.answer = IDOK;
            open.name = img.string();
            TestModalScript({ open });
            TestAnswerPopupMenu("Fill Label from Image\x85");
            TestContextMenu(GetDlgItem(dlg, 252));
            DispatchPosted();
            std::vector<TestModalStep> seen = TestModalScriptEnd();
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_TRUE(seen[0].seenFileDialog);
            EXPECT_EQ(Shown(dlg), (std::vector<std::string>{ "CHOSEN", "A.TXT", "", "", "", "1 files, " + MdirKB(img) + " KB free" }));
            /* the menu closed without a choice changes nothing */
            TestAnswerPopupMenu("");
            TestContextMenu(GetDlgItem(dlg, 252));
        },
        [&](HWND dlg) {
            EXPECT_EQ(Shown(dlg)[0], "CHOSEN");
            EXPECT_FALSE(IsFilledLabel(0));
        },
    });
}

/* No drive and nothing listed: the key asks, as 241 does, for an
   image, and fills from it; an image that cannot be read is told */
TEST_F(EditorFill, WithNoDriveTheKeyAsksForAnImage)
{
    fs::path img = MakeImage(dir / "asked.img", 720, "", { "A.TXT" });
    RunEditor(IndxSONY, {
        [&](HWND dlg) {
            TestModalStep yes;
            yes.answer = IDYES;
            TestModalStep open;
            open.fileDialog = true;
            open.answer = IDOK;
            open.name = img.string();
            TestModalScript({ yes, open });
            SetFocus(GetDlgItem(dlg, 255));
            TestTypeKey(VK_INSERT, true, true);
            DispatchKeys(dlg);
            std::vector<TestModalStep> seen = TestModalScriptEnd();
            ASSERT_EQ(seen.size(), 2u);
            EXPECT_EQ(seen[0].title, "Disk Info");
            EXPECT_EQ(Shown(dlg), (std::vector<std::string>{ "asked", "A.TXT", "", "", "", "1 files, " + MdirKB(img) + " KB free" }));
            /* the image went away: told, the lines stay */
            fs::remove(img);
            TestModalStep ok;
            TestModalScript({ ok });
            TestTypeKey(VK_INSERT, true, true);
            DispatchKeys(dlg);
            seen = TestModalScriptEnd();
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0].title, "Fill Label from Disk");
            EXPECT_EQ(seen[0].text.rfind("asked.img cannot be read: ", 0), 0u) << seen[0].text;
            EXPECT_EQ(Shown(dlg)[0], "asked");
        },
    });
}

/* Several images dropped on 201 fill the positions from the one they
   are dropped on, "Disk i of N" on each; the questions of a load come
   first, and a drop that does not fit or cannot be read changes nothing */
TEST_F(EditorFill, ImagesDroppedOnThePositions)
{
    fs::path a = MakeImage(dir / "a.img", 720, "ALPHA", { "A.TXT" });
    fs::path b = MakeImage(dir / "b.img", 720, "BRAVO", { "B.TXT" });
    fs::path c = MakeImage(dir / "c.img", 720, "", { "C.TXT", "D.TXT" });
    auto label = [](const std::string& first, const std::string& entry1, const std::string& entry2, const std::string& last) {
        return std::vector<std::string>{ first, entry1, entry2.empty() ? " " : entry2, " ", " ", last };
    };

    RunEditor(IndxSONY, {
        [&](HWND dlg) {
            /* typed text on label 1: its question, answered No */
            SetWindowText(GetDlgItem(dlg, 255), "typed");
            TestModalStep no;
            no.answer = IDNO;
            TestModalScript({ no });
            EXPECT_TRUE(TestDropFiles(GetDlgItem(dlg, 201), { a.string(), b.string(), c.string() }, 2));
        },
        [&](HWND dlg) {
            std::vector<TestModalStep> seen = TestModalScriptEnd();
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0].text, "Label 1 has changed. Save it?");
            EXPECT_FALSE(IsFilledLabel(0));
            EXPECT_FALSE(IsFilledLabel(1));
            EXPECT_EQ(Stored(2), label("ALPHA Disk 1 of 3", "A.TXT", "", "1 files, " + MdirKB(a) + " KB free"));
            EXPECT_EQ(Stored(3), label("BRAVO Disk 2 of 3", "B.TXT", "", "1 files, " + MdirKB(b) + " KB free"));
            EXPECT_EQ(Stored(4), label("c Disk 3 of 3", "C.TXT", "D.TXT", "2 files, " + MdirKB(c) + " KB free"));
            EXPECT_FALSE(IsFilledLabel(5));
            EXPECT_EQ(ListItems(dlg, 287), (std::vector<std::string>{ "3", "4", "5" }));
            EXPECT_EQ(SendDlgItemMessage(dlg, 201, LB_GETCURSEL, 0, 0), 2);
            EXPECT_EQ(TextOf(dlg, 255), "ALPHA Disk 1 of 3");
            EXPECT_TRUE(Enabled(dlg, 232));

            /* the set is not saved now: a drop asks, Cancel keeps all */
            std::string before = Snapshot();
            TestModalStep cancel;
            cancel.answer = IDCANCEL;
            TestModalScript({ cancel });
            EXPECT_TRUE(TestDropFiles(GetDlgItem(dlg, 201), { c.string() }, 0));
            seen = TestModalScriptEnd();
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0].title, "Save Label Set");
            EXPECT_EQ(Snapshot(), before);

            /* three images from label 9 of 10; an image that is none */
            TestModalStep ok;
            TestModalScript({ ok, ok });
            EXPECT_TRUE(TestDropFiles(GetDlgItem(dlg, 201), { a.string(), b.string(), c.string() }, 8));
            WriteWhole(dir / "text.img", std::string(900, 't'));
            EXPECT_TRUE(TestDropFiles(GetDlgItem(dlg, 201), { a.string(), (dir / "text.img").string() }, 0));
            seen = TestModalScriptEnd();
            ASSERT_EQ(seen.size(), 2u);
            EXPECT_EQ(seen[0].text, "3 images from label 9 on: the sheet has only 10 labels. Nothing was filled.");
            EXPECT_EQ(seen[1].text.rfind("text.img cannot be read: ", 0), 0u) << seen[1].text;
            EXPECT_EQ(Snapshot(), before);
        },
    });
}

}  // namespace
