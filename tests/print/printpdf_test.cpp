/*-----------------------------------------------------------------
   printpdf_test.cpp -- real pages through the PDF driver at 300 units
                        per inch, read back with poppler: the paper
                        and its orientation (pdfinfo), where every
                        line's box lies on the paper (pdftotext
                        -bbox-layout), the face chosen (pdffonts)

   Where the lines must land is a table of worked values below, in
   device units: the PDF printer has no unprintable margin, so they
   are the paper's own (a unit is 72/300 of a point). A line's box
   must start there (upright) or end there (turned) within half a
   unit.
  -----------------------------------------------------------------*/
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include <cmath>
#include <map>
#include <regex>
#include <sstream>

#include "printhelp.h"
#include "common/pdfwords.h"
#include "common/testfiles.h"

using namespace printhelp;

namespace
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

    const Sheet sheets[] = {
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

    /* Where a line must be, from the table */
    struct Place { int x, y; bool turned; int width; };

    Place PlaceOf(const Sheet& s, int r, int c, int l)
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

    struct PrintPdfTest : PdfPrinterTest
    {
        void SetUp() override
        {
            PdfPrinterTest::SetUp();
            EXPECT_EQ(stored.dmPrintQuality, PdfDpi);
        }

        /* A tail of M's for line 2 that makes it wider than its limit
           at full size but not at the smallest size tried, measured
           on the printer itself. */
        std::string LongTail(const Sheet& s)
        {
            HDC dc = GetPrinterDC();
            EXPECT_NE(dc, 0);
            auto width = [&](const std::string& text, int height) {
                LOGFONT lf = *LogFontPtr[0];
                lf.lfHeight = static_cast<short>(height);
                HFONT f = CreateFontIndirect(&lf);
                HGDIOBJ old = SelectObject(dc, f);
                int w = LOWORD(GetTextExtent(dc, text.c_str(), static_cast<int>(text.size())));
                SelectObject(dc, old);
                DeleteObject(f);
                return w;
            };
            std::string tail;
            while (width(LineName(0, 0, 2, tail), s.cell) <= s.width)
                tail += 'M';
            EXPECT_LE(width(LineName(0, 0, 2, tail), s.smallest), s.width);
            DeleteDC(dc);
            return tail;
        }

        /* Prints the layout's full sheet: every line names its label
           and line ("r1c2l3"), and line 2 must shrink. */
        std::string PrintSheet(const Sheet& s)
        {
            std::string tail = LongTail(s);
            FillNamedSheet(s.layout, tail);
            TestPrintDialogView view;
            TestAnswerPrintDialog(true, &view);
            EXPECT_EQ(PrintPage(owner, s.layout), 1);
            EXPECT_TRUE(view.seen);
            EXPECT_EQ(view.file, pdf);
            EXPECT_EQ(view.orientation, s.orientation);
            EXPECT_EQ(view.paper, s.size);
            EXPECT_TRUE(std::filesystem::exists(pdf));
            return tail;
        }
    };
}

/* Every layout: its paper and orientation, and every line's place. */
TEST_F(PrintPdfTest, EveryLayoutLandsWhereItsTablesSay)
{
    ASSERT_EQ(std::size(sheets), static_cast<size_t>(NUMLAYOUTS));
    for (const Sheet& s : sheets)
    {
        SCOPED_TRACE(testing::Message() << "layout " << BrandText[s.layout]);
        std::string tail = PrintSheet(s);

        std::string info = Shell("pdfinfo '" + pdf + "'");
        EXPECT_NE(info.find(s.paper), std::string::npos) << info;
        EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +1\n"))) << info;
        EXPECT_TRUE(std::regex_search(info, std::regex("Title: +Print1: Printing\n"))) << info;

        /* every line once, and nothing else on the page */
        auto words = Words(pdf);
        EXPECT_EQ(words.size(), s.xs.size() * s.ys.size() * static_cast<size_t>(s.lines));
        for (size_t r = 0; r < s.ys.size(); ++r)
            for (size_t c = 0; c < s.xs.size(); ++c)
                for (int l = 0; l < s.lines; ++l)
                {
                    std::string name = LineName(static_cast<int>(r), static_cast<int>(c), l, tail);
                    SCOPED_TRACE(name);
                    ASSERT_EQ(words.count(name), 1u);
                    Box b = words.find(name)->second;
                    Place p = PlaceOf(s, static_cast<int>(r), static_cast<int>(c), l);
                    if (p.turned)
                    {
                        EXPECT_NEAR(b.xMax / PdfUnit, p.x, 0.5);
                        EXPECT_NEAR(b.yMax / PdfUnit, p.y, 0.5);
                    }
                    else
                    {
                        EXPECT_NEAR(b.xMin / PdfUnit, p.x, 0.5);
                        EXPECT_NEAR(b.yMin / PdfUnit, p.y, 0.5);
                    }
                    /* no wider than its limit; the long line shrunk */
                    EXPECT_LE((b.xMax - b.xMin) / PdfUnit, p.width + 0.5);
                    double height = (b.yMax - b.yMin) / PdfUnit;
                    if (l == 2)
                        EXPECT_LT(height, s.cell - 0.5);
                    else
                        EXPECT_NEAR(height, s.cell, 0.5);
                }
    }
}

