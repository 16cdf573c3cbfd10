/*-----------------------------------------------------------------
   todayplaces.h -- the five sheets of today that come with the
                    program, and where every line of each lands on
                    the paper, worked out by hand from the sheets'
                    published measurements

   The sheets are the program's own sheet files, read as the program
   reads them. The places are in millimetres from the paper's top
   left corner, by the rule of a label's lines: the writing area is the label
   inset by 0.1 in (2.54 mm); N upright lines share its height
   evenly, line i's cell has its bottom (i + 1) pitches below the
   area's top, is 0.6 of the pitch high and as wide as the area; a
   fold-over strip (0.5 in) takes its turned lines, the upright
   area then ending at a fold of 0.125 in (3.175 mm) beside it.
  -----------------------------------------------------------------*/
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalogue/catalogue.h"
#include "catalogue/sheetfile.h"
#include "common/pdfwords.h"

namespace printhelp
{
    /* One sheet of today, worked out by hand:
         labelLefts   each column's label's left edge
         lefts        each column's lines' left edge (label + 2.54)
         tops         each row's label's top edge
         bottoms      each line's cell bottom below its label's top
         cells        each line's cell, 0.6 of its pitch
         width        every line's width (the label less 2 x 2.54) */
    struct TodaySheet
    {
        const char* code;
        bool a4;                          /* else letter */
        double labelWidth, labelHeight, corner;
        std::vector<double> labelLefts, lefts, tops, bottoms, cells;
        double width;
        int turnedLine;                   /* the line that prints turned, -1 none */
    };

    inline const TodaySheet todaySheets[] = {
        /* 5196, letter 3 x 3: labels 2.75 in = 69.85 mm square, the
           first at 0.125 in = 3.175 mm, 0.5 in = 12.7 mm, then 69.85
           across and 3 in = 76.2 mm down; corner 0.0625 in = 1.5875.
           Its 0.5 in strip at the bottom: the upright area runs from
           2.54 to 69.85 - 12.7 - 3.175 = 53.975, 51.435 high, ten
           lines of 5.1435 (cell 3.0861): line 0 at 2.54 + 5.1435 =
           7.6835; the strip's area from 57.15 to 69.85 - 2.54 =
           67.31, one turned line of 10.16 (cell 6.096) ending there.
           Lines 5.715 mm from the label's left, 64.77 wide. */
        { "5196", false, 69.85, 69.85, 1.5875,
          { 3.175, 73.025, 142.875 }, { 5.715, 75.565, 145.415 }, { 12.7, 88.9, 165.1 },
          { 7.6835, 12.827, 17.9705, 23.114, 28.2575, 33.401, 38.5445, 43.688, 48.8315, 53.975, 67.31 },
          { 3.0861, 3.0861, 3.0861, 3.0861, 3.0861, 3.0861, 3.0861, 3.0861, 3.0861, 3.0861, 6.096 },
          64.77, 10 },
        /* 6490, letter 3 x 5: labels 2.6875 x 2 in = 68.2625 x 50.8,
           the first at 3.175, 12.7, then 2.78125 in = 70.64375
           across and 50.8 down. Eight lines share 50.8 - 5.08 =
           45.72: pitch 5.715 (cell 3.429), line 0 at 2.54 + 5.715 =
           8.255; 68.2625 - 5.08 = 63.1825 wide. */
        { "6490", false, 68.2625, 50.8, 1.5875,
          { 3.175, 73.81875, 144.4625 }, { 5.715, 76.35875, 147.0025 }, { 12.7, 63.5, 114.3, 165.1, 215.9 },
          { 8.255, 13.97, 19.685, 25.4, 31.115, 36.83, 42.545, 48.26 },
          { 3.429, 3.429, 3.429, 3.429, 3.429, 3.429, 3.429, 3.429 },
          63.1825, -1 },
        /* L7666, A4 2 x 5: labels 70 x 52, the first at 23.35, 18.5,
           then 93.3 across and 52 down. Eight lines share 52 - 5.08
           = 46.92: pitch 5.865 (cell 3.519), line 0 at 2.54 + 5.865
           = 8.405; 70 - 5.08 = 64.92 wide. */
        { "L7666", true, 70, 52, 0,
          { 23.35, 116.65 }, { 25.89, 119.19 }, { 18.5, 70.5, 122.5, 174.5, 226.5 },
          { 8.405, 14.27, 20.135, 26.0, 31.865, 37.73, 43.595, 49.46 },
          { 3.519, 3.519, 3.519, 3.519, 3.519, 3.519, 3.519, 3.519 },
          64.92, -1 },
        /* 8803, A4 2 x 5: labels 70 x 50.8, the first at 25, 21.5,
           then 90 across and 50.8 down. Eight lines share 45.72:
           pitch 5.715 (cell 3.429), line 0 at 8.255; 64.92 wide. */
        { "8803", true, 70, 50.8, 0,
          { 25, 115 }, { 27.54, 117.54 }, { 21.5, 72.3, 123.1, 173.9, 224.7 },
          { 8.255, 13.97, 19.685, 25.4, 31.115, 36.83, 42.545, 48.26 },
          { 3.429, 3.429, 3.429, 3.429, 3.429, 3.429, 3.429, 3.429 },
          64.92, -1 },
        /* 5197, letter 2 x 6: labels 4 x 1.5 in = 101.6 x 38.1, the
           first at 3.96, 25.4, then 106.36 across and 38.1 down. Five
           lines share 38.1 - 5.08 = 33.02: pitch 6.604 (cell
           3.9624), line 0 at 2.54 + 6.604 = 9.144; 101.6 - 5.08 =
           96.52 wide. */
        { "5197", false, 101.6, 38.1, 0,
          { 3.96, 110.32 }, { 6.5, 112.86 }, { 25.4, 63.5, 101.6, 139.7, 177.8, 215.9 },
          { 9.144, 15.748, 22.352, 28.956, 35.56 },
          { 3.9624, 3.9624, 3.9624, 3.9624, 3.9624 },
          96.52, -1 },
    };

