/*-----------------------------------------------------------------
   sheetplaces.h -- where every line of every layout lands on the
                    paper at 300 units per inch, worked out by hand
                    from the layouts' lengths: the PDF printer's
                    pages and the Print dialog's preview of them are
                    both checked against this one table
  -----------------------------------------------------------------*/
#pragma once

#include <vector>

#include <gtest/gtest.h>

#include "catalogue/catalogue.h"

namespace printhelp
{
    /* One layout's sheet printed at 300 per inch, worked out by hand
       from its lengths (fractions of the 8.5-inch side, which is 2550
       units whatever the orientation) with every product truncated:

         pitch      trunc(2550 x line pitch)
         cell       trunc(pitch x 0.6), the full character height
         smallest   trunc(pitch x 0.35), the last height measured
         xs         trunc(2550 x left margin), then each column
                    trunc(2550 x column pitch + the one before)
         ys         trunc(2550 x top-to-first-line - cell), then each
                    row trunc(2550 x row pitch + the one before)
         width      trunc(2550 x the line's width limit)

       Line l of the label in row r, column c starts upright at
       (xs[c], ys[r] + pitch x l). A turned line ends at
       (xs[c] + turnDx, ys[r] + pitch x l + turnDy), or, where the
       turned row climbs, at (xs[c] + turnDx, ys[r] - pitch x l).

       Quality Checked, letter portrait:
         pitch = trunc(2550 x 0.0266 = 67.83) = 67
         cell  = trunc(67 x 0.6 = 40.2) = 40
         smallest = trunc(67 x 0.35 = 23.45) = 23
         xs[0] = trunc(2550 x 0.169 = 430.95) = 430
         xs[1] = trunc(2550 x 0.3566 = 909.33, + 430) = 1339
         ys[0] = trunc(2550 x 0.129 = 328.95, - 40) = 288
         ys[1] = trunc(909.33 + 288) = 1197, ys[2] = trunc(909.33 + 1197) = 2106
         width = trunc(2550 x 0.2941 = 749.955) = 749
       BASF, letter landscape (the 8.5-inch side is the height):
         pitch = trunc(2550 x 0.0305 = 77.775) = 77, cell = trunc(46.2) = 46
         xs = trunc(775.2) = 775, then + 862.41: 1637, 2499
         ys[0] = trunc(1012.35 - 46) = 966, ys[1] = trunc(599.76 + 966) = 1565
         width = trunc(2550 x 0.2794 = 712.47) = 712
         row 0 is turned: its line l ends at (xs[c] + 712, 966 - 77 x l)
       MEMOREX: pitch = trunc(48.45) = 48; lines 13 and 14 are turned,
         ending at xs[c] + trunc(749 x 0.95 = 711.55) = xs[c] + 711,
         half a pitch (24) lower than an upright line there
       TDK: line 0 may be trunc(2550 x 0.1617 = 412.335) = 412 wide
       KODAK: line 10 is turned, ending at xs[c] + trunc(2550 x 0.25
         = 637.5) = xs[c] + 637, and may be trunc(2550 x 0.2205 =
         562.275) = 562 wide
       VERBATIM: line 10 ends at xs[c] + trunc(2550 x 0.2647 = 674.985)
         = xs[c] + 674 and may be trunc(2550 x 0.2058 = 524.79) = 524 wide
       BONUS: line 10 ends at xs[c] + trunc(749 x 0.9 = 674.1) = xs[c] + 674 */
    struct Sheet
    {
        short layout;
        const char* paper;            /* as pdfinfo gives it */
        short orientation, size;      /* the codes the Print dialog receives */
        int pitch, cell, smallest;
        std::vector<int> xs, ys;
        int lines;
        int width;
        int exceptLine, exceptWidth;  /* the line with a width of its own, -1 none */
        int turnedRow;                /* the row whose lines are all turned, -1 none */
        int turnedFrom;               /* the first turned line of every label, -1 none */
        int turnDx, turnDy;
        bool climbs;                  /* a turned row's lines go up the page */
    };

    constexpr short P = ORIENT_PORTRAIT, L = ORIENT_LANDSCAPE;
    constexpr short Letter = PAPER_LETTER, Legal = PAPER_LEGAL;
    const char* const LetterP = "612 x 792 pts";
    const char* const LetterL = "792 x 612 pts";
    const char* const LegalP = "612 x 1008 pts";

