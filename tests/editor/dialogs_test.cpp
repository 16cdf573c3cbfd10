/*-----------------------------------------------------------------
   dialogs_test.cpp -- the layer's dialogs and one-line edits as the
                       label editor uses them: templates by name, the
                       modal loop, initialisation, focus and tab
                       order, Esc and the close request, the
                       maximised frame, dialog units, and the edit
                       rules (no sideways scrolling, the typing limit,
                       windows-1252 text, the clipboard keys)

   The test environment fixes the screen at 640 x 480 and the system
   font at 16 high and 7 wide: one horizontal dialog unit is 7 / 4
   pixel, one vertical unit 2 pixels.
  -----------------------------------------------------------------*/
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "common/testwindow.h"
#include "dialogrun.h"
#include "resource.h"

namespace
{
    /* A small dialog of each kind of control the editor has, 160 x 110
       units: 280 x 220 pixels, smaller than the test screen. */
    const DWORD LINE   = ES_LEFT | WS_BORDER | WS_TABSTOP;
    const DWORD SCROLL = ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
    const DLGITEMDEF TestItems[] =
    { /*  kind       id   text       style                                x    y   cx   cy */
        { "static",  100, "Caption", SS_LEFT,                             4,   4,  60,   8 },
        { "edit",    101, "",        LINE,                                4,  14, 144,  10 },
        { "edit",    102, "",        SCROLL,                              4,  26, 144,  10 },
        { "edit",    103, "",        LINE | WS_DISABLED,                  4,  38, 144,  10 },
        { "listbox", 104, "",        LBS_NOTIFY | WS_BORDER | WS_TABSTOP, 4,  50,  60,  30 },
        { "edit",    105, "",        ES_LEFT | WS_TABSTOP,                4,  84, 144,  10 },
        { "button",  106, "OK",      BS_PUSHBUTTON | WS_TABSTOP,          4,  96,  40,  12 },
        { "edit",    107, "",        LINE | WS_DISABLED,                160, 110,   4,   4 },
        { "listbox", 108, "",        LBS_MULTICOLUMN | WS_BORDER,        70,  50,  60,  10 },
        { "combobox",109, "",        CBS_DROPDOWNLIST | WS_VSCROLL,      70,  62,  60,  40 },
    };
    const DLGITEMRUN TestRuns[] = { { TestItems, (int)(sizeof TestItems / sizeof TestItems[0]) } };
    const DLGTEMPLATEDEF TestDialog = { "TestDlg", WS_POPUP | WS_CAPTION | WS_MAXIMIZE, 0, 0, 160, 110,
                                        "A test dialog", TestRuns, 1 };
    const DLGTEMPLATEDEF InnerDialog = { "InnerDlg", WS_POPUP | WS_CAPTION, 0, 0, 160, 110,
                                         "An inner dialog", TestRuns, 1 };
    ResourceRegistrar regTest(&TestDialog);
    ResourceRegistrar regInner(&InnerDialog);

    /* What the dialog procedure saw, in order. */
    std::vector<std::string> seen;
    bool initReturned = false;

    BOOL TESTPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        switch (msg)
        {
        case WM_INITDIALOG:
            initReturned = false;
            seen.push_back(IsWindowVisible(hDlg) ? "init, visible" : "init, not visible");
            PostMessage(hDlg, WM_USER + 3, 0, 0);
            TestAfter(0, [] { initReturned = true; });
            return TRUE;
        case WM_USER + 3:
            seen.push_back(std::string("posted after init: ") + (IsWindowVisible(hDlg) ? "visible" : "not visible"));
            return TRUE;
        case WM_CLOSE:
            seen.push_back("close");
            return FALSE;                    /* the default: the cancel command */
        case WM_COMMAND:
            if (wParam == IDCANCEL)
            {
                seen.push_back("cancel");
                EndDialog(hDlg, 2);
                return TRUE;
            }
            return FALSE;
        }
        return FALSE;
    }

    int RunTest(std::vector<DialogStep> steps, const char* name = "TestDlg")
    {
        seen.clear();
        return RunDialogSteps(name, TESTPROC, std::move(steps));
    }

    HWND Ctl(HWND dlg, int id) { return GetDlgItem(dlg, id); }

    std::string Text(HWND h)
    {
        char buf[300] = {};
        GetWindowText(h, buf, sizeof buf);
        return buf;
    }

    void SetText(HWND h, const std::string& s) { SetWindowText(h, s.c_str()); }
}

