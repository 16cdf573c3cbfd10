/*-----------------------------------------------------------------
   catalogue.h -- the layout catalogue: the 15 label sheets that the
                  program can fill and print

   Every kind of diskette label sheet is a layout, known by its index
   0..14 (the Indx constants). One layout is one entry across the
   parallel tables below: the grid of label positions, the lines per
   label, where the labels lie on the paper, the geometry of the two
   samples of the main window, and how the sheet is printed (paper,
   orientation, width of a line, lines turned upside down). All of it
   is constant, compiled in, and only ever looked up by layout index.

   Plain C++: no window or printer is needed to read the catalogue.
  -----------------------------------------------------------------*/
#pragma once

#include <cstddef>
#include <iterator>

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

const short NUMLAYOUTS   = 15;   /* entries of every table below */
const short NUMBRANDS    = 16;   /* entries of the brand list */

/* Device-mode codes that printing hands to the printer set-up */
const short ORIENT_PORTRAIT  = 1;
const short ORIENT_LANDSCAPE = 2;
const short PAPER_LETTER     = 1;   /* 8.5 x 11 inches */
const short PAPER_LEGAL      = 5;   /* 8.5 x 14 inches */

/* Print geometry. Lengths are fractions of the paper's 8.5-inch side,
   taken in the layout's printing orientation (in landscape that side
   is the height): horizontal ones from the left edge, vertical ones
   from the top edge. Printing multiplies them by the length of that
   side in device units and truncates (TruncMul below).
     LeftM1        paper edge to the left edge of label column 0
     NextLeft      left edge of one column to the next
     TopToL1F      paper top to the bottom of the first line of row 0,
                   at full font size
     NextFirstLine first line of one label row to that of the next
     ToNextLineF   line pitch; the full character cell is 0.6 of it */
/*                                         0 QC      1 BASF    2 HIGHL   3 MEMX    4 3M      5 SONY    6 MAXL    7 MGM     8 HD      9 TDK     10 IBM    11 DYSAN  12 KODAK  13 VERB   14 BONUS */
inline constexpr float LeftM1[]        = { 0.169f,   0.304f,   0.1838f,  0.17f,    0.0f,     0.191f,   0.1838f,  0.304f,   0.3014f,  0.3014f,  0.1838f,  0.169f,   0.0f,     0.1764f,  0.304f };
inline constexpr float NextLeft[]      = { 0.3566f,  0.3382f,  0.338f,   0.3566f,  0.3308f,  0.3382f,  0.3382f,  0.3382f,  0.3382f,  0.3382f,  0.3419f,  0.3529f,  0.3382f,  0.3455f,  0.3437f };
inline constexpr float TopToL1F[]      = { 0.129f,   0.397f,   0.08455f, 0.0588f,  0.1213f,  0.0496f,  0.0535f,  0.4109f,  0.272f,   0.2058f,  0.0514f,  0.1286f,  0.0431f,  0.0427f,  0.2095f };
inline constexpr float NextFirstLine[] = { 0.3566f,  0.2352f,  0.2518f,  0.358f,   0.34f,    0.3382f,  0.3419f,  0.2095f,  0.2573f,  0.3382f,  0.338f,   0.3547f,  0.339f,   0.3443f,  0.3437f };
inline constexpr float ToNextLineF[]   = { 0.0266f,  0.0305f,  0.0284f,  0.019f,   0.034f,   0.0367f,  0.0275f,  0.0343f,  0.0303f,  0.0257f,  0.0266f,  0.0262f,  0.02619f, 0.0265f,  0.0257f };

/* The printed section of a sheet: Nrows x Ncols label positions,
   numbered row by row from 0, each of NumFullSpaces text lines. */
/*                                         0 QC      1 BASF    2 HIGHL   3 MEMX    4 3M      5 SONY    6 MAXL    7 MGM     8 HD      9 TDK     10 IBM    11 DYSAN  12 KODAK  13 VERB   14 BONUS */
inline constexpr short Nrows[]         = { 3,        2,        5,        3,        4,        5,        3,        2,        2,        2,        5,        3,        3,        3,        2 };
inline constexpr short Ncols[]         = { 2,        3,        2,        2,        3,        2,        2,        3,        3,        3,        2,        2,        3,        2,        3 };
inline constexpr short NumFullSpaces[] = { 8,        7,        6,        15,       7,        6,        10,       7,        8,        11,       8,        8,        11,       11,       11 };

