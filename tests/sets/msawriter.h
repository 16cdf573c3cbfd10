/*-----------------------------------------------------------------
   msawriter.h -- Atari ST diskette images packed as the tests write
                  them, for the reader's tests and its fuzz target
  -----------------------------------------------------------------*/
#pragma once

#include <string>

/* A packed image of the plain image st (sectors a track, sides) as
   the packed format lays it out: runs of four or more equal bytes and
   every 0xE5 as a run, a track stored as it is where packing would
   not make it shorter */
inline std::string PackMsa(const std::string& st, unsigned sectors, unsigned sides)
{
    auto Big = [](std::string* s, unsigned v) { s->push_back((char)(v >> 8)); s->push_back((char)(v & 0xFF)); };
    size_t trackBytes = sectors * 512;
    unsigned tracks = (unsigned)(st.size() / trackBytes / sides);
    std::string out;
    Big(&out, 0x0E0F);
    Big(&out, sectors);
    Big(&out, sides - 1);
    Big(&out, 0);
    Big(&out, tracks - 1);
    for (size_t t = 0; t < (size_t)tracks * sides; t++)
    {
        std::string track = st.substr(t * trackBytes, trackBytes), packed;
        for (size_t i = 0; i < track.size();)
        {
            size_t n = 1;
            while (i + n < track.size() && track[i + n] == track[i])
                n++;
            if (n >= 4 || track[i] == (char)0xE5)
            {
                packed += (char)0xE5;
                packed += track[i];
                Big(&packed, (unsigned)n);
            }
            else
                packed += track.substr(i, n);
            i += n;
        }
        if (packed.size() >= track.size())
            packed = track;
        Big(&out, (unsigned)packed.size());
        out += packed;
    }
    return out;
}
