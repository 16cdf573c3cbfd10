/*-----------------------------------------------------------------
   editdlgs_test.cpp -- the 15 label editor dialogs against the
                        layout each editor must have

   The expected controls are built here from tables of their own,
   written the way the editor is laid out: the captions, the controls at
   the same place everywhere, the placements of the middle column,
   the copy block and its variants, the label mock-ups (with runs of
   lines given as first and last top), the sheet diagrams (columns,
   rows, box size and the numbers top to bottom) and the rules for
   note 223 and the "Print Fonts" caption. Each dialog must hold
   exactly those controls, no more and no fewer.
  -----------------------------------------------------------------*/
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "resources/templates.h"

/* the templates count their dialogs themselves: one for each layout */
static_assert(NUMEDITORDIALOGS == NUMLAYOUTS);

namespace
{

/* ---- what a control must be --------------------------------------- */

struct Ctl
{
    // The control's class as the template spells it ("static", "edit", "listbox", "combobox" or
    // "button"). It is compared as text, so case matters.
    std::string kind;
    // A control with -1 has no id of its own. Many statics in one dialog share that value, so they
    // can be told apart only by text, style and position.
    int         id;
    std::string text;
    // The whole style word is compared in the exact check, so one bit too many or too few counts
    // as a different control.
    DWORD       style;
    int         x, y, cx, cy;
};

// This text does two jobs: it is the line printed on a failure and the key by which Minus compares
// two controls. Each field of Ctl therefore has to appear in it. A field left out here would no
// longer be checked by HoldExactlyTheExpectedControls.
std::string Show(const Ctl& c)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, " style=0x%08X at %d,%d %dx%d", (unsigned) c.style, c.x, c.y, c.cx, c.cy);
    return c.kind + " " + std::to_string(c.id) + " \"" + c.text + "\"" + buf;
}

/* The styles, by what the controls are for. */
const DWORD Plain    = SS_LEFT;
const DWORD Centred  = SS_CENTER;
const DWORD RightAl  = SS_RIGHT;
// The border is what sets a numbered box apart from other centred text. The diagram test finds its
// boxes by id -1, SS_CENTER and WS_BORDER together.
const DWORD NumBox   = SS_CENTER | WS_BORDER;
const DWORD RedArea  = SS_LEFT;                 /* no text, no border, red by id */
const DWORD WhiteBar = SS_LEFT | WS_BORDER;     /* no text, bordered */
const DWORD Bordered = ES_LEFT | WS_BORDER | WS_TABSTOP;   /* a line: no ES_AUTOHSCROLL */
const DWORD Open     = ES_LEFT | WS_TABSTOP;
// Bordered plus WS_DISABLED. The tab stop bit stays set, which is why the hidden slots also appear
// in the expected tab order.
const DWORD Hidden   = ES_LEFT | WS_BORDER | WS_TABSTOP | WS_DISABLED;
const DWORD Button   = BS_PUSHBUTTON | WS_TABSTOP;
const DWORD DropDown = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;

// The position in this array is the layout number. Captions, Placements, EditorDialogs and
// NumFullSpaces are read with the same index, so their rows must stay in this order.
const char* const Codes[NUMLAYOUTS] =
    { "QC", "BF", "HL", "MX", "TM", "SY", "ML", "MG", "HD", "TK", "IB", "DY", "KD", "VB", "BO" };

// A plain substring search. It works because a code is two letters and the lists have a blank
// between codes, so a match cannot straddle two of them. It is case-sensitive: "Bf" is not found
// in "BF BO".
bool In(const char* code, const char* list)   /* list: codes separated by blanks */
{
    return std::strstr(list, code) != nullptr;
}

// Flattens the template's runs of items into one list. The order of runs, and of items within a
// run, is kept because TabStopsInEditorOrder compares that order; the other tests only look at the
// contents.
std::vector<Ctl> Actual(const DLGTEMPLATEDEF* t)
{
    std::vector<Ctl> v;
    for (int r = 0; r < t->nruns; r++)
        for (int i = 0; i < t->runs[r].count; i++)
        {
            const DLGITEMDEF& d = t->runs[r].items[i];
            v.push_back({ d.kind, d.id, d.text, d.style, d.x, d.y, d.cx, d.cy });
        }
    return v;
}

/* ---- captions ------------------------------------------------------ */

const char* const Captions[NUMLAYOUTS] =
{
    "Fill in and Print 'QUALITY CHECKED' Disk Labels",
    "Fill in and Print 'BASF' or 'FUJIFILM' Disk Labels",
    "Fill in and Print 'HIGHLAND' Disk Labels",
    "Fill in and Print 'MEMOREX' Disk Labels",
    "Fill in and Print '3M' Disk Labels",
    "Fill in and Print 'SONY' Disk Labels",
    "Fill in and Print 'MAXELL' Disk Labels",
    "Fill in and Print 'MGM' Disk Labels",
    "Fill in and Print 'HIGH DENSITY' Disk Labels",
    "Fill in and Print 'TDK' Disk Labels",
    "Fill in and Print 'IBM' Disk Labels",
    "Fill in and Print 'DYSAN' Disk Labels",
    "Fill in and Print 'KODAK' Disk Labels",
    "Fill in and Print 'VERBATIM' Disk Labels",
    "Fill in and Print 'BONUS (Verbatim)' Disk Labels",
};

/* ---- the controls at the same place in every editor ---------------- */

