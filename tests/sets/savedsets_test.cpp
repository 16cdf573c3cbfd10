/*-----------------------------------------------------------------
   savedsets_test.cpp -- saved label sets through the editor: the list
                         248 and its set list, "Save Label Set" with
                         the save dialog answered by the test, and
                         "Okay, Use Labels Selected Below"
  -----------------------------------------------------------------*/
#include "setsrun.h"
#include "common/todaysheets.h"

#include <csignal>
#include <cstring>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

/* The HIGHLAND sheet (10 positions of 6 lines) with ABC on the first
   line of position 0 and every other position empty: 128 bytes. */
const std::string HighlandABC =
      Bytes("\x33\x00" "\x31\x00" "\x31\x00" "\x31\x00" "\x31\x00" "\x31\x00", 12)
    + "ABC     "
    + Repeat(Bytes("\x30\x00", 2), 6 * 9);

const char* const Saved   = "Label Set has been saved in file %s.";
const char* const Taken   = "Name Chosen Is Already Taken for Another Label Set. Override and Use Anyway?";
const char* const InUse   = "Puzzle Name Chosen Is Already In Use. Please Choose Another";
const char* const NotSaved = "Label Set could not be saved in file %s.";
const char* const SetAsked = "Labels have changed since the Label Set was last saved or loaded. "
                             "Save the Label Set first?";

std::string Said(const char* format, const std::string& path)
{
    char text[200];
    snprintf(text, sizeof text, format, path.c_str());
    return text;
}

TestModalStep Choose(const std::string& typed)
{
    TestModalStep s;
    s.fileDialog = true;
    s.name = typed;
    return s;
}

TestModalStep CancelDialog()
{
    TestModalStep s;
    s.fileDialog = true;
    s.answer = IDCANCEL;
    return s;
}

TestModalStep Answer(int button)
{
    TestModalStep s;
    s.answer = button;
    return s;
}

class SavedSets : public InOwnFolder
{
protected:
    void SetUp() override
    {
        InOwnFolder::SetUp();
        ASSERT_TRUE(LabelFilesBootstrap());
        memset(szFileName, 0, sizeof szFileName);
    }
    void TearDown() override
    {
        TestModalScriptEnd();
        InOwnFolder::TearDown();
    }

    /* Presses "Save Label Set" with the boxes answered by the steps;
       what the boxes showed. */
    std::vector<TestModalStep> Save(HWND dlg, std::vector<TestModalStep> steps)
    {
        TestModalScript(std::move(steps));
        Command(dlg, 247);
        return TestModalScriptEnd();
    }

    std::string At(const char* name) { return (dir / name).string(); }

    /* Presses "Okay, Use Labels" with the boxes answered by the steps
       (by default No to the questions about what is not saved); what
       the boxes showed. */
    std::vector<TestModalStep> Load(HWND dlg, std::vector<TestModalStep> steps = { Answer(IDNO), Answer(IDNO) })
    {
        TestModalScript(std::move(steps));
        Command(dlg, 249);
        std::vector<TestModalStep> seen = TestModalScriptEnd();
        while (!seen.empty() && !seen.back().seen)
            seen.pop_back();
        return seen;
    }
};

/* An empty set list: nothing to load until the first save, which adds
   one entry and shows it selected; "Okay, Use Labels" then loads it,
   the set saved last. The files are the formats' bytes. */
TEST_F(SavedSets, TheFirstSaveAddsAnEntryShownSelectedThatLoads)
{
    std::string path = At("week1.txt");
    RunEditor(IndxHIGHLAND, {
        [&](HWND dlg) {
            EXPECT_EQ(ComboItems(dlg, 248), std::vector<std::string>{});
            EXPECT_FALSE(Enabled(dlg, 249));
            StoreAt(dlg, 0, { "ABC" });

            auto seen = Save(dlg, { Choose(path), Answer(IDOK) });
            ASSERT_EQ(seen.size(), 2u);
            EXPECT_EQ(seen[1].title, "Save All Labels");
            EXPECT_EQ(seen[1].text, Said(Saved, path));

            EXPECT_EQ(ReadWhole(path), HighlandABC);
            EXPECT_EQ(ReadWhole(dir / "tavrhlnd.txt"), Record(path));
            EXPECT_EQ(ComboItems(dlg, 248), std::vector<std::string>{ "week1.txt" });
            EXPECT_EQ(SendDlgItemMessage(dlg, 248, CB_GETCURSEL, 0, 0), 0);
            EXPECT_TRUE(Enabled(dlg, 249));

            Command(dlg, 286);                 /* the sheet empty again, which is not saved */
            auto asked = Load(dlg);
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].text, SetAsked);
        },
        [&](HWND dlg) {
            EXPECT_EQ(std::string(Labelptrs[0], 9), Bytes("ABC     \0", 9));
            EXPECT_EQ(ListItems(dlg, 287), std::vector<std::string>{ "1" });
            EXPECT_EQ(TextOf(dlg, 255), "ABC");
            EXPECT_STREQ(szFileName, path.c_str());
        },
    });
}