/* ---- dialogs ------------------------------------------------------------ */

TEST(Dialogs, OpenByTemplateNameInAnyCaseAndEndWithTheirResult)
{
    int r = RunDialogSteps("tESTdLG", TESTPROC, { [](HWND dlg) {
        EXPECT_EQ(Text(dlg), "A test dialog");
        EndDialog(dlg, 7);
    } });
    EXPECT_EQ(r, 7);
    EXPECT_EQ(DialogBox(0, "NoSuchDialog", 0, TESTPROC), -1);
}

TEST(Dialogs, PostedMessageRunsAfterInitialisationWithTheDialogShown)
{
    RunTest({ [](HWND dlg) {
        /* the first tab stop has the focus; the static before it is none */
        EXPECT_EQ(GetFocus(), Ctl(dlg, 101));
        EndDialog(dlg, 1);
    } });
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "init, not visible");
    EXPECT_EQ(seen[1], "posted after init: visible");
}

TEST(Dialogs, TabFollowsTheTemplateOrderOverEnabledVisibleStops)
{
    /* 101, 102, (103 disabled), 104, 105, 106, (107 hidden), 101; Shift+Tab back to 106 */
    std::vector<int> ids;
    auto tab = [&](bool back) {
        return [&ids, back](HWND) { ids.push_back(GetDlgCtrlID(GetFocus())); TestTypeKey(VK_TAB, back); };
    };
    RunTest({ tab(false), tab(false), tab(false), tab(false), tab(false), tab(true),
              [&](HWND dlg) { ids.push_back(GetDlgCtrlID(GetFocus())); EndDialog(dlg, 1); } });
    EXPECT_EQ(ids, (std::vector<int>{ 101, 102, 104, 105, 106, 101, 106 }));
}

TEST(Dialogs, EscAndTheCloseRequestReachTheProcedure)
{
    int r = RunTest({ [](HWND dlg) { TestTypeKey(VK_ESCAPE); } });
    EXPECT_EQ(r, 2);
    EXPECT_EQ(seen, (std::vector<std::string>{ "init, not visible", "posted after init: visible", "cancel" }));

    /* the close request is WM_CLOSE; left to the default, it becomes the cancel command */
    r = RunTest({ [](HWND dlg) { TestCloseWindow(dlg); } });
    EXPECT_EQ(r, 2);
    EXPECT_EQ(seen, (std::vector<std::string>{ "init, not visible", "posted after init: visible", "close", "cancel" }));
}

TEST(Dialogs, ModalLoopsNestAndUnwindInOrder)
{
    std::vector<std::string> order;
    int inner = 0;
    int outer = RunTest({
        [&](HWND dlg) {
            order.push_back("outer step");
            inner = RunDialogSteps("InnerDlg", TESTPROC, { [&](HWND in) {
                order.push_back(Text(in));
                EXPECT_NE(in, dlg);
                EndDialog(in, 5);
            } });
            order.push_back("inner ended");
        },
        [&](HWND dlg) {
            order.push_back(Text(dlg));
            EndDialog(dlg, 4);
        },
    });
    EXPECT_EQ(inner, 5);
    EXPECT_EQ(outer, 4);
    EXPECT_EQ(order, (std::vector<std::string>{ "outer step", "An inner dialog", "inner ended", "A test dialog" }));
}

namespace
{
    int ownerPaints = 0;