std::vector<Ctl> Shared()
{
    // Compared character by character, line breaks in the captions included. Button 249 is the one
    // visible control that starts disabled, and HiddenSlotsAreDisabledAndOutsideTheDialog names it
    // as the single exception, so a change to its style here has to be made there too.
    return {
        { "static",   239, "1. Select Label to work on.\n(Use arrows)", Plain, 4, 4, 50, 24 },
        { "listbox",  201, "", LBS_NOTIFY | LBS_MULTICOLUMN | WS_HSCROLL | WS_BORDER | WS_TABSTOP, 4, 29, 42, 8 },
        { "static",   240, "2. Fill in or modify a label, or reuse saved labels (#3). Text may also be taken from disc info (#s 4,5)", Plain, 66, 4, 118, 24 },
        { "button",   249, "Okay, Use Labels Selected Below", Button | WS_DISABLED, 198, 4, 116, 14 },
        { "static",   244, "3. List of Saved Label Sets", Plain, 198, 18, 116, 8 },
        { "combobox", 248, "", DropDown, 198, 26, 116, 60 },
        { "button",   241, "4. Click here for current disk info", Button, 198, 42, 116, 14 },
        { "listbox",  252, "", LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 198, 56, 112, 40 },
        { "edit",     238, "", ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 198, 96, 112, 12 },
        { "static",   242, "5. Add disc info to Label:\nFrom the box above: a) SELECT (use mouse or SHIFT + arrow keys), "
                           "b) COPY (CTRL + INSERT keys), c) MOVE to desired place in the label display (#2), "
                           "d) PASTE (Shift + INSERT keys).", Plain, 198, 108, 112, 60 },
        { "static",   243, "6. Copy a Label", Plain, 198, 170, 112, 8 },
    };
}

/* ---- the middle column, placed per editor --------------------------- */

struct R { int x, y, cx, cy; };
// Marks a control the editor does not have. Middle recognises it by the zero width, so a real
// placement must have a cx other than 0.
const R None = { 0, 0, 0, 0 };

// The members are filled by position from the rows of Placements. Reordering them here without
// reordering the columns there would silently give the controls each other's places.
struct Placement { R r251, r286, r247, r226, printFonts, r230, r232, r270, r223; };

// One row for each layout in the order of Codes; the code in front of a row is only a comment and
// is not checked. In row QC the second group puts button 286 at 50,168 with size 64 x 12. Five
// rows (HL, MX, TM, SY, IB) end in None and so have no note 223.
const Placement Placements[NUMLAYOUTS] =
{ /*        251               286               247               226               "Print Fonts"      230                232               270                223 */
    /* QC */ {{50,152,64,12}, {50,168,64,12}, {50,184,64,12}, {50,200,64,12}, {116,154,78,8}, {116,162,80,50}, {116,178,64,12}, {116,194,64,24}, {4,104,40,90}},
    /* BF */ {{50,130,64,12}, {50,146,64,12}, {50,162,64,12}, {50,178,64,12}, {116,132,78,8}, {116,140,80,50}, {116,156,64,12}, {116,172,64,24}, {4,100,40,90}},
    /* HL */ {{50,112,64,12}, {50,128,64,12}, {50,144,64,12}, {50,160,64,12}, {116,114,78,8}, {116,122,80,50}, {116,138,64,12}, {116,154,64,24}, None},
    /* MX */ {{4,198,62,12},  {4,214,62,12},  {68,214,60,12}, {4,184,24,12},  {134,198,42,8}, {134,206,80,50}, {68,198,54,12},  {6,100,40,44},   None},
    /* TM */ {{50,125,64,12}, {50,141,64,12}, {50,157,64,12}, {50,173,64,12}, {116,127,78,8}, {116,135,80,50}, {116,151,64,12}, {116,167,64,24}, None},
    /* SY */ {{50,130,64,12}, {50,146,64,12}, {50,162,64,12}, {50,178,64,12}, {116,132,78,8}, {116,140,80,50}, {116,156,64,12}, {116,170,64,24}, None},
    /* ML */ {{50,151,64,12}, {50,165,64,12}, {50,179,64,12}, {50,193,64,12}, {116,153,78,8}, {116,161,80,50}, {116,177,64,12}, {116,191,64,24}, {4,100,40,90}},
    /* MG */ {{50,125,64,12}, {50,141,64,12}, {50,155,64,12}, {116,165,64,12},{116,127,78,8}, {116,135,80,50}, {116,151,64,12}, {50,205,134,12}, {4,100,40,90}},
    /* HD */ {{50,110,64,12}, {50,126,64,12}, {50,142,64,12}, {50,158,64,12}, {116,112,78,8}, {116,120,80,50}, {116,136,64,12}, {116,152,64,24}, {4,100,40,90}},
    /* TK */ {{50,141,64,12}, {50,155,64,12}, {50,169,64,12}, {50,189,64,12}, {116,143,78,8}, {116,151,80,50}, {116,167,64,12}, {116,183,64,24}, {4,100,40,90}},
    /* IB */ {{50,152,64,12}, {50,166,64,12}, {50,180,64,12}, {50,194,64,12}, {116,154,78,8}, {116,162,80,50}, {116,178,64,12}, {116,194,64,24}, None},
    /* DY */ {{50,146,64,12}, {50,160,64,12}, {50,174,64,12}, {50,188,64,12}, {116,148,78,8}, {116,156,80,50}, {116,172,64,12}, {116,188,64,24}, {4,100,40,90}},
    /* KD */ {{50,168,64,12}, {50,182,64,12}, {50,196,64,12}, {116,208,64,12},{116,170,78,8}, {116,178,80,50}, {116,194,64,12}, {4,170,40,56},   {4,82,40,84}},
    /* VB */ {{50,168,64,12}, {50,182,64,12}, {50,196,64,12}, {116,208,60,12},{116,168,78,8}, {116,176,80,50}, {116,194,64,12}, {4,188,40,42},   {4,100,40,74}},
    /* BO */ {{50,168,64,12}, {50,182,64,12}, {50,196,64,12}, {116,208,60,12},{116,168,78,8}, {116,176,80,50}, {116,194,64,12}, {4,194,40,56},   {4,100,40,82}},
};

// The common beginning ends with a blank because Note223 appends the feed sentence directly to it.
const char* const NoteStart = "NOTE: Above shows the largest section of the label sheet which can be printed at once. ";

/* Note 223's wording, empty where the editor has no note 223. */
std::string Note223(const char* code)
{
    // Together the three lists name ten codes. The other five (HL, IB, MX, SY, TM) fall through to
    // the empty string, and these must be the rows of Placements that end in None.
    if (In(code, "BF BO DY HD MG ML QC TK")) return std::string(NoteStart) + "Minimum feed is 4 labels (2 x 2)";
    if (In(code, "KD"))                      return std::string(NoteStart) + "Minimum feed is 6 labels (3 x 2)";
    if (In(code, "VB"))                      return std::string(NoteStart) + "Minimum feed is same";
    return "";
}