    /* A sheet of the user's own (LoadUserSheet writes its file) on a
       paper of its own, 100 x 150 mm,
       with a fold-over strip at the labels' top whose one line, the
       first, prints turned: two labels of 90 x 54.415 mm, one above
       the other, the first at 5, 10 and the next 70 further down.
       The strip of 0.5 in = 12.7 takes the line from 2.54 to 12.7,
       10.16 high (cell 6.096); the upright area runs from the fold
       at 12.7 + 3.175 = 15.875 to 54.415 - 2.54 = 51.875, 36 high,
       three lines of 12 (cell 7.2): line 1 at 15.875 + 12 = 27.875.
       Lines 5 + 2.54 = 7.54 from the paper's left, 90 - 5.08 = 84.92
       wide. */
    inline const TodaySheet userSheet =
        { "MINE", false, 90, 54.415, 3,
          { 5 }, { 7.54 }, { 10, 80 },
          { 12.7, 27.875, 39.875, 51.875 },
          { 6.096, 7.2, 7.2, 7.2 },
          84.92, 0 };

    /* The five, read from the program's own sheet files
       (QUENLO_SOURCE_SHEETS, catalogue/sheets) with the sheets of
       userFolder after them, as the program loads them at start:
       the five's numbers in the order of the table above. */
    inline std::vector<short> LoadTodaySheets(const std::string& userFolder = "no-user-sheets")
    {
        LoadSheetsFrom(QUENLO_SOURCE_SHEETS, userFolder);
        EXPECT_TRUE(SheetFaults().empty()) << SheetFaultText(SheetFaults().front());
        std::vector<short> layouts;
        for (const TodaySheet& t : todaySheets)
        {
            layouts.push_back(FindSheet(t.code));
            EXPECT_GE(layouts.back(), NUMLAYOUTS) << t.code;
        }
        return layouts;
    }

