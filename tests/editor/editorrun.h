/*-----------------------------------------------------------------
   editorrun.h -- opening the label editor in a test as the main
                  window does
  -----------------------------------------------------------------*/
#pragma once

#include "catalogue/catalogue.h"
#include "catalogue/program.h"
#include "dialogrun.h"
#include "editor/editor.h"

namespace editorrun
{
    /* What the main window prepares before any editor opens. */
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
    }
}

/* Opens the editor of a layout as the main window does. */
inline int RunEditor(short layout, std::vector<DialogStep> steps)
{
    editorrun::PrepareProgram();
    LBindex = layout;
    char name[3] = { DialogCodes[2 * layout], DialogCodes[2 * layout + 1], 0 };
    return RunDialogSteps(name, PRINTBOOKPROC, std::move(steps));
}

inline short PositionsOf(short layout) { return (short)(Nrows[layout] * Ncols[layout]); }
