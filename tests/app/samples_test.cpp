/*-----------------------------------------------------------------
   samples_test.cpp -- the two pictures of the chosen layout, probed
                       pixel by pixel on the painted main window

   640 x 480, system font 16 x 7: Side = 185, Sample1X = 227,
   Sample1Y = 96, samp2W = 150. Every span is checked at its ends
   and just outside them.
  -----------------------------------------------------------------*/
#include <gtest/gtest.h>

#include "app/quenlo2s.h"
#include "catalogue/catalogue.h"
#include "print/todayplaces.h"
#include "testsupport.h"

namespace
{
    const COLORREF R = RGB(255, 0, 0), B = RGB(0, 0, 255), W = RGB(255, 255, 255);

    struct Probe { int x, y; COLORREF c; const char* what; };

    struct SamplesTest : ::testing::Test
    {
        static void SetUpTestSuite()
        {
            /* the five sheets of today in the list, after FUJIFILM */
            printhelp::LoadTodaySheets();
            UnregisterClass(szAppName, 1);
            Register(1);
            MainWindow = Create(1, SW_SHOWNORMAL);
            TestPump(20);
        }
        static void TearDownTestSuite()
        {
            DestroyWindow(MainWindow);
            MSG msg;
            while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
                ;
            ForgetAddedSheets();
        }

        /* Chooses list position p as the user does and takes what the
           window shows. */
        TestImage Choose(int p)
        {
            TestClick(child, p);
            TestPump(10);
            return TestGrabClient(MainWindow);
        }

        void Check(const TestImage& img, std::initializer_list<Probe> probes)
        {
            for (const Probe& p : probes)
                EXPECT_EQ(img.At(p.x, p.y), p.c) << p.what << " at (" << p.x << ", " << p.y << ")";
        }
    };

    /* The pixels of the sample area, for comparing two paintings */
    std::vector<COLORREF> SampleArea(const TestImage& img)
    {
        std::vector<COLORREF> out;
        for (int y = 96; y < std::min(img.height, 470); ++y)
            for (int x = 227; x < 640; ++x)
                out.push_back(img.At(x, y));
        return out;
    }
}

TEST_F(SamplesTest, QualityChecked)
{
    TestImage img = Choose(IndxQC);
    Check(img, {
        /* red fill [227, 412) x [96, 135) */
        { 227, 96, R, "fill, first pixel" }, { 411, 134, R, "fill, last pixel" },
        { 300, 135, W, "below the fill" }, { 226, 100, W, "left of the label" },
        /* no top edge: the fill is the top; the right edge leaves out (412, 96) */
        { 412, 96, W, "right edge's end point" }, { 412, 97, R, "right edge" },
        /* nine writing lines, 14 apart */
        { 300, 145, R, "line 1" }, { 300, 144, W, "above line 1" }, { 300, 146, W, "below line 1" },
        { 300, 159, R, "line 2" }, { 300, 257, R, "line 9" }, { 300, 258, W, "below line 9" },
        { 227, 145, R, "line 1 starts at the left edge" }, { 411, 145, R, "line 1 before its end point" },
        /* bottom edge at 269 */
        { 300, 269, R, "bottom edge" }, { 300, 270, W, "below the bottom edge" },
        { 227, 200, R, "left edge" }, { 412, 269, R, "right edge's start" },
        /* SAMPLE TWO: squares of 60 at x 475 and 542, rows at 96, 158, ... 344 */
        { 475, 96, B, "first square's corner" }, { 534, 120, B, "right outline" },
        { 535, 120, W, "gap between columns" }, { 541, 120, W, "gap, last pixel" }, { 542, 120, B, "second column" },
        { 500, 110, B, "band [t, t + 15)" }, { 500, 111, W, "below the band" },
        { 500, 120, B, "line at t + 24" }, { 500, 121, W, "below it" }, { 500, 129, B, "line at t + 33" },
        { 500, 147, B, "line at t + 51" }, { 500, 155, B, "bottom outline" },
        { 500, 156, W, "row gap" }, { 500, 157, W, "row gap" }, { 500, 158, B, "second row" },
        { 500, 344, B, "fifth row" }, { 500, 403, B, "last bottom outline" }, { 500, 404, W, "below the sheet" },
    });
}

