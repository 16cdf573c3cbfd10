/*-----------------------------------------------------------------
   screens_test.cpp -- what a user sees on today's screens: every
                       editor and the main window laid out in the
                       desktop's font at the screen of this run
                       (QUENLO_SCREEN_SIZE), with the units the layer
                       chooses, checked by measurement

   - no text of a control is cut (statics, buttons, list entries, in
     the font that draws each one, nor by the window's edge);
   - a list shows an entry wider than itself in full by its own
     means: a scroll bar across, a drop-down as wide as its widest
     entry;
   - the label's standard lines follow each other evenly, each
     starting where the one above ends;
   - the editor fills its maximised window: its controls reach at
     least 85 % of the client area's width or height, and none lies
     outside it;
   - in the main window the description box covers no part of SAMPLE
     ONE, and SAMPLE TWO shows every row of its sheet inside the
     client area;
   - the units chosen are kept for the next run, and used only while
     the font measures as it did.
  -----------------------------------------------------------------*/
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/quenlo2s.h"
#include "catalogue/catalogue.h"
#include "common/todaysheets.h"
#include "editor/editorrun.h"
#include "labels/sheeteditor.h"
#include "testsupport.h"

namespace
{
    std::string Joined(const std::vector<std::string>& v)
    {
        std::string s;
        for (const std::string& t : v)
            s += "\n  " + t;
        return s;
    }

    /* The bounding box of the pixels of one colour. */
    struct Box { int l = 1 << 20, t = 1 << 20, r = -1, b = -1; bool Empty() const { return r < 0; } };

    Box BoxOf(const TestImage& img, COLORREF c)
    {
        Box box;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                if (img.At(x, y) == c)
                {
                    box.l = std::min(box.l, x);
                    box.t = std::min(box.t, y);
                    box.r = std::max(box.r, x + 1);
                    box.b = std::max(box.b, y + 1);
                }
        return box;
    }

    /* The runs of colour c down column x: one per square of a column
       of SAMPLE TWO, whose left sides are blue and 2 pixels apart. */
    int RunsDown(const TestImage& img, int x, COLORREF c)
    {
        int runs = 0;
        bool in = false;
        for (int y = 0; y < img.height; ++y)
        {
            bool on = img.At(x, y) == c;
            if (on && !in)
                ++runs;
            in = on;
        }
        return runs;
    }

    const COLORREF Red = RGB(255, 0, 0), Blue = RGB(0, 0, 255);

    /* Every editor is checked: the fifteen's, then those made for the
       five sheets of today and for a sheet of a user's own, read from
       their sheet files into the catalogue as the program reads them
       (a file that did not read leaves the count short, which the
       first test below tells). */
    short Editors()
    {
        static const short count = [] {
            AddTodaysSheets();
            AddUsersSheet();
            return NumSheets();
        }();
        return count;
    }
}

