/*-----------------------------------------------------------------
   sheeteditor.cpp -- the editor template of each sheet: the
                      fifteen's by their codes, and for a sheet given
                      by its lengths one made from its record
  -----------------------------------------------------------------*/
#include "labels/sheeteditor.h"

#include <cstdio>

#include "catalogue/catalogue.h"
#include "resources/templates.h"

/* The paper as the feed note names it: letter, legal, A4, or a size
   of the user's own in millimetres */
static void PaperName(const SHEETPAPER& p, char* out, size_t size)
{
    if (p.code == PAPER_LETTER)
        std::snprintf(out, size, "letter");
    else if (p.code == PAPER_LEGAL)
        std::snprintf(out, size, "legal");
    else if (p.code == PAPER_A4)
        std::snprintf(out, size, "A4");
    else
        std::snprintf(out, size, "%g x %g mm", static_cast<long>(p.width / 100) / 10.0,
                      static_cast<long>(p.length / 100) / 10.0);
}

/* What the editor is made from: the label, its strip and the place of
   each line on it, by the rule printing places them */
static void DescribeSheet(const SHEET& s, SHEETEDITOR* e, char* paper, size_t size)
{
    const SHEETFORM& f = s.form;
    PaperName(s.paper, paper, size);
    *e = SHEETEDITOR{};
    e->name = s.name;
    e->paper = paper;
    e->rows = s.grid.rows;
    e->columns = s.grid.columns;
    e->labelWidth = f.labelWidth;
    e->labelHeight = f.labelHeight;
    if (f.strip == STRIP_TOP)
    {
        e->stripTop = 0.0;
        e->stripBottom = f.stripDepth;
    }
    else if (f.strip == STRIP_BOTTOM)
    {
        e->stripTop = f.labelHeight - f.stripDepth;
        e->stripBottom = f.labelHeight;
    }
    e->lines = s.lines.count;
    for (short j = 0; j < s.lines.count && j < SHEETEDITORLINES; j++)
    {
        SHEETLINEPLACE p = PlaceFormLine(s, 0, 0, j);
        e->line[j] = { p.left - f.left, p.bottom - p.pitch - f.top, p.width, p.pitch, p.turned };
    }
}

const char* EditorTemplateName(short layout)
{
    if (!IsSheet(layout))
        return "";
    const SHEET& s = SheetOf(layout);
    if (!s.byLength)
        return s.code;
    SHEETEDITOR e;
    char paper[64];
    DescribeSheet(s, &e, paper, sizeof paper);
    return SheetEditorDialog(e)->name;
}
