/*-----------------------------------------------------------------
   labelfiles_test.cpp -- the master file and the set lists: their
                          records, appending, and the first-start
                          bootstrap in a working directory
  -----------------------------------------------------------------*/
#include "labels/labelfiles.h"

#include "catalogue/catalogue.h"

#include "filehelp.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

/* The set lists of the master records 0..19: the fifteen's, then the
   five built-in sheets of today */
const char* const ListNames[20] =
{
    "tavrqchk.txt", "tavrbasf.txt", "tavrhlnd.txt", "tavrmemx.txt", "tavr3m.txt",
    "tavrsony.txt", "tavrmaxl.txt", "tavrmgm.txt", "tavrhden.txt", "tavrtdk.txt",
    "tavribm.txt", "tavrdys.txt", "tavrkod.txt", "tavrverb.txt", "tavrbon.txt",
    "tavr5196.txt", "tavr6490.txt", "tavr7666.txt", "tavr8803.txt", "tavr5197.txt",
};

/* An 80-byte record: the text, then zero bytes. */
std::string Record(const std::string& text)
{
    // A text longer than 80 characters would make the unsigned subtraction wrap round to a huge
    // length, and the string constructor would throw. "tavr3m.txt" has 10 characters and gets 70
    // zero bytes.
    return text + std::string(80 - text.size(), '\0');
}

// The master file as it must stand on disk: 15 records of 80 bytes, 1200 in all, with the name for
// layout k at byte k * 80.
std::string MasterBytes()
{
    std::string m;
    for (const char* name : ListNames)
        m += Record(name);
    return m;
}

std::vector<std::string> AllLabelFiles()
{
    std::vector<std::string> names(std::begin(ListNames), std::end(ListNames));
    names.push_back("dskmaste.txt");
    std::sort(names.begin(), names.end());
    return names;
}

using Bootstrap = InOwnDirectory;

TEST_F(Bootstrap, FirstStartWritesTheMasterFileAndEmptySetLists)
{
    EXPECT_EQ(LabelFilesBootstrap(), MASTER_WRITTEN);

    const std::string master = ReadWhole("dskmaste.txt");
    ASSERT_EQ(master.size(), 20u * 80u);
    EXPECT_EQ(master.substr(4 * 80, 80), "tavr3m.txt" + std::string(70, '\0'));
    EXPECT_EQ(master.substr(17 * 80, 80), "tavr7666.txt" + std::string(68, '\0'));
    EXPECT_EQ(master, MasterBytes());
    for (const char* name : ListNames)
    {
        EXPECT_TRUE(std::filesystem::is_regular_file(name)) << name;
        EXPECT_EQ(ReadWhole(name), "") << name;
    }
    EXPECT_EQ(Entries(), AllLabelFiles());            /* and nothing else */
}

TEST_F(Bootstrap, KeepsSetListsThatAlreadyExist)
{
    const std::string sets = Record("/home/user/labels/work.txt") + Record("old.txt");
    WriteWhole("tavrhlnd.txt", sets);
    // Seven bytes are not even one whole record, yet the bootstrap must leave them as they are and
    // not empty or repair the list.
    WriteWhole("tavrbon.txt", "partial");

    EXPECT_EQ(LabelFilesBootstrap(), MASTER_WRITTEN);

    EXPECT_EQ(ReadWhole("tavrhlnd.txt"), sets);
    EXPECT_EQ(ReadWhole("tavrbon.txt"), "partial");
    EXPECT_EQ(ReadWhole("tavrqchk.txt"), "");
    EXPECT_EQ(ReadWhole("dskmaste.txt"), MasterBytes());
    EXPECT_EQ(Entries(), AllLabelFiles());
}

