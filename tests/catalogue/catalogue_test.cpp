/*-----------------------------------------------------------------
   catalogue_test.cpp -- the layout catalogue against the sheets it
                         describes, and the look-ups built on it
  -----------------------------------------------------------------*/
#include "catalogue/catalogue.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <string>

namespace {

/* The catalogue's fractions are the single-precision numbers nearest to
   the decimals of the sheet measurements; the expected values below are
   those decimals as text, read here independently of the compiler's
   literals. */
float Single(const char* decimal)
{
    // Parsing leaves f untouched on failure, so an unreadable decimal yields -1, which no fraction
    // in the tables below equals, and the caller's comparison fails as well.
    float f = -1.0f;
    const char* end = decimal + std::strlen(decimal);
    // from_chars ignores the locale and rounds to the nearest float. Requiring p == end also
    // rejects text with trailing characters, such as a mistyped digit.
    auto [p, ec] = std::from_chars(decimal, end, f);
    EXPECT_TRUE(ec == std::errc() && p == end) << decimal;
    return f;
}

// The tables spell these codes as plain numbers instead of borrowing the catalogue's constants;
// IdentityGridAndPrintSetUp checks the two against each other at its end.
const short P = 1, L = 2;   /* portrait, landscape */
const short LET = 1, LEG = 5;

// One row describes one layout, and the row's position in the table is the layout number.
struct Identity
{
    const char* list;
    const char* dialog;
    const char* setList;
    short       nrows, ncols, lines;
    short       orientation, paper;
    const char* limit;
    // Counted from 0, like the lines passed to LineWidthLimit. Since the loop there starts at 0,
    // -1 matches no line and exceptLimit is then not read.
    short       exceptLine;        /* -1: none */
    const char* exceptLimit;
};

// The order has to follow the Indx constants, because the tests look a row up by layout number
// alone.
const Identity Identities[] =
{ /* list text            dlg   set list        rows cols lines orient paper limit   line  its limit */
    { "Quality Checked",  "QC", "tavrqchk.txt", 3,   2,   8,    P,     LET,  "0.2941", -1, "" },
    { "BASF",             "Bf", "tavrbasf.txt", 2,   3,   7,    L,     LET,  "0.2794", -1, "" },
    { "HIGHLAND",         "Hl", "tavrhlnd.txt", 5,   2,   6,    P,     LET,  "0.2941", -1, "" },
    { "MEMOREX",          "Mx", "tavrmemx.txt", 3,   2,   15,   P,     LET,  "0.2941", -1, "" },
    { "3M",               "TM", "tavr3m.txt",   4,   3,   7,    P,     LEG,  "0.2794", -1, "" },
    { "SONY",             "Sy", "tavrsony.txt", 5,   2,   6,    P,     LEG,  "0.2794", -1, "" },
    { "MAXELL",           "Ml", "tavrmaxl.txt", 3,   2,   10,   P,     LET,  "0.2941", -1, "" },
    { "MGM",              "Mg", "tavrmgm.txt",  2,   3,   7,    L,     LET,  "0.2794", -1, "" },
    { "High Density",     "Hd", "tavrhden.txt", 2,   3,   8,    L,     LET,  "0.2941", -1, "" },
    { "TDK",              "Tk", "tavrtdk.txt",  2,   3,   11,   L,     LET,  "0.2941",  0, "0.1617" },
    { "IBM",              "Ib", "tavribm.txt",  5,   2,   8,    P,     LEG,  "0.2941", -1, "" },
    { "DYSAN",            "Dy", "tavrdys.txt",  3,   2,   8,    P,     LET,  "0.2941", -1, "" },
    { "KODAK",            "Kd", "tavrkod.txt",  3,   3,   11,   P,     LEG,  "0.2794", 10, "0.2205" },
    { "VERBATIM",         "Vb", "tavrverb.txt", 3,   2,   11,   P,     LET,  "0.2941", 10, "0.2058" },
    { "BONUS (Verbatim)", "Bo", "tavrbon.txt",  2,   3,   11,   L,     LET,  "0.2941", -1, "" },
};

// Fractions of the paper's 8.5-inch side, for the vertical distances as well as the horizontal
// ones: SheetPositionsOnAHundredDotsPerInch multiplies all five by 850.
struct PrintGeometry { const char* leftM1; const char* nextLeft; const char* topToL1F;
                       const char* nextFirstLine; const char* toNextLineF; };

const PrintGeometry PrintGeometries[] =
{ /* LeftM1    NextLeft  TopToL1F   NextFirstLine ToNextLineF */
    { "0.169",  "0.3566", "0.129",   "0.3566",     "0.0266"  },
    { "0.304",  "0.3382", "0.397",   "0.2352",     "0.0305"  },
    { "0.1838", "0.338",  "0.08455", "0.2518",     "0.0284"  },
    { "0.17",   "0.3566", "0.0588",  "0.358",      "0.019"   },
    { "0",      "0.3308", "0.1213",  "0.34",       "0.034"   },
    { "0.191",  "0.3382", "0.0496",  "0.3382",     "0.0367"  },
    { "0.1838", "0.3382", "0.0535",  "0.3419",     "0.0275"  },
    { "0.304",  "0.3382", "0.4109",  "0.2095",     "0.0343"  },
    { "0.3014", "0.3382", "0.272",   "0.2573",     "0.0303"  },
    { "0.3014", "0.3382", "0.2058",  "0.3382",     "0.0257"  },
    { "0.1838", "0.3419", "0.0514",  "0.338",      "0.0266"  },
    { "0.169",  "0.3529", "0.1286",  "0.3547",     "0.0262"  },
    { "0",      "0.3382", "0.0431",  "0.339",      "0.02619" },
    { "0.1764", "0.3455", "0.0427",  "0.3443",     "0.0265"  },
    { "0.304",  "0.3437", "0.2095",  "0.3437",     "0.0257"  },
};

// Fractions of the side of the enlarged label picture. For Quality Checked with a side of 185, Top
// gives trunc(39.9) = 39, FirstLine 49 and LineSpace 14, so the fill ends at 96 + 39 = 135 and the
// first line lies at 96 + 49 = 145.
struct SampleGeometry { const char* top; const char* firstLine; const char* lineSpace;
                        const char* bottomLine; short numLines; short numLabels; };

const SampleGeometry SampleGeometries[] =
{ /* Top       FirstLine  LineSpace  BottomLine NumLines NumLabels */
    { "0.2159", "0.27",    "0.0795",  "0.068",   9,       5 },
    { "0.309",  "0.4",     "0.095",   "0.095",   6,       6 },
    { "0.218",  "0.359",   "0.117",   "0.156",   5,       5 },
    { "0.1363", "0.159",   "0.0595",  "0.0595",  9,       3 },
    { "0.2727", "0.3693",  "0.1022",  "0.102",   6,       4 },
    { "0.2727", "0.136",   "0.1136",  "0.136",   5,       5 },
    { "0.25",   "0.34",    "0.0795",  "0.045",   8,       5 },
    { "0.272",  "0.375",   "0.1022",  "0.102",   6,       1 },
    { "0",      "0.125",   "0.125",   "0.125",   7,       5 },
    { "0.2845", "0.3636",  "0.0795",  "0.068",   8,       5 },
    { "0.31",   "0.08",    "0.08",    "0.08",    8,       5 },
    { "0.2272", "0.2954",  "0.0795",  "0.0568",  9,       5 },
    { "0.32",   "0.0784",  "0.0784",  "0.0784",  8,       5 },
    { "0.32",   "0.0784",  "0.0784",  "0.0784",  8,       3 },
    { "0.32",   "0.0784",  "0.0784",  "0.0784",  8,       3 },
};

// The loops below index these tables up to NUMLAYOUTS, so a new layout needs a row in all three,
// and the counts here and in IndexConstants must change with it.
static_assert(std::size(Identities) == 15 && std::size(PrintGeometries) == 15
              && std::size(SampleGeometries) == 15);

} // namespace

