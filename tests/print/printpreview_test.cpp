/*-----------------------------------------------------------------
   printpreview_test.cpp -- the Print dialog's preview against the
                            page the job then prints: every line's
                            place, height and turn on the preview
                            device where the worked table of
                            sheetplaces.h puts it and where the PDF
                            has it (pdftotext -bbox-layout), the two
                            pages rendered coarsely, the labels'
                            outlines where the labels are on the
                            paper, a line that cannot fit, and the
                            preview's button

   The PDF printer at 300 units per inch has no unprintable margin,
   so a device unit is 72/300 of a point from the paper's corner. The
   printer's alignment moves the printed page; the preview must show
   the same move.
  -----------------------------------------------------------------*/
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "printhelp.h"
#include "sheetplaces.h"
#include "common/pdfwords.h"
#include "common/testfiles.h"

using namespace printhelp;

namespace
{
    constexpr int CoarseDpi = 30;

    /* A grey page: pdftoppm's PGM, or the preview's picture. */
    struct Grey
    {
        int width = 0, height = 0;
        std::vector<int> v;
        int At(int x, int y) const
        {
            if (x < 0 || y < 0 || x >= width || y >= height)
                return 255;
            return v[static_cast<size_t>(y) * width + x];
        }
    };

    Grey ReadPgm(const std::string& path)
    {
        Grey g;
        std::string bytes = ReadWhole(path);
        int maxval = 0, used = 0;
        if (std::sscanf(bytes.c_str(), "P5 %d %d %d%n", &g.width, &g.height, &maxval, &used) != 3 || maxval != 255)
            return Grey{};
        size_t at = static_cast<size_t>(used) + 1;
        if (bytes.size() < at + static_cast<size_t>(g.width) * g.height)
            return Grey{};
        for (size_t k = 0; k < static_cast<size_t>(g.width) * g.height; ++k)
            g.v.push_back(static_cast<unsigned char>(bytes[at + k]));
        return g;
    }

    Grey FromImage(const TestImage& img)
    {
        Grey g;
        g.width = img.width;
        g.height = img.height;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
            {
                COLORREF c = img.At(x, y);
                g.v.push_back((GetRValue(c) * 299 + GetGValue(c) * 587 + GetBValue(c) * 114) / 1000);
            }
        return g;
    }

    /* How far two pages differ: the ink (255 - grey) of the two in
       blocks of block x block pixels, b read dx pixels to the right;
       the sum of the differences over the sum of both inks, 0 for
       equal pages, 1 for pages that share no ink. */
    double Unlike(const Grey& a, const Grey& b, int block, int dx = 0)
    {
        double diff = 0, ink = 0;
        for (int by = 0; by < a.height; by += block)
            for (int bx = 0; bx < a.width; bx += block)
            {
                double ia = 0, ib = 0;
                for (int y = by; y < by + block; ++y)
                    for (int x = bx; x < bx + block; ++x)
                    {
                        ia += 255 - a.At(x, y);
                        ib += 255 - b.At(x + dx, y);
                    }
                diff += std::abs(ia - ib);
                ink += ia + ib;
            }
        return ink > 0 ? diff / ink : 0;
    }

    /* The outline of a line's writing area: the full cell at its
       place, as wide as the line may be; a turned line's area ends
       at its place, an upright one starts there. */
    RECT OutlineAt(const Sheet& s, const Place& p)
    {
        if (p.turned)
            return RECT{ p.x - p.width, p.y - s.cell, p.x, p.y };
        return RECT{ p.x, p.y, p.x + p.width, p.y + s.cell };
    }

    /* The PDF printer of PdfPrinterTest, with the alignment moving
       its pages where a test asks for one. */
    struct PrintPreviewTest : PdfPrinterTest
    {
        void TearDown() override
        {
            std::error_code ec;
            std::filesystem::remove(AlignmentIni(), ec);
            PdfPrinterTest::TearDown();
        }

