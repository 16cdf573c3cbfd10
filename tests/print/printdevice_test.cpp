/*-----------------------------------------------------------------
   printdevice_test.cpp -- the printer device context is set up for
                           printing at its first real use: the font
                           list at start-up sets up nothing of
                           printing, while the page metrics and the
                           settings a context was made with stay
                           what they were

   The first test must run first in its process: it looks at what the
   process has loaded so far.
  -----------------------------------------------------------------*/
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "printhelp.h"
#include "common/pdfwords.h"

using namespace printhelp;

namespace
{
    /* Whether the process has loaded Qt's print-support plugin (what
       any QPrinter loads first). */
    bool PrintSupportLoaded()
    {
        std::ifstream maps("/proc/self/maps");
        std::string line;
        while (std::getline(maps, line))
            if (line.find("/printsupport/") != std::string::npos)
                return true;
        return false;
    }

    struct PrintDeviceTest : ::testing::Test
    {
        void SetUp() override { NoFonts(); }
        void TearDown() override
        {
            NoFonts();
            RemoveWinIni();
        }
    };

    POINT PageSize(HDC dc)
    {
        POINT pt{};
        EXPECT_EQ(Escape(dc, GETPHYSPAGESIZE, 0, nullptr, &pt), 1);
        return pt;
    }
}

/* The font list sets up no printing: on a machine without a CUPS
   server (none named, no client.conf, no scheduler's socket, nothing
   on the IPP port) the default printer is the PDF printer and CUPS is
   not asked; with the PDF printer in win.ini likewise. The same kind
   of context answers its page at once when asked (a Letter page at
   1200 dpi is 10200 x 13200 units), and a whole job on it writes its
   PDF without Qt's print support, which is what asks CUPS. */
TEST_F(PrintDeviceTest, TheFontListSetsUpNoPrinting)
{
    ASSERT_FALSE(PrintSupportLoaded()) << "a test before this one printed";
    std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::create_directories(here / "home");
    std::filesystem::create_directories(here / "cups");
    unsetenv("CUPS_SERVER");
    unsetenv("PRINTER");
    setenv("HOME", (here / "home").c_str(), 1);
    setenv("CUPS_SERVERROOT", (here / "cups").c_str(), 1);
    setenv("QUENLO_CUPS_SOCKET", (here / "cups" / "cups.sock").c_str(), 1);
    /* a port of this machine that is taken but not listening */
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    setenv("IPP_PORT", std::to_string(ntohs(addr.sin_port)).c_str(), 1);

    RemoveWinIni();
    EXPECT_EQ(Profile(), "PDF file,PDF,labels.pdf");
    FontEnumeration(0);
    EXPECT_GT(NumOfFonts, 5);
    EXPECT_FALSE(PrintSupportLoaded());
    close(fd);
    NoFonts();

    std::string pdf = (here / "labels.pdf").string();
    SetDeviceEntry("PDF file,PDF," + pdf);
    FontEnumeration(0);
    EXPECT_GT(NumOfFonts, 5);
    EXPECT_FALSE(PrintSupportLoaded());

    DEVMODE letter{};
    letter.dmFields = DM_PAPERSIZE | DM_ORIENTATION | DM_PRINTQUALITY;
    letter.dmPaperSize = DMPAPER_LETTER;
    letter.dmOrientation = DMORIENT_PORTRAIT;
    letter.dmPrintQuality = 1200;
    letter.dmSize = sizeof letter;
    HDC dc = CreateDC("PDF", "PDF file", pdf.c_str(), &letter);
    ASSERT_NE(dc, 0);
    EXPECT_FALSE(PrintSupportLoaded());
    POINT pt = PageSize(dc);
    EXPECT_EQ(pt.x, 10200);
    EXPECT_EQ(pt.y, 13200);
    EXPECT_FALSE(PrintSupportLoaded());
    EXPECT_EQ(Escape(dc, STARTDOC, 16, "Print1: Printing", nullptr), 1);
    TextOut(dc, 100, 100, "NO PRINT SUPPORT", 16);
    EXPECT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 1);
    EXPECT_EQ(Escape(dc, ENDDOC, 0, nullptr, nullptr), 1);
    EXPECT_FALSE(PrintSupportLoaded());
    DeleteDC(dc);
    EXPECT_NE(Shell("pdftotext '" + pdf + "' -").find("NO PRINT SUPPORT"), std::string::npos);
}

/* A context keeps the settings current when it was made, even when
   its printer is first set up after they changed: one made before
   the printer is set to landscape Legal answers a portrait Letter
   page, one made after answers landscape Legal (14 x 8.5 inches at
   600 dpi: 8400 x 5100). */
TEST_F(PrintDeviceTest, AContextKeepsTheSettingsItWasMadeWith)
{
    std::string pdf = (std::filesystem::current_path() / "kept.pdf").string();
    DEVMODE first{};
    first.dmFields = DM_PAPERSIZE | DM_ORIENTATION | DM_PRINTQUALITY;
    first.dmPaperSize = DMPAPER_LETTER;
    first.dmOrientation = DMORIENT_PORTRAIT;
    first.dmPrintQuality = 600;
    ASSERT_TRUE(StorePdfSettings(pdf, first));
    HDC before = CreateDC("PDF", "PDF file", pdf.c_str(), nullptr);
    ASSERT_NE(before, 0);

    DEVMODE second = first;
    second.dmPaperSize = DMPAPER_LEGAL;
    second.dmOrientation = DMORIENT_LANDSCAPE;
    ASSERT_TRUE(StorePdfSettings(pdf, second));
    HDC after = CreateDC("PDF", "PDF file", pdf.c_str(), nullptr);
    ASSERT_NE(after, 0);

    POINT a = PageSize(after), b = PageSize(before);
    EXPECT_EQ(a.x, 8400);
    EXPECT_EQ(a.y, 5100);
    EXPECT_EQ(b.x, 5100);
    EXPECT_EQ(b.y, 6600);
    DeleteDC(before);
    DeleteDC(after);
}