TEST(Catalogue, IndexConstants)
{
    // Listed in list-box order, so each constant must equal its place here. Renumbering one would
    // make the table-driven tests compare the wrong rows.
    const short indices[] = { IndxQC, IndxBASF, IndxHIGHLAND, IndxMEMOREX, Indx3M, IndxSONY,
                              IndxMAXELL, IndxMGM, IndxHD, IndxTDK, IndxIBM, IndxDYSAN,
                              IndxKODAK, IndxVERBATIM, IndxBONUS, IndxFUJI };
    for (short k = 0; k < 16; k++)
        EXPECT_EQ(indices[k], k);
    EXPECT_EQ(NUMLAYOUTS, 15);
    // One more brand than layouts: FUJIFILM, at position 15, is in the list but has no layout
    // number of its own.
    EXPECT_EQ(NUMBRANDS, 16);
}

TEST(Catalogue, IdentityGridAndPrintSetUp)
{
    for (short i = 0; i < NUMLAYOUTS; i++)
    {
        // Adds the layout number to any failure in this round; the EXPECT checks carry on, so one
        // run reports every differing layout.
        SCOPED_TRACE(i);
        const Identity& e = Identities[i];
        EXPECT_STREQ(BrandText[i], e.list);
        // The codes are packed without separators, two characters a layout: layout 3 starts at
        // offset 6 and reads "Mx".
        EXPECT_EQ(std::string(DialogCodes + 2 * i, 2), e.dialog);
        EXPECT_STREQ(SetListName[i], e.setList);
        EXPECT_EQ(Nrows[i], e.nrows);
        EXPECT_EQ(Ncols[i], e.ncols);
        EXPECT_EQ(NumPositions(i), e.nrows * e.ncols);
        EXPECT_EQ(NumFullSpaces[i], e.lines);
        EXPECT_EQ(Orientation[i], e.orientation);
        EXPECT_EQ(PaperSize[i], e.paper);

        /* every line of the label, and the one past the last */
        for (short l = 0; l <= e.lines; l++)
        {
            const char* limit = (l == e.exceptLine) ? e.exceptLimit : e.limit;
            // Exact equality is intended here and in the geometry tests: both sides should be the
            // same nearest float, so a tolerance would only hide a mistyped digit.
            EXPECT_EQ(LineWidthLimit(i, l), Single(limit)) << "line " << l;
        }
    }
    EXPECT_EQ(ORIENT_PORTRAIT, 1);
    EXPECT_EQ(ORIENT_LANDSCAPE, 2);
    EXPECT_EQ(PAPER_LETTER, 1);
    EXPECT_EQ(PAPER_LEGAL, 5);
}

