/*-----------------------------------------------------------------
   drives_test.cpp -- the drive table made from a mount table of the
                      test's own, the current drive, drive paths, and
                      the directory listing into a list box
  -----------------------------------------------------------------*/
#include "setshelp.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace {

class Drives : public OwnDrives
{
protected:
    /* A: the root; B: a floppy-like disk; C: a fixed partition; D: a
       stick's partition; E: something under /media; F: a network
       share; between them what is no drive. The medium of B has a
       blank in its folder's name, as the mount table escapes it. */
    void SetUp() override
    {
        OwnDrives::SetUp();
        medium = dir / "my medium";
        fs::create_directories(medium);
        Disk("sda", 0);
        Partition("sda", "sda1");
        Disk("fd0", 1);
        Disk("sdx", 1);
        Partition("sdx", "sdx1");
        std::string escaped = dir.string() + "/my\\040medium";
        Mounts("/dev/sda1 / ext4 rw,relatime 0 0\n"
               "proc /proc proc rw,nosuid 0 0\n"
               "tmpfs /tmp tmpfs rw 0 0\n"
               "/dev/fd0 " + escaped + " vfat rw 0 0\n"
               "/dev/loop3 /snap/core/1 squashfs ro 0 0\n"
               "/dev/sda1 /home ext4 rw 0 0\n"
               "/dev/sdx1 " + dir.string() + "/stick vfat rw 0 0\n"
               "portal /media/user/PHONE fuse.portal rw 0 0\n"
               "server:/export /net/share nfs4 rw 0 0\n");
    }

    fs::path medium;
};

TEST_F(Drives, KindsArePositionsInTheMountTable)
{
    const UINT want[] = { DRIVE_FIXED, DRIVE_REMOVABLE, DRIVE_FIXED, DRIVE_REMOVABLE, DRIVE_REMOVABLE, DRIVE_REMOTE };
    unsigned count = 0, current = 0;
    _dos_getdrive(&current);
    _dos_setdrive(current, &count);
    ASSERT_EQ(count, std::size(want));
    for (int d = 0; d < (int)std::size(want); d++)
        EXPECT_EQ(GetDriveType(d), want[d]) << "drive " << (char)('A' + d);
    EXPECT_EQ(GetDriveType((int)count), 0u);
    EXPECT_EQ(GetDriveType(-1), 0u);
}

/* The current drive is the layer's own: choosing one leaves the
   process's working directory where it was. */
TEST_F(Drives, TheCurrentDriveMovesWithoutTheWorkingDirectory)
{
    unsigned current = 0, count = 0;
    _dos_getdrive(&current);
    EXPECT_EQ(current, 1u);          /* the test folder is on the root's drive */

    _dos_setdrive(2, &count);
    unsigned now = 0;
    _dos_getdrive(&now);
    EXPECT_EQ(now, 2u);
    EXPECT_EQ(fs::current_path(), dir);

    _dos_setdrive(99, &count);       /* no such drive: stays */
    _dos_getdrive(&now);
    EXPECT_EQ(now, 2u);
    _dos_setdrive(current, &count);
}

TEST_F(Drives, DrivePathsNameFilesBelowTheMountPoint)
{
    WriteWhole(medium / "README.TXT", "hello");
    FILESTAT st;
    ASSERT_EQ(_stat("B:\\README.TXT", &st), 0);
    EXPECT_EQ(st.size, 5);
    EXPECT_EQ(st.mode, (UINT)_S_IFREG);
    ASSERT_EQ(_stat("B:/", &st), 0);
    EXPECT_EQ(st.mode, (UINT)_S_IFDIR);

    /* other paths are the file system's own, as the file calls take them */
    WriteWhole(dir / "here.txt", "");
    ASSERT_EQ(_stat("here.txt", &st), 0);
    EXPECT_EQ(st.size, 0);

    errno = 0;
    EXPECT_EQ(_stat("B:\\MISSING.TXT", &st), -1);
    EXPECT_EQ(errno, ENOENT);
    errno = 0;
    EXPECT_EQ(_stat("here.txt/below", &st), -1);
    EXPECT_EQ(errno, ENOENT);
    errno = 0;
    EXPECT_EQ(_stat("Q:\\README.TXT", &st), -1);   /* no drive Q: */
    EXPECT_EQ(errno, ENOENT);
}

TEST_F(Drives, TwoNamesOfOneFileHaveTheSameDeviceAndNumber)
{
    WriteWhole(dir / "one.txt", "x");
    fs::create_hard_link(dir / "one.txt", dir / "two.txt");
    FILESTAT a, b, c;
    ASSERT_EQ(_stat("one.txt", &a), 0);
    ASSERT_EQ(_stat((dir / "." / "two.txt").c_str(), &b), 0);
    EXPECT_EQ(a.dev, b.dev);
    EXPECT_EQ(a.ino, b.ino);
    WriteWhole(dir / "three.txt", "x");
    ASSERT_EQ(_stat("three.txt", &c), 0);
    EXPECT_NE(a.ino, c.ino);
}