TEST_F(SavedSets, CancellingTheFirstSaveWritesNothing)
{
    RunEditor(IndxHIGHLAND, {
        [&](HWND dlg) {
            StoreAt(dlg, 0, { "ABC" });
            auto seen = Save(dlg, { CancelDialog() });
            EXPECT_EQ(seen.size(), 1u);       /* and no message */
            EXPECT_FALSE(Enabled(dlg, 249));
            EXPECT_EQ(ComboItems(dlg, 248), std::vector<std::string>{});
            EXPECT_EQ(ReadWhole(dir / "tavrhlnd.txt"), "");
        },
    });
    /* the master file and the 20 set lists, nothing else */
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 21);
}

/* Opening lists one entry per complete record, the file title of
   each; a record without its zero byte is damaged and left out (its
   first 79 bytes name another file), a partial record at the end is
   no record. szFileName is left holding the last sound record. */
TEST_F(SavedSets, OpeningListsTheCompleteRecords)
{
    std::string unterminated = "/" + std::string(79, 'n');    /* 80 bytes, no zero */
    WriteWhole(dir / "tavrbasf.txt",
               Record("/home/user/labels/MONDAY.TXT") + Record(At("b.txt")) + unterminated
               + Record("/x/last.txt").substr(0, 40));
    RunEditor(IndxBASF, {
        [&](HWND dlg) {
            EXPECT_EQ(ComboItems(dlg, 248), (std::vector<std::string>{ "MONDAY.TXT", "b.txt" }));
            EXPECT_EQ(SendDlgItemMessage(dlg, 248, CB_GETCURSEL, 0, 0), 0);
            EXPECT_TRUE(Enabled(dlg, 249));
            EXPECT_EQ(std::string(szFileName), At("b.txt"));
        },
    });
}

/* An editor with an empty set list proposes what the one before left. */
TEST_F(SavedSets, TheFileNameCarriesOverToTheNextEditor)
{
    fs::create_directory(dir / "old");
    WriteWhole(dir / "tavrbasf.txt", Record(At("old/basf.txt")));
    RunEditor(IndxBASF, {});
    RunEditor(IndxHIGHLAND, {
        [&](HWND dlg) {
            StoreAt(dlg, 0, { "x" });
            auto seen = Save(dlg, { CancelDialog() });
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0].text, "basf.txt");
            EXPECT_EQ(seen[0].folder, At("old"));
        },
    });
}

/* A path the set list holds: Yes rewrites the file and changes no
   list, and the message still says it was saved; No brings the
   dialog back with an empty name. */
TEST_F(SavedSets, ANameInTheListNeedsAYes)
{
    std::string path = At("set.txt");
    RunEditor(IndxHIGHLAND, {
        [&](HWND dlg) {
            StoreAt(dlg, 0, { "ABC" });
            Save(dlg, { Choose(path), Answer(IDOK) });
            StoreAt(dlg, 1, { "more" });

            auto seen = Save(dlg, { Choose(path), Answer(IDYES), Answer(IDOK) });
            ASSERT_EQ(seen.size(), 3u);
            EXPECT_EQ(seen[1].title, "Save Puzzle");
            EXPECT_EQ(seen[1].text, Taken);
            EXPECT_EQ(seen[2].text, Said(Saved, path));
            EXPECT_EQ(ReadWhole(path), Bytes("3\0" "1\0" "1\0" "1\0" "1\0" "1\0", 12) + "ABC     "
                                       + Bytes("4\0" "1\0" "1\0" "1\0" "1\0" "1\0", 12) + "more     "
                                       + Repeat(EmptyBlock(6), 8));
            EXPECT_EQ(ReadWhole(dir / "tavrhlnd.txt"), Record(path));
            EXPECT_EQ(ComboItems(dlg, 248), std::vector<std::string>{ "set.txt" });

            std::string other = At("other.txt");
            seen = Save(dlg, { Choose(path), Answer(IDNO), Choose(other), Answer(IDOK) });
            ASSERT_EQ(seen.size(), 4u);
            EXPECT_TRUE(seen[2].seenFileDialog);
            EXPECT_EQ(seen[2].text, "");
            EXPECT_EQ(seen[3].text, Said(Saved, other));
            EXPECT_EQ(ReadWhole(dir / "tavrhlnd.txt"), Record(path) + Record(other));
            EXPECT_EQ(ComboItems(dlg, 248), (std::vector<std::string>{ "set.txt", "other.txt" }));
            EXPECT_EQ(SendDlgItemMessage(dlg, 248, CB_GETCURSEL, 0, 0), 0) << "a selection stays where it is";
        },
    });
}

/* A file outside the list is refused when it holds something (also
   one that cannot be read), taken without a question when empty. */
TEST_F(SavedSets, AForeignFileIsRefusedUnlessEmpty)
{
    std::string foreign = At("letter.txt"), locked = At("locked.txt"), empty = At("empty.txt");
    WriteWhole(foreign, "Dear Sir");
    WriteWhole(locked, "secret");
    fs::permissions(locked, fs::perms::none);
    WriteWhole(empty, "");

    RunEditor(IndxHIGHLAND, {
        [&](HWND dlg) {
            StoreAt(dlg, 0, { "ABC" });
            auto seen = Save(dlg, { Choose(foreign), Answer(IDOK), Choose(locked), Answer(IDOK),
                                    Choose(empty), Answer(IDOK) });
            ASSERT_EQ(seen.size(), 6u);
            EXPECT_EQ(seen[1].title, "Save Puzzle");
            EXPECT_EQ(seen[1].text, InUse);
            EXPECT_EQ(seen[2].text, "");
            EXPECT_EQ(seen[3].text, InUse);
            EXPECT_EQ(seen[5].text, Said(Saved, empty));
        },
    });
    fs::permissions(locked, fs::perms::owner_all);
    EXPECT_EQ(ReadWhole(foreign), "Dear Sir");
    EXPECT_EQ(ReadWhole(locked), "secret");
    EXPECT_EQ(ReadWhole(empty), HighlandABC);
    EXPECT_EQ(ReadWhole(dir / "tavrhlnd.txt"), Record(empty));
}

