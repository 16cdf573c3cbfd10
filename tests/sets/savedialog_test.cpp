/*-----------------------------------------------------------------
   savedialog_test.cpp -- the save-file dialog as the saved-set
                          commands use it: what it offers, what a
                          chosen name gives back; and file titles
  -----------------------------------------------------------------*/
#include "setshelp.h"

#include "labels/editcmds.h"
#include "labels/labelstore.h"

#include <algorithm>
#include <cstring>

namespace {

class SaveDialog : public InOwnFolder
{
protected:
    void SetUp() override
    {
        InOwnFolder::SetUp();
        owner = OpenListDialog();
        PopFileInitialize(owner);
        memset(name, 'x', sizeof name);   /* bytes that must not survive a choice */
    }
    void TearDown() override
    {
        TestModalScriptEnd();
        DestroyWindow(owner);
        InOwnFolder::TearDown();
    }

    /* Runs the dialog with the steps, the title written into titleTo
       (or title); the answer of PopFileSaveDlg. */
    BOOL Run(const std::string& proposed, std::vector<TestModalStep> steps, char* titleTo = nullptr)
    {
        memset(name, 0, sizeof name);
        strncpy(name, proposed.c_str(), sizeof name - 1);
        TestModalScript(std::move(steps));
        BOOL chosen = PopFileSaveDlg(owner, name, titleTo ? titleTo : title);
        seen = TestModalScriptEnd();
        return chosen;
    }

    static TestModalStep Choose(const std::string& typed)
    {
        TestModalStep s;
        s.fileDialog = true;
        s.name = typed;
        return s;
    }

    static TestModalStep Answer(int button)
    {
        TestModalStep s;
        s.answer = button;
        return s;
    }

    HWND owner = 0;
    char name[sizeof szFileName];
    char title[14] = {};
    std::vector<TestModalStep> seen;
};

/* What a chosen name gives back, worked out for each: the path in the
   folder, the file title in the program's character set (at most 13
   bytes and the zero: the title buffer holds 14), and where the name
   and its extension start in the path's bytes. */
TEST_F(SaveDialog, AChosenNameGivesItsPathTitleAndOffsets)
{
    struct Case
    {
        const char* typed;      /* in the program's character set */
        const char* file;       /* the name in the folder, as the file calls get it */
        const char* title;
        size_t extension;       /* where the extension starts in the name */
    };
    const Case cases[] = {
        { "Monday",          "Monday.txt",                   "Monday.txt",    7 },
        { "week.ASC",        "week.ASC",                     "week.ASC",      5 },
        { "two.dots.asc",    "two.dots.asc",                 "two.dots.asc",  9 },
        /* 19 bytes: the title keeps the first 13 */
        { "a-long-set-name", "a-long-set-name.txt",          "a-long-set-na", 16 },
        /* the path in UTF-8, two bytes for each of u-umlaut and sharp s;
           the title in the program's one byte each */
        { "Gr\xfc\xdf" "e",  "Gr\xc3\xbc\xc3\x9f" "e.txt",   "Gr\xfc\xdf" "e.txt", 8 },
    };
    const std::string folder = dir.string() + "/";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        /* the title buffer and what follows it, which must stay */
        char area[32];
        memset(area, 'x', sizeof area);
        ASSERT_TRUE(Run(folder + "start.txt", { Choose(c.typed) }, area));

        EXPECT_EQ(std::string(name), folder + c.file);
        EXPECT_STREQ(area, c.title);
        EXPECT_EQ(std::string(area + 14, sizeof area - 14), std::string(sizeof area - 14, 'x'));
        EXPECT_EQ(ofn.nFileOffset, folder.size());
        EXPECT_EQ(ofn.nFileExtension, folder.size() + c.extension);
    }
}

/* It opens over the owner with the proposed path, in its folder, with
   the three filters; a name typed without extension gets ".txt", and
   the buffer holds the path and zero bytes after it. */
