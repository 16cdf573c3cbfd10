/*-----------------------------------------------------------------
   labelset_test.cpp -- label-set files: the bytes written for a
                        store, reading them back, and refusing
                        damaged files without touching the store
  -----------------------------------------------------------------*/
#include "labels/labelfiles.h"

#include "filehelp.h"

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

/* The HIGHLAND sheet (10 positions of 6 lines) with ABC on the first
   line of position 0 and every other position empty. */
const std::string Highland =
      Bytes("\x33\x00" "\x31\x00" "\x31\x00" "\x31\x00" "\x31\x00" "\x31\x00", 12)
    + "ABC     "
    + Repeat(Bytes("\x30\x00", 2), 6 * 9);

// The length is given, so zero bytes are copied too: a position of 6 lines yields 6 * 43 = 258
// bytes, text and unused rest alike. The store must be allocated.
std::string Buffer(int p) { return std::string(Labelptrs[p], (size_t)StoreLines * MAXCHARS); }
std::vector<short> CountsOf(int p) { return std::vector<short>(Counts[p], Counts[p] + StoreLines); }

/* Everything the store holds, to see whether a call changed it. */
std::string Snapshot()
{
    // Text and counts of every position go in as raw bytes, so two snapshots are equal only if
    // nothing in either differs.
    std::string s;
    for (int p = 0; p < StorePositions; p++)
    {
        s += Buffer(p);
        s += std::string((const char*)Counts[p], (size_t)StoreLines * sizeof(short));
    }
    return s;
}

// Fills position p through StoreLabelLines. The lines are taken by value because they are brought
// to exactly StoreLines: missing ones become empty strings and surplus ones are dropped.
void Store(int p, std::vector<std::string> lines)
{
    lines.resize((size_t)StoreLines);
    // The pointers lead into the strings of lines, so they are collected after the resize, which
    // may move the strings.
    std::vector<const char*> ptrs;
    for (const auto& l : lines)
        ptrs.push_back(l.c_str());
    StoreLabelLines(p, ptrs.data());
}

// A failed encoding returns size 0 and so comes out here as an empty string.
std::string Encode()
{
    std::vector<BYTE> out(LABELSET_MAXBYTES);
    UINT size = EncodeLabelSet(out.data(), (UINT)out.size());
    return std::string((const char*)out.data(), size);
}

/* The bytes go into a block of exactly their size, so that a read
   past the end is a fault the sanitizers see, not a string's zero. */
BOOL Decode(const std::string& file, BOOL filled[15])
{
    // An empty file gets a block of one byte, but the size passed on is still 0.
    std::unique_ptr<BYTE[]> bytes(new BYTE[file.size() + (file.empty() ? 1 : 0)]);
    memcpy(bytes.get(), file.data(), file.size());
    return DecodeLabelSet(bytes.get(), (UINT)file.size(), filled);
}

class LabelSet : public InOwnDirectory
{
protected:
    // The store is global and outlives a test. Releasing it here lets the tests that check for a
    // missing store begin without one, whichever test ran before.
    void TearDown() override { ReleaseLabelStore(); InOwnDirectory::TearDown(); }
};

TEST_F(LabelSet, WritesTheHighlandExample)
{
    ASSERT_TRUE(AllocLabelStore(10, 6));
    Store(0, { "ABC" });
    // The 128 bytes are 12 for the counts of position 0, 8 for its text (ABC and five blanks, one
    // for each empty line), and 9 * 12 for the empty positions.
    EXPECT_EQ(Highland.size(), 128u);
    EXPECT_EQ(Encode(), Highland);
}

