/*-----------------------------------------------------------------
   otherdisksfuzz.cpp -- any bytes as a diskette image of another
                         machine, for the readers of ProDOS, DOS 3.3,
                         Amiga, Commodore 64 and HFS diskettes

   Whatever the bytes, the readers end, give the same answer twice,
   a refusal has its reason and leaves the record empty, and what
   they list is an entry a listing may show. With clang this is a
   libFuzzer target; otherwise the tests below run the readers over
   the images of diskwriters.h and a fixed series of mutations.
  -----------------------------------------------------------------*/
#include "otherdisks.h"
#include "sets/diskwriters.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#define CHECK(c) do { if (!(c)) { fprintf(stderr, "check failed: %s\n", #c); abort(); } } while (0)

static void ReadAsImage(const uint8_t* data, size_t size)
{
    fatimage::Disk first, again;
    std::string why, why2;
    otherdisks::Answer a = otherdisks::ReadOtherDisk(data, size, &first, &why);
    otherdisks::Answer b = otherdisks::ReadOtherDisk(data, size, &again, &why2);
    CHECK(a == b);
    if (a != otherdisks::Read)
    {
        CHECK(first.entries.empty() && first.label.empty() && !first.knowsFree);
        CHECK(a == otherdisks::NotThisFormat || (!why.empty() && why == why2));
        return;
    }
    CHECK(first.label == again.label && first.freeBytes == again.freeBytes);
    CHECK(first.label.size() <= 31);
    CHECK(first.entries.size() == again.entries.size());
    CHECK(first.entries.size() <= 65536 * 13);
    CHECK(!first.knowsFree || first.freeBytes <= size + 65535ull * 512);     /* a ProDOS volume may say more than the file holds */
    for (size_t i = 0; i < first.entries.size(); i++)
    {
        const fatimage::Entry& e = first.entries[i];
        CHECK(!e.name.empty() && e.name.size() <= 40);
        CHECK((e.attrib & ~0x10) == 0);
        CHECK(e.name == again.entries[i].name && e.date == again.entries[i].date && e.time == again.entries[i].time);
        CHECK(e.date == 0 ? e.time == 0 : ((e.date >> 5) & 15) >= 1 && ((e.date >> 5) & 15) <= 12 && (e.date & 31) >= 1);
    }
}

/* The sound images, each with the place of its directory, where the
   fuzzer's bytes are laid over it */
struct Seed { std::string bytes; size_t at; };

static const std::vector<Seed>& Seeds()
{
    static const std::vector<Seed> seeds = {
        { writers::ProDosImage(), 2 * 512 },
        { writers::DosOrder(writers::ProDosImage()), 0 },
        { writers::Dos33Image(), writers::Dos33At(17, 0) },
        { writers::AmigaImage(), 880 * 512 },
        { writers::AmigaImage(true), 1760 * 512 },
        { writers::C64Image(), 357 * 256 },
        { writers::HfsImage(), 1024 },
        { writers::HfsImage(), 16 * 512 },
    };
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadAsImage(data, size);
    if (size == 0)
        return 0;
    /* the first byte chooses the image, the rest lies over it */
    const Seed& seed = Seeds()[data[0] % Seeds().size()];
    std::string s = seed.bytes;
    memcpy(&s[seed.at], data + 1, std::min(size - 1, s.size() - seed.at));
    ReadAsImage((const uint8_t*)s.data(), s.size());
    return 0;
}

#ifndef QUENLO_LIBFUZZER
#include <gtest/gtest.h>

#include <random>

namespace {

TEST(OtherDiskReaders, SurviveDamagedImages)
{
    std::mt19937 random(19780101);
    for (const Seed& seed : Seeds())
    {
        fatimage::Disk disk;
        std::string why;
        ASSERT_EQ(otherdisks::ReadOtherDisk((const uint8_t*)seed.bytes.data(), seed.bytes.size(), &disk, &why),
                  otherdisks::Read) << why;
        for (int round = 0; round < 300; round++)
        {
            std::string s = seed.bytes;
            int changes = 1 + (int)(random() % 6);
            for (int c = 0; c < changes; c++)
            {
                /* mostly in the directory's first blocks */
                size_t where = random() % 2 ? seed.at + random() % 2048 : random() % s.size();
                switch (random() % 3)
                {
                case 0: s[where % s.size()] = (char)(random() % 256); break;
                case 1: s.resize(random() % s.size() + 1); break;
                case 2: s[where % s.size()] = (char)"\x00\xFF\x02\x12\xA0\x0D\x27"[random() % 7]; break;
                }
            }
            ReadAsImage((const uint8_t*)s.data(), s.size());
        }
    }
    SUCCEED();
}

}
#endif
