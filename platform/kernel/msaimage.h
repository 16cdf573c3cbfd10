/*-----------------------------------------------------------------
   msaimage.h -- Atari ST diskette images in their run-length packed
                 form (.msa): the tracks unpacked, then read as the
                 FAT volume they hold

   Plain C++ without Qt, for the fuzz target as for the layer. Every
   track is unpacked into the room of its own size and no further,
   so no length field can make the reader write or read past it.
  -----------------------------------------------------------------*/
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fatimage.h"

namespace msaimage
{
    /* Whether the image begins with the mark of a packed image
       (the word 0x0E0F) */
    bool IsMsa(const fatimage::Source& src);

    /* The diskette as a plain image, track after track and side after
       side; false with the field that is wrong in *reason, in words
       that follow "it is not a diskette image the program can read:" */
    bool Unpack(const fatimage::Source& src, std::vector<uint8_t>* out, std::string* reason);

    /* The disk the unpacked tracks hold, as fatimage::ReadDisk reads it */
    bool ReadDisk(const fatimage::Source& src, fatimage::Disk* out, std::string* reason);
}
