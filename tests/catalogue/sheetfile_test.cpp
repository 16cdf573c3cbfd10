/*-----------------------------------------------------------------
   sheetfile_test.cpp -- sheet files read into records: their faults
                         with the line and the reason, their lengths
                         exactly, and the loading of the program's
                         five and the user's own
  -----------------------------------------------------------------*/
#include "catalogue/sheetfile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Sets up a sheet file for the reader, replacing a file of the same name. Relative paths land in
// the test's working directory. Binary mode keeps the bytes as given, which matters for rows that
// hold UTF-8 or a stray 0xFF.
void Write(const fs::path& path, const std::string& text)
{
    // A bare name such as t.sheet has no parent path, so there is no folder to make.
    if (path.has_parent_path())
        fs::create_directories(path.parent_path());
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // reader called next sees the whole text.
    std::ofstream(path, std::ios::binary) << text;
}

/* A sound sheet, one key a line from line 2:
     1 [Sheet]        5 columns      9 pitch
     2 name           6 rows        10 lines
     3 code           7 label
     4 paper          8 first
   On A4 (210 x 297 mm) its labels end at 20 + 90 + 70 = 180 mm across
   and 20 + 4 x 50 + 50 = 270 mm down. */
const std::vector<std::pair<std::string, std::string>> Base = {
    { "name", "Test labels" }, { "code", "T1" }, { "paper", "a4" }, { "columns", "2" },
    { "rows", "5" }, { "label", "70mm x 50mm" }, { "first", "20mm, 20mm" },
    { "pitch", "90mm, 50mm" }, { "lines", "8" },
};

/* The base with key's value changed ("-" takes its line out, which
   moves the lines below it up), then the extra lines */
std::string Sheet(const std::string& key = "", const std::string& value = "", const std::string& extra = "")
{
    std::string s = "[Sheet]\n";
    // The first branch copies the other keys unchanged. An empty key matches nothing in Base, so
    // Sheet() gives the sound sheet whole. An empty value is not the same as "-": Sheet("name",
    // "") still writes the line "name = ", which tests an empty value rather than a missing key.
    for (const auto& [k, v] : Base)
        if (k != key)
            s += k + " = " + v + "\n";
        else if (value != "-")
            s += k + " = " + value + "\n";
    return s + extra;
}

// Added sheets are kept outside the fixture and would carry over from one test to the next. Codes
// and names are checked against the sheets already there, so a sheet left by an earlier test could
// make a sound one count as taken. Forgetting them before and after each test gives every test the
// fifteen fixed sheets alone.
class SheetFile : public ::testing::Test
{
protected:
    void SetUp() override { ForgetAddedSheets(); }
    void TearDown() override { ForgetAddedSheets(); }

    // Sends the text through a real file, the same t.sheet each time, so a fault from here names
    // t.sheet. The result is the reader's own: true for a sound sheet, false with the fault filled
    // in.
    bool Read(const std::string& text, OWNEDSHEET* read, SHEETFAULT* fault)
    {
        Write("t.sheet", text);
        return ReadSheetFile("t.sheet", read, fault);
    }
};