        static std::filesystem::path AlignmentIni()
        {
            return std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "quenlo" / "printers.ini";
        }

        static void SetAlignment(int right, int down)
        {
            std::filesystem::create_directories(AlignmentIni().parent_path());
            WriteWhole(AlignmentIni(), "[PDF file]\noffset_x=" + std::to_string(right) + "\noffset_y=" + std::to_string(down) + "\n");
        }

        /* Opens the preview from the Print dialog, then prints; the
           file must not exist while only the preview has been shown. */
        TestPreviewView PreviewThenPrint(short k, bool* writtenBeforePrint)
        {
            std::filesystem::remove(pdf);
            TestPreviewView view;
            TestWhilePrintDialog([&] {
                view = TestPreviewFromPrintDialog(CoarseDpi);
                *writtenBeforePrint = std::filesystem::exists(pdf);
            }, true);
            EXPECT_EQ(PrintPage(owner, k), 1);
            EXPECT_TRUE(std::filesystem::exists(pdf));
            return view;
        }
    };
}

/* The preview's lines are the printed lines: for a landscape sheet
   with turned labels and a portrait Legal one, on a printer whose
   alignment moves its pages, every line's reference point, cell and
   turn on the preview device where the table of worked places puts
   it, and against the PDF within one unit; the two pages alike when
   rendered at 30 per inch. */
TEST_F(PrintPreviewTest, PreviewShowsThePageThatIsPrinted)
{
    SetAlignment(10, -5);   /* 30 units right, 15 up at 300 per inch */
    for (short k : { IndxBASF, Indx3M })
    {
        SCOPED_TRACE(testing::Message() << "layout " << BrandText[k]);
        const Sheet& s = SheetFor(k);
        FillNamedSheet(k);
        bool writtenEarly = true;
        TestPreviewView view = PreviewThenPrint(k, &writtenEarly);
        ASSERT_TRUE(view.found);
        EXPECT_FALSE(writtenEarly) << "the preview wrote the PDF";
        EXPECT_EQ(view.printer, "PDF file");
        EXPECT_EQ(view.resolution, PdfDpi);
        /* 8.5 x 300 = 2550 across a portrait page, 11 x 300 = 3300
           or 14 x 300 = 4200 along it */
        bool landscape = s.orientation == ORIENT_LANDSCAPE;
        int longSide = s.size == PAPER_LEGAL ? 4200 : 3300;
        EXPECT_EQ(view.paperWidth, landscape ? longSide : 2550);
        EXPECT_EQ(view.paperHeight, landscape ? 2550 : longSide);
        /* no margin: the printable area's corner is the paper's */
        EXPECT_EQ(view.printable.left, 0);
        EXPECT_EQ(view.printable.top, 0);
        EXPECT_EQ(view.shiftX, 30);
        EXPECT_EQ(view.shiftY, -15);
        EXPECT_EQ(view.answer, 0);
        EXPECT_TRUE(view.tooLong.empty());
        EXPECT_TRUE(view.notes.empty());
        EXPECT_FALSE(view.noteVisible);

        /* every line once, each where the table and the PDF have it */
        std::multimap<std::string, const TestPreviewLine*> previewed;
        for (const TestPreviewLine& line : view.lines)
            previewed.emplace(line.text, &line);
        auto words = Words(pdf);
        ASSERT_EQ(view.lines.size(), s.xs.size() * s.ys.size() * static_cast<size_t>(s.lines));
        for (size_t r = 0; r < s.ys.size(); ++r)
            for (size_t c = 0; c < s.xs.size(); ++c)
                for (int l = 0; l < s.lines; ++l)
                {
                    std::string name = LineName(static_cast<int>(r), static_cast<int>(c), l);
                    SCOPED_TRACE(name);
                    ASSERT_EQ(previewed.count(name), 1u);
                    ASSERT_EQ(words.count(name), 1u);
                    const TestPreviewLine& line = *previewed.find(name)->second;
                    Box b = words.find(name)->second;
                    Place p = PlaceOf(s, static_cast<int>(r), static_cast<int>(c), l);

                    /* on the preview device, before the alignment */
                    EXPECT_EQ(line.x + view.printable.left, p.x);
                    EXPECT_EQ(line.y + view.printable.top, p.y);
                    EXPECT_EQ(line.escapement, p.turned ? 1800 : 0);
                    EXPECT_EQ(line.height, s.cell);

                    /* in the PDF, moved by the alignment */
                    double x = line.x + view.printable.left + view.shiftX;
                    double y = line.y + view.printable.top + view.shiftY;
                    Point2 at = ReferencePoint(b, PdfUnit, p.turned);
                    EXPECT_NEAR(at.x, x, 1.0);
                    EXPECT_NEAR(at.y, y, 1.0);
                    EXPECT_NEAR((b.yMax - b.yMin) / PdfUnit, line.height, 1.0);
                    EXPECT_NEAR((b.xMax - b.xMin) / PdfUnit, line.width, 1.0);
                }
        /* BASF prints its first row turned, 3 labels of 7 lines; 3M
           nothing */
        int turnedLines = 0;
        for (const TestPreviewLine& line : view.lines)
            turnedLines += line.escapement == 1800;
        EXPECT_EQ(turnedLines, k == IndxBASF ? 3 * 7 : 0);

        /* the pages rendered coarsely, outlines left out */
        std::string stem = (std::filesystem::current_path() / "coarse").string();
        Shell("pdftoppm -gray -r " + std::to_string(CoarseDpi) + " -singlefile '" + pdf + "' '" + stem + "'");
        Grey printed = ReadPgm(stem + ".pgm");
        Grey shown = FromImage(view.page);
        ASSERT_GT(printed.width, 0);
        EXPECT_EQ(shown.width, printed.width);
        EXPECT_EQ(shown.height, printed.height);
        /* the renderers differ a little at the edges of the glyphs
           (0.13 to 0.17 here); a page moved by a tenth of an inch (3
           pixels) differs by 0.4 and more */
        EXPECT_LT(Unlike(printed, shown, 2), 0.22);
        EXPECT_GT(Unlike(printed, shown, 2, 3), 0.35);
        /* and the page has text to compare */
        long dark = 0;
        for (int g : printed.v)
            dark += g < 200;
        EXPECT_GT(dark, 100);
    }
}

