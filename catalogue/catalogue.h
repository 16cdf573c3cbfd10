/*-----------------------------------------------------------------
   catalogue.h -- the sheet catalogue: one record per label sheet
                  that the program can fill and print

   Every kind of diskette label sheet is one record, known by its
   number: the fifteen compiled in (Sheets, 0..14, the Indx constants),
   then the sheets read from sheet files at start (SheetOf, 15 on):
   the five of today that come with the program, then the user's own.
   A record holds the paper and its
   orientation, the grid of label positions, the lines of a label
   with their widths and character limits, the lines that print
   turned and where they start, and what the main window's two
   samples draw. The samples, the editor, printing, the preview, the
   set lists, the brand list and the command line all read the
   record; none of them asks which sheet it is.

   Plain C++: no window or printer is needed to read the catalogue.
  -----------------------------------------------------------------*/
#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <string>

/* Layout indices; IndxFUJI is only a position of the brand list (the
   FUJIFILM sheet is the BASF one), never a layout. */
const short IndxQC       = 0;
const short IndxBASF     = 1;
const short IndxHIGHLAND = 2;
const short IndxMEMOREX  = 3;
const short Indx3M       = 4;
const short IndxSONY     = 5;
const short IndxMAXELL   = 6;
const short IndxMGM      = 7;
const short IndxHD       = 8;
const short IndxTDK      = 9;
const short IndxIBM      = 10;
const short IndxDYSAN    = 11;
const short IndxKODAK    = 12;
const short IndxVERBATIM = 13;
const short IndxBONUS    = 14;
const short IndxFUJI     = 15;

const short NUMLAYOUTS   = 15;   /* records of Sheets */
const short NUMBRANDS    = 16;   /* entries of the brand list */

/* The most rows, columns and lines a record may have */
const short MAXSHEETROWS    = 15;
const short MAXSHEETCOLUMNS = 15;
const short MAXSHEETLINES   = 15;

/* Device-mode codes that printing hands to the printer set-up; the
   paper codes are the stored DMPAPER values (A4 9, a size of the
   user's own 256) */
const short ORIENT_PORTRAIT  = 1;
const short ORIENT_LANDSCAPE = 2;
const short PAPER_LETTER     = 1;   /* 8.5 x 11 inches */
const short PAPER_LEGAL      = 5;   /* 8.5 x 14 inches */
const short PAPER_A4         = 9;   /* 210 x 297 mm */
const short PAPER_USER       = 256; /* the record's own width and length */

/* ---- a sheet is one record ---------------------------------------

   Everything that differs from one sheet to the next is a field of its
   record; the program looks nothing up by a sheet's number but the
   record.

   The fifteen sheets' lengths are single-precision fractions of the
   paper's short side (8.5 inches), taken in the sheet's printing
   orientation (in landscape that side is the height): horizontal ones
   from the left edge, vertical ones from the top edge. Printing
   multiplies each by that side in device units and truncates
   (TruncMul below), the columns and rows each built on the one before. */

/* The paper: its DMPAPER code, its size in 1/1000 mm (portrait: width
   the short side), and the orientation the sheet prints in. */
struct SHEETPAPER
{
    short code;
    long  width, length;
    short orientation;
};

/* The grid of label positions, numbered row by row from 0:
     left    paper edge to the left edge of label column 0
     across  left edge of one column to the next
     top     paper top to the bottom of the first line of row 0, at
             full font size
     down    first line of one label row to that of the next */
struct SHEETGRID
{
    short rows, columns;
    float left, across, top, down;
};

/* A run of lines first..last (from 0) that differ from the label's
   others: a width limit of their own (0: the label's), a character
   limit, and whether they keep the editor's own font. first -1: no run. */
struct SHEETLINERUN
{
    short first, last;
    float width;
    short limit;
    bool  plainFont;
};

/* The label's lines: how many, their pitch (the full character cell
   is 0.6 of it), the width a line may fill (the font shrinks until it
   fits), the editor's character limit, and the runs that differ. */
