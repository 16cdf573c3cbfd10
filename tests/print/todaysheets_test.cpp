/*-----------------------------------------------------------------
   todaysheets_test.cpp -- the five sheets of today and sheets of the
                           user's own printed: on the recording
                           driver (the device units of a line, the
                           printable area's offset and its clamp, each
                           line's own pitch and turn), through the PDF
                           printer read back with poppler (every line
                           where todayplaces.h puts it, on the paper
                           of the sheet, in landscape too, moved by
                           the printer's alignment; a line too long),
                           and in the Print dialog's preview (the
                           labels' edges)
  -----------------------------------------------------------------*/
#include <gtest/gtest.h>

#include <regex>

#include "printhelp.h"
#include "todayplaces.h"
#include "common/pdfwords.h"
#include "common/testfiles.h"

using namespace printhelp;

namespace
{
    /* The page size pdfinfo gives, in points */
    struct PageSize { double width = 0, height = 0; };

    PageSize PageOf(const std::string& pdf)
    {
        std::string info = Shell("pdfinfo '" + pdf + "'");
        std::smatch m;
        PageSize p;
        if (std::regex_search(info, m, std::regex("Page size: +([0-9.]+) x ([0-9.]+) pts")))
            p = { std::stod(m[1]), std::stod(m[2]) };
        return p;
    }

    /* Every line of every position named by its place */
    void FillToday(short layout)
    {
        const SHEET& s = SheetOf(layout);
        FillSheet(layout, [&s](int p, int l) -> const char* {
            static std::string text;
            text = TodayLineName(p / s.grid.columns, p % s.grid.columns, l);
            return text.c_str();
        });
    }

    /* The PDF printer of PdfPrinterTest at 1200 units per inch, where
       a unit is 0.02 mm and a line's place truncates by less than
       that */
    struct TodaySheetsTest : PdfPrinterTest
    {
        void SetUp() override
        {
            PdfPrinterTest::SetUp();
            DEVMODE in{};
            in.dmFields = DM_PRINTQUALITY;
            in.dmPrintQuality = 1200;
            ASSERT_TRUE(StorePdfSettings(pdf, in, &stored));
        }

        void TearDown() override
        {
            ForgetAddedSheets();
            PdfPrinterTest::TearDown();
        }

        /* The sheet printed whole to the PDF file through the job;
           paper: the paper the Print dialog must open on, 0 to take
           any; orientation: the one it must open in */
        void PrintWhole(short layout, int paper = 0, int orientation = DMORIENT_PORTRAIT)
        {
            std::filesystem::remove(pdf);
            FillToday(layout);
            TestPrintDialogView view;
            TestAnswerPrintDialog(true, &view);
            ASSERT_EQ(PrintPage(owner, layout), 1);
            EXPECT_EQ(view.orientation, orientation);
            if (paper)
            {
                EXPECT_EQ(view.paper, paper);
            }
            ASSERT_TRUE(std::filesystem::exists(pdf));
        }
    };
}

/* On the recording driver at 300 per inch, its printable area a
   quarter and a fifth of an inch in (75 and 60 units), 5196 worked
   in device units: a length L mm is trunc(L x 300 / 25.4).
     column 0's lines: trunc(5.715 mm = 67.5) = 67, less 75: -8, so
       the sheet is held 8 units right: 0; column 1 trunc(75.565 =
       892.5) - 67 = 825
     upright pitch trunc(5.1435 = 60.75) = 60, cell trunc(36.0) = 36;
       line 0's bottom trunc(12.7 + 7.6835 = 20.3835 mm = 240.75) =
       240, less 60 = 180, its top 144; row 1's trunc(96.5835 mm =
       1140.75) - 60 = 1080, top 1044
     the strip's pitch trunc(10.16 = 120) = 120, cell 72; line 10
       ends at the lines' right, trunc(70.485 = 832.5) - 75 + 8 =
       765, and its bottom, trunc(80.01 = 945) - 60 = 885
   A strip line of 25 characters (25 x 72 / 2 = 900 wide on this
   driver, over its 765) shrinks by its own pitch's steps: trunc(120
   x 0.55) = 66 (825, still over), then 60 (750): it prints 60 high.
   An upright line of 25 fits at 36 (450). */