// The mock-up notes also use id 271, and they occur in MX, MG, KD, VB and BO. None of these is in
// the list, so their caption gets 290 and 271 stays unique within the dialog. A layout that is
// given a Note must not be added here, or GetDlgItem could no longer reach both statics.
int PrintFontsId(const char* code)
{
    return In(code, "BF HL ML QC SY TM") ? 271 : 290;
}

// Joins the placements of one layout with the texts and styles that hold for all of them. Only the
// id of "Print Fonts" and the presence and wording of note 223 depend on the code.
std::vector<Ctl> Middle(int layout)
{
    const Placement& p = Placements[layout];
    const char* code = Codes[layout];
    std::vector<Ctl> v = {
        { "button",   251, "Save This Label",  Button,  p.r251.x, p.r251.y, p.r251.cx, p.r251.cy },
        { "button",   286, "Erase this Label", Button,  p.r286.x, p.r286.y, p.r286.cx, p.r286.cy },
        { "button",   247, "Save Label Set",   Button,  p.r247.x, p.r247.y, p.r247.cx, p.r247.cy },
        { "button",   226, "QUIT",             Button,  p.r226.x, p.r226.y, p.r226.cx, p.r226.cy },
        { "static",   PrintFontsId(code), "Print Fonts", Centred, p.printFonts.x, p.printFonts.y, p.printFonts.cx, p.printFonts.cy },
        { "combobox", 230, "",                 DropDown, p.r230.x, p.r230.y, p.r230.cx, p.r230.cy },
        { "button",   232, "Print Labels",     Button,  p.r232.x, p.r232.y, p.r232.cx, p.r232.cy },
        { "static",   270, "use manual feed. center sheet lengthwise", Centred, p.r270.x, p.r270.y, p.r270.cx, p.r270.cy },
    };
    std::string note = Note223(code);
    // Checks the expectations against each other before they are used on a dialog: wording without
    // a place, or a place without wording, is an error in this file's tables. EXPECT is used since
    // the fatal ASSERT macros cannot be used in a function that returns a value.
    EXPECT_EQ(note.empty(), p.r223.cx == 0) << code << ": the wording rule and the placements disagree";
    if (!note.empty())
        v.push_back({ "static", 223, note, Plain, p.r223.x, p.r223.y, p.r223.cx, p.r223.cy });
    return v;
}

/* ---- the copy block ------------------------------------------------ */

std::vector<Ctl> CopyBlock(const char* code)
{
    // The two lists differ in more than place: the FROM list is sorted and takes a single
    // selection, while the TO list has LBS_MULTIPLESEL and no LBS_SORT.
    const DWORD fromStyle = LBS_NOTIFY | LBS_SORT | LBS_MULTICOLUMN | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
    const DWORD toStyle   = LBS_NOTIFY | LBS_MULTIPLESEL | LBS_MULTICOLUMN | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
    // Two editors have the shorter arrow. The text is part of the comparison, so the two forms are
    // not interchangeable.
    const char* arrow = In(code, "QC ML") ? "->" : "-->";

    // The common case, which the branches below change in part. The pieces join up from left to
    // right: list 287 ends at 188 + 52 = 240, the arrow covers 241 to 258, and list 288 begins at
    // 258.
    R from = { 198, 182, 32, 8 }, to = { 258, 182, 50, 8 }, arr = { 241, 191, 17, 8 };
    R l287 = { 188, 190, 52, 8 }, l288 = { 258, 190, 52, 8 }, b289 = { 198, 202, 74, 14 };
    if (In(code, "HL IB KD SY"))
    {
        // With lists 16 high instead of 8 the bottom edge is 190 + 16 = 206, beyond the usual
        // button top of 202, so the button moves down to 208. The narrower list 287 still ends at
        // 194 + 46 = 240, next to the arrow.
        l287 = { 194, 190, 46, 16 }; l288 = { 258, 190, 46, 16 }; b289.y = 208;
    }
    else if (In(code, "TM"))
    {
        l287 = { 188, 190, 52, 16 }; l288 = { 258, 190, 52, 16 }; b289.y = 208;
    }
    else if (In(code, "MX"))
    {
        // Captions, arrow and lists all move up by 2, and the button goes right to 236 while
        // keeping its top of 202. List 288 keeps its width of 52; only list 287 is narrowed, to
        // 50, and again ends at 240.
        from.y = 180; to.y = 180;
        l287 = { 190, 188, 50, 8 }; arr.y = 189; l288.y = 188; b289.x = 236;
    }
    return {
        { "static",  -1,  "FROM",              RightAl,   from.x, from.y, from.cx, from.cy },
        { "static",  -1,  "TO  (1 or more)",   Plain,     to.x,   to.y,   to.cx,   to.cy },
        { "static",  -1,  arrow,               Centred,   arr.x,  arr.y,  arr.cx,  arr.cy },
        { "listbox", 287, "",                  fromStyle, l287.x, l287.y, l287.cx, l287.cy },
        { "listbox", 288, "",                  toStyle,   l288.x, l288.y, l288.cx, l288.cy },
        { "button",  289, "OKAY, COPY LABELS", Button,    b289.x, b289.y, b289.cx, b289.cy },
    };
}

/* ---- the label mock-ups ------------------------------------------- */

enum What { RED, BAR, LINES, LINE, OPEN, WORD, BOXED, NOTE, HIDDEN, FILLER };

// One entry of a mock-up table. An entry stands for one control, except LINES, which Expand turns
// into one edit control for each slot from id to lastId.
struct MockRow
{
    What        what;
    // This is -1 for the bars and fillers, which have no id.
    int         id;         /* LINES: the first slot */
    const char* text;
    int         x, y, cx, cy;
    // lastTop is redundant on purpose: it can be worked out from the first top and the number of
    // lines, and Expand compares the two to catch a slip in the table.
    int         lastId, lastTop;   /* LINES only: 144 x 10 at left 50, 10 apart */
};