struct SHEETLINES
{
    short        count;
    float        pitch;
    float        width;
    short        limit;
    SHEETLINERUN runs[2];
};

/* Where a turned line's reference point (its right-hand end) lies,
   across from the column's left edge */
const short TURN_ATCOLUMN = 0;   /* at the column's edge itself */
const short TURN_OFPAPER  = 1;   /* a fraction of the paper's short side */
const short TURN_OFWIDTH  = 2;   /* a fraction of the line's own width */

/* The lines that print turned by half a turn: every line of one label
   row (row, -1 none), and the lines from one on in every label (from,
   -1 none); where their reference point lies across (base, fraction),
   whether it is half a pitch below the upright line's place, and
   whether the turned row's lines climb the page from the row's first
   line instead of going down it. */
struct SHEETTURN
{
    short row, from;
    short base;
    float fraction;
    bool  halfPitch;
    bool  climbs;
};

/* SAMPLE ONE, one label drawn large. Its height is a fraction of the
   sample's side; the lengths are fractions of that height: the shaded
   area's depth (0: none), the first writing line, the spacing, the
   space below the last line; lines writing lines are drawn (a picture
   only). The shaded area lies at the label's top, at its bottom, or
   raised above the bottom by rise of the height; a white cut-out
   across the band (cutTop..cutBottom of its depth, cutWidth of the
   label's width; 0: none); a top edge drawn; MEMOREX's verticals. */
const short SHADE_ATTOP    = 0;
const short SHADE_ATBOTTOM = 1;
const short SHADE_RAISED   = 2;

struct SAMPLEONE
{
    float height;
    float shaded, firstLine, lineSpace, bottomLine;
    short lines;
    short shadeAt;
    float rise;
    float cutTop, cutBottom, cutWidth;
    bool  topEdge;
    bool  verticals;
};

/* SAMPLE TWO, the sheet as a grid of squares: rows and columns of
   squares, the grid's indent in average characters, the square's side
   as a fraction of the sample's width, the lines' spacing as a
   fraction of the square. Upright squares carry a band (below) and
   four lines, from the band or from the square's top. Sideways ones
   carry a strip on the first square's right (or left) side and on the
   second's left (or right), a white cut in each strip, and lines
   vertical lines running away from each strip. */
const short BAND_ATTOP       = 0;   /* across the square's top */
const short BAND_ATBOTTOM    = 1;   /* across its bottom */
const short BAND_SPLIT       = 2;   /* two bands at the top: 0..0.3, 0.9..1 of the band */
const short BAND_MIDANDFOOT  = 3;   /* after five lines, and half a line at the bottom */
const short BAND_AFTERFOUR   = 4;   /* after four lines */

struct SAMPLETWO
{
    short rows, columns;
    short indent;
    float size, lineSpace;
    bool  sideways;
    short band;
    bool  linesFromTop;
    bool  firstStripRight, secondStripRight, stripCut;
    short lines;
};

/* ---- a sheet given by its lengths ------------------------------

   The sheets read from sheet files are lengths in 1/1000 mm (an inch
   is 25,400 exactly; 2.78125 in is 70,643.75, so they are kept whole
   in a double) on the paper as it prints (in landscape, across
   the long side): the label's size, its corner's radius and the
   margin its writing area keeps; the first label's top left corner
   and the pitch from one label to the next, across and down; a
   fold-over strip at the label's top or bottom edge and its depth;
   and the lines (bits from 0) that print turned, in the strip. */
const short STRIP_NONE   = 0;
const short STRIP_TOP    = 1;
const short STRIP_BOTTOM = 2;
const double STRIP_FOLD  = 3175.0;    /* 0.125 in: the fold beside a strip */
const double UM_PER_INCH = 25400.0;

struct SHEETFORM
{
    double labelWidth, labelHeight;
    double corner, margin;
    double left, top;
    double across, down;
    short  strip;
    double stripDepth;
    unsigned short turned;
};