TEST_F(Bootstrap, AMasterFileOfAnyKindMeansNothingIsCreatedOrChanged)
{
    struct { const char* what; void (*make)(); } cases[] =
    {
        { "readable and writable", [] { WriteWhole("dskmaste.txt", "not the usual records"); } },
        { "read-only",             [] { WriteWhole("dskmaste.txt", "not the usual records");
                                        chmod("dskmaste.txt", 0444); } },
        { "20 whole records",      [] { WriteWhole("dskmaste.txt", Record("mine.txt") + Record("")
                                                                   + std::string(18 * 80, 'x')); } },
        { "21 whole records",      [] { WriteWhole("dskmaste.txt", std::string(21 * 80, 'y')); } },
        /* A directory cannot be opened for writing even by root, who
           passes every permission check. */
        { "a directory",           [] { std::filesystem::create_directory("dskmaste.txt"); } },
        { "a dangling link",       [] { std::filesystem::create_symlink("elsewhere.txt", "dskmaste.txt"); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all("case");
        std::filesystem::create_directory("case");
        std::filesystem::current_path("case");

        c.make();
        WriteWhole("tavrsony.txt", Record("a saved set.txt"));
        const std::vector<std::string> before = Entries();
        const std::string master = std::filesystem::is_regular_file("dskmaste.txt")
                                 ? ReadWhole("dskmaste.txt") : "";

        EXPECT_NE(LabelFilesBootstrap(), MASTER_WRITTEN);

        EXPECT_EQ(Entries(), before);
        EXPECT_EQ(ReadWhole("tavrsony.txt"), Record("a saved set.txt"));
        if (std::filesystem::is_regular_file("dskmaste.txt"))
        {
            EXPECT_EQ(ReadWhole("dskmaste.txt"), master);
        }
        if (std::filesystem::is_directory("dskmaste.txt"))
        {
            EXPECT_TRUE(std::filesystem::is_empty("dskmaste.txt"));
        }
        EXPECT_FALSE(Exists("elsewhere.txt"));

        std::filesystem::current_path("..");
    }
}

TEST_F(Bootstrap, ASecondStartChangesNothing)
{
    ASSERT_TRUE(LabelFilesBootstrap());
    // The list is filled between the two starts, as a user's saved set would be, so the second
    // start has something to lose.
    WriteWhole("tavrkod.txt", Record("kodak set.txt"));
    EXPECT_EQ(LabelFilesBootstrap(), MASTER_UNTOUCHED);
    EXPECT_EQ(ReadWhole("dskmaste.txt"), MasterBytes());
    EXPECT_EQ(ReadWhole("tavrkod.txt"), Record("kodak set.txt"));
    EXPECT_EQ(Entries(), AllLabelFiles());
}

using MasterFile = InOwnDirectory;

TEST_F(MasterFile, ReadsTheRecordOfALayout)
{
    ASSERT_TRUE(LabelFilesBootstrap());
    char name[80];
    for (int k = 0; k < 15; k++)
    {
        // The filler makes sure that the zero bytes compared below were put there by the read and
        // were not in the buffer already.
        memset(name, 'x', sizeof name);
        ASSERT_TRUE(ReadMasterRecord(k, name));
        EXPECT_EQ(std::string(name, 80), Record(ListNames[k])) << k;
    }
}

TEST_F(MasterFile, AnUnreadableRecordLeavesNoStaleName)
{
    struct { const char* what; std::string master; int k; } cases[] =
    {
        { "no master file",      "",                               4 },
        { "record cut short",    MasterBytes().substr(0, 4 * 80 + 40), 4 },
        { "an earlier file's",   MasterBytes().substr(0, 15 * 80), 15 },
        { "record out of range", MasterBytes() + Record("x.txt"),  20 },
        { "negative layout",     MasterBytes(),                    -1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::filesystem::remove("dskmaste.txt");
        if (!c.master.empty())
            WriteWhole("dskmaste.txt", c.master);

        char name[80];
        strcpy(name, "tavrhlnd.txt");                  /* another layout's, from before */
        EXPECT_FALSE(ReadMasterRecord(c.k, name));
        EXPECT_EQ(std::string(name, 80), std::string(80, '\0'));
    }
}

/* 80 bytes without a zero byte are damaged: their first 79 bytes would
   name another file. */
TEST_F(MasterFile, ARecordWithoutAZeroByteIsDamaged)
{
    WriteWhole("dskmaste.txt", std::string(80, 'A') + Record("tavrbasf.txt"));
    char name[81];
    // The array is one byte longer than a record, and its last byte is a guard that would show a
    // terminator written at index 80.
    memset(name, '#', sizeof name);
    EXPECT_FALSE(ReadMasterRecord(0, name));
    EXPECT_EQ(std::string(name, 80), std::string(80, '\0'));
    EXPECT_EQ(name[80], '#');                          /* just past the buffer */
    // The damage stays within its own record: record 1 starts at byte 80 and reads normally.
    ASSERT_TRUE(ReadMasterRecord(1, name));
    EXPECT_STREQ(name, "tavrbasf.txt");
}

using SetList = InOwnDirectory;

TEST_F(SetList, ReadsCompleteRecordsByIndexAndStopsAtAPartialOne)
{
    std::string second = Record("/media/disk/b.txt");
    memcpy(&second[30], "old bytes", 9);               /* after the terminator: ignored */
    // Two whole records make 160 bytes and the tail adds 15, so index 2 finds 15 bytes where it
    // needs 80.
    WriteWhole("tavrtdk.txt", Record("/home/u/a.txt") + second + "/home/u/partial");

    char rec[80];
    // Index 1 is read before index 0 to show that a read depends on its index and not on where the
    // last one stopped.
    ASSERT_TRUE(ReadSetListRecord("tavrtdk.txt", 1, rec));
    EXPECT_STREQ(rec, "/media/disk/b.txt");
    ASSERT_TRUE(ReadSetListRecord("tavrtdk.txt", 0, rec));
    EXPECT_STREQ(rec, "/home/u/a.txt");

    /* Reading on until a read comes up short leaves the last whole one. */
    int i = 0;
    while (ReadSetListRecord("tavrtdk.txt", i, rec))
        i++;
    EXPECT_EQ(i, 2);
    EXPECT_STREQ(rec, "/media/disk/b.txt");

    // All three failures leave rec alone, unlike ReadMasterRecord, which clears the buffer. A loop
    // over the list relies on this to keep its last record.
    EXPECT_FALSE(ReadSetListRecord("tavrtdk.txt", -1, rec));
    EXPECT_FALSE(ReadSetListRecord("missing.txt", 0, rec));
    EXPECT_FALSE(ReadSetListRecord("", 0, rec));
    EXPECT_STREQ(rec, "/media/disk/b.txt");
}

TEST_F(SetList, ARecordWithoutAZeroByteIsDamaged)
{
    WriteWhole("tavrdys.txt", std::string(80, 'p') + Record("next.txt"));
    char rec[81];
    strcpy(rec, "before");
    rec[80] = '#';
    // The record is refused before anything is copied out: rec keeps its text, and the guard byte
    // at index 80 stays as well.
    EXPECT_FALSE(ReadSetListRecord("tavrdys.txt", 0, rec));
    EXPECT_STREQ(rec, "before");
    EXPECT_EQ(rec[80], '#');
    ASSERT_TRUE(ReadSetListRecord("tavrdys.txt", 1, rec));
    EXPECT_STREQ(rec, "next.txt");
}

TEST_F(SetList, AppendsTheWholeBufferAtTheEnd)
{
    WriteWhole("tavrmgm.txt", "");
    char path[80];
    memset(path, 'z', sizeof path);                    /* what the buffer held before */
    strcpy(path, "/home/u/one.txt");
    // The explicit length takes in the bytes past the terminator: 15 characters, one zero byte and
    // 64 times 'z'. All 80 must reach the file unchanged.
    const std::string first(path, 80);

    ASSERT_TRUE(AppendSetListRecord("tavrmgm.txt", path));
    EXPECT_EQ(ReadWhole("tavrmgm.txt"), first);

    // The initialiser fills the rest of the array with zero bytes, so this buffer equals
    // Record("two.txt").
    char path2[80] = "two.txt";
    ASSERT_TRUE(AppendSetListRecord("tavrmgm.txt", path2));
    EXPECT_EQ(ReadWhole("tavrmgm.txt"), first + Record("two.txt"));
}

TEST_F(SetList, AnAppendReplacesAPartialRecordAtTheEnd)
{
    // The file has 170 bytes, and the new record must start at 160, not at 170. Placed after the
    // ten stray bytes, it would be split between index 2 and index 3.
    WriteWhole("tavribm.txt", Record("a.txt") + Record("b.txt") + "half a rec");
    char path[80] = "c.txt";
    ASSERT_TRUE(AppendSetListRecord("tavribm.txt", path));
    EXPECT_EQ(ReadWhole("tavribm.txt"), Record("a.txt") + Record("b.txt") + Record("c.txt"));

    char rec[80];
    ASSERT_TRUE(ReadSetListRecord("tavribm.txt", 2, rec));
    EXPECT_STREQ(rec, "c.txt");
}

TEST_F(SetList, AppendNeedsAnExistingList)
{
    char path[80] = "x.txt";
    // Appending does not create a list, so a missing file is a failure and stays missing. A
    // directory of that name and an empty name fail too.
    EXPECT_FALSE(AppendSetListRecord("tavrverb.txt", path));
    EXPECT_FALSE(Exists("tavrverb.txt"));
    std::filesystem::create_directory("tavrmaxl.txt");
    EXPECT_FALSE(AppendSetListRecord("tavrmaxl.txt", path));
    EXPECT_FALSE(AppendSetListRecord("", path));
}

} // namespace

/* ---- whole or nothing, and several instances ---------------------------- */

namespace {


}

/* A start that cannot write the master file whole leaves none, nor a
   temporary file: the next start writes it. */
TEST_F(Bootstrap, AFailedFirstStartLeavesNoMasterFileAndTheNextOneWritesIt)
{
    int rc;
    {
        FileSizeLimit full(1000);
        rc = LabelFilesBootstrap();
    }
    EXPECT_EQ(rc, MASTER_FAILED);
    EXPECT_FALSE(Exists("dskmaste.txt"));
    std::vector<std::string> lists(std::begin(ListNames), std::end(ListNames));
    std::sort(lists.begin(), lists.end());
    EXPECT_EQ(Entries(), lists);                      /* the empty lists, and nothing else */

    EXPECT_EQ(LabelFilesBootstrap(), MASTER_WRITTEN);
    EXPECT_EQ(ReadWhole("dskmaste.txt"), MasterBytes());
    EXPECT_EQ(Entries(), AllLabelFiles());
}

/* The 0-byte master file that older builds left after such a start is
   written whole; one with bytes but not every layout's record is left
   as it is and reported. */
TEST_F(Bootstrap, AnEmptyMasterFileIsWrittenAndAPartialOneIsReported)
{
    WriteWhole("dskmaste.txt", "");
    WriteWhole("tavrkod.txt", Record("kodak set.txt"));
    EXPECT_EQ(LabelFilesBootstrap(), MASTER_WRITTEN);
    EXPECT_EQ(ReadWhole("dskmaste.txt"), MasterBytes());
    EXPECT_EQ(ReadWhole("tavrkod.txt"), Record("kodak set.txt"));
    EXPECT_EQ(Entries(), AllLabelFiles());

    // The sizes are 1199, 240 and 100 bytes. In the first only a closing zero byte is missing and
    // every name is still complete, so it is the size that makes a file partial.
    const std::string partials[] = { MasterBytes().substr(0, 15 * 80 - 1), MasterBytes().substr(0, 3 * 80),
                                     MasterBytes().substr(0, 100) };
    for (const std::string& partial : partials)
    {
        SCOPED_TRACE(partial.size());
        WriteWhole("dskmaste.txt", partial);
        EXPECT_EQ(LabelFilesBootstrap(), MASTER_PARTIAL);
        EXPECT_EQ(ReadWhole("dskmaste.txt"), partial);
        EXPECT_EQ(Entries(), AllLabelFiles());
    }
}

/* Two processes appending at once keep every record of both, each whole. */
TEST_F(SetList, TwoProcessesAppendingAtOnceLoseNoRecord)
{
    WriteWhole("tavrmgm.txt", "");
    const int each = 500;
    /* Each child's records are made before the fork: a child of this
       process, which has other threads, allocates nothing (one of them
       may have held the allocator's lock as it forked). */
    std::vector<std::string> records[2];
    for (int c = 0; c < 2; c++)
        for (int i = 0; i < each; i++)
            records[c].push_back(Record("/proc" + std::to_string(c) + "/set" + std::to_string(i) + ".txt"));
    pid_t children[2];
    for (int c = 0; c < 2; c++)
    {
        children[c] = fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0)
        {
            bool all = true;
            // The append stands left of the &&, so it is still carried out after an earlier one
            // has failed, and all keeps the failure.
            for (const std::string& rec : records[c])
                all = AppendSetListRecord("tavrmgm.txt", rec.data()) && all;
            // _exit ends the child here, without exit handlers or a flush of the output buffers it
            // inherited, and keeps it from running the rest of the test a second time.
            _exit(all ? 0 : 1);
        }
    }
    for (pid_t child : children)
    {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "an append reported failure";
    }

    std::vector<std::string> paths;
    ASSERT_TRUE(ReadSetList("tavrmgm.txt", paths));
    // 2 * 500 * 80 is 80000 bytes. A smaller file would mean that one process had written over a
    // record of the other.
    EXPECT_EQ(ReadWhole("tavrmgm.txt").size(), 2u * each * 80);
    std::vector<std::string> want;
    for (int c = 0; c < 2; c++)
        for (int i = 0; i < each; i++)
            want.push_back("/proc" + std::to_string(c) + "/set" + std::to_string(i) + ".txt");
    // How the two processes interleave is not fixed, so both sides are sorted and only the set of
    // paths counts.
    std::sort(want.begin(), want.end());
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, want);
}

