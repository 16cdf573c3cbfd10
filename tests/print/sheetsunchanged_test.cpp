/*-----------------------------------------------------------------
   sheetsunchanged_test.cpp -- the fifteen sheets print as they always
                               have: a full sheet of each, at six
                               resolutions, on the recording driver,
                               against the record of every line kept
                               in tests/data/fifteen-sheets.txt

   The lengths of the fifteen are single-precision fractions truncated
   at print time, so a change of unit or of the order of the sums moves
   a line by a unit at some resolutions and not at others: 100, 103,
   135, 300, 1200 and 1440 dpi between them catch every such move the
   program has been known to make. Each job's lines have lengths of
   their own, so that some print at full size, some shrink a little and
   some a lot.

   The record was written once by this test from the program as it was
   before the sheets became records of the catalogue (run with
   QUENLO_WRITE_SHEETS_RECORD=FILE it writes the record instead of
   checking it); it is the one expected value of the tests that comes
   from the program's own output, since what it checks is that the
   output stays the same.
  -----------------------------------------------------------------*/
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "printhelp.h"

using namespace printhelp;

namespace
{
    const int Resolutions[] = { 100, 103, 135, 300, 1200, 1440 };

    /* Line l of position p: 7 to 36 characters, a different length on
       each line of the sheet; the longest still fits the narrowest
       line of the fifteen (TDK's first) at the smallest size. */
    std::string TextOf(int p, int l)
    {
        static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnop";
        int n = 3 + (p * 7 + l * 11) % 40;
        std::string s = "p" + std::to_string(p) + "l" + std::to_string(l) + ":";
        s += std::string(letters, (size_t)n);
        return s.substr(0, 36);
    }

    /* One job of the record: its header line, then one line per text
       output: x, y, height, escapement, text. */
    std::string Job(short k, int dpi)
    {
        SetDeviceEntry("Label Recorder,REC,LPT1:");
        OneFont("DejaVu Sans");
        HWND owner = MakeOwner();

        TestPrinterSetup setup;
        setup.resolution = dpi;
        setup.paperWidth = dpi * 17 / 2;
        setup.paperHeight = PaperSize[k] == PAPER_LEGAL ? dpi * 14 : dpi * 11;
        setup.offsetX = dpi / 4;
        setup.offsetY = dpi / 5;
        auto log = TestRegisterPrinterDriver("REC", setup);

        FillSheet(k, [](int p, int l) -> const char* {
            static std::string text;
            text = TextOf(p, l);
            return text.c_str();
        });
        int printed = PrintPage(owner, k);

        std::ostringstream out;
        int paper = 0, orientation = 0;
        for (const auto& c : *log)
            if (c.what == "PrintDlg")
            {
                paper = c.devmode.dmPaperSize;
                orientation = c.devmode.dmOrientation;
            }
        out << "sheet " << k << " dpi " << dpi << " paper " << paper << " orientation " << orientation
            << " printed " << printed << "\n";
        for (const auto& c : Calls(*log, "TextOut"))
            out << c.a << " " << c.b << " " << c.font.lfHeight << " " << c.font.lfEscapement << " " << c.text << "\n";

        TestUnregisterPrinterDriver("REC");
        DestroyWindow(owner);
        ReleaseLabelStore();
        RemoveWinIni();
        TestPump();
        return out.str();
    }

    /* The record, split into its jobs. */
    std::vector<std::string> Jobs(std::istream& in)
    {
        std::vector<std::string> jobs;
        std::string line;
        while (std::getline(in, line))
        {
            if (line.empty() || line[0] == '#')
                continue;
            if (line.rfind("sheet ", 0) == 0)
                jobs.emplace_back();
            if (jobs.empty())
                continue;
            jobs.back() += line + "\n";
        }
        return jobs;
    }
}

TEST(SheetsUnchanged, EveryLineOfTheFifteenAtSixResolutions)
{
    std::vector<std::string> now;
    for (short k = 0; k < 15; ++k)
        for (int dpi : Resolutions)
            now.push_back(Job(k, dpi));

    if (const char* write = std::getenv("QUENLO_WRITE_SHEETS_RECORD"))
    {
        std::ofstream out(write);
        out << "# Every line of a full sheet of each of the fifteen sheets, printed on the\n"
               "# recording driver (text extent n x height / 2, printable area at a quarter\n"
               "# and a fifth of an inch) at 100, 103, 135, 300, 1200 and 1440 dpi.\n"
               "# Written by sheetsunchanged_test with QUENLO_WRITE_SHEETS_RECORD from the\n"
               "# program as it was before the sheets became records of the catalogue.\n"
               "# A job: \"sheet K dpi D paper P orientation O printed R\", then one line per\n"
               "# text output: x y height escapement text.\n";
        for (const auto& j : now)
            out << j;
        GTEST_SKIP() << "the record was written to " << write << ", not checked";
    }

    std::ifstream in(std::string(TEST_DATA_DIR) + "/fifteen-sheets.txt");
    ASSERT_TRUE(in) << "no record of the fifteen sheets";
    std::vector<std::string> kept = Jobs(in);
    ASSERT_EQ(kept.size(), now.size());
    for (size_t j = 0; j < now.size(); ++j)
    {
        /* the first line that differs, and the job it is in */
        std::istringstream a(kept[j]), b(now[j]);
        std::string la, lb;
        int n = 0;
        while (std::getline(a, la))
        {
            ++n;
            if (!std::getline(b, lb))
                lb = "(nothing)";
            if (la != lb)
            {
                ADD_FAILURE() << "job " << kept[j].substr(0, kept[j].find('\n')) << ", line " << n
                              << ": was \"" << la << "\", now \"" << lb << "\"";
                break;
            }
        }
        EXPECT_EQ(kept[j], now[j]);
    }
}

/* The record covers what it claims: every sheet at every resolution,
   each a full sheet that printed, turned lines among them. */
TEST(SheetsUnchanged, TheRecordHoldsFullSheets)
{
    std::ifstream in(std::string(TEST_DATA_DIR) + "/fifteen-sheets.txt");
    ASSERT_TRUE(in);
    std::vector<std::string> kept = Jobs(in);
    ASSERT_EQ(kept.size(), 15u * std::size(Resolutions));
    int turned = 0, shrunk = 0;
    for (const auto& j : kept)
    {
        EXPECT_NE(j.find(" printed 1\n"), std::string::npos) << j.substr(0, j.find('\n'));
        std::istringstream s(j);
        std::string line;
        std::getline(s, line);
        int lines = 0, full = -1;
        while (std::getline(s, line))
        {
            int x, y, h, e;
            std::istringstream f(line);
            ASSERT_TRUE(f >> x >> y >> h >> e) << line;
            ++lines;
            if (e == 1800)
                ++turned;
            if (full < 0 || h > full)
                full = h;
            if (h < full)
                ++shrunk;
        }
        EXPECT_GE(lines, 6 * 6) << j.substr(0, j.find('\n'));
    }
    EXPECT_GT(turned, 0);
    EXPECT_GT(shrunk, 0);
}
