/*-----------------------------------------------------------------
   msaimage.cpp -- Atari ST diskette images in their packed form

   The layout: a header of five big-endian words (the mark 0x0E0F,
   sectors per track, sides − 1, the first and the last track), then
   for each track from the first to the last, and for each side of
   it, a word giving the length of the track's data and the data. A
   track whose length is its full size (sectors × 512) is stored as
   it is; any other is packed: a byte 0xE5 starts a run (0xE5, the
   byte, a word giving how many times), every other byte stands for
   itself.
  -----------------------------------------------------------------*/
#include "msaimage.h"

#include <algorithm>

namespace msaimage
{
    static const size_t HEADER = 10;
    static const unsigned MAXSECTORS = 36;  /* an extra-density diskette's track */
    static const unsigned MAXTRACK = 85;    /* 86 tracks, the most a drive steps to */

    static unsigned Big(const uint8_t* p) { return (unsigned)(p[0] << 8) | p[1]; }

    bool IsMsa(const fatimage::Source& src)
    {
        uint8_t mark[2];
        return src.size >= 2 && src.read(0, mark, sizeof mark) && Big(mark) == 0x0E0F;
    }

    static bool Refuse(std::string* reason, const std::string& why)
    {
        if (reason)
            *reason = why;
        return false;
    }

    bool Unpack(const fatimage::Source& src, std::vector<uint8_t>* out, std::string* reason)
    {
        out->clear();
        uint8_t h[HEADER];
        if (src.size < HEADER || !src.read(0, h, sizeof h))
            return Refuse(reason, "its MSA header is cut short");
        if (Big(h) != 0x0E0F)
            return Refuse(reason, "it has no MSA header");
        unsigned sectors = Big(h + 2), sides = Big(h + 4) + 1, first = Big(h + 6), last = Big(h + 8);
        if (sectors == 0 || sectors > MAXSECTORS)
            return Refuse(reason, "its MSA header gives an impossible number of sectors per track");
        if (sides > 2)
            return Refuse(reason, "its MSA header gives an impossible number of sides");
        if (last > MAXTRACK || first > last)
            return Refuse(reason, "its MSA header gives an impossible first or last track");
        if (first != 0)
            return Refuse(reason, "its MSA image begins after track 0, which holds the boot sector");

        const size_t trackBytes = (size_t)sectors * 512;
        out->assign(trackBytes * sides * (last + 1), 0);
        uint64_t at = HEADER;
        std::vector<uint8_t> packed;
        for (unsigned t = first; t <= last; t++)
            for (unsigned s = 0; s < sides; s++)
            {
                std::string track = "its MSA track " + std::to_string(t) + " side " + std::to_string(s);
                uint8_t lw[2];
                if (at + 2 > src.size || !src.read(at, lw, sizeof lw))
                    return Refuse(reason, track + " is missing");
                size_t length = Big(lw);
                at += 2;
                if (length > trackBytes)
                    return Refuse(reason, track + " gives a length beyond the track's size");
                if (at + length > src.size)
                    return Refuse(reason, track + " is cut short");
                packed.resize(length);
                if (length && !src.read(at, packed.data(), length))
                    return Refuse(reason, "the file cannot be read");
                at += length;

                uint8_t* to = out->data() + trackBytes * ((size_t)t * sides + s);
                if (length == trackBytes)
                {
                    std::copy(packed.begin(), packed.end(), to);
                    continue;
                }
                size_t done = 0;
                for (size_t i = 0; i < length;)
                {
                    if (packed[i] != 0xE5)
                    {
                        if (done == trackBytes)
                            return Refuse(reason, track + " unpacks beyond the track's size");
                        to[done++] = packed[i++];
                        continue;
                    }
                    if (i + 4 > length)
                        return Refuse(reason, track + " ends inside a run");
                    size_t count = Big(&packed[i + 2]);
                    if (count > trackBytes - done)
                        return Refuse(reason, track + " has a run that unpacks beyond the track's size");
                    std::fill(to + done, to + done + count, packed[i + 1]);
                    done += count;
                    i += 4;
                }
                if (done != trackBytes)
                    return Refuse(reason, track + " unpacks to less than the track's size");
            }
        return true;
    }

    bool ReadDisk(const fatimage::Source& src, fatimage::Disk* out, std::string* reason)
    {
        *out = fatimage::Disk();
        std::vector<uint8_t> plain;
        if (!Unpack(src, &plain, reason))
            return false;
        return fatimage::ReadDisk(plain.data(), plain.size(), out, reason);
    }
}
