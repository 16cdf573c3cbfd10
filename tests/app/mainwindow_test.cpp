/*-----------------------------------------------------------------
   mainwindow_test.cpp -- the brand chooser: its controls, its start
                          state, choosing, focus, the menu and keys,
                          the colours of the statics, the first start

   The test environment fixes the screen at 640 x 480 and the system
   font at 16 high, 7 wide, no external leading: third = 213,
   Side = 185, Sample1X = 227, Sample1Y = 96, samp2W = 150.
  -----------------------------------------------------------------*/
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/quenlo2s.h"
#include "catalogue/catalogue.h"
#include "catalogue/sheetfile.h"
#include "labels/labelstore.h"
#include "resources/ids.h"
#include "testsupport.h"

namespace
{
    /* The window's end detaches the class background (as it should:
       the program ends with it), so every window here gets a fresh
       class. */
    HWND OpenMainWindow()
    {
        // The result is ignored, because the class may not be registered yet on the first call.
        // Without this step a class left from an earlier window would stand in the way of
        // Register(1) below.
        UnregisterClass(szAppName, 1);
        EXPECT_NE(Register(1), 0);
        // The handle goes into the program's own global MainWindow, which the tests and
        // CloseMainWindow read. The pump after it lets the start-up messages be handled before a
        // test looks at the controls.
        MainWindow = Create(1, SW_SHOWNORMAL);
        TestPump(20);
        return MainWindow;
    }

    void CloseMainWindow()
    {
        // A test may already have ended the window itself, so it is destroyed here only if it
        // still exists.
        if (IsWindow(MainWindow))
            DestroyWindow(MainWindow);
        MSG msg;
        // Empties the queue without dispatching. A message left over from this window, a posted
        // quit among them, would otherwise be met by the next test's loop.
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
            ;
        MainWindow = 0;
    }

    std::string TextOf(HWND h)
    {
        // The zeroed buffer makes the answer an empty string when the window has no text. Text
        // longer than 299 characters would be cut, so captions compared through this must stay
        // shorter.
        char buf[300] = {};
        GetWindowText(h, buf, sizeof buf);
        return buf;
    }

    // Gives each TEST_F below a window of its own, so a selection or focus left by one test does
    // not reach the next. The ASSERT in SetUp keeps the test body from running without a window;
    // TearDown still runs then.
    struct MainWindowTest : ::testing::Test
    {
        HWND hwnd = 0;
        void SetUp() override { hwnd = OpenMainWindow(); ASSERT_NE(hwnd, 0); }
        void TearDown() override { CloseMainWindow(); }
    };
}

