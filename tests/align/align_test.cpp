/*-----------------------------------------------------------------
   align_test.cpp -- a printer's alignment: real PDF jobs at 300
                     units per inch moved by the printer's offsets,
                     the offsets kept in printers.ini, the Print
                     dialog's Alignment page, the alignment test page

   An offset of n hundredths of an inch is n x 3 device units at 300
   per inch, and a unit is 72/300 of a point on the paper (PdfUnit);
   the PDF printer has no unprintable margin, so device units are the
   paper's own.
  -----------------------------------------------------------------*/
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>
#include <regex>

#include "common/pdfwords.h"
#include "common/testfiles.h"
#include "print/printhelp.h"

using namespace printhelp;

namespace
{
    std::filesystem::path PrintersIni()
    {
        return std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "quenlo" / "printers.ini";
    }

    void WritePrintersIni(const std::string& text)
    {
        std::filesystem::create_directories(PrintersIni().parent_path());
        WriteWhole(PrintersIni(), text);
    }

    std::string ReadPrintersIni()
    {
        return ReadWhole(PrintersIni());
    }

    /* The gray value (0 black, 255 white) of each pixel of a
       binary PGM. */
    struct Gray
    {
        int width = 0, height = 0;
        std::vector<unsigned char> px;
        int At(int x, int y) const { return px.at(static_cast<size_t>(y) * width + x); }
    };

    Gray ReadPgm(const std::string& path)
    {
        Gray g;
        std::ifstream in(path, std::ios::binary);
        std::string magic;
        int maxval = 0;
        in >> magic >> g.width >> g.height >> maxval;
        in.get();
        if (magic != "P5" || maxval != 255)
            return Gray{};
        g.px.resize(static_cast<size_t>(g.width) * g.height);
        in.read(reinterpret_cast<char*>(g.px.data()), static_cast<std::streamsize>(g.px.size()));
        return g;
    }

    struct AlignTest : PdfPrinterTest
    {
        void TearDown() override
        {
            PdfPrinterTest::TearDown();
            std::error_code ec;
            std::filesystem::remove(PrintersIni(), ec);
        }

        /* The layout's full sheet through the program's PrintPage and
           the Print dialog, every line naming its label and line
           ("r1c2l3"); view receives what the Alignment page showed. */
        std::multimap<std::string, Box> PrintSheet(short k, TestAlignmentView* view)
        {
            FillNamedSheet(k);
            TestWhilePrintDialog([view] { *view = TestReadAlignmentPage(); }, true);
            EXPECT_EQ(PrintPage(owner, k), 1);
            EXPECT_TRUE(std::filesystem::exists(pdf));
            return Words(pdf);
        }

        /* What the Alignment page shows when the Print dialog opens;
           the dialog is cancelled. */
        TestAlignmentView ShownOnOpening()
        {
            TestAlignmentView view;
            PRINTDLG pd{};
            pd.lStructSize = 52;
            pd.Flags = PD_RETURNDC;
            TestWhilePrintDialog([&view] { view = TestReadAlignmentPage(); }, false);
            EXPECT_FALSE(PrintDlg(&pd));
            return view;
        }

        /* Opens the Print dialog, sets the offsets, accepts it. */
        void AcceptWith(int right, int down)
        {
            PRINTDLG pd{};
            pd.lStructSize = 52;
            pd.Flags = PD_RETURNDC;
            TestWhilePrintDialog([=] { TestSetAlignmentPage(right, down); }, true);
            ASSERT_TRUE(PrintDlg(&pd));
            DeleteDC(pd.hDC);
        }
    };
}

/* Every line of a sheet lands exactly the printer's offsets away from
   where it lands on a printer without an entry, upright and turned,
   on a portrait and a landscape sheet. */