/* The master file and the set lists are never label sets, by any
   name, and not even a record naming one can lead to the question
   that would let them be overwritten. */
TEST_F(SavedSets, TheProgramsOwnFilesAreRefused)
{
    fs::create_hard_link(dir / "dskmaste.txt", dir / "alias.txt");
    WriteWhole(dir / "tavrhlnd.txt", Record(At("tavrqchk.txt")));
    std::string master = ReadWhole(dir / "dskmaste.txt");

    RunEditor(IndxHIGHLAND, {
        [&](HWND dlg) {
            StoreAt(dlg, 0, { "ABC" });
            std::vector<TestModalStep> steps;
            for (const char* name : { "dskmaste.txt", "./tavrhlnd.txt", "tavrqchk.txt", "alias.txt", "tavr3m.txt" })
            {
                steps.push_back(Choose(At(name)));
                steps.push_back(Answer(IDOK));
            }
            steps.push_back(CancelDialog());
            auto seen = Save(dlg, steps);
            ASSERT_EQ(seen.size(), steps.size());
            for (size_t i = 1; i + 1 < seen.size(); i += 2)
                EXPECT_EQ(seen[i].text, InUse) << i;
        },
    });
    EXPECT_EQ(ReadWhole(dir / "dskmaste.txt"), master);
    EXPECT_EQ(ReadWhole(dir / "tavrhlnd.txt"), Record(At("tavrqchk.txt")));
    EXPECT_EQ(ReadWhole(dir / "tavrqchk.txt"), "");
    EXPECT_EQ(ReadWhole(dir / "tavr3m.txt"), "");
}

/* A save that cannot write the whole set (here the process may write
   no file past 100 bytes) keeps the user's earlier set as it was,
   adds no record and no entry, and says so. */
TEST_F(SavedSets, AFailedSaveChangesNothingAndSaysSo)
{
    std::string path = At("keep.txt"), fresh = At("fresh.txt");
    RunEditor(IndxHIGHLAND, {
        [&](HWND dlg) {
            StoreAt(dlg, 0, { "ABC" });
            Save(dlg, { Choose(path), Answer(IDOK) });
            StoreAt(dlg, 1, { "a longer label", "that does not fit" });

            std::vector<TestModalStep> seen, seen2;
            {
                FileSizeLimit full(100);
                seen = Save(dlg, { Choose(path), Answer(IDYES), Answer(IDOK) });
                seen2 = Save(dlg, { Choose(fresh), Answer(IDOK) });
            }

            ASSERT_EQ(seen.size(), 3u);
            EXPECT_EQ(seen[2].title, "Save All Labels");
            EXPECT_EQ(seen[2].text, Said(NotSaved, path));
            ASSERT_EQ(seen2.size(), 2u);
            EXPECT_EQ(seen2[1].text, Said(NotSaved, fresh));
            EXPECT_EQ(ComboItems(dlg, 248), std::vector<std::string>{ "keep.txt" });
        },
    });
    EXPECT_EQ(ReadWhole(path), HighlandABC);
    EXPECT_FALSE(fs::exists(fresh));
    EXPECT_EQ(ReadWhole(dir / "tavrhlnd.txt"), Record(path));
    for (const auto& e : fs::directory_iterator(dir))   /* no half-written file left over */
        EXPECT_EQ(e.path().filename().string().find(".~"), std::string::npos) << e.path();
}

/* A master file too short for the layout names no set list: the set
   is saved, but no list (and so no other layout's) gets a record. */
TEST_F(SavedSets, WithoutAMasterRecordTheSetIsSavedButNotListed)
{
    std::string master = ReadWhole(dir / "dskmaste.txt");
    WriteWhole(dir / "dskmaste.txt", master.substr(0, 2 * 80 + 40));
    WriteWhole(dir / "tavrbasf.txt", Record(At("basf.txt")));
    std::string path = At("lonely.txt");

    RunEditor(IndxHIGHLAND, {
        [&](HWND dlg) {
            EXPECT_EQ(ComboItems(dlg, 248), std::vector<std::string>{});
            EXPECT_STREQ(szListName, "");
            StoreAt(dlg, 0, { "ABC" });
            auto seen = Save(dlg, { Choose(path), Answer(IDOK) });
            ASSERT_EQ(seen.size(), 2u);
            EXPECT_EQ(seen[1].text, Said(Saved, path));
            EXPECT_EQ(ComboItems(dlg, 248), std::vector<std::string>{});
            EXPECT_FALSE(Enabled(dlg, 249));
        },
    });
    EXPECT_EQ(ReadWhole(path), HighlandABC);
    EXPECT_EQ(ReadWhole(dir / "tavrbasf.txt"), Record(At("basf.txt")));
    EXPECT_EQ(ReadWhole(dir / "tavrhlnd.txt"), "");
}