MockRow Red(int id, int x, int y, int cx, int cy)    { return { RED, id, "", x, y, cx, cy, 0, 0 }; }
MockRow Bar(int x, int y, int cx, int cy)            { return { BAR, -1, "", x, y, cx, cy, 0, 0 }; }
// Left edge, width and height are fixed here, and Expand writes the same numbers again, so a
// change to the standard line has to be made in both places.
MockRow Lines(int first, int last, int top, int lastTop) { return { LINES, first, "", 50, top, 144, 10, last, lastTop }; }
MockRow Line(int id, int x, int y, int cx, int cy)   { return { LINE, id, "", x, y, cx, cy, 0, 0 }; }
MockRow OpenLine(int id, int x, int y, int cx, int cy) { return { OPEN, id, "", x, y, cx, cy, 0, 0 }; }
MockRow Word(int id, const char* t, int x, int y, int cx, int cy)  { return { WORD, id, t, x, y, cx, cy, 0, 0 }; }
MockRow Boxed(int id, const char* t, int x, int y, int cx, int cy) { return { BOXED, id, t, x, y, cx, cy, 0, 0 }; }
// The id is fixed at 271, the number PrintFontsId must avoid for a layout that has such a note.
MockRow Note(const char* t, int x, int y, int cx, int cy) { return { NOTE, 271, t, x, y, cx, cy, 0, 0 }; }
MockRow HiddenSlot(int id, int x, int y, int cx, int cy)  { return { HIDDEN, id, "", x, y, cx, cy, 0, 0 }; }
MockRow Filler(int x, int y, int cx, int cy)         { return { FILLER, -1, "", x, y, cx, cy, 0, 0 }; }

// The blank before the line break is part of the expected text; removing it would make the
// comparison with the dialog fail.
const char* const Turned2 = "Note: User text on Bottommost 2 lines will \nprint upside down from what is shown here.";
const char* const Turned1 = "Note: User text on Bottommost line will print\nupside down from what is shown here.";
const char* const TapeMGM = "NOTE: These labels come in sets of 2 each on a sheet. To print, tape the sheets together "
                            "to form a sheet of 4 or 6 labels, as needed.";

// Used for both KODAK and VERBATIM. The slots run from 255 to 265 without a gap, but 263 and 264
// are hidden and stand last. Since 265 comes before them, the expected tab order is 262, 265, 263,
// 264.
std::vector<MockRow> KodakMockUp()
{
    return { Bar(50, 28, 144, 8), Lines(255, 262, 36, 106), Red(250, 50, 116, 144, 12),
             Red(224, 52, 129, 16, 5), Red(203, 52, 136, 16, 5), OpenLine(265, 70, 130, 112, 12),
             Word(212, " ON", 182, 134, 12, 8), Red(202, 50, 142, 144, 6), Note(Turned1, 50, 150, 144, 16),
             HiddenSlot(263, 320, 280, 4, 4), HiddenSlot(264, 324, 280, 4, 4) };
}

// The order of the edit entries matters, because TabStopsInEditorOrder walks this table to build
// the expected tab order. For MEMOREX that gives 255 to 264, then 268 and 269, then the hidden 265
// to 267. Statics may stand anywhere in a row. Each layout also needs slot 258 as a standard 144 x
// 10 line, which OneLineSlotPerLineOfTheLayout checks.
std::vector<MockRow> MockUp(int layout)
{
    switch (layout)
    {
    case IndxQC:       return { Red(250, 50, 28, 144, 30), Bar(50, 58, 144, 6), Lines(255, 262, 64, 134), Bar(50, 144, 144, 6) };
    case IndxBASF:     return { Red(250, 50, 28, 144, 30), Lines(255, 261, 58, 118) };
    case IndxHIGHLAND: return { Red(250, 50, 28, 144, 18), Line(255, 50, 44, 144, 13), Lines(256, 259, 57, 87), Line(260, 50, 97, 144, 13) };
    case IndxMEMOREX:  return { Word(214, " index", 50, 28, 144, 8), OpenLine(255, 52, 38, 140, 10), Lines(256, 264, 50, 130),
                                Red(250, 50, 140, 144, 20), Word(212, " <ON ", 50, 161, 20, 8), Word(213, " <KO ", 50, 169, 20, 8),
                                OpenLine(268, 72, 161, 117, 10), OpenLine(269, 72, 171, 117, 10), Note(Turned2, 50, 181, 130, 16),
                                HiddenSlot(265, 320, 230, 1, 1), HiddenSlot(266, 321, 231, 1, 1), HiddenSlot(267, 322, 232, 1, 1) };
    case Indx3M:       return { Red(250, 50, 28, 144, 25), Lines(255, 261, 53, 113) };
    case IndxSONY:     return { Line(255, 50, 40, 144, 12), Lines(256, 259, 52, 82), Line(260, 50, 92, 144, 12), Red(250, 50, 104, 144, 24) };
    case IndxMAXELL:   return { Red(250, 50, 28, 144, 3), Word(212, " No.", 50, 32, 28, 8), OpenLine(255, 54, 43, 78, 10),
                                Word(213, "Format  Protect>", 138, 43, 56, 10), Red(202, 50, 53, 144, 13), Lines(257, 264, 63, 133),
                                Bar(50, 143, 144, 6), HiddenSlot(256, 320, 300, 4, 4) };
    case IndxMGM:      return { Red(250, 50, 28, 144, 25), Lines(255, 261, 53, 113), Note(TapeMGM, 50, 179, 134, 24) };
    case IndxHD:       return { Lines(255, 262, 28, 98) };
    case IndxTDK:      return { Red(250, 50, 28, 144, 4), Line(255, 50, 32, 81, 9), Red(202, 131, 32, 63, 9), Red(224, 50, 41, 144, 12),
                                Bar(50, 53, 144, 6), Lines(258, 265, 59, 129),
                                HiddenSlot(256, 320, 280, 4, 4), HiddenSlot(257, 324, 280, 4, 4) };
    // The word has the same centred, bordered style as a box of the sheet diagram. Its id 212
    // keeps it out of the diagram test, which would otherwise try to read "INDEX" as a number.
    case IndxIBM:      return { Boxed(212, "INDEX", 50, 30, 144, 10), Lines(255, 262, 40, 110), Red(250, 50, 120, 144, 30) };
    case IndxDYSAN:    return { Red(250, 50, 28, 144, 24), Bar(50, 52, 144, 6), Lines(255, 262, 58, 128), Bar(50, 138, 144, 6) };
    case IndxKODAK:    return KodakMockUp();
    case IndxVERBATIM: return KodakMockUp();
    case IndxBONUS:    return { Bar(50, 28, 144, 8), Lines(255, 262, 36, 106), Red(250, 50, 116, 144, 12),
                                Red(224, 52, 129, 16, 5), Red(203, 52, 136, 16, 5),
                                Filler(70, 129, 40, 5), Filler(70, 136, 40, 5), OpenLine(265, 110, 130, 72, 12),
                                Word(212, " ON", 182, 134, 12, 8), Red(202, 50, 142, 144, 6), Note(Turned1, 50, 150, 144, 16),
                                HiddenSlot(263, 320, 280, 4, 4), HiddenSlot(264, 324, 280, 4, 4) };
    }
    // A layout without a case gives no rows, so its mock-up controls would be reported as not
    // expected.
    return {};
}

