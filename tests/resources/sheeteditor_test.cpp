/*-----------------------------------------------------------------
   sheeteditor_test.cpp -- the editors made from a sheet's record:
                           the five sheets of today, a user's sheet
                           and the largest grids a sheet may have

   Each holds the controls every editor has, at KODAK's places where
   they move, one line slot per line of the sheet, a strip of its own
   range on each position of the diagram, the caption and notes that
   name the sheet, and lies inside the 320 x 230 units of the frame.
  -----------------------------------------------------------------*/
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "common/todaysheets.h"
#include "labels/sheeteditor.h"
#include "resources/ids.h"
#include "resources/templates.h"

namespace
{
    std::vector<DLGITEMDEF> Items(const DLGTEMPLATEDEF* t)
    {
        std::vector<DLGITEMDEF> v;
        for (int r = 0; r < t->nruns; r++)
            for (int i = 0; i < t->runs[r].count; i++)
                v.push_back(t->runs[r].items[i]);
        return v;
    }

    std::vector<DLGITEMDEF> WithId(const std::vector<DLGITEMDEF>& v, int id)
    {
        std::vector<DLGITEMDEF> out;
        for (const DLGITEMDEF& d : v)
            if (d.id == id)
                out.push_back(d);
        return out;
    }

    struct Place { int x, y, cx, cy; };

    Place At(const DLGITEMDEF& d) { return { d.x, d.y, d.cx, d.cy }; }

    bool operator==(const Place& a, const Place& b)
    {
        return a.x == b.x && a.y == b.y && a.cx == b.cx && a.cy == b.cy;
    }

    std::ostream& operator<<(std::ostream& o, const Place& p)
    {
        return o << p.x << "," << p.y << " " << p.cx << "x" << p.cy;
    }

    class SheetEditors : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ForgetAddedSheets();
            first = AddTodaysSheets();
            own = AddUsersSheet();
            ASSERT_EQ(first, NUMLAYOUTS);
            ASSERT_EQ(own, NUMLAYOUTS + NUMBUILTINSHEETS);
        }
        void TearDown() override { ForgetAddedSheets(); }
        const DLGTEMPLATEDEF* Of(short layout) { return FindDialogResource(EditorTemplateName(layout)); }
        short first = 0, own = 0;
    };
}

/* What every editor made from a record holds, whatever the sheet */
TEST_F(SheetEditors, HoldEveryControlOfAnEditorOnceInsideTheFrame)
{
    /* the controls the editor's commands address, and the captions */
    const int shared[] = { IDC_POSITIONS, IDC_SAVELABEL, IDC_ERASELABEL, IDC_SAVESET, IDC_QUIT, IDC_FONTLIST,
                           IDC_PRINT, IDC_USESET, IDC_SAVEDSETS, IDC_DISKINFO, IDC_DIRLIST, IDC_DIRENTRY,
                           IDC_FROMLIST, IDC_TOLIST, IDC_COPY, IDC_SHEETNOTE, IDC_FEEDHINT, IDC_NOTE,
                           IDC_CAPTION1, IDC_CAPTION2, IDC_CAPTION3, IDC_CAPTION5, IDC_CAPTION6 };
    for (short k = first; k <= own; k++)
    {
        const SHEET& s = SheetOf(k);
        SCOPED_TRACE(s.name);
        const DLGTEMPLATEDEF* t = Of(k);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->style, (DWORD)(WS_POPUP | WS_CAPTION | WS_MAXIMIZE));
        EXPECT_EQ(t->cx, 320);
        EXPECT_EQ(t->cy, 230);
        EXPECT_EQ(std::string(t->caption), std::string("Fill in and Print '") + s.name + "' Labels");

        std::vector<DLGITEMDEF> v = Items(t);
        for (int id : shared)
            EXPECT_EQ(WithId(v, id).size(), 1u) << "control " << id;
        for (const DLGITEMDEF& d : v)
        {
            EXPECT_TRUE(d.x >= 0 && d.y >= 0 && d.x + d.cx <= 320 && d.y + d.cy <= 230 && d.cx > 0 && d.cy > 0)
                << "control " << d.id << " at " << At(d);
            EXPECT_FALSE(d.id >= IDC_STRIP(0) && d.id <= IDC_LASTSTRIP) << "a strip of the fifteen's range: " << d.id;
        }
        /* a line slot for each line of the sheet, shown, and no more */
        for (int j = 0; j < 15; j++)
        {
            std::vector<DLGITEMDEF> line = WithId(v, IDC_LINE(j));
            ASSERT_EQ(line.size(), j < s.lines.count ? 1u : 0u) << "line " << j;
            if (j < s.lines.count)
            {
                EXPECT_EQ(line[0].style & WS_DISABLED, 0u) << "line " << j;
            }
        }
        /* KODAK's places, where they move from editor to editor */
        EXPECT_EQ(At(WithId(v, IDC_SAVELABEL)[0]), (Place{ 50, 168, 64, 12 }));
        EXPECT_EQ(At(WithId(v, IDC_QUIT)[0]), (Place{ 116, 208, 64, 12 }));
        EXPECT_EQ(At(WithId(v, IDC_FONTLIST)[0]), (Place{ 116, 178, 80, 50 }));
        EXPECT_EQ(At(WithId(v, IDC_PRINT)[0]), (Place{ 116, 194, 64, 12 }));
        EXPECT_EQ(At(WithId(v, IDC_FROMLIST)[0]), (Place{ 194, 190, 46, 16 }));
        EXPECT_EQ(At(WithId(v, IDC_COPY)[0]), (Place{ 198, 208, 74, 14 }));
    }
}