TEST_F(AlignTest, TheOffsetsMoveEveryLineOfAJob)
{
    struct Case { short layout; int right, down; };
    const Case cases[] = {
        { IndxQC,   25, -10 },
        { IndxBASF, -40, 15 },
    };
    /* another printer's entry must not reach this one */
    const std::string other = "[Office Laser]\noffset_x=50\noffset_y=40\n";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "layout " << BrandText[c.layout] << " offsets " << c.right << "," << c.down);
        WritePrintersIni(other);
        TestAlignmentView view;
        auto plain = PrintSheet(c.layout, &view);
        EXPECT_TRUE(view.found);
        EXPECT_EQ(view.right, 0);
        EXPECT_EQ(view.down, 0);
        EXPECT_EQ(plain.size(), static_cast<size_t>(NumPositions(c.layout) * NumFullSpaces[c.layout]));

        std::string ini = other + "\n[PDF file]\noffset_x=" + std::to_string(c.right)
                        + "\noffset_y=" + std::to_string(c.down) + "\n";
        WritePrintersIni(ini);
        auto moved = PrintSheet(c.layout, &view);
        EXPECT_EQ(view.right, c.right);
        EXPECT_EQ(view.down, c.down);
        /* accepting without a change leaves the file as it was */
        EXPECT_EQ(ReadPrintersIni(), ini);

        double dx = c.right * 3 * PdfUnit, dy = c.down * 3 * PdfUnit;
        ASSERT_EQ(moved.size(), plain.size());
        for (const auto& [name, b] : plain)
        {
            SCOPED_TRACE(name);
            ASSERT_EQ(moved.count(name), 1u);
            Box m = moved.find(name)->second;
            EXPECT_NEAR(m.xMin - b.xMin, dx, 0.01);
            EXPECT_NEAR(m.yMin - b.yMin, dy, 0.01);
            EXPECT_NEAR(m.xMax - b.xMax, dx, 0.01);
            EXPECT_NEAR(m.yMax - b.yMax, dy, 0.01);
        }
    }
}

/* A device context made by CreateDC moves its page too, while the
   printer's own paper and margins are answered unchanged. */
TEST_F(AlignTest, CreateDCMovesThePageAndKeepsThePrintersMetrics)
{
    for (bool withOffsets : { false, true })
    {
        SCOPED_TRACE(withOffsets ? "offsets 25, -10" : "no entry");
        if (withOffsets)
            WritePrintersIni("[PDF file]\noffset_x=25\noffset_y=-10\n");
        std::filesystem::remove(pdf);
        HDC dc = CreateDC("PDF", "PDF file", pdf.c_str(), nullptr);
        ASSERT_NE(dc, 0);
        POINT size{}, offset{ -1, -1 };
        EXPECT_GT(Escape(dc, GETPHYSPAGESIZE, 0, nullptr, &size), 0);
        EXPECT_GT(Escape(dc, GETPRINTINGOFFSET, 0, nullptr, &offset), 0);
        EXPECT_EQ(size.x, 2550);
        EXPECT_EQ(size.y, 3300);
        EXPECT_EQ(offset.x, 0);
        EXPECT_EQ(offset.y, 0);

        LOGFONT lf = *LogFontPtr[0];
        lf.lfHeight = 60;
        HFONT font = CreateFontIndirect(&lf);
        HGDIOBJ old = SelectObject(dc, font);
        ASSERT_GT(Escape(dc, STARTDOC, 4, "mark", nullptr), 0);
        TextOut(dc, 600, 900, "MARK", 4);
        ASSERT_GT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
        SelectObject(dc, old);
        DeleteObject(font);
        DeleteDC(dc);

        auto words = Words(pdf);
        ASSERT_EQ(words.count("MARK"), 1u);
        Box b = words.find("MARK")->second;
        EXPECT_NEAR(b.xMin / PdfUnit, withOffsets ? 600 + 75 : 600, 0.5);
        EXPECT_NEAR(b.yMin / PdfUnit, withOffsets ? 900 - 30 : 900, 0.5);
    }
}

/* The Alignment page of the Print dialog: what it offers, what it
   keeps when the dialog is accepted (and not when it is cancelled),
   and that what it shows is read from the file each time, so that
   it survives a restart and a change made by hand. */
