/*-----------------------------------------------------------------
   kernelfiles_test.cpp -- the whole-file handle calls the label
                           files are written and read with
  -----------------------------------------------------------------*/
#include "kernel.h"

#include "filehelp.h"
#include "labels/labelfiles.h"
#include "labels/labelstore.h"

#include <csignal>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using FileHandles = InOwnDirectory;

TEST_F(FileHandles, OpenFindsOnlyExistingFiles)
{
    EXPECT_EQ(_lopen("missing.txt", OF_READ), HFILE_ERROR);
    EXPECT_EQ(_lopen("missing.txt", OF_READWRITE), HFILE_ERROR);
    EXPECT_FALSE(Exists("missing.txt"));              /* an open never creates */

    std::filesystem::create_directory("folder");
    // POSIX open() itself accepts a directory for reading and refuses it only for writing, so
    // OF_READ is the case that needs a check of its own.
    for (int mode : { OF_READ, OF_WRITE, OF_READWRITE })
        EXPECT_EQ(_lopen("folder", mode), HFILE_ERROR) << mode;
    EXPECT_EQ(_lopen("", OF_READ), HFILE_ERROR);
    EXPECT_EQ(_lopen(nullptr, OF_READ), HFILE_ERROR);
}

TEST_F(FileHandles, OpenModesAllowWhatTheyName)
{
    WriteWhole("f.txt", "0123456789");
    char buf[16] = {};

    HFILE h = _lopen("f.txt", OF_READ);
    ASSERT_NE(h, HFILE_ERROR);
    // _lread and _lwrite return UINT, so a failure arrives as HFILE_ERROR converted to unsigned,
    // and the expected value needs the same cast.
    EXPECT_EQ(_lwrite(h, "x", 1), (UINT)HFILE_ERROR);
    EXPECT_EQ(_lread(h, buf, 4), 4u);
    EXPECT_EQ(std::string(buf, 4), "0123");
    EXPECT_EQ(_lclose(h), 0);

    h = _lopen("f.txt", OF_WRITE);
    ASSERT_NE(h, HFILE_ERROR);
    EXPECT_EQ(_lread(h, buf, 4), (UINT)HFILE_ERROR);
    EXPECT_EQ(_lwrite(h, "ab", 2), 2u);               /* overwrites, never truncates */
    EXPECT_EQ(_lclose(h), 0);
    EXPECT_EQ(ReadWhole("f.txt"), "ab23456789");

    // Reading and writing share one file position: after three bytes are read, the Z lands at
    // offset 3 and replaces the 3 of "ab23456789".
    h = _lopen("f.txt", OF_READWRITE);
    ASSERT_NE(h, HFILE_ERROR);
    EXPECT_EQ(_lread(h, buf, 3), 3u);
    EXPECT_EQ(_lwrite(h, "Z", 1), 1u);
    EXPECT_EQ(_lclose(h), 0);
    EXPECT_EQ(ReadWhole("f.txt"), "ab2Z456789");
}

TEST_F(FileHandles, CreateEmptiesAnExistingFile)
{
    WriteWhole("old.txt", "previous contents");

    HFILE h = _lcreat("old.txt", 0);
    ASSERT_NE(h, HFILE_ERROR);
    // A seek of 0 from origin 2, the end, returns the file's length.
    EXPECT_EQ(_llseek(h, 0, 2), 0);                   /* emptied */
    EXPECT_EQ(_lwrite(h, "new", 3), 3u);
    // The write left the position at 3, the end of the file, so without this rewind the read below
    // would return 0 bytes.
    EXPECT_EQ(_llseek(h, 0, 0), 0);
    char buf[4] = {};
    EXPECT_EQ(_lread(h, buf, 3), 3u);                 /* opened for both */
    EXPECT_STREQ(buf, "new");
    EXPECT_EQ(_lclose(h), 0);
    EXPECT_EQ(ReadWhole("old.txt"), "new");

    std::filesystem::create_directory("folder");
    EXPECT_EQ(_lcreat("folder", 0), HFILE_ERROR);
    EXPECT_EQ(_lcreat("no-such-dir/x.txt", 0), HFILE_ERROR);
}

// The expected mode is 0666 with the umask's bits cleared, for example 0666 & ~022 = 0644.
TEST_F(FileHandles, CreatedFilesAreReadWriteLessTheUmask)
{
    const struct { mode_t umask; mode_t mode; } cases[] =
    {
        { 022, 0644 }, { 077, 0600 }, { 0, 0666 },
    };
    for (const auto& c : cases)
    {
        // The umask belongs to the whole process, so it is put back right after the create, before
        // an ASSERT can leave the test early.
        mode_t saved = umask(c.umask);
        // Permissions are given only when a file comes into being; a file left from the previous
        // case would keep its old mode.
        std::filesystem::remove("a.txt");
        HFILE a = _lcreat("a.txt", 0);
        umask(saved);
        ASSERT_NE(a, HFILE_ERROR);
        _lclose(a);

        struct stat st;
        ASSERT_EQ(stat("a.txt", &st), 0);
        EXPECT_EQ(st.st_mode & 0777, c.mode) << std::oct << c.umask;
    }
}

