/*-----------------------------------------------------------------
   setshelp.h -- helpers of the saved-set, copy and disk-information
                 tests: a folder of its own for every test, whole
                 files as bytes, a small dialog with the editor's
                 list ids, and a drive table of the test's own
  -----------------------------------------------------------------*/
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/time.h>

#include "platform.h"
#include "testsupport.h"
#include "common/testfiles.h"

namespace fs = std::filesystem;

/* Every test runs in an empty folder of its own inside the test
   main's working directory (the program names its own files without
   a path), and leaves it again. The names are short, so that paths
   in it leave room in the program's 80-byte path buffers. */
class InOwnFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home = fs::current_path();
        static int count = 0;
        dir = home / std::string("t").append(std::to_string(++count));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::current_path(dir);
    }
    void TearDown() override
    {
        fs::current_path(home);
    }

    fs::path home, dir;
};


/* An 80-byte record: the text, then zero bytes. */
inline std::string Record(const std::string& text)
{
    std::string r = text.substr(0, 80);
    r.resize(80, '\0');
    return r;
}

/* ---- a small dialog with the editor's list ids ------------------ */

/* A modeless dialog from a template of the tests' own: the position
   list 201, the FROM list 287 (sorted, as the editor's), the TO list
   288 (several selections), the directory list 252, the field 238
   and a static 253. Commands reach `Commands` below. */
HWND OpenListDialog();
extern std::vector<int> Commands;   /* ids of the WM_COMMANDs the dialog received */

inline std::vector<std::string> ListItems(HWND dlg, int id)
{
    std::vector<std::string> out;
    int n = (int)SendDlgItemMessage(dlg, id, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; i++)
    {
        char buf[300] = {};
        if (SendDlgItemMessage(dlg, id, LB_GETTEXTLEN, (WPARAM)i, 0) < (LRESULT)sizeof buf)
            SendDlgItemMessage(dlg, id, LB_GETTEXT, (WPARAM)i, (LPARAM)buf);
        out.push_back(buf);
    }
    return out;
}

inline void SetListItems(HWND dlg, int id, const std::vector<std::string>& items)
{
    SendDlgItemMessage(dlg, id, LB_RESETCONTENT, 0, 0);
    for (const auto& s : items)   /* at the end, whatever the list's order */
        SendDlgItemMessage(dlg, id, LB_INSERTSTRING, (WPARAM)-1, (LPARAM)s.c_str());
}

inline std::string TextOf(HWND dlg, int id)
{
    char buf[300] = {};
    GetWindowText(GetDlgItem(dlg, id), buf, sizeof buf);
    return buf;
}

/* ---- a drive table of the test's own ----------------------------- */

/* Points the layer at a mount table and a block-device folder that
   the test writes, and back to the system's at the end. */
class OwnDrives : public InOwnFolder
{
protected:
    void SetUp() override
    {
        InOwnFolder::SetUp();
        fs::create_directories(dir / "sys");
        setenv("QUENLO_MOUNT_TABLE", (dir / "mounts").c_str(), 1);
        setenv("QUENLO_SYS_BLOCK", (dir / "sys").c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("QUENLO_MOUNT_TABLE");
        unsetenv("QUENLO_SYS_BLOCK");
        InOwnFolder::TearDown();
    }

    /* A whole disk dev (like a floppy drive) whose removable flag is flag. */
    void Disk(const std::string& dev, int flag)
    {
        fs::create_directories(dir / "sys" / dev);
        WriteWhole(dir / "sys" / dev / "removable", std::to_string(flag) + "\n");
    }

    /* Partition part of disk dev, as the kernel shows it: a folder
       inside the disk's, and a link to it among the devices. */
    void Partition(const std::string& dev, const std::string& part)
    {
        fs::create_directories(dir / "sys" / dev / part);
        fs::create_directory_symlink(dir / "sys" / dev / part, dir / "sys" / part);
    }

    void Mounts(const std::string& table) { WriteWhole(dir / "mounts", table); }
};

/* A file's last write at the given local date and time */
inline void SetWriteTime(const fs::path& p, int year, int month, int day, int hour, int min, int sec)
{
    struct tm t = {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = min;
    t.tm_sec = sec;
    t.tm_isdst = -1;
    struct timeval when[2] = { { mktime(&t), 0 }, { mktime(&t), 0 } };
    ASSERT_EQ(utimes(p.c_str(), when), 0) << p;
}