TEST_F(AlignTest, TheAlignmentPageKeepsItsOffsetsInPrintersIni)
{
    const std::string mine = "; my printers\n[Office Laser]\n; left tray\noffset_x=-5\n\n";
    WritePrintersIni(mine);

    TestAlignmentView view = ShownOnOpening();
    ASSERT_TRUE(view.found);
    EXPECT_EQ(view.tab, "Alignment");
    EXPECT_EQ(view.right, 0);
    EXPECT_EQ(view.down, 0);
    EXPECT_EQ(view.minimum, -200);
    EXPECT_EQ(view.maximum, 200);
    EXPECT_EQ(view.suffix, " /100 inch");
    EXPECT_EQ(view.button, "Print Alignment Test Page");
    auto has = [&view](const std::string& text) {
        return std::find(view.labels.begin(), view.labels.end(), text) != view.labels.end();
    };
    EXPECT_TRUE(has("Move right by:"));
    EXPECT_TRUE(has("Move down by:"));
    EXPECT_TRUE(has("Printer: PDF file"));

    AcceptWith(25, -10);
    EXPECT_EQ(ReadPrintersIni(), mine + "[PDF file]\noffset_x=25\noffset_y=-10\n");
    view = ShownOnOpening();
    EXPECT_EQ(view.right, 25);
    EXPECT_EQ(view.down, -10);

    /* a cancelled dialog keeps nothing */
    PRINTDLG pd{};
    pd.lStructSize = 52;
    pd.Flags = PD_RETURNDC;
    TestWhilePrintDialog([] { TestSetAlignmentPage(60, 60); }, false);
    EXPECT_FALSE(PrintDlg(&pd));
    EXPECT_EQ(ReadPrintersIni(), mine + "[PDF file]\noffset_x=25\noffset_y=-10\n");

    /* changed by hand between two runs */
    struct Hand { const char* section; int right, down; };
    const Hand hands[] = {
        { "[PDF file]\noffset_x=7\noffset_y=-3\n",        7,    -3 },
        { "[pdf FILE]\n OFFSET_Y = 12 \n",                0,    12 },
        { "[PDF file]\noffset_x=900\noffset_y=-900\n",    200, -200 },
        { "[PDF file]\noffset_x=abc\noffset_y=4\n",       0,     4 },
        { "[PDF files]\noffset_x=9\noffset_y=9\n",        0,     0 },
    };
    for (const Hand& h : hands)
    {
        SCOPED_TRACE(h.section);
        WritePrintersIni(mine + h.section);
        view = ShownOnOpening();
        EXPECT_EQ(view.right, h.right);
        EXPECT_EQ(view.down, h.down);
    }

    /* a section's other keys stay; no offset at all takes the
       printer's entry away */
    WritePrintersIni(mine + "[PDF file]\noffset_x=7\noffset_y=-3\n");
    AcceptWith(-15, 0);
    EXPECT_EQ(ReadPrintersIni(), mine + "[PDF file]\noffset_x=-15\noffset_y=0\n");
    AcceptWith(0, 0);
    EXPECT_EQ(ReadPrintersIni(), mine);

    /* with no file at all, one is made */
    std::filesystem::remove(PrintersIni());
    AcceptWith(3, 4);
    EXPECT_EQ(ReadPrintersIni(), "; Printer alignment: offsets in hundredths of an inch, positive to the right and down\n"
                                 "[PDF file]\noffset_x=3\noffset_y=4\n");
}

/* Saving the offsets writes only the printer's own section: every
   other byte stays as it was, bytes that are not UTF-8 (a Latin-1
   e-acute, 0xE9; a lone 0xFF) and CRLF line ends included; the lines
   written in the section take its own line end. */
TEST_F(AlignTest, SavingTheOffsetsKeepsEveryOtherByte)
{
    const std::string before = "; imprimantes de l'\xE9tage\r\n"
                               "[Bureau \xE9t\xE9]\r\n"
                               "offset_x=4\r\n"
                               "note=\xFF\xFE raw\r\n"
                               "\r\n";
    const struct { const char* pdfSection; const char* after; } cases[] = {
        /* no section yet: one is added in the file's line end */
        { "",
          "[PDF file]\r\noffset_x=25\r\noffset_y=-10\r\n" },
        /* its own section, last in the file and without a final end */
        { "[PDF file]\r\nkeep=\xE9\r\noffset_y=1",
          "[PDF file]\r\nkeep=\xE9\r\noffset_y=-10\r\noffset_x=25\r\n" },
        /* a section of Unix lines in a CRLF file keeps its own */
        { "[PDF file]\noffset_x=1\noffset_y=2\n",
          "[PDF file]\noffset_x=25\noffset_y=-10\n" },
    };
    const std::string after = "[Later]\r\nz=\xE9\r\n";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pdfSection);
        /* the PDF printer's section between the others, when there is one */
        std::string file = before + c.pdfSection;
        bool between = c.pdfSection[0] && std::string(c.pdfSection).back() == '\n';
        if (between)
            file += after;
        WritePrintersIni(file);
        AcceptWith(25, -10);
        EXPECT_EQ(ReadPrintersIni(), before + c.after + (between ? after : ""));
    }

    /* and no offsets at all take only the printer's lines away */
    WritePrintersIni(before + "[PDF file]\r\noffset_x=1\r\n" + after);
    AcceptWith(0, 0);
    EXPECT_EQ(ReadPrintersIni(), before + after);
}

