/*-----------------------------------------------------------------
   inifile_test.cpp -- the settings files' reader and writer, on the
                       edges that the printing and alignment tests
                       do not reach
  -----------------------------------------------------------------*/
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "inifile.h"
#include "kernel.h"

using layer::IniFile;

/* What a lookup finds, file by file. */
TEST(IniFile, LookupsFindTheFirstLineOfAKeyInTheSectionsOfItsName)
{
    const struct { const char* file; const char* section; const char* key; bool found; const char* value; } cases[] = {
        { "[a]\nk=1\n",                          "a",  "k",  true,  "1" },
        { "[ A ]\r\n  K  =  two words  \r\n",    "a",  "k",  true,  "two words" },
        { "[a]\nk=1\nk=2\n",                     "a",  "k",  true,  "1" },
        /* a later section of the same name is looked in too */
        { "[a]\nj=1\n[b]\nk=2\n[A]\nk=3\n",      "a",  "k",  true,  "3" },
        /* a header without its ']' ends the section before it */
        { "[a]\n[b\nk=1\n",                      "a",  "k",  false, "" },
        { "[a]\n[b\nk=1\n",                      "b",  "k",  false, "" },
        /* comments, lines without '=' and an empty key are no keys */
        { "[a]\n;k=1\nk\n=5\n",                  "a",  "k",  false, "" },
        { "[a]\n=5\n",                           "a",  "",   false, "" },
        /* keys before the first section belong to none */
        { "k=1\n[a]\n",                          "a",  "k",  false, "" },
        { "[a]\nk=\n",                           "a",  "k",  true,  "" },
        { "[a]\nk=x=y",                          "a",  "k",  true,  "x=y" },
        /* UTF-8 names match in any case; other bytes only as they are */
        { "[B\xC3\x9Cro]\nk=1\n",                "b\xC3\xBCro", "k", true, "1" },
        { "[B\xDCro]\nk=1\n",                    "b\xFCro",     "k", false, "" },
        { "[B\xDCro]\nk=\xFF\n",                 "B\xDCRO",     "k", true, "\xFF" },
        { "[\xE9]\nk=1\n",                       "\xE8",        "k", false, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.file) + " / " + c.section + " / " + c.key);
        IniFile ini{std::string(c.file)};
        std::string value = "unset";
        EXPECT_EQ(ini.Get(c.section, c.key, &value), c.found);
        EXPECT_EQ(value, c.found ? c.value : "unset");
        EXPECT_EQ(ini.Bytes(), c.file);   /* reading alone changes no byte */
    }
}

/* What a write leaves, byte for byte. */
TEST(IniFile, WritesTouchOnlyTheLinesOfTheirKey)
{
    struct Write { char what; const char* section; const char* key; const char* value; };
    const struct { const char* before; Write w; const char* after; } cases[] = {
        /* over the first line of the key; its later lines go, those of
           a later section of the name stay */
        { "[a]\nk=1\nj=0\nk=2\n[a]\nk=3\n", { 's', "a", "K", "9" },
          "[a]\nK=9\nj=0\n[a]\nk=3\n" },
        /* a new key after the last line that is not blank */
        { "[a]\r\nj=0\r\n\r\n[b]\r\n", { 's', "a", "k", "1" },
          "[a]\r\nj=0\r\nk=1\r\n\r\n[b]\r\n" },
        /* a new section at the end, in the file's line end, after
           the last line is ended */
        { ";x\r\n[a]\nj=0", { 's', "b", "k", "1" },
          ";x\r\n[a]\nj=0\r\n[b]\r\nk=1\r\n" },
        { "", { 's', "b", "k", "1" }, "[b]\nk=1\n" },
        /* a broken header is no section of its name */
        { "[b\nk=1\n", { 's', "b", "k", "2" }, "[b\nk=1\n[b]\nk=2\n" },
        /* removing takes every line of the key from the first section */
        { "[a]\nk=1\n;c\nK=2\n[a]\nk=3\n", { 'r', "a", "k", "" },
          "[a]\n;c\n[a]\nk=3\n" },
        { "[a]\nk=1\n", { 'r', "z", "k", "" }, "[a]\nk=1\n" },
        /* a section goes whole, comments too; the next stays */
        { ";top\n[a]\n;c\n\n[A]\nk=1\n", { 'd', "a", "", "" }, ";top\n[A]\nk=1\n" },
        { "\xFF\r\n", { 'p', "", "", "" }, "; note\r\n\xFF\r\n" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.before);
        IniFile ini{std::string(c.before)};
        switch (c.w.what)
        {
        case 's': ini.Set(c.w.section, c.w.key, c.w.value); break;
        case 'r': ini.Remove(c.w.section, c.w.key); break;
        case 'd': ini.RemoveSection(c.w.section); break;
        case 'p': ini.Prepend("; note"); break;
        }
        EXPECT_EQ(ini.Bytes(), c.after);
    }
}

TEST(IniFile, KeysAreCountedWithoutCommentsOrBlankLines)
{
    IniFile ini{std::string("[a]\n;k=1\n\n[b]\n x = 1\n[c\nk=1\n")};
    EXPECT_TRUE(ini.HasSection("A"));
    EXPECT_FALSE(ini.HasKeys("a"));
    EXPECT_TRUE(ini.HasKeys("b"));
    EXPECT_FALSE(ini.HasSection("c"));
    EXPECT_FALSE(ini.Empty());
    EXPECT_TRUE(IniFile().Empty());
}

