/*-----------------------------------------------------------------
   printpreview_test.cpp -- the Print dialog's preview against the
                            page the job then prints: every line's
                            place, height and turn on the preview
                            device against pdftotext -bbox of the
                            PDF, the two pages rendered coarsely, the
                            labels' outlines where the tables put
                            them, a line that cannot fit, and the
                            preview's button

   The PDF printer at 300 units per inch has no unprintable margin,
   so a device unit is 72/300 of a point from the paper's corner. The
   printer's alignment moves the printed page; the preview must show
   the same move.
  -----------------------------------------------------------------*/
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>

#include "printhelp.h"
#include "common/testfiles.h"

using namespace printhelp;

namespace
{
    constexpr int Dpi = 300;
    constexpr double Unit = 72.0 / Dpi;   /* points per device unit */
    constexpr int CoarseDpi = 30;

    int Trunc(double v) { return static_cast<int>(v); }

    struct Box { double xMin, yMin, xMax, yMax; };

    /* Every word of the PDF with its box, in points, as
       pdftotext -bbox gives them. */
    std::multimap<std::string, Box> BboxWords(const std::string& pdf)
    {
        std::multimap<std::string, Box> out;
        std::string html = Shell("pdftotext -bbox '" + pdf + "' -");
        std::regex word("<word xMin=\"([0-9.-]+)\" yMin=\"([0-9.-]+)\" xMax=\"([0-9.-]+)\" yMax=\"([0-9.-]+)\">([^<]*)</word>");
        for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator(); ++it)
        {
            const std::smatch& m = *it;
            out.emplace(m[5].str(), Box{ std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]) });
        }
        return out;
    }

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

    /* Where the sheet's label positions are on the paper, with no
       printable area and no alignment: the first column and row
       straight from the tables. */
    struct Sheet { int NLD, CH, Xs[5], Ys[5]; };

    Sheet SheetOnPaper(short k, int ptx)
    {
        Sheet s{};
        s.NLD = Trunc(ptx * static_cast<double>(ToNextLineF[k]));
        s.CH = Trunc(s.NLD * static_cast<double>(0.6f));
        s.Xs[0] = Trunc(ptx * static_cast<double>(LeftM1[k]));
        s.Ys[0] = Trunc(ptx * static_cast<double>(TopToL1F[k]) - s.CH);
        for (int j = 1; j < 5; ++j)
        {
            s.Xs[j] = Trunc(ptx * static_cast<double>(NextLeft[k]) + s.Xs[j - 1]);
            s.Ys[j] = Trunc(ptx * static_cast<double>(NextFirstLine[k]) + s.Ys[j - 1]);
        }
        return s;
    }

    std::string NameOf(int p, int l) { return "p" + std::to_string(p + 1) + "l" + std::to_string(l); }

    struct PrintPreviewTest : ::testing::Test
    {
        HWND owner = 0;
        std::string pdf;

        void SetUp() override
        {
            pdf = (std::filesystem::current_path() / "sheet.pdf").string();
            SetDeviceEntry("PDF file,PDF," + pdf);
            DEVMODE in{}, out{};
            in.dmFields = DM_PRINTQUALITY;
            in.dmPrintQuality = Dpi;
            ASSERT_TRUE(StorePdfSettings(pdf, in, &out));
            OneFont("DejaVu Sans");
            owner = MakeOwner();
        }

        void TearDown() override
        {
            DestroyWindow(owner);
            ReleaseLabelStore();
            RemoveWinIni();
            std::error_code ec;
            std::filesystem::remove(AlignmentIni(), ec);
            TestPump();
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

        /* Every line of every position names itself ("p4l2"). */
        void FillNamed(short k)
        {
            FillSheet(k, [](int p, int l) -> const char* {
                static std::string text;
                text = NameOf(p, l);
                return text.c_str();
            });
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
   turn on the preview device against the PDF within one unit, and
   the two pages alike when rendered at 30 per inch. */
TEST_F(PrintPreviewTest, PreviewShowsThePageThatIsPrinted)
{
    SetAlignment(10, -5);   /* 30 units right, 15 up at 300 per inch */
    for (short k : { IndxBASF, Indx3M })
    {
        SCOPED_TRACE(testing::Message() << "layout " << BrandText[k]);
        FillNamed(k);
        bool writtenEarly = true;
        TestPreviewView view = PreviewThenPrint(k, &writtenEarly);
        ASSERT_TRUE(view.found);
        EXPECT_FALSE(writtenEarly) << "the preview wrote the PDF";
        EXPECT_EQ(view.printer, "PDF file");
        EXPECT_EQ(view.resolution, Dpi);
        bool landscape = Orientation[k] == ORIENT_LANDSCAPE;
        int longSide = PaperSize[k] == PAPER_LEGAL ? 14 * Dpi : 11 * Dpi;
        EXPECT_EQ(view.paperWidth, landscape ? longSide : 2550);
        EXPECT_EQ(view.paperHeight, landscape ? 2550 : longSide);
        EXPECT_EQ(view.shiftX, 30);
        EXPECT_EQ(view.shiftY, -15);
        EXPECT_EQ(view.answer, 0);
        EXPECT_TRUE(view.tooLong.empty());
        EXPECT_TRUE(view.notes.empty());
        EXPECT_FALSE(view.noteVisible);

        /* every line once, each where the PDF has it */
        auto words = BboxWords(pdf);
        ASSERT_EQ(view.lines.size(), static_cast<size_t>(NumPositions(k) * NumFullSpaces[k]));
        int CH = Trunc(Trunc(2550 * static_cast<double>(ToNextLineF[k])) * static_cast<double>(0.6f));
        for (const TestPreviewLine& line : view.lines)
        {
            SCOPED_TRACE(line.text);
            ASSERT_EQ(words.count(line.text), 1u);
            Box b = words.find(line.text)->second;
            double x = line.x + view.printable.left + view.shiftX;
            double y = line.y + view.printable.top + view.shiftY;
            bool turned = line.escapement == 1800;
            EXPECT_TRUE(line.escapement == 0 || turned) << line.escapement;
            if (turned)
            {
                EXPECT_NEAR(b.xMax / Unit, x, 1.0);
                EXPECT_NEAR(b.yMax / Unit, y, 1.0);
            }
            else
            {
                EXPECT_NEAR(b.xMin / Unit, x, 1.0);
                EXPECT_NEAR(b.yMin / Unit, y, 1.0);
            }
            EXPECT_EQ(line.height, CH);
            EXPECT_NEAR((b.yMax - b.yMin) / Unit, line.height, 1.0);
            EXPECT_NEAR((b.xMax - b.xMin) / Unit, line.width, 1.0);
        }
        /* BASF prints its first row turned; 3M nothing */
        int turnedLines = 0;
        for (const TestPreviewLine& line : view.lines)
            turnedLines += line.escapement == 1800;
        EXPECT_EQ(turnedLines, k == IndxBASF ? Ncols[k] * NumFullSpaces[k] : 0);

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

    /* BASF on the 8.5-inch side of 2550: NLD trunc(77.78) = 77, CH
       trunc(46.2) = 46, width limit trunc(712.47) = 712; row 0
       turned, its lines climbing */
    Sheet s = SheetOnPaper(k, 2550);
    ASSERT_EQ(s.NLD, 77);
    ASSERT_EQ(s.CH, 46);
    int limit = 712;
    std::map<int, int> perPosition;
    for (const TestPreviewBox& b : view.outlines)
    {
        SCOPED_TRACE(testing::Message() << "position " << b.position << " line " << b.line);
        EXPECT_EQ(b.position, b.row * 3 + b.column + 1);
        ++perPosition[b.position];
        RECT want;
        if (b.row == 0)
        {
            int x = s.Xs[b.column] + Trunc(2550 * static_cast<double>(0.2794f));
            int y = s.Ys[0] - s.NLD * b.line;
            want = RECT{ x - limit, y - s.CH, x, y };
        }
        else
        {
            int y = s.Ys[b.row] + s.NLD * b.line;
            want = RECT{ s.Xs[b.column], y, s.Xs[b.column] + limit, y + s.CH };
        }
        EXPECT_EQ(b.rc.left, want.left);
        EXPECT_EQ(b.rc.top, want.top);
        EXPECT_EQ(b.rc.right, want.right);
        EXPECT_EQ(b.rc.bottom, want.bottom);
    }
    EXPECT_EQ(perPosition.size(), 6u);
    for (const auto& [position, count] : perPosition)
        EXPECT_EQ(count, 7) << position;

    /* the one line drawn lies off its outline by the alignment alone */
    ASSERT_EQ(view.lines.size(), 7u);
    const TestPreviewLine& first = view.lines[0];
    EXPECT_EQ(first.x + view.printable.left + view.shiftX, s.Xs[1] + 30);
    EXPECT_EQ(first.y + view.printable.top + view.shiftY, s.Ys[1] - 15);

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
    EXPECT_NEAR(view.actualScale, view.screenDpi / Dpi, 1e-3);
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
    /* QC at 300: NLD 67, CH 40, width trunc(749.96) = 749;
       position 4 is row 1, column 1; no margin, no alignment */
    Sheet s = SheetOnPaper(k, 2550);
    EXPECT_EQ(view.tooLong[0].rc.left, s.Xs[1]);
    EXPECT_EQ(view.tooLong[0].rc.top, s.Ys[1] + s.NLD);
    EXPECT_EQ(view.tooLong[0].rc.right - view.tooLong[0].rc.left, Trunc(2550 * static_cast<double>(0.2941f)));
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
    FillNamed(IndxQC);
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
    struct Case { short k; int xs[2], ys[3], paperXs[2], paperYs[3]; };
    const Case cases[] = {
        /* QC: Xs 118, 421, Ys 71, 374, 677; on the paper 25 further */
        { IndxQC, { 118, 421 }, { 71, 374, 677 }, { 143, 446 }, { 96, 399, 702 } },
    };
    for (const Case& c : cases)
    {
        PAGEMETRICS pm{};
        pm.pt = POINT{ 850, 1100 };
        pm.offpt = POINT{ 25, 25 };
        pm.NLD = static_cast<short>(Trunc(850 * static_cast<double>(ToNextLineF[c.k])));
        pm.CH = static_cast<short>(Trunc(pm.NLD * static_cast<double>(0.6f)));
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
    PAGEMETRICS pm{};
    pm.pt = POINT{ 850, 1100 };
    pm.offpt = POINT{ 25, 25 };
    pm.NLD = static_cast<short>(Trunc(850 * static_cast<double>(ToNextLineF[IndxVERBATIM])));
    pm.CH = static_cast<short>(Trunc(pm.NLD * static_cast<double>(0.6f)));
    int Xs[5], Ys[5];
    SheetColumnsRows(IndxVERBATIM, &pm, FALSE, Xs, Ys);
    EXPECT_EQ(Ys[0], 0);
    SheetColumnsRows(IndxVERBATIM, &pm, TRUE, Xs, Ys);
    EXPECT_EQ(Ys[0], 23);
}
