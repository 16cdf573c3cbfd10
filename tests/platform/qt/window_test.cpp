/*-----------------------------------------------------------------
   window_test.cpp -- the layer's windows, messages and drawing rules
                      as the program relies on them
  -----------------------------------------------------------------*/
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform.h"
#include "testsupport.h"
#include "common/testwindow.h"

namespace
{
    /* A window whose painting a test chooses */
    std::function<void(HDC)> painter;
    std::vector<UINT> seen;
    LRESULT createAnswer = 0;
    std::vector<std::pair<WPARAM, LPARAM>> commands;
    std::vector<WPARAM> activations;

    LRESULT TestProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        seen.push_back(msg);
        switch (msg)
        {
        case WM_CREATE:
            return createAnswer;
        case WM_PAINT:
        {
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hwnd, &ps);
            if (painter)
                painter(hdc);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_COMMAND:
            commands.emplace_back(wParam, lParam);
            return 0;
        case WM_USER + 7:
            return static_cast<LRESULT>(wParam + lParam);
        case WM_ACTIVATE:
            activations.push_back(wParam);
            break;
        }
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }

    HWND MakeWindow()
    {
        return MakeTestWindow("LayerTest", TestProc, "Layer test", 200, 150, CS_HREDRAW | CS_VREDRAW);
    }

    void Drain()
    {
        MSG m;
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE))
            ;
    }

    struct WindowTest : ::testing::Test
    {
        HWND hwnd = 0;
        void SetUp() override
        {
            painter = nullptr;
            seen.clear();
            commands.clear();
            activations.clear();
            createAnswer = 0;
        }
        void TearDown() override
        {
            if (IsWindow(hwnd))
                DestroyWindow(hwnd);
            Drain();
        }
        TestImage Paint(std::function<void(HDC)> fn)
        {
            painter = std::move(fn);
            InvalidateRect(hwnd, nullptr, TRUE);
            TestPump(5);
            return TestGrabClient(hwnd);
        }
    };

    const COLORREF K = RGB(0, 0, 0), W = RGB(255, 255, 255), G = RGB(0, 128, 0);
}

TEST_F(WindowTest, CreationRunsCreateInsideAndMinusOneRefusesTheWindow)
{
    hwnd = MakeWindow();
    ASSERT_NE(hwnd, 0);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), static_cast<UINT>(WM_CREATE));
    DestroyWindow(hwnd);

    seen.clear();
    createAnswer = -1;
    HWND refused = CreateWindow("LayerTest", "x", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, 0, 0, 1, nullptr);
    EXPECT_EQ(refused, 0);
    EXPECT_NE(std::find(seen.begin(), seen.end(), static_cast<UINT>(WM_DESTROY)), seen.end());
    EXPECT_EQ(CreateWindow("NoSuchClass", "x", 0, 0, 0, 10, 10, 0, 0, 1, nullptr), 0);
}

TEST_F(WindowTest, SendAnswersAtOncePostWaitsForTheLoopAndQuitEndsIt)
{
    hwnd = MakeWindow();
    EXPECT_EQ(SendMessage(hwnd, WM_USER + 7, 40, 2), 42);

    PostMessage(hwnd, WM_COMMAND, 11, 0);
    PostMessage(hwnd, WM_COMMAND, 12, 0);
    EXPECT_TRUE(commands.empty());
    PostQuitMessage(3);
    MSG msg;
    std::vector<WPARAM> got;
    while (GetMessage(&msg, 0, 0, 0))
    {
        DispatchMessage(&msg);
        got.push_back(msg.wParam);
    }
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].first, 11u);
    EXPECT_EQ(commands[1].first, 12u);
}

TEST_F(WindowTest, ControlsNotifyTheirParentWithIdCodeAndHandlePacked)
{
    hwnd = MakeWindow();
    HWND list = CreateWindow("listbox", nullptr, WS_CHILD | WS_VISIBLE | LBS_NOTIFY | WS_TABSTOP,
                             5, 5, 100, 80, hwnd, 235, 1, nullptr);
    ASSERT_NE(list, 0);
    EXPECT_LE(list, 0xFFFF);
    for (const char* s : { "one", "two", "three" })
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    commands.clear();

    SendMessage(list, LB_SETCURSEL, 1, 0);              /* by the program: quiet */
    TestPump();
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);

    TestClick(list, 2);                                 /* by the user */
    auto sel = std::find_if(commands.begin(), commands.end(),
                            [](auto& c) { return HIWORD(c.second) == LBN_SELCHANGE; });
    ASSERT_NE(sel, commands.end());
    EXPECT_EQ(sel->first, 235u);
    EXPECT_EQ(LOWORD(sel->second), list);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);

    /* a click on the selected item keeps it selected */
    TestClick(list, 2);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);

    char buf[16] = {};
    EXPECT_EQ(SendMessage(list, LB_GETTEXT, 2, reinterpret_cast<LPARAM>(buf)), 5);
    EXPECT_STREQ(buf, "three");
    EXPECT_EQ(SendMessage(list, LB_GETTEXT, 7, reinterpret_cast<LPARAM>(buf)), LB_ERR);
}