struct SHEET
{
    const char* code;       /* the fifteen: two letters, their editors' template
                               names; --sheet takes it */
    const char* name;       /* as the brand list shows it */
    const char* also;       /* a part number sharing the sheet, listed as a
                               brand of its own ("" none) */
    const char* setList;    /* the file that lists the sheet's saved sets */
    SHEETPAPER  paper;
    SHEETGRID   grid;
    SHEETLINES  lines;
    SHEETTURN   turn;
    SAMPLEONE   one;
    SAMPLETWO   two;
    /* a sheet read from a file: its lengths; the fifteen's are the
       fractions of the grid and the lines above */
    bool        byLength = false;
    SHEETFORM   form = {};
};

/* The fifteen, in the order of their numbers (the Indx constants).
   Each record: identity; paper (code, width and length in 1/1000 mm,
   orientation); grid (rows, columns, left, across, top, down); lines
   (count, pitch, width, limit, runs {first, last, width, limit, plain
   font}); turned (row, from, base, fraction, half pitch, climbs);
   SAMPLE ONE (height, shaded, first line, spacing, below, lines,
   shade, rise, cut top, bottom and width, top edge, verticals);
   SAMPLE TWO (rows, columns, indent, size, spacing, sideways, band,
   lines from the top, strips right, right, cut, lines). */
