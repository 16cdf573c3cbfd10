/*-----------------------------------------------------------------
   labelfiles.h -- the three kinds of label file: the master file,
                   the set list of each layout and the label-set
                   files, and the bootstrap that creates the first two

   Master file "dskmaste.txt": 15 records of 80 bytes, record k the
   zero-terminated, zero-padded name of layout k's set list.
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
   bytes; bytes after the last block are not looked at). On success
   the whole store is replaced, filled[p] tells for every p < 15
   whether position p is now a filled label (the caller adds p+1 to
   the FROM list), and the answer is TRUE. A damaged file leaves the
   store and filled[] unchanged and answers FALSE: shorter than the
   layout needs, a count field that does not start with a digit or
   whose number is above 42, a position whose counts are partly 0,
   or a zero byte inside a line's text (the editor and the copy lists
   test a filled label by its first count and by its first byte, and
   such a file would make the two disagree). */
BOOL DecodeLabelSet(const BYTE* lpIn, UINT cbIn, BOOL filled[MAXLABELS]);

/* Creates lpPath (an existing file is emptied) and writes the store
   into it. TRUE when every byte was written. Nothing is created when
   the store cannot be encoded. */
BOOL WriteLabelSetFile(LPCSTR lpPath);

/* Reads lpPath and decodes it into the store, as DecodeLabelSet.
   FALSE, with the store unchanged, when the file cannot be opened
   or read or is damaged. */
BOOL ReadLabelSetFile(LPCSTR lpPath, BOOL filled[MAXLABELS]);

/* ---- master file and set lists -------------------------------- */

/* Reads record k (0..14) of the master file into lpName (80 bytes,
   the record as it stands, cut at byte 79 at the latest). When the
   record cannot be read whole, lpName is emptied, so that a name left
   over from another layout is never taken for this one's; the answer
   is then FALSE. */
BOOL ReadMasterRecord(int k, LPSTR lpName);

/* Reads record i of the set list lpListName into lpRecord (80 bytes,
   cut at byte 79 at the latest). Only complete records count: FALSE,
   with lpRecord unchanged, when the list cannot be opened or has no
   complete record i. So reading records 0, 1, ... until FALSE stops
   at the first short read and leaves the last complete record. */
BOOL ReadSetListRecord(LPCSTR lpListName, int i, LPSTR lpRecord);

/* Appends the 80 bytes of lpRecord to the set list lpListName, which
   must exist. A list that ends in a partial record gets the new one
   in its place, so that every record stays at i × 80 and the new one
   can be read back. TRUE when the 80 bytes were written. */
BOOL AppendSetListRecord(LPCSTR lpListName, const char* lpRecord);

/* ---- first start ---------------------------------------------- */

/* The last step of the main window's creation. When no master file
   exists, creates each of the 15 set lists that does not exist yet
   (empty; an existing list is never emptied) and then the master
   file with its 15 records. When a master file exists in any form,
   even one that cannot be opened for reading and writing, no file is
   created or changed. TRUE when this start created the master file
   and wrote it whole. */
BOOL LabelFilesBootstrap(void);