/* Geometry of the main window's samples. The four fractions are of the
   first sample's height scale; Top = 0 draws no shaded area. NumLines
   writing lines are drawn (a picture only: the label's own text lines
   are NumFullSpaces); NumLabels label rows make the sheet picture. */
/*                                         0 QC      1 BASF    2 HIGHL   3 MEMX    4 3M      5 SONY    6 MAXL    7 MGM     8 HD      9 TDK     10 IBM    11 DYSAN  12 KODAK  13 VERB   14 BONUS */
inline constexpr float Top[]           = { 0.2159f,  0.309f,   0.218f,   0.1363f,  0.2727f,  0.2727f,  0.25f,    0.272f,   0.0f,     0.2845f,  0.31f,    0.2272f,  0.32f,    0.32f,    0.32f };
inline constexpr float FirstLine[]     = { 0.27f,    0.4f,     0.359f,   0.159f,   0.3693f,  0.136f,   0.34f,    0.375f,   0.125f,   0.3636f,  0.08f,    0.2954f,  0.0784f,  0.0784f,  0.0784f };
inline constexpr float LineSpace[]     = { 0.0795f,  0.095f,   0.117f,   0.0595f,  0.1022f,  0.1136f,  0.0795f,  0.1022f,  0.125f,   0.0795f,  0.08f,    0.0795f,  0.0784f,  0.0784f,  0.0784f };
inline constexpr float BottomLine[]    = { 0.068f,   0.095f,   0.156f,   0.0595f,  0.102f,   0.136f,   0.045f,   0.102f,   0.125f,   0.068f,   0.08f,    0.0568f,  0.0784f,  0.0784f,  0.0784f };
inline constexpr short NumLines[]      = { 9,        6,        5,        9,        6,        5,        8,        6,        7,        8,        8,        9,        8,        8,        8 };
inline constexpr short NumLabels[]     = { 5,        6,        5,        3,        4,        5,        5,        1,        5,        5,        5,        5,        5,        3,        3 };

/* Print set-up.
     Orientation   ORIENT_PORTRAIT or ORIENT_LANDSCAPE
     PaperSize     PAPER_LETTER or PAPER_LEGAL
     LineLimit     widest a printed line may be (unit as the print
                   geometry); the font shrinks until a line fits
     ExceptLine    the one line (numbered from 0) with a limit of its
     ExceptLimit   own, and that limit; -1 where every line has LineLimit
     TurnedRow     the label row whose lines all print upside down, -1 none
     TurnedFrom    the first line that prints upside down in every label;
                   it and the lines after it turn; -1 none
   Read them through LineWidthLimit and UpsideDown rather than directly. */
/*                                         0 QC      1 BASF    2 HIGHL   3 MEMX    4 3M      5 SONY    6 MAXL    7 MGM     8 HD      9 TDK     10 IBM    11 DYSAN  12 KODAK  13 VERB   14 BONUS */
inline constexpr short Orientation[]   = { 1,        2,        1,        1,        1,        1,        1,        2,        2,        2,        1,        1,        1,        1,        2 };
inline constexpr short PaperSize[]     = { 1,        1,        1,        1,        5,        5,        1,        1,        1,        1,        5,        1,        5,        1,        1 };
inline constexpr float LineLimit[]     = { 0.2941f,  0.2794f,  0.2941f,  0.2941f,  0.2794f,  0.2794f,  0.2941f,  0.2794f,  0.2941f,  0.2941f,  0.2941f,  0.2941f,  0.2794f,  0.2941f,  0.2941f };
inline constexpr short ExceptLine[]    = { -1,       -1,       -1,       -1,       -1,       -1,       -1,       -1,       -1,       0,        -1,       -1,       10,       10,       -1 };
inline constexpr float ExceptLimit[]   = { 0.0f,     0.0f,     0.0f,     0.0f,     0.0f,     0.0f,     0.0f,     0.0f,     0.0f,     0.1617f,  0.0f,     0.0f,     0.2205f,  0.2058f,  0.0f };
inline constexpr short TurnedRow[]     = { -1,       0,        -1,       -1,       -1,       -1,       -1,       0,        -1,       -1,       -1,       -1,       -1,       -1,       -1 };
inline constexpr short TurnedFrom[]    = { -1,       -1,       -1,       13,       -1,       -1,       -1,       -1,       -1,       -1,       -1,       -1,       10,       10,       10 };