TEST(Catalogue, PrintGeometry)
{
    for (short i = 0; i < NUMLAYOUTS; i++)
    {
        SCOPED_TRACE(i);
        const PrintGeometry& e = PrintGeometries[i];
        EXPECT_EQ(LeftM1[i],        Single(e.leftM1));
        EXPECT_EQ(NextLeft[i],      Single(e.nextLeft));
        EXPECT_EQ(TopToL1F[i],      Single(e.topToL1F));
        EXPECT_EQ(NextFirstLine[i], Single(e.nextFirstLine));
        EXPECT_EQ(ToNextLineF[i],   Single(e.toNextLineF));
    }
}

TEST(Catalogue, SampleGeometry)
{
    for (short i = 0; i < NUMLAYOUTS; i++)
    {
        SCOPED_TRACE(i);
        const SampleGeometry& e = SampleGeometries[i];
        EXPECT_EQ(Top[i],        Single(e.top));
        EXPECT_EQ(FirstLine[i],  Single(e.firstLine));
        EXPECT_EQ(LineSpace[i],  Single(e.lineSpace));
        EXPECT_EQ(BottomLine[i], Single(e.bottomLine));
        EXPECT_EQ(NumLines[i],   e.numLines);
        EXPECT_EQ(NumLabels[i],  e.numLabels);
    }
}

