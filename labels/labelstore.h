/*-----------------------------------------------------------------
   labelstore.h -- the label store of the open editor and the scratch
                   and name buffers that the label commands share

   One store serves the whole program, used by one editor at a time.
   Position p (0-based) has a text buffer Labelptrs[p] of
   L × MAXCHARS bytes, holding its lines back to back with nothing
   between them and zero bytes after the last, and an array
   Counts[p] of L line lengths. A position is either empty (every
   count 0, the buffer all zero) or a filled label (every count from
   1 to 42, an empty line kept as one blank).
  -----------------------------------------------------------------*/
#pragma once

#include "platform.h"

#define MAXCHARS   43      /* room of one line: 42 characters and the zero */
#define MAXLINELEN (MAXCHARS - 1)
#define MAXLABELS  15      /* slots of the store; a sheet uses 6 to 12 */
#define MAXLINES   15      /* line slots of a label; a layout uses 6 to 15 */

constexpr char blank = ' '; /* what the store holds for an empty line */

extern char*  Labelptrs[MAXLABELS];
extern short* Counts[MAXLABELS];

/* The size of the allocated store: n positions of L lines, 0 when
   no store is allocated. Set by AllocLabelStore only. */
extern short StorePositions;
extern short StoreLines;

/* Scratch and name buffers shared by the editor's label commands;
   every copy into them is bounded by their size. */
extern char  bfr[50];           /* one line of text or one list entry */
extern short POSindex;          /* the position the current command works on */
extern char  szListName[80];    /* the current layout's set-list name */
extern char  szFileName[256];   /* the path of the current label-set file: longer than a
                                   record, which may hold it as "~/rest" */
extern char  tmpFileName[80];   /* one set-list record during the name check */
extern char  szTitleName[14];   /* the file title the save dialog gives back */

/* n positions (1..15) of L lines (1..15), every one empty. A store
   that is still allocated is released first. FALSE, with no store
   at all, when the sizes are out of range or memory is short. */
BOOL AllocLabelStore(int n, int L);

/* Frees every position; the store is then of size 0. */
void ReleaseLabelStore(void);

/* TRUE when p is a position of the store and a filled label. */
BOOL IsFilledLabel(int p);

/* Writes label p from its L lines (lpLines[0..L-1], zero-terminated;
   characters past the 42nd are not taken, an empty line becomes one
   blank). The answer is whether p was a filled label before, which
   tells the caller whether to add p+1 to the FROM list. A p outside
   the store changes nothing and answers TRUE, so nothing is added. */
BOOL StoreLabelLines(int p, const char* const lpLines[]);

/* Copies line j of label p into lpBuffer (cbBuffer bytes, including
   the terminating zero) and answers its length as copied. An empty
   position, or p or j outside the store, gives the empty text. */
int  ReadLabelLine(int p, int j, LPSTR lpBuffer, int cbBuffer);

/* Makes p an empty position. */
void ClearLabel(int p);

/* Makes target an exact copy of source: the whole buffer and every
   count. Nothing happens when either is outside the store or both
   are the same. */
void CopyLabel(int source, int target);