TEST_F(TodaySheetsTest, LinesInDeviceUnitsWithTheOffsetAndTheClamp)
{
    const short k = LoadTodaySheets()[0];
    SetDeviceEntry("Label Recorder,REC,LPT1:");
    TestPrinterSetup setup;
    setup.resolution = 300;
    setup.paperWidth = 2550;
    setup.paperHeight = 3300;
    setup.offsetX = 75;
    setup.offsetY = 60;
    auto log = TestRegisterPrinterDriver("REC", setup);
    const std::string wide(25, 'W');
    FillSheet(k, [&](int p, int l) -> const char* {
        if (p == 0 && (l == 1 || l == 10))
            return wide.c_str();
        return p == 0 || p == 1 || p == 3 ? "x" : nullptr;
    });
    ASSERT_EQ(PrintPage(owner, k), 1);

    /* positions 1, 2 and 4 are printed, 11 lines each; line 1's
       bottom is trunc(12.7 + 12.827 = 25.527 mm = 301.5) = 301, less
       60: 241, its top 205; row 1's strip line ends at trunc(88.9 +
       67.31 = 156.21 mm = 1845) - 60 = 1785 */
    struct Expected { size_t call; int x, y, height, escapement; };
    const Expected expected[] = {
        { 0,  0,   144,  36, 0 },      /* position 1, line 0 */
        { 1,  0,   205,  36, 0 },      /* line 1, 25 characters, fits */
        { 10, 765, 885,  60, 1800 },   /* the strip line, shrunk twice */
        { 11, 825, 144,  36, 0 },      /* position 2, line 0 */
        { 22, 0,   1044, 36, 0 },      /* position 4, line 0 */
        { 32, 765, 1785, 72, 1800 },   /* its strip line, at full size */
    };
    auto outs = Calls(*log, "TextOut");
    ASSERT_EQ(outs.size(), 33u);
    for (const Expected& e : expected)
    {
        SCOPED_TRACE(e.call);
        EXPECT_EQ(outs[e.call].a, e.x);
        EXPECT_EQ(outs[e.call].b, e.y);
        EXPECT_EQ(outs[e.call].font.lfHeight, e.height);
        EXPECT_EQ(outs[e.call].font.lfEscapement, e.escapement);
    }
    TestUnregisterPrinterDriver("REC");
}

/* Each of the five printed whole to a PDF file: the paper of its
   record (Qt writes a page in whole points: letter 612 x 792, A4's
   595.28 x 841.89 as 595 x 842) and every line where the table puts
   it, 5196's strip line turned. */
TEST_F(TodaySheetsTest, EveryLineOfTheFiveOnItsPaper)
{
    const std::vector<short> layouts = LoadTodaySheets();
    for (size_t n = 0; n < layouts.size(); ++n)
    {
        const TodaySheet& t = todaySheets[n];
        SCOPED_TRACE(t.code);
        ASSERT_STREQ(SheetOf(layouts[n]).code, t.code);
        PrintWhole(layouts[n], t.a4 ? DMPAPER_A4 : DMPAPER_LETTER);
        PageSize page = PageOf(pdf);
        EXPECT_NEAR(page.width, t.a4 ? 595.28 : 612, 0.5);
        EXPECT_NEAR(page.height, t.a4 ? 841.89 : 792, 0.5);
        ExpectTodaySheet(t, Words(pdf));
    }
}

/* A sheet of the user's own on a paper of its own, 100 x 150 mm
   (283.46 x 425.20 points), its turned line in a strip at the top */
TEST_F(TodaySheetsTest, PaperOfTheUsersOwn)
{
    const short k = LoadUserSheet();
    PrintWhole(k);
    PageSize page = PageOf(pdf);
    EXPECT_NEAR(page.width, 283.46, 0.5);
    EXPECT_NEAR(page.height, 425.20, 0.5);
    ExpectTodaySheet(userSheet, Words(pdf));
}