static_assert(std::size(LeftM1) == NUMLAYOUTS);
static_assert(std::size(NextLeft) == NUMLAYOUTS);
static_assert(std::size(TopToL1F) == NUMLAYOUTS);
static_assert(std::size(NextFirstLine) == NUMLAYOUTS);
static_assert(std::size(ToNextLineF) == NUMLAYOUTS);
static_assert(std::size(Nrows) == NUMLAYOUTS);
static_assert(std::size(Ncols) == NUMLAYOUTS);
static_assert(std::size(NumFullSpaces) == NUMLAYOUTS);
static_assert(std::size(Top) == NUMLAYOUTS);
static_assert(std::size(FirstLine) == NUMLAYOUTS);
static_assert(std::size(LineSpace) == NUMLAYOUTS);
static_assert(std::size(BottomLine) == NUMLAYOUTS);
static_assert(std::size(NumLines) == NUMLAYOUTS);
static_assert(std::size(NumLabels) == NUMLAYOUTS);
static_assert(std::size(Orientation) == NUMLAYOUTS);
static_assert(std::size(PaperSize) == NUMLAYOUTS);
static_assert(std::size(LineLimit) == NUMLAYOUTS);
static_assert(std::size(ExceptLine) == NUMLAYOUTS);
static_assert(std::size(ExceptLimit) == NUMLAYOUTS);
static_assert(std::size(TurnedRow) == NUMLAYOUTS);
static_assert(std::size(TurnedFrom) == NUMLAYOUTS);

/* Identity of each layout. BrandText is the main window's brand list,
   16 entries: the layout of position p is p, except FUJIFILM at
   IndxFUJI, which is IndxBASF (LayoutOfListPos). DialogCodes holds the
   two-letter name of each layout's editor dialog at 2 x index and
   2 x index + 1. SetListName is the file, without a path, that lists a
   layout's saved label sets. */
inline constexpr const char* BrandText[] =
{
    "Quality Checked", "BASF", "HIGHLAND", "MEMOREX", "3M", "SONY", "MAXELL",
    "MGM", "High Density", "TDK", "IBM", "DYSAN", "KODAK", "VERBATIM",
    "BONUS (Verbatim)", "FUJIFILM"
};
inline constexpr char DialogCodes[] = "QCBfHlMxTMSyMlMgHdTkIbDyKdVbBo";
inline constexpr const char* SetListName[] =
{
    "tavrqchk.txt", "tavrbasf.txt", "tavrhlnd.txt", "tavrmemx.txt", "tavr3m.txt",
    "tavrsony.txt", "tavrmaxl.txt", "tavrmgm.txt",  "tavrhden.txt", "tavrtdk.txt",
    "tavribm.txt",  "tavrdys.txt",  "tavrkod.txt",  "tavrverb.txt", "tavrbon.txt"
};

static_assert(std::size(BrandText) == NUMBRANDS);
static_assert(std::size(DialogCodes) == 2 * NUMLAYOUTS + 1);
static_assert(std::size(SetListName) == NUMLAYOUTS);

/* The layout that brand list position pos selects: pos itself, except
   IndxFUJI, which gives IndxBASF. -1 for a position outside the list
   (no selection): the caller keeps the layout it has. */
short LayoutOfListPos(int pos);

/* Number of label positions of the printed section, Nrows x Ncols;
   0 for an index that is not a layout. */
short NumPositions(short layout);


/* Width limit of line `line` (from 0) of a label of the layout, as a
   fraction of the 8.5-inch side; 0 for an index that is not a layout. */
float LineWidthLimit(short layout, short line);

/* Whether line `line` of a label in row `row` of the layout prints
   upside down (turned by 180 degrees). */
bool UpsideDown(short layout, short row, short line);

/* trunc(k x f), with the product formed exactly: f widened to double
   holds every product with a 16-bit k exactly, where single-precision
   arithmetic would round first (trunc(825 x 0.08f) is 65, 825 * 0.08f
   in float gives 66). */
int TruncMul(int k, float f);

/* trunc(k x f + add), exactly likewise: the column and row positions
   of a sheet (a product plus or minus whole device units). */
int TruncMulAdd(int k, float f, int add);