TEST(Catalogue, BrandListPositions)
{
    EXPECT_STREQ(BrandText[IndxFUJI], "FUJIFILM");
    for (int p = 0; p < 15; p++)
        EXPECT_EQ(LayoutOfListPos(p), p);

    /* FUJIFILM is the BASF sheet throughout */
    const short fuji = LayoutOfListPos(IndxFUJI);
    // List position 15 becomes layout 1, and it is this mapped number, not the list position, that
    // indexes the layout data below.
    EXPECT_EQ(fuji, IndxBASF);
    EXPECT_EQ(std::string(DialogCodes + 2 * fuji, 2), "Bf");
    EXPECT_STREQ(SetListName[fuji], "tavrbasf.txt");
    EXPECT_EQ(Orientation[fuji], ORIENT_LANDSCAPE);
    EXPECT_TRUE(UpsideDown(fuji, 0, 0));

    /* no selection, or beyond the list: no layout */
    EXPECT_EQ(LayoutOfListPos(-1), -1);
    EXPECT_EQ(LayoutOfListPos(16), -1);
}

/* The editors are registered under these names, two letters a layout */
TEST(Catalogue, DialogCodes)
{
    // Comparing the whole string also catches a surplus code at the end, which the pair-by-pair
    // check in IdentityGridAndPrintSetUp would not see.
    EXPECT_STREQ(DialogCodes, "QCBfHlMxTMSyMlMgHdTkIbDyKdVbBo");
}

/* Turned lines: in BASF and MGM every line of the first label row; in
   MEMOREX lines 13 and 14; in KODAK, VERBATIM and BONUS line 10. */
TEST(Catalogue, UpsideDownLines)
{
    for (short i = 0; i < NUMLAYOUTS; i++)
        for (short r = 0; r < Identities[i].nrows; r++)
            for (short l = 0; l < Identities[i].lines; l++)
            {
                // Every row and line is visited, so upright lines are checked as well as turned
                // ones. Lines count from 0: 13 and 14 are the last two of MEMOREX's 15, and 10 is
                // the last of 11.
                bool expected = false;
                if (i == 1 || i == 7)
                    expected = (r == 0);
                else if (i == 3)
                    expected = (l == 13 || l == 14);
                else if (i == 12 || i == 13 || i == 14)
                    expected = (l == 10);
                EXPECT_EQ(UpsideDown(i, r, l), expected)
                    << "layout " << i << " row " << r << " line " << l;
            }

    // Numbers outside the layouts get a neutral answer. The raw FUJIFILM position counts as
    // outside, although BASF's first row is turned, so a list position must go through
    // LayoutOfListPos first.
    EXPECT_FALSE(UpsideDown(-1, 0, 0));
    EXPECT_FALSE(UpsideDown(IndxFUJI, 0, 0));
    EXPECT_EQ(LineWidthLimit(IndxFUJI, 0), 0.0f);
}

TEST(Catalogue, TruncMulIsExactAndTruncates)
{
    /* single-precision arithmetic rounds the product up to a whole number */
    volatile float k = 825.0f, f = 0.08f;
    // Confirms the premise before TruncMul is tried: 0.08f is slightly below 0.08, the true
    // product is about 65.9999985, and the nearest float is 66. The volatile operands keep the
    // multiplication at run time.
    ASSERT_EQ(static_cast<int>(k * f), 66);
    EXPECT_EQ(TruncMul(825, 0.08f), 65);
    EXPECT_EQ(TruncMul(-825, 0.08f), -65);     /* toward zero */
    EXPECT_EQ(TruncMul(850, 0.0f), 0);

    /* the same product with whole units added or taken away */
    EXPECT_EQ(TruncMulAdd(825, 0.08f, 10), 75);
    // The sum is truncated once, at the end. Truncating the product first would give 65 - 70 = -5.
    EXPECT_EQ(TruncMulAdd(825, 0.08f, -70), -4);   /* -4.0000015, toward zero */
}