TEST_F(MainWindowTest, ControlsHaveTheirClassIdTextStyleAndPlace)
{
    const DWORD CV = WS_CHILD | WS_VISIBLE;
    // One row per child window, in the order TestChildren returns them. The order matters: five
    // statics share the id -1 and can be told apart only by position. Rectangles leave out their
    // right and bottom edges, so SAMPLE ONE's caption, 185 wide from 227, ends at 412, and SAMPLE
    // TWO's, 150 wide from 475, ends at 625.
    struct Row { const char* qtClass; int id; const char* text; DWORD style; RECT r; };
    /* left column at (213 - 21 x 8) / 2 = 22, 21 x 9 = 189 wide; right column at 2 x 213 + 7 x 7 = 475 */
    const Row rows[] = {
        { "QWidget",     236,  "1. MAKE LABEL CHOICE\n(See Samples at right)", CV | SS_LEFT, {  22,  16, 211,  48 } },
        { "QListWidget", 235,  "", CV | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_DISABLENOSCROLL, { 22, 48, 211, 240 } },
        { "QWidget",     237,  "2. VERIFY CHOICE or EXIT", CV | SS_LEFT, {  22, 256, 211, 288 } },
        { "QPushButton", 3004, "LABEL CHOICE MADE", CV | WS_TABSTOP | BS_DEFPUSHBUTTON, { 22, 272, 211, 304 } },
        { "QPushButton", 3000, "EXIT PROGRAM",      CV | WS_TABSTOP | BS_DEFPUSHBUTTON, { 22, 304, 211, 336 } },
        { "QWidget",     -1,   "SAMPLE ONE", CV | SS_CENTER, { 227, 16, 412, 32 } },
        { "QWidget",     -1,   "Shows # of Lines, and approximate proportions. Not shown to exact scale.", CV | SS_LEFT, { 227, 32, 412, 80 } },
        { "QWidget",     -1,   " 3.5 Quenlo V2\n\nPurpose: Print on the little folded-up packets of labels included in most boxes of 3.5 inch disks.",
                                CV | SS_CENTER | WS_THICKFRAME, { 227, 288, 440, 432 } },
        { "QWidget",     -1,   "SAMPLE TWO", CV | SS_CENTER, { 475, 16, 625, 32 } },
        { "QWidget",     -1,   "Shows Orientation and Number of Labels on a sheet.", CV | SS_LEFT, { 475, 32, 625, 80 } },
    };

    std::vector<HWND> kids = TestChildren(hwnd);
    // Must be an ASSERT: the loop indexes rows by the children's count and would read past the
    // table if there were more children than rows.
    ASSERT_EQ(kids.size(), std::size(rows));
    for (size_t i = 0; i < kids.size(); ++i)
    {
        SCOPED_TRACE("control " + std::to_string(i + 1));
        EXPECT_EQ(TestWidgetClass(kids[i]), rows[i].qtClass);
        EXPECT_EQ(GetDlgCtrlID(kids[i]), rows[i].id);
        // The list box has no caption to compare; its entries are checked in the next test.
        if (rows[i].id != 235)
        {
            EXPECT_EQ(TextOf(kids[i]), rows[i].text);
        }
        EXPECT_EQ(TestWindowStyle(kids[i]), rows[i].style);
        RECT r = TestWidgetRect(kids[i]);
        EXPECT_EQ(r.left, rows[i].r.left);
        EXPECT_EQ(r.top, rows[i].r.top);
        EXPECT_EQ(r.right, rows[i].r.right);
        EXPECT_EQ(r.bottom, rows[i].r.bottom);
    }
    // The global child, through which the tests reach the list, must be the list box, the second
    // control.
    EXPECT_EQ(child, kids[1]);
    EXPECT_EQ(TextOf(hwnd), "Quenlo");
}