// Turns table rows into controls, keeping their order. Only LINES gives more than one.
std::vector<Ctl> Expand(const std::vector<MockRow>& rows)
{
    std::vector<Ctl> v;
    for (const MockRow& m : rows)
        switch (m.what)
        {
        case RED:    v.push_back({ "static", m.id, "", RedArea, m.x, m.y, m.cx, m.cy }); break;
        case BAR:    v.push_back({ "static", -1, "", WhiteBar, m.x, m.y, m.cx, m.cy }); break;
        case FILLER: v.push_back({ "static", -1, "", Plain, m.x, m.y, m.cx, m.cy }); break;
        case WORD:   v.push_back({ "static", m.id, m.text, Plain, m.x, m.y, m.cx, m.cy }); break;
        case BOXED:  v.push_back({ "static", m.id, m.text, NumBox, m.x, m.y, m.cx, m.cy }); break;
        case NOTE:   v.push_back({ "static", 271, m.text, Plain, m.x, m.y, m.cx, m.cy }); break;
        case LINE:   v.push_back({ "edit", m.id, "", Bordered, m.x, m.y, m.cx, m.cy }); break;
        case OPEN:   v.push_back({ "edit", m.id, "", Open, m.x, m.y, m.cx, m.cy }); break;
        case HIDDEN: v.push_back({ "edit", m.id, "", Hidden, m.x, m.y, m.cx, m.cy }); break;
        case LINES:
            // Slots 255 to 262 from top 36 must end at 36 + 10 * 7 = 106. A wrong last top is
            // reported as a mistake in the table, apart from differences found in the dialog.
            EXPECT_EQ(m.y + 10 * (m.lastId - m.id), m.lastTop) << "mock-up table: lines " << m.id << " - " << m.lastId;
            for (int id = m.id; id <= m.lastId; id++)
                v.push_back({ "edit", id, "", Bordered, 50, m.y + 10 * (id - m.id), 144, 10 });
            break;
        }
    return v;
}

/* ---- the sheet diagrams --------------------------------------------- */

struct Strip
{
    bool red;
    int  x[3];          /* per column */
    int  dy, cx, cy;    /* dy from the row top */
    // Indexed by column first, then row, like Sheet::numbers. It stays zero for white strips,
    // where Diagram does not read it.
    int  ids[3][5];     /* per column, top to bottom (red strips) */
};

// A whole sheet in a compact form that Diagram multiplies out. The arrays have room for 3 columns
// and 5 rows; only the first ncols and nrows entries are used.
struct Sheet
{
    int   ncols, nrows;
    int   colx[3];
    int   rowy[5];
    int   boxdy, boxcx, boxcy;
    int   numbers[3][5];        /* per column, top to bottom */
    std::vector<Strip> strips;
    // A wideId of 0 means that the sheet has no such strip.
    int   wideId, wideCx;       /* one strip that is wider than its fellows */
};

// A macro because an array member can be filled from a braced list but not from another array.
// Sheets with three rows take only the first three tops.
#define ROWS20 { 40, 60, 80, 100, 120 }