/* One reading gives every sound record in order; damaged ones (no zero
   byte) and a partial one at the end are left out. */
TEST_F(SetList, TheWholeListInOneReading)
{
    std::string file = Record("/a.txt") + std::string(80, 'q') + Record("/b.txt");
    for (int i = 0; i < 3000; i++)                      /* past any one piece read */
        file += Record("/n" + std::to_string(i));
    file += "/partial";
    WriteWhole("tavrsony.txt", file);

    std::vector<std::string> paths;
    ASSERT_TRUE(ReadSetList("tavrsony.txt", paths));
    // The file holds 3003 whole records, one of them damaged. Leaving that one out moves the later
    // ones up: "/b.txt" is record 2 in the file but paths[1], and "/n2999" ends up at 2 + 2999 =
    // 3001.
    ASSERT_EQ(paths.size(), 3002u);
    EXPECT_EQ(paths[0], "/a.txt");
    EXPECT_EQ(paths[1], "/b.txt");
    EXPECT_EQ(paths[2], "/n0");
    EXPECT_EQ(paths[3001], "/n2999");

    EXPECT_FALSE(ReadSetList("missing.txt", paths));
    // The vector still held 3002 paths from the reading before, so a failed reading must empty it.
    EXPECT_TRUE(paths.empty());
}