TEST_F(SamplesTest, HighlandAndHighDensityAreShort)
{
    TestImage hd = Choose(IndxHD);
    Check(hd, {
        { 300, 96, R, "top edge" }, { 300, 100, W, "no red fill" },
        { 300, 112, R, "line 1" }, { 300, 128, R, "line 2" }, { 300, 208, R, "line 7" }, { 300, 209, W, "below line 7" },
        { 300, 224, R, "bottom edge" }, { 300, 225, W, "below it" }, { 227, 200, R, "left edge" },
    });
    TestImage hl = Choose(IndxHIGHLAND);
    /* DSide = 134: shaded height trunc(134 x 0.218) = 29 */
    Check(hl, { { 300, 96, R, "fill" }, { 300, 124, R, "fill end" }, { 300, 125, W, "below the fill" } });
}

TEST_F(SamplesTest, MemorexWithItsSixteenVerticals)
{
    TestImage img = Choose(IndxMEMOREX);
    Check(img, {
        { 300, 222, R, "fill [222, 247)" }, { 300, 246, R, "fill end" }, { 300, 221, W, "above the fill" },
        { 300, 96, R, "top edge" }, { 300, 125, R, "line 1" }, { 300, 136, R, "line 2" }, { 300, 213, R, "line 9" },
        { 300, 281, R, "bottom edge" }, { 300, 282, W, "below it" }, { 300, 260, W, "between fill and bottom" },
        { 232, 150, R, "first vertical" }, { 233, 150, W, "beside it" }, { 243, 150, R, "second vertical" },
        { 397, 150, R, "sixteenth vertical" }, { 408, 150, W, "no seventeenth" },
        { 232, 124, W, "verticals start at the first line" },
    });
}

TEST_F(SamplesTest, BasfSquaresAndStrips)
{
    TestImage img = Choose(IndxBASF);
    /* SAMPLE TWO ends above the client area's bottom, not the
       screen's: the client area is the test screen less the menu bar,
       640 x 463, so by = 463 - 4 x 16 = 399 and bmL = (399 - 96) / 6
       = 50 < 60, LabW = 50; shaded = trunc(50 x 0.25) = 12, lineSp =
       trunc(50 x 0.15) = 7, spacB = 7. Strips [475 + 50 - 12, 525) =
       [513, 525) and [475 + 50 + 7, 532 + 12) = [532, 544); the left
       square's first line at 525 - 12 - 7 = 506; row r at 96 + 52 r,
       the last (r = 5) spanning [356, 406). */
    RECT client;
    GetClientRect(MainWindow, &client);
    ASSERT_EQ(client.bottom, 463) << "the worked numbers below assume a 17-pixel menu bar";
    Check(img, {
        { 513, 100, B, "left strip" }, { 524, 100, B, "left strip end" }, { 512, 100, W, "left of it" },
        { 532, 100, B, "right strip" }, { 543, 100, B, "right strip end" }, { 544, 100, W, "right of it" },
        { 506, 100, B, "first line of the left square" }, { 507, 100, W, "beside it" },
        { 513, 380, B, "strip in the last row" }, { 500, 356, B, "last row's top" },
        { 500, 405, B, "last row's bottom [356, 406)" }, { 500, 406, W, "below the last row" },
    });
}