TEST_F(SaveDialog, OpensWithTheProposedPathAndAddsTheExtension)
{
    fs::create_directories(dir / "sets");
    std::string proposed = (dir / "sets" / "old.txt").string();
    std::vector<std::string> filters;
    int filterIndex = -2;

    TestModalStep step = Choose("Monday");
    step.whileOpen = [&] { filters = TestFileDialogFilters(); filterIndex = TestFileDialogFilterIndex(); };
    ASSERT_TRUE(Run(proposed, { step }));

    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].seenFileDialog);
    EXPECT_EQ(seen[0].owner, owner);
    EXPECT_EQ(seen[0].text, "old.txt");
    EXPECT_EQ(seen[0].folder, (dir / "sets").string());
    EXPECT_EQ(filters, (std::vector<std::string>{ "Text Files (*.TXT)", "ASCII Files (*.ASC)", "All Files (*.*)" }));
    EXPECT_EQ(filterIndex, 0);

    std::string want = (dir / "sets" / "Monday.txt").string();
    EXPECT_EQ(std::string(name, sizeof name), want + std::string(sizeof name - want.size(), '\0'));
    EXPECT_STREQ(title, "Monday.txt");
    EXPECT_EQ(std::string(ofn.lpstrFile + ofn.nFileOffset), "Monday.txt");
    EXPECT_EQ(std::string(ofn.lpstrFile + ofn.nFileExtension), "txt");
}

TEST_F(SaveDialog, KeepsAnExtensionThatWasTyped)
{
    ASSERT_TRUE(Run((dir / "first.txt").string(), { Choose("week.ASC") }));
    EXPECT_EQ(std::string(name), (dir / "week.ASC").string());

    /* a bare name opens in the folder chosen last */
    ASSERT_TRUE(Run("again.txt", { Choose("again.txt") }));
    EXPECT_EQ(seen[0].folder, dir.string());
    EXPECT_EQ(seen[0].text, "again.txt");
}

/* Text typed with quotes is one path, quotes and all, with or without
   a folder: absolute as it is, otherwise in the dialog's folder; the
   extension is added to a name without one. */
TEST_F(SaveDialog, TextTypedWithQuotesIsOnePathFolderIncluded)
{
    fs::create_directories(dir / "sets");
    fs::create_directories(dir / "\"odd\" folder");
    struct Case { std::string typed; std::string path; };
    const Case cases[] = {
        { "my \"quoted\" name.txt",                          "my \"quoted\" name.txt" },
        { (dir / "sets").string() + "/my \"quoted\" set's name.txt", "sets/my \"quoted\" set's name.txt" },
        { "sets/my \"quoted\" set",                           "sets/my \"quoted\" set.txt" },
        { "\"odd\" folder/plain.asc",                          "\"odd\" folder/plain.asc" },
        { "sets/../sets/\"up\" and back.txt",                  "sets/\"up\" and back.txt" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(Run((dir / "start.txt").string(), { Choose(c.typed) }));
        const std::string want = (dir / c.path).string();
        EXPECT_EQ(std::string(name), want);
        EXPECT_EQ(ofn.nFileOffset, want.rfind('/') + 1);
    }
}

/* The program asks about existing files itself. */
TEST_F(SaveDialog, AsksNothingAboutAnExistingFile)
{
    WriteWhole(dir / "full.txt", "something");
    ASSERT_TRUE(Run((dir / "full.txt").string(), { Choose("full.txt") }));
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(std::string(name), (dir / "full.txt").string());
}

TEST_F(SaveDialog, CancelLeavesTheBufferAlone)
{
    TestModalStep cancel = Choose("");
    cancel.answer = IDCANCEL;
    EXPECT_FALSE(Run("/some/where.txt", { cancel }));
    EXPECT_STREQ(name, "/some/where.txt");
}

/* The buffer holds its size less one byte and the zero. A longer path
   (here one that grows past that by its default extension) is refused
   inside the dialog, with a word of explanation, and the user chooses
   again; a path of the most bytes is taken whole. */
TEST_F(SaveDialog, RefusesAPathThatDoesNotFitAndLetsTheUserChooseAgain)
{
    const size_t most = sizeof szFileName - 1;
    std::string folder = dir.string() + "/";
    ASSERT_LT(folder.size(), 60u) << "the test folder leaves too little room for the names";
    std::string fits(most - folder.size() - 4, 'a');       /* + ".txt" = the most */
    std::string longer(most + 1 - folder.size() - 4, 'b'); /* + ".txt" = one more */

    TestModalStep refusal = Answer(IDOK);
    ASSERT_TRUE(Run(folder + "start.txt", { Choose(longer), refusal, Choose(fits) }));

    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen[0].seenFileDialog);
    EXPECT_FALSE(seen[1].seenFileDialog);
    EXPECT_NE(seen[1].text.find(std::to_string(most)), std::string::npos) << seen[1].text;
    EXPECT_TRUE(seen[2].seenFileDialog);

    std::string want = folder + fits + ".txt";
    ASSERT_EQ(want.size(), most);
    EXPECT_EQ(std::string(name, sizeof name), want + '\0');
}