/* The notes name the sheet's paper, and lines that print turned */
TEST_F(SheetEditors, NotesFitTheSheet)
{
    struct Case { short layout; const char* feed; const char* turned; };
    const Case cases[] = {
        { first,                 "Feed the sheet like any letter sheet. Check the alignment first with a plain sheet.",
          "Note: User text on the bottom line prints\nupside down from what is shown here." },
        { (short)(first + 2),    "Feed the sheet like any A4 sheet. Check the alignment first with a plain sheet.", nullptr },
        { (short)(first + 4),    "Feed the sheet like any letter sheet. Check the alignment first with a plain sheet.", nullptr },
        { own,                   "Feed the sheet like any 100 x 150 mm sheet. Check the alignment first with a plain sheet.",
          "Note: User text on the top line prints\nupside down from what is shown here." },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(SheetOf(c.layout).name);
        std::vector<DLGITEMDEF> v = Items(Of(c.layout));
        EXPECT_STREQ(WithId(v, IDC_FEEDHINT)[0].text, c.feed);
        EXPECT_STREQ(WithId(v, IDC_SHEETNOTE)[0].text, "NOTE: Above is the whole sheet, printed at once.");
        /* "Print Fonts" is 290 where 271 is the note under the label, as on the fifteen */
        if (c.turned)
        {
            EXPECT_STREQ(WithId(v, IDC_NOTE)[0].text, c.turned);
            ASSERT_EQ(WithId(v, IDC_FONTCAPTION).size(), 1u);
            EXPECT_STREQ(WithId(v, IDC_FONTCAPTION)[0].text, "Print Fonts");
        }
        else
        {
            EXPECT_STREQ(WithId(v, IDC_NOTE)[0].text, "Print Fonts");
            EXPECT_TRUE(WithId(v, IDC_FONTCAPTION).empty());
        }
    }
}

/* Every position on the diagram, numbered row by row from the top
   left, each with one strip of the new range; the strips are as many
   as the positions, also on the largest grids a sheet may have */
TEST_F(SheetEditors, DiagramShowsEveryPositionWithItsStrip)
{
    const SHEETPAPER a4 = { PAPER_A4, 210000, 297000, ORIENT_PORTRAIT };
    const SHEETFORM across = { 13000.0, 40000.0, 0.0, 1000.0, 3000.0, 10000.0, 13600.0, 40000.0, STRIP_NONE, 0.0, 0 };
    const SHEETFORM down = { 150000.0, 18000.0, 0.0, 1000.0, 10000.0, 10000.0, 150000.0, 18500.0, STRIP_BOTTOM, 6000.0, 1u << 14 };
    AddSheet(SheetByLength("W15", "Fifteen across", "tavr-w15.txt", a4, 1, 15, 2, across));
    const short tall = AddSheet(SheetByLength("T15", "Fifteen down", "tavr-t15.txt", a4, 15, 1, 15, down));

    for (short k = first; k <= tall; k++)
    {
        const SHEET& s = SheetOf(k);
        SCOPED_TRACE(s.name);
        std::vector<DLGITEMDEF> v = Items(Of(k));
        const int n = s.grid.rows * s.grid.columns;
        std::vector<Place> strips;
        for (int p = 0; p < 15; p++)
        {
            std::vector<DLGITEMDEF> strip = WithId(v, IDC_SHEETSTRIP(p));
            ASSERT_EQ(strip.size(), p < n ? 1u : 0u) << "strip " << p;
            if (p < n)
                strips.push_back(At(strip[0]));
        }
        for (int p = 0; p < n; p++)
        {
            /* row by row: the next position is right of this one, or the first of the next row below it */
            if (p + 1 < n && (p + 1) % s.grid.columns != 0)
            {
                EXPECT_EQ(strips[p + 1].y, strips[p].y) << "position " << p + 2;
                EXPECT_GT(strips[p + 1].x, strips[p].x + strips[p].cx - 1) << "position " << p + 2;
            }
            else if (p + 1 < n)
            {
                EXPECT_GT(strips[p + 1].y, strips[p].y) << "position " << p + 2;
            }
            /* inside the left column, under the position list and over note 223 */
            EXPECT_GE(strips[p].x, 4);
            EXPECT_LE(strips[p].x + strips[p].cx, 46);
            EXPECT_GE(strips[p].y, 38);
            EXPECT_LE(strips[p].y + strips[p].cy, WithId(v, IDC_SHEETNOTE)[0].y);
        }
        /* the five's and the user's boxes are large enough to carry their numbers */
        if (k <= own)
        {
            std::map<std::string, int> numbers;
            for (const DLGITEMDEF& d : v)
                if (d.id == IDC_STATIC && (d.style & WS_BORDER) && (d.style & 0x0F) == SS_CENTER)
                    numbers[d.text]++;
            for (int p = 1; p <= n; p++)
                EXPECT_EQ(numbers[std::to_string(p)], 1) << "box " << p;
        }
    }
}