TEST_F(LabelSet, WritesOneDigitCountsWithAZeroAndTwoDigitCountsWithout)
{
    ASSERT_TRUE(AllocLabelStore(10, 6));
    // Position 9 is the last, so 54 zero fields come first. The three lines not given become
    // single blanks with count 1.
    Store(9, { "ninechars", "ten chars!", std::string(42, 'F') });

    const std::string expect =
          Repeat(Bytes("\x30\x00", 2), 6 * 9)
        + Bytes("\x39\x00" "\x31\x30" "\x34\x32" "\x31\x00" "\x31\x00" "\x31\x00", 12)
        + "ninechars" + "ten chars!" + std::string(42, 'F') + "   ";
    EXPECT_EQ(Encode(), expect);

    /* Read back, the 42 runs straight into the next field. */
    ASSERT_TRUE(AllocLabelStore(10, 6));
    BOOL filled[15];
    ASSERT_TRUE(Decode(expect, filled));
    EXPECT_EQ(CountsOf(9), (std::vector<short>{ 9, 10, 42, 1, 1, 1 }));
    // The counts add up to 64, so 64 characters stand at the start of the 258 bytes without gaps
    // between lines, and 194 zero bytes follow.
    EXPECT_EQ(Buffer(9), "ninechars" "ten chars!" + std::string(42, 'F') + "   "
                         + std::string(6 * 43 - 64, '\0'));
}

TEST_F(LabelSet, AnEmptySheetIsOnlyZeroCountFields)
{
    // An empty position writes two bytes for each line and no text: 6 * 8 * 2 = 96 and 12 * 7 * 2
    // = 168.
    struct { const char* layout; int n, L; size_t size; } cases[] =
    {
        { "Quality Checked", 6, 8, 96 },
        { "3M", 12, 7, 168 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.layout);
        ASSERT_TRUE(AllocLabelStore(c.n, c.L));
        std::string file = Encode();
        EXPECT_EQ(file.size(), c.size);
        EXPECT_EQ(file, Repeat(Bytes("0\0", 2), (int)c.size / 2));
    }
}

TEST_F(LabelSet, ALabelOfEmptyLinesIsBlanksWithCountOne)
{
    ASSERT_TRUE(AllocLabelStore(6, 8));                /* Quality Checked */
    // Storing a label with no text still fills the position: eight counts of 1 and eight blanks.
    // The five positions never stored keep counts of 0, which is how the file tells the two apart.
    Store(0, {});
    EXPECT_EQ(Encode(), Repeat(Bytes("1\0", 2), 8) + std::string(8, ' ')
                        + Repeat(Bytes("0\0", 2), 8 * 5));
}

TEST_F(LabelSet, ReadingBackReproducesEveryLayoutExactly)
{
    // Each pair gives the number of positions, then the lines of each.
    const int layouts[][2] = { { 6, 8 }, { 6, 7 }, { 10, 6 }, { 6, 15 }, { 12, 7 },
                               { 10, 6 }, { 6, 10 }, { 6, 7 }, { 6, 8 }, { 6, 11 },
                               { 10, 8 }, { 6, 8 }, { 9, 11 }, { 6, 11 }, { 6, 11 } };
    for (const auto& lay : layouts)
    {
        const int n = lay[0], L = lay[1];
        SCOPED_TRACE(std::to_string(n) + " x " + std::to_string(L));
        ASSERT_TRUE(AllocLabelStore(n, L));

        std::vector<bool> wantFilled(15, false);
        for (int p = 0; p < n; p++)
        {
            // Positions 1, 4, 7 and 10 stay empty, so filled and empty blocks alternate in the
            // file and a wrong step over either would shift everything after it.
            if (p % 3 == 1)
                continue;                              /* left empty */
            std::vector<std::string> lines;
            for (int j = 0; j < L; j++)
            {
                // At position 0 the lengths run 0, 11, 22, 33, 1 and so on, so fields of one and
                // two digits are mixed within a block.
                int len = (p * 7 + j * 11) % 43;       /* 0 (blank) up to 42 */
                std::string line;
                for (int i = 0; i < len; i++)
                {
                    // The remainder is at most 221, so the bytes run from 0x21 to 0xFE and include
                    // no control character below the blank.
                    char c = (char)(0x21 + (p * 31 + j * 5 + i) % 0xDE);  /* windows-1252 bytes too */
                    line += c == '\x7F' ? 'D' : c;                       /* DEL is no text */
                }
                lines.push_back(line);
            }
            Store(p, lines);
            wantFilled[(size_t)p] = true;
        }
        const std::string before = Snapshot();
        const std::string file = Encode();

        // Decoding goes into a newly allocated store and not into the one that was just encoded.
        ASSERT_TRUE(AllocLabelStore(n, L));
        BOOL filled[15];
        ASSERT_TRUE(Decode(file, filled));
        EXPECT_EQ(Snapshot(), before);
        // All 15 flags are checked, so those past the last position of the layout must be FALSE as
        // well.
        for (int p = 0; p < 15; p++)
            EXPECT_EQ(filled[p] != FALSE, wantFilled[(size_t)p]) << "position " << p;
    }
}