TEST_F(SheetFile, AFileThatCannotBeASheetIsToldWithItsLineAndReason)
{
    const struct { std::string text; int line; const char* reason; } cases[] = {
        { "",                                                 0,  "no [Sheet] section" },
        { "[Other]\nname = x\n",                              0,  "no [Sheet] section" },
        { Sheet("code", "-"),                                 0,  "no code = line" },
        { Sheet("lines", "-"),                                0,  "no lines = line" },
        { Sheet("name", ""),                                  2,  "name is empty" },
        { Sheet("name", "\xC4\x80 labels"),                   2,  "not UTF-8 text that the program can show" },
        { Sheet("name", "Test\xFF"),                          2,  "not UTF-8 text" },
        { Sheet("code", "../x"),                              3,  "code '../x' is not" },
        { Sheet("code", "a b"),                               3,  "is not 1 to 16" },
        { Sheet("code", "ABCDEFGHIJKLMNOPQ"),                 3,  "is not 1 to 16" },
        { Sheet("code", "-x"),                                3,  "beginning with a letter" },
        { Sheet("paper", "b5"),                               4,  "not letter, legal, a4 or WIDTHmm x HEIGHTmm" },
        { Sheet("paper", "300mm x 200mm"),                    4,  "width is its short side" },
        { Sheet("paper", "600mm x 700mm"),                    4,  "at most 500 mm" },
        { Sheet("columns", "16"),                             5,  "not a whole number from 1 to 15" },
        { Sheet("columns", "0"),                              5,  "from 1 to 15" },
        { Sheet("columns", "two"),                            5,  "not a whole number" },
        { Sheet("columns", "4"),                              6,  "more than 15 labels" },
        { Sheet("label", "70mm"),                             7,  "not two lengths" },
        { Sheet("label", "70cm x 50mm"),                      7,  "'70cm' is not a length" },
        { Sheet("label", "70 x 50mm"),                        7,  "'70' has no unit" },
        { Sheet("label", "70.1234567mm x 50mm"),              7,  "more digits" },
        { Sheet("label", "66666666666666666666666mm x 50mm"), 7,  "more digits" },
        { Sheet("label", "7.66666666666666666666666mm x 50mm"), 7, "more digits" },
        { Sheet("label", "0mm x 50mm"),                       7,  "label's width and height must be longer than 0" },
        { Sheet("label", "-70mm x 50mm"),                     7,  "not a length" },
        { Sheet("first", "71mm, 20mm"),                       8,  "last column ends at 231 mm across a paper 210 mm wide" },
        { Sheet("first", "20mm, 50mm"),                       8,  "last row ends at 300 mm down a paper 297 mm long" },
        { Sheet("pitch", "60mm, 50mm"),                       9,  "overlap: the pitch across, 60 mm" },
        { Sheet("pitch", "90mm, 49mm"),                       9,  "overlap: the pitch down, 49 mm" },
        { Sheet("pitch", "90mm"),                             9,  "not two lengths, ACROSS, DOWN" },
        { Sheet("pitch", "90mm, 0mm"),                        9,  "pitch across and down must be longer than 0" },
        { Sheet("lines", "16"),                               10, "from 1 to 15" },
        { Sheet("lines", "0"),                                10, "from 1 to 15" },
        /* taken by an earlier sheet, in any case, the fifteen's codes and
           their part numbers too; or twice in the sheet itself */
        { Sheet("code", "BF"),                                3,  "code 'BF' is taken by BASF" },
        { Sheet("code", "sy"),                                3,  "taken by SONY" },
        { Sheet("name", "basf"),                              2,  "name 'basf' is taken by BASF" },
        { Sheet("name", "3m"),                                2,  "taken by 3M" },
        { Sheet("", "", "also = X2, fujifilm\n"),             11, "part number 'fujifilm' is taken by BASF" },
        { Sheet("", "", "also = X2, t1\n"),                   11, "'t1' is given twice" },
        { Sheet("", "", "also = X2, , X3\n"),                 11, "part number is empty" },
        /* keys: unknown ones and repeats */
        { Sheet("", "", "colour = red\n"),                    11, "'colour' is not a key" },
        { Sheet("", "", "Rows = 3\n"),                        11, "Rows is given twice, on lines 6 and 11" },
        { Sheet("", "", "orientation = sideways\n"),          11, "not portrait or landscape" },
        { Sheet("", "", "corner = 25.5mm\n"),                 11, "more than half the label's side" },
        { Sheet("", "", "margin = 35mm\n"),                   11, "no room to write" },
        /* the strip and its turned lines */
        { Sheet("", "", "turned = 8\n"),                      11, "turned lines need a strip" },
        { Sheet("", "", "strip = side 5mm\n"),                11, "not top or bottom" },
        { Sheet("", "", "strip = bottom\n"),                  11, "not top or bottom" },
        { Sheet("", "", "strip = top 2mm\n"),                 11, "no room for a line inside the margin" },
        /* 50 - 45 - 3.175 - 2.54 leaves nothing above the fold */
        { Sheet("", "", "strip = bottom 45mm\n"),             11, "leave no room for the upright lines" },
        { Sheet("", "", "strip = bottom 12.7mm\nturned = 7\n"), 12, "line 7 is turned outside the strip" },
        { Sheet("", "", "strip = top 12.7mm\nturned = 2\n"),  12, "line 2 is turned outside the strip" },
        { Sheet("", "", "strip = bottom 12.7mm\nturned = 9\n"), 12, "the label has 8 lines" },
        { Sheet("", "", "strip = bottom 12.7mm\nturned = 8, 8\n"), 12, "line 8 is listed twice" },
        /* the first fault in the file's order is the one told */
        { Sheet("code", "../x", "colour = red\n"),            3,  "code '../x' is not" },
        { Sheet("name", "", "Rows = 3\n"),                    2,  "name is empty" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        // A new record and fault for each row, so that nothing from the row before can satisfy the
        // checks.
        OWNEDSHEET read;
        SHEETFAULT fault;
        EXPECT_FALSE(Read(c.text, &read, &fault));
        EXPECT_EQ(fault.file, "t.sheet");
        EXPECT_EQ(fault.line, c.line);
        // Only a piece of the reason has to match; the whole reason is printed on failure, which
        // shows what the reader said instead.
        EXPECT_NE(fault.reason.find(c.reason), std::string::npos) << fault.reason;
    }

    /* a missing file, and a folder in a file's place */
    OWNEDSHEET read;
    SHEETFAULT fault;
    EXPECT_FALSE(ReadSheetFile("none.sheet", &read, &fault));
    EXPECT_EQ(SheetFaultText(fault), "none.sheet: the file is missing");
    // A folder can be found under the name but not read as a file, so it must give a different
    // reason from a missing file.
    fs::create_directories("dir.sheet");
    EXPECT_FALSE(ReadSheetFile("dir.sheet", &read, &fault));
    EXPECT_EQ(SheetFaultText(fault), "dir.sheet: the file cannot be read");
    EXPECT_TRUE(Read(Sheet("columns", "16"), &read, &fault) == false);
    EXPECT_EQ(SheetFaultText(fault), "t.sheet:5: '16' is not a whole number from 1 to 15");
}

TEST_F(SheetFile, AFaultKeepsTheCodeAndNameGivenAroundIt)
{
    OWNEDSHEET read;
    SHEETFAULT fault;
    ASSERT_FALSE(Read(Sheet("paper", "b5", "also = X2,  X3 \n"), &read, &fault));
    EXPECT_EQ(fault.code, "T1");
    EXPECT_EQ(fault.name, "Test labels");
    EXPECT_EQ(fault.also, "X2, X3");
    // A repeated key is another matter: the first code, Q9, is kept, and the name on the line
    // after the repeat is not gathered.
    ASSERT_FALSE(Read("[Sheet]\ncode = Q9\ncode = Q8\nname = n\n", &read, &fault));
    EXPECT_EQ(fault.code, "Q9");
    EXPECT_EQ(fault.name, "");
}

TEST_F(SheetFile, ASoundSheetBecomesARecordGivenByItsLengths)
{
    OWNEDSHEET read;
    SHEETFAULT fault;
    // Mixed case in the section, the keys and the word TOP must all be accepted, as must a comment
    // before the section. The sheet fits only because it is landscape: across, 0 + 2 x 63.5 + 50.8
    // = 177.8 mm is more than the 100 mm side but within 200.5 mm. The pitch down, 1 in, is less
    // than the label's 1.5 in, which is no overlap here since there is one row.
    ASSERT_TRUE(Read("; a comment\n[sheet]\nNAME = Etiketten f\xC3\xBCr Disketten\nCode = Eq-7_\n"
                     "also = 11,  x 12 \npaper = 100mm x 200.5mm\norientation = landscape\n"
                     "columns = 3\nrows = 1\nlabel = 2in x 1.5in\nfirst = 0, 1in\npitch = 2.5in, 1in\n"
                     "lines = 4\nmargin = 0.05in\ncorner = 1mm\nstrip = TOP 0.5in\nturned = 2,1\n",
                     &read, &fault)) << SheetFaultText(fault);
    const SHEET& s = read.Record();
    // The two UTF-8 bytes C3 BC become the single Latin-1 byte FC: names are held one byte to a
    // character.
    EXPECT_STREQ(s.name, "Etiketten f\xFCr Disketten");
    EXPECT_STREQ(s.code, "Eq-7_");
    EXPECT_STREQ(s.also, "11, x 12");
    EXPECT_TRUE(s.byLength);
    // A paper given by its measurements gets the code 256, the value of PAPER_USER.
    EXPECT_EQ(s.paper.code, 256);
    // Landscape does not swap the sides: width remains the short side, 100 mm, and the orientation
    // alone says that the sheet is turned.
    EXPECT_EQ(s.paper.width, 100000);
    EXPECT_EQ(s.paper.length, 200500);
    EXPECT_EQ(s.paper.orientation, 2);
    EXPECT_EQ(s.grid.columns, 3);
    EXPECT_EQ(s.grid.rows, 1);
    EXPECT_EQ(s.lines.count, 4);
    EXPECT_EQ(s.form.labelWidth, 50800.0);
    EXPECT_EQ(s.form.labelHeight, 38100.0);
    EXPECT_EQ(s.form.left, 0.0);
    EXPECT_EQ(s.form.top, 25400.0);
    EXPECT_EQ(s.form.across, 63500.0);
    EXPECT_EQ(s.form.down, 25400.0);
    EXPECT_EQ(s.form.margin, 1270.0);
    EXPECT_EQ(s.form.corner, 1000.0);
    EXPECT_EQ(s.form.strip, STRIP_TOP);
    EXPECT_EQ(s.form.stripDepth, 12700.0);
    EXPECT_EQ(s.form.turned, 0b11);

    /* the defaults: portrait, no corner, a margin of 0.1 in, no strip */
    ASSERT_TRUE(Read(Sheet(), &read, &fault)) << SheetFaultText(fault);
    // The record read above is used again, still holding landscape, a corner and a top strip. The
    // defaults must therefore be set by the reader, not just left over from a new record.
    EXPECT_EQ(read.sheet.paper.code, 9);
    EXPECT_EQ(read.sheet.paper.width, 210000);
    EXPECT_EQ(read.sheet.paper.length, 297000);
    EXPECT_EQ(read.sheet.paper.orientation, 1);
    EXPECT_EQ(read.sheet.form.corner, 0.0);
    EXPECT_EQ(read.sheet.form.margin, 2540.0);
    EXPECT_EQ(read.sheet.form.strip, STRIP_NONE);
    EXPECT_EQ(read.sheet.form.turned, 0);
    // Without part numbers the text is empty and not null; EXPECT_STREQ tells the two apart.
    EXPECT_STREQ(read.Record().also, "");
}

/* One 4 x 2 in label on letter paper, its left edge at left */
std::string OneLabel(const std::string& left)
{
    // The length goes in as text, so its spacing, case and missing digits reach the reader
    // untouched. With one column and one row the pitch moves nothing, and the left edge alone
    // decides whether the label fits across.
    return "[Sheet]\nname = One\ncode = O1\npaper = letter\ncolumns = 1\nrows = 1\n"
           "label = 4in x 2in\nfirst = " + left + ", 1in\npitch = 4in, 2in\nlines = 3\n";
}

/* Lengths in 1/1000 mm, worked out by hand: an inch is 25,400; the
   4.5-inch edge brings the 4-inch label to the letter paper's edge */
TEST_F(SheetFile, LengthsAreKeptExactly)
{
    // The values are compared for equality, with no tolerance: 2.78125 x 25,400 must be 70,643.75.
    // Six decimals are the finest length tried here, 0.000001 mm or 0.001 of a unit, while seven
    // are refused in the fault table. A bare 0 needs no unit. At 4.5 in the label ends at 114,300
    // + 101,600 = 215,900, exactly the paper's width, so touching the edge is allowed.
    const struct { const char* text; double um; } cases[] = {
        { "2.78125in", 70643.75 }, { "2.6875in", 68262.5 }, { "0.0625in", 1587.5 },
        { "3.96mm", 3960.0 },      { "106.36mm", 106360.0 }, { "23.35 mm", 23350.0 },
        { "0.1in", 2540.0 },       { "4.5IN", 114300.0 },   { ".5in", 12700.0 },
        { "12.mm", 12000.0 },      { "0", 0.0 },            { "0.000001mm", 0.001 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        OWNEDSHEET read;
        SHEETFAULT fault;
        // An assertion, since after a failed read the left edge would mean nothing.
        ASSERT_TRUE(Read(OneLabel(c.text), &read, &fault)) << SheetFaultText(fault);
        EXPECT_EQ(read.sheet.form.left, c.um);
    }
}

/* The five as their makers' templates give them, in 1/1000 mm */
TEST_F(SheetFile, TheFiveBuiltInSheetsReadAsTheirTable)
{
    // The turned line of the first sheet is bit 10, its eleventh and last line, which lies in the
    // bottom strip. Its columns end at 3,175 + 2 x 69,850 + 69,850 = 212,725, within the letter
    // width of 215,900.
    const struct {
        const char* file; const char* code; const char* also; short paper; int columns, rows, lines;
        double w, h, corner, left, top, across, down; short strip; double depth; unsigned turned;
    } cases[] = {
        { "avery-5196.sheet", "5196", "8196, WL-225, SL121, OL225", 1, 3, 3, 11,
          69850, 69850, 1587.5, 3175, 12700, 69850, 76200, STRIP_BOTTOM, 12700, 1u << 10 },
        { "avery-6490.sheet", "6490", "6501, 6861, 8096", 1, 3, 5, 8,
          68262.5, 50800, 1587.5, 3175, 12700, 70643.75, 50800, STRIP_NONE, 0, 0 },
        { "avery-l7666.sheet", "L7666", "J8666, J8766", 9, 2, 5, 8,
          70000, 52000, 0, 23350, 18500, 93300, 52000, STRIP_NONE, 0, 0 },
        { "herma-8803.sheet", "8803", "8839, Zweckform 4738", 9, 2, 5, 8,
          70000, 50800, 0, 25000, 21500, 90000, 50800, STRIP_NONE, 0, 0 },
        { "avery-5197.sheet", "5197", "", 1, 2, 6, 5,
          101600, 38100, 0, 3960, 25400, 106360, 38100, STRIP_NONE, 0, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        OWNEDSHEET read;
        SHEETFAULT fault;
        // The sheets are read from the source folder that the build names, so a change to one of
        // those files has to be matched in this table.
        ASSERT_TRUE(ReadSheetFile((fs::path(QUENLO_SOURCE_SHEETS) / c.file).c_str(), &read, &fault))
            << SheetFaultText(fault);
        const SHEETFORM& f = read.sheet.form;
        EXPECT_EQ(read.code, c.code);
        EXPECT_EQ(read.also, c.also);
        EXPECT_EQ(read.sheet.paper.code, c.paper);
        // Two papers occur in the table: code 9 is A4 at 210 x 297 mm, and the others are letter
        // at 8.5 x 11 in, which is 215,900 x 279,400.
        EXPECT_EQ(read.sheet.paper.width, c.paper == 9 ? 210000 : 215900);
        EXPECT_EQ(read.sheet.paper.length, c.paper == 9 ? 297000 : 279400);
        EXPECT_EQ(read.sheet.paper.orientation, 1);
        EXPECT_EQ(read.sheet.grid.columns, c.columns);
        EXPECT_EQ(read.sheet.grid.rows, c.rows);
        EXPECT_EQ(read.sheet.lines.count, c.lines);
        EXPECT_EQ(f.labelWidth, c.w);
        EXPECT_EQ(f.labelHeight, c.h);
        EXPECT_EQ(f.corner, c.corner);
        EXPECT_EQ(f.margin, 2540.0);
        EXPECT_EQ(f.left, c.left);
        EXPECT_EQ(f.top, c.top);
        EXPECT_EQ(f.across, c.across);
        EXPECT_EQ(f.down, c.down);
        EXPECT_EQ(f.strip, c.strip);
        EXPECT_EQ(f.stripDepth, c.depth);
        EXPECT_EQ(f.turned, c.turned);
    }
}

/* ---- loading: the program's five, then the user's own ----------- */

std::vector<std::string> Codes()
{
    std::vector<std::string> codes;
    // Added sheets are numbered on from the fifteen fixed ones, so the codes come out in the order
    // in which the sheets were loaded.
    for (short k = NUMLAYOUTS; k < NumSheets(); k++)
        codes.push_back(SheetOf(k).code);
    return codes;
}

std::string UserSheet(const std::string& code, const std::string& name)
{
    return "[Sheet]\nname = " + name + "\ncode = " + code + "\npaper = letter\ncolumns = 1\nrows = 1\n"
           "label = 4in x 2in\nfirst = 1in, 1in\npitch = 4in, 2in\nlines = 3\n";
}

TEST_F(SheetFile, TheProgramsFiveComeFirstThenTheUsersInFileNameOrder)
{
    const fs::path user = "user";
    // b is written before a, so a result in file name order cannot come from the order of writing.
    Write(user / "b.sheet", UserSheet("Bx", "Bee labels"));
    Write(user / "a.sheet", UserSheet("AX", "Ay labels"));
    // This name ends in .txt, so the file must be passed over: it is neither counted nor listed
    // among the faults.
    Write(user / "c.sheet.txt", UserSheet("C1", "not a sheet file"));
    /* taken, in any case: a built-in code, a built-in name, a code of a
       user's sheet read before it */
    Write(user / "d.sheet", UserSheet("5196", "Dee labels"));
    Write(user / "e.sheet", UserSheet("E1", "AVERY 6490 diskette LABELS"));
    Write(user / "f.sheet", UserSheet("bX", "Eff labels"));

    // Five of the program's and two of the user's. The three files whose code or name is taken are
    // left out of the count, and loading goes on past them.
    EXPECT_EQ(LoadSheetsFrom(QUENLO_SOURCE_SHEETS, user.string()), 7);
    EXPECT_EQ(Codes(), (std::vector<std::string>{ "5196", "6490", "L7666", "8803", "5197", "AX", "Bx" }));
    // Numbering starts at 15, so 17 is L7666 and 19 is 5197. The program's sheets have set lists
    // named tavr and the number, without the L of L7666. The user's have a hyphen and the code in
    // small letters: AX gives tavr-ax.txt.
    EXPECT_STREQ(SheetOf(15).setList, "tavr5196.txt");
    EXPECT_STREQ(SheetOf(17).setList, "tavr7666.txt");
    EXPECT_STREQ(SheetOf(19).setList, "tavr5197.txt");
    EXPECT_STREQ(SheetOf(20).setList, "tavr-ax.txt");
    EXPECT_STREQ(SheetOf(21).setList, "tavr-bx.txt");
    EXPECT_STREQ(SheetOf(20).name, "Ay labels");

    // Asserted before the list is indexed, so that a shorter list ends the test instead of being
    // read past its end.
    ASSERT_EQ(SheetFaults().size(), 3u);
    const std::string d = (user / "d.sheet").string(), e = (user / "e.sheet").string(), f = (user / "f.sheet").string();
    EXPECT_EQ(SheetFaultText(SheetFaults()[0]), d + ":3: the code '5196' is taken by Avery 5196 diskette labels");
    EXPECT_EQ(SheetFaultText(SheetFaults()[1]), e + ":2: the name 'AVERY 6490 diskette LABELS' is taken by Avery 6490 diskette labels");
    EXPECT_EQ(SheetFaultText(SheetFaults()[2]), f + ":3: the code 'bX' is taken by Bee labels");
    /* a name of a sheet that loaded finds the sheet; FaultOfSheet only
       names of files left out */
    EXPECT_EQ(FindSheet("wl-225"), 15);
    // The code bx belongs both to the loaded Bee labels and to the refused f.sheet. FindSheet
    // gives the one that loaded.
    EXPECT_EQ(FindSheet("bx"), 21);
    // The look-up works by name or by code and ignores case. The pointer is tested first because
    // an unknown name gives null, and the next line follows it.
    ASSERT_NE(FaultOfSheet("dee LABELS"), nullptr);
    EXPECT_EQ(FaultOfSheet("dee LABELS")->file, d);
    EXPECT_EQ(FaultOfSheet("e1")->file, e);
    EXPECT_EQ(FaultOfSheet("nothing"), nullptr);

    /* loading again starts over */
    fs::remove_all(user);
    // The user's folder no longer exists, and that is no fault: the five load alone and the
    // earlier faults are gone. The count is then 15 + 5 = 20.
    EXPECT_EQ(LoadSheetsFrom(QUENLO_SOURCE_SHEETS, user.string()), 5);
    EXPECT_TRUE(SheetFaults().empty());
    EXPECT_EQ(NumSheets(), 20);
}

TEST_F(SheetFile, ABuiltInFileLeftOutLeavesTheOthersWorking)
{
    const fs::path own = "own";
    fs::create_directories(own);
    for (const BUILTINSHEET& b : BuiltInSheets)
        fs::copy_file(fs::path(QUENLO_SOURCE_SHEETS) / b.file, own / b.file);
    fs::remove(own / "avery-l7666.sheet");
    /* the file of 8803 holds a sheet of another code */
    Write(own / "herma-8803.sheet", UserSheet("H1", "Aitch labels"));
    Write("user/mine.sheet", UserSheet("M1", "My labels"));

    // Three of the program's five remain, and the user's one makes four.
    EXPECT_EQ(LoadSheetsFrom(own.string(), "user"), 4);
    EXPECT_EQ(Codes(), (std::vector<std::string>{ "5196", "6490", "5197", "M1" }));
    // The numbers close up over the missing sheets: 5197 is now 17 where it was 19 with all five
    // loaded. Its set list keeps its name, so it does not depend on the position.
    EXPECT_STREQ(SheetOf(17).setList, "tavr5197.txt");
    ASSERT_EQ(SheetFaults().size(), 2u);
    EXPECT_EQ(SheetFaultText(SheetFaults()[0]), (own / "avery-l7666.sheet").string() + ": the file is missing");
    // The file itself is a sound sheet; it is refused because its code is not the one expected of
    // that file.
    EXPECT_NE(SheetFaults()[1].reason.find("its code is H1"), std::string::npos) << SheetFaults()[1].reason;
    /* --sheet of a missing one finds why */
    EXPECT_EQ(FindSheet("L7666"), -1);
    // There was no file to read a code from, yet the fault can be found by the code that the
    // missing sheet should have had.
    ASSERT_NE(FaultOfSheet("l7666"), nullptr);
    // The addresses are compared: the look-up returns the entry in the list of faults, not a copy.
    EXPECT_EQ(FaultOfSheet("l7666"), &SheetFaults()[0]);
    // This one is found by the code expected of the file, although the code written in it is H1.
    EXPECT_EQ(FaultOfSheet("8803"), &SheetFaults()[1]);
}

TEST_F(SheetFile, TheUsersFolderFollowsAnAbsoluteXdgDataHome)
{
    const char* saved = std::getenv("XDG_DATA_HOME");
    // The value is copied because the setenv calls below may invalidate the pointer from getenv.
    // After them saved is only tested for null, never read through.
    const std::string keep = saved ? saved : "";
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("XDG_DATA_HOME", "/some/where", 1);
    EXPECT_EQ(UserSheetsFolder(), "/some/where/quenlo/sheets");
    // A relative path is ignored, as the XDG base directory rules ask, and the folder under HOME
    // is used just as when the variable is unset.
    setenv("XDG_DATA_HOME", "relative/data", 1);
    EXPECT_EQ(UserSheetsFolder(), home + "/.local/share/quenlo/sheets");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(UserSheetsFolder(), home + "/.local/share/quenlo/sheets");
    // If the variable was unset at the start nothing remains to be done, since the unsetenv above
    // has already left it so.
    if (saved)
        setenv("XDG_DATA_HOME", keep.c_str(), 1);
}

}