/* A sheet read from a file finds its set list: a built-in sheet of
   today through its master record, a user's sheet by its own name, the
   list made when it is missing and never emptied. */
TEST_F(MasterFile, EverySheetFindsItsSetList)
{
    ASSERT_EQ(LabelFilesBootstrap(), MASTER_WRITTEN);
    SHEET builtIn = {};
    builtIn.code = "6490";
    builtIn.name = "six";
    builtIn.also = "";
    builtIn.setList = "tavr6490.txt";
    builtIn.byLength = true;
    SHEET own = builtIn;
    own.code = "Mine-1";
    own.name = "mine";
    own.setList = "tavr-mine-1.txt";
    const short b = AddSheet(builtIn), o = AddSheet(own);

    char name[80];
    EXPECT_EQ(MasterRecordOf(IndxKODAK), IndxKODAK);
    EXPECT_EQ(MasterRecordOf(b), 16);
    EXPECT_EQ(MasterRecordOf(o), -1);
    ASSERT_TRUE(ReadSheetSetList(b, name));
    EXPECT_STREQ(name, "tavr6490.txt");

    EXPECT_FALSE(Exists("tavr-mine-1.txt"));
    ASSERT_TRUE(ReadSheetSetList(o, name));
    EXPECT_STREQ(name, "tavr-mine-1.txt");
    EXPECT_EQ(ReadWhole("tavr-mine-1.txt"), "");
    WriteWhole("tavr-mine-1.txt", Record("a.set"));
    ASSERT_TRUE(ReadSheetSetList(o, name));
    EXPECT_EQ(ReadWhole("tavr-mine-1.txt"), Record("a.set"));

    /* an earlier master file has no record of the built-in one yet */
    WriteWhole("dskmaste.txt", MasterBytes().substr(0, 15 * 80));
    EXPECT_FALSE(ReadSheetSetList(b, name));
    ForgetAddedSheets();
}