    inline const Sheet sheets[] = {
        /* layout, paper, orientation, size, pitch, cell, smallest, xs, ys, lines, width,
           except line and width, turned row and first turned line, turnDx, turnDy, climbs */
        { IndxQC,        LetterP, P, Letter,    67, 40, 23, { 430, 1339 },        { 288, 1197, 2106 },             8,  749, -1, 0,   -1, -1,   0,   0,  false },
        { IndxBASF,      LetterL, L, Letter,    77, 46, 26, { 775, 1637, 2499 },  { 966, 1565 },                   7,  712, -1, 0,    0, -1,   712, 0,  true  },
        { IndxHIGHLAND,  LetterP, P, Letter,    72, 43, 25, { 468, 1329 },        { 172, 814, 1456, 2098, 2740 },  6,  749, -1, 0,   -1, -1,   0,   0,  false },
        { IndxMEMOREX,   LetterP, P, Letter,    48, 28, 16, { 433, 1342 },        { 121, 1033, 1945 },             15, 749, -1, 0,   -1, 13,   711, 24, false },
        { Indx3M,        LegalP,  P, Legal,     86, 51, 30, { 0, 843, 1686 },     { 258, 1125, 1992, 2859 },       7,  712, -1, 0,   -1, -1,   0,   0,  false },
        { IndxSONY,      LegalP,  P, Legal,     93, 55, 32, { 487, 1349 },        { 71, 933, 1795, 2657, 3519 },   6,  712, -1, 0,   -1, -1,   0,   0,  false },
        { IndxMAXELL,    LetterP, P, Letter,    70, 42, 24, { 468, 1330 },        { 94, 965, 1836 },               10, 749, -1, 0,   -1, -1,   0,   0,  false },
        { IndxMGM,       LetterL, L, Letter,    87, 52, 30, { 775, 1637, 2499 },  { 995, 1529 },                   7,  712, -1, 0,    0, -1,   712, 0,  true  },
        { IndxHD,        LetterL, L, Letter,    77, 46, 26, { 768, 1630, 2492 },  { 647, 1303 },                   8,  749, -1, 0,   -1, -1,   0,   0,  false },
        { IndxTDK,       LetterL, L, Letter,    65, 39, 22, { 768, 1630, 2492 },  { 485, 1347 },                   11, 749,  0, 412, -1, -1,   0,   0,  false },
        { IndxIBM,       LegalP,  P, Legal,     67, 40, 23, { 468, 1339 },        { 91, 952, 1813, 2674, 3535 },   8,  749, -1, 0,   -1, -1,   0,   0,  false },
        { IndxDYSAN,     LetterP, P, Letter,    66, 39, 23, { 430, 1329 },        { 288, 1192, 2096 },             8,  749, -1, 0,   -1, -1,   0,   0,  false },
        { IndxKODAK,     LegalP,  P, Legal,     66, 39, 23, { 0, 862, 1724 },     { 70, 934, 1798 },               11, 712, 10, 562, -1, 10,   637, 0,  false },
        { IndxVERBATIM,  LetterP, P, Letter,    67, 40, 23, { 449, 1330 },        { 68, 945, 1822 },               11, 749, 10, 524, -1, 10,   674, 0,  false },
        { IndxBONUS,     LetterL, L, Letter,    65, 39, 22, { 775, 1651, 2527 },  { 495, 1371 },                   11, 749, -1, 0,   -1, 10,   674, 0,  false },
    };

    /* The layout's row of the table */
    inline const Sheet& SheetFor(short layout)
    {
        for (const Sheet& s : sheets)
            if (s.layout == layout)
                return s;
        ADD_FAILURE() << "no row for layout " << layout;
        return sheets[0];
    }

    /* Where a line must be, from the table */
    struct Place { int x, y; bool turned; int width; };

    inline Place PlaceOf(const Sheet& s, int r, int c, int l)
    {
        bool turned = r == s.turnedRow || (s.turnedFrom >= 0 && l >= s.turnedFrom);
        Place p{ s.xs[c], s.ys[r] + s.pitch * l, turned, l == s.exceptLine ? s.exceptWidth : s.width };
        if (turned)
        {
            p.x += s.turnDx;
            p.y = s.climbs ? s.ys[r] - s.pitch * l : p.y + s.turnDy;
        }
        return p;
    }
}
