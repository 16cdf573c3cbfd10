/*-----------------------------------------------------------------
   program.h -- what the main window has done before any editor
                opens: the shared brushes, the system font's metrics,
                the file dialog's record
  -----------------------------------------------------------------*/
#pragma once

#include "catalogue/program.h"
#include "labels/editcmds.h"

inline void PrepareProgram()
{
    if (!RedBrush)
    {
        RedBrush    = CreateSolidBrush(RGB(255, 0, 0));
        BlueBrush   = CreateSolidBrush(RGB(0, 0, 255));
        StaticBrush = CreateSolidBrush(RGB(128, 255, 180));
    }
    HDC hdc = GetDC(0);
    GetTextMetrics(hdc, &tm);
    ReleaseDC(0, hdc);
    PopFileInitialize(0);
}
