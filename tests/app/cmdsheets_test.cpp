/*-----------------------------------------------------------------
   cmdsheets_test.cpp -- quenlo --sheets, and --sheet naming a sheet
                         whose file was left out, run as the user
                         runs them: with sheet files of the user's
                         own, and with a copy of the program that is
                         missing one of its five
  -----------------------------------------------------------------*/
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/testfiles.h"

namespace fs = std::filesystem;

namespace
{
    struct Ran
    {
        int status = -1;
        std::string out, err;
    };

    /* program with these arguments, no display, the data folder data */
    Ran Quenlo(const std::string& program, const std::vector<std::string>& args, const fs::path& data)
    {
        std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u QUENLO_DEBUG XDG_DATA_HOME="
                          + Quote(fs::absolute(data).string()) + " " + Quote(program);
        for (const std::string& a : args)
            cmd += " " + Quote(a);
        cmd += " >out.txt 2>err.txt";
        Ran r;
        int s = std::system(cmd.c_str());
        r.status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
        r.out = ReadWhole("out.txt");
        r.err = ReadWhole("err.txt");
        return r;
    }

    /* The fifteen, then the program's five, as the sheets themselves
       are: the code, the name, the paper, columns x rows as the sheet
       prints, the lines of a label */
    const char Fifteen[] =
        "QC\tQuality Checked\tletter\t2x3\t8\n"
        "BF\tBASF\tletter\t3x2\t7\n"
        "HL\tHIGHLAND\tletter\t2x5\t6\n"
        "MX\tMEMOREX\tletter\t2x3\t15\n"
        "TM\t3M\tlegal\t3x4\t7\n"
        "SY\tSONY\tlegal\t2x5\t6\n"
        "ML\tMAXELL\tletter\t2x3\t10\n"
        "MG\tMGM\tletter\t3x2\t7\n"
        "HD\tHigh Density\tletter\t3x2\t8\n"
        "TK\tTDK\tletter\t3x2\t11\n"
        "IB\tIBM\tlegal\t2x5\t8\n"
        "DY\tDYSAN\tletter\t2x3\t8\n"
        "KD\tKODAK\tlegal\t3x3\t11\n"
        "VB\tVERBATIM\tletter\t2x3\t11\n"
        "BO\tBONUS (Verbatim)\tletter\t3x2\t11\n";
    const char Five5196[] = "5196\tAvery 5196 diskette labels\tletter\t3x3\t11\n";
    const char Five6490[] = "6490\tAvery 6490 diskette labels\tletter\t3x5\t8\n";
    const char FiveL7666[] = "L7666\tAvery L7666 diskette labels (A4)\ta4\t2x5\t8\n";
    const char Five8803[] = "8803\tHerma 8803 diskette labels (A4)\ta4\t2x5\t8\n";
    const char Five5197[] = "5197\tAvery 5197 5.25-inch diskette labels\tletter\t2x6\t5\n";

    /* The user's sheets: one sound, on paper of its own, with a name
       in UTF-8; one whose line 6 asks for no labels */
    void UserSheets(const fs::path& data)
    {
        const fs::path dir = data / "quenlo" / "sheets";
        fs::create_directories(dir);
        WriteWhole(dir / "mine.sheet",
                   "[Sheet]\nname = Mes \xC3\xA9tiquettes\ncode = My-1\npaper = 100mm x 150.5mm\ncolumns = 1\n"
                   "rows = 2\nlabel = 80mm x 60mm\nfirst = 10mm, 10mm\npitch = 80mm, 70mm\nlines = 4\n");
        WriteWhole(dir / "bad.sheet",
                   "[Sheet]\nname = Bad labels\ncode = Bad1\nalso = P-77\npaper = a4\ncolumns = 0\n");
    }
}

TEST(SheetsCommand, ListsEverySheetAndTellsEachFileLeftOut)
{
    const fs::path data = fs::absolute("data");
    UserSheets(data);
    Ran r = Quenlo(QUENLO_BIN, { "--sheets" }, data);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, std::string(Fifteen) + Five5196 + Five6490 + FiveL7666 + Five8803 + Five5197
                     + "My-1\tMes \xC3\xA9tiquettes\t100x150.5mm\t1x2\t4\n");
    EXPECT_EQ(r.err, "quenlo: " + (data / "quenlo/sheets/bad.sheet").string()
                     + ":6: '0' is not a whole number from 1 to 15\n");

    /* without sheets of the user's own, the twenty alone */
    r = Quenlo(QUENLO_BIN, { "--sheets" }, fs::absolute("empty"));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, std::string(Fifteen) + Five5196 + Five6490 + FiveL7666 + Five8803 + Five5197);
    EXPECT_EQ(r.err, "");
}

/* --print and --make-set stop at a sheet left out with its file's
   fault, found by its code, name or part number, any case */
TEST(SheetsCommand, ASheetLeftOutStopsPrintingWithItsReason)
{
    const fs::path data = fs::absolute("data");
    UserSheets(data);
    const std::string why = "quenlo: " + (data / "quenlo/sheets/bad.sheet").string()
                            + ":6: '0' is not a whole number from 1 to 15\n";
    for (const char* name : { "bad1", "BAD LABELS", "p-77" })
    {
        SCOPED_TRACE(name);
        Ran r = Quenlo(QUENLO_BIN, { "--print", "set.txt", "--sheet", name, "--pdf", "out.pdf" }, data);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, why);
        r = Quenlo(QUENLO_BIN, { "--make-set", "set.txt", "--sheet", name, "disk.img" }, data);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, why);
    }
    EXPECT_FALSE(fs::exists("out.pdf"));
    EXPECT_FALSE(fs::exists("set.txt"));

    /* a name typed in UTF-8 finds the sheet whose file gave it so: the
       run gets as far as the set file */
    Ran r = Quenlo(QUENLO_BIN, { "--print", "set.txt", "--sheet", "MES \xC3\xA9tiquettes", "--pdf", "out.pdf" }, data);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "quenlo: 'set.txt': No such file or directory\n");
}

/* A copy of the program laid out as installed, one of its five files
   missing: the others are listed, and the missing one is the reason
   --sheet L7666 gives */
TEST(SheetsCommand, AMissingBuiltInFileIsToldAndTheOthersWork)
{
    const fs::path root = fs::absolute("install");
    const fs::path bin = root / QUENLO_PROGRAM_DIR / "quenlo";
    const fs::path sheets = root / QUENLO_SHEETS_DIR;
    fs::create_directories(bin.parent_path());
    fs::create_directories(sheets);
    fs::copy_file(QUENLO_BIN, bin);
    for (const char* f : { "avery-5196.sheet", "avery-6490.sheet", "herma-8803.sheet", "avery-5197.sheet" })
        fs::copy_file(fs::path(QUENLO_SOURCE_SHEETS) / f, sheets / f);

    const std::string why = "quenlo: " + (sheets / "avery-l7666.sheet").string() + ": the file is missing\n";
    Ran r = Quenlo(bin.string(), { "--sheets" }, fs::absolute("empty"));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, std::string(Fifteen) + Five5196 + Five6490 + Five8803 + Five5197);
    EXPECT_EQ(r.err, why);

    r = Quenlo(bin.string(), { "--print", "set.txt", "--sheet", "l7666", "--pdf", "out.pdf" }, fs::absolute("empty"));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, why);
}