namespace sheetrecords
{
const short P = ORIENT_PORTRAIT, L = ORIENT_LANDSCAPE;
const short LET = PAPER_LETTER, LEG = PAPER_LEGAL;
const long  W = 215900, H11 = 279400, H14 = 355600;   /* 8.5, 11 and 14 inches */
const short T = SHADE_ATTOP, B = SHADE_ATBOTTOM, R = SHADE_RAISED;
const bool  y = true, n = false;
#define NORUN { -1, -1, 0.0f, 0, n }
#define NOTURN { -1, -1, TURN_ATCOLUMN, 0.0f, n, n }

inline constexpr SHEET Sheets[] =
{
/* code, name, part number listed, set list
   paper               grid: rows, cols, left, across,  top,       down
   lines: count, pitch,   width,   limit, runs
   turned: row, from, base, fraction, half pitch, climbs
   SAMPLE ONE: height, shaded, first,   spacing, below, lines, shade, rise, cut top, bottom, width, top edge, verticals
   SAMPLE TWO: rows, cols, indent, size, spacing, sideways, band, lines from top, strips right, right, cut, lines */
{ "QC", "Quality Checked", "", "tavrqchk.txt",
  { LET, W, H11, P }, { 3, 2, 0.169f,  0.3566f, 0.129f,   0.3566f },
  { 8,  0.0266f,  0.2941f, 42, { NORUN, NORUN } },
  NOTURN,
  { 1.0f,   0.2159f, 0.27f,   0.0795f, 0.068f,  9, T, 0.0f,   0.0f, 0.0f, 0.0f, n, n },
  { 5, 2, 7, 0.4f,  0.15f,  n, BAND_ATTOP,      n, n, n, n, 4 } },
{ "Bf", "BASF", "FUJIFILM", "tavrbasf.txt",
  { LET, W, H11, L }, { 2, 3, 0.304f,  0.3382f, 0.397f,   0.2352f },
  { 7,  0.0305f,  0.2794f, 40, { NORUN, NORUN } },
  { 0, -1, TURN_OFPAPER, 0.2794f, n, y },
  { 1.0f,   0.309f,  0.4f,    0.095f,  0.095f,  6, T, 0.0f,   0.0f, 0.0f, 0.0f, n, n },
  { 6, 2, 7, 0.4f,  0.15f,  y, BAND_ATTOP,      n, y, n, n, 4 } },
{ "Hl", "HIGHLAND", "", "tavrhlnd.txt",
  { LET, W, H11, P }, { 5, 2, 0.1838f, 0.338f,  0.08455f, 0.2518f },
  { 6,  0.0284f,  0.2941f, 42, { NORUN, NORUN } },
  NOTURN,
  { 0.727f, 0.218f,  0.359f,  0.117f,  0.156f,  5, T, 0.0f,   0.0f, 0.0f, 0.0f, n, n },
  { 5, 2, 7, 0.4f,  0.15f,  n, BAND_ATTOP,      n, n, n, n, 4 } },
{ "Mx", "MEMOREX", "", "tavrmemx.txt",
  { LET, W, H11, P }, { 3, 2, 0.17f,   0.3566f, 0.0588f,  0.358f  },
  { 15, 0.019f,   0.2941f, 42, { { 0, 0, 0.0f, 42, y }, { 13, 14, 0.0f, 36, n } } },
  { -1, 13, TURN_OFWIDTH, 0.95f, y, n },
  { 1.0f,   0.1363f, 0.159f,  0.0595f, 0.0595f, 9, R, 0.318f, 0.0f, 0.0f, 0.0f, y, y },
  { 3, 2, 7, 0.4f,  0.15f,  n, BAND_AFTERFOUR,  y, n, n, n, 4 } },
{ "TM", "3M", "", "tavr3m.txt",
  { LEG, W, H14, P }, { 4, 3, 0.0f,    0.3308f, 0.1213f,  0.34f   },
  { 7,  0.034f,   0.2794f, 40, { NORUN, NORUN } },
  NOTURN,
  { 1.0f,   0.2727f, 0.3693f, 0.1022f, 0.102f,  6, T, 0.0f,   0.0f, 0.0f, 0.0f, n, n },
  { 4, 3, 7, 0.3f,  0.15f,  n, BAND_ATTOP,      n, n, n, n, 4 } },
{ "Sy", "SONY", "", "tavrsony.txt",
  { LEG, W, H14, P }, { 5, 2, 0.191f,  0.3382f, 0.0496f,  0.3382f },
  { 6,  0.0367f,  0.2794f, 40, { NORUN, NORUN } },
  NOTURN,
  { 1.0f,   0.2727f, 0.136f,  0.1136f, 0.136f,  5, B, 0.0f,   0.0f, 0.0f, 0.0f, y, n },
  { 5, 2, 7, 0.4f,  0.15f,  n, BAND_ATBOTTOM,   y, n, n, n, 4 } },
{ "Ml", "MAXELL", "", "tavrmaxl.txt",
  { LET, W, H11, P }, { 3, 2, 0.1838f, 0.3382f, 0.0535f,  0.3419f },
  { 10, 0.0275f,  0.2941f, 42, { { 0, 0, 0.0f, 24, n }, NORUN } },
  NOTURN,
  { 1.0f,   0.25f,   0.34f,   0.0795f, 0.045f,  8, T, 0.0f,   0.2f, 0.7f, 1.0f, n, n },
  { 5, 2, 7, 0.4f,  0.15f,  n, BAND_SPLIT,      n, n, n, n, 4 } },
{ "Mg", "MGM", "", "tavrmgm.txt",
  { LET, W, H11, L }, { 2, 3, 0.304f,  0.3382f, 0.4109f,  0.2095f },
  { 7,  0.0343f,  0.2794f, 40, { NORUN, NORUN } },
  { 0, -1, TURN_OFPAPER, 0.2794f, n, y },
  { 1.0f,   0.272f,  0.375f,  0.1022f, 0.102f,  6, T, 0.0f,   0.0f, 0.0f, 0.0f, n, n },
  { 1, 2, 7, 0.4f,  0.15f,  y, BAND_ATTOP,      n, y, n, n, 4 } },
{ "Hd", "High Density", "", "tavrhden.txt",
  { LET, W, H11, L }, { 2, 3, 0.3014f, 0.3382f, 0.272f,   0.2573f },
  { 8,  0.0303f,  0.2941f, 42, { NORUN, NORUN } },
  NOTURN,
  { 0.727f, 0.0f,    0.125f,  0.125f,  0.125f,  7, T, 0.0f,   0.0f, 0.0f, 0.0f, y, n },
  { 5, 2, 7, 0.4f,  0.133f, y, BAND_ATTOP,      n, y, n, n, 7 } },
{ "Tk", "TDK", "", "tavrtdk.txt",
  { LET, W, H11, L }, { 2, 3, 0.3014f, 0.3382f, 0.2058f,  0.3382f },
  { 11, 0.0257f,  0.2941f, 42, { { 0, 0, 0.1617f, 24, n }, NORUN } },
  NOTURN,
  { 1.0f,   0.2845f, 0.3636f, 0.0795f, 0.068f,  8, T, 0.0f,   0.2f, 0.6f, 0.6f, n, n },
  { 5, 2, 7, 0.4f,  0.15f,  y, BAND_ATTOP,      n, n, n, n, 4 } },
{ "Ib", "IBM", "", "tavribm.txt",
  { LEG, W, H14, P }, { 5, 2, 0.1838f, 0.3419f, 0.0514f,  0.338f  },
  { 8,  0.0266f,  0.2941f, 42, { NORUN, NORUN } },
  NOTURN,
  { 1.0f,   0.31f,   0.08f,   0.08f,   0.08f,   8, B, 0.0f,   0.0f, 0.0f, 0.0f, y, n },
  { 5, 2, 7, 0.4f,  0.15f,  n, BAND_ATBOTTOM,   y, n, n, n, 4 } },
{ "Dy", "DYSAN", "", "tavrdys.txt",
  { LET, W, H11, P }, { 3, 2, 0.169f,  0.3529f, 0.1286f,  0.3547f },
  { 8,  0.0262f,  0.2941f, 42, { NORUN, NORUN } },
  NOTURN,
  { 1.0f,   0.2272f, 0.2954f, 0.0795f, 0.0568f, 9, T, 0.0f,   0.0f, 0.0f, 0.0f, n, n },
  { 5, 2, 7, 0.4f,  0.15f,  n, BAND_ATTOP,      n, n, n, n, 4 } },
{ "Kd", "KODAK", "", "tavrkod.txt",
  { LEG, W, H14, P }, { 3, 3, 0.0f,    0.3382f, 0.0431f,  0.339f  },
  { 11, 0.02619f, 0.2794f, 42, { { 10, 10, 0.2205f, 32, n }, NORUN } },
  { -1, 10, TURN_OFPAPER, 0.25f, n, n },
  { 1.0f,   0.32f,   0.0784f, 0.0784f, 0.0784f, 8, B, 0.0f,   0.4f, 0.8f, 1.0f, y, n },
  { 5, 3, 7, 0.3f,  0.15f,  n, BAND_MIDANDFOOT, y, n, n, n, 4 } },
{ "Vb", "VERBATIM", "", "tavrverb.txt",
  { LET, W, H11, P }, { 3, 2, 0.1764f, 0.3455f, 0.0427f,  0.3443f },
  { 11, 0.0265f,  0.2941f, 42, { { 10, 10, 0.2058f, 32, n }, NORUN } },
  { -1, 10, TURN_OFPAPER, 0.2647f, n, n },
  { 1.0f,   0.32f,   0.0784f, 0.0784f, 0.0784f, 8, B, 0.0f,   0.4f, 0.8f, 1.0f, y, n },
  { 3, 4, 3, 0.25f, 0.15f,  n, BAND_MIDANDFOOT, y, n, n, n, 4 } },
{ "Bo", "BONUS (Verbatim)", "", "tavrbon.txt",
  { LET, W, H11, L }, { 2, 3, 0.304f,  0.3437f, 0.2095f,  0.3437f },
  { 11, 0.0257f,  0.2941f, 42, { { 10, 10, 0.0f, 22, n }, NORUN } },
  { -1, 10, TURN_OFWIDTH, 0.9f, n, n },
  { 1.0f,   0.32f,   0.0784f, 0.0784f, 0.0784f, 8, B, 0.0f,   0.4f, 0.8f, 1.0f, y, n },
  { 3, 2, 7, 0.4f,  0.15f,  y, BAND_ATTOP,      n, y, y, y, 4 } },
};
#undef NORUN
#undef NOTURN
}
using sheetrecords::Sheets;
static_assert(std::size(Sheets) == NUMLAYOUTS);