TEST_F(FileHandles, ReadsShortOnlyAtTheEndAndSeeksFromEachOrigin)
{
    WriteWhole("r.bin", std::string("abcdefghij"));
    HFILE h = _lopen("r.bin", OF_READ);
    ASSERT_NE(h, HFILE_ERROR);

    char buf[80];
    // The position through these calls: 4 from the start, then 4 + 2 = 6, where only 10 - 6 = 4
    // bytes remain of the 80 asked for. The next read returns 0, which is the end of the file and
    // not an error. From the end, 10 - 3 = 7, and from there 7 - 2 = 5.
    EXPECT_EQ(_llseek(h, 4, 0), 4);
    EXPECT_EQ(_llseek(h, 2, 1), 6);
    EXPECT_EQ(_lread(h, buf, 80), 4u);
    EXPECT_EQ(std::string(buf, 4), "ghij");
    EXPECT_EQ(_lread(h, buf, 80), 0u);
    EXPECT_EQ(_llseek(h, 0, 2), 10);
    EXPECT_EQ(_llseek(h, -3, 2), 7);
    EXPECT_EQ(_llseek(h, -2, 1), 5);
    EXPECT_EQ(_llseek(h, 0, 3), HFILE_ERROR);          /* no such origin */
    EXPECT_EQ(_llseek(h, -1, 0), HFILE_ERROR);
    EXPECT_EQ(_lclose(h), 0);

    EXPECT_EQ(_lclose(HFILE_ERROR), HFILE_ERROR);
    EXPECT_EQ(_lread(HFILE_ERROR, buf, 1), (UINT)HFILE_ERROR);
    EXPECT_EQ(_lwrite(HFILE_ERROR, buf, 1), (UINT)HFILE_ERROR);
}

TEST_F(FileHandles, PathsAreBytesAsGiven)
{
    const char name[] = "caf\xe9 \xc3\xa9t\xe9.txt";   /* windows-1252 and UTF-8 bytes mixed */
    HFILE h = _lcreat(name, 0);
    ASSERT_NE(h, HFILE_ERROR);
    // The data begins with a NUL, so its length is passed explicitly here and in the comparison
    // below; a plain C string would compare as empty.
    EXPECT_EQ(_lwrite(h, "\0\x01\xff", 3), 3u);
    _lclose(h);

    // The directory starts empty, so a single entry with exactly these bytes shows that the name
    // was neither converted nor rejected.
    EXPECT_EQ(Entries(), std::vector<std::string>{ name });
    EXPECT_EQ(ReadWhole(name), std::string("\0\x01\xff", 3));
    h = _lopen(name, OF_READ);
    EXPECT_NE(h, HFILE_ERROR);
    _lclose(h);
}

} // namespace