    LRESULT OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        if (msg == WM_PAINT)
        {
            PAINTSTRUCT ps;
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
            ++ownerPaints;
            return 0;
        }
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }

    HWND MakeOwner()
    {
        return MakeTestWindow("DialogOwnerTest", OwnerProc, "Owner", 300, 200);
    }
}

/* Lets Qt run until the owner has drawn more than `before` times;
   fails saying so when that has not happened within the poll time. */
static void AwaitOwnerPaint(int before, const char* when)
{
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(TestPollSeconds);
    while (ownerPaints <= before && std::chrono::steady_clock::now() < until)
        TestPump(5);
    EXPECT_GT(ownerPaints, before) << "waited " << TestPollSeconds << " s for the owner to draw " << when;
}

/* The owner takes no input while its dialog runs, but it still draws
   what it is asked to draw (its greyed look behind the dialog, a
   part uncovered), and it takes input again when the dialog ends. */
TEST(Dialogs, TheOwnerIsDisabledButStillDrawsWhileItsDialogRuns)
{
    HWND owner = MakeOwner();
    ASSERT_NE(owner, 0);
    bool disabledInside = false;
    int r = RunDialogSteps("InnerDlg", TESTPROC, { [&](HWND dlg) {
        disabledInside = !IsWindowEnabled(owner);
        int before = ownerPaints;
        InvalidateRect(owner, nullptr, TRUE);
        AwaitOwnerPaint(before, "while its dialog runs");
        EndDialog(dlg, 3);
    } }, owner);
    EXPECT_EQ(r, 3);
    EXPECT_TRUE(disabledInside);
    EXPECT_TRUE(IsWindowEnabled(owner));
    int before = ownerPaints;
    InvalidateRect(owner, nullptr, TRUE);
    AwaitOwnerPaint(before, "after its dialog ended");
    DestroyWindow(owner);
}

/* A drop-down box is as high as Qt's own box sized from its font asks,
   in the dialog's font and in one the program gives it, however many
   entries it holds; asking its size (every relayout does) makes no
   drop-down list: that is made when the list first drops. */
TEST(Dialogs, ADropDownBoxIsAsHighAsItsFontNeedsAndMakesItsListWhenItDrops)
{
    LOGFONT lf{};
    lf.lfHeight = 40;
    HFONT large = CreateFontIndirect(&lf);
    RunTest({ [&](HWND dlg) {
        HWND combo = Ctl(dlg, 109);
        for (int i = 0; i < 2000; ++i)
            SendMessage(combo, CB_ADDSTRING, 0, (LPARAM) "an entry of the list");
        TestComboSizes s = TestComboSizesOf(combo);
        EXPECT_EQ(s.height, s.qtHeight);
        EXPECT_FALSE(s.listMade);
        RECT r;
        GetWindowRect(combo, &r);
        EXPECT_EQ(r.bottom - r.top, s.height);
        SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
        TestPump(10);
        EXPECT_TRUE(TestComboSizesOf(combo).listMade);
        SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
        SendMessage(combo, WM_SETFONT, (WPARAM)large, TRUE);
        s = TestComboSizesOf(combo);
        EXPECT_GT(s.height, 40);
        EXPECT_EQ(s.height, s.qtHeight);
        EndDialog(dlg, 1);
    } });
    DeleteObject(large);
}

TEST(Dialogs, MaximisedFrameHasItsCaptionAndNoSystemMenu)
{
    RunTest({ [](HWND dlg) {
        RECT r;
        GetClientRect(dlg, &r);
        /* the whole test screen, though the template is 280 x 220 pixels */
        EXPECT_EQ(r.right, 640);
        EXPECT_EQ(r.bottom, 480);
        EXPECT_TRUE(TestFrameHasCaption(dlg));
        EXPECT_FALSE(TestFrameHasSystemMenu(dlg));
        EndDialog(dlg, 1);
    } });
}

