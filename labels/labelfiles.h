/*-----------------------------------------------------------------
   labelfiles.h -- the three kinds of label file: the master file,
                   the set list of each layout and the label-set
                   files, and the bootstrap that creates the first two

   Master file "dskmaste.txt": 20 records of 80 bytes, record k the
   zero-terminated, zero-padded name of the set list of the fifteen's
   layout k, then of the five built-in sheets of today (earlier
   versions wrote and read the first 15). A user's own sheet has no
   record: its set list is named by its record.
   Set list: 80-byte records, each the zero-terminated path of one
   label-set file saved for the layout; no header, no count.
   Label-set file: for each position p = 0..n-1, L count fields of
   two bytes (0..9 as the digit and a zero byte, 10..42 as two
   digits), then the texts of lines 0..L-1 back to back.

   Files of the program's own are named without a path and live in
   the working directory. Every call opens its file, does its work
   and closes it again.
  -----------------------------------------------------------------*/
#pragma once

#include "labels/labelstore.h"

#include <string>
#include <vector>

#include <sys/types.h>

#define MASTERFILE  "dskmaste.txt"
#define RECORDSIZE  80     /* a master file or set-list record */

/* The largest label-set file that the store can fill: 15 positions of
   15 lines, each a count field and 42 characters. */
#define LABELSET_MAXBYTES (MAXLABELS * MAXLINES * (2 + MAXLINELEN))

/* ---- label-set files ------------------------------------------ */

/* Encodes the whole store (StorePositions × StoreLines) into lpOut
   and answers the number of bytes; 0, with nothing written, when no
   store is allocated, a count is outside 0..42 or cbOut is too
   small for the encoding. */
UINT EncodeLabelSet(BYTE* lpOut, UINT cbOut);

/* Decodes a label-set file of the store's layout from lpIn (cbIn
   bytes, the whole file). On success
   the whole store is replaced, filled[p] tells for every p < 15
   whether position p is now a filled label (the caller adds p+1 to
   the FROM list), and the answer is TRUE. A damaged file leaves the
   store and filled[] unchanged and answers FALSE: shorter than the
   layout needs, or longer (bytes after the last block: another
   layout's file), a count field that does not start with a digit, a
   number above 42, a position whose counts are
   partly 0, or a control character (a zero byte, a line feed, a tab,
   ...) inside a line's text: typing refuses them, and the editor and
   the copy lists test a filled label by its first count and by its
   first byte, which a zero byte would make disagree. */
BOOL DecodeLabelSet(const BYTE* lpIn, UINT cbIn, BOOL filled[MAXLABELS]);

/* Whether lpIn is a sound label-set file of the store's layout, as
   DecodeLabelSet would take it; the store is not changed. */
BOOL IsLabelSet(const BYTE* lpIn, UINT cbIn);

/* Writes the store into lpPath (savedsets.cpp, the save of a label
   set): a new file beside it first, which replaces lpPath only when
   every byte was written; a symbolic link is written through, a
   replaced file keeps its mode, and one the user may not write is
   left alone. TRUE on success; on failure lpPath is as it was and no
   new file is left. Nothing is created when the store cannot be
   encoded. */
BOOL WriteLabelSetFile(LPCSTR lpPath);

/* Reads lpPath and decodes it into the store, as DecodeLabelSet.
   FALSE, with the store unchanged, when the file cannot be opened
   or read or is damaged. */
BOOL ReadLabelSetFile(LPCSTR lpPath, BOOL filled[MAXLABELS]);

/* What lpPath holds, the store unchanged: a sound label set of the
   store's layout, a file that cannot be opened or read, or one that
   is damaged or of another layout. */
#define SETFILE_SOUND      0
#define SETFILE_UNREADABLE 1
#define SETFILE_DAMAGED    2
int CheckLabelSetFile(LPCSTR lpPath);

/* ---- master file and set lists -------------------------------- */

/* Reads record k (0..19) of the master file into lpName (80 bytes,
   the record as it stands). When the record cannot be read whole or
   holds no zero byte (damaged), lpName is emptied, so that a name left
   over from another layout is never taken for this one's; the answer
   is then FALSE. */
BOOL ReadMasterRecord(int k, LPSTR lpName);

/* The master record of a layout's set list (0..19), -1 for a user's
   own sheet. */
int MasterRecordOf(short layout);

/* The name of layout's set list into lpName (80 bytes): its master
   record, or a user's sheet's own list, which is made (empty) in the
   working directory when it is missing. FALSE, with lpName empty or
   as ReadMasterRecord leaves it, when there is none to use. */
BOOL ReadSheetSetList(short layout, LPSTR lpName);

/* Reads record i of the set list lpListName into lpRecord (80 bytes).
   Only complete, sound records count: FALSE, with lpRecord unchanged,
   when the list cannot be opened or has no complete record i, or
   record i holds no zero byte. So reading records 0, 1, ... until FALSE stops
   at the first short read and leaves the last complete record. */
BOOL ReadSetListRecord(LPCSTR lpListName, int i, LPSTR lpRecord);

/* Reads the whole set list lpListName in one opening: the path of
   every complete, sound record, in record order, with "~/" expanded
   to the home folder. Damaged records (80 bytes without a zero byte)
   are left out. FALSE, with paths empty, when it cannot be read. */
BOOL ReadSetList(LPCSTR lpListName, std::vector<std::string>& paths);

/* The path a record names: "~/rest" is rest in the home folder. */
std::string ExpandRecord(const char* lpRecord);

/* Appends the 80 bytes of lpRecord to the set list lpListName, which
   must exist, as one write at its end under an exclusive lock, so
   that instances appending at once lose no record. A list that ends
   in a partial record has it cut off first, so that every record
   stays at i × 80 and the new one can be read back. TRUE when the 80
   bytes were written. */
BOOL AppendSetListRecord(LPCSTR lpListName, const char* lpRecord);

/* The record that names lpPath in a set list, as Save Label Set
   writes it: the path itself when it fits 79 bytes, else, for a path
   in the home folder, "~/" and the rest when that fits. FALSE when
   neither fits (no set list can name it). */
BOOL SetListRecordFor(LPCSTR lpPath, char lpRecord[RECORDSIZE]);

/* ---- first start ---------------------------------------------- */

/* The last step of the main window's creation. When no master file
   exists (or one of 0 bytes, which interrupted starts of older builds
   left), creates each of the 20 set lists that does not exist yet
   (empty; an existing list is never emptied) and then the master
   file with its 20 records, each under a temporary name first and
   moved into place whole, never over a file that appeared meanwhile.
   A master file of 15 to 19 whole records (an earlier version's)
   gets the records it lacks and their set lists, its own records
   kept byte for byte, the file replaced whole or not at all. Any
   other master file is never changed. */
#define MASTER_UNTOUCHED 0   /* a master file was there */
#define MASTER_WRITTEN   1   /* this start wrote it whole, or extended it */
#define MASTER_FAILED    2   /* it could not be written: nothing is left, the next start tries again */
#define MASTER_PARTIAL   3   /* one is there but holds no whole records of all layouts: left as it is */
int LabelFilesBootstrap(void);