/* ---- the fifteen's columns, as tables ----------------------------

   The same numbers read across the records, one table a field, for
   the tests and the benchmarks that compare them with the sheets'
   measurements. The program itself reads the records. */
template <typename T, typename F>
constexpr std::array<T, NUMLAYOUTS> SheetColumn(F field)
{
    std::array<T, NUMLAYOUTS> a{};
    for (int i = 0; i < NUMLAYOUTS; i++)
        a[i] = field(Sheets[i]);
    return a;
}

inline constexpr auto LeftM1        = SheetColumn<float>([](const SHEET& s) { return s.grid.left; });
inline constexpr auto NextLeft      = SheetColumn<float>([](const SHEET& s) { return s.grid.across; });
inline constexpr auto TopToL1F      = SheetColumn<float>([](const SHEET& s) { return s.grid.top; });
inline constexpr auto NextFirstLine = SheetColumn<float>([](const SHEET& s) { return s.grid.down; });
inline constexpr auto ToNextLineF   = SheetColumn<float>([](const SHEET& s) { return s.lines.pitch; });
inline constexpr auto Nrows         = SheetColumn<short>([](const SHEET& s) { return s.grid.rows; });
inline constexpr auto Ncols         = SheetColumn<short>([](const SHEET& s) { return s.grid.columns; });
inline constexpr auto NumFullSpaces = SheetColumn<short>([](const SHEET& s) { return s.lines.count; });
inline constexpr auto Top           = SheetColumn<float>([](const SHEET& s) { return s.one.shaded; });
inline constexpr auto FirstLine     = SheetColumn<float>([](const SHEET& s) { return s.one.firstLine; });
inline constexpr auto LineSpace     = SheetColumn<float>([](const SHEET& s) { return s.one.lineSpace; });
inline constexpr auto BottomLine    = SheetColumn<float>([](const SHEET& s) { return s.one.bottomLine; });
inline constexpr auto NumLines      = SheetColumn<short>([](const SHEET& s) { return s.one.lines; });
inline constexpr auto NumLabels     = SheetColumn<short>([](const SHEET& s) { return s.two.rows; });
inline constexpr auto Orientation   = SheetColumn<short>([](const SHEET& s) { return s.paper.orientation; });
inline constexpr auto PaperSize     = SheetColumn<short>([](const SHEET& s) { return s.paper.code; });
inline constexpr auto SetListName   = SheetColumn<const char*>([](const SHEET& s) { return s.setList; });

