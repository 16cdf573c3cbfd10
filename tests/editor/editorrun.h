/*-----------------------------------------------------------------
   editorrun.h -- opening the label editor in a test as the main
                  window does
  -----------------------------------------------------------------*/
#pragma once

#include "catalogue/catalogue.h"
#include "catalogue/program.h"
#include "common/program.h"
#include "dialogrun.h"
#include "editor/editor.h"
#include "labels/sheeteditor.h"

/* Opens the editor of a layout as the main window does. */
inline int RunEditor(short layout, std::vector<DialogStep> steps)
{
    PrepareProgram();
    LBindex = layout;
    return RunDialogSteps(EditorTemplateName(layout), PRINTBOOKPROC, std::move(steps));
}

inline short PositionsOf(short layout) { return NumPositions(layout); }