TEST(Dialogs, ControlsOutsideTheTemplateFrameAreNotShownButAnswer)
{
    RunTest({ [](HWND dlg) {
        HWND outside = Ctl(dlg, 107);
        ASSERT_NE(outside, 0);
        EXPECT_FALSE(IsWindowVisible(outside));
        EXPECT_FALSE(IsWindowEnabled(outside));
        EXPECT_TRUE(IsWindowVisible(Ctl(dlg, 103)));   /* disabled inside the frame: shown */
        SetText(outside, " ");                          /* 7 x 8 pixels: a blank would not show */
        EXPECT_EQ(Text(outside), " ");
        EndDialog(dlg, 1);
    } });
}

/* A multi-column list's columns hold its widest entry whole however
   the entries came (the widest first, then narrower ones), and narrow
   again when that entry is taken out and another is added. */
TEST(Dialogs, ColumnsFollowTheWidestEntryAsTheListIsFilled)
{
    RunTest({ [](HWND dlg) {
        HWND list = Ctl(dlg, 108);
        SendMessage(list, LB_SETCOLUMNWIDTH, 4, 0);
        for (const char* entry : { "888888", "1", "22" })
            SendMessage(list, LB_ADDSTRING, 0, (LPARAM)entry);
        for (const std::string& cut : TestClippedTexts(dlg))
            EXPECT_EQ(cut.find("control 108"), std::string::npos) << cut;
        int wide = TestListColumnWidth(list);

        SendMessage(list, LB_DELETESTRING, 0, 0);
        SendMessage(list, LB_ADDSTRING, 0, (LPARAM)"3");
        for (const std::string& cut : TestClippedTexts(dlg))
            EXPECT_EQ(cut.find("control 108"), std::string::npos) << cut;
        EXPECT_LT(TestListColumnWidth(list), wide);   /* six digits against two */
        EXPECT_GE(TestListColumnWidth(list), 4);
        EndDialog(dlg, 1);
    } });
}

/* Control rectangles of the "QC" editor template, mapped from its
   dialog units: x * 7 / 4, y * 2, width * 7 / 4, height * 2. */
TEST(Dialogs, DialogUnitsComeFromTheSystemFont)
{
    struct { int id; RECT px; } cases[] = {
        { 239, {   7,   8,  94,  56 } },   /* 4, 4, 50 x 24 */
        { 201, {   7,  58,  80,  74 } },   /* 4, 29, 42 x 8 */
        { 255, {  87, 128, 339, 148 } },   /* 50, 64, 144 x 10 */
        { 258, {  87, 188, 339, 208 } },   /* 50, 94, 144 x 10 */
        { 251, {  87, 304, 199, 328 } },   /* 50, 152, 64 x 12 */
        { 249, { 346,   8, 549,  36 } },   /* 198, 4, 116 x 14 */
        { 242, { 346, 216, 542, 336 } },   /* 198, 108, 112 x 60 */
        { 287, { 329, 380, 420, 396 } },   /* 188, 190, 52 x 8 */
    };
    RunDialogSteps("QC", TESTPROC, { [&](HWND dlg) {
        for (auto& c : cases)
        {
            RECT r = TestWidgetRect(Ctl(dlg, c.id));
            EXPECT_EQ(r.left, c.px.left) << c.id;
            EXPECT_EQ(r.top, c.px.top) << c.id;
            EXPECT_EQ(r.right, c.px.right) << c.id;
            EXPECT_EQ(r.bottom, c.px.bottom) << c.id;
        }
        EndDialog(dlg, 1);
    } });
}

/* ---- one-line edits ----------------------------------------------------- */

/* A line that does not scroll takes a character only while its text
   still shows whole; the same text one character longer does scroll
   in a line of the same size that may scroll. What WM_SETTEXT puts
   there is never cut. */
