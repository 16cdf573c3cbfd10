/*-----------------------------------------------------------------
   labelstore_test.cpp -- the label store: sizes, writing a label from
                          its lines, reading a line back, clearing,
                          copying and releasing
  -----------------------------------------------------------------*/
#include "labels/labelstore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// One row of the size table: n is the number of label positions a layout has, L the number of
// lines in each label.
struct StoreCase { const char* layout; int n; int L; };

/* n and L of every layout, from the layout table */
const StoreCase Layouts[] =
{
    { "Quality Checked", 6, 8 },  { "BASF", 6, 7 },      { "HIGHLAND", 10, 6 },
    { "MEMOREX", 6, 15 },         { "3M", 12, 7 },       { "SONY", 10, 6 },
    { "MAXELL", 6, 10 },          { "MGM", 6, 7 },       { "High Density", 6, 8 },
    { "TDK", 6, 11 },             { "IBM", 10, 8 },      { "DYSAN", 6, 8 },
    { "KODAK", 9, 11 },           { "VERBATIM", 6, 11 }, { "BONUS (Verbatim)", 6, 11 },
};

std::string Buffer(int p)
{
    // The length is passed explicitly because a label contains zero bytes, at which a plain C
    // string would stop. Position p must be allocated, since the pointer is not checked.
    return std::string(Labelptrs[p], (size_t)StoreLines * MAXCHARS);
}

std::vector<short> CountsOf(int p)
{
    return std::vector<short>(Counts[p], Counts[p] + StoreLines);
}

/* Stores label p from a list of lines (missing ones empty). */
BOOL Store(int p, std::vector<std::string> lines)
{
    // Resizing comes before the pointers are taken, as it may move the strings. It also drops
    // lines beyond StoreLines, so the array always has exactly StoreLines entries.
    lines.resize((size_t)StoreLines);
    std::vector<const char*> ptrs;
    for (const auto& l : lines)
        ptrs.push_back(l.c_str());
    return StoreLabelLines(p, ptrs.data());
}

class LabelStore : public ::testing::Test
{
protected:
    // The store is global, so it is released after each test, even one that an ASSERT ended early.
    // The last test has already released it by then, so a second release must do no harm.
    void TearDown() override { ReleaseLabelStore(); }
};

TEST_F(LabelStore, AllocatesEveryLayoutEmpty)
{
    for (const auto& c : Layouts)
    {
        SCOPED_TRACE(c.layout);
        // Each pass allocates over the previous store without releasing it first.
        ASSERT_TRUE(AllocLabelStore(c.n, c.L));
        EXPECT_EQ(StorePositions, c.n);
        EXPECT_EQ(StoreLines, c.L);
        for (int p = 0; p < c.n; p++)
        {
            ASSERT_NE(Labelptrs[p], nullptr);
            ASSERT_NE(Counts[p], nullptr);
            // The 43 is written out while Buffer uses MAXCHARS, so a changed line size fails here.
            EXPECT_EQ(Buffer(p), std::string((size_t)c.L * 43, '\0'));
            EXPECT_EQ(CountsOf(p), std::vector<short>((size_t)c.L, 0));
            EXPECT_FALSE(IsFilledLabel(p));
        }
        // Going from 3M to SONY shrinks the store from 12 positions to 10, so slots 10 and 11 must
        // be null again.
        for (int p = c.n; p < 15; p++)
            EXPECT_EQ(Labelptrs[p], nullptr);
    }
}

TEST_F(LabelStore, RefusesSizesOutsideItsSlots)
{
    const int bad[][2] = { { 0, 6 }, { 16, 6 }, { 6, 0 }, { 6, 16 }, { -1, 8 } };
    for (const auto& s : bad)
    {
        // A valid store is set up first to show that a refused size also drops the store that was
        // there.
        ASSERT_TRUE(AllocLabelStore(6, 8));
        EXPECT_FALSE(AllocLabelStore(s[0], s[1])) << s[0] << " x " << s[1];
        EXPECT_EQ(StorePositions, 0);
        EXPECT_EQ(Labelptrs[0], nullptr);
    }
}

TEST_F(LabelStore, StoresLinesBackToBackWithEmptyLinesAsOneBlank)
{
    ASSERT_TRUE(AllocLabelStore(10, 6));               /* HIGHLAND */

    EXPECT_FALSE(Store(0, { "ABC" }));                 /* was empty */
    EXPECT_EQ(Buffer(0), std::string("ABC     ") + std::string(6 * 43 - 8, '\0'));
    // The counts add up to the bytes used: 3 for ABC and 1 for each of five blanks make 8.
    EXPECT_EQ(CountsOf(0), (std::vector<short>{ 3, 1, 1, 1, 1, 1 }));
    EXPECT_TRUE(IsFilledLabel(0));

    /* Storing again over a longer label leaves no trace of it. */
    ASSERT_FALSE(Store(1, { std::string(42, 'L'), std::string(42, 'M'), "xyz" }));
    // The old label took 42 + 42 + 3 + 3 = 90 bytes and the new one takes 7, so bytes 7 to 89 have
    // to be zeroed. The answer is TRUE because the position was already filled.
    EXPECT_TRUE(Store(1, { "a", "", "bc" }));
    EXPECT_EQ(Buffer(1), std::string("a bc   ") + std::string(6 * 43 - 7, '\0'));
    EXPECT_EQ(CountsOf(1), (std::vector<short>{ 1, 1, 2, 1, 1, 1 }));
}

