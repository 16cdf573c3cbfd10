/*-----------------------------------------------------------------
   savedsets_test.cpp -- saved label sets through the editor: the list
                         248 and its set list, "Save Label Set" with
                         the save dialog answered by the test, and
                         "Okay, Use Labels Selected Below"
  -----------------------------------------------------------------*/
#include "setsrun.h"

#include <csignal>
#include <cstring>
#include <sys/resource.h>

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
};

/* An empty set list: nothing to load until the first save, which adds
   one entry without selecting it; "Okay, Use Labels" then loads the
   set saved last. The files are the formats' bytes. */
TEST_F(SavedSets, TheFirstSaveAddsAnUnselectedEntryThatLoads)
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
            EXPECT_EQ(SendDlgItemMessage(dlg, 248, CB_GETCURSEL, 0, 0), CB_ERR);
            EXPECT_TRUE(Enabled(dlg, 249));

            Command(dlg, 286);                 /* the sheet empty again */
            Command(dlg, 249);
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
    /* the master file and the 15 set lists, nothing else */
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 16);
}

/* Opening lists one entry per complete record, the file title of
   each; a record without its zero byte ends at byte 79, a partial
   record at the end is no record. szFileName is left holding the
   last complete record. */
TEST_F(SavedSets, OpeningListsTheCompleteRecords)
{
    std::string unterminated = "/" + std::string(79, 'n');    /* 80 bytes, no zero */
    WriteWhole(dir / "tavrbasf.txt",
               Record("/home/user/labels/MONDAY.TXT") + Record(At("b.txt")) + unterminated
               + Record("/x/last.txt").substr(0, 40));
    RunEditor(IndxBASF, {
        [&](HWND dlg) {
            EXPECT_EQ(ComboItems(dlg, 248), (std::vector<std::string>{ "MONDAY.TXT", "b.txt", std::string(78, 'n') }));
            EXPECT_EQ(SendDlgItemMessage(dlg, 248, CB_GETCURSEL, 0, 0), 0);
            EXPECT_TRUE(Enabled(dlg, 249));
            EXPECT_EQ(std::string(szFileName), unterminated.substr(0, 79));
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

            struct rlimit old;
            getrlimit(RLIMIT_FSIZE, &old);
            struct rlimit small = old;
            small.rlim_cur = 100;
            auto oldHandler = signal(SIGXFSZ, SIG_IGN);
            setrlimit(RLIMIT_FSIZE, &small);
            auto seen = Save(dlg, { Choose(path), Answer(IDYES), Answer(IDOK) });
            auto seen2 = Save(dlg, { Choose(fresh), Answer(IDOK) });
            setrlimit(RLIMIT_FSIZE, &old);
            signal(SIGXFSZ, oldHandler);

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
            Command(dlg, 249);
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
            Command(dlg, 249);
            EXPECT_EQ(ListItems(dlg, 287), (std::vector<std::string>{ "1", "2", "3" }));
            EXPECT_EQ(CountsOf(1), (std::vector<short>{ 1, 1, 1, 1, 1, 1 }));

            /* 2 and 10, position 2 shown: numeric order, 2 before 10 */
            SendDlgItemMessage(dlg, 248, CB_SETCURSEL, 1, 0);
            SelectPosition(dlg, 1);
            Command(dlg, 249);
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
            for (int entry : { 0, 1 })
            {
                SendDlgItemMessage(dlg, 248, CB_SETCURSEL, (WPARAM)entry, 0);
                Command(dlg, 249);
                EXPECT_EQ(Snapshot(), store) << entry;
                EXPECT_EQ(ListItems(dlg, 287), std::vector<std::string>{ "4" }) << entry;
                EXPECT_EQ(TextOf(dlg, 256), "typed") << entry;
                EXPECT_STREQ(szFileName, "/before") << entry;
            }
        },
    });
}

}