TEST(Edits, ALineThatDoesNotScrollTakesExactlyWhatShows)
{
    struct Case { const char* face; short height; short weight; char c; };
    const Case cases[] = {
        { "DejaVu Sans",      10, 400, 'W' }, { "DejaVu Sans",      14, 700, 'e' },
        { "DejaVu Sans",      20, 400, 'i' }, { "DejaVu Serif",     10, 700, 'M' },
        { "DejaVu Serif",     14, 400, 'a' }, { "DejaVu Serif",     20, 700, 'W' },
        { "DejaVu Sans Mono", 10, 400, 'x' }, { "DejaVu Sans Mono", 20, 700, '0' },
        { "Liberation Sans",  10, 700, 'l' }, { "Liberation Sans",  14, 400, 'W' },
        { "Liberation Sans",  20, 400, 'n' }, { "Liberation Serif", 10, 400, 'W' },
        { "Liberation Serif", 14, 700, 't' }, { "Liberation Serif", 20, 400, 'm' },
        { "Liberation Mono",  14, 400, 'W' }, { "Liberation Mono",  20, 700, '.' },
    };
    std::vector<HFONT> fonts;
    std::vector<DialogStep> steps;
    for (const Case& c : cases)
    {
        steps.push_back([&fonts, c](HWND dlg) {
            LOGFONT lf = {};
            lf.lfHeight = c.height;
            lf.lfWeight = c.weight;
            std::strncpy(lf.lfFaceName, c.face, LF_FACESIZE - 1);
            HFONT f = CreateFontIndirect(&lf);
            fonts.push_back(f);
            for (int id : { 101, 102 })
            {
                SendMessage(Ctl(dlg, id), WM_SETFONT, f, FALSE);
                SetText(Ctl(dlg, id), "");
            }
            SetFocus(Ctl(dlg, 101));
            TestTypeText(std::string(150, c.c).c_str());
        });
        steps.push_back([c](HWND dlg) {
            SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.height) + " " + c.c);
            HWND line = Ctl(dlg, 101), twin = Ctl(dlg, 102);
            std::string held = Text(line);
            ASSERT_GT(held.size(), 0u);
            ASSERT_LT(held.size(), 150u);
            EXPECT_FALSE(TestEditScrolled(line));
            SetText(twin, held);
            EXPECT_FALSE(TestEditScrolled(twin));
            SetText(twin, held + c.c);
            EXPECT_TRUE(TestEditScrolled(twin));

            /* what the program sets is kept whole, past the edge */
            SetText(line, std::string(150, c.c));
            EXPECT_EQ(Text(line), std::string(150, c.c));
        });
    }
    steps.push_back([](HWND dlg) { EndDialog(dlg, 1); });
    RunTest(steps);
    for (HFONT f : fonts)
        DeleteObject(f);
}

TEST(Edits, TextIsWindows1252WithoutControlCharacters)
{
    RunTest({
        [](HWND dlg) {
            SetFocus(Ctl(dlg, 101));
            TestTypeUnicode("A\xE2\x82\xAC\xC3\xA9");          /* A € é */
            TestTypeUnicode("\xE2\x98\x83\xCE\xA9");           /* ☃ Ω: not in the code page */
            TestSetClipboard("B\tC");
            TestTypeKey(VK_INSERT, true, false);
        },
        [](HWND dlg) {
            /* the paste stops at the tab */
            EXPECT_EQ(Text(Ctl(dlg, 101)), "A\x80\xE9" "B");
            SetText(Ctl(dlg, 105), "\x80\x9C\xFF");
            EXPECT_EQ(Text(Ctl(dlg, 105)), "\x80\x9C\xFF");
            EndDialog(dlg, 1);
        },
    });
}

