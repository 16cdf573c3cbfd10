/*-----------------------------------------------------------------
   printpdf_test.cpp -- real pages through the PDF driver at 300 units
                        per inch, read back with poppler: the paper
                        and its orientation (pdfinfo), where every
                        line's box lies on the paper (pdftotext
                        -bbox-layout), the face chosen (pdffonts)

   Where the lines must land is the table of worked values in
   sheetplaces.h, in device units: the PDF printer has no unprintable
   margin, so they are the paper's own (a unit is 72/300 of a point).
   A line's box must start there (upright) or end there (turned)
   within half a unit.
  -----------------------------------------------------------------*/
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cmath>
#include <map>
#include <regex>
#include <sstream>

#include "printhelp.h"
#include "sheetplaces.h"
#include "common/pdfwords.h"
#include "common/testfiles.h"

using namespace printhelp;

namespace
{
    /* The sheet's name as a PDF's title has it. */
    std::string Capitals(std::string s)
    {
        for (char& c : s)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    }

    /* A field of pdfinfo's answer, without the blanks before it. */
    std::string Field(const std::string& info, const std::string& name)
    {
        std::smatch m;
        if (!std::regex_search(info, m, std::regex("(^|\n)" + name + ": *([^\n]*)")))
            return "(no " + name + ")";
        return m[2];
    }