TEST_F(MainWindowTest, StartsWithQualityCheckedSelectedAndTheFocusInTheList)
{
    // Fifteen layouts and FUJIFILM, which has a list position but no layout of its own. The count
    // holds only while no added sheets are loaded, so a test that loads some has to forget them
    // again.
    EXPECT_EQ(SendMessage(child, LB_GETCOUNT, 0, 0), 16);
    for (int p = 0; p < 16; ++p)
    {
        char buf[50] = {};
        SendMessage(child, LB_GETTEXT, p, reinterpret_cast<LPARAM>(buf));
        EXPECT_STREQ(buf, BrandText[p]);
    }
    EXPECT_EQ(SendMessage(child, LB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(LBindex, 0);
    EXPECT_EQ(GetFocus(), child);
    EXPECT_TRUE(IsWindowVisible(hwnd));
}

TEST_F(MainWindowTest, ASelectionSetsTheLayoutAndFujifilmIsBasf)
{
    // Counting down makes each click a real change. The window starts with position 0 selected, so
    // counting up would begin with a click on the entry already chosen.
    for (int p = 15; p >= 0; --p)
    {
        TestClick(child, p);
        EXPECT_EQ(SendMessage(child, LB_GETCURSEL, 0, 0), p);
        EXPECT_EQ(LBindex, p == 15 ? 1 : p) << "list position " << p;
    }
    /* only the sample area is repainted */
    EXPECT_EQ(rect.left, 227);
    // The global rect runs from the corner of SAMPLE ONE's picture, (227, 96), to the screen's
    // corner at 640 x 480, not to the client area's bottom, which the menu bar makes smaller.
    EXPECT_EQ(rect.top, 96);
    EXPECT_EQ(rect.right, 640);
    EXPECT_EQ(rect.bottom, 480);
}

TEST_F(MainWindowTest, AProgramSelectionChangesNothing)
{
    TestClick(child, 3);
    ASSERT_EQ(LBindex, 3);
    // The list now shows position 5 while LBindex stays at 3. Code that moves the selection this
    // way has to set the layout itself.
    SendMessage(child, LB_SETCURSEL, 5, 0);            /* made by the program: no notification */
    TestPump();
    EXPECT_EQ(LBindex, 3);
}

TEST_F(MainWindowTest, ActivatingTheWindowAgainPutsTheFocusInTheList)
{
    SetFocus(GetDlgItem(hwnd, 3000));
    TestPump();
    // Makes sure the focus really left the list. Otherwise the last check would pass even if
    // activation did nothing.
    ASSERT_NE(GetFocus(), child);
    TestDeactivate(hwnd);
    TestActivate(hwnd);
    EXPECT_EQ(GetFocus(), child);
}

TEST_F(MainWindowTest, StepCaptionsStandOnLightGreenAndOtherStaticsOnWhite)
{
    TestImage img = TestGrabClient(hwnd);
    const COLORREF green = RGB(128, 255, 180), white = RGB(255, 255, 255);
    EXPECT_EQ(img.At(22 + 185, 16 + 28), green);     /* 236, right of its text */
    // Caption 237 reaches down to 288, but the LABEL CHOICE MADE button covers it from 272. The
    // probe at y 266 stays above the button, and x 207 is still inside the caption's right edge at
    // 211.
    EXPECT_EQ(img.At(22 + 185, 256 + 10), green);    /* 237 */
    EXPECT_EQ(img.At(227 + 1, 16 + 1), white);       /* SAMPLE ONE caption */
    EXPECT_EQ(img.At(624, 79), white);               /* SAMPLE TWO's caption, its last corner */
    EXPECT_EQ(img.At(5, 5), white);                  /* the window itself */
}

TEST_F(MainWindowTest, TheMenuHasTheFileItemsAndHelp)
{
    // Titles and items come in menu order, with the tab and key text included. TestTriggerMenu is
    // given these same full strings elsewhere, so a changed caption has to be changed there too.
    std::vector<std::string> texts = TestMenuTexts(hwnd);
    std::vector<std::string> want = { "&File", "E&xit\tShift+X", "&Program Files\tShift+P",
                                      "&Help", "&About Quenlo" };
    EXPECT_EQ(texts, want);
}

TEST_F(MainWindowTest, StartingCreatesTheMasterFileAndTheSetLists)
{
    struct stat st{};
    ASSERT_EQ(stat("dskmaste.txt", &st), 0);
    // 1600 bytes. The set lists below, by contrast, must exist but be empty.
    EXPECT_EQ(st.st_size, 20 * 80);
    // The names come from the program's own tables, the older layouts' lists first and then one
    // for each built-in sheet, so a sheet added to BuiltInSheets is checked here without a change.
    std::vector<const char*> lists(SetListName.begin(), SetListName.end());
    for (const BUILTINSHEET& b : BuiltInSheets)
        lists.push_back(b.setList);
    for (const char* name : lists)
    {
        // An ASSERT, because after a failed stat st would still hold the previous file's size and
        // the next check would mean nothing.
        ASSERT_EQ(stat(name, &st), 0) << name;
        EXPECT_EQ(st.st_size, 0) << name;
    }
}

TEST_F(MainWindowTest, LabelChoiceMadeOpensTheLayoutsEditorAndRepaintsAfter)
{
    TestClick(child, 15);                               /* FUJIFILM: the BASF editor */
    std::string caption;
    // Starts as true so that the check below fails if the callback never runs.
    bool ownerEnabled = true;
    // Set up before the click, because the editor is modal and the click does not return until it
    // closes. The callback runs inside the editor's own loop, takes what it needs and cancels the
    // editor, which lets the click finish.
    TestAfter(50, [&] {
        HWND dlg = TestTopDialog();
        caption = TextOf(dlg);
        ownerEnabled = IsWindowEnabled(MainWindow);
        SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
    });
    TestClick(GetDlgItem(hwnd, 3004));
    EXPECT_EQ(caption, "Fill in and Print 'BASF' or 'FUJIFILM' Disk Labels");
    EXPECT_FALSE(ownerEnabled);          /* the main window takes no input meanwhile */
    EXPECT_TRUE(IsWindowEnabled(hwnd));
    EXPECT_EQ(LBindex, 1);
}

/* ---- the loop: keys, menu, buttons and the window's close ---------- */

namespace
{
    /* Runs the program's loop with a fresh window; `during` runs once
       the window is up. Answers WINMAIN's result. */
    int RunProgram(std::function<void()> during)
    {
        // WINMAIN registers the class itself, so one left by an earlier window has to go first.
        UnregisterClass(szAppName, 1);
        // Has to be scheduled before WINMAIN, which returns only when its loop ends. For the same
        // reason the callback must in the end close the program, or the test never gets past the
        // next line.
        TestAfter(60, std::move(during));
        return WINMAIN(1, 0, nullptr, SW_SHOWNORMAL);
    }
}

TEST(MainWindowLoop, ShiftXEndsTheProgram)
{
    HWND seen = 0;
    int rc = RunProgram([&] {
        seen = MainWindow;
        TestTypeKey('X', true);
    });
    EXPECT_EQ(rc, 0);
    // IsWindow is false for a null handle too, so without this check the next one would pass even
    // if no window had been opened.
    EXPECT_NE(seen, 0);
    EXPECT_FALSE(IsWindow(seen));
}

/* The box names this very program file and the folder it keeps its
   files in (the working directory), and says how to uninstall. */
TEST(MainWindowLoop, ShiftPShowsTheProgramFiles)
{
    std::string title, text;
    int rc = RunProgram([&] {
        // The answer is arranged before the key is typed, since the box waits for one. Shift+X is
        // put off until later so that it reaches the main window and not the box.
        TestAnswerMessageBox(IDOK, &title, &text);
        TestTypeKey('P', true);
        TestAfter(50, [] { TestTypeKey('X', true); });
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(title, "Show Files");
    // readlink writes no terminating zero. The array starts zeroed and the call is given one byte
    // less than its size, so the path always ends properly.
    char exe[4096] = "";
    ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
    char cwd[4096] = "";
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // The list of files is written out by hand and not built from the program's tables, so a
    // renamed set list shows up here. XDG_DATA_HOME must be set in the test's environment, as a
    // std::string cannot be made from a null pointer.
    const std::string want =
        std::string("The program:\n") + exe + "\n\nIts files, in " + cwd + ":\n"
        "dskmaste.txt\ntavrqchk.txt\ntavrbasf.txt\ntavrhlnd.txt\ntavrmemx.txt\ntavr3m.txt\n"
        "tavrsony.txt\ntavrmaxl.txt\ntavrmgm.txt\ntavrhden.txt\ntavrtdk.txt\ntavribm.txt\ntavrdys.txt\n"
        "tavrkod.txt\ntavrverb.txt\ntavrbon.txt\n"
        "tavr5196.txt\ntavr6490.txt\ntavr7666.txt\ntavr8803.txt\ntavr5197.txt\n"
        "OTHERS - user-defined label sets\n\n"
        "Sheets of your own, in " + std::string(getenv("XDG_DATA_HOME")) + "/quenlo/sheets\n\n"
        "To remove the program, run \"make uninstall\" where it was built, or remove its package. "
        "Your label sets and the files above stay until you delete them.";
    EXPECT_EQ(text, want);
}

TEST(MainWindowLoop, CtrlQEndsTheProgramAndAboutNamesTheLicence)
{
    std::string title, text;
    int rc = RunProgram([&] {
        TestAnswerMessageBox(IDOK, &title, &text);
        TestTriggerMenu(MainWindow, "&About Quenlo");
        // The second flag of TestTypeKey is Shift and the third Ctrl, so this is Ctrl+Q.
        TestAfter(80, [] { TestTypeKey('Q', false, true); });
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(title, "About Quenlo");
    // rfind with start position 0 can match only at the beginning, so this tests that the text
    // starts with the title line.
    EXPECT_EQ(text.rfind("Quenlo 2.0\n", 0), 0u) << text;
    EXPECT_NE(text.find("GNU General Public License"), std::string::npos) << text;
    EXPECT_NE(text.find("version 3 of the License, or (at your option) any later version"), std::string::npos) << text;
}

TEST(MainWindowLoop, PlainXAndPDoNothing)
{
    bool stillThere = false;
    int rc = RunProgram([&] {
        TestTypeKey('X');
        TestTypeKey('P');
        // The keys are handled only after this callback returns, so the look at the window is put
        // off. It requires both that the window lives and that no box is open, then leaves through
        // the menu, which does not depend on the keys under test.
        TestAfter(50, [&] {
            stillThere = IsWindow(MainWindow) && !TestModalBoxOpen();
            TestTriggerMenu(MainWindow, "E&xit\tShift+X");
        });
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(stillThere);
}

TEST(MainWindowLoop, TheMenuProgramFilesAndExitWork)
{
    std::string title;
    int rc = RunProgram([&] {
        TestAnswerMessageBox(IDOK, &title);
        TestTriggerMenu(MainWindow, "&Program Files\tShift+P");
        TestAfter(80, [] { TestTriggerMenu(MainWindow, "E&xit\tShift+X"); });
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(title, "Show Files");
}

TEST(MainWindowLoop, TabMovesBetweenTheListAndTheButtonsAndEnterPressesExit)
{
    std::vector<int> order;
    int rc = RunProgram([&] {
        // Each step is nested in the one before, because a typed key moves the focus only once the
        // loop has run again. Read straight after typing, the focus would still be the old one.
        // The path is list 235, button 3004, button 3000, then Shift+Tab back to 3004.
        order.push_back(GetDlgCtrlID(GetFocus()));
        TestTypeKey(VK_TAB);
        TestAfter(10, [&] {
            order.push_back(GetDlgCtrlID(GetFocus()));
            TestTypeKey(VK_TAB);
            TestAfter(10, [&] {
                order.push_back(GetDlgCtrlID(GetFocus()));
                TestTypeKey(VK_TAB, true);
                TestAfter(10, [&] {
                    order.push_back(GetDlgCtrlID(GetFocus()));
                    TestTypeKey(VK_TAB);
                    // The focus after the last Tab is not recorded. That Enter ends the program
                    // shows that it was on EXIT PROGRAM.
                    TestAfter(10, [] { TestTypeKey(VK_RETURN); });   /* on EXIT PROGRAM */
                });
            });
        });
    });
    EXPECT_EQ(rc, 0);
    std::vector<int> want = { 235, 3004, 3000, 3004 };
    EXPECT_EQ(order, want);
}

TEST(MainWindowLoop, ClosingTheWindowAndTheExitButtonEndTheProgram)
{
    EXPECT_EQ(RunProgram([] { TestCloseWindow(MainWindow); }), 0);
    EXPECT_EQ(RunProgram([] { TestClick(GetDlgItem(MainWindow, 3000)); }), 0);
}

/* The editor opened from the keyboard with the space bar on "LABEL
   CHOICE MADE" takes its keys like one opened with Enter: Tab moves
   on from the position list, Esc closes it. */
TEST(MainWindowLoop, AnEditorOpenedWithTheSpaceBarClosesWithEsc)
{
    HWND editor = 0;
    int focusAfterTab = 0;
    bool closed = false;
    int rc = RunProgram([&] {
        TestTypeKey(VK_TAB);                       /* to LABEL CHOICE MADE */
        // A poll's function is called again until it answers true, so each stage waits for its
        // condition instead of a fixed time. The stages are nested: each one starts the next and
        // then ends itself by returning true.
        TestPoll("the focus on LABEL CHOICE MADE", [&] {
            if (GetDlgCtrlID(GetFocus()) != IDM_CHOICE)
                return false;
            // The wait for the editor is set up before the space bar is typed further down, so it
            // is already in place when the editor's own loop takes over.
            TestPoll("the editor on the screen", [&] {
                HWND d = TestTopDialog();
                // The top dialog may be none yet, the main window itself, or an editor not shown
                // so far; keys typed then would go to the wrong place.
                if (!d || d == MainWindow || !IsWindowVisible(d))
                    return false;
                editor = d;
                TestTypeKey(VK_TAB);               /* from the position list to the first line */
                TestPoll("the focus moved on", [&] {
                    if (GetFocus() == GetDlgItem(editor, 201))
                        return false;
                    focusAfterTab = GetDlgCtrlID(GetFocus());
                    TestTypeKey(VK_ESCAPE);
                    TestPoll("the editor closed", [&] {
                        if (IsWindow(editor))
                            return false;
                        closed = true;
                        // The exit waits until the editor is gone, since the main window is
                        // disabled while it is open.
                        TestTriggerMenu(MainWindow, "E&xit\tShift+X");
                        return true;
                    });
                    return true;
                });
                return true;
            });
            TestTypeKey(VK_SPACE);
            return true;
        });
    });
    EXPECT_EQ(rc, 0);
    EXPECT_NE(editor, 0);
    EXPECT_EQ(focusAfterTab, 255);
    EXPECT_TRUE(closed);
}

/* A double click on a brand opens that brand's editor, as LABEL
   CHOICE MADE does; FUJIFILM's is BASF's. */
TEST(MainWindowLoop, ADoubleClickOnABrandOpensItsEditor)
{
    struct Case { int position; const char* title; };
    // One ordinary brand, whose list position is also its layout, and the one brand whose
    // position, 15, stands for another layout, 1.
    const Case cases[] = {
        { 3,  "Fill in and Print 'MEMOREX' Disk Labels" },
        { 15, "Fill in and Print 'BASF' or 'FUJIFILM' Disk Labels" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        std::string title;
        int rc = RunProgram([&] {
            TestPoll("the editor on the screen", [&] {
                HWND d = TestTopDialog();
                if (!d || d == MainWindow || !IsWindowVisible(d))
                    return false;
                char buf[200] = {};
                GetWindowText(d, buf, sizeof buf);
                title = buf;
                SendMessage(d, WM_COMMAND, IDC_QUIT, 0);
                // The handle is captured by value: d belongs to the outer function, which has
                // returned by the time this poll runs. Captures by reference are used only for
                // variables of the test body, which outlive the loop.
                TestPoll("the editor closed", [d] {
                    if (IsWindow(d))
                        return false;
                    TestTriggerMenu(MainWindow, "E&xit\tShift+X");
                    return true;
                });
                return true;
            });
            TestDoubleClick(child, c.position);
        });
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(title, c.title);
    }
}

/* A push button reached with Tab shows the focus: its pixels differ
   from the same button without it. */
TEST(MainWindowLoop, AButtonReachedWithTabShowsTheFocus)
{
    std::vector<COLORREF> before, after;
    // Collects the button's pixels row by row, right and bottom edges left out, from a picture of
    // the whole client area. Two collections of the same button can therefore be compared element
    // by element.
    auto pixels = [](HWND button) {
        RECT r = TestWidgetRect(button);
        TestImage img = TestGrabClient(MainWindow);
        std::vector<COLORREF> out;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                out.push_back(img.At(x, y));
        return out;
    };
    int rc = RunProgram([&] {
        HWND exitButton = GetDlgItem(MainWindow, IDM_EXIT);
        // Taken while the focus is still in the list, so this is the button without focus.
        before = pixels(exitButton);
        TestTypeKey(VK_TAB);
        TestPoll("the focus on LABEL CHOICE MADE", [&, exitButton] {
            if (GetDlgCtrlID(GetFocus()) != IDM_CHOICE)
                return false;
            TestTypeKey(VK_TAB);
            TestPoll("the focus on EXIT PROGRAM", [&, exitButton] {
                if (GetFocus() != exitButton)
                    return false;
                // Lets the button repaint after the focus change; a picture taken at once could
                // still show the old state.
                TestPump(10);
                after = pixels(exitButton);
                TestTriggerMenu(MainWindow, "E&xit\tShift+X");
                return true;
            });
            return true;
        });
    });
    EXPECT_EQ(rc, 0);
    ASSERT_FALSE(before.empty());
    // Rules out a difference that comes only from length, such as after staying empty because the
    // focus never arrived. What is left for the last check is a difference in the pixels.
    ASSERT_EQ(before.size(), after.size());
    EXPECT_NE(before, after);
}

/* Tab and the space bar typed together, before the program has taken
   either: the space follows the focus the Tab moved and presses LABEL
   CHOICE MADE. */
TEST(MainWindowLoop, TabAndSpaceTypedAheadOpenTheEditor)
{
    HWND editor = 0;
    int rc = RunProgram([&] {
        TestTypeKey(VK_TAB);
        // Typed in the same callback as the Tab, with no return to the loop between them. Waiting
        // for the focus first, as the tests above do, would lose the case tested here.
        TestTypeKey(VK_SPACE);
        TestPoll("the editor on the screen", [&] {
            HWND d = TestTopDialog();
            if (!d || d == MainWindow || !IsWindowVisible(d))
                return false;
            editor = d;
            TestTypeKey(VK_ESCAPE);
            TestPoll("the editor closed", [&] {
                if (IsWindow(editor))
                    return false;
                TestTriggerMenu(MainWindow, "E&xit\tShift+X");
                return true;
            });
            return true;
        });
    });
    EXPECT_EQ(rc, 0);
    EXPECT_NE(editor, 0);
}

/* The sheet files left out at start are told in one box naming each
   file, its line and its reason, and only once. */
TEST(MainWindowStart, TheSheetFilesLeftOutAreToldInOneBoxOnce)
{
    std::filesystem::create_directories("faulty/user");
    std::ofstream("faulty/user/a.sheet") << "[Sheet]\nname = A\ncode = A\nrows = x\n";
    std::ofstream("faulty/user/b.sheet") << "; nothing here\n";
    std::filesystem::create_directories("faulty/own");
    // Each built-in sheet but 8803 gets a file with a code and no name, so four files are faulty
    // and one is missing.
    for (const BUILTINSHEET& b : BuiltInSheets)
        if (std::string(b.code) != "8803")
            std::ofstream(std::string("faulty/own/") + b.file) << "[Sheet]\ncode = " << b.code << "\n";
    // The program's own folder comes first and the user's second, and the faults are told in that
    // order, the missing file in its place among the others.
    LoadSheetsFrom("faulty/own", "faulty/user");

    HWND hwnd = OpenMainWindow();
    std::string title, text;
    // Arranged before the call, because TellSheetFaults does not return until its box is answered.
    TestAnswerMessageBox(IDOK, &title, &text);
    TellSheetFaults(hwnd);
    EXPECT_EQ(title, "Label Sheets");
    EXPECT_EQ(text,
              "These sheet files were left out; the other sheets can be used:\n"
              "\n"
              "faulty/own/avery-5196.sheet: the sheet has no name = line\n"
              "faulty/own/avery-6490.sheet: the sheet has no name = line\n"
              "faulty/own/avery-l7666.sheet: the sheet has no name = line\n"
              "faulty/own/herma-8803.sheet: the file is missing\n"
              "faulty/own/avery-5197.sheet: the sheet has no name = line\n"
              "faulty/user/a.sheet, line 4: 'x' is not a whole number from 1 to 15\n"
              "faulty/user/b.sheet: the file has no [Sheet] section");

    /* a second time, no box (one would wait for an answer until the
       test's deadline fails it) */
    TellSheetFaults(hwnd);
    CloseMainWindow();
    // The loaded sheets are state shared by the whole test program, so they are cleared for the
    // tests that follow.
    ForgetAddedSheets();
}