namespace {

/* A save killed half-way leaves its temporary file (target.~PID-N);
   the next temporary file of the same target removes it, and every
   other file of that rule's exact form whose process is gone, but
   nothing else: not a file of a running process, not a link, folder
   or FIFO of that name, not another user's file, not a name that only
   looks like one. */
TEST_F(FileHandles, ATemporaryFileOfAKilledSaveIsRemovedByTheNextOne)
{
    namespace fs = std::filesystem;
    fs::create_directory("sub");
    struct Case { std::string folder, name; };
    for (const Case& t : { Case{ ".", "set.txt" }, Case{ "sub", "set.txt" } })
    {
        const std::string target = t.folder == "." ? t.name : t.folder + "/" + t.name;
        SCOPED_TRACE(target);
        /* a save that is killed after its first bytes */
        pid_t child = fork();
        if (child == 0)
        {
            std::string tmp;
            int fd = CreateBeside(target.c_str(), tmp, 0600);
            if (fd >= 0 && write(fd, "half", 4) == 4)
                raise(SIGKILL);
            _exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child made no temporary file";
        pid_t gone = GonePid();
        ASSERT_GT(gone, 0);
        ASSERT_TRUE(kill(child, 0) != 0 && errno == ESRCH);
        ASSERT_TRUE(kill(gone, 0) != 0 && errno == ESRCH);

        std::vector<std::string> killed;
        for (const auto& e : fs::directory_iterator(t.folder))
            if (e.path().filename().string().rfind(t.name + ".~" + std::to_string(child) + "-", 0) == 0)
                killed.push_back(e.path().string());
        ASSERT_EQ(killed.size(), 1u) << "the killed save's temporary file";
        EXPECT_EQ(ReadWhole(killed[0]), "half");

        const std::string base = target + ".~", g = std::to_string(gone);
        const std::vector<std::string> removed = { base + g + "-1", base + g + "-12345" };
        const std::vector<std::string> kept = {
            base + std::to_string(getpid()) + "-7",   /* a running process: this one */
            base + "0" + g + "-1", base + g + "-01",  /* leading zeros: never written so */
            base + g + "-1x", base + g + "-", base + g, base + g + "-1-2", base + "-" + g + "-1",
            base + "0-1", base + "99999999999999999999-1",
            target + ".~~" + g + "-1", target + "x.~" + g + "-1", target + ".~" + g + "-1.txt",
        };
        for (const std::string& name : removed)
            WriteWhole(name, "stale");
        for (const std::string& name : kept)
            WriteWhole(name, "kept");
        /* of the rule's form, but no regular file of this user */
        WriteWhole(target + ".victim", "someone's");
        fs::create_symlink(t.name + ".victim", base + g + "-2");
        fs::create_directory(base + g + "-3");
        ASSERT_EQ(mkfifo((base + g + "-4").c_str(), 0600), 0);
        std::vector<std::string> others = { base + g + "-2", base + g + "-3", base + g + "-4" };
        if (geteuid() == 0)
        {
            WriteWhole(base + g + "-5", "theirs");
            ASSERT_EQ(chown((base + g + "-5").c_str(), 65534, 65534), 0);
            others.push_back(base + g + "-5");
        }
        else
            std::printf("no file of another user here (not root): the run as root covers it\n");

        std::string tmp;
        int fd = CreateBeside(target.c_str(), tmp, 0600);
        ASSERT_GE(fd, 0);
        close(fd);
        EXPECT_TRUE(Exists(tmp));

        EXPECT_FALSE(Exists(killed[0]));
        for (const std::string& name : removed)
            EXPECT_FALSE(Exists(name)) << name;
        for (const std::string& name : kept)
            EXPECT_EQ(ReadWhole(name), "kept") << name;
        for (const std::string& name : others)
            EXPECT_TRUE(fs::exists(fs::symlink_status(name))) << name;
        EXPECT_EQ(ReadWhole(target + ".victim"), "someone's");
    }
}

/* A FIFO in place of one of the program's files is refused at once,
   for every way the program opens its files, and so is a device: an
   open that waited for the FIFO's writer would hang the program. The
   readers of the label files answer FALSE (the deadline of the test
   catches a hang). */
TEST_F(FileHandles, OnlyRegularFilesAreOpened)
{
    ASSERT_EQ(mkfifo("pipe.txt", 0644), 0);
    // ReadMasterRecord takes no file name, so the FIFO has to stand under MASTERFILE itself.
    ASSERT_EQ(mkfifo(MASTERFILE, 0644), 0);
    for (int mode : { OF_READ, OF_WRITE, OF_READWRITE })
    {
        EXPECT_EQ(_lopen("pipe.txt", mode), HFILE_ERROR) << mode;
        EXPECT_EQ(_lopen("/dev/null", mode), HFILE_ERROR) << mode;
    }
    EXPECT_EQ(_lcreat("pipe.txt", 0), HFILE_ERROR);
    EXPECT_EQ(_lcreat("/dev/null", 0), HFILE_ERROR);

    // The text is a marker: a refused read must leave the caller's buffer as it was.
    char rec[80] = "unchanged";
    EXPECT_FALSE(ReadSetListRecord("pipe.txt", 0, rec));
    EXPECT_STREQ(rec, "unchanged");
    EXPECT_FALSE(AppendSetListRecord("pipe.txt", std::string(80, 'a').c_str()));
    EXPECT_FALSE(ReadMasterRecord(0, rec));
    ASSERT_TRUE(AllocLabelStore(12, 3));
    BOOL filled[MAXLABELS] = {};
    EXPECT_FALSE(ReadLabelSetFile("pipe.txt", filled));
    ReleaseLabelStore();
    // Neither the create nor the append may have replaced the FIFO with a regular file.
    EXPECT_TRUE(std::filesystem::is_fifo("pipe.txt"));

    /* a regular file opened the same way reads and writes as before */
    WriteWhole("plain.txt", "abc");
    HFILE h = _lopen("plain.txt", OF_READWRITE);
    ASSERT_NE(h, HFILE_ERROR);
    char buf[4] = {};
    EXPECT_EQ(_lread(h, buf, 3), 3u);
    EXPECT_STREQ(buf, "abc");
    // The read stopped at offset 3, the end of the file, so this write lengthens it to "abcd".
    EXPECT_EQ(_lwrite(h, "d", 1), 1u);
    EXPECT_EQ(_lclose(h), 0);
    EXPECT_EQ(ReadWhole("plain.txt"), "abcd");
}

}