/* The preview of 5196 at 300 per inch outlines each label's edge with
   its rounded corners where the label is on the paper, besides each
   line's writing area, and shows the strip line turned where the job
   prints it; the fifteen's labels have no size and no edge. A length
   L mm is trunc(L x 300 / 25.4):
     label 1 (row 0, column 0): 3.175 mm = 37.5, 12.7 = 150, its right
       3.175 + 69.85 = 73.025 = 862.5, its bottom 82.55 = 975;
     label 9: 142.875 = 1687.5, 165.1 = 1950, 212.725 = 2512.5,
       234.95 = 2775; the corners 1.5875 = 18.75
     label 1's lines from 5.715 = 67.5 to 70.485 = 832.5; line 0's
       cell ends at 20.3835 = 240.75, 36 high (pitch 60); the strip
       line's at 80.01 = 945, 72 high (pitch 120) */
TEST_F(TodaySheetsTest, PreviewOutlinesTheLabels)
{
    DEVMODE in{};
    in.dmFields = DM_PRINTQUALITY;
    in.dmPrintQuality = 300;
    ASSERT_TRUE(StorePdfSettings(pdf, in, &stored));
    const short k = LoadTodaySheets()[0];
    FillToday(k);
    TestPreviewView view;
    TestWhilePrintDialog([&] { view = TestPreviewFromPrintDialog(30); }, false);
    EXPECT_EQ(PrintPage(owner, k), 0);
    ASSERT_TRUE(view.found);
    EXPECT_EQ(view.resolution, 300);

    ASSERT_EQ(view.labels.size(), 9u);
    struct Edge { size_t n; int position; RECT rc; };
    const Edge edges[] = { { 0, 1, { 37, 150, 862, 975 } }, { 8, 9, { 1687, 1950, 2512, 2775 } } };
    for (const Edge& e : edges)
    {
        SCOPED_TRACE(e.position);
        const TestPreviewLabel& l = view.labels[e.n];
        EXPECT_EQ(l.position, e.position);
        EXPECT_EQ(l.corner, 18);
        EXPECT_EQ(l.rc.left, e.rc.left);
        EXPECT_EQ(l.rc.top, e.rc.top);
        EXPECT_EQ(l.rc.right, e.rc.right);
        EXPECT_EQ(l.rc.bottom, e.rc.bottom);
    }
    /* the edge is drawn with the outlines, not on the page: along
       label 1's top, at 30 per inch 15 pixels down, mid-label */
    auto white = [](COLORREF c) { return c == RGB(255, 255, 255); };
    EXPECT_TRUE(white(view.page.At(45, 15)) && white(view.page.At(45, 14)));
    EXPECT_FALSE(white(view.marked.At(45, 15)) && white(view.marked.At(45, 14)));

    /* label 1's writing areas and lines */
    ASSERT_EQ(view.outlines.size(), 99u);
    const TestPreviewBox& first = view.outlines[0];
    const TestPreviewBox& strip = view.outlines[10];
    EXPECT_EQ(first.line, 0);
    EXPECT_EQ(first.rc.left, 67);
    EXPECT_EQ(first.rc.top, 240 - 36);
    EXPECT_EQ(first.rc.right, 832);
    EXPECT_EQ(first.rc.bottom, 240);
    EXPECT_EQ(strip.line, 10);
    EXPECT_EQ(strip.rc.left, 67);
    EXPECT_EQ(strip.rc.top, 945 - 72);
    EXPECT_EQ(strip.rc.right, 832);
    EXPECT_EQ(strip.rc.bottom, 945);
    ASSERT_GE(view.lines.size(), 11u);
    EXPECT_EQ(view.lines[10].text, "r0c0l10");
    EXPECT_EQ(view.lines[10].escapement, 1800);
    EXPECT_EQ(view.lines[10].x, 832);
    EXPECT_EQ(view.lines[10].y, 945);
    EXPECT_EQ(view.lines[10].height, 72);
    EXPECT_EQ(view.lines[0].escapement, 0);
    EXPECT_EQ(view.lines[0].height, 36);

    FillSheet(IndxQC, [](int, int) -> const char* { return "x"; });
    TestPreviewView fifteen;
    TestWhilePrintDialog([&] { fifteen = TestPreviewFromPrintDialog(30); }, false);
    EXPECT_EQ(PrintPage(owner, IndxQC), 0);
    ASSERT_TRUE(fifteen.found);
    EXPECT_TRUE(fifteen.labels.empty());
    EXPECT_FALSE(fifteen.outlines.empty());
}