    mode_t ModeOf(const std::string& path)
    {
        struct stat st{};
        return lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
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
        /* a sheet of no set: the program's name and the sheet's */
        EXPECT_EQ(Field(info, "Title"), "Quenlo \xE2\x80\x94 " + Capitals(BrandText[s.layout]));
        EXPECT_EQ(Field(info, "Creator"), "Quenlo 2.0");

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
                    Point2 at = ReferencePoint(b, PdfUnit, p.turned);
                    EXPECT_NEAR(at.x, p.x, 0.5);
                    EXPECT_NEAR(at.y, p.y, 0.5);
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

        TestAnswerPrintDialog(true);
        int rc;
        {
            FileSizeLimit full(c.limit);
            ASSERT_TRUE(full.set);
            rc = PrintPage(owner, IndxQC);
        }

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

/* The PDF's title names the set the labels came from and the sheet;
   the job keeps its name for a print queue. */
TEST_F(PrintPdfTest, TheTitleNamesTheSetAndTheSheet)
{
    struct Case { const char* set; short layout; const char* title; };
    const Case cases[] = {
        { "/home/someone/sets/backup.txt", IndxQC,   "backup.txt \xE2\x80\x94 QUALITY CHECKED" },
        { "office", IndxBONUS,                       "office \xE2\x80\x94 BONUS (VERBATIM)" },
        { nullptr, IndxBASF,                         "Quenlo \xE2\x80\x94 BASF" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        FillSheet(c.layout, [](int, int) -> const char* { return "x"; });
        SetPrintedSetFile(c.set);
        TestAnswerPrintDialog(true);
        EXPECT_EQ(PrintPage(owner, c.layout), 1);
        std::string info = Shell("pdfinfo '" + pdf + "'");
        EXPECT_EQ(Field(info, "Title"), c.title);
        EXPECT_EQ(Field(info, "Creator"), "Quenlo 2.0");
    }
    SetPrintedSetFile(nullptr);
}

/* A PDF file's path that names something other than a regular file
   is refused before anything is written, with the reason in the
   window's message, and that thing is left as it was: a folder, a
   FIFO (the job neither waits for a reader nor reads it back), a
   character device like /dev/null (made with mknod where the test
   may: as root), a symbolic link to nothing. Qt's Print dialog
   answered with its Print button leaves such a path to the job. */
TEST_F(PrintPdfTest, APathThatIsNoRegularFileIsRefused)
{
    FillSheet(IndxQC, [](int, int) -> const char* { return "x"; });
    std::filesystem::path here = std::filesystem::current_path() / "targets";
    std::filesystem::remove_all(here);
    std::filesystem::create_directories(here);
    struct Case { const char* name; const char* kind; std::function<bool(const std::string&)> make; };
    const Case cases[] = {
        { "folder.pdf", "a folder", [](const std::string& p) { return mkdir(p.c_str(), 0755) == 0; } },
        { "fifo.pdf", "a FIFO (named pipe)", [](const std::string& p) { return mkfifo(p.c_str(), 0644) == 0; } },
        { "null.pdf", "a character device",
          [](const std::string& p) { return mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; } },
        { "dangling.pdf", nullptr, [](const std::string& p) { return symlink("nowhere/x.pdf", p.c_str()) == 0; } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string target = (here / c.name).string();
        if (!c.make(target))
        {
            std::cout << "not tried: " << c.name << " cannot be made here (" << std::strerror(errno)
                      << "; a device node needs root)\n";
            continue;
        }
        mode_t before = ModeOf(target);
        SetDeviceEntry("PDF file,PDF," + target);
        /* answered with its Print button, as a user answers it: Qt's
           own look at the file must not open a FIFO */
        TestPressPrint(target);
        EXPECT_EQ(PrintPage(owner, IndxQC), 0);

        char why[300] = {};
        GetPrintFailure(why, sizeof why);
        std::string said = c.kind ? "the file " + target + " is " + c.kind + ", not a regular file"
                                  : "the file " + target + " is a symbolic link to nothing";
        EXPECT_EQ(std::string(why), said);
        std::string text;
        TestAnswerMessageBox(IDOK, nullptr, &text);
        TellPrintFailure(owner);
        EXPECT_EQ(text, "The sheet was not printed: " + said + ".");

        EXPECT_EQ(ModeOf(target), before) << "the target was changed";
        EXPECT_TRUE(Leftovers(here).empty());
    }
}

/* A job writes its PDF beside the file and puts it in place only when
   it is whole: a job that fails on a full disk (a file-size limit)
   leaves the PDF that was there, byte for byte and with its mode; one
   that succeeds replaces it and keeps its mode; a symbolic link is
   written through to the file it names, in that file's folder. No
   temporary file is left anywhere. */
TEST_F(PrintPdfTest, AFailedPrintKeepsTheFileThatWasThere)
{
    const std::filesystem::path here = std::filesystem::path(pdf).parent_path();
    auto print = [&](const char* text, rlim_t limit) {
        FillSheet(IndxQC, [text](int p, int l) -> const char* { return p == 0 && l == 0 ? text : nullptr; });
        TestAnswerPrintDialog(true);
        FileSizeLimit full(limit);
        EXPECT_TRUE(full.set);
        return PrintPage(owner, IndxQC);
    };

    std::filesystem::remove(pdf);
    ASSERT_EQ(print("GOOD SHEET", RLIM_INFINITY), 1);
    ASSERT_EQ(chmod(pdf.c_str(), 0640), 0);
    const std::string good = ReadWhole(pdf);

    EXPECT_EQ(print("CUT SHORT", 2000), 0);
    EXPECT_TRUE(ReadWhole(pdf) == good) << "the PDF that was there changed";
    EXPECT_EQ(ModeOf(pdf) & 07777, 0640u);
    EXPECT_TRUE(Leftovers(here).empty());

    EXPECT_EQ(print("SECOND SHEET", RLIM_INFINITY), 1);
    EXPECT_NE(Shell("pdftotext '" + pdf + "' -").find("SECOND SHEET"), std::string::npos);
    EXPECT_EQ(ModeOf(pdf) & 07777, 0640u);

    /* through a link: the link stays, the file it names is the PDF */
    std::filesystem::path real = here / "linked" / "real.pdf", link = here / "link.pdf";
    std::filesystem::remove_all(here / "linked");
    std::filesystem::remove(link);
    std::filesystem::create_directories(real.parent_path());
    WriteWhole(real, "old");
    std::filesystem::create_symlink(real, link);
    SetDeviceEntry("PDF file,PDF," + link.string());
    EXPECT_EQ(print("LINKED SHEET", RLIM_INFINITY), 1);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_NE(Shell("pdftotext '" + real.string() + "' -").find("LINKED SHEET"), std::string::npos);
    EXPECT_TRUE(Leftovers(here).empty());
    EXPECT_TRUE(Leftovers(real.parent_path()).empty());
}

/* A file the user may not write is not replaced, nor one in a folder
   the user may not write (no temporary file can be made there); each
   says so, and the file stays. Root may write anything: not tried. */
TEST_F(PrintPdfTest, AFileThatMayNotBeWrittenIsRefused)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write every file and folder: nothing to refuse";
    const std::filesystem::path here = std::filesystem::current_path() / "refused";
    std::filesystem::remove_all(here);
    std::filesystem::create_directories(here / "closed");
    const std::string readOnly = (here / "read-only.pdf").string(), inClosed = (here / "closed" / "sheet.pdf").string();
    WriteWhole(readOnly, "kept");
    WriteWhole(inClosed, "kept");
    ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
    ASSERT_EQ(chmod((here / "closed").c_str(), 0555), 0);
    struct Case { std::string target, said; };
    const Case cases[] = {
        { readOnly, "the file " + readOnly + " cannot be written" },
        { inClosed, "the file " + inClosed + " cannot be replaced: its folder cannot be written" },
    };
    FillSheet(IndxQC, [](int, int) -> const char* { return "x"; });
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.target);
        SetDeviceEntry("PDF file,PDF," + c.target);
        TestAnswerPrintDialog(true);
        EXPECT_EQ(PrintPage(owner, IndxQC), 0);
        char why[300] = {};
        GetPrintFailure(why, sizeof why);
        EXPECT_EQ(std::string(why), c.said);
        EXPECT_EQ(ReadWhole(c.target), "kept");
    }
    chmod((here / "closed").c_str(), 0755);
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

/* The PDF printer's answers in the Print dialog are set on its printer
   as Qt's own accept sets them, but without building Qt's Printer
   Properties for it: the output file (a relative name is in the home
   folder), colour, page order, copies and collation, a page range (one
   that ends before it starts ends where it starts; one the program
   does not offer prints every page). */
TEST_F(PrintPdfTest, ThePdfPrintersAnswersAreSetAsQtSetsThem)
{
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    const std::string own = (std::filesystem::current_path() / "answered sheet.pdf").string();
    struct Case
    {
        const char*            what;
        TestPrintDialogAnswers answers;
        std::vector<std::string> lines;   /* worked out from the answers */
    };
    const std::vector<Case> cases = {
        { "as it opens", {}, { "colour mode: 1\n", "page order: 0\n", "print range: 0\n" } },
        { "a file of its own, grey, last page first", { own, true, true },
          { "output file: " + own + "\n", "colour mode: 0\n", "page order: 1\n" } },
        { "a relative file, three copies not collated", { "labels/sheet.pdf", false, false, 3, 0 },
          { "output file: " + home + "/labels/sheet.pdf\n", "copies: 3\n" } },
        { "pages 2 to 5, collated", { {}, false, false, 2, 1, 2, 5 },
          { "print range: 2\n", "pages: 2 to 5 (2-5)\n", "copies: 2 collated\n" } },
        { "a range that ends before it starts", { {}, false, false, 0, -1, 4, 1 },
          { "print range: 2\n", "pages: 4 to 4 (4)\n" } },
        { "pages 2 to 3 where the program offers no range", { {}, false, false, 0, -1, 2, 3, false },
          { "print range: 0\n", "pages: 0 to 0 ()\n" } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TestPrintDialogSetUps s = TestAcceptPrintDialogBothWays(c.answers);
        EXPECT_TRUE(s.qtBuiltProperties);
        EXPECT_FALSE(s.oursBuiltProperties);
        EXPECT_EQ(s.ours, s.qt);
        for (const std::string& line : c.lines)
            EXPECT_NE(s.ours.find(line), std::string::npos) << line << "in\n" << s.ours;
    }
}