/* The brand list: every sheet's name in the order of the records,
   then the part numbers listed as brands of their own (FUJIFILM, the
   BASF sheet, at IndxFUJI). */
constexpr std::array<const char*, NUMBRANDS> BrandList()
{
    std::array<const char*, NUMBRANDS> a{};
    int p = 0;
    for (const SHEET& s : Sheets)
        a[p++] = s.name;
    for (const SHEET& s : Sheets)
        if (s.also[0])
            a[p++] = s.also;
    return a;
}
inline constexpr auto BrandText = BrandList();

/* The two-letter codes one after another, as the editors' names were
   kept: &DialogCodes[2 x index]. */
struct SHEETCODES
{
    char s[2 * NUMLAYOUTS + 1];
    constexpr operator const char*() const { return s; }
};
constexpr SHEETCODES CodeList()
{
    SHEETCODES c{};
    for (int i = 0; i < NUMLAYOUTS; i++)
    {
        c.s[2 * i] = Sheets[i].code[0];
        c.s[2 * i + 1] = Sheets[i].code[1];
    }
    return c;
}
inline constexpr SHEETCODES DialogCodes = CodeList();

/* ---- the catalogue the program reads ---------------------------

   The fifteen, then the sheets read from files, in the order they
   were added (AddSheet). Every part of the program reads a sheet by
   its number through SheetOf. */

/* How many records there are: 15 and the sheets added. */
short NumSheets(void);
bool  IsSheet(short layout);

/* The record of sheet `layout`, which must be one (IsSheet). */
const SHEET& SheetOf(short layout);

/* A record with the texts it points to kept beside it (Record()
   points them at the strings here): a sheet read from a file, and
   every record added. */
struct OWNEDSHEET
{
    std::string code, name, also, setList;
    SHEET       sheet = {};