// Gives the geometry and numbering of one layout's sheet. The strip ids are listed one by one
// since they follow no common rule: some sheets go on from 276 to 277 in the second column, others
// jump to 279.
Sheet SheetOf(int layout)
{
    // The strip lies on top of the box: it covers 0 to 4 from the row top and the box 4 to 18,
    // which leaves 2 units before the next row.
    const Sheet qcdy = { 2, 3, { 6, 26 }, ROWS20, 4, 18, 14, { { 1, 3, 5 }, { 2, 4, 6 } },
                         { { true, { 6, 26 }, 0, 18, 4, { { 274, 275, 276 }, { 277, 278, 279 } } } }, 0, 0 };
    // The reverse of the sheet above: the box comes first, from 0 to 14, and the strip lies below
    // it, from 14 to 18.
    const Sheet syib = { 2, 5, { 6, 26 }, ROWS20, 0, 18, 14, { { 1, 3, 5, 7, 9 }, { 2, 4, 6, 8, 10 } },
                         { { true, { 6, 26 }, 14, 18, 4, { { 274, 275, 276, 277, 278 }, { 279, 280, 281, 282, 283 } } } }, 0, 0 };
    switch (layout)
    {
    case IndxQC:
    case IndxDYSAN:    return qcdy;
    case IndxSONY:
    case IndxIBM:      return syib;
    case IndxHIGHLAND: return { 2, 5, { 6, 26 }, ROWS20, 4, 18, 14, { { 1, 3, 5, 7, 9 }, { 2, 4, 6, 8, 10 } },
                                { { true, { 6, 26 }, 0, 18, 4, { { 274, 275, 276, 277, 278 }, { 279, 280, 281, 282, 283 } } } }, 0, 0 };
    case IndxVERBATIM: return { 2, 3, { 6, 26 }, ROWS20, 0, 18, 14, { { 1, 3, 5 }, { 2, 4, 6 } },
                                { { true, { 6, 26 }, 14, 18, 4, { { 274, 275, 276 }, { 279, 280, 281 } } } }, 0, 0 };
    case IndxMEMOREX:  return { 2, 3, { 6, 26 }, ROWS20, 0, 18, 12, { { 1, 3, 5 }, { 2, 4, 6 } },
                                { { true,  { 6, 26 }, 12, 18, 3, { { 274, 275, 276 }, { 277, 278, 279 } } },
                                  { false, { 6, 26 }, 15, 18, 3, {} } }, 0, 0 };
    // Four layers fill the 18 units of a position: red 0 to 1, white 1 to 4, red 4 to 6 and the
    // box 6 to 18. The second red strip takes its ids from the 203 to 210 range instead of going
    // on from 281.
    case IndxMAXELL:   return { 2, 3, { 6, 26 }, ROWS20, 6, 18, 12, { { 1, 3, 5 }, { 2, 4, 6 } },
                                { { true,  { 6, 26 }, 0, 18, 1, { { 274, 275, 276 }, { 279, 280, 281 } } },
                                  { false, { 6, 26 }, 1, 18, 3, {} },
                                  { true,  { 6, 26 }, 4, 18, 2, { { 203, 204, 205 }, { 208, 209, 210 } } } }, 0, 0 };
    case IndxHD:       return { 2, 3, { 6, 26 }, ROWS20, 0, 18, 18, { { 3, 2, 1 }, { 6, 5, 4 } }, {}, 0, 0 };
    // Here the strips stand beside the boxes. In the left column the strip follows the box (6 + 14
    // = 20); in the right column it comes before it (26 + 4 = 30). The numbers are listed 3, 2, 1
    // because position 1 is at the bottom of the column.
    case IndxBASF:     return { 2, 3, { 6, 30 }, ROWS20, 0, 14, 18, { { 3, 2, 1 }, { 6, 5, 4 } },
                                { { true, { 20, 26 }, 0, 4, 18, { { 274, 275, 276 }, { 277, 278, 279 } } } }, 0, 0 };
    case IndxMGM:      return { 2, 3, { 6, 30 }, ROWS20, 0, 14, 18, { { 3, 2, 1 }, { 6, 5, 4 } },
                                { { true, { 20, 26 }, 0, 4, 18, { { 274, 275, 276 }, { 279, 280, 281 } } } }, 0, 0 };
    case IndxTDK:      return { 2, 3, { 10, 30 }, ROWS20, 0, 14, 18, { { 3, 2, 1 }, { 6, 5, 4 } },
                                { { true, { 6, 26 }, 0, 4, 18, { { 274, 275, 276 }, { 279, 280, 281 } } } }, 0, 0 };
    // Box and strips join from left to right: 4 + 11 = 15, 15 + 3 = 18, 18 + 4 = 22. The ids of
    // the two red strips alternate, 274 and 275 belonging to the top left position. Strip 278, at
    // the bottom of the left column, is 4 wide where its fellows are 3.
    case IndxBONUS:    return { 2, 3, { 4, 26 }, ROWS20, 0, 11, 18, { { 3, 2, 1 }, { 6, 5, 4 } },
                                { { true,  { 15, 37 }, 0, 3, 18, { { 274, 276, 278 }, { 280, 282, 284 } } },
                                  { false, { 18, 40 }, 0, 4, 18, {} },
                                  { true,  { 22, 44 }, 0, 2, 18, { { 275, 277, 279 }, { 281, 283, 285 } } } }, 278, 4 };
    // The third column starts with 282 and goes on with 280 and 281, so the ids cannot be counted
    // up from the first one.
    case IndxKODAK:    return { 3, 3, { 6, 20, 34 }, { 40, 54, 68 }, 0, 12, 9, { { 1, 4, 7 }, { 2, 5, 8 }, { 3, 6, 9 } },
                                { { true, { 6, 20, 34 }, 9, 12, 3, { { 274, 275, 276 }, { 277, 278, 279 }, { 282, 280, 281 } } } }, 0, 0 };
    case Indx3M:       return { 3, 4, { 6, 20, 34 }, { 40, 54, 68, 82 }, 3, 12, 9, { { 1, 4, 7, 10 }, { 2, 5, 8, 11 }, { 3, 6, 9, 12 } },
                                { { true, { 6, 20, 34 }, 0, 12, 3, { { 274, 275, 276, 277 }, { 278, 279, 280, 281 }, { 282, 283, 284, 285 } } } }, 0, 0 };
    }
    return {};
}

// Makes a numbered box and its strips for each position. For QC, column 1 and row 2 give box "6"
// at 26,84 (80 + 4) and red strip 279 at 26,80.
std::vector<Ctl> Diagram(int layout)
{
    const Sheet s = SheetOf(layout);
    std::vector<Ctl> v;
    for (int c = 0; c < s.ncols; c++)
        for (int r = 0; r < s.nrows; r++)
        {
            v.push_back({ "static", -1, std::to_string(s.numbers[c][r]), NumBox,
                          s.colx[c], s.rowy[r] + s.boxdy, s.boxcx, s.boxcy });
            for (const Strip& st : s.strips)
            {
                int id = st.red ? st.ids[c][r] : -1;
                // The test against 0 keeps a sheet without a wide strip, whose wideId is 0, from
                // ever using wideCx.
                int cx = id == s.wideId && id != 0 ? s.wideCx : st.cx;
                v.push_back({ "static", id, "", st.red ? RedArea : WhiteBar,
                              st.x[c], s.rowy[r] + st.dy, cx, st.cy });
            }
        }
    return v;
}

// The full set of controls one dialog must have. The parts are simply put one after the other, so
// this order is not the template's order and must not be used to check tab stops.
std::vector<Ctl> Expected(int layout)
{
    std::vector<Ctl> v = Shared();
    for (auto part : { Middle(layout), CopyBlock(Codes[layout]), Expand(MockUp(layout)), Diagram(layout) })
        v.insert(v.end(), part.begin(), part.end());
    return v;
}

// Gives what is in a but not in b, counting duplicates: with two equal controls in a and one in b,
// one is left over. Calling it both ways round shows that two lists hold the same controls in
// whatever order. A control that differs in a single field turns up in both results.
std::vector<std::string> Minus(std::vector<Ctl> a, std::vector<Ctl> b)
{
    std::multiset<std::string> rest;
    for (const Ctl& c : b) rest.insert(Show(c));
    std::vector<std::string> left;
    for (const Ctl& c : a)
    {
        // One found entry is removed by its iterator. Erasing by key would remove all equal
        // entries at once and lose the count.
        auto it = rest.find(Show(c));
        if (it == rest.end()) left.push_back(Show(c));
        else rest.erase(it);
    }
    return left;
}