TEST_F(WindowTest, AGoneWindowsHandleDoesNotNameTheNextWindow)
{
    hwnd = MakeWindow();
    HWND first = CreateWindow("button", "a", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, hwnd, 1, 1, nullptr);
    ASSERT_NE(first, 0);
    DestroyWindow(first);
    EXPECT_FALSE(IsWindow(first));
    HWND second = CreateWindow("button", "b", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, hwnd, 2, 1, nullptr);
    ASSERT_NE(second, 0);
    EXPECT_NE(second, first);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(SendMessage(first, WM_USER + 7, 1, 2), 0);   /* nobody answers */
}

/* An item is the first child of its id, asked for once or again; one
   destroyed is found no more, and one made with its id after it is. */
TEST_F(WindowTest, AnItemIsFoundByItsIdUntilItIsDestroyed)
{
    hwnd = MakeWindow();
    HWND a = CreateWindow("button", "a", WS_CHILD, 0, 0, 20, 20, hwnd, 7, 1, nullptr);
    HWND b = CreateWindow("button", "b", WS_CHILD, 0, 0, 20, 20, hwnd, 8, 1, nullptr);
    HWND twin = CreateWindow("button", "a too", WS_CHILD, 0, 0, 20, 20, hwnd, 7, 1, nullptr);
    ASSERT_TRUE(a && b && twin);
    EXPECT_EQ(GetDlgItem(hwnd, 7), a);
    EXPECT_EQ(GetDlgItem(hwnd, 7), a);
    EXPECT_EQ(GetDlgItem(hwnd, 8), b);
    EXPECT_EQ(GetDlgItem(hwnd, 9), 0);

    DestroyWindow(a);
    EXPECT_EQ(GetDlgItem(hwnd, 7), twin);
    DestroyWindow(twin);
    EXPECT_EQ(GetDlgItem(hwnd, 7), 0);
    HWND c = CreateWindow("button", "c", WS_CHILD, 0, 0, 20, 20, hwnd, 7, 1, nullptr);
    EXPECT_EQ(GetDlgItem(hwnd, 7), c);
    EXPECT_EQ(GetDlgItem(hwnd, 8), b);
}

/* Windows made and destroyed one after another, as dialogs open and
   close all day: no handle of a gone window comes back before 2048
   others have gone, and the handles stay within the windows alive at
   once plus those 2048, however many are made (the table of windows
   does not grow without end). */
TEST_F(WindowTest, HandlesComeBackOnlyAfterManyOthersAndStayFew)
{
    hwnd = MakeWindow();
    std::vector<int> lastMadeAs(0x10000, -1);   /* by handle: the window that last had it */
    HWND highest = 0;
    for (int k = 0; k < 6000; ++k)
    {
        HWND b = CreateWindow("button", "x", WS_CHILD, 0, 0, 10, 10, hwnd, 1, 1, nullptr);
        ASSERT_NE(b, 0) << "window " << k;
        highest = std::max(highest, b);
        /* a handle seen again: at least 2048 windows went in between */
        if (lastMadeAs[b] >= 0)
        {
            ASSERT_GT(k - lastMadeAs[b], 2048) << "window " << k << " got the handle of window " << lastMadeAs[b];
        }
        lastMadeAs[b] = k;
        DestroyWindow(b);
    }
    /* the window of the test and its handle 1 aside: 2048 waiting, one
       alive, one or two made before the first came back */
    EXPECT_LE(highest, 2048 + 8);
}

TEST_F(WindowTest, LinesLeaveOutTheirEndPointInTheDirectionDrawn)
{
    hwnd = MakeWindow();
    TestImage img = Paint([](HDC hdc) {
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
        HGDIOBJ old = SelectObject(hdc, pen);
        MoveTo(hdc, 10, 10); LineTo(hdc, 20, 10);      /* right: 10..19 */
        MoveTo(hdc, 40, 12); LineTo(hdc, 30, 12);      /* left: 40..31 */
        MoveTo(hdc, 50, 10); LineTo(hdc, 50, 20);      /* down: 10..19 */
        MoveTo(hdc, 60, 30); LineTo(hdc, 60, 20);      /* up: 30..21 */
        MoveTo(hdc, 70, 10); LineTo(hdc, 74, 14);      /* diagonal: 4 pixels */
        SelectObject(hdc, old);
        DeleteObject(pen);
    });
    struct { int x, y; COLORREF c; } probes[] = {
        { 10, 10, K }, { 19, 10, K }, { 20, 10, W }, { 9, 10, W },
        { 40, 12, K }, { 31, 12, K }, { 30, 12, W },
        { 50, 10, K }, { 50, 19, K }, { 50, 20, W },
        { 60, 30, K }, { 60, 21, K }, { 60, 20, W },
        { 70, 10, K }, { 73, 13, K }, { 74, 14, W },
    };
    for (auto& p : probes)
        EXPECT_EQ(img.At(p.x, p.y), p.c) << "(" << p.x << ", " << p.y << ")";
}

