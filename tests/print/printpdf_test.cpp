/*-----------------------------------------------------------------
   printpdf_test.cpp -- real pages through the PDF driver at 300 units
                        per inch, read back with poppler: the paper
                        and its orientation (pdfinfo), where every
                        line's box lies on the paper (pdftotext
                        -bbox-layout), the face chosen (pdffonts)

   Where a line must land is worked out here from the layout tables:
   trunc of the exact products, the first column and row kept at 0
   or more. The PDF
   printer has no unprintable margin, so device units are the
   paper's own: a unit is 72/300 of a point. A line's box must start
   there (upright) or end there (turned) within half a unit.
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
    constexpr int Dpi = 300;
    constexpr double Unit = 72.0 / Dpi;   /* points per device unit */


    int Trunc(double v) { return static_cast<int>(v); }

    /* Where line l of the label in row r, column c must be drawn, in
       device units on the paper, and whether it is turned. */
    struct Place { int x, y; bool turned; int limit; };

    Place PlaceOf(short k, int ptx, int r, int c, int l)
    {
        int NLD = Trunc(ptx * static_cast<double>(ToNextLineF[k]));
        int CH = Trunc(NLD * static_cast<double>(0.6f));
        int Xs[5], Ys[5];
        Xs[0] = std::max(0, Trunc(ptx * static_cast<double>(LeftM1[k])));
        Ys[0] = std::max(0, Trunc(ptx * static_cast<double>(TopToL1F[k]) - CH));
        for (int j = 1; j < 5; ++j)
        {
            Xs[j] = Trunc(ptx * static_cast<double>(NextLeft[k]) + Xs[j - 1]);
            Ys[j] = Trunc(ptx * static_cast<double>(NextFirstLine[k]) + Ys[j - 1]);
        }
        int limit = Trunc(ptx * static_cast<double>(LineWidthLimit(k, static_cast<short>(l))));
        bool turned = (k == IndxBASF || k == IndxMGM) ? r == 0
                    : k == IndxMEMOREX ? l >= 13
                    : (k == IndxKODAK || k == IndxVERBATIM || k == IndxBONUS) ? l == 10
                    : false;
        Place p{ Xs[c], Ys[r] + NLD * l, turned, limit };
        if (turned)
            switch (k)
            {
            case IndxBASF:
            case IndxMGM:      p.x = Xs[c] + Trunc(ptx * static_cast<double>(0.2794f)); p.y = Ys[r] - NLD * l; break;
            case IndxVERBATIM: p.x = Xs[c] + Trunc(ptx * static_cast<double>(0.2647f)); break;
            case IndxBONUS:    p.x = Xs[c] + Trunc(limit * static_cast<double>(0.9f)); break;
            case IndxMEMOREX:  p.x = Xs[c] + Trunc(limit * static_cast<double>(0.95f)); p.y += NLD / 2; break;
            case IndxKODAK:    p.x = Xs[c] + Trunc(ptx * static_cast<double>(0.25f)); break;
            }
        return p;
    }

    struct PrintPdfTest : ::testing::Test
    {
        HWND owner = 0;
        std::string pdf;

        void SetUp() override
        {
            pdf = (std::filesystem::current_path() / "sheet.pdf").string();
            SetDeviceEntry("PDF file,PDF," + pdf);
            /* the PDF printer's resolution, as the driver stores it */
            DEVMODE in{}, out{};
            in.dmFields = DM_PRINTQUALITY;
            in.dmPrintQuality = Dpi;
            ASSERT_TRUE(StorePdfSettings(pdf, in, &out));
            EXPECT_EQ(out.dmPrintQuality, Dpi);
            OneFont("DejaVu Sans");
            owner = MakeOwner();
        }

        void TearDown() override
        {
            DestroyWindow(owner);
            ReleaseLabelStore();
            RemoveWinIni();
            TestPump();
        }

        /* A tail of M's for line 2 that makes it wider than its limit
           at full size but not at the smallest size tried, measured
           on the printer itself. */
        std::string LongTail(short k)
        {
            int ptx = 2550;
            int NLD = Trunc(ptx * static_cast<double>(ToNextLineF[k]));
            int limit = Trunc(ptx * static_cast<double>(LineWidthLimit(k, 2)));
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
            while (width("r0c0l2" + tail, Trunc(NLD * static_cast<double>(0.6f))) <= limit)
                tail += 'M';
            EXPECT_LE(width("r0c0l2" + tail, Trunc(NLD * (static_cast<double>(0.55f) - 4 * static_cast<double>(0.05f)))), limit);
            DeleteDC(dc);
            return tail;
        }

        std::string NameOf(int r, int c, int l, const std::string& tail)
        {
            return "r" + std::to_string(r) + "c" + std::to_string(c) + "l" + std::to_string(l) + (l == 2 ? tail : "");
        }

        /* Prints the layout's full sheet: every line names its label
           and line ("r1c2l3"), and line 2 must shrink. */
        std::string PrintSheet(short k)
        {
            std::filesystem::remove(pdf);
            std::string tail = LongTail(k);
            std::vector<std::string> texts;
            FillSheet(k, [&](int p, int l) -> const char* {
                static std::string text;
                text = NameOf(p / Ncols[k], p % Ncols[k], l, tail);
                return text.c_str();
            });
            TestPrintDialogView view;
            TestAnswerPrintDialog(true, &view);
            EXPECT_EQ(PrintPage(owner, k), 1);
            EXPECT_TRUE(view.seen);
            EXPECT_EQ(view.file, pdf);
            EXPECT_EQ(view.orientation, Orientation[k]);
            EXPECT_EQ(view.paper, PaperSize[k]);
            EXPECT_TRUE(std::filesystem::exists(pdf));
            return tail;
        }
    };
}

