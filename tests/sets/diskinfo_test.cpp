/*-----------------------------------------------------------------
   diskinfo_test.cpp -- "4. Click here for current disk info" through
                        the editor, on a medium the test makes: a
                        folder of its own that the test's mount table
                        shows as a removable drive
  -----------------------------------------------------------------*/
#include "setsrun.h"

#include <map>
#include <unistd.h>

namespace {

class DiskInfo : public OwnDrives
{
protected:
    void SetUp() override
    {
        OwnDrives::SetUp();
        ASSERT_TRUE(LabelFilesBootstrap());
        medium = dir / "medium";
        fs::create_directories(medium);
        Disk("sda", 0);
        Disk("sdb", 0);
        Disk("fd0", 1);
    }

    /* A: the root, B: a fixed disk, C: the medium (removable) */
    void WithMedium(const fs::path& where)
    {
        Mounts("/dev/sda / ext4 rw 0 0\n"
               "/dev/sdb " + dir.string() + "/data ext4 rw 0 0\n"
               "/dev/fd0 " + where.string() + " vfat rw 0 0\n");
    }

    std::vector<std::string> Press(HWND dlg)
    {
        Command(dlg, 241);
        return ListItems(dlg, 252);
    }

    fs::path medium;
};

/* One line per entry, in the folder's order: name, M/D/YY, the
   12-hour clock with AM or PM, and a trailing blank. */
TEST_F(DiskInfo, ListsEveryEntryWithItsDateAndTime)
{
    struct Entry { const char* name; int y, mo, d, h, mi, s; const char* line; };
    const Entry entries[] = {
        { "README.TXT", 1995, 3, 7, 14, 5, 9,    "README.TXT 3/7/95 2:05:09 PM " },
        { "A.DAT",      2003, 12, 25, 0, 15, 0,  "A.DAT 12/25/03 12:15:00 AM " },
        { "B.DAT",      2003, 1, 2, 11, 59, 59,  "B.DAT 1/2/03 11:59:59 AM " },
        { "C.DAT",      1995, 10, 31, 12, 30, 0, "C.DAT 10/31/95 12:30:00 PM " },
        { "D.DAT",      2003, 6, 9, 23, 0, 0,    "D.DAT 6/9/03 11:00:00 PM " },
        { ".hidden",    2003, 3, 3, 3, 3, 3,     ".hidden 3/3/03 3:03:03 AM " },
        { "a name far longer than the old eight and three.text", 1999, 9, 9, 9, 9, 9,
          "a name far longer than the old eight and three.text 9/9/99 9:09:09 AM " },
    };
    std::map<std::string, std::string> want;
    for (const Entry& e : entries)
    {
        WriteWhole(medium / e.name, "x");
        want[e.name] = e.line;
    }
    fs::create_directory(medium / "SUB");
    WriteWhole(medium / "SUB" / "inner.txt", "x");
    want["SUB"] = "SUB 5/5/95 5:05:05 AM ";
    fs::create_symlink(medium / "nowhere", medium / "LOST");
    want["LOST"] = "LOST";                                  /* no time stamp to read */
    for (const Entry& e : entries)
        SetWriteTime(medium / e.name, e.y, e.mo, e.d, e.h, e.mi, e.s);
    SetWriteTime(medium / "SUB", 1995, 5, 5, 5, 5, 5);
    WithMedium(medium);

    std::vector<std::string> lines;
    for (const auto& e : fs::directory_iterator(medium))   /* the folder's own order */
        lines.push_back(want[e.path().filename().string()]);
    ASSERT_EQ(lines.size(), std::size(entries) + 2);

    unsigned driveBefore = 0;
    _dos_getdrive(&driveBefore);
    RunEditor(IndxQC, {
        [&](HWND dlg) {
            EXPECT_EQ(Press(dlg), lines);
            EXPECT_EQ(TextOf(dlg, 238), lines[0]);
            EXPECT_EQ(SendDlgItemMessage(dlg, 252, LB_GETCURSEL, 0, 0), 0);
            EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 252));

            /* again: the same list, not a doubled one */
            EXPECT_EQ(Press(dlg), lines);

            /* bare names are still the working directory's */
            EXPECT_EQ(fs::current_path(), dir);
            unsigned driveAfter = 0;
            _dos_getdrive(&driveAfter);
            EXPECT_EQ(driveAfter, driveBefore);
            EXPECT_EQ(ReadWhole("dskmaste.txt").size(), 20u * 80);

            /* another line chosen goes into the field */
            SendDlgItemMessage(dlg, 252, LB_SETCURSEL, 3, 0);
            Command(dlg, 252);
            EXPECT_EQ(TextOf(dlg, 238), lines[3]);

            /* no line chosen: the field is emptied */
            SendDlgItemMessage(dlg, 252, LB_SETCURSEL, (WPARAM)-1, 0);
            Command(dlg, 252);
            EXPECT_EQ(TextOf(dlg, 238), "");
        },
    });
}