/* "*.txt" and "*.asc" take either case; "*.*" every file, also one
   without a dot. */
TEST_F(SaveDialog, TheFiltersMatchBothCasesAndAllFilesMatchesEverything)
{
    for (const char* f : { "a.txt", "B.TXT", "c.asc", "D.ASC", "e.dat", "noext" })
        WriteWhole(dir / f, "x");
    fs::create_directory(dir / "sub");

    std::vector<std::vector<std::string>> shown;
    TestModalStep step = Choose("");
    step.answer = IDCANCEL;
    step.whileOpen = [&] {
        for (int i = 0; i < 3; i++)
        {
            TestFileDialogSelectFilter(i);
            std::vector<std::string> files = TestFileDialogFiles();
            std::sort(files.begin(), files.end());
            shown.push_back(files);
        }
    };
    Run((dir / "x.txt").string(), { step });

    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], (std::vector<std::string>{ "B.TXT", "a.txt", "sub" }));
    EXPECT_EQ(shown[1], (std::vector<std::string>{ "D.ASC", "c.asc", "sub" }));
    EXPECT_EQ(shown[2], (std::vector<std::string>{ "B.TXT", "D.ASC", "a.txt", "c.asc", "e.dat", "noext", "sub" }));
}

/* With no folder proposed, the first dialog opens in the documents
   folder that user-dirs.dirs names, and every later one where a name
   was last chosen, kept in quenlo.ini beside win.ini, so that a new
   start finds it too. A kept folder that is gone falls back to the
   documents folder. */
TEST_F(SaveDialog, OpensInTheDocumentsFolderFirstAndThenWhereTheUserSavedLast)
{
    std::string oldHome = getenv("HOME") ? getenv("HOME") : "";
    std::string oldConfig = getenv("XDG_CONFIG_HOME") ? getenv("XDG_CONFIG_HOME") : "";
    setenv("HOME", dir.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir / "cfg").c_str(), 1);
    fs::create_directories(dir / "cfg");
    fs::create_directories(dir / "My Papers");
    fs::create_directories(dir / "labels");
    WriteWhole(dir / "cfg" / "user-dirs.dirs", "# written by the desktop\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                               "XDG_DOCUMENTS_DIR=\"$HOME/My Papers\"\n");
    TestModalStep cancel;
    cancel.fileDialog = true;
    cancel.answer = IDCANCEL;

    EXPECT_FALSE(Run("", { cancel }));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].folder, (dir / "My Papers").string());

    ASSERT_TRUE(Run("", { Choose((dir / "labels" / "week.txt").string()) }));
    EXPECT_EQ(ReadWhole(dir / "cfg" / "quenlo" / "quenlo.ini"),
              "[Save Label Set]\nfolder=" + (dir / "labels").string() + "\n");
    EXPECT_FALSE(Run("", { cancel }));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].folder, (dir / "labels").string());

    /* what a new start reads, written by hand; then a folder that is gone */
    fs::create_directories(dir / "elsewhere");
    WriteWhole(dir / "cfg" / "quenlo" / "quenlo.ini", "[Save Label Set]\r\nFolder=" + (dir / "elsewhere").string() + "\r\n");
    EXPECT_FALSE(Run("", { cancel }));
    EXPECT_EQ(seen[0].folder, (dir / "elsewhere").string());
    fs::remove(dir / "elsewhere");
    EXPECT_FALSE(Run("", { cancel }));
    EXPECT_EQ(seen[0].folder, (dir / "My Papers").string());

    setenv("HOME", oldHome.c_str(), 1);
    setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1);
}

