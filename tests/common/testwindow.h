/*-----------------------------------------------------------------
   testwindow.h -- a top-level window of a class of the test's own,
                   shown and drawn once, as several tests need one
                   to own dialogs or to receive messages
  -----------------------------------------------------------------*/
#pragma once

#include "platform.h"
#include "testsupport.h"

/* A window of class className (registered at the first call, with
   proc and a white ground), titled title, cx x cy pixels at the top
   left of the screen; 0 when it cannot be made. */
inline HWND MakeTestWindow(const char* className, WNDPROCFN proc, const char* title, int cx, int cy, UINT classStyle = 0)
{
    WNDCLASS wc{};
    wc.style = classStyle;
    wc.lpfnWndProc = proc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = className;
    RegisterClass(&wc);   /* a second registration of the class fails harmlessly */
    HWND hwnd = CreateWindow(className, title, WS_OVERLAPPEDWINDOW, 0, 0, cx, cy, 0, 0, 1, nullptr);
    if (hwnd)
    {
        ShowWindow(hwnd, SW_SHOWNORMAL);
        UpdateWindow(hwnd);
        TestPump(10);
    }
    return hwnd;
}