    /* The sheet of the user's own above, as the user writes it in a
       sheet file of the user's folder, loaded after the five: its
       number. */
    inline short LoadUserSheet()
    {
        const std::filesystem::path folder = std::filesystem::current_path() / "user-sheets";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "mine.sheet")
            << "; a sheet of my own on a paper of its own\n"
               "[Sheet]\n"
               "name = My own diskette labels\n"
               "code = Mine\n"
               "paper = 100mm x 150mm\n"
               "columns = 1\n"
               "rows = 2\n"
               "label = 90mm x 54.415mm\n"
               "corner = 3mm\n"
               "first = 5mm, 10mm\n"
               "pitch = 95mm, 70mm\n"
               "lines = 4\n"
               "strip = top 0.5in\n"
               "turned = 1\n";
        LoadTodaySheets(folder.string());
        const short k = FindSheet("Mine");
        EXPECT_GE(k, NUMLAYOUTS) << "the user's sheet was left out";
        if (k >= 0)
        {
            EXPECT_EQ(SheetOf(k).paper.code, PAPER_USER);
            EXPECT_EQ(SheetOf(k).paper.width, 100000);
            EXPECT_EQ(SheetOf(k).paper.length, 150000);
        }
        return k;
    }

    /* The text of line l of the label in row r, column c: its place */
    inline std::string TodayLineName(int r, int c, int l)
    {
        return "r" + std::to_string(r) + "c" + std::to_string(c) + "l" + std::to_string(l);
    }

    /* Every line of a full sheet, named by TodayLineName, where the
       table puts it on a PDF's page (words from pdftotext, in points),
       within 0.1 mm: an upright line's box starts at its left edge
       and ends at its cell's bottom; a turned one ends at the lower
       right corner of the box it would fill upright, its text running
       left from there; each as high as its cell, inside its label, the
       label's lines in order down it. shiftX, shiftY: where the
       printable area or the printer's alignment moves the sheet (mm,
       right and down). */
    inline void ExpectTodaySheet(const TodaySheet& t, const std::multimap<std::string, Box>& words,
                                 double shiftX = 0, double shiftY = 0)
    {
        const double mm = 25.4 / 72;
        EXPECT_EQ(words.size(), t.lefts.size() * t.tops.size() * t.bottoms.size());
        for (size_t r = 0; r < t.tops.size(); ++r)
            for (size_t c = 0; c < t.lefts.size(); ++c)
            {
                double above = 0;
                for (size_t l = 0; l < t.bottoms.size(); ++l)
                {
                    std::string name = TodayLineName(static_cast<int>(r), static_cast<int>(c), static_cast<int>(l));
                    SCOPED_TRACE(name);
                    ASSERT_EQ(words.count(name), 1u);
                    const Box b = words.find(name)->second;
                    const double xMin = b.xMin * mm, xMax = b.xMax * mm, yMin = b.yMin * mm, yMax = b.yMax * mm;
                    const double left = t.lefts[c] + shiftX, top = t.tops[r] + shiftY, bottom = top + t.bottoms[l];
                    if (static_cast<int>(l) == t.turnedLine)
                    {
                        EXPECT_NEAR(xMax, left + t.width, 0.1);
                        EXPECT_GT(xMin, left + 1.0) << "the turned text runs left from the line's right end";
                    }
                    else
                        EXPECT_NEAR(xMin, left, 0.1);
                    EXPECT_NEAR(yMax, bottom, 0.1);
                    EXPECT_NEAR(yMax - yMin, t.cells[l], 0.1);
                    /* inside the label, below the line before */
                    const double labelLeft = t.labelLefts[c] + shiftX;
                    EXPECT_GE(xMin, labelLeft);
                    EXPECT_LE(xMax, labelLeft + t.labelWidth);
                    EXPECT_GE(yMin, top);
                    EXPECT_LE(yMax, top + t.labelHeight);
                    EXPECT_GT(yMax, above);
                    above = yMax;
                }
            }
    }
}