/* Two sets of one name in two folders: two records, two equal
   entries, each loading its own file. */
TEST_F(SavedSets, EachEntryLoadsItsOwnRecord)
{
    fs::create_directories(dir / "a");
    fs::create_directories(dir / "b");
    WriteWhole(dir / "a" / "set.txt", Block({ "from a" }, 6) + Repeat(EmptyBlock(6), 9));
    WriteWhole(dir / "b" / "set.txt", EmptyBlock(6) + Block({ "from b" }, 6) + Repeat(EmptyBlock(6), 8));
    WriteWhole(dir / "tavrhlnd.txt", Record(At("a/set.txt")) + Record(At("b/set.txt")));

    RunEditor(IndxHIGHLAND, {
        [&](HWND dlg) {
            EXPECT_EQ(ComboItems(dlg, 248), (std::vector<std::string>{ "set.txt", "set.txt" }));
            SendDlgItemMessage(dlg, 248, CB_SETCURSEL, 1, 0);
            Command(dlg, 249);
            EXPECT_EQ(std::string(Labelptrs[1], 6), "from b");
            EXPECT_EQ(Labelptrs[0][0], ' ');        /* position 1, shown, stored as blanks */
            EXPECT_STREQ(szFileName, At("b/set.txt").c_str());

            SendDlgItemMessage(dlg, 248, CB_SETCURSEL, 0, 0);
            Command(dlg, 249);
            EXPECT_EQ(std::string(Labelptrs[0], 6), "from a");
            EXPECT_EQ(Labelptrs[1][0], 0);
            EXPECT_STREQ(szFileName, At("a/set.txt").c_str());
        },
    });
}

/* A load empties the FROM list and lists the set's labels in text
   order without reordering; then the shown position is stored from
   its lines (so an empty one joins as blanks), which enables
   printing, copying and saving. */
TEST_F(SavedSets, LoadingListsTheSetsLabels)
{
    WriteWhole(dir / "p13.txt", Block({ "one" }, 6) + EmptyBlock(6) + Block({ "three", "3b" }, 6)
                                + Repeat(EmptyBlock(6), 7));
    WriteWhole(dir / "p2and10.txt", EmptyBlock(6) + Block({ "two" }, 6) + Repeat(EmptyBlock(6), 7)
                                    + Block({ "ten" }, 6));
    WriteWhole(dir / "tavrhlnd.txt", Record(At("p13.txt")) + Record(At("p2and10.txt")));

    RunEditor(IndxHIGHLAND, {
        [&](HWND dlg) {
            StoreAt(dlg, 5, { "gone after the load" });
            SelectPosition(dlg, 0);
            auto asked = Load(dlg);
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].text, SetAsked);
        },
        [&](HWND dlg) {
            EXPECT_EQ(ListItems(dlg, 287), (std::vector<std::string>{ "1", "3" }));
            EXPECT_EQ(TextOf(dlg, 255), "one");
            EXPECT_EQ(CountsOf(2), (std::vector<short>{ 5, 2, 1, 1, 1, 1 }));
            EXPECT_FALSE(IsFilledLabel(5));
            for (int id : { 232, 289, 247 })
                EXPECT_TRUE(Enabled(dlg, id)) << id;

            /* the shown position empty in the set: it joins as blanks */
            SelectPosition(dlg, 1);
            EXPECT_EQ(Load(dlg).size(), 0u) << "nothing changed since the load";
            EXPECT_EQ(ListItems(dlg, 287), (std::vector<std::string>{ "1", "2", "3" }));
            EXPECT_EQ(CountsOf(1), (std::vector<short>{ 1, 1, 1, 1, 1, 1 }));

            /* 2 and 10, position 2 shown: numeric order, 2 before 10 */
            SendDlgItemMessage(dlg, 248, CB_SETCURSEL, 1, 0);
            SelectPosition(dlg, 1);
            EXPECT_EQ(Load(dlg).size(), 0u) << "nothing changed since the load";
            EXPECT_EQ(ListItems(dlg, 287), (std::vector<std::string>{ "2", "10" }));
            EXPECT_EQ(TextOf(dlg, 255), "two");
        },
    });
}

/* A damaged or missing set file loads nothing: the store, the lists,
   the lines and szFileName stay as they were. */