TEST_F(WindowTest, FillsAreHalfOpenAndRectanglesOutlineTheirSpan)
{
    hwnd = MakeWindow();
    TestImage img = Paint([](HDC hdc) {
        HBRUSH green = CreateSolidBrush(RGB(0, 128, 0));
        RECT r;
        SetRect(&r, 10, 10, 20, 15);
        FillRect(hdc, &r, green);
        HGDIOBJ oldBrush = SelectObject(hdc, green);
        Rectangle(hdc, 30, 30, 40, 36);                 /* outline [30, 40) x [30, 36) */
        SelectObject(hdc, oldBrush);
        DeleteObject(green);
    });
    struct { int x, y; COLORREF c; } probes[] = {
        { 10, 10, G }, { 19, 14, G }, { 20, 12, W }, { 15, 15, W }, { 9, 12, W },
        { 30, 30, K }, { 39, 30, K }, { 40, 30, W }, { 30, 35, K }, { 39, 35, K }, { 35, 36, W },
        { 31, 31, G }, { 38, 34, G },
    };
    for (auto& p : probes)
        EXPECT_EQ(img.At(p.x, p.y), p.c) << "(" << p.x << ", " << p.y << ")";
}

TEST_F(WindowTest, ARepaintWithoutEraseDrawsOverWhatIsThere)
{
    hwnd = MakeWindow();
    HBRUSH green = CreateSolidBrush(RGB(0, 128, 0));
    RECT a{ 10, 10, 20, 20 }, b{ 40, 10, 50, 20 };
    Paint([&](HDC hdc) { FillRect(hdc, &a, green); });

    painter = [&](HDC hdc) { FillRect(hdc, &b, green); };
    InvalidateRect(hwnd, nullptr, FALSE);
    TestPump(5);
    TestImage kept = TestGrabClient(hwnd);
    EXPECT_EQ(kept.At(15, 15), G);      /* the first picture stays */
    EXPECT_EQ(kept.At(45, 15), G);

    InvalidateRect(hwnd, nullptr, TRUE);
    TestPump(5);
    TestImage erased = TestGrabClient(hwnd);
    EXPECT_EQ(erased.At(15, 15), W);    /* erased with the class brush */
    EXPECT_EQ(erased.At(45, 15), G);
    DeleteObject(green);
}

TEST_F(WindowTest, TheCloseRequestDestroysTheWindowThroughTheDefaultHandling)
{
    hwnd = MakeWindow();
    TestCloseWindow(hwnd);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_NE(std::find(seen.begin(), seen.end(), static_cast<UINT>(WM_CLOSE)), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), static_cast<UINT>(WM_DESTROY)), seen.end());
}

/* The frame learns when it loses and gains the activation, and the
   default handling then gives it the focus. */
TEST_F(WindowTest, ActivationReachesTheFrameAsActivateOneAndZero)
{
    hwnd = MakeWindow();
    TestActivate(hwnd);
    activations.clear();
    TestDeactivate(hwnd);
    EXPECT_EQ(activations, (std::vector<WPARAM>{ 0 }));
    TestActivate(hwnd);
    EXPECT_EQ(activations, (std::vector<WPARAM>{ 0, 1 }));
    EXPECT_EQ(GetFocus(), hwnd);
}

TEST(Text, WindowsAnsiBytesTravelUnchanged)
{
    /* é (0xE9), € (0x80), ’ (0x92) and the bytes the code page leaves
       undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) in list items and back */
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "TextTest";
    RegisterClass(&wc);
    HWND hwnd = CreateWindow("TextTest", "t", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, 0, 0, 1, nullptr);
    HWND list = CreateWindow("listbox", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 80, 80, hwnd, 1, 1, nullptr);
    const char text[] = "caf\xE9 \x80 it\x92s \x81\x8D\x8F\x90\x9D";
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    char buf[32] = {};
    SendMessage(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(buf));
    EXPECT_STREQ(buf, text);
    DestroyWindow(hwnd);
}