TEST(Edits, TheLimitCountsTypingOnly)
{
    RunTest({
        [](HWND dlg) {
            HWND e = Ctl(dlg, 101);
            SendMessage(e, EM_LIMITTEXT, 5, 0);
            SetText(e, "1234567890");                   /* not cut by the limit */
            EXPECT_EQ(Text(e), "1234567890");
            SetFocus(e);
            SendMessage(e, EM_SETSEL, 0, MAKELPARAM(10, 10));
            TestTypeText("X");                          /* refused: the text is over the limit */
            TestTypeKey(VK_BACK);                       /* taking out is always possible */
        },
        [](HWND dlg) {
            HWND e = Ctl(dlg, 101);
            EXPECT_EQ(Text(e), "123456789");
            SetText(e, "");
            TestTypeText("abcdefg");
            TestSetClipboard("xyz");
        },
        [](HWND dlg) {
            HWND e = Ctl(dlg, 101);
            EXPECT_EQ(Text(e), "abcde");
            SendMessage(e, EM_SETSEL, 0, MAKELPARAM(3, 3));
            TestTypeKey(VK_DELETE);
            TestTypeKey(VK_DELETE);
            TestTypeKey(VK_INSERT, true, false);        /* as much of the paste as the limit leaves */
        },
        [](HWND dlg) {
            EXPECT_EQ(Text(Ctl(dlg, 101)), "abcxy");
            EndDialog(dlg, 1);
        },
    });
}

TEST(Edits, CtrlInsertCopiesAndShiftInsertPastes)
{
    RunTest({
        [](HWND dlg) {
            HWND from = Ctl(dlg, 102);
            SetText(from, "DISKINFO TXT     1234");
            SetFocus(from);
            SendMessage(from, EM_SETSEL, 0, MAKELPARAM(0, -1));
            TestTypeKey(VK_INSERT, false, true);
        },
        [](HWND dlg) {
            EXPECT_EQ(TestClipboard(), "DISKINFO TXT     1234");
            SetFocus(Ctl(dlg, 105));
            TestTypeKey(VK_INSERT, true, false);
        },
        [](HWND dlg) {
            EXPECT_EQ(Text(Ctl(dlg, 105)), "DISKINFO TXT     1234");
            EndDialog(dlg, 1);
        },
    });
}

/* A line filled in a narrow font and then given a wide one is wider
   than its field: left alone it shows its beginning; it scrolls while
   the cursor moves through it, and shows its beginning again once
   the focus has left it. */
TEST(Edits, ALineWiderThanItsFieldShowsItsBeginningUnlessTheCursorIsInIt)
{
    LOGFONT lf = {};
    lf.lfHeight = 8;
    std::strncpy(lf.lfFaceName, "DejaVu Sans", LF_FACESIZE - 1);
    HFONT narrow = CreateFontIndirect(&lf);
    lf.lfHeight = 20;
    lf.lfWeight = 700;
    std::strncpy(lf.lfFaceName, "DejaVu Sans Mono", LF_FACESIZE - 1);
    HFONT wide = CreateFontIndirect(&lf);
    const std::string text = "Backup of the letters to the bank, 1995";
    RunTest({
        [&](HWND dlg) {
            HWND line = Ctl(dlg, 101);
            SendMessage(line, WM_SETFONT, narrow, FALSE);
            SetText(line, text);
            ASSERT_EQ(Text(line), text);
            EXPECT_FALSE(TestEditScrolled(line));
            SendMessage(line, WM_SETFONT, wide, FALSE);
            EXPECT_TRUE(TestEditScrolled(line)) << "the wide font should not hold the whole line";
            EXPECT_TRUE(TestEditShowsBeginning(line));
            SetFocus(line);
            for (size_t k = 0; k < text.size(); ++k)
                TestTypeKey(VK_RIGHT);
        },
        [&](HWND dlg) {
            EXPECT_FALSE(TestEditShowsBeginning(Ctl(dlg, 101))) << "the cursor at the end shows the end";
            SetFocus(Ctl(dlg, 105));
        },
        [&](HWND dlg) {
            EXPECT_TRUE(TestEditShowsBeginning(Ctl(dlg, 101)));
            EXPECT_EQ(Text(Ctl(dlg, 101)), text);
            EndDialog(dlg, 1);
        },
    });
    DeleteObject(narrow);
    DeleteObject(wide);
}