/* Only folders have brackets in a listing, so a file named [br] keeps
   its name; a character that windows-1252 cannot hold becomes one '?'
   and the line keeps its date and time. */
TEST_F(DiskInfo, NamesKeepTheirDatesWhateverTheirCharacters)
{
    struct Entry { const char* name; int y, mo, d, h, mi, s; const char* line; };
    const Entry entries[] = {
        { "[br]",                     2010, 8, 9, 10, 11, 12,   "[br] 8/9/10 10:11:12 AM " },
        { "\xCE\xA9.txt",             2003, 1, 2, 3, 4, 6,      "?.txt 1/2/03 3:04:06 AM " },     /* Greek omega */
        { "a\xF0\x9F\x98\x80" "b",     1999, 12, 31, 23, 59, 59, "a?b 12/31/99 11:59:59 PM " },   /* an emoji: one character */
        { "caf\xC3\xA9",              1995, 3, 7, 14, 5, 9,     "caf\xE9 3/7/95 2:05:09 PM " },   /* windows-1252 has the e acute */
    };
    std::map<std::string, std::string> want;
    for (const Entry& e : entries)
    {
        WriteWhole(medium / e.name, "x");
        SetWriteTime(medium / e.name, e.y, e.mo, e.d, e.h, e.mi, e.s);
        want[e.name] = e.line;
    }
    WithMedium(medium);
    std::vector<std::string> lines;
    for (const auto& e : fs::directory_iterator(medium))
        lines.push_back(want[e.path().filename().string()]);

    RunEditor(IndxQC, {
        [&](HWND dlg) {
            EXPECT_EQ(Press(dlg), lines);
        },
    });
}

TEST_F(DiskInfo, AnEmptyMediumGivesAnEmptyListAndField)
{
    WithMedium(medium);
    RunEditor(IndxQC, {
        [&](HWND dlg) {
            SendDlgItemMessage(dlg, 252, LB_ADDSTRING, 0, (LPARAM)"old line");
            SetWindowText(GetDlgItem(dlg, 238), "old line");
            EXPECT_EQ(Press(dlg), std::vector<std::string>{});
            EXPECT_EQ(TextOf(dlg, 238), "");
        },
    });
}

/* A removable drive with no medium in it: nothing changes and
   nothing is said. With no removable drive at all the command asks
   whether to list a diskette image; No changes nothing either. */
TEST_F(DiskInfo, WithoutAMediumNothingChanges)
{
    RunEditor(IndxQC, {
        [&](HWND dlg) {
            SendDlgItemMessage(dlg, 252, LB_ADDSTRING, 0, (LPARAM)"old line");
            SetWindowText(GetDlgItem(dlg, 238), "kept");

            TestModalScript({});
            WithMedium(dir / "not-there");
            EXPECT_EQ(Press(dlg), std::vector<std::string>{ "old line" });
            EXPECT_EQ(TextOf(dlg, 238), "kept");
            EXPECT_EQ(fs::current_path(), dir);
            EXPECT_TRUE(TestModalScriptEnd().empty());      /* no box opened */

            TestModalStep no;
            no.answer = IDNO;
            TestModalScript({ no });
            Mounts("/dev/sda / ext4 rw 0 0\n/dev/sdb " + dir.string() + " ext4 rw 0 0\n");
            EXPECT_EQ(Press(dlg), std::vector<std::string>{ "old line" });
            EXPECT_EQ(TextOf(dlg, 238), "kept");
            std::vector<TestModalStep> seen = TestModalScriptEnd();
            ASSERT_EQ(seen.size(), 1u);                     /* the question, and no file dialog after No */
            EXPECT_FALSE(seen[0].seenFileDialog);
            EXPECT_EQ(seen[0].title, "Disk Info");
            EXPECT_NE(seen[0].text.find("diskette image"), std::string::npos) << seen[0].text;
        },
    });
}

}