TEST_F(SavedSets, ADamagedOrMissingSetLoadsNothing)
{
    WriteWhole(dir / "damaged.txt", Bytes("43", 2) + Repeat(Bytes("1\0", 2), 5) + std::string(43 + 5, 'x')
                                    + Repeat(EmptyBlock(6), 9));
    WriteWhole(dir / "tavrhlnd.txt", Record(At("damaged.txt")) + Record(At("missing.txt")));

    RunEditor(IndxHIGHLAND, {
        [&](HWND dlg) {
            StoreAt(dlg, 3, { "mine" });
            SelectPosition(dlg, 3);
            SetWindowText(GetDlgItem(dlg, 256), "typed");
            strcpy(szFileName, "/before");
            std::string store = Snapshot();
            const std::string told[] = {
                "File " + At("damaged.txt") + " is not a Label Set of this sheet. Nothing was loaded.",
                "File " + At("missing.txt") + " could not be read. Nothing was loaded.",
            };
            for (int entry : { 0, 1 })
            {
                SendDlgItemMessage(dlg, 248, CB_SETCURSEL, (WPARAM)entry, 0);
                auto seen = Load(dlg, { Answer(IDOK) });
                ASSERT_EQ(seen.size(), 1u) << entry;
                EXPECT_EQ(seen[0].title, "Use Labels");
                EXPECT_EQ(seen[0].text, told[entry]);
                EXPECT_EQ(Snapshot(), store) << entry;
                EXPECT_EQ(ListItems(dlg, 287), std::vector<std::string>{ "4" }) << entry;
                EXPECT_EQ(TextOf(dlg, 256), "typed") << entry;
                EXPECT_STREQ(szFileName, "/before") << entry;
            }
        },
    });
}

}

/* ---- nothing lost, nothing silent ------------------------------------- */

namespace {

const char* const SavedNotListed = "Label Set has been saved in file %s, but it could not be added to the "
                                   "List of Saved Label Sets: it cannot be chosen there.";

std::vector<std::string> TemporaryFiles(const fs::path& dir)
{
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".~") != std::string::npos)
            out.push_back(e.path().filename().string());
    return out;
}

}

/* The set file is written (128 bytes) but the set list, at 160 bytes,
   cannot take another record under a 200-byte limit: the message says
   so, and no entry is added that would load nothing. */
TEST_F(SavedSets, AFailedAppendAfterAGoodSaveIsTold)
{
    WriteWhole(dir / "tavrhlnd.txt", Record(At("a.txt")) + Record(At("b.txt")));
    std::string path = At("c.txt");
    RunEditor(IndxHIGHLAND, {
        [&](HWND dlg) {
            StoreAt(dlg, 0, { "ABC" });
            std::vector<TestModalStep> seen;
            {
                FileSizeLimit full(200);
                seen = Save(dlg, { Choose(path), Answer(IDOK) });
            }
            ASSERT_EQ(seen.size(), 2u);
            EXPECT_EQ(seen[1].text, Said(SavedNotListed, path));
            EXPECT_EQ(ComboItems(dlg, 248), (std::vector<std::string>{ "a.txt", "b.txt" }));
        },
    });
    EXPECT_EQ(ReadWhole(path), HighlandABC);
    EXPECT_EQ(ReadWhole(dir / "tavrhlnd.txt"), Record(At("a.txt")) + Record(At("b.txt")));
}

/* A label set of this sheet whose record is missing (a save cut off
   before its append) is no one else's file: the name is offered like
   a listed one, and Yes saves it and lists it. Another file with bytes
   in it stays "in use". */
TEST_F(SavedSets, AnUnlistedSetOfThisSheetCanBeSavedAgain)
{
    WriteWhole(dir / "orphan.txt", HighlandABC);
    WriteWhole(dir / "letter.txt", "Dear Sir");
    std::string orphan = At("orphan.txt"), letter = At("letter.txt");
    RunEditor(IndxHIGHLAND, {
        [&](HWND dlg) {
            StoreAt(dlg, 0, { "XYZ" });
            auto seen = Save(dlg, { Choose(letter), Answer(IDOK), Choose(orphan), Answer(IDYES), Answer(IDOK) });
            ASSERT_EQ(seen.size(), 5u);
            EXPECT_EQ(seen[1].text, InUse);
            EXPECT_EQ(seen[3].text, Taken);
            EXPECT_EQ(seen[4].text, Said(Saved, orphan));
            EXPECT_EQ(ComboItems(dlg, 248), std::vector<std::string>{ "orphan.txt" });
        },
    });
    std::string want = HighlandABC;
    want.replace(12, 3, "XYZ");
    EXPECT_EQ(ReadWhole(dir / "orphan.txt"), want);
    EXPECT_EQ(ReadWhole(dir / "letter.txt"), "Dear Sir");
    EXPECT_EQ(ReadWhole(dir / "tavrhlnd.txt"), Record(orphan));
}

/* Saving over a listed set keeps its mode and saves through a link to
   the file it names; stale temporary names of earlier runs are no
   obstacle, and a failed save leaves no temporary file. The temporary
   file of a save that was killed is gone after the next save; that of
   a running save stays. */