/* The outlines stand where the labels are on the paper: the layout's
   tables alone, without the alignment that moved the text, one box
   per line of every position, numbered as the editor numbers them. */
TEST_F(PrintPreviewTest, OutlinesAreTheLabelsOnThePaper)
{
    SetAlignment(10, -5);
    short k = IndxBASF;
    /* one label filled: every position is outlined all the same */
    FillSheet(k, [](int p, int) -> const char* { return p == 4 ? "x" : nullptr; });
    bool writtenEarly = true;
    TestPreviewView view = PreviewThenPrint(k, &writtenEarly);
    ASSERT_TRUE(view.found);
    ASSERT_EQ(view.outlines.size(), static_cast<size_t>(6 * 7));

    /* BASF from the table: pitch 77, cell 46, lines 712 wide; xs
       775, 1637, 2499, ys 966, 1565; row 0 turned, its lines
       climbing from 966 and ending 712 to the right of their column.
       Three boxes worked out in full:
         position 1 line 0, turned: ends at (775 + 712, 966) =
           (1487, 966), so 775..1487 across, 966 - 46 = 920..966 down
         position 3 line 6, turned: ends at (2499 + 712, 966 - 77 x 6)
           = (3211, 504): 2499..3211, 458..504
         position 5 line 0, upright: starts at (1637, 1565):
           1637..1637 + 712 = 2349, 1565..1565 + 46 = 1611 */
    const Sheet& s = SheetFor(k);
    struct Worked { int position, line; RECT rc; };
    const Worked worked[] = {
        { 1, 0, { 775, 920, 1487, 966 } },
        { 3, 6, { 2499, 458, 3211, 504 } },
        { 5, 0, { 1637, 1565, 2349, 1611 } },
    };
    int workedSeen = 0;
    std::map<int, int> perPosition;
    for (const TestPreviewBox& b : view.outlines)
    {
        SCOPED_TRACE(testing::Message() << "position " << b.position << " line " << b.line);
        EXPECT_EQ(b.position, b.row * 3 + b.column + 1);
        ++perPosition[b.position];
        RECT want = OutlineAt(s, PlaceOf(s, b.row, b.column, b.line));
        for (const Worked& w : worked)
            if (w.position == b.position && w.line == b.line)
            {
                ++workedSeen;
                want = w.rc;
            }
        EXPECT_EQ(b.rc.left, want.left);
        EXPECT_EQ(b.rc.top, want.top);
        EXPECT_EQ(b.rc.right, want.right);
        EXPECT_EQ(b.rc.bottom, want.bottom);
    }
    EXPECT_EQ(workedSeen, 3);
    EXPECT_EQ(perPosition.size(), 6u);
    for (const auto& [position, count] : perPosition)
        EXPECT_EQ(count, 7) << position;

    /* the one line drawn, at position 5's line 0 (1637, 1565), lies
       off its outline by the alignment alone: 30 right, 15 up */
    ASSERT_EQ(view.lines.size(), 7u);
    const TestPreviewLine& first = view.lines[0];
    EXPECT_EQ(first.x + view.printable.left + view.shiftX, 1667);
    EXPECT_EQ(first.y + view.printable.top + view.shiftY, 1550);

    /* the outlines are drawn on the marked picture only */
    int bluish = 0, bluishPlain = 0;
    for (int y = 0; y < view.marked.height; ++y)
        for (int x = 0; x < view.marked.width; ++x)
        {
            COLORREF m = view.marked.At(x, y), p = view.page.At(x, y);
            bluish += GetBValue(m) > GetRValue(m) + 20;
            bluishPlain += GetBValue(p) > GetRValue(p) + 20;
        }
    EXPECT_GT(bluish, 100);
    EXPECT_EQ(bluishPlain, 0);

    /* 100 %: the screen's own pixels per inch */
    ASSERT_GT(view.screenDpi, 0);
    EXPECT_NEAR(view.actualScale, view.screenDpi / PdfDpi, 1e-3);
}