std::string Join(const std::vector<std::string>& v)
{
    std::string s;
    for (const std::string& x : v) s += "\n    " + x;
    return s;
}

// Gives the first control with this id, or nullptr. The pointer leads into the vector passed in,
// so the caller must keep that vector alive and unchanged while using it.
const Ctl* Find(const std::vector<Ctl>& v, int id)
{
    for (const Ctl& c : v)
        if (c.id == id) return &c;
    return nullptr;
}

} // namespace


/* ---- the frame and the names ------------------------------------------ */

TEST(EditorDialogs, FrameAndCaptionOfEachLayout)
{
    for (int i = 0; i < NUMLAYOUTS; i++)
    {
        SCOPED_TRACE(Codes[i]);
        const DLGTEMPLATEDEF* t = EditorDialogs[i];
        // Fatal, because the lines below read through the pointer.
        ASSERT_NE(t, nullptr);
        EXPECT_STREQ(t->name, Codes[i]);
        EXPECT_STREQ(t->caption, Captions[i]);
        /* a popup with a caption, opened maximised, no system menu */
        EXPECT_EQ(t->style, (DWORD) (WS_POPUP | WS_CAPTION | WS_MAXIMIZE));
        EXPECT_EQ(t->x, 0);
        EXPECT_EQ(t->y, 0);
        // HiddenSlotsAreDisabledAndOutsideTheDialog uses the same 320 x 230 as its limit for what
        // can be seen.
        EXPECT_EQ(t->cx, 320);
        EXPECT_EQ(t->cy, 230);
    }
}

TEST(EditorDialogs, FoundByTheMainWindowsCodesInAnyCase)
{
    for (int i = 0; i < NUMLAYOUTS; i++)
    {
        /* the main window asks for "QC", "Bf", "Hl", ... */
        std::string asked(DialogCodes + 2 * i, 2);
        std::string lower = asked, upper = asked;
        std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
        std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
        SCOPED_TRACE(asked);
        // Compares addresses, so the lookup must return the very template in the table and not
        // merely one with the same contents.
        EXPECT_EQ(FindDialogResource(asked.c_str()), EditorDialogs[i]);
        EXPECT_EQ(FindDialogResource(lower.c_str()), EditorDialogs[i]);
        EXPECT_EQ(FindDialogResource(upper.c_str()), EditorDialogs[i]);
    }
    // The name has to match as a whole: an unknown code, a code cut short and a code with a letter
    // too many must all find nothing.
    EXPECT_EQ(FindDialogResource("ZZ"), nullptr);
    EXPECT_EQ(FindDialogResource("B"), nullptr);
    EXPECT_EQ(FindDialogResource("BFX"), nullptr);

    /* FUJIFILM uses the BASF sheet, whose caption names both brands */
    const DLGTEMPLATEDEF* fuji = EditorDialogs[LayoutOfListPos(IndxFUJI)];
    EXPECT_EQ(fuji, &BFDialog);
    EXPECT_NE(std::strstr(fuji->caption, "'FUJIFILM'"), nullptr);
}

/* ---- every control --------------------------------------------------- */

TEST(EditorDialogs, HoldExactlyTheExpectedControls)
{
    for (int i = 0; i < NUMLAYOUTS; i++)
    {
        SCOPED_TRACE(Codes[i]);
        // Both directions are needed: the first finds controls that are absent or changed, the
        // second finds surplus ones that the first would not notice.
        std::vector<Ctl> want = Expected(i), have = Actual(EditorDialogs[i]);
        std::vector<std::string> missing = Minus(want, have), extra = Minus(have, want);
        EXPECT_TRUE(missing.empty()) << "missing or different:" << Join(missing);
        EXPECT_TRUE(extra.empty()) << "not expected:" << Join(extra);
    }
}

/* ---- line slots, hidden slots ------------------------------------------ */

TEST(EditorDialogs, OneLineSlotPerLineOfTheLayout)
{
    for (int i = 0; i < NUMLAYOUTS; i++)
    {
        SCOPED_TRACE(Codes[i]);
        std::vector<Ctl> have = Actual(EditorDialogs[i]);
        // A line of the layout is reached as 255 plus its number, so the slots must be without
        // gaps, hidden ones included. BF has 255 to 261 in its mock-up, so its count has to be 7.
        const int L = NumFullSpaces[i];
        // Fifteen is the most there is room for: the slots end at 269, and 270 is already the "use
        // manual feed" text. MEMOREX uses all of them.
        for (int j = 0; j < 15; j++)
        {
            const Ctl* c = Find(have, 255 + j);
            if (j < L)
            {
                ASSERT_NE(c, nullptr) << "slot " << j;
                EXPECT_EQ(c->kind, "edit") << "slot " << j;
                EXPECT_EQ(c->style & ES_AUTOHSCROLL, 0u) << "slot " << j << " must not scroll sideways";
            }
            else
                EXPECT_EQ(c, nullptr) << "slot " << j << " is beyond the layout's " << L << " lines";
        }
        /* the display font is measured on line 258: a standard line everywhere */
        const Ctl* std258 = Find(have, 258);
        ASSERT_NE(std258, nullptr);
        EXPECT_EQ(std258->cx, 144);
        EXPECT_EQ(std258->cy, 10);
        EXPECT_EQ(std258->style & WS_DISABLED, 0u);
    }
}