TEST_F(SavedSets, ASaveKeepsTheModeFollowsALinkAndLeavesNoTemporaryFile)
{
    std::string kept = At("kept.txt"), link = At("link.txt");
    WriteWhole(dir / "kept.txt", HighlandABC);
    chmod((dir / "kept.txt").c_str(), 0640);
    WriteWhole(dir / "real.txt", HighlandABC);
    fs::create_symlink("real.txt", dir / "link.txt");
    for (int k = 0; k < 100; k++)
        WriteWhole(dir / ("kept.txt.~" + std::to_string(k)), "stale");
    pid_t gone = GonePid();
    ASSERT_GT(gone, 0);
    const std::string killed = "kept.txt.~" + std::to_string(gone) + "-1";
    const std::string running = "kept.txt.~" + std::to_string(getpid()) + "-999";
    WriteWhole(dir / killed, "half");
    WriteWhole(dir / running, "stale");
    WriteWhole(dir / "tavrhlnd.txt", Record(kept) + Record(link));

    std::string want = HighlandABC;
    want.replace(12, 3, "NEW");
    RunEditor(IndxHIGHLAND, {
        [&](HWND dlg) {
            StoreAt(dlg, 0, { "NEW" });
            auto seen = Save(dlg, { Choose(kept), Answer(IDYES), Answer(IDOK) });
            ASSERT_EQ(seen.size(), 3u);
            EXPECT_EQ(seen[2].text, Said(Saved, kept));
            seen = Save(dlg, { Choose(link), Answer(IDYES), Answer(IDOK) });
            ASSERT_EQ(seen.size(), 3u);
            EXPECT_EQ(seen[2].text, Said(Saved, link));

            std::vector<TestModalStep> failed;
            StoreAt(dlg, 1, { "a longer label", "that does not fit" });
            {
                FileSizeLimit full(100);
                failed = Save(dlg, { Choose(kept), Answer(IDYES), Answer(IDOK) });
            }
            ASSERT_EQ(failed.size(), 3u);
            EXPECT_EQ(failed[2].text, Said(NotSaved, kept));
        },
    });
    struct stat st;
    ASSERT_EQ(stat((dir / "kept.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadWhole(dir / "kept.txt"), want);
    EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
    EXPECT_EQ(ReadWhole(dir / "real.txt"), want);
    std::vector<std::string> temps = TemporaryFiles(dir);
    EXPECT_EQ(temps.size(), 101u) << "only the stale look-alikes and the running save's";
    EXPECT_FALSE(fs::exists(dir / killed));
    EXPECT_TRUE(fs::exists(dir / running));
    for (const std::string& t : temps)
        EXPECT_EQ(ReadWhole(dir / t), "stale") << t;
}

/* A set the user may not write is not replaced: the save fails as any
   failed save does. Root may write any file, so this case needs an
   ordinary user (the suite runs once more as one). */
TEST_F(SavedSets, AReadOnlySetIsNotReplaced)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes read-only files; the run as an ordinary user covers this";
    std::string path = At("locked.txt");
    WriteWhole(dir / "locked.txt", HighlandABC);
    chmod((dir / "locked.txt").c_str(), 0444);
    WriteWhole(dir / "tavrhlnd.txt", Record(path));
    RunEditor(IndxHIGHLAND, {
        [&](HWND dlg) {
            StoreAt(dlg, 0, { "NEW" });
            auto seen = Save(dlg, { Choose(path), Answer(IDYES), Answer(IDOK) });
            ASSERT_EQ(seen.size(), 3u);
            EXPECT_EQ(seen[2].text, Said(NotSaved, path));
        },
    });
    EXPECT_EQ(ReadWhole(dir / "locked.txt"), HighlandABC);
    struct stat st;
    ASSERT_EQ(stat((dir / "locked.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    EXPECT_TRUE(TemporaryFiles(dir).empty());
}

/* A name typed with quotes is one name, quotes and all. */
TEST_F(SavedSets, AQuotedNameIsOneName)
{
    std::string typed = "my \"quoted\" name.txt";
    RunEditor(IndxHIGHLAND, {
        [&](HWND dlg) {
            StoreAt(dlg, 0, { "ABC" });
            fs::current_path(dir);
            auto seen = Save(dlg, { Choose(At("x.txt")), Answer(IDOK) });   /* the dialog's folder: dir */
            seen = Save(dlg, { Choose(typed), Answer(IDOK) });
            ASSERT_EQ(seen.size(), 2u);
            EXPECT_EQ(seen[1].text, Said(Saved, At("my \"quoted\" name.txt")));
        },
    });
    EXPECT_EQ(ReadWhole(dir / "my \"quoted\" name.txt"), HighlandABC);
    EXPECT_FALSE(fs::exists(dir / "quoted.txt"));
}

/* Lines wider than their fields (42 W's on QC's first line, MEMOREX's
   36-character line) are shown, stored and saved whole: a load and a
   save give back the file's own bytes. */
TEST_F(SavedSets, ALoadAndASaveGiveBackTheSameBytes)
{
    struct Case { short layout; const char* list; int slot; int count; };
    const Case cases[] = { { IndxQC, "tavrqchk.txt", 0, 42 }, { IndxMEMOREX, "tavrmemx.txt", 13, 36 } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.list);
        const int n = Nrows[c.layout] * Ncols[c.layout], L = NumFullSpaces[c.layout];
        std::vector<std::string> lines(L, " ");
        lines[c.slot] = std::string(c.count, 'W');
        std::string file = Block(lines, L) + Repeat(EmptyBlock(L), n - 1);
        std::string path = At((std::string("wide") + c.list).c_str());
        WriteWhole(path, file);
        WriteWhole(dir / c.list, Record(path));
        RunEditor(c.layout, {
            [&](HWND dlg) {
                EXPECT_EQ(Load(dlg).size(), 0u);
                EXPECT_EQ(TextOf(dlg, 255 + c.slot), std::string(c.count, 'W'));
                auto seen = Save(dlg, { Choose(path), Answer(IDYES), Answer(IDOK) });
                ASSERT_EQ(seen.size(), 3u);
            },
        });
        EXPECT_EQ(ReadWhole(path), file);
    }
}

/* The set list is opened once when the editor opens, whatever its
   length, and not again for a save's name check (only for the append). */
TEST_F(SavedSets, TheSetListIsReadOnceAnOpening)
{
    std::string list;
    for (int i = 0; i < 2000; i++)
        list += Record(At(std::string("s").append(std::to_string(i)).append(".txt").c_str()));
    WriteWhole(dir / "tavrhlnd.txt", list);
    int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, (dir / "tavrhlnd.txt").c_str(), IN_OPEN), 0);
    auto opens = [watch]() {
        int count = 0;
        alignas(struct inotify_event) char buf[4096];
        for (ssize_t got; (got = read(watch, buf, sizeof buf)) > 0;)
            for (char* p = buf; p < buf + got; p += sizeof(struct inotify_event) + ((struct inotify_event*)p)->len)
                count++;
        return count;
    };
    int atOpening = -1, atSave = -1;
    RunEditor(IndxHIGHLAND, {
        [&](HWND dlg) {
            atOpening = opens();
            EXPECT_EQ(ComboItems(dlg, 248).size(), 2000u);
            StoreAt(dlg, 0, { "ABC" });
            Save(dlg, { Choose(At("s5.txt")), Answer(IDNO), Choose(At("new.txt")), Answer(IDOK) });
            atSave = opens();
        },
    });
    close(watch);
    EXPECT_EQ(atOpening, 1);
    EXPECT_EQ(atSave, 1) << "the append alone";
}

/* Loading over a typed label asks about it first; Cancel loads nothing. */
TEST_F(SavedSets, LoadingOverATypedLabelAsksFirst)
{
    WriteWhole(dir / "set.txt", HighlandABC);
    WriteWhole(dir / "tavrhlnd.txt", Record(At("set.txt")));
    RunEditor(IndxHIGHLAND, {
        [&](HWND dlg) {
            SelectPosition(dlg, 0);
            SetWindowText(GetDlgItem(dlg, 255), "typed");
            auto seen = Load(dlg, { Answer(IDCANCEL) });
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0].text, "Label 1 has changed. Save it?");
            EXPECT_EQ(TextOf(dlg, 255), "typed");
            EXPECT_FALSE(IsFilledLabel(0));

            /* Yes stores it, then the set is not saved: No loads */
            seen = Load(dlg, { Answer(IDYES), Answer(IDNO) });
            ASSERT_EQ(seen.size(), 2u);
            EXPECT_EQ(seen[1].text, SetAsked);
            EXPECT_EQ(TextOf(dlg, 255), "ABC");
        },
    });
}