/* Every layout: its paper and orientation, and every line's place. */
TEST_F(PrintPdfTest, EveryLayoutLandsWhereItsTablesSay)
{
    for (short k = 0; k < NUMLAYOUTS; ++k)
    {
        SCOPED_TRACE(testing::Message() << "layout " << BrandText[k]);
        std::string tail = PrintSheet(k);

        std::string info = Shell("pdfinfo '" + pdf + "'");
        bool landscape = Orientation[k] == ORIENT_LANDSCAPE;
        const char* size = PaperSize[k] == PAPER_LEGAL ? (landscape ? "1008 x 612 pts" : "612 x 1008 pts")
                                                       : (landscape ? "792 x 612 pts" : "612 x 792 pts");
        EXPECT_NE(info.find(size), std::string::npos) << info;
        EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +1\n"))) << info;
        EXPECT_TRUE(std::regex_search(info, std::regex("Title: +Print1: Printing\n"))) << info;

        int ptx = 2550;   /* the 8.5-inch side at 300 per inch */
        auto words = Words(pdf);
        int checked = 0;
        for (int r = 0; r < Nrows[k]; ++r)
            for (int c = 0; c < Ncols[k]; ++c)
                for (int l = 0; l < NumFullSpaces[k]; ++l)
                {
                    std::string name = NameOf(r, c, l, tail);
                    SCOPED_TRACE(name);
                    ASSERT_EQ(words.count(name), 1u);
                    Box b = words.find(name)->second;
                    Place p = PlaceOf(k, ptx, r, c, l);
                    if (p.turned)
                    {
                        EXPECT_NEAR(b.xMax / Unit, p.x, 0.5);
                        EXPECT_NEAR(b.yMax / Unit, p.y, 0.5);
                    }
                    else
                    {
                        EXPECT_NEAR(b.xMin / Unit, p.x, 0.5);
                        EXPECT_NEAR(b.yMin / Unit, p.y, 0.5);
                    }
                    /* no wider than its limit; the long line shrunk */
                    EXPECT_LE((b.xMax - b.xMin) / Unit, p.limit + 0.5);
                    int CH = Trunc(Trunc(ptx * static_cast<double>(ToNextLineF[k])) * static_cast<double>(0.6f));
                    double height = (b.yMax - b.yMin) / Unit;
                    if (l == 2)
                        EXPECT_LT(height, CH - 0.5);
                    else
                        EXPECT_NEAR(height, CH, 0.5);
                    ++checked;
                }
        EXPECT_EQ(checked, NumPositions(k) * NumFullSpaces[k]);
    }
}

/* The variant chosen in the editor reaches the page. */
TEST_F(PrintPdfTest, BoldItalicShowsInThePdfFonts)
{
    OneFont("Liberation Serif");
    LogFontPtr[0]->lfWeight = FW_BOLD;
    LogFontPtr[0]->lfItalic = 1;
    PrintSheet(IndxQC);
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
