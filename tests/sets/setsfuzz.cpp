/*-----------------------------------------------------------------
   setsfuzz.cpp -- any bytes as a set list and as a label-set file

   A set list is read as the editor reads it when it opens: every
   complete record, each cut at byte 79, and its file title for list
   248. A label-set file is decoded for every layout; what it accepts
   must be a store the editor can work with, and must come back the
   same when it is written and read again.
   With clang this is a libFuzzer target; otherwise the test below
   runs it over a fixed set of inputs and mutations of them.
  -----------------------------------------------------------------*/
#include "catalogue/catalogue.h"
#include "labels/labelfiles.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#define CHECK(c) do { if (!(c)) { fprintf(stderr, "check failed: %s\n", #c); abort(); } } while (0)

static void ReadAsSetList(const uint8_t* data, size_t size)
{
    const char* name = "fuzz-setlist.txt";
    FILE* f = fopen(name, "wb");
    if (!f)
        return;
    fwrite(data, 1, size, f);
    fclose(f);

    /* every complete record with its zero byte is read, by index and
       in one reading alike; the others are damaged */
    size_t sound = 0;
    for (size_t k = 0; k + RECORDSIZE <= size; k += RECORDSIZE)
        if (memchr(data + k, 0, RECORDSIZE) != NULL)
            sound++;

    char record[RECORDSIZE];
    size_t i = 0, read = 0;
    for (; i < size / RECORDSIZE; i++)
        if (ReadSetListRecord(name, (int)i, record))
        {
            CHECK(memchr(record, 0, sizeof record) != NULL);
            char title[RECORDSIZE];
            int r = GetFileTitle(record, title, sizeof title);
            CHECK(r <= (int)sizeof title);
            if (r == 0)
                CHECK(strlen(title) < sizeof title);
            read++;
        }
    CHECK(read == sound);
    CHECK(!ReadSetListRecord(name, (int)i, record));

    std::vector<std::string> paths;
    CHECK(ReadSetList(name, paths));
    CHECK(paths.size() == sound);
    for (const std::string& p : paths)
        CHECK(p.find('\0') == std::string::npos);
    remove(name);
}

static void DecodeForEveryLayout(const uint8_t* data, size_t size)
{
    static BYTE again[LABELSET_MAXBYTES];
    BOOL filled[MAXLABELS];

    for (int k = 0; k < NUMLAYOUTS; k++)
    {
        const int n = Nrows[k] * Ncols[k], L = NumFullSpaces[k];
        CHECK(AllocLabelStore(n, L));
        if (!DecodeLabelSet(data, (UINT)size, filled))
            continue;

        /* every position empty or a filled label; zero bytes after its text */
        for (int p = 0; p < n; p++)
        {
            int sum = 0;
            for (int j = 0; j < L; j++)
            {
                CHECK(Counts[p][j] >= (filled[p] ? 1 : 0) && Counts[p][j] <= (filled[p] ? MAXLINELEN : 0));
                sum += Counts[p][j];
            }
            CHECK((Labelptrs[p][0] != 0) == (filled[p] != 0));
            CHECK(strlen(Labelptrs[p]) == (size_t)sum);
        }

        std::vector<char> before;
        for (int p = 0; p < n; p++)
        {
            before.insert(before.end(), Labelptrs[p], Labelptrs[p] + L * MAXCHARS);
            before.insert(before.end(), (const char*)Counts[p], (const char*)(Counts[p] + L));
        }
        UINT written = EncodeLabelSet(again, sizeof again);
        CHECK(written > 0);
        CHECK(DecodeLabelSet(again, written, filled));
        std::vector<char> after;
        for (int p = 0; p < n; p++)
        {
            after.insert(after.end(), Labelptrs[p], Labelptrs[p] + L * MAXCHARS);
            after.insert(after.end(), (const char*)Counts[p], (const char*)(Counts[p] + L));
        }
        CHECK(before == after);
    }
    ReleaseLabelStore();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadAsSetList(data, size);
    DecodeForEveryLayout(data, size);
    return 0;
}

#ifndef QUENLO_LIBFUZZER
#include <gtest/gtest.h>

#include <random>
#include <string>

/* Seeds written from the formats, and a fixed series of mutations. */
TEST(SetsFuzz, SurvivesDamagedSetListsAndLabelSets)
{
    std::vector<std::string> seeds;
    std::string rec(RECORDSIZE, '\0');
    memcpy(&rec[0], "/home/user/MONDAY.TXT", 21);
    seeds.push_back(rec + rec);
    seeds.push_back(std::string(RECORDSIZE, 'x') + "/a/b");
    std::string block = std::string("\x33\x00\x31\x00\x31\x00\x31\x00\x31\x00\x31\x00", 12) + "ABC     ";
    std::string empty6;
    for (int i = 0; i < 6; i++)
        empty6 += std::string("\x30\x00", 2);
    std::string highland = block;
    for (int i = 0; i < 9; i++)
        highland += empty6;
    seeds.push_back(highland);
    seeds.push_back(std::string("\x34\x32", 2) + std::string(42, 'w'));

    std::mt19937 random(20030101);
    for (const std::string& seed : seeds)
    {
        LLVMFuzzerTestOneInput((const uint8_t*)seed.data(), seed.size());
        for (int round = 0; round < 300; round++)
        {
            std::string s = seed;
            int changes = 1 + (int)(random() % 4);
            for (int c = 0; c < changes; c++)
            {
                switch (random() % 3)
                {
                case 0: if (!s.empty()) s[random() % s.size()] = (char)(random() % 256); break;
                case 1: if (!s.empty()) s.resize(random() % s.size()); break;
                case 2: s.insert(s.begin() + (long)(random() % (s.size() + 1)), (char)("0123456789\0 "[random() % 12])); break;
                }
            }
            LLVMFuzzerTestOneInput((const uint8_t*)s.data(), s.size());
        }
    }
    SUCCEED();
}
#endif