/* Closing with labels not saved: Yes opens Save Label Set; cancelling
   it keeps the editor open, saving closes it. */
TEST_F(SavedSets, ClosingWithUnsavedLabelsOffersTheSave)
{
    std::string path = At("closing.txt");
    std::vector<TestModalStep> first, second;
    int result = RunEditor(IndxHIGHLAND, {
        [&](HWND dlg) {
            StoreAt(dlg, 0, { "ABC" });
            TestModalScript({ Answer(IDYES), CancelDialog() });
            Command(dlg, 226);
            first = TestModalScriptEnd();
            EXPECT_TRUE(IsWindow(dlg));
            TestModalScript({ Answer(IDYES), Choose(path), Answer(IDOK) });
            Command(dlg, 226);
        },
    });
    second = TestModalScriptEnd();
    EXPECT_EQ(result, 1);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].text, SetAsked);
    EXPECT_TRUE(first[1].seenFileDialog);
    ASSERT_EQ(second.size(), 3u);
    EXPECT_EQ(second[2].text, Said(Saved, path));
    EXPECT_EQ(ReadWhole(path), HighlandABC);
}

/* Each entry loads the file its own record names, also when another
   instance has changed the list since the opening; an entry whose
   record is gone from the list says so and loads nothing. */
TEST_F(SavedSets, AnEntryWhoseRecordIsGoneSaysSo)
{
    WriteWhole(dir / "a.txt", HighlandABC);
    WriteWhole(dir / "b.txt", HighlandABC);
    WriteWhole(dir / "tavrhlnd.txt", Record(At("a.txt")) + Record(At("b.txt")));
    RunEditor(IndxHIGHLAND, {
        [&](HWND dlg) {
            /* the other instance's list: b first, a gone */
            WriteWhole(dir / "tavrhlnd.txt", Record(At("b.txt")) + Record(At("other.txt")));
            SendDlgItemMessage(dlg, 248, CB_SETCURSEL, 1, 0);
            EXPECT_EQ(Load(dlg).size(), 0u);
            EXPECT_STREQ(szFileName, At("b.txt").c_str());
            EXPECT_EQ(TextOf(dlg, 255), "ABC");

            SendDlgItemMessage(dlg, 248, CB_SETCURSEL, 0, 0);
            auto seen = Load(dlg, { Answer(IDOK) });
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0].text, "Label Set " + At("a.txt")
                                    + " is no longer in the List of Saved Label Sets. Nothing was loaded.");
            EXPECT_STREQ(szFileName, At("b.txt").c_str());
        },
    });
}

/* A path over 79 bytes in the home folder is recorded as "~/" and the
   rest, which fits; it lists, loads and is known again by its full
   path, and every message names the full path. One over 79 bytes
   outside the home folder cannot be recorded and is refused. */