/* Letter paper, 100 device units per inch (the 8.5-inch side is 850),
   printing offset 25 x 25. */
TEST(Catalogue, SheetPositionsOnAHundredDotsPerInch)
{
    struct Case
    {
        short layout;
        int   nld, ch, labelWidth;
        // Only the first Ncols entries of xs and the first Nrows of ys are compared; the rest stay
        // zero.
        int   xs[3];
        int   ys[3];
    };
    const Case cases[] =
    { /* layout        NLD  CH  width  Xs             Ys */
        { IndxQC,      22,  13, 249,   { 118, 421 },       { 71, 374, 677 } },
        { IndxBASF,    25,  15, 237,   { 233, 520, 807 },  { 297, 496 } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.layout);
        // For Quality Checked 850 x 0.0266 = 22.61 gives 22. The next step works from that whole
        // number: 22 x 0.6 = 13.2 gives 13.
        const int nld = TruncMul(850, ToNextLineF[c.layout]);
        const int ch  = TruncMul(nld, 0.6f);
        EXPECT_EQ(nld, c.nld);
        EXPECT_EQ(ch, c.ch);
        EXPECT_EQ(TruncMul(850, LineWidthLimit(c.layout, 0)), c.labelWidth);

        // The printing offset is taken off before truncation: 143.65 - 25 = 118.65 gives 118 for
        // Quality Checked.
        int x = TruncMulAdd(850, LeftM1[c.layout], -25);
        for (short k = 0; k < Ncols[c.layout]; k++)
        {
            EXPECT_EQ(x, c.xs[k]) << "column " << k;
            // Each column starts from the truncated position of the one before, so the lost
            // fractions do not add up. BASF runs 233, 520, 807; carrying the fractions along would
            // put the third column at 808.
            x = TruncMulAdd(850, NextLeft[c.layout], x);
        }
        // The offset and ch come off together: for BASF 337.45 - 40 = 297.45 gives 297, and the
        // next row is 297 + 199.92, cut to 496.
        int y = TruncMulAdd(850, TopToL1F[c.layout], -(25 + ch));
        for (short k = 0; k < Nrows[c.layout]; k++)
        {
            EXPECT_EQ(y, c.ys[k]) << "row " << k;
            y = TruncMulAdd(850, NextFirstLine[c.layout], y);
        }
    }

    /* VERBATIM's first row lies 1.7 units above the printable area:
       toward zero that is -1 (printing then clamps it to 0) */
    const int ch = TruncMul(TruncMul(850, ToNextLineF[IndxVERBATIM]), 0.6f);
    EXPECT_EQ(ch, 13);
    EXPECT_EQ(TruncMulAdd(850, TopToL1F[IndxVERBATIM], -(25 + ch)), -1);

    /* lines with limits of their own, on the same page */
    EXPECT_EQ(TruncMul(850, LineWidthLimit(IndxTDK, 0)), 137);
    EXPECT_EQ(TruncMul(850, LineWidthLimit(IndxTDK, 1)), 249);
    EXPECT_EQ(TruncMul(850, LineWidthLimit(IndxKODAK, 10)), 187);
    EXPECT_EQ(TruncMul(850, LineWidthLimit(IndxVERBATIM, 10)), 174);
}

/* What each record says of its lines beyond their widths, and of its
   turned lines: the editor's character limit of every line (the
   common one, and the lines with one of their own), the line that
   keeps the editor's font, and where a turned line's right-hand end
   lies. */