/* The label drawn to its shape, worked out by hand from the sheet's
   lengths: upright lines 10 units high, the margins at the scale that
   gives (6490: 2,540 / 5,715 x 10 = 4.4 units; 5197: 2,540 / 6,604 x 10
   = 3.8), across at 0.95 units down to one across, in the middle of
   KODAK's 144 units at 50 */
TEST_F(SheetEditors, TheLabelIsDrawnToItsShape)
{
    struct Case { short layout; Place outline, firstLine, lastLine; int lines; };
    const Case cases[] = {
        /* 6490: 4 + 8 x 10 + 4 = 88 down; 88 / (0.95 x 2 / 2.6875) = 124.5 across, at
           50 + (144 - 124) / 2 = 60; lines from 2,540 x 124 / 68,262.5 = 4.6 in,
           63,182.5 x 124 / 68,262.5 = 114.8 wide */
        { (short)(first + 1), { 60, 28, 124, 88 }, { 65, 32, 115, 10 }, { 65, 102, 115, 10 }, 8 },
        /* 5197: 4 + 5 x 10 + 4 = 58 down; 58 / (0.95 x 1.5 / 4) = 162.8 across, more
           than the room: 144 at 50; lines 2,540 x 144 / 101,600 = 3.6 in,
           96,520 x 144 / 101,600 = 136.8 wide */
        { (short)(first + 4), { 50, 28, 144, 58 }, { 54, 32, 137, 10 }, { 54, 72, 137, 10 }, 5 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(SheetOf(c.layout).name);
        std::vector<DLGITEMDEF> v = Items(Of(c.layout));
        ASSERT_EQ(WithId(v, IDC_LINE(0)).size(), 1u);
        EXPECT_EQ(At(WithId(v, IDC_LINE(0))[0]), c.firstLine);
        EXPECT_EQ(At(WithId(v, IDC_LINE(c.lines - 1))[0]), c.lastLine);
        bool outlined = false;
        for (const DLGITEMDEF& d : v)
            if (d.id == IDC_STATIC && At(d) == c.outline && (d.style & WS_BORDER) && !d.text[0])
                outlined = true;
        EXPECT_TRUE(outlined) << "no outline at " << c.outline;
    }

    /* 5196: ten upright lines one under the other, the eleventh, turned,
       below them in the red strip at the label's bottom edge; too tall
       for its room at that scale, the label takes the room (120 units
       down, its note under it) and 120 / 0.95 = 126.3 across */
    std::vector<DLGITEMDEF> v = Items(Of(first));
    for (int j = 1; j < 10; j++)
        EXPECT_EQ(WithId(v, IDC_LINE(j))[0].y, WithId(v, IDC_LINE(j - 1))[0].y + 10) << "line " << j;
    DLGITEMDEF turned = WithId(v, IDC_LINE(10))[0], strip = WithId(v, IDC_LABELZONE)[0];
    EXPECT_GE(turned.y, WithId(v, IDC_LINE(9))[0].y + 10);
    EXPECT_TRUE(turned.x >= strip.x && turned.y >= strip.y && turned.x + turned.cx <= strip.x + strip.cx
                && turned.y + turned.cy <= strip.y + strip.cy) << "the turned line at " << At(turned) << ", the strip at " << At(strip);
    EXPECT_EQ(strip.y + strip.cy, 28 + 120);
    EXPECT_EQ(At(strip).cx, 126);
    EXPECT_GE(WithId(v, IDC_NOTE)[0].y, 28 + 120);
}

/* Asked again, an editor is the one made before; another sheet's has
   another name, which no other resource has */
TEST_F(SheetEditors, MadeOnceEachUnderANameOfItsOwn)
{
    std::vector<std::string> names;
    for (short k = first; k <= own; k++)
    {
        const char* name = EditorTemplateName(k);
        EXPECT_EQ(EditorTemplateName(k), name);
        EXPECT_EQ(FindDialogResource(name), Of(k));
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
    for (const std::string& n : names)
        for (short k = 0; k < NUMLAYOUTS; k++)
            EXPECT_STRCASENE(n.c_str(), EditorTemplateName(k));
    EXPECT_STRCASEEQ(EditorTemplateName(IndxKODAK), "KD");

    /* the same record added again after the catalogue was emptied finds the same editor */
    const DLGTEMPLATEDEF* before = Of(first);
    ForgetAddedSheets();
    short again = AddTodaysSheets();
    EXPECT_EQ(Of(again), before);
}