TEST(EditorDialogs, HiddenSlotsAreDisabledAndOutsideTheDialog)
{
    // Lists all 15 layouts, those without hidden slots too, since the check that nothing else is
    // disabled or outside must also run for them. A new layout needs a row here.
    struct { int layout; std::set<int> hidden; } cases[] =
    {
        { IndxMEMOREX,  { 265, 266, 267 } },
        { IndxMAXELL,   { 256 } },
        { IndxTDK,      { 256, 257 } },
        { IndxKODAK,    { 263, 264 } },
        { IndxVERBATIM, { 263, 264 } },
        { IndxBONUS,    { 263, 264 } },
        { IndxQC, {} }, { IndxBASF, {} }, { IndxHIGHLAND, {} }, { Indx3M, {} }, { IndxSONY, {} },
        { IndxMGM, {} }, { IndxHD, {} }, { IndxIBM, {} }, { IndxDYSAN, {} },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE(Codes[k.layout]);
        for (const Ctl& c : Actual(EditorDialogs[k.layout]))
        {
            // Looks at the top left corner only, which is enough for slots placed at or beyond the
            // right or bottom edge.
            bool outside = c.x >= 320 || c.y >= 230;
            bool disabled = (c.style & WS_DISABLED) != 0;
            // Only controls that are present get here. A hidden slot absent from the dialog is
            // reported by the exact comparison and by the slot test.
            if (k.hidden.count(c.id))
            {
                EXPECT_TRUE(outside) << Show(c);
                EXPECT_TRUE(disabled) << Show(c);
            }
            else
            {
                EXPECT_FALSE(outside) << Show(c);
                /* only 249 starts disabled among the visible controls */
                EXPECT_EQ(disabled, c.id == 249) << Show(c);
            }
        }
    }
}

/* ---- focus ------------------------------------------------------------- */

TEST(EditorDialogs, TabStopsInEditorOrder)
{
    for (int i = 0; i < NUMLAYOUTS; i++)
    {
        SCOPED_TRACE(Codes[i]);
        // The list of labels, 201, comes first, then the edit controls of the mock-up in table
        // order, then the fixed sequence below.
        std::vector<int> want = { 201 };
        for (const MockRow& m : MockUp(i))
        {
            if (m.what == LINES)
                for (int id = m.id; id <= m.lastId; id++) want.push_back(id);
            else if (m.what == LINE || m.what == OPEN || m.what == HIDDEN)
                want.push_back(m.id);
        }
        // The same for all editors, whatever the placements are. The order is that of the template
        // and not of the screen: 249 stands at the top right but comes after 232.
        for (int id : { 251, 286, 247, 226, 230, 232, 249, 248, 241, 252, 238, 287, 288, 289 })
            want.push_back(id);

        std::vector<int> have;
        for (const Ctl& c : Actual(EditorDialogs[i]))
        {
            // Looks at the style bit alone. Disabled controls such as 249 and the hidden slots
            // therefore count, although they cannot take the focus while disabled.
            bool tab = (c.style & WS_TABSTOP) != 0;
            /* statics never take the focus; every other control is a tab stop */
            EXPECT_EQ(tab, c.kind != "static") << Show(c);
            if (tab) have.push_back(c.id);
        }
        // The vectors are compared in order, so the right ids in another sequence fail as well.
        EXPECT_EQ(have, want);
    }
}

/* ---- the sheet diagram -------------------------------------------------- */

TEST(EditorDialogs, DiagramNumbersEveryPositionLandscapeFromTheBottom)
{
    for (int i = 0; i < NUMLAYOUTS; i++)
    {
        SCOPED_TRACE(Codes[i]);
        // These are the sheets whose columns are listed as 3, 2, 1 and 6, 5, 4 in SheetOf. The
        // codes are given again here so that the numbering is checked against a separate rule.
        const bool landscape = In(Codes[i], "BF MG HD TK BO");
        std::vector<int> numbers;
        std::vector<const Ctl*> boxes;
        std::vector<Ctl> have = Actual(EditorDialogs[i]);
        // The condition picks out the number boxes alone. The copy arrow also has id -1 and is
        // centred but has no border, and the white bars have a border but are not centred. This
        // matters because std::stoi throws on text that is not a number.
        for (const Ctl& c : have)
            if (c.kind == "static" && c.id == -1 && (c.style & SS_CENTER) && (c.style & WS_BORDER))
            {
                numbers.push_back(std::stoi(c.text));
                // Points into have, which must not be changed while boxes is in use.
                boxes.push_back(&c);
            }

        /* one box per label position, numbered 1 .. n */
        std::sort(numbers.begin(), numbers.end());
        std::vector<int> all;
        for (int p = 1; p <= NumPositions(i); p++) all.push_back(p);
        EXPECT_EQ(numbers, all);

        /* within a column the numbers grow downwards, or upwards on the landscape sheets */
        for (const Ctl* a : boxes)
            for (const Ctl* b : boxes)
                if (a->x == b->x && a->y < b->y)
                {
                    // The condition above takes each pair once, with a as the upper box. On QC 1
                    // stands above 3, so "greater" is false; on BF 3 stands above 2, so it is
                    // true.
                    EXPECT_EQ(std::stoi(a->text) > std::stoi(b->text), landscape) << Show(*a) << " above " << Show(*b);
                }
    }
}

/* ---- made by the layer ----------------------------------------------- */

namespace
{
// Returns FALSE for each message and changes nothing, so the test sees the controls as they were
// created from the template.
BOOL QuietDlgProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
}

// The other tests read the template data; this one creates the windows and asks them for their
// state, which also covers the way from the template to the finished control.
TEST(EditorDialogs, LayerMakesEveryControl)
{
    for (int i = 0; i < NUMLAYOUTS; i++)
    {
        SCOPED_TRACE(Codes[i]);
        std::string asked(DialogCodes + 2 * i, 2);
        HWND dlg = CreateDialog(0, asked.c_str(), 0, QuietDlgProc);
        ASSERT_NE(dlg, 0);
        for (const Ctl& c : Expected(i))
        {
            // Controls with -1 cannot be told apart by GetDlgItem. Their data is covered by
            // HoldExactlyTheExpectedControls.
            if (c.id == -1)
                continue;
            HWND h = GetDlgItem(dlg, c.id);
            ASSERT_NE(h, 0) << Show(c);
            EXPECT_EQ(IsWindowEnabled(h) == FALSE, (c.style & WS_DISABLED) != 0) << Show(c);
            // Only these two kinds show their template text as a caption. The longest one, static
            // 242, is a little over 200 characters and fits the buffer; a text of 300 or more
            // would be cut off and fail the comparison.
            if (c.kind == "static" || c.kind == "button")
            {
                char text[300] = "";
                GetWindowText(h, text, sizeof text);
                EXPECT_EQ(std::string(text), c.text) << Show(c);
            }
        }
        // Destroys the child controls along with the dialog, before the next layout is created.
        DestroyWindow(dlg);
    }
}