/* The printer's alignment moves a sheet of today as it moves the
   fifteen: L7666 on A4 with the PDF printer's offsets of 10/100 in
   right and 5/100 in up lands 2.54 mm right and 1.27 mm up of its
   places. */
TEST_F(TodaySheetsTest, AlignmentMovesTheSheet)
{
    const std::filesystem::path ini = std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "quenlo" / "printers.ini";
    std::filesystem::create_directories(ini.parent_path());
    std::ofstream(ini) << "[PDF file]\noffset_x=10\noffset_y=-5\n";
    const short k = LoadTodaySheets()[2];
    PrintWhole(k);
    std::filesystem::remove(ini);
    ExpectTodaySheet(todaySheets[2], Words(pdf), 2.54, -1.27);
}

/* A line that cannot be made to fit stops the job as on the fifteen:
   42 W's on a line of 6490 (63.18 mm wide) are wider still at the
   smallest size tried. The message is told and no file is left. */
TEST_F(TodaySheetsTest, TooLongLineIsTold)
{
    const short k = LoadTodaySheets()[1];
    std::filesystem::remove(pdf);
    const std::string wide(42, 'W');
    FillSheet(k, [&](int p, int l) -> const char* { return p == 7 && l == 3 ? wide.c_str() : "x"; });
    TestAnswerPrintDialog(true);
    std::string title, text;
    TestAnswerMessageBox(IDOK, &title, &text);
    EXPECT_EQ(PrintPage(owner, k), 0);
    EXPECT_EQ(title, "PRINT");
    EXPECT_EQ(text, szTooLong);
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

/* A sheet of the user's own in landscape, its lengths across the
   letter paper's long side: two labels of 120 x 80 mm side by side,
   the first at 10, 10 mm and the next 130 further across, ending at
   260 mm, beyond the paper's short side. Two lines share 80 - 5.08
   = 74.92: pitch 37.46 (cell 22.476), line 0 ending 2.54 + 37.46 =
   40 below the label's top; lines 10 + 2.54 = 12.54 and 142.54 from
   the left, 120 - 5.08 = 114.92 wide. The page is 792 x 612. */
TEST_F(TodaySheetsTest, LandscapeSheetOfTheUsersOwn)
{
    const TodaySheet wide = { "Wide", false, 120, 80, 0,
                              { 10, 140 }, { 12.54, 142.54 }, { 10 },
                              { 40, 77.46 }, { 22.476, 22.476 }, 114.92, -1 };
    const std::filesystem::path folder = std::filesystem::current_path() / "wide-sheets";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "wide.sheet")
        << "[Sheet]\nname = Wide labels\ncode = Wide\npaper = letter\norientation = landscape\n"
           "columns = 2\nrows = 1\nlabel = 120mm x 80mm\nfirst = 10mm, 10mm\npitch = 130mm, 80mm\nlines = 2\n";
    LoadTodaySheets(folder.string());
    const short k = FindSheet("Wide");
    ASSERT_GE(k, NUMLAYOUTS);
    PrintWhole(k, 0, DMORIENT_LANDSCAPE);
    PageSize page = PageOf(pdf);
    EXPECT_NEAR(page.width, 792, 0.5);
    EXPECT_NEAR(page.height, 612, 0.5);
    ExpectTodaySheet(wide, Words(pdf));
}