namespace
{
    /* What every editor must show, at the units of its client area. */
    void CheckEditor(HWND dlg, short layout)
    {
        /* entries wider than their lists: a directory line, a saved
           set's long title, a printer font's longest variant */
        const char* line = "LETTERS  TXT     12345 12-22-2026  9:40a  (the letters to the bank)";
        SendDlgItemMessage(dlg, IDC_DIRLIST, LB_ADDSTRING, 0, (LPARAM)line);
        SendDlgItemMessage(dlg, 248, CB_ADDSTRING, 0, (LPARAM)"letters to the bank and the insurance, 1995");
        SendDlgItemMessage(dlg, IDC_FONTLIST, CB_ADDSTRING, 0, (LPARAM)"DejaVu Sans Mono Italic Bold");

        std::vector<std::string> cut = TestClippedTexts(dlg);
        EXPECT_TRUE(cut.empty()) << "texts cut:" << Joined(cut);
        for (int id : { 248, IDC_FONTLIST })
            EXPECT_EQ(TestDropDownCutEntries(GetDlgItem(dlg, id)), 0) << "the drop-down list " << id;

        /* the standard lines (as wide and high as line 258, in its
           column) follow each other at one pitch */
        RECT std = TestWidgetRect(GetDlgItem(dlg, IDC_STDLINE));
        std::vector<int> tops;
        for (int id = IDC_FIRSTLINE; id < IDC_FIRSTLINE + SheetOf(layout).lines.count; ++id)
        {
            HWND line = GetDlgItem(dlg, id);
            RECT r = TestWidgetRect(line);
            if (IsWindowVisible(line) && r.left == std.left && r.right == std.right
                && r.bottom - r.top == std.bottom - std.top)
                tops.push_back(r.top);
        }
        std::sort(tops.begin(), tops.end());
        ASSERT_GE(tops.size(), 4u);
        for (size_t k = 1; k < tops.size(); ++k)
            EXPECT_EQ(tops[k] - tops[k - 1], std.bottom - std.top) << "between the lines at " << tops[k - 1] << " and " << tops[k];

        RECT client;
        GetClientRect(dlg, &client);
        int right = 0, bottom = 0;
        for (HWND c : TestChildren(dlg))
            if (IsWindowVisible(c))
            {
                /* a control beyond the window is reported above */
                RECT r = TestWidgetRect(c);
                right = std::max<int>(right, std::min(r.right, client.right));
                bottom = std::max<int>(bottom, std::min(r.bottom, client.bottom));
            }
        /* the one-row lists show whole cells only, also as the
           selection moves to the last; more cells than show are marked */
        for (int id : { 201, 287, 288 })
        {
            HWND list = GetDlgItem(dlg, id);
            TestCellsShown c = TestCellsOf(list);
            EXPECT_EQ(c.partly, 0) << "cells shown in part in list " << id;
            int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
            EXPECT_EQ(c.more, count > c.whole) << "list " << id << ": " << count << " cells, " << c.whole << " shown";
        }
        HWND positions = GetDlgItem(dlg, 201);
        int count = static_cast<int>(SendMessage(positions, LB_GETCOUNT, 0, 0));
        for (int k = 0; k < count; ++k)
        {
            SendMessage(positions, LB_SETCURSEL, k, 0);
            TestCellsShown c = TestCellsOf(positions);
            EXPECT_EQ(c.partly, 0) << "position " << k + 1 << " selected";
            EXPECT_TRUE(c.selectedWhole) << "position " << k + 1 << " selected";
        }
        EXPECT_FALSE(TestCellsOf(positions).more) << "at the last cell";
        SendMessage(positions, LB_SETCURSEL, 0, 0);

        double across = double(right) / client.right, down = double(bottom) / client.bottom;
        EXPECT_GE(std::max(across, down), 0.85)
            << "the controls reach " << right << " x " << bottom << " of " << client.right << " x " << client.bottom;

        /* for a run at another scale on the same screen (below): the
           span across */
        if (const char* out = std::getenv("QUENLO_TEST_FIGURES"))
        {
            std::ofstream f(out, std::ios::app);
            f << layout << ' ' << across << ' ' << TestControlLookOf(GetDlgItem(dlg, IDC_FIRSTLINE)).capDevice << '\n';
        }
    }
}

TEST(Screens, EveryEditorShowsItsTextsWholeAndFillsItsWindow)
{
    EXPECT_EQ(Editors(), NUMLAYOUTS + NUMBUILTINSHEETS + 1) << "a sheet file did not read";
    for (short layout = 0; layout < Editors(); ++layout)
    {
        SCOPED_TRACE("layout " + std::to_string(layout));
        RunEditor(layout, { [&](HWND dlg) {
            CheckEditor(dlg, layout);
            SendMessage(dlg, WM_COMMAND, IDC_QUIT, 0);
        } });
    }
}