/* Saving writes the whole file in place of the old one: folders that
   are missing are made, the old file's mode stays, and a link keeps
   pointing at the file that now holds the new bytes. */
TEST(IniFile, SavingReplacesTheFileWhole)
{
    std::string dirTemplate = ::testing::TempDir() + "inifile_test.XXXXXX";
    ASSERT_NE(mkdtemp(dirTemplate.data()), nullptr);
    const std::string dir = dirTemplate;
    auto read = [](const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    };

    IniFile ini("[p]\r\nx=1\r\n");
    ini.Set("p", "y", "2");
    const std::string made = dir + "/a/b/printers.ini";
    ASSERT_TRUE(ini.Save(made));
    EXPECT_EQ(read(made), "[p]\r\nx=1\r\ny=2\r\n");

    struct stat st;
    ASSERT_EQ(chmod(made.c_str(), 0640), 0);
    ASSERT_TRUE(IniFile("[q]\n").Save(made));
    ASSERT_EQ(stat(made.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(read(made), "[q]\n");

    const std::string link = dir + "/link.ini";
    ASSERT_EQ(symlink(made.c_str(), link.c_str()), 0);
    ASSERT_TRUE(IniFile("[r]\n").Save(link));
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(read(made), "[r]\n");

    /* a file where the folder should be: nothing is written */
    const std::string blocked = dir + "/a/b/printers.ini/c.ini";
    EXPECT_FALSE(IniFile("[s]\n").Save(blocked));
    EXPECT_EQ(read(made), "[r]\n");

    EXPECT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0);
}

/* The walk of a section's keys, through the layer's public call: the
   lines in file order with their numbers, a repeat named by both its
   lines, and what stops the walk. */
namespace
{
    struct Walked
    {
        std::string text;
        int         stopAfter = -1;
    };

    BOOL Collect(LPCSTR key, LPCSTR value, int line, LPARAM lParam)
    {
        Walked* w = reinterpret_cast<Walked*>(lParam);
        w->text += std::to_string(line) + ":" + key + "=" + value + ";";
        return w->stopAfter < 0 || --w->stopAfter > 0;
    }
}

TEST(IniFile, TheWalkOfASectionGivesItsKeysInFileOrderWithTheirLines)
{
    const struct { const char* file; int stopAfter; int answer; const char* walked; int first, second; const char* key; } cases[] = {
        { "; c\n[Sheet]\nb = 2\n\na=1\n",             -1, PROFILEKEYS_DONE,      "3:b=2;5:a=1;", 0, 0, "" },
        /* other sections, comments and lines without '=' are not walked;
           a later section of the name is */
        { "k=0\n[x]\nk=9\n[sheet]\n;k=1\nj\nk=2\n[SHEET]\nm=3", -1, PROFILEKEYS_DONE, "7:k=2;9:m=3;", 0, 0, "" },
        { "[Sheet]\r\nk=1\r\nK = 2\r\nj=3\r\n",       -1, PROFILEKEYS_REPEATED,  "2:k=1;", 2, 3, "K" },
        { "[Sheet]\nk=1\n[Sheet]\nj=1\nk=2\n",        -1, PROFILEKEYS_REPEATED,  "2:k=1;4:j=1;", 2, 5, "k" },
        { "[Sheet]\na=1\nb=2\nc=3\n",                  2, PROFILEKEYS_STOPPED,   "2:a=1;3:b=2;", 0, 0, "" },
        { "[Other]\na=1\n",                           -1, PROFILEKEYS_NOSECTION, "", 0, 0, "" },
        { "[Sheet]\n",                                -1, PROFILEKEYS_DONE,      "", 0, 0, "" },
        /* a byte order mark before the header, as some editors write */
        { "\xEF\xBB\xBF[Sheet]\r\nk=1\r\n",               -1, PROFILEKEYS_DONE,      "2:k=1;", 0, 0, "" },
    };
    std::string dir = ::testing::TempDir() + "inifile_walk.XXXXXX";
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    const std::string path = dir + "/a.sheet";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        std::ofstream(path, std::ios::binary) << c.file;
        Walked w;
        w.stopAfter = c.stopAfter;
        PROFILEREPEAT repeat = { "", 0, 0 };
        EXPECT_EQ(EnumPrivateProfileKeys(path.c_str(), "Sheet", Collect, reinterpret_cast<LPARAM>(&w), &repeat), c.answer);
        EXPECT_EQ(w.text, c.walked);
        EXPECT_EQ(repeat.nFirstLine, c.first);
        EXPECT_EQ(repeat.nLine, c.second);
        EXPECT_EQ(repeat.key, c.key);
    }
    /* a folder or a missing file is no file */
    EXPECT_EQ(EnumPrivateProfileKeys(dir.c_str(), "Sheet", Collect, 0, nullptr), PROFILEKEYS_NOFILE);
    EXPECT_EQ(EnumPrivateProfileKeys((dir + "/none").c_str(), "Sheet", Collect, 0, nullptr), PROFILEKEYS_NOFILE);
    unlink(path.c_str());
    rmdir(dir.c_str());
}