TEST_F(SamplesTest, VerbatimColumnsAndKodakCutOut)
{
    TestImage vb = Choose(IndxVERBATIM);
    Check(vb, {
        { 447, 100, B, "column 1" }, { 446, 100, W, "left of it" },
        { 491, 100, B, "column 2" }, { 535, 100, B, "column 3" }, { 579, 100, B, "column 4" },
        { 490, 100, W, "gap before column 2" },
    });
    TestImage kd = Choose(IndxKODAK);
    /* topL = 59, fill [222, 281), cut-out [245, 269) */
    Check(kd, {
        { 300, 244, R, "fill above the cut-out" }, { 300, 245, W, "cut-out" }, { 300, 268, W, "cut-out end" },
        { 300, 269, R, "fill below it" }, { 300, 281, R, "bottom edge" },
    });
}

TEST_F(SamplesTest, TdkWhiteBox)
{
    TestImage img = Choose(IndxTDK);
    Check(img, {
        { 228, 106, W, "box [227, 338) x [106, 127), right of the left edge" }, { 227, 106, R, "the left edge drawn over it" }, { 337, 126, W, "box end" },
        { 338, 110, R, "right of the box" }, { 300, 105, R, "above the box" }, { 300, 127, R, "below the box" },
    });
}

TEST_F(SamplesTest, FujifilmDrawsTheBasfPicturesAndARepaintTheSame)
{
    std::vector<COLORREF> basf = SampleArea(Choose(IndxBASF));
    std::vector<COLORREF> fuji = SampleArea(Choose(IndxFUJI));
    EXPECT_EQ(SendMessage(child, LB_GETCURSEL, 0, 0), IndxFUJI);
    EXPECT_TRUE(basf == fuji);

    InvalidateRect(MainWindow, nullptr, FALSE);
    TestPump(10);
    EXPECT_TRUE(SampleArea(TestGrabClient(MainWindow)) == fuji);

    /* and choosing another layout erases the old picture */
    std::vector<COLORREF> qc = SampleArea(Choose(IndxQC));
    EXPECT_FALSE(qc == fuji);
    TestImage img = TestGrabClient(MainWindow);
    EXPECT_EQ(img.At(515, 380), W);    /* BASF's last-row strip is gone */
}

/* A sheet given by its lengths: SAMPLE ONE its label in proportion,
   SAMPLE TWO its paper with every label on it, each length L scaled
   and truncated once. The list shows the five after FUJIFILM.

   5196, its label 69.85 mm square: SAMPLE ONE at 185 / 69.85 mm,
   185 x 185 from (227, 96); the strip from trunc(57.15 mm = 151.36)
   = 151 down, [247, 281); line 0 at trunc(7.6835 = 20.35) = 20 down,
   y 116, from trunc(2.54 = 6.73) = 6 to trunc(67.31 = 178.27) = 178
   across, [233, 405); line 9 at trunc(53.975 = 142.95) = 142, y 238;
   the turned line 10 at 178, y 274, white across the strip.
   SAMPLE TWO at 150 / 215.9 mm from (475, 96): the paper [475, 625)
   x [96, 96 + trunc(279.4 = 194.12) = 290); label 1 [477, 525) x
   [104, 153) (3.175 = 2.21, 73.025 = 50.74, 12.7 = 8.82, 82.55 =
   57.35), its strip from trunc(69.85 = 48.53) = 48 down, y 144; row
   1 from trunc(88.9 = 61.76), y 157; row 2 [210, 259), its strip
   from trunc(222.25 = 154.41), y 250; column 2 ends at
   trunc(212.725 = 147.79), x 622. */
