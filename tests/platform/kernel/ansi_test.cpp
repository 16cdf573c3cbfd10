/*-----------------------------------------------------------------
   ansi_test.cpp -- windows-1252 text to UTF-8 names and back, as the
                    file calls convert them without Qt
  -----------------------------------------------------------------*/
#include <gtest/gtest.h>

#include <string>

#include "ansi.h"
#include "kernel.h"

/* Each byte becomes its character: the code page's own above 0x7F,
   the C1 character of the same number where the page has none. */
TEST(Ansi, TextBecomesUtf8ByteByByte)
{
    const struct { const char* text; const char* utf8; } cases[] = {
        { "",            "" },
        { "label 1.txt", "label 1.txt" },
        { "\xE9t\xE9",   "\xC3\xA9t\xC3\xA9" },        /* U+00E9 */
        { "\x80",        "\xE2\x82\xAC" },             /* U+20AC */
        { "\x81",        "\xC2\x81" },                 /* undefined: U+0081 */
        { "\x99\x9F",    "\xE2\x84\xA2\xC5\xB8" },     /* U+2122, U+0178 */
        { "\xA0\xFF",    "\xC2\xA0\xC3\xBF" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(cp1252::ToUtf8(c.text), c.utf8) << c.text;
    EXPECT_EQ(cp1252::ToUtf8(nullptr), "");
}

/* A name that is not UTF-8 still lists: every byte that does not
   begin a whole shortest sequence is one U+FFFD. */
TEST(Ansi, Utf8NamesBecomeCharactersWithEachBadByteReplaced)
{
    const char32_t bad = 0xFFFD;
    const struct { const char* utf8; std::u32string chars; } cases[] = {
        { "a\xC3\xA9",            { U'a', 0xE9 } },
        { "\xE2\x82\xAC",         { 0x20AC } },
        { "\xF0\x9F\x98\x80",     { 0x1F600 } },
        { "\xFFz",                { bad, U'z' } },
        { "\xE2\x82",             { bad, bad } },            /* cut short */
        { "\xC0\xAF",             { bad, bad } },            /* overlong */
        { "\xE0\x80\xAF",         { bad, bad, bad } },       /* overlong */
        { "\xED\xA0\x80",         { bad, bad, bad } },       /* a surrogate */
        { "\xF4\x90\x80\x80",     { bad, bad, bad, bad } },  /* beyond U+10FFFF */
        { "\xC3(",                { bad, U'(' } },
        { "\xEF\xBB\xBFx",         { U'x' } },                /* a leading mark goes */
        { "a\xEF\xBB\xBF",         { U'a', 0xFEFF } },
        { "\xEF\xBB",             { bad, bad } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(cp1252::FromUtf8(c.utf8), c.chars) << c.utf8;
}

TEST(Ansi, CharactersFindTheirByteOrNone)
{
    const struct { char32_t c; int byte; } cases[] = {
        { U'A', 'A' }, { 0xE9, 0xE9 }, { 0x20AC, 0x80 }, { 0x0178, 0x9F },
        { 0x81, 0x81 }, { 0x100, -1 }, { 0xFFFD, -1 }, { 0x1F600, -1 }, { 0x120AC, -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(cp1252::ByteOf(c.c), c.byte) << static_cast<unsigned>(c.c);
}

/* A settings file's UTF-8 as the program's text: whole or not at all. */
TEST(Ansi, Utf8TextBecomesTheProgramsTextOrIsRefused)
{
    const struct { const char* utf8; int answer; const char* text; } cases[] = {
        { "Herma 8803",                 10, "Herma 8803" },
        { "f\xC3\xBCr \xE2\x82\xAC" "5", 6, "f\xFCr \x80" "5" },   /* ü and the euro sign */
        { "\xE2\x80\x9Cq\xE2\x80\x9D",   3, "\x93q\x94" },
        { "\xC4\x80",                   -1, "" },                   /* U+0100 has no byte */
        { "\xFC",                       -1, "" },                   /* not UTF-8 */
        { "",                            0, "" },
    };
    for (const auto& c : cases)
    {
        char out[32] = "x";
        EXPECT_EQ(Utf8ToAnsi(c.utf8, out, sizeof out), c.answer) << c.utf8;
        EXPECT_STREQ(out, c.text);
    }
    char small[4];
    EXPECT_EQ(Utf8ToAnsi("Herma", small, sizeof small), 3);
    EXPECT_STREQ(small, "Her");
}
