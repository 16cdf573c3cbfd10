/*-----------------------------------------------------------------
   sheetfuzz.cpp -- any bytes as a sheet file

   The bytes are read as a sheet file against the fifteen. A file that
   is left out names a line of the file (or none) and a reason; a
   sheet that reads keeps every bound the program counts on: its grid
   and lines within 15, its labels on the paper and apart, every line
   inside its label with a character limit of 1 to 42, and its code
   finding it once it is added.
   With clang this is a libFuzzer target; otherwise the test below
   runs it over the five sheet files of the program and mutations of
   them.
  -----------------------------------------------------------------*/
#include "catalogue/sheetfile.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#define CHECK(c) do { if (!(c)) { fprintf(stderr, "check failed: %s\n", #c); abort(); } } while (0)

static void CheckSound(const SHEET& s)
{
    const SHEETFORM& f = s.form;
    CHECK(s.byLength);
    CHECK(s.grid.rows >= 1 && s.grid.columns >= 1 && s.grid.rows * s.grid.columns <= 15);
    CHECK(s.lines.count >= 1 && s.lines.count <= MAXSHEETLINES);
    CHECK(s.paper.width > 0 && s.paper.width <= s.paper.length);
    const bool landscape = s.paper.orientation == ORIENT_LANDSCAPE;
    const double pw = static_cast<double>(landscape ? s.paper.length : s.paper.width);
    const double pl = static_cast<double>(landscape ? s.paper.width : s.paper.length);
    CHECK(f.labelWidth > 0 && f.labelHeight > 0 && f.left >= 0 && f.top >= 0);
    CHECK(f.left + (s.grid.columns - 1) * f.across + f.labelWidth <= pw);
    CHECK(f.top + (s.grid.rows - 1) * f.down + f.labelHeight <= pl);
    CHECK(s.grid.columns == 1 || f.across >= f.labelWidth);
    CHECK(s.grid.rows == 1 || f.down >= f.labelHeight);
    CHECK((f.turned >> s.lines.count) == 0);
    CHECK(f.turned == 0 || f.strip != STRIP_NONE);

    for (short r = 0; r < s.grid.rows; r++)
        for (short c = 0; c < s.grid.columns; c++)
        {
            const double x0 = f.left + c * f.across, y0 = f.top + r * f.down;
            double last = -1.0;
            bool lastTurned = false;
            for (short l = 0; l < s.lines.count; l++)
            {
                SHEETLINEPLACE p = PlaceFormLine(s, r, c, l);
                CHECK(p.pitch > 0 && p.width > 0);
                /* lengths of six decimals need not be whole in binary:
                   a trace of rounding is allowed */
                const double e = 1e-6;
                CHECK(p.left >= x0 - e && p.left + p.width <= x0 + f.labelWidth + e);
                CHECK(p.bottom - 0.6 * p.pitch >= y0 - e && p.bottom <= y0 + f.labelHeight + e);
                /* the lines go down the label in their order, the
                   upright ones and the turned ones each */
                if (l > 0 && p.turned == lastTurned)
                    CHECK(p.bottom > last);
                last = p.bottom;
                lastTurned = p.turned;
                const short limit = FormCharLimit(p);
                CHECK(limit >= 1 && limit <= 42);
            }
        }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* name = "fuzz.sheet";
    FILE* out = fopen(name, "wb");
    if (!out)
        return 0;
    fwrite(data, 1, size, out);
    fclose(out);

    OWNEDSHEET read;
    SHEETFAULT fault;
    ForgetAddedSheets();
    if (ReadSheetFile(name, &read, &fault))
    {
        CheckSound(read.Record());
        CHECK(FindSheet(read.code.c_str()) == -1);
        short k = AddSheet(read.Record());
        CHECK(FindSheet(read.code.c_str()) == k);
        CHECK(FindSheet(read.name.c_str()) == k);
        CheckSound(SheetOf(k));
        ForgetAddedSheets();
    }
    else
    {
        const long lines = 1 + std::count(data, data + size, '\n');
        CHECK(fault.line >= 0 && fault.line <= lines);
        CHECK(!fault.reason.empty());
        CHECK(fault.file == name);
    }
    remove(name);
    return 0;
}

#ifndef QUENLO_LIBFUZZER
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

/* The five sheet files, and a fixed series of mutations of them:
   bytes changed, cut, and digits, units and separators put in */
TEST(SheetFuzz, SurvivesDamagedSheetFiles)
{
    std::vector<std::string> seeds;
    for (const BUILTINSHEET& b : BuiltInSheets)
    {
        std::ifstream in(std::filesystem::path(QUENLO_SOURCE_SHEETS) / b.file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        ASSERT_FALSE(s.str().empty()) << b.file;
        seeds.push_back(s.str());
    }
    std::mt19937 random(20270103);
    const char inserts[] = "0123456789.,x =\nmi";
    for (const std::string& seed : seeds)
    {
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(seed.data()), seed.size());
        for (int round = 0; round < 400; round++)
        {
            std::string s = seed;
            int changes = 1 + static_cast<int>(random() % 4);
            for (int c = 0; c < changes; c++)
                switch (random() % 3)
                {
                case 0: if (!s.empty()) s[random() % s.size()] = static_cast<char>(random() % 256); break;
                case 1: if (!s.empty()) s.resize(random() % s.size()); break;
                case 2: s.insert(s.begin() + static_cast<long>(random() % (s.size() + 1)),
                                 inserts[random() % (sizeof inserts - 1)]); break;
                }
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(s.data()), s.size());
        }
    }
    SUCCEED();
}
#endif