/* A line that cannot be made to fit: the preview draws the page all
   the same, marks the line and shows the message; the job then
   refuses the page, as it always has. */
TEST_F(PrintPreviewTest, TooLongLineIsMarkedBesideThePage)
{
    short k = IndxQC;
    FillSheet(k, [](int p, int l) -> const char* {
        if (p == 3 && l == 1)
            return "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW";
        return "x";
    });
    std::filesystem::remove(pdf);
    TestPreviewView view;
    TestWhilePrintDialog([&] { view = TestPreviewFromPrintDialog(CoarseDpi); }, true);
    std::string text;
    TestAnswerMessageBox(IDOK, nullptr, &text);
    EXPECT_EQ(PrintPage(owner, k), 0);
    EXPECT_FALSE(std::filesystem::exists(pdf));
    EXPECT_EQ(text, szTooLong);

    ASSERT_TRUE(view.found);
    EXPECT_EQ(view.answer, 1);
    ASSERT_EQ(view.tooLong.size(), 1u);
    EXPECT_EQ(view.tooLong[0].position, 4);
    EXPECT_EQ(view.tooLong[0].line, 1);
    /* QC from the table: pitch 67, cell 40, lines 749 wide; position
       4 is row 1, column 1, so its line 1 starts at (xs 1339, ys 1197
       + 67 = 1264); no margin, no alignment */
    EXPECT_EQ(view.tooLong[0].rc.left, 1339);
    EXPECT_EQ(view.tooLong[0].rc.top, 1264);
    EXPECT_EQ(view.tooLong[0].rc.right, 1339 + 749);
    EXPECT_EQ(view.tooLong[0].rc.bottom, 1264 + 40);
    ASSERT_EQ(view.notes.size(), 1u);
    EXPECT_EQ(view.notes[0], szTooLong);
    EXPECT_TRUE(view.noteVisible);
    EXPECT_EQ(view.noteShown, szTooLong);
    /* the rest of the page is there: every line of the six labels */
    EXPECT_EQ(view.lines.size(), static_cast<size_t>(6 * 8));
}