TEST_F(SamplesTest, SheetOfTodayInProportion)
{
    const short k = FindSheet("5196");
    ASSERT_GE(k, NUMLAYOUTS);
    TestImage img = Choose(k + 1);
    EXPECT_EQ(LayoutOfListPos(static_cast<int>(SendMessage(child, LB_GETCURSEL, 0, 0))), k);
    Check(img, {
        { 300, 96, R, "top edge" }, { 300, 97, W, "below it" },
        { 300, 116, R, "line 0" }, { 300, 115, W, "above line 0" }, { 300, 117, W, "below line 0" },
        { 232, 116, W, "line 0 starts in from the left edge" }, { 233, 116, R, "line 0's start" },
        { 404, 116, R, "line 0's last pixel" }, { 405, 116, W, "line 0 ends short of the right edge" },
        { 300, 238, R, "line 9" }, { 300, 246, W, "above the strip" }, { 300, 247, R, "the strip" },
        { 300, 273, R, "strip above the turned line" }, { 300, 274, W, "the turned line" }, { 300, 275, R, "strip below it" },
        { 300, 281, R, "bottom edge" }, { 300, 282, W, "below the label" },
        { 412, 200, R, "right edge" }, { 413, 200, W, "right of the label" },
        /* SAMPLE TWO */
        { 475, 200, B, "paper's left edge" }, { 476, 200, W, "margin" }, { 477, 120, B, "label 1's left" },
        { 478, 120, W, "label 1 inside" }, { 500, 103, W, "above label 1" }, { 500, 104, B, "label 1's top" },
        { 500, 143, W, "label 1 above its strip" }, { 500, 144, B, "label 1's strip" }, { 500, 152, B, "strip's end" },
        { 500, 154, W, "between the rows" }, { 500, 157, B, "row 1's top" },
        { 500, 249, W, "row 2 above its strip" }, { 500, 250, B, "row 2's strip" }, { 500, 258, B, "its end" },
        { 500, 259, W, "below the last row" }, { 621, 120, B, "column 2's right" }, { 622, 120, W, "right of it" },
        { 624, 200, B, "paper's right edge" }, { 625, 200, W, "beside the paper" },
        { 500, 289, B, "paper's bottom edge" }, { 500, 290, W, "below the paper" },
    });
}

/* 5197's label is wide, 101.6 x 38.1 mm: SAMPLE ONE at 185 / 101.6
   mm is trunc(69.375) = 69 high, its five lines from trunc(9.144 =
   16.65) = 16 to trunc(35.56 = 64.75) = 64 down, [231, 407) across
   (2.54 = 4.63, 99.06 = 180.38). L7666 is on A4: SAMPLE TWO at
   150 / 210 mm is trunc(297 = 212.14) = 212 high, its first label
   [491, 541) x [109, 146) (23.35 = 16.68, 93.35 = 66.68, 18.5 =
   13.21, 70.5 = 50.36), the second column from trunc(116.65 =
   83.32), x 558, the next row abutting from 146. */
TEST_F(SamplesTest, WideLabelAndA4Paper)
{
    TestImage wide = Choose(FindSheet("5197") + 1);
    Check(wide, {
        { 300, 96, R, "top edge" }, { 300, 112, R, "line 0" }, { 300, 111, W, "above it" },
        { 230, 112, W, "left of line 0" }, { 231, 112, R, "line 0's start" }, { 406, 112, R, "its end" }, { 407, 112, W, "past it" },
        { 300, 160, R, "line 4" }, { 300, 161, W, "below it" }, { 300, 165, R, "bottom edge" },
        { 300, 166, W, "below the label" }, { 300, 200, W, "nothing lower" }, { 412, 130, R, "right edge" },
    });
    TestImage a4 = Choose(FindSheet("L7666") + 1);
    Check(a4, {
        { 500, 96, B, "paper's top" }, { 500, 307, B, "paper's bottom edge" }, { 500, 308, W, "below the paper" },
        { 490, 120, W, "left of label 1" }, { 491, 120, B, "label 1's left" }, { 540, 120, B, "label 1's right" },
        { 545, 120, W, "between the columns" }, { 558, 120, B, "column 2's left" },
        { 500, 108, W, "above label 1" }, { 500, 109, B, "label 1's top" },
        { 500, 145, B, "label 1's bottom" }, { 500, 146, B, "row 1's top, abutting" }, { 500, 147, W, "row 1 inside" },
    });
}