/* A printers.ini that is a FIFO is not waited on: no offsets, and
   saving them replaces it with a file. */
TEST_F(AlignTest, APrintersIniThatIsAFifoIsNotWaitedOn)
{
    std::filesystem::create_directories(PrintersIni().parent_path());
    ASSERT_EQ(mkfifo(PrintersIni().c_str(), 0644), 0);
    TestAlignmentView view = ShownOnOpening();
    EXPECT_TRUE(view.found);
    EXPECT_EQ(view.right, 0);
    EXPECT_EQ(view.down, 0);
    AcceptWith(5, 6);
    EXPECT_TRUE(std::filesystem::is_regular_file(PrintersIni()));
    EXPECT_EQ(ReadPrintersIni(), "; Printer alignment: offsets in hundredths of an inch, positive to the right and down\n"
                                 "[PDF file]\noffset_x=5\noffset_y=6\n");
}

/* The test page, printed from the Alignment page with the offsets
   it shows (not yet kept): Letter, its rulers numbered at each inch,
   and a cross one inch from each corner, all moved by the offsets. */
TEST_F(AlignTest, TheTestPageShowsRulersAndCrossesMovedByTheOffsets)
{
    std::filesystem::remove(pdf);
    std::string status;
    PRINTDLG pd{};
    pd.lStructSize = 52;
    pd.Flags = PD_RETURNDC;
    TestWhilePrintDialog([&status] {
        TestSetAlignmentPage(25, -10);
        status = TestPrintAlignmentTestPage();
    }, false);
    EXPECT_FALSE(PrintDlg(&pd));

    std::string page = (std::filesystem::current_path() / "alignment-test.pdf").string();
    EXPECT_EQ(status, "The test page was written to " + page + ".");
    ASSERT_TRUE(std::filesystem::exists(page));
    EXPECT_FALSE(std::filesystem::exists(pdf));            /* the job's own file is left alone */
    EXPECT_FALSE(std::filesystem::exists(PrintersIni()));  /* cancelled: nothing kept */

    std::string info = Shell("pdfinfo '" + page + "'");
    EXPECT_NE(info.find("612 x 792 pts"), std::string::npos) << info;
    EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +1\n"))) << info;
    EXPECT_TRUE(std::regex_search(info, std::regex("Title: +Alignment test page\n"))) << info;

    /* the top ruler's numbers stand 0.03 inch right of their inch
       ticks, the left ruler's 0.28 inch right of the paper's edge */
    auto words = Words(page);
    for (int n = 1; n <= 10; ++n)
    {
        SCOPED_TRACE(n);
        bool top = false, left = false;
        auto [from, to] = words.equal_range(std::to_string(n));
        for (auto it = from; it != to; ++it)
        {
            if (std::abs(it->second.xMin / PdfUnit - (300 * n + 9 + 75)) < 0.5)
                top = true;
            if (std::abs(it->second.xMin / PdfUnit - (84 + 75)) < 0.5
                && std::abs((it->second.yMin + it->second.yMax) / 2 / PdfUnit - (300 * n - 30)) < 20)
                left = true;
        }
        EXPECT_EQ(top, n <= 8);   /* the paper is 8.5 inches wide */
        EXPECT_TRUE(left);
    }
    EXPECT_EQ(words.count("Alignment"), 1u);

    /* the crosses, drawn at 300 pixels per inch: dark at their moved
       centres and along their arms, blank where they would stand
       unmoved */
    std::string png = (std::filesystem::current_path() / "page").string();
    Shell("pdftoppm -r 300 -gray -singlefile '" + page + "' '" + png + "'");
    Gray g = ReadPgm(png + ".pgm");
    ASSERT_EQ(g.width, 2550);
    ASSERT_EQ(g.height, 3300);
    const int corners[4][2] = { { 300, 300 }, { 2250, 300 }, { 300, 3000 }, { 2250, 3000 } };
    for (const auto& c : corners)
    {
        SCOPED_TRACE(testing::Message() << "cross at " << c[0] << "," << c[1]);
        int x = c[0] + 75, y = c[1] - 30;
        EXPECT_LT(g.At(x, y), 64);
        EXPECT_LT(g.At(x + 60, y), 64);
        EXPECT_LT(g.At(x, y + 60), 64);
        EXPECT_GT(g.At(c[0], c[1]), 200);
    }
}