struct Damage { const char* what; std::string file; };

TEST_F(LabelSet, RefusesADamagedFileAndKeepsTheStore)
{
    // In Highland the counts of block 0 take bytes 0 to 11 and its text bytes 12 to 19, so block 1
    // starts at byte 20. The changes hit the first field of block 0, the first field of block 1,
    // and at bytes 2 and 3 the second field of block 0.
    std::string x43 = Highland;        x43[0] = '4'; x43[1] = '3';
    std::string x99 = Highland;        x99[12 + 8] = '9'; x99[12 + 8 + 1] = '9';
    std::string letter = Highland;     letter[0] = 'x';
    std::string noDigit = Highland;    noDigit[20] = '\0';             /* block 1, field 0: \0 \0 */
    std::string spaceFirst = Highland; spaceFirst[2] = ' '; spaceFirst[3] = '1';

    // Several cases are sound but for one thing. The 43 comes once with all its 43 bytes, so the
    // limit of 42 must refuse it and not the length. The counts with a 0 among them add up to 7,
    // just as many as the text bytes given. The file of twelve positions has well-formed blocks,
    // only two more than this store.
    const Damage cases[] =
    {
        { "empty file",               "" },
        { "one byte short",           Highland.substr(0, 127) },
        { "ends inside a text",       Highland.substr(0, 17) },
        { "ends inside a count field", Highland.substr(0, 121) },
        { "count 43",                 x43 },
        { "count 43 with its 43 bytes",
          Bytes("43" "1\0" "1\0" "1\0" "1\0" "1\0", 12) + std::string(43, 'X') + "     "
          + Repeat(Bytes("0\0", 2), 6 * 9) },
        { "count 99 in an empty block", x99 },
        { "field x and zero",         letter },
        { "field of two zero bytes",  noDigit },
        { "field starting with a space", spaceFirst },
        { "counts partly 0",
          Bytes("3\0" "1\0" "0\0" "1\0" "1\0" "1\0", 12) + "ABC    "
          + Repeat(Bytes("0\0", 2), 6 * 9) },
        { "zero byte in a text",
          Bytes("3\0" "1\0" "1\0" "1\0" "1\0" "1\0", 12) + Bytes("A\0C     ", 8)
          + Repeat(Bytes("0\0", 2), 6 * 9) },
        /* control characters, which typing refuses */
        { "line feed in a text",      Highland.substr(0, 13) + "\n" + Highland.substr(14) },
        { "tab in a text",            Highland.substr(0, 12) + "\t" + Highland.substr(13) },
        { "carriage return in a text", Highland.substr(0, 14) + "\r" + Highland.substr(15) },
        { "DEL in a text",            Highland.substr(0, 19) + "\x7F" + Highland.substr(20) },
        { "escape in a text",         Highland.substr(0, 16) + "\x1B" + Highland.substr(17) },
        /* a file of another layout, or with anything after its last block */
        { "bytes after the last block", Highland + "trailing bytes" },
        { "one byte after the last block", Highland + "x" },
        { "a file of twelve positions", Highland + Repeat(Bytes("0\0", 2), 6 * 2) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(AllocLabelStore(10, 6));
        // Positions 3 and 9 are empty in Highland, so a decoder that stored blocks before it had
        // checked the last one would wipe them and change the snapshot.
        Store(3, { "keep me", "", "as I am" });
        Store(9, { std::string(42, 'K') });
        const std::string before = Snapshot();

        BOOL filled[15];
        // 7 is neither TRUE nor FALSE, so any write to the flags of a refused file would show.
        for (BOOL& f : filled)
            f = 7;
        EXPECT_FALSE(Decode(c.file, filled));
        EXPECT_EQ(Snapshot(), before);
        for (BOOL f : filled)
            EXPECT_EQ(f, 7);
    }
}

TEST_F(LabelSet, ReadsOnlyWhatTheLayoutNeeds)
{
    std::string oddSecond = Highland;
    oddSecond[3] = '\xff';                             /* "1" then a non-digit: still 1 */

    const Damage cases[] =
    {
        { "non-digit after one digit",  oddSecond },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(AllocLabelStore(10, 6));
        // The file has position 5 empty, so this label must be gone after decoding: a file
        // replaces the whole store and is not merged into it.
        Store(5, { "old" });
        BOOL filled[15];
        ASSERT_TRUE(Decode(c.file, filled));
        EXPECT_EQ(CountsOf(0), (std::vector<short>{ 3, 1, 1, 1, 1, 1 }));
        EXPECT_EQ(Buffer(0), "ABC     " + std::string(6 * 43 - 8, '\0'));
        EXPECT_EQ(CountsOf(5), std::vector<short>(6, 0));  /* replaced by the file */
        EXPECT_EQ(Buffer(5), std::string(6 * 43, '\0'));
        EXPECT_TRUE(filled[0]);
        // The array was not initialised, so Decode has to set all 15 flags, also those of
        // positions 10 to 14, which this store does not have.
        for (int p = 1; p < 15; p++)
            EXPECT_FALSE(filled[p]);
    }
}

/* Whatever bytes a file holds, a decoded store keeps its rules:
   every position empty, or a filled label whose counts are 1..42 and
   whose text is non-zero bytes followed by zero bytes only. */
TEST_F(LabelSet, DamagedBytesNeverBreakTheStoreRules)
{
    ASSERT_TRUE(AllocLabelStore(10, 6));
    Store(0, { "ABC", "", std::string(42, 'Q') });
    Store(7, { "x", "yy", "zzz", "", "", "end" });
    const std::string good = Encode();

    // The fixed seed gives the same sequence on every run, so the round number in a failure
    // message is enough to find the case again.
    std::mt19937 random(20240229);
    for (int round = 0; round < 3000; round++)
    {
        std::string file = good;
        int changes = 1 + (int)(random() % 4);
        // The 17 choices are mostly digits and zero bytes, with 4 and 9 in twice, so that many
        // changed fields still look like counts. The literal is split after the zero bytes because
        // the digits would otherwise be read as part of the octal escape.
        for (int c = 0; c < changes; c++)
            file[random() % file.size()] = (char)"\0\0" "0123456789" "49x \xff"[random() % 17];
        // About one round in four is also cut, to any length from 0 to the full size.
        if (random() % 4 == 0)
            file.resize(random() % (file.size() + 1));

        ASSERT_TRUE(AllocLabelStore(10, 6));
        Store(2, { "before" });
        const std::string before = Snapshot();
        BOOL filled[15];
        // Random changes may still leave a valid file, so both outcomes are allowed. A refusal
        // must leave the store as it was, and an accepted file must pass the checks below.
        if (!Decode(file, filled))
        {
            ASSERT_EQ(Snapshot(), before) << "round " << round;
            continue;
        }
        for (int p = 0; p < 10; p++)
        {
            const std::string buffer = Buffer(p);
            int sum = 0;
            for (short c : CountsOf(p))
            {
                ASSERT_EQ(c > 0, filled[p] != FALSE) << "round " << round;
                ASSERT_LE(c, 42);
                sum += c;
            }
            // In a filled label the first zero byte must come right after the counted text. With
            // counts 3, 1, 1, 1, 1, 1 that is index 8. The largest sum is 6 * 42 = 252 of 258
            // bytes, so there is always a zero byte to find.
            ASSERT_EQ(buffer.find('\0'), filled[p] ? (size_t)sum : 0u) << "round " << round;
            ASSERT_EQ(buffer.find_first_not_of('\0', (size_t)sum), std::string::npos);
        }
    }
}

TEST_F(LabelSet, NeedsAStoreAndRoomToEncode)
{
    BOOL filled[15];
    EXPECT_FALSE(Decode(Highland, filled));            /* no store allocated */
    std::vector<BYTE> out(200, 0xEE);
    EXPECT_EQ(EncodeLabelSet(out.data(), (UINT)out.size()), 0u);

    ASSERT_TRUE(AllocLabelStore(10, 6));
    Store(0, { "ABC" });
    // One byte less than the 128 needed gives 0, and the check after it shows that not even the
    // part that would fit was written. Exactly 128 is enough.
    EXPECT_EQ(EncodeLabelSet(out.data(), 127), 0u);
    EXPECT_EQ(out, std::vector<BYTE>(200, 0xEE));      /* nothing written */
    EXPECT_EQ(EncodeLabelSet(out.data(), 128), 128u);
}

TEST_F(LabelSet, WritesAndReadsTheFile)
{
    std::filesystem::create_directory("sub");
    WriteWhole("sub/set.txt", std::string(500, 'o'));  /* longer: must be replaced whole */

    ASSERT_TRUE(AllocLabelStore(10, 6));
    Store(0, { "ABC" });
    ASSERT_TRUE(WriteLabelSetFile("sub/set.txt"));
    EXPECT_EQ(ReadWhole("sub/set.txt"), Highland);

    ASSERT_TRUE(AllocLabelStore(10, 6));
    // The file holds nothing for position 4, so reading it must bring these counts back to 0.
    Store(4, { "replaced" });
    BOOL filled[15];
    ASSERT_TRUE(ReadLabelSetFile("sub/set.txt", filled));
    EXPECT_EQ(Buffer(0), "ABC     " + std::string(6 * 43 - 8, '\0'));
    EXPECT_EQ(CountsOf(4), std::vector<short>(6, 0));
    EXPECT_TRUE(filled[0]);
    EXPECT_FALSE(filled[4]);
}

TEST_F(LabelSet, AFileThatCannotBeReadChangesNothing)
{
    std::filesystem::create_directory("folder.txt");
    WriteWhole("short.txt", Highland.substr(0, 100));

    ASSERT_TRUE(AllocLabelStore(10, 6));
    Store(2, { "stays" });
    const std::string before = Snapshot();
    BOOL filled[15] = {};
    // The names fail in different ways: no file, a directory, 100 of the 128 bytes, and no name.
    // The label at position 2 must survive each of them.
    for (const char* name : { "missing.txt", "folder.txt", "short.txt", "" })
    {
        EXPECT_FALSE(ReadLabelSetFile(name, filled)) << name;
        EXPECT_EQ(Snapshot(), before) << name;
    }
}

TEST_F(LabelSet, NothingIsEmptiedWhenTheStoreCannotBeWritten)
{
    WriteWhole("kept.txt", "previous set");
    EXPECT_FALSE(WriteLabelSetFile("kept.txt"));       /* no store */
    EXPECT_EQ(ReadWhole("kept.txt"), "previous set");

    ASSERT_TRUE(AllocLabelStore(6, 8));
    // The count is set directly in the store, past StoreLabelLines, to make the encoding fail.
    Counts[0][0] = 43;                                 /* does not fit a field */
    EXPECT_FALSE(WriteLabelSetFile("kept.txt"));
    // The old contents survive because the set has to be encoded successfully before the file is
    // opened for replacing.
    EXPECT_EQ(ReadWhole("kept.txt"), "previous set");

    EXPECT_FALSE(WriteLabelSetFile("no-such-dir/set.txt"));
}

} // namespace