/* The variant chosen in the editor reaches the page. */
TEST_F(PrintPdfTest, BoldItalicShowsInThePdfFonts)
{
    OneFont("Liberation Serif");
    LogFontPtr[0]->lfWeight = FW_BOLD;
    LogFontPtr[0]->lfItalic = 1;
    PrintSheet(sheets[IndxQC]);
    std::string fonts = Shell("pdffonts '" + pdf + "'");
    EXPECT_NE(fonts.find("LiberationSerif-BoldItalic"), std::string::npos) << fonts;
    EXPECT_EQ(fonts.find("DejaVu"), std::string::npos) << fonts;
}

/* A cancelled Print dialog and an abandoned page leave no file. */
TEST_F(PrintPdfTest, NothingIsWrittenWhenTheJobDoesNotHappen)
{
    std::filesystem::remove(pdf);
    FillSheet(IndxQC, [](int, int) -> const char* { return "x"; });
    TestAnswerPrintDialog(false);
    EXPECT_EQ(PrintPage(owner, IndxQC), 0);
    EXPECT_FALSE(std::filesystem::exists(pdf));

    FillSheet(IndxQC, [](int p, int) -> const char* {
        return p == 5 ? "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW" : "x";
    });
    TestAnswerPrintDialog(true);
    TestAnswerMessageBox(IDOK);
    EXPECT_EQ(PrintPage(owner, IndxQC), 0);
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

/* A PDF that cannot be written whole is no sheet: the job fails,
   the reason is told and the short file goes. The full disk is a
   file-size limit on this process (RLIMIT_FSIZE, with SIGXFSZ
   ignored so that the write fails instead): 0 bytes is a disk that
   is full from the start, 2000 one that fills while the page is
   written. A file in a folder that is not there cannot start. */
TEST_F(PrintPdfTest, UnwrittenPdfIsTold)
{
    FillSheet(IndxQC, [](int p, int l) -> const char* { return "FULL DISK LABEL"; });
    struct Case { rlim_t limit; bool missingFolder; const char* reason; };
    const Case cases[] = {
        { 0,             false, "could not be written whole" },
        { 2000,          false, "could not be written whole" },
        { RLIM_INFINITY, true,  "cannot be written" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "limit " << c.limit << (c.missingFolder ? ", missing folder" : ""));
        std::string target = c.missingFolder ? (std::filesystem::current_path() / "not here" / "sheet.pdf").string() : pdf;
        SetDeviceEntry("PDF file,PDF," + target);
        std::filesystem::remove(pdf);

        struct rlimit old{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old;
        small.rlim_cur = std::min(c.limit, old.rlim_max);
        TestAnswerPrintDialog(true);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        int rc = PrintPage(owner, IndxQC);
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);

        EXPECT_EQ(rc, 0);
        EXPECT_FALSE(std::filesystem::exists(target)) << "a broken PDF was left behind";
        char why[200] = {};
        GetPrintFailure(why, sizeof why);
        EXPECT_NE(std::string(why).find("the file " + target + " " + c.reason), std::string::npos) << why;

        std::string text;
        TestAnswerMessageBox(IDOK, nullptr, &text);
        TellPrintFailure(owner);
        EXPECT_EQ(text, std::string("The sheet was not printed: ") + why + ".");
        EXPECT_TRUE(IsWindowEnabled(owner));
    }

    /* the same printer prints again once there is room */
    SetDeviceEntry("PDF file,PDF," + pdf);
    TestAnswerPrintDialog(true);
    EXPECT_EQ(PrintPage(owner, IndxQC), 1);
    EXPECT_NE(Shell("pdftotext '" + pdf + "' -").find("FULL DISK LABEL"), std::string::npos);
}

/* The PDF file win.ini names is the file written, whole: a path with
   blanks, and one longer than the 79 characters of the program's own
   copy of the entry. */
TEST_F(PrintPdfTest, TheNamedFileIsTheFileWritten)
{
    FillSheet(IndxQC, [](int p, int l) -> const char* { return p == 0 && l == 0 ? "NAMED FILE" : nullptr; });
    std::filesystem::path deep = std::filesystem::current_path() / "labels for the office" / "a folder with a rather long name"
                               / "and one more level of folders";
    std::filesystem::create_directories(deep);
    for (std::filesystem::path target : { std::filesystem::current_path() / "my sheet.pdf", deep / "sheet number one.pdf" })
    {
        SCOPED_TRACE(target.string());
        SetDeviceEntry("PDF file,PDF," + target.string());
        TestPrintDialogView view;
        TestAnswerPrintDialog(true, &view);
        EXPECT_EQ(PrintPage(owner, IndxQC), 1);
        EXPECT_EQ(view.file, target.string());
        EXPECT_NE(Shell("pdftotext '" + target.string() + "' -").find("NAMED FILE"), std::string::npos);
    }
}