TEST_F(LabelStore, AllEmptyLinesMakeAFilledLabelOfBlanks)
{
    ASSERT_TRUE(AllocLabelStore(6, 15));               /* MEMOREX: 15 slots */
    // The empty list becomes 15 empty lines. Each counts as 1, which tells this label from a
    // cleared one, whose counts are 0.
    EXPECT_FALSE(Store(2, {}));
    EXPECT_EQ(Buffer(2), std::string(15, ' ') + std::string(15 * 43 - 15, '\0'));
    EXPECT_EQ(CountsOf(2), std::vector<short>(15, 1));
    EXPECT_TRUE(IsFilledLabel(2));
}

TEST_F(LabelStore, TakesAtMostFortyTwoCharactersALine)
{
    ASSERT_TRUE(AllocLabelStore(6, 15));
    std::vector<std::string> full(15, std::string(42, 'W'));
    full[3] = std::string(60, 'Z');                    /* longer than a line */
    Store(5, full);

    std::string expect;
    for (int j = 0; j < 15; j++)
        expect += j == 3 ? std::string(42, 'Z') : std::string(42, 'W');
    expect += std::string(15, '\0');                   /* the L zero bytes that close it */
    EXPECT_EQ(Buffer(5), expect);
    EXPECT_EQ(CountsOf(5), std::vector<short>(15, 42));
}

TEST_F(LabelStore, ReadsOneLineAtItsOffset)
{
    ASSERT_TRUE(AllocLabelStore(6, 7));                /* BASF */
    Store(4, { "First", "", "third line", std::string(42, 'q') });

    char line[50];
    struct { int j; const char* text; } cases[] =
    {
        { 0, "First" }, { 1, " " }, { 2, "third line" }, { 4, " " }, { 6, " " },
    };
    for (const auto& c : cases)
    {
        // Filling with x makes a missing terminator show up in the comparison.
        memset(line, 'x', sizeof line);
        // An empty line reads back as one blank with length 1, so 0 is left to mean that there was
        // nothing to read.
        EXPECT_EQ(ReadLabelLine(4, c.j, line, sizeof line), (int)strlen(c.text));
        EXPECT_STREQ(line, c.text) << "line " << c.j;
    }
    EXPECT_EQ(ReadLabelLine(4, 3, line, sizeof line), 42);
    EXPECT_EQ(std::string(line), std::string(42, 'q'));

    /* A short buffer gets as much as fits, always terminated. */
    EXPECT_EQ(ReadLabelLine(4, 2, line, 6), 5);
    EXPECT_STREQ(line, "third");

    /* Empty positions and places outside the store give nothing. */
    const int outside[][2] = { { 0, 0 }, { 4, 7 }, { 4, -1 }, { 6, 0 }, { -1, 0 } };
    for (const auto& o : outside)
    {
        // Old text in the buffer shows that a failed read still empties it.
        strcpy(line, "stale");
        EXPECT_EQ(ReadLabelLine(o[0], o[1], line, sizeof line), 0);
        EXPECT_STREQ(line, "");
    }
}

TEST_F(LabelStore, ClearAndCopy)
{
    ASSERT_TRUE(AllocLabelStore(12, 7));               /* 3M */
    Store(1, { "source", "two" });
    // The target's 124 used bytes exceed the source's 14, so leftovers would show. Position 6
    // covers a target that was empty.
    Store(5, { std::string(40, 'T'), std::string(40, 'U'), std::string(40, 'V') });

    /* A copy replaces the whole target, counts included. */
    CopyLabel(1, 5);
    CopyLabel(1, 6);
    for (int t : { 5, 6 })
    {
        EXPECT_EQ(Buffer(t), Buffer(1));
        EXPECT_EQ(CountsOf(t), (std::vector<short>{ 6, 3, 1, 1, 1, 1, 1 }));
    }

    // Clearing the source after the copy shows that the target has bytes of its own.
    ClearLabel(1);
    EXPECT_EQ(Buffer(1), std::string(7 * 43, '\0'));
    EXPECT_EQ(CountsOf(1), std::vector<short>(7, 0));
    EXPECT_FALSE(IsFilledLabel(1));
    EXPECT_TRUE(IsFilledLabel(5));

    /* Copies to or from outside the store change nothing. */
    std::string before = Buffer(5);
    // With 12 positions the last valid one is 11, so 12 is the first outside.
    CopyLabel(12, 5);
    CopyLabel(-1, 5);
    CopyLabel(5, 12);
    EXPECT_EQ(Buffer(5), before);
}

TEST_F(LabelStore, ReleaseLeavesNothingToWorkOn)
{
    ASSERT_TRUE(AllocLabelStore(6, 8));
    Store(0, { "x" });
    ReleaseLabelStore();

    EXPECT_EQ(StorePositions, 0);
    EXPECT_EQ(StoreLines, 0);
    for (int p = 0; p < 15; p++)
    {
        EXPECT_EQ(Labelptrs[p], nullptr);
        EXPECT_EQ(Counts[p], nullptr);
    }
    EXPECT_FALSE(IsFilledLabel(0));
    // The pointers are listed by hand because Store would size its list by StoreLines, which is
    // now 0.
    const char* lines[8] = { "a", "b", "c", "d", "e", "f", "g", "h" };
    EXPECT_TRUE(StoreLabelLines(0, lines));            /* nothing for the FROM list */
    // Neither call has a result to check; they must return without touching the null pointers.
    ClearLabel(0);
    CopyLabel(0, 1);

    /* A new opening, of another size, starts empty again. */
    ASSERT_TRUE(AllocLabelStore(9, 11));
    EXPECT_EQ(Buffer(0), std::string(11 * 43, '\0'));
}

} // namespace
