/*-----------------------------------------------------------------
   drives_test.cpp -- the drive table made from a mount table of the
                      test's own, the current drive and drive paths
  -----------------------------------------------------------------*/
#include "setshelp.h"

#include <cerrno>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

/* The kernel's removable flag and the mount table are read as every
   file is: a FIFO in their place is no file and is not waited on (the
   flag then reads as not set, the table as empty). The calls run in a
   child that the alarm ends if it waits. */
TEST_F(Drives, FifosInPlaceOfTheSystemsFilesAreNotWaitedOn)
{
    fs::remove(dir / "sys" / "fd0" / "removable");
    ASSERT_EQ(mkfifo((dir / "sys" / "fd0" / "removable").c_str(), 0600), 0) << strerror(errno);
    ASSERT_EQ(mkfifo((dir / "fifo mounts").c_str(), 0600), 0) << strerror(errno);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        alarm(30);
        bool flagUnset = GetDriveType(1) == DRIVE_FIXED;       /* B: the floppy-like disk */
        setenv("QUENLO_MOUNT_TABLE", (dir / "fifo mounts").c_str(), 1);
        bool noDrive = GetDriveType(0) == 0;
        _exit(flagUnset && noDrive ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << "a read waited on a FIFO";
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << "a FIFO was read as a file";
}

}