    const SHEET& Record()
    {
        sheet.code = code.c_str();
        sheet.name = name.c_str();
        sheet.also = also.c_str();
        sheet.setList = setList.c_str();
        return sheet;
    }
};

/* Adds a record read from a file: its texts are copied, the record
   keeps the copies. Answers its number. */
short AddSheet(const SHEET& sheet);

/* Takes away every record added (the tests start over with it). */
void ForgetAddedSheets(void);

/* The built-in sheets of today that come as files with the program,
   in the order the brand list shows them (records 15..19 when all are
   there), with the master file's set-list name of each. */
struct BUILTINSHEET
{
    const char* file;       /* in the program's sheets folder */
    const char* code;
    const char* setList;
};
inline constexpr BUILTINSHEET BuiltInSheets[] =
{
    { "avery-5196.sheet",  "5196",  "tavr5196.txt" },
    { "avery-6490.sheet",  "6490",  "tavr6490.txt" },
    { "avery-l7666.sheet", "L7666", "tavr7666.txt" },
    { "herma-8803.sheet",  "8803",  "tavr8803.txt" },
    { "avery-5197.sheet",  "5197",  "tavr5197.txt" },
};
const short NUMBUILTINSHEETS = static_cast<short>(std::size(BuiltInSheets));

/* Records of the master file: the fifteen and the five */
const short NUMMASTERRECORDS = NUMLAYOUTS + NUMBUILTINSHEETS;

/* The set list master record k (0..19) names as the program writes it */
constexpr const char* MasterSetListName(int k)
{
    return k < NUMLAYOUTS ? Sheets[k].setList : BuiltInSheets[k - NUMLAYOUTS].setList;
}

/* The brand list: the fifteen's names, the part numbers of theirs
   listed as brands of their own (FUJIFILM), then the added sheets'
   names. */
short       NumBrands(void);
const char* BrandName(int pos);

/* The layout that brand list position pos selects: -1 for a position
   outside the list (no selection): the caller keeps the layout it has. */
short LayoutOfListPos(int pos);

/* The sheet that a code, a name or one of its part numbers names, in
   any case; -1 for none. */
short FindSheet(const char* name);

/* Number of label positions of the printed section, Nrows x Ncols;
   0 for an index that is not a layout. */
short NumPositions(short layout);

/* Where line `line` of the label at row r, column c of a sheet given
   by lengths lies on the paper, in 1/1000 mm from the paper's top
   left corner: the left edge and the bottom of its character cell
   (for a turned line, of the box it would fill upright), its width,
   its pitch (the cell is 0.6 of it), and whether it prints turned. */
struct SHEETLINEPLACE
{
    double left, bottom, width, pitch;
    bool   turned;
};
SHEETLINEPLACE PlaceFormLine(const SHEET& sheet, short r, short c, short line);

/* The character limit of a line of a sheet given by lengths:
   min(42, width / (0.3 x pitch)), whole characters. */
short FormCharLimit(const SHEETLINEPLACE& place);

/* Width limit of line `line` (from 0) of a label of the layout, as a
   fraction of the 8.5-inch side; 0 for an index that is not a layout
   or a sheet given by lengths (PlaceFormLine has their widths). */
float LineWidthLimit(short layout, short line);

/* The editor's character limit of the line, and whether the line
   keeps the editor's own font rather than the display font. */
short LineCharLimit(short layout, short line);
bool  LineKeepsPlainFont(short layout, short line);

/* Whether line `line` of a label in row `row` of the layout prints
   upside down (turned by 180 degrees): the one rule of printing, the
   preview and the editor. */
bool UpsideDown(short layout, short row, short line);

/* trunc(k x f), with the product formed exactly: f widened to double
   holds every product with a 16-bit k exactly, where single-precision
   arithmetic would round first (trunc(825 x 0.08f) is 65, 825 * 0.08f
   in float gives 66). */
int TruncMul(int k, float f);

/* trunc(k x f + add), exactly likewise: the column and row positions
   of a sheet (a product plus or minus whole device units). */
int TruncMulAdd(int k, float f, int add);