/* A queue that is not there gives no context, as before any printing. */
TEST_F(PrintDeviceTest, NoContextForAQueueThatIsNotThere)
{
    EXPECT_EQ(CreateDC("CUPS", "No Such Queue Here", "CUPS:", nullptr), 0);
}

/* What the printer measures is what lands on the page, at cell
   heights that no whole pixel size of the face gives: each word's box
   in the PDF starts at its place (a turned one ends there), is as
   wide as GetTextExtent said and as high as the cell asked for. At
   1200 dpi a point is 1200 / 72 units. */
TEST_F(PrintDeviceTest, TextLandsAsMeasured)
{
    struct Case
    {
        const char* face;
        short       height, escapement, weight;
        int         x, y;
        const char* word;
    };
    const Case cases[] = {
        { "DejaVu Sans",      117,    0, FW_NORMAL,  600,  900, "Upright117" },
        { "DejaVu Sans",       23,    0, FW_NORMAL,  600, 1300, "Small23" },
        { "Liberation Serif", 131,    0, FW_BOLD,    600, 1700, "Bold131" },
        { "DejaVu Sans",      150, 1800, FW_NORMAL, 6000, 4000, "Turned150" },
        { "Liberation Sans",   97, 1800, FW_NORMAL, 6000, 6000, "Turned97" },
    };
    std::string pdf = (std::filesystem::current_path() / "measured.pdf").string();
    std::filesystem::remove(pdf);
    DEVMODE dm{};
    dm.dmFields = DM_PAPERSIZE | DM_ORIENTATION | DM_PRINTQUALITY;
    dm.dmPaperSize = DMPAPER_LETTER;
    dm.dmOrientation = DMORIENT_PORTRAIT;
    dm.dmPrintQuality = 1200;
    dm.dmSize = sizeof dm;
    HDC dc = CreateDC("PDF", "PDF file", pdf.c_str(), &dm);
    ASSERT_NE(dc, 0);
    ASSERT_EQ(Escape(dc, STARTDOC, 8, "Measured", nullptr), 1);
    std::vector<int> widths;
    for (const Case& c : cases)
    {
        LOGFONT lf{};
        std::strncpy(lf.lfFaceName, c.face, LF_FACESIZE - 1);
        lf.lfHeight = c.height;
        lf.lfEscapement = c.escapement;
        lf.lfWeight = c.weight;
        HFONT f = CreateFontIndirect(&lf);
        HGDIOBJ old = SelectObject(dc, f);
        DWORD extent = GetTextExtent(dc, c.word, static_cast<int>(std::strlen(c.word)));
        EXPECT_EQ(HIWORD(extent), c.height) << c.word;
        widths.push_back(LOWORD(extent));
        EXPECT_EQ(TextOut(dc, c.x, c.y, c.word, static_cast<int>(std::strlen(c.word))), TRUE);
        SelectObject(dc, old);
        DeleteObject(f);
    }
    EXPECT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 1);
    EXPECT_EQ(Escape(dc, ENDDOC, 0, nullptr, nullptr), 1);
    DeleteDC(dc);

    const double unit = 72.0 / 1200;
    auto words = Words(pdf);
    for (size_t k = 0; k < std::size(cases); ++k)
    {
        const Case& c = cases[k];
        SCOPED_TRACE(c.word);
        ASSERT_EQ(words.count(c.word), 1u);
        Box b = words.find(c.word)->second;
        Point2 at = ReferencePoint(b, unit, c.escapement != 0);
        EXPECT_NEAR(at.x, c.x, 0.5);
        EXPECT_NEAR(at.y, c.y, 0.5);
        EXPECT_NEAR((b.xMax - b.xMin) / unit, widths[k], 1.0);
        EXPECT_NEAR((b.yMax - b.yMin) / unit, c.height, 0.5);
    }
}

/* A line too wide is measured again at each smaller size; each of
   those measures is the one the text gets when it is measured at that
   size first, ligatures and all. */
TEST_F(PrintDeviceTest, AShrinkingLineMeasuresAsAFreshOne)
{
    std::string pdf = (std::filesystem::current_path() / "widths.pdf").string();
    HDC dc = CreateDC("PDF", "PDF file", pdf.c_str(), nullptr);
    ASSERT_NE(dc, 0);
    auto width = [dc](const char* face, short height, const char* text) {
        LOGFONT lf{};
        std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
        lf.lfHeight = height;
        HFONT f = CreateFontIndirect(&lf);
        HGDIOBJ old = SelectObject(dc, f);
        int w = LOWORD(GetTextExtent(dc, text, static_cast<int>(std::strlen(text))));
        SelectObject(dc, old);
        DeleteObject(f);
        return w;
    };
    const short heights[] = { 127, 116, 105, 95, 84 };
    for (const char* face : { "DejaVu Sans", "Liberation Serif" })
        for (const char* text : { "Label 1 line 1 WAVE office affluent", "fi fl ffi ffl", "Caf\xe9 \x80 5" })
        {
            SCOPED_TRACE(std::string(face) + ": " + text);
            std::vector<int> shrinking;
            for (short h : heights)
                shrinking.push_back(width(face, h, text));
            for (size_t k = 0; k < std::size(heights); ++k)
            {
                width(face, heights[k], "something else");
                EXPECT_EQ(width(face, heights[k], text), shrinking[k]) << heights[k];
                if (k > 0)
                {
                    EXPECT_LT(shrinking[k], shrinking[k - 1]);
                }
            }
        }
    DeleteDC(dc);
}
