/*-----------------------------------------------------------------
   diskfill.h -- a label filled from what a disk says about itself:
                 the volume first, then the root folder's entries,
                 then the number of entries and the room left
  -----------------------------------------------------------------*/
#pragma once

#include "platform.h"

#include <string>
#include <vector>

/* What the fill takes of one disk: the text of its first line (the
   volume label, or a name standing for it), the root folder's
   entries by name in the folder's order (a folder's name followed by
   a backslash), and the disk's summary. All text is windows-1252. */
struct DISKFILL
{
    std::string              volume;
    std::vector<std::string> names;
    DISKSUMMARY              summary;
};

/* Reads the disk an image file, a folder or a drive's mount point
   holds. The volume is the disk's label; with none, the image's file
   name without its extension, or the folder's own name. 0, with the
   reason in *why, when it cannot be read. */
int ReadDiskFill(LPCSTR path, DISKFILL* disk, std::string* why);

/* A file name or a playlist's text (UTF-8) as the program's text: the
   characters windows-1252 shares with Latin-1 kept, every other one
   (and a control character) a '?', as the listing shows a name it
   cannot hold. */
std::string TextAsAnsi(const std::string& utf8);

/* text within limit characters: a longer text keeps its beginning and
   its end, with "..." (one character, windows-1252 0x85) between
   them, the beginning taking the odd character. */
std::string ShortenMiddle(const std::string& text, size_t limit);

/* Whether the layout's editor shows line slot j (its template has it
   and does not keep it disabled): the fill skips the others. */
bool LineSlotShown(short layout, int j);

/* The lines of a label of the layout filled from disk, one per line
   slot of the layout (every line within that line's character limit;
   an empty one for a slot the fill leaves empty). The upright lines
   take the volume, the entries (the last of them "and N more" when
   not all fit) and "N files, X KB free"; lines that print turned take
   the volume. With count above 1, the first line also says "Disk
   index of count", the volume shortened to leave it room. */
void DiskFillLines(short layout, const DISKFILL& disk, int index, int count, std::vector<std::string>* lines);