TEST(Catalogue, RecordsOfLinesAndTurns)
{
    struct Own { short line; short limit; };
    struct Case
    {
        short layout;
        short common;
        std::vector<Own> own;
        short plainLine;            /* -1: none */
        short base;                 /* TURN_* */
        const char* fraction;       /* "" none */
        bool halfPitch, climbs;
    };
    const Case cases[] = {
    /*  layout         common own limits                  plain base           fraction  half climbs */
        { IndxQC,       42, {},                           -1, TURN_ATCOLUMN, "",       false, false },
        { IndxBASF,     40, {},                           -1, TURN_OFPAPER,  "0.2794", false, true  },
        { IndxHIGHLAND, 42, {},                           -1, TURN_ATCOLUMN, "",       false, false },
        { IndxMEMOREX,  42, { { 13, 36 }, { 14, 36 } },    0, TURN_OFWIDTH,  "0.95",   true,  false },
        { Indx3M,       40, {},                           -1, TURN_ATCOLUMN, "",       false, false },
        { IndxSONY,     40, {},                           -1, TURN_ATCOLUMN, "",       false, false },
        { IndxMAXELL,   42, { { 0, 24 } },                -1, TURN_ATCOLUMN, "",       false, false },
        { IndxMGM,      40, {},                           -1, TURN_OFPAPER,  "0.2794", false, true  },
        { IndxHD,       42, {},                           -1, TURN_ATCOLUMN, "",       false, false },
        { IndxTDK,      42, { { 0, 24 } },                -1, TURN_ATCOLUMN, "",       false, false },
        { IndxIBM,      42, {},                           -1, TURN_ATCOLUMN, "",       false, false },
        { IndxDYSAN,    42, {},                           -1, TURN_ATCOLUMN, "",       false, false },
        { IndxKODAK,    42, { { 10, 32 } },               -1, TURN_OFPAPER,  "0.25",   false, false },
        { IndxVERBATIM, 42, { { 10, 32 } },               -1, TURN_OFPAPER,  "0.2647", false, false },
        { IndxBONUS,    42, { { 10, 22 } },               -1, TURN_OFWIDTH,  "0.9",    false, false },
    };
    static_assert(std::size(cases) == NUMLAYOUTS);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.layout);
        for (short l = 0; l < NumFullSpaces[c.layout]; l++)
        {
            short want = c.common;
            for (const Own& o : c.own)
                if (o.line == l)
                    want = o.limit;
            EXPECT_EQ(LineCharLimit(c.layout, l), want) << "line " << l;
            EXPECT_EQ(LineKeepsPlainFont(c.layout, l), l == c.plainLine) << "line " << l;
        }
        const SHEETTURN& t = Sheets[c.layout].turn;
        EXPECT_EQ(t.base, c.base);
        if (c.fraction[0])
        {
            EXPECT_EQ(t.fraction, Single(c.fraction));
        }
        EXPECT_EQ(t.halfPitch, c.halfPitch);
        EXPECT_EQ(t.climbs, c.climbs);
    }

    /* outside the sheets, nothing */
    EXPECT_EQ(LineCharLimit(-1, 0), 0);
    EXPECT_EQ(LineCharLimit(NUMLAYOUTS, 0), 0);
    EXPECT_FALSE(LineKeepsPlainFont(NUMLAYOUTS, 0));
}

/* The papers are the stored DMPAPER codes with their sizes in
   thousandths of a millimetre (25,400 an inch); the brand list is the
   records' names, then the part number that shares BASF's sheet. */
TEST(Catalogue, RecordsOfPaperAndNames)
{
    EXPECT_EQ(PAPER_A4, 9);
    EXPECT_EQ(PAPER_USER, 256);
    for (short k = 0; k < NUMLAYOUTS; k++)
    {
        SCOPED_TRACE(k);
        const SHEETPAPER& p = Sheets[k].paper;
        EXPECT_EQ(p.width, 85 * 25400 / 10);
        EXPECT_EQ(p.length, (p.code == PAPER_LEGAL ? 14 : 11) * 25400);
        EXPECT_STREQ(BrandText[k], Sheets[k].name);
        EXPECT_STREQ(Sheets[k].also, k == IndxBASF ? "FUJIFILM" : "");
    }
    EXPECT_STREQ(BrandText[IndxFUJI], Sheets[IndxBASF].also);
}