/* A name as the listing shows it (the program's windows-1252 text)
   finds the file the file system names in UTF-8. */
TEST_F(Drives, AListedNameFindsItsFile)
{
    WriteWhole(medium / "Gr\xc3\xbc\xc3\x9f" "e.txt", "abc");
    FILESTAT st;
    ASSERT_EQ(_stat("B:\\Gr\xfc\xdf" "e.txt", &st), 0);
    EXPECT_EQ(st.size, 3);
    ASSERT_EQ(_stat("B:\\Gr\xc3\xbc\xc3\x9f" "e.txt", &st), 0);
}

class DirList : public Drives
{
protected:
    void SetUp() override
    {
        Drives::SetUp();
        dlg = OpenListDialog();
    }
    void TearDown() override
    {
        DestroyWindow(dlg);
        Drives::TearDown();
    }

    /* The folder's names in the order the file system gives them */
    std::vector<std::string> FolderOrder(const fs::path& folder)
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder))
            names.push_back(e.is_directory() ? "[" + e.path().filename().string() + "]" : e.path().filename().string());
        return names;
    }

    HWND dlg = 0;
};

TEST_F(DirList, ListsFilesHiddenFilesAndFoldersInTheFoldersOrder)
{
    for (const char* f : { "README.TXT", "b.dat", ".hidden", "z" })
        WriteWhole(medium / f, "x");
    fs::create_directory(medium / "SUB");
    fs::create_directory(medium / ".cfg");
    WriteWhole(medium / "SUB" / "inner.txt", "x");
    SetListItems(dlg, 252, { "old entry" });

    char path[] = "B:\\*.*";
    ASSERT_TRUE(DlgDirList(dlg, path, 252, 253, DDL_HIDDEN | DDL_SYSTEM | DDL_DIRECTORY));

    std::vector<std::string> want = FolderOrder(medium);
    ASSERT_EQ(want.size(), 6u);
    EXPECT_EQ(ListItems(dlg, 252), want);
    EXPECT_EQ(TextOf(dlg, 253), "B:\\");
    EXPECT_STREQ(path, "B:\\*.*");

    /* the listed drive is now current; the working directory is not moved */
    unsigned current = 0;
    _dos_getdrive(&current);
    EXPECT_EQ(current, 2u);
    EXPECT_EQ(fs::current_path(), dir);
    _dos_setdrive(1, &current);
}

TEST_F(DirList, LeavesOutWhatTheFlagsDoNotAskFor)
{
    for (const char* f : { "a.txt", "B.TXT", "c.dat", ".hidden.txt" })
        WriteWhole(medium / f, "x");
    fs::create_directory(medium / "SUB");

    struct Case { const char* path; UINT flags; std::vector<std::string> want; };
    const Case cases[] = {
        { "B:\\*.*",   0,                            { "B.TXT", "a.txt", "c.dat" } },
        { "B:\\*.*",   DDL_HIDDEN,                   { ".hidden.txt", "B.TXT", "a.txt", "c.dat" } },
        { "B:\\*.*",   DDL_DIRECTORY,                { "B.TXT", "[SUB]", "a.txt", "c.dat" } },
        { "B:\\*.txt", DDL_DIRECTORY,                { "B.TXT", "[SUB]", "a.txt" } },
        { "B:\\",      DDL_HIDDEN | DDL_DIRECTORY,   { ".hidden.txt", "B.TXT", "[SUB]", "a.txt", "c.dat" } },
    };
    for (const Case& c : cases)
    {
        std::string path = c.path;
        ASSERT_TRUE(DlgDirList(dlg, path.data(), 252, 0, c.flags)) << c.path;
        std::vector<std::string> got = ListItems(dlg, 252);
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.want) << c.path << " " << c.flags;
    }
}

/* No medium in the drive, or no such drive: nothing is listed and the
   list keeps what it had. */
TEST_F(DirList, AListingThatFailsChangesNothing)
{
    SetListItems(dlg, 252, { "kept" });
    unsigned before = 0;
    _dos_getdrive(&before);

    char stick[] = "D:\\*.*";      /* its mount point does not exist */
    EXPECT_FALSE(DlgDirList(dlg, stick, 252, 0, DDL_DIRECTORY));
    char none[] = "Q:\\*.*";
    EXPECT_FALSE(DlgDirList(dlg, none, 252, 0, DDL_DIRECTORY));

    EXPECT_EQ(ListItems(dlg, 252), std::vector<std::string>{ "kept" });
    unsigned after = 0;
    _dos_getdrive(&after);
    EXPECT_EQ(after, before);
}

}