/* The Print dialog offers the preview by a button with a key of its
   own; a Print dialog opened for anything else has none. */
TEST_F(PrintPreviewTest, PrintDialogHasThePreviewButton)
{
    FillNamedSheet(IndxQC);
    TestPreviewButton button;
    TestWhilePrintDialog([&] { button = TestReadPreviewButton(); }, false);
    EXPECT_EQ(PrintPage(owner, IndxQC), 0);
    ASSERT_TRUE(button.found);
    EXPECT_EQ(button.text, "Pre&view");
    EXPECT_EQ(button.shortcut, "Alt+V");
    for (const std::string& other : button.others)
        EXPECT_NE(other, "Alt+V");

    TestPreviewButton none;
    TestWhilePrintDialog([&] { none = TestReadPreviewButton(); }, false);
    EXPECT_EQ(PaperSetUp(owner, DMORIENT_PORTRAIT, DMPAPER_LETTER), 0);
    EXPECT_FALSE(none.found);
}

/* The columns and rows as printed (the first kept on the printable
   area) and as on the paper, on the 100-per-inch page of the worked
   examples with a printing offset of 25 x 25. */
TEST(SheetColumnsRowsTest, PrintedAndOnThePaper)
{
    /* the line pitch of both layouts here: QC trunc(850 x 0.0266 =
       22.61) = 22, VERBATIM trunc(850 x 0.0265 = 22.525) = 22; the
       cell trunc(22 x 0.6 = 13.2) = 13 */
    auto page = [] {
        PAGEMETRICS pm{};
        pm.pt = POINT{ 850, 1100 };
        pm.offpt = POINT{ 25, 25 };
        pm.NLD = 22;
        pm.CH = 13;
        return pm;
    };
    struct Case { short k; int xs[2], ys[3], paperXs[2], paperYs[3]; };
    const Case cases[] = {
        /* QC: Xs 118, 421, Ys 71, 374, 677; on the paper 25 further */
        { IndxQC, { 118, 421 }, { 71, 374, 677 }, { 143, 446 }, { 96, 399, 702 } },
    };
    for (const Case& c : cases)
    {
        PAGEMETRICS pm = page();
        int Xs[5], Ys[5];
        SheetColumnsRows(c.k, &pm, FALSE, Xs, Ys);
        for (int j = 0; j < 2; ++j)
            EXPECT_EQ(Xs[j], c.xs[j]);
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(Ys[j], c.ys[j]);
        SheetColumnsRows(c.k, &pm, TRUE, Xs, Ys);
        for (int j = 0; j < 2; ++j)
            EXPECT_EQ(Xs[j], c.paperXs[j]);
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(Ys[j], c.paperYs[j]);
    }

    /* VERBATIM's first row computes to -1 on the printable area
       (850 x 0.0427 - 25 - 13 = -1.705) and is kept at 0 there; on
       the paper it is trunc(23.295) = 23 */
    PAGEMETRICS pm = page();
    int Xs[5], Ys[5];
    SheetColumnsRows(IndxVERBATIM, &pm, FALSE, Xs, Ys);
    EXPECT_EQ(Ys[0], 0);
    SheetColumnsRows(IndxVERBATIM, &pm, TRUE, Xs, Ys);
    EXPECT_EQ(Ys[0], 23);
}