TEST_F(SavedSets, ALongPathInTheHomeFolderIsRecordedFromTheTilde)
{
    std::string oldHome = getenv("HOME") ? getenv("HOME") : "";
    setenv("HOME", dir.c_str(), 1);
    fs::path deep = dir / "Documents" / "Labels for the office" / "year 2026";
    fs::create_directories(deep);
    std::string path = (deep / "first quarter.txt").string();
    std::string rest = "~/Documents/Labels for the office/year 2026/first quarter.txt";
    ASSERT_GT(path.size(), 79u);
    ASSERT_LT(rest.size(), 80u);
    RunEditor(IndxHIGHLAND, {
        [&](HWND dlg) {
            StoreAt(dlg, 0, { "ABC" });
            auto seen = Save(dlg, { Choose(path), Answer(IDOK) });
            ASSERT_EQ(seen.size(), 2u);
            EXPECT_EQ(seen[1].text, Said(Saved, path));
            EXPECT_EQ(ComboItems(dlg, 248), std::vector<std::string>{ "first quarter.txt" });

            /* saving again under the same name: it is known as listed */
            seen = Save(dlg, { Choose(path), Answer(IDNO), CancelDialog() });
            ASSERT_GE(seen.size(), 2u);
            EXPECT_EQ(seen[1].text, Taken);
        },
    });
    EXPECT_EQ(ReadWhole(dir / "tavrhlnd.txt"), Record(rest));
    EXPECT_EQ(ReadWhole(path), HighlandABC);

    /* the next opening lists it and loads it */
    memset(szFileName, 0, sizeof szFileName);
    RunEditor(IndxHIGHLAND, {
        [&](HWND dlg) {
            EXPECT_EQ(ComboItems(dlg, 248), std::vector<std::string>{ "first quarter.txt" });
            EXPECT_STREQ(szFileName, path.c_str());
            EXPECT_EQ(Load(dlg).size(), 0u);
            EXPECT_EQ(TextOf(dlg, 255), "ABC");
        },
    });

    /* outside the home folder nothing shorter can name it */
    setenv("HOME", "/nonexistent-home", 1);
    RunEditor(IndxHIGHLAND, {
        [&](HWND dlg) {
            StoreAt(dlg, 1, { "XYZ" });
            auto seen = Save(dlg, { Choose(path), Answer(IDOK), CancelDialog() });
            ASSERT_EQ(seen.size(), 3u);
            EXPECT_EQ(seen[1].text, "The path " + path + " is too long for the List of Saved Label Sets. "
                                    "Please choose a shorter name or another folder.");
        },
    });
    EXPECT_EQ(ReadWhole(dir / "tavrhlnd.txt"), Record(rest));
    EXPECT_EQ(ReadWhole(path), HighlandABC);
    setenv("HOME", oldHome.c_str(), 1);
}

/* The sheets made from their lengths save and load their sets as the
   fifteen do: a built-in sheet of today (Avery 6490, 15 positions of 8
   lines) into the set list its master record names, a user's sheet
   (2 x 3 of 6 lines) into its own; the set file one count a line
   slot, the labels in position order. */
TEST_F(SavedSets, SheetsReadFromFilesSaveAndLoadTheirSets)
{
    ForgetAddedSheets();
    ASSERT_EQ(AddTodaysSheets(), NUMLAYOUTS);
    const short today = NUMLAYOUTS + 1, own = AddUsersSheet();     /* Avery 6490, the user's */
    ASSERT_EQ(own, NUMLAYOUTS + NUMBUILTINSHEETS);
    struct Case { short layout; int positions, lines; const char* list; };
    for (const Case& c : { Case{ today, 15, 8, "tavr6490.txt" }, Case{ own, 6, 6, "tavr-mine.txt" } })
    {
        SCOPED_TRACE(SheetOf(c.layout).name);
        std::string path = At(c.layout == own ? "mine1.txt" : "six1.txt");
        /* the last position holds ABC on its first line, every other empty */
        const std::string bytes = Repeat(Bytes("0\0", 2), (c.positions - 1) * c.lines)
                                  + Bytes("3\0", 2) + Repeat(Bytes("1\0", 2), c.lines - 1)
                                  + "ABC" + std::string((size_t)c.lines - 1, ' ');
        RunEditor(c.layout, {
            [&](HWND dlg) {
                StoreAt(dlg, c.positions - 1, { "ABC" });
                auto seen = Save(dlg, { Choose(path), Answer(IDOK) });
                ASSERT_EQ(seen.size(), 2u);
                EXPECT_EQ(seen[1].text, Said(Saved, path));
                EXPECT_EQ(ReadWhole(path), bytes);
                EXPECT_EQ(ReadWhole(dir / c.list), Record(path));
                EXPECT_EQ(ComboItems(dlg, 248).size(), 1u);

                SelectPosition(dlg, c.positions - 1);
                Command(dlg, 286);
                Load(dlg);
            },
            [&](HWND dlg) {
                EXPECT_EQ(std::string(Labelptrs[c.positions - 1], 3), "ABC");
                EXPECT_EQ(ListItems(dlg, 287), std::vector<std::string>{ std::to_string(c.positions) });
            },
        });
    }
    ForgetAddedSheets();
}
