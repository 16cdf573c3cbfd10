/*-----------------------------------------------------------------
   testsupport.h -- what tests need from the layer beyond the
                    program's own calls: letting Qt run, pictures of
                    what a window shows, keys as a user types them,
                    answering modal boxes, timers

   No Qt type may appear in this header.
  -----------------------------------------------------------------*/
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform.h"

/* Lets Qt deliver what is pending (painting included), for about ms. */
void TestPump(int ms = 0);

/* Runs fn from the event loop after ms milliseconds. */
void TestAfter(int ms, std::function<void()> fn);

/* What a window's client area shows on the screen. */
struct TestImage
{
    int width = 0, height = 0;
    std::vector<uint32_t> argb;
    COLORREF At(int x, int y) const;   /* RGB(...) of the pixel; 0xFFFFFFFF outside */
    bool SavePng(const std::string& path) const;
};
TestImage TestGrabClient(HWND hwnd);

/* The next message box (or other modal Qt box) that opens is read
   and answered by pressing the button with the given IDOK, IDYES, ...
   answer; title and text receive what it showed. */
void TestAnswerMessageBox(int answer, std::string* title = nullptr, std::string* text = nullptr);

/* A key press and release as the user types it, delivered to the
   widget with the focus. vk: VK_* or an upper-case letter or digit. */
void TestTypeKey(int vk, bool shift = false, bool ctrl = false);
/* Types text (windows-1252 bytes) into the focus widget. */
void TestTypeText(const char* text);

/* Clicks a control (a push button, or the item `item` of a list). */
void TestClick(HWND control, int item = -1);

/* Makes another window active and back, as a user switching windows. */
void TestActivate(HWND hwnd);
void TestDeactivate(HWND hwnd);

/* The window's close request, as from its title bar. */
void TestCloseWindow(HWND hwnd);

/* The class name of the Qt widget behind a control (for checks of
   the control kinds), and its geometry in its parent's client area. */
std::string TestWidgetClass(HWND hwnd);
RECT TestWidgetRect(HWND hwnd);
bool TestWidgetHasFocus(HWND hwnd);