/* The kept folder is written as every file of the program is: under a
   temporary name of the layer's rule, made exclusively (a name that
   is already there, even a link, is never written through), and a
   temporary file a killed save left is removed. */
TEST_F(SaveDialog, TheKeptFolderIsWrittenUnderTheTemporaryNameRule)
{
    std::string oldConfig = getenv("XDG_CONFIG_HOME") ? getenv("XDG_CONFIG_HOME") : "";
    setenv("XDG_CONFIG_HOME", (dir / "cfg").c_str(), 1);
    const fs::path kept = dir / "cfg" / "quenlo";
    fs::create_directories(kept);
    fs::create_directories(dir / "labels");
    pid_t gone = GonePid();
    ASSERT_GT(gone, 0);
    const fs::path stale = kept / ("quenlo.ini.~" + std::to_string(gone) + "-1");
    WriteWhole(stale, "[Save Label Set]\nfolder=/half");
    /* the name a temporary file had without its count */
    WriteWhole(dir / "victim", "someone's");
    fs::create_symlink(dir / "victim", kept / ("quenlo.ini.~" + std::to_string(getpid())));

    ASSERT_TRUE(Run("", { Choose((dir / "labels" / "week.txt").string()) }));
    setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1);

    EXPECT_FALSE(fs::is_symlink(kept / "quenlo.ini"));
    EXPECT_EQ(ReadWhole(kept / "quenlo.ini"), "[Save Label Set]\nfolder=" + (dir / "labels").string() + "\n");
    EXPECT_EQ(ReadWhole(dir / "victim"), "someone's");
    EXPECT_TRUE(fs::is_symlink(kept / ("quenlo.ini.~" + std::to_string(getpid()))));
    EXPECT_FALSE(fs::exists(stale));
    for (const auto& e : fs::directory_iterator(kept))
        EXPECT_TRUE(e.path().filename() == "quenlo.ini" || fs::is_symlink(e.path())) << e.path();
}

TEST(FileTitle, IsTheNameWithoutItsFolder)
{
    struct Case { const char* path; int answer; const char* title; };
    const Case cases[] = {
        { "/home/user/labels/MONDAY.TXT", 0,  "MONDAY.TXT" },
        { "MONDAY.TXT",                   0,  "MONDAY.TXT" },
        { "/a/b.c/noext",                 0,  "noext" },
        { "/a/b/",                        -1, "" },
        { "",                             -1, "" },
        { "/x/twenty-bytes-of-name",      21, "" },    /* does not fit 14: the size needed */
        { "/x/Gr\xc3\xbc\xc3\x9f" "e.txt", 0,  "Gr\xfc\xdf" "e.txt" },  /* shown as the program's text */
    };
    for (const Case& c : cases)
    {
        char title[14] = {};
        EXPECT_EQ(GetFileTitle(c.path, title, sizeof title), c.answer) << c.path;
        EXPECT_STREQ(title, c.title) << c.path;
    }
}

}