/* At a fractional scale (150 %) every editor spans as much of its
   window across as it does at scale 1 on the same screen, within 2 %,
   and its letters are as tall in the screen's pixels:
   the figures at scale 1 come from this program run again at the
   screen's size in device pixels. */
TEST(Screens, AtAFractionalScaleEveryEditorSpansItsWindowAsAtScaleOne)
{
    double ratio = TestDeviceRatio();
    if (ratio == std::floor(ratio))
        GTEST_SKIP() << "the screen is at a whole scale (" << ratio << ")";
    int w = 0, h = 0;
    ASSERT_EQ(std::sscanf(std::getenv("QUENLO_SCREEN_SIZE"), "%dx%d", &w, &h), 2);

    std::map<int, double> scaled, letters;
    std::map<int, bool> heightDecides;
    for (short layout = 0; layout < Editors(); ++layout)
    {
        /* the window's height decides the font where a taller one would take a larger */
        std::string name = EditorTemplateName(layout);
        heightDecides[layout] = TestChooseUnits(name.c_str(), w, 2 * h).pixelSize > TestChooseUnits(name.c_str(), w, h).pixelSize;
        RunEditor(layout, { [&](HWND dlg) {
            letters[layout] = TestControlLookOf(GetDlgItem(dlg, IDC_FIRSTLINE)).capDevice;
            RECT client;
            GetClientRect(dlg, &client);
            int right = 0;
            for (HWND c : TestChildren(dlg))
                if (IsWindowVisible(c))
                    right = std::max<int>(right, std::min<int>(TestWidgetRect(c).right, client.right));
            scaled[layout] = double(right) / client.right;
            SendMessage(dlg, WM_COMMAND, IDC_QUIT, 0);
        } });
    }

    char self[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    char here[4096] = {};
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    std::string figures = std::string(here) + "/scale-one-figures.txt", cache = std::string(here) + "/scale-one-cache";
    std::remove(figures.c_str());
    std::string run = "QT_SCALE_FACTOR=1 XDG_CACHE_HOME='" + cache + "' QUENLO_TEST_FIGURES='" + figures + "'"
                      + " QUENLO_SCREEN_SIZE=" + std::to_string(int(std::lround(w * ratio))) + "x"
                      + std::to_string(int(std::lround(h * ratio)))
                      + " '" + self + "' --gtest_filter=Screens.EveryEditorShowsItsTextsWholeAndFillsItsWindow >/dev/null 2>&1";
    ASSERT_EQ(std::system(run.c_str()), 0) << run;
    std::ifstream in(figures);
    int layout = 0, read = 0;
    double across = 0, letter = 0;
    while (in >> layout >> across >> letter)
    {
        SCOPED_TRACE("layout " + std::to_string(layout));
        ++read;
        ASSERT_EQ(scaled.count(layout), 1u);
        EXPECT_GE(scaled[layout], across - 0.02) << "across at scale " << ratio << " against " << across;
        /* the capitals of its first line, in the screen's pixels: as
           tall where the width decides (within the hundredths of a pixel
           that measuring a font at another scale moves them); where the
           height decides, at most a pixel of font size lower (0.75 px
           of capitals), because a font's size and ten vertical units
           are whole logical pixels, one and a half of the screen's at
           150 %, and the size that would be as tall may not fit */
        double below = heightDecides[layout] ? 0.75 : 0.05;
        EXPECT_GE(letters[layout], letter - below)
            << "letters at scale " << ratio << " against " << letter << (heightDecides[layout] ? ", the height deciding" : "");
    }
    EXPECT_EQ(read, Editors());
}

/* A client area that shrinks (a panel comes, the window manager
   places the frame) lays the editor out again: it fills the smaller
   area, its texts still show whole, and the display font follows the
   new size of the standard line (h - h / 3 high where that is less
   than the system font's height). */
TEST(Screens, AnEditorIsLaidOutAgainWhenItsClientAreaChanges)
{
    for (short layout : { IndxQC, IndxMEMOREX, IndxBONUS })
    {
        SCOPED_TRACE("layout " + std::to_string(layout));
        RunEditor(layout, {
            [&](HWND dlg) {
                RECT before;
                GetWindowRect(GetDlgItem(dlg, IDC_STDLINE), &before);
                RECT client;
                GetClientRect(dlg, &client);
                TestResizeWindow(dlg, client.right * 3 / 4, client.bottom * 3 / 4);
                RECT after;
                GetWindowRect(GetDlgItem(dlg, IDC_STDLINE), &after);
                EXPECT_LT(after.bottom - after.top, before.bottom - before.top);
            },
            [&](HWND dlg) {
                CheckEditor(dlg, layout);
                RECT r;
                GetWindowRect(GetDlgItem(dlg, IDC_STDLINE), &r);
                HDC hdc = GetDC(dlg);
                TEXTMETRIC t;
                GetTextMetrics(hdc, &t);
                ReleaseDC(dlg, hdc);
                int h = r.bottom - r.top;
                EXPECT_EQ(Displaylf.lfHeight, std::min<int>(h - h / 3, t.tmHeight));
                EXPECT_EQ(Displaylf.lfWidth, (r.right - r.left) / 46);
                SendMessage(dlg, WM_COMMAND, IDC_QUIT, 0);
            },
        });
    }
}

namespace
{
    /* Every top-level window shown lies inside the area the layer
       keeps windows in, with its frame. */
    void CheckInsideScreen(const std::vector<TestShownWindow>& shown)
    {
        EXPECT_FALSE(shown.empty());
        for (const TestShownWindow& w : shown)
        {
            bool inside = w.frame.left >= w.area.left && w.frame.top >= w.area.top
                          && w.frame.right <= w.area.right && w.frame.bottom <= w.area.bottom;
            EXPECT_TRUE(inside) << "\"" << w.title << "\" spans " << w.frame.left << ".." << w.frame.right << " x "
                                << w.frame.top << ".." << w.frame.bottom << ", the screen's area " << w.area.left << ".."
                                << w.area.right << " x " << w.area.top << ".." << w.area.bottom;
        }
    }
}

namespace
{
    void OpenMainWindow();
    void CloseMainWindow();

    /* Relative luminance and contrast of two colours, as the
       accessibility guidelines define them. */
    double Luminance(COLORREF c)
    {
        auto lin = [](int v) {
            double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lin(GetRValue(c)) + 0.7152 * lin(GetGValue(c)) + 0.0722 * lin(GetBValue(c));
    }

    double Contrast(COLORREF a, COLORREF b)
    {
        double la = Luminance(a), lb = Luminance(b);
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    }

    /* The notes the templates print in pure red on white: 4.0:1, a
       fixed colour of theirs. */
    bool RedNote(int id)
    {
        for (int n : { 212, 213, 214, 223, 270, 271, 290 })
            if (id == n)
                return true;
        return false;
    }

    /* Every enabled control with text, as the window shows it: its
       ground (the commonest colour inside its edge) against its text
       (the colour of the ground's farthest contrast), at least 4.5:1. */
    void CheckContrast(HWND window)
    {
        TestImage img = TestGrabClient(window);
        ASSERT_GT(img.width, 0);
        int measured = 0;
        for (HWND c : TestChildren(window))
        {
            char text[300] = {};
            GetWindowText(c, text, sizeof text);
            bool list = TestWidgetClass(c).find("List") != std::string::npos || TestWidgetClass(c).find("Combo") != std::string::npos;
            if (!IsWindowVisible(c) || !IsWindowEnabled(c) || RedNote(GetDlgCtrlID(c)) || (!text[0] && !list))
                continue;
            RECT r = TestWidgetRect(c);
            std::map<COLORREF, int> count;
            for (int y = r.top + 2; y < r.bottom - 2; ++y)
                for (int x = r.left + 2; x < r.right - 2; ++x)
                    if (x >= 0 && y >= 0 && x < img.width && y < img.height)
                        ++count[img.At(x, y)];
            if (count.size() < 2)
                continue;       /* an empty list */
            COLORREF ground = std::max_element(count.begin(), count.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
            double best = 1;
            for (auto& [colour, n] : count)
                best = std::max(best, Contrast(colour, ground));
            ++measured;
            EXPECT_GE(best, 4.5) << "control " << GetDlgCtrlID(c) << " \"" << text << "\": ground " << std::hex << ground;
        }
        EXPECT_GT(measured, 3);
    }
}

namespace
{
    /* The focus mark of a control, from what its place shows with the
       focus (now) and without it (before): on each of its four sides,
       the pixels that changed to a colour at least 3:1 against what
       they showed before, counted from the first such pixel near the
       edge along each line across the side. The thinnest side. */
    int FocusMarkWidth(const TestImage& now, const TestImage& before, RECT r)
    {
        auto changed = [&](int x, int y) { return Contrast(now.At(x, y), before.At(x, y)) >= 3.0; };
        auto band = [&](int x, int y, int dx, int dy) {
            int k = 0;
            while (k < 6 && !changed(x + k * dx, y + k * dy))
                ++k;
            int n = 0;
            while (k + n < 12 && changed(x + (k + n) * dx, y + (k + n) * dy))
                ++n;
            return n;
        };
        /* the median of a side's lines across it: a text the mark
           covers in part changes some pixels too little */
        auto side = [&](bool vertical, int at, int d) {
            std::vector<int> widths;
            int from = vertical ? r.top : r.left, to = vertical ? r.bottom : r.right;
            for (int t = from + 6; t < to - 6; ++t)
                widths.push_back(vertical ? band(at, t, d, 0) : band(t, at, 0, d));
            if (widths.empty())
                return 0;
            std::nth_element(widths.begin(), widths.begin() + widths.size() / 2, widths.end());
            return widths[widths.size() / 2];
        };
        return std::min({ side(true, r.left, 1), side(true, r.right - 1, -1), side(false, r.top, 1), side(false, r.bottom - 1, -1) });
    }

    /* Goes round a window's tab stops with Tab, from the focus it has
       now back to it, taking the window's picture at each stop: the
       stops in order, each with its picture. */
    struct Stop { HWND control; int id; RECT rect; TestImage picture; };

    std::vector<DialogStep> TabRound(std::vector<Stop>* stops, int most)
    {
        std::vector<DialogStep> steps;
        for (int k = 0; k < most; ++k)
            steps.push_back([stops](HWND dlg) {
                HWND f = GetFocus();
                if (!stops->empty() && stops->front().control == f)
                    return;
                TestPump(10);
                stops->push_back({ f, GetDlgCtrlID(f), TestWidgetRect(f), TestGrabClient(dlg) });
                TestTypeKey(VK_TAB);
            });
        return steps;
    }

    void CheckFocusMarks(const std::vector<Stop>& stops)
    {
        ASSERT_GE(stops.size(), 3u);
        for (size_t k = 0; k < stops.size(); ++k)
        {
            const Stop& s = stops[k];
            const Stop& next = stops[(k + 1) % stops.size()];
            ASSERT_NE(s.control, next.control);
            int width = FocusMarkWidth(s.picture, next.picture, s.rect);
            EXPECT_GE(width, 2) << "the focus mark of control " << s.id;
        }
    }
}

/* Every tab stop of every editor, the empty FROM list among them,
   shows the focus with a mark 2 pixels wide or more that stands 3:1
   against what it covers. */
TEST(Screens, EveryTabStopShowsTheFocus)
{
    for (short layout = 0; layout < Editors(); ++layout)
    {
        SCOPED_TRACE("layout " + std::to_string(layout));
        std::vector<Stop> stops;
        std::vector<DialogStep> steps = TabRound(&stops, 30);
        steps.push_back([](HWND dlg) { SendMessage(dlg, WM_COMMAND, IDC_QUIT, 0); });
        RunEditor(layout, steps);
        CheckFocusMarks(stops);
        std::vector<int> ids;
        for (const Stop& s : stops)
            ids.push_back(s.id);
        for (int id : { 201, 287, 252, 238 })
            EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << "the tab stop " << id << " was never reached";
    }
}

/* With a dark desktop palette the program's own windows keep their
   look (white ground, black text) and every text stands out from its
   ground; Qt's own Print dialog follows the desktop. */
TEST(Screens, OnADarkDesktopTheProgramsWindowsKeepTheirLook)
{
    TestDarkDesktop(true);
    ASSERT_NO_FATAL_FAILURE(OpenMainWindow());
    TestPump(20);
    CheckContrast(MainWindow);
    CloseMainWindow();

    for (short layout = 0; layout < Editors(); ++layout)
    {
        SCOPED_TRACE("layout " + std::to_string(layout));
        RunEditor(layout, { [&](HWND dlg) {
            if (layout == IndxQC)
            {
                TestPreviewView view;
                TestWhilePrintDialog([&] { view = TestPreviewFromPrintDialog(20); }, false);
                SendMessage(dlg, WM_COMMAND, 232, 0);
                ASSERT_TRUE(view.found);
                for (const TestShownWindow& w : view.shown)
                {
                    bool ours = w.title != "Print";
                    EXPECT_EQ(w.ground == RGB(255, 255, 255), ours) << w.title;
                    EXPECT_GE(Contrast(w.ground, w.text), 4.5) << w.title;
                }
            }
            SetWindowText(GetDlgItem(dlg, IDC_FIRSTLINE), "WRITING");
            SendDlgItemMessage(dlg, IDC_DIRLIST, LB_ADDSTRING, 0, (LPARAM) "LETTERS  TXT");
            TestPump(10);
            CheckContrast(dlg);
            TestAnswerMessageBox(IDNO);       /* the line typed is not saved */
            SendMessage(dlg, WM_COMMAND, IDC_QUIT, 0);
        } });
    }
    TestDarkDesktop(false);
}

/* The main window, every editor, and the Print dialog with the
   preview opened from it: each lies inside the screen's available
   area, and the preview fills it. */
TEST(Screens, EveryWindowLiesInsideTheScreensArea)
{
    for (short layout = 0; layout < Editors(); ++layout)
    {
        SCOPED_TRACE("layout " + std::to_string(layout));
        RunEditor(layout, { [&](HWND dlg) {
            CheckInsideScreen(TestShownWindows());
            if (layout == IndxQC || layout == IndxBONUS)
            {
                TestPreviewView view;
                TestWhilePrintDialog([&] { view = TestPreviewFromPrintDialog(20); }, false);
                SendMessage(dlg, WM_COMMAND, 232, 0);
                ASSERT_TRUE(view.found);
                CheckInsideScreen(view.shown);
                for (const TestShownWindow& w : view.shown)
                    if (w.title == view.title)
                    {
                        EXPECT_GE(w.frame.right - w.frame.left, (w.area.right - w.area.left) * 9 / 10) << w.title;
                        EXPECT_GE(w.frame.bottom - w.frame.top, (w.area.bottom - w.area.top) * 9 / 10) << w.title;
                    }
            }
            SendMessage(dlg, WM_COMMAND, IDC_QUIT, 0);
        } });
    }
}

namespace
{
    /* The main window as the program makes it, and gone again with
       what it left in the queue. */
    void OpenMainWindow()
    {
        UnregisterClass(szAppName, 1);
        ASSERT_NE(Register(1), 0);
        MainWindow = Create(1, SW_SHOWNORMAL);
        ASSERT_NE(MainWindow, 0);
    }

    void CloseMainWindow()
    {
        DestroyWindow(MainWindow);
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
            ;
        MainWindow = 0;
    }
}

TEST(Screens, TheMainWindowShowsItsTextsAndBothSamplesWhole)
{
    ASSERT_NO_FATAL_FAILURE(OpenMainWindow());
    TestPump(20);

    std::vector<std::string> cut = TestClippedTexts(MainWindow);
    EXPECT_TRUE(cut.empty()) << "texts cut:" << Joined(cut);
    CheckInsideScreen(TestShownWindows());

    HWND description = 0;
    for (HWND c : TestChildren(MainWindow))
    {
        char buf[300] = {};
        GetWindowText(c, buf, sizeof buf);
        if (std::string(buf).rfind(" 3.5 Quenlo V2", 0) == 0)
            description = c;
    }
    ASSERT_NE(description, 0);
    RECT d = TestWidgetRect(description);
    RECT client;
    GetClientRect(MainWindow, &client);

    for (int p = 0; p < NUMBRANDS; ++p)
    {
        short layout = LayoutOfListPos(p);
        SCOPED_TRACE("brand " + std::to_string(p));
        TestClick(child, p);
        TestPump(10);
        /* the samples as painted, without the box in front of them */
        ShowWindow(description, SW_HIDE);
        TestPump(10);
        TestImage img = TestGrabClient(MainWindow);
        ShowWindow(description, SW_SHOW);

        Box one = BoxOf(img, Red);
        ASSERT_FALSE(one.Empty());
        bool apart = one.b <= d.top || one.t >= d.bottom || one.r <= d.left || one.l >= d.right;
        EXPECT_TRUE(apart) << "SAMPLE ONE spans " << one.l << ".." << one.r << " x " << one.t << ".." << one.b
                           << ", the description box " << d.left << ".." << d.right << " x " << d.top << ".." << d.bottom;

        Box two = BoxOf(img, Blue);
        ASSERT_FALSE(two.Empty());
        EXPECT_LE(two.b, client.bottom);
        EXPECT_EQ(RunsDown(img, two.l, Blue), NumLabels[layout]) << "rows of squares seen down x = " << two.l;
    }

    CloseMainWindow();
}

/* Once the main window has drawn and the program is idle, the units of
   every editor are ready for the window it opens in: the first editor
   opened finds them chosen. */
TEST(Screens, TheEditorsUnitsAreReadyOnceTheMainWindowHasDrawn)
{
    TestScreenUnits();                 /* the main window's own choice is made before */
    TestForgetChosenUnits();
    std::vector<std::string> codes;
    for (short k = 0; k < Editors(); ++k)
        codes.emplace_back(EditorTemplateName(k));
    for (const std::string& c : codes)
        ASSERT_FALSE(TestMaximisedUnitsReady(c.c_str())) << c;

    ASSERT_NO_FATAL_FAILURE(OpenMainWindow());
    TestPump(20);
    for (const std::string& c : codes)
        EXPECT_TRUE(TestMaximisedUnitsReady(c.c_str())) << c;

    CloseMainWindow();
}

namespace
{
    std::string ReadAll(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    /* The kept file's choice lines, each split into its five fields
       (key, pixel size, horizontal base, pixels per ten vertical
       units, the font's measure). */
    std::vector<std::vector<std::string>> KeptLines()
    {
        std::istringstream in(ReadAll(TestKeptUnitsFile()));
        std::string line;
        std::getline(in, line);
        std::vector<std::vector<std::string>> out;
        while (std::getline(in, line))
        {
            std::istringstream f(line);
            std::vector<std::string> field;
            for (std::string w; f >> w;)
                field.push_back(w);
            out.push_back(field);
        }
        return out;
    }

    void WriteKept(const std::vector<std::vector<std::string>>& lines)
    {
        std::ofstream out(TestKeptUnitsFile(), std::ios::binary | std::ios::trunc);
        out << "quenlo units 2\n";
        for (const auto& field : lines)
        {
            for (size_t i = 0; i < field.size(); ++i)
                out << (i ? " " : "") << field[i];
            out << "\n";
        }
    }
}

/* A choice of units is written to the user's cache folder and read
   in the next run instead of being fitted again, but only while the
   font at the chosen size measures as it did then; a file that is
   not such a list is no choice at all. The area is one no other test
   of this run lays a dialog out in. */
TEST(Screens, ChosenUnitsAreKeptForTheNextRunWhileTheFontIsTheSame)
{
    const int w = 1000, h = 700;
    const std::vector<const char*> names = { "QC", "MX", "BO" };
    std::remove(TestKeptUnitsFile().c_str());
    TestForgetChosenUnits();
    std::map<std::string, TestUnits> fitted;
    for (const char* n : names)
    {
        fitted[n] = TestChooseUnits(n, w, h);
        ASSERT_GT(fitted[n].pixelSize, 0) << n;
    }
    ASSERT_EQ(ReadAll(TestKeptUnitsFile()).rfind("quenlo units 2\n", 0), 0u);
    auto lines = KeptLines();
    ASSERT_EQ(lines.size(), names.size());

    /* the next run takes what the file says: a base and vertical units
       changed by hand show it was read */
    for (auto& field : lines)
    {
        ASSERT_EQ(field.size(), 5u);
        field[2] = std::to_string(std::stoi(field[2]) + 1);
        field[3] = std::to_string(std::stoi(field[3]) + 1);
    }
    WriteKept(lines);
    TestForgetChosenUnits();
    for (const char* n : names)
    {
        TestUnits u = TestChooseUnits(n, w, h);
        EXPECT_EQ(u.pixelSize, fitted[n].pixelSize) << n;
        EXPECT_EQ(u.tenY, fitted[n].tenY + 1) << n;
        EXPECT_EQ(u.baseX, fitted[n].baseX + 1) << n;
    }

    /* vertical units tighter than the font needs are no choice: its
       lines would not fit them */
    for (auto& field : lines)
        field[3] = std::to_string(std::stoi(field[3]) - 2);
    WriteKept(lines);
    TestForgetChosenUnits();
    for (const char* n : names)
        EXPECT_EQ(TestChooseUnits(n, w, h), fitted[n]) << n;

    /* a font that no longer measures as it did is fitted again, and kept anew */
    for (auto& field : lines)
    {
        field[3] = std::to_string(std::stoi(field[3]) + 1);
        field[4] = "0000000000000000";
    }
    WriteKept(lines);
    TestForgetChosenUnits();
    for (const char* n : names)
        EXPECT_EQ(TestChooseUnits(n, w, h), fitted[n]) << n;
    for (const auto& field : KeptLines())
    {
        ASSERT_EQ(field.size(), 5u);
        EXPECT_NE(field[4], "0000000000000000");
    }

    /* a file of something else */
    {
        std::ofstream out(TestKeptUnitsFile(), std::ios::binary | std::ios::trunc);
        out << "something else\n" << lines[0][0] << " 7 1 20 " << lines[0][4] << "\n";
    }
    TestForgetChosenUnits();
    for (const char* n : names)
        EXPECT_EQ(TestChooseUnits(n, w, h), fitted[n]) << n;

    /* nor is a FIFO in its place, which would hold a reader that waits for its other end */
    std::remove(TestKeptUnitsFile().c_str());
    ASSERT_EQ(mkfifo(TestKeptUnitsFile().c_str(), 0600), 0);
    TestForgetChosenUnits();
    for (const char* n : names)
        EXPECT_EQ(TestChooseUnits(n, w, h), fitted[n]) << n;
    EXPECT_EQ(KeptLines().size(), names.size());
    TestForgetChosenUnits();
}
