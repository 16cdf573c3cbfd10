/*-----------------------------------------------------------------
   editdlgs.cpp -- the label editor dialogs of the 15 layouts, and
                   the editors made from a sheet given by its lengths
                   (at the end)

   Every editor dialog is made of six runs of controls, listed in tab
   order:
     EditorTop     the step captions 1 and 2 and the position list
     xxSheet       the small diagram of the sheet under the position
                   list: one numbered box per label, with the red (and
                   white) strips of the real sheet
     xxLabel       the mock-up of one label: one edit line per writing
                   line, top to bottom, with the red zones, spacer
                   bars and printed words of the real label
     xxMiddle      the middle column: store, erase, save set, quit,
                   the font list with its caption, print and the hint,
                   and the note under the sheet diagram
     EditorRight   saved label sets and the disk information
     Copy...       the copy block: FROM list, arrow, TO list, button
   so that the tab order is position list, lines, middle column,
   right column, copy block. The runs that several dialogs share are
   written once.

   Geometry is in dialog units: x, y, width, height. Line slots of a
   label that the mock-up has no room for are disabled edits placed
   outside the dialog: never seen, they still store, show and print
   like the others (as one blank).
  -----------------------------------------------------------------*/
#include "resources/templates.h"
#include "resources/ids.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

/* Control classes */
static constexpr LPCSTR STATIC   = "static";
// Push buttons all use this one predefined window class. What a button looks like and whether it
// starts enabled comes from the style column, so PUSH and PUSHOFF both go with it.
static constexpr LPCSTR BUTTON   = "button";
// None of the edit styles below has ES_MULTILINE, so an edit holds a single line of text. A label
// with eight writing lines therefore needs eight controls, each with its own id.
static constexpr LPCSTR EDIT     = "edit";
// The four list styles below share this class: the position list, the FROM and TO lists and the
// directory list differ only in their LBS_ and scroll bits.
static constexpr LPCSTR LISTBOX  = "listbox";
// Each dialog has two of these, the saved sets and the fonts. For a drop-down combo box Windows
// takes the template's height as that of the opened list, so a height of 8 or 12 would leave no
// room for the entries.
static constexpr LPCSTR COMBOBOX = "combobox";

/* Styles, by what the control is for. Statics never take the focus;
   everything the user works with is a tab stop. The line slots never
   scroll sideways (no ES_AUTOHSCROLL), so a line holds only what fits
   on the label; the disk information line 238 does scroll, so that a
   long directory entry can be read and copied in full. */
static constexpr DWORD TEXT     = SS_LEFT;                  /* captions, notes, printed words */
// Centred static text also wraps at word ends, which lets the same feed hint stand in a box 134
// units wide in one dialog and 40 units wide in another.
static constexpr DWORD CTEXT    = SS_CENTER;
// Only the FROM caption uses this: right-aligned in a box from x 198 to 230, the word ends at 230,
// close to the arrow between the two lists.
static constexpr DWORD RTEXT    = SS_RIGHT;
// The border draws the outline of the label and the centring puts its number in the middle. IBM's
// mock-up uses the same style for its printed word INDEX.
static constexpr DWORD BOXED    = SS_CENTER | WS_BORDER;    /* numbered label boxes */
// The bits are the same as those of TEXT, so the style alone doesn't make a control red. Each row
// with this style carries a strip or zone id; one given IDC_STATIC could not be told from a
// caption.
static constexpr DWORD ZONE     = SS_LEFT;                  /* red zones and strips (painted red by id) */
// The border is what makes an empty bar visible. The rows with this style all use IDC_STATIC, so a
// bar can't be looked up singly by its id.
static constexpr DWORD BAR      = SS_LEFT | WS_BORDER;      /* spacer bars, white strips */
// A line of the usual kind. Bordered lines follow each other without a gap, the next y being the
// last y plus the height: QUALITY CHECKED's lines stand at 64, 74, 84 and so on, each 10 high.
static constexpr DWORD LINE     = ES_LEFT | WS_BORDER | WS_TABSTOP;
// Used where the writing space has no ruled frame: the first line of MEMOREX and MAXELL and the
// lines that print upside down on MEMOREX, KODAK, VERBATIM and BONUS.
static constexpr DWORD OPENLINE = ES_LEFT | WS_TABSTOP;     /* a line without a border */
// WS_DISABLED keeps the focus out: the dialog's keyboard handling passes over disabled controls
// even when they are tab stops, so the Tab key can't land on a slot the user doesn't see. The
// control still exists, so a lookup by its id finds it.
static constexpr DWORD HIDDEN   = ES_LEFT | WS_BORDER | WS_TABSTOP | WS_DISABLED;
// The same as LINE but for ES_AUTOHSCROLL. Don't use it for a writing line: the text could then
// grow past the width of the label.
static constexpr DWORD ENTRY    = ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
// No button has BS_DEFPUSHBUTTON, so the template marks no default button, neither for printing
// nor for quitting.
static constexpr DWORD PUSH     = BS_PUSHBUTTON | WS_TABSTOP;
// Only the button that uses a saved set starts this way. It does nothing until code enables it, so
// a dialog procedure that never does so leaves it grey.
static constexpr DWORD PUSHOFF  = BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED;
// With CBS_DROPDOWNLIST the user can pick an entry but not type one. There is no CBS_SORT, so
// entries stay in the order in which they are added.
static constexpr DWORD DROPLIST = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
// The list is 8 units high, one row of text, so with LBS_MULTICOLUMN each entry starts a new
// column and the positions run from left to right. There is no LBS_SORT: an entry's index is the
// order in which it was added, unless it is inserted elsewhere.
static constexpr DWORD POSLIST  = LBS_NOTIFY | LBS_MULTICOLUMN | WS_HSCROLL | WS_BORDER | WS_TABSTOP;
// One label can be chosen here as the source. LBS_SORT orders the entries as text, so "10" would
// stand before "2", and an entry's index need not be the order in which it was added. Read the
// entry itself before taking an index for a label position.
static constexpr DWORD FROMLIST = LBS_NOTIFY | LBS_SORT | LBS_MULTICOLUMN | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
// LBS_MULTIPLESEL lets several targets be chosen, each click switching one entry on or off. The
// selection must be read with the multiple-selection messages, since LB_GETCURSEL doesn't tell
// which entries are chosen. Unlike the FROM list this one isn't sorted, so the same index in the
// two lists may mean different entries.
static constexpr DWORD TOLIST   = LBS_NOTIFY | LBS_MULTIPLESEL | LBS_MULTICOLUMN | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
// A plain list of one column with a single selection. It is 40 units high, room for about five
// rows of text, and the scroll bar reaches the rest.
static constexpr DWORD DIRLIST  = LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP;

/* The frame: opens maximised, no system menu, the system font. */
static constexpr DWORD EDITORFRAME = WS_POPUP | WS_CAPTION | WS_MAXIMIZE;

/* Texts that every dialog shows */
static const char szStep1[]      = "1. Select Label to work on.\n(Use arrows)";
// The numbers in brackets point at the captions of the other steps: 3 is the saved sets, 4 the
// disk information button and 5 the note below it. If a step is renumbered, this text has to
// follow.
static const char szStep2[]      = "2. Fill in or modify a label, or reuse saved labels (#3). Text may also be taken from disc info (#s 4,5)";
// Static text above the combo box of saved sets. Caption 2 refers to it by its number.
static const char szStep3[]      = "3. List of Saved Label Sets";
// This step's caption is the text of the button itself, not of a static above it, so it must fit
// on one line of a button 116 units wide.
static const char szStep4[]      = "4. Click here for current disk info";
// "The box above" is meant literally: the directory entry ends at y 108, where this caption
// starts. SHIFT, CTRL and INSERT are the keys that an edit control handles by itself, so the steps
// described here need no code in the dialog.
static const char szStep5[]      = "5. Add disc info to Label:\nFrom the box above: a) SELECT (use mouse or SHIFT + arrow keys), b) COPY (CTRL + INSERT keys), c) MOVE to desired place in the label display (#2), d) PASTE (Shift + INSERT keys).";
static const char szStep6[]      = "6. Copy a Label";
// "Below" refers to the saved sets' combo box, which stands at y 26 while this button is at y 4.
// Moving either one past the other makes the text wrong.
static const char szUseSet[]     = "Okay, Use Labels Selected Below";
// The button is 64 units wide in most dialogs and 62 in MEMOREX's, so a longer text has to be
// tried against the narrower one.
static const char szSaveLabel[]  = "Save This Label";
static const char szEraseLabel[] = "Erase this Label";
// MEMOREX gives this button 60 units, the other dialogs 64.
static const char szSaveSet[]    = "Save Label Set";
// MEMOREX's button is only 24 units wide where the others give 60 or 64, so a longer word would be
// cut off there first.
static const char szQuit[]       = "QUIT";
// One text under two ids: IDC_NOTE in six of the dialogs and IDC_FONTCAPTION in the other nine.
// Code that wants to reach the caption has to know which of the two a dialog uses.
static const char szPrintFonts[] = "Print Fonts";
// The narrowest button for this text is MEMOREX's, with 54 units instead of 64.
static const char szPrint[]      = "Print Labels";
// The text has no line breaks of its own; the width of the control decides where it wraps. At 40
// units it needs several rows, which is why the controls in the narrow left column are 42 units
// high or more.
static const char szFeed[]       = "use manual feed. center sheet lengthwise";
static const char szFrom[]       = "FROM";
// "1 or more" is true because the TO list allows several selections. It has to change together
// with LBS_MULTIPLESEL in TOLIST.
static const char szTo[]         = "TO  (1 or more)";
static const char szCopy[]       = "OKAY, COPY LABELS";

/* Note 223, under the sheet diagram: how much of the sheet one pass
   through the printer takes. */
static const char szNote4[]    = "NOTE: Above shows the largest section of the label sheet which can be printed at once. Minimum feed is 4 labels (2 x 2)";
// Only KODAK's dialog shows this one: its sheet has three columns, so two rows make six labels
// instead of four.
static const char szNote6[]    = "NOTE: Above shows the largest section of the label sheet which can be printed at once. Minimum feed is 6 labels (3 x 2)";
// Used by VERBATIM alone, where the smallest feed is the whole section shown in the diagram, three
// rows of two labels.
static const char szNoteSame[] = "NOTE: Above shows the largest section of the label sheet which can be printed at once. Minimum feed is same";

/* Note 271, under the mock-up, where some lines print upside down or
   the sheet is cut in two. */
static const char szTurned2[]  = "Note: User text on Bottommost 2 lines will \nprint upside down from what is shown here.";
// For labels with a single turned line: KODAK and VERBATIM, which share a mock-up, and BONUS. The
// line break is placed by hand and the control is 16 units high, enough for two rows.
static const char szTurned1[]  = "Note: User text on Bottommost line will print\nupside down from what is shown here.";
// Shown by MGNote alone. It has no line breaks and wraps in a control 134 units wide and 24 high,
// so there is room for about three rows.
static const char szTapeMGM[]  = "NOTE: These labels come in sets of 2 each on a sheet. To print, tape the sheets together to form a sheet of 4 or 6 labels, as needed.";


/* ================================================================
   Shared by all 15 dialogs
   ================================================================ */

static const DLGITEMDEF EditorTop[] =
{ /*  kind      id                text      style      x    y   cx   cy */
    { STATIC,   IDC_CAPTION1,    szStep1,  TEXT,      4,   4,  50,  24 },
    { LISTBOX,  IDC_POSITIONS,   "",       POSLIST,   4,  29,  42,   8 },
    { STATIC,   IDC_CAPTION2,    szStep2,  TEXT,     66,   4, 118,  24 },
};

/* 248's height is that of its dropped-down list. */
static const DLGITEMDEF EditorRight[] =
{ /*  kind      id                text      style      x    y   cx   cy */
    { BUTTON,   IDC_USESET,      szUseSet, PUSHOFF, 198,   4, 116,  14 },
    { STATIC,   IDC_CAPTION3,    szStep3,  TEXT,    198,  18, 116,   8 },
    { COMBOBOX, IDC_SAVEDSETS,   "",       DROPLIST,198,  26, 116,  60 },
    { BUTTON,   IDC_DISKINFO,    szStep4,  PUSH,    198,  42, 116,  14 },
    { LISTBOX,  IDC_DIRLIST,     "",       DIRLIST, 198,  56, 112,  40 },
    { EDIT,     IDC_DIRENTRY,    "",       ENTRY,   198,  96, 112,  12 },
    { STATIC,   IDC_CAPTION5,    szStep5,  TEXT,    198, 108, 112,  60 },
    { STATIC,   IDC_CAPTION6,    szStep6,  TEXT,    198, 170, 112,   8 },
};

/* The copy block. Sheets of ten or more positions (and KODAK's nine)
   give the two lists two rows and move the button down; MEMOREX
   moves the block up. */
static const DLGITEMDEF CopyBlock[] =           /* BF, MG, HD, TK, DY, VB, BO */
{ /*  kind      id                text    style      x    y   cx   cy */
    { STATIC,   IDC_STATIC,      szFrom,  RTEXT,   198, 182,  32,   8 },
    { STATIC,   IDC_STATIC,      szTo,    TEXT,    258, 182,  50,   8 },
    { LISTBOX,  IDC_FROMLIST,    "",      FROMLIST,188, 190,  52,   8 },
    { STATIC,   IDC_STATIC,      "-->",   CTEXT,   241, 191,  17,   8 },
    { LISTBOX,  IDC_TOLIST,      "",      TOLIST,  258, 190,  52,   8 },
    { BUTTON,   IDC_COPY,        szCopy,  PUSH,    198, 202,  74,  14 },
};

// The same as CopyBlock in every position and style; only the arrow is a character shorter. A
// change to the geometry of one belongs in the other as well.
static const DLGITEMDEF CopyBlockShortArrow[] = /* QC, ML */
{ /*  kind      id                text    style      x    y   cx   cy */
    { STATIC,   IDC_STATIC,      szFrom,  RTEXT,   198, 182,  32,   8 },
    { STATIC,   IDC_STATIC,      szTo,    TEXT,    258, 182,  50,   8 },
    { LISTBOX,  IDC_FROMLIST,    "",      FROMLIST,188, 190,  52,   8 },
    { STATIC,   IDC_STATIC,      "->",    CTEXT,   241, 191,  17,   8 },
    { LISTBOX,  IDC_TOLIST,      "",      TOLIST,  258, 190,  52,   8 },
    { BUTTON,   IDC_COPY,        szCopy,  PUSH,    198, 202,  74,  14 },
};

// Two rows make the lists 16 units high, so they end at y 206 and the button moves from 202 to
// 208. The FROM list is narrower than in CopyBlock but still ends at x 240 (194 + 46), just before
// the arrow at 241.
static const DLGITEMDEF CopyBlockTwoRows[] =    /* HL, IB, KD, SY */
{ /*  kind      id                text    style      x    y   cx   cy */
    { STATIC,   IDC_STATIC,      szFrom,  RTEXT,   198, 182,  32,   8 },
    { STATIC,   IDC_STATIC,      szTo,    TEXT,    258, 182,  50,   8 },
    { LISTBOX,  IDC_FROMLIST,    "",      FROMLIST,194, 190,  46,  16 },
    { STATIC,   IDC_STATIC,      "-->",   CTEXT,   241, 191,  17,   8 },
    { LISTBOX,  IDC_TOLIST,      "",      TOLIST,  258, 190,  46,  16 },
    { BUTTON,   IDC_COPY,        szCopy,  PUSH,    198, 208,  74,  14 },
};

// 3M's twelve positions need more room, so both lists keep the 52 units of CopyBlock and have two
// rows as well. The button stands at y 208 as in the other block with two rows.
static const DLGITEMDEF CopyBlockTwoRowsWide[] =/* TM */
{ /*  kind      id                text    style      x    y   cx   cy */
    { STATIC,   IDC_STATIC,      szFrom,  RTEXT,   198, 182,  32,   8 },
    { STATIC,   IDC_STATIC,      szTo,    TEXT,    258, 182,  50,   8 },
    { LISTBOX,  IDC_FROMLIST,    "",      FROMLIST,188, 190,  52,  16 },
    { STATIC,   IDC_STATIC,      "-->",   CTEXT,   241, 191,  17,   8 },
    { LISTBOX,  IDC_TOLIST,      "",      TOLIST,  258, 190,  52,  16 },
    { BUTTON,   IDC_COPY,        szCopy,  PUSH,    198, 208,  74,  14 },
};

// Captions, lists and arrow stand 2 units higher than in CopyBlock, but the button stays at y 202
// and moves right to x 236. At its usual x of 198 it would run into MEMOREX's font list, which
// reaches from x 134 to 214 and starts at y 206.
static const DLGITEMDEF CopyBlockRaised[] =     /* MX */
{ /*  kind      id                text    style      x    y   cx   cy */
    { STATIC,   IDC_STATIC,      szFrom,  RTEXT,   198, 180,  32,   8 },
    { STATIC,   IDC_STATIC,      szTo,    TEXT,    258, 180,  50,   8 },
    { LISTBOX,  IDC_FROMLIST,    "",      FROMLIST,190, 188,  50,   8 },
    { STATIC,   IDC_STATIC,      "-->",   CTEXT,   241, 189,  17,   8 },
    { LISTBOX,  IDC_TOLIST,      "",      TOLIST,  258, 188,  52,   8 },
    { BUTTON,   IDC_COPY,        szCopy,  PUSH,    236, 202,  74,  14 },
};


/* ================================================================
   Sheet diagrams, label by label: the numbered box, then its strips.
   The landscape sheets (BF, MG, HD, TK, BO) number their labels from
   the bottom up, as the sheet is fed.
   ================================================================ */

static const DLGITEMDEF QCSheet[] =             /* also DYSAN's */
{ /*  kind      id               text  style    x    y   cx   cy */
    { STATIC,   IDC_STATIC,      "1",  BOXED,   6,  44,  18,  14 },
    { STATIC,   IDC_STRIP(0),    "",   ZONE,    6,  40,  18,   4 },
    { STATIC,   IDC_STATIC,      "3",  BOXED,   6,  64,  18,  14 },
    { STATIC,   IDC_STRIP(1),    "",   ZONE,    6,  60,  18,   4 },
    { STATIC,   IDC_STATIC,      "5",  BOXED,   6,  84,  18,  14 },
    { STATIC,   IDC_STRIP(2),    "",   ZONE,    6,  80,  18,   4 },
    { STATIC,   IDC_STATIC,      "2",  BOXED,  26,  44,  18,  14 },
    { STATIC,   IDC_STRIP(3),    "",   ZONE,   26,  40,  18,   4 },
    { STATIC,   IDC_STATIC,      "4",  BOXED,  26,  64,  18,  14 },
    { STATIC,   IDC_STRIP(4),    "",   ZONE,   26,  60,  18,   4 },
    { STATIC,   IDC_STATIC,      "6",  BOXED,  26,  84,  18,  14 },
    { STATIC,   IDC_STRIP(5),    "",   ZONE,   26,  80,  18,   4 },
};

// The strips stand beside the boxes and face each other across the middle: from x 20 to 24 in the
// left column and from 26 to 30 in the right one. Strip ids run down the columns from the top,
// while the labels count from the bottom, so strip 0 belongs to label 3 and strip 2 to label 1.
static const DLGITEMDEF BFSheet[] =
{ /*  kind      id               text  style    x    y   cx   cy */
    { STATIC,   IDC_STATIC,      "3",  BOXED,   6,  40,  14,  18 },
    { STATIC,   IDC_STRIP(0),    "",   ZONE,   20,  40,   4,  18 },
    { STATIC,   IDC_STATIC,      "2",  BOXED,   6,  60,  14,  18 },
    { STATIC,   IDC_STRIP(1),    "",   ZONE,   20,  60,   4,  18 },
    { STATIC,   IDC_STATIC,      "1",  BOXED,   6,  80,  14,  18 },
    { STATIC,   IDC_STRIP(2),    "",   ZONE,   20,  80,   4,  18 },
    { STATIC,   IDC_STATIC,      "6",  BOXED,  30,  40,  14,  18 },
    { STATIC,   IDC_STRIP(3),    "",   ZONE,   26,  40,   4,  18 },
    { STATIC,   IDC_STATIC,      "5",  BOXED,  30,  60,  14,  18 },
    { STATIC,   IDC_STRIP(4),    "",   ZONE,   26,  60,   4,  18 },
    { STATIC,   IDC_STATIC,      "4",  BOXED,  30,  80,  14,  18 },
    { STATIC,   IDC_STRIP(5),    "",   ZONE,   26,  80,   4,  18 },
};

// Labels count across the rows and strip ids down the columns. With row and column from 0, the
// label is 2 * row + column + 1 and the strip is 5 * column + row: the box in row 3 of column 1 is
// label 8 with strip 8, its left neighbour label 7 with strip 3.
static const DLGITEMDEF HLSheet[] =
{ /*  kind      id                text  style    x    y   cx   cy */
    { STATIC,   IDC_STATIC,       "1",  BOXED,   6,  44,  18,  14 },
    { STATIC,   IDC_STRIP(0),     "",   ZONE,    6,  40,  18,   4 },
    { STATIC,   IDC_STATIC,       "3",  BOXED,   6,  64,  18,  14 },
    { STATIC,   IDC_STRIP(1),     "",   ZONE,    6,  60,  18,   4 },
    { STATIC,   IDC_STATIC,       "5",  BOXED,   6,  84,  18,  14 },
    { STATIC,   IDC_STRIP(2),     "",   ZONE,    6,  80,  18,   4 },
    { STATIC,   IDC_STATIC,       "7",  BOXED,   6, 104,  18,  14 },
    { STATIC,   IDC_STRIP(3),     "",   ZONE,    6, 100,  18,   4 },
    { STATIC,   IDC_STATIC,       "9",  BOXED,   6, 124,  18,  14 },
    { STATIC,   IDC_STRIP(4),     "",   ZONE,    6, 120,  18,   4 },
    { STATIC,   IDC_STATIC,       "2",  BOXED,  26,  44,  18,  14 },
    { STATIC,   IDC_STRIP(5),     "",   ZONE,   26,  40,  18,   4 },
    { STATIC,   IDC_STATIC,       "4",  BOXED,  26,  64,  18,  14 },
    { STATIC,   IDC_STRIP(6),     "",   ZONE,   26,  60,  18,   4 },
    { STATIC,   IDC_STATIC,       "6",  BOXED,  26,  84,  18,  14 },
    { STATIC,   IDC_STRIP(7),     "",   ZONE,   26,  80,  18,   4 },
    { STATIC,   IDC_STATIC,       "8",  BOXED,  26, 104,  18,  14 },
    { STATIC,   IDC_STRIP(8),     "",   ZONE,   26, 100,  18,   4 },
    { STATIC,   IDC_STATIC,      "10",  BOXED,  26, 124,  18,  14 },
    { STATIC,   IDC_STRIP(9),     "",   ZONE,   26, 120,  18,   4 },
};

// Each label takes 18 units of height, 12 for the box and 3 each for the red and the white strip
// below it, and the next starts 20 further down: 40, 52 and 55, then 60. Only the red strips have
// ids of their own.
static const DLGITEMDEF MXSheet[] =
{ /*  kind      id               text  style    x    y   cx   cy */
    { STATIC,   IDC_STATIC,      "1",  BOXED,   6,  40,  18,  12 },
    { STATIC,   IDC_STRIP(0),    "",   ZONE,    6,  52,  18,   3 },
    { STATIC,   IDC_STATIC,      "",   BAR,     6,  55,  18,   3 },
    { STATIC,   IDC_STATIC,      "3",  BOXED,   6,  60,  18,  12 },
    { STATIC,   IDC_STRIP(1),    "",   ZONE,    6,  72,  18,   3 },
    { STATIC,   IDC_STATIC,      "",   BAR,     6,  75,  18,   3 },
    { STATIC,   IDC_STATIC,      "5",  BOXED,   6,  80,  18,  12 },
    { STATIC,   IDC_STRIP(2),    "",   ZONE,    6,  92,  18,   3 },
    { STATIC,   IDC_STATIC,      "",   BAR,     6,  95,  18,   3 },
    { STATIC,   IDC_STATIC,      "2",  BOXED,  26,  40,  18,  12 },
    { STATIC,   IDC_STRIP(3),    "",   ZONE,   26,  52,  18,   3 },
    { STATIC,   IDC_STATIC,      "",   BAR,    26,  55,  18,   3 },
    { STATIC,   IDC_STATIC,      "4",  BOXED,  26,  60,  18,  12 },
    { STATIC,   IDC_STRIP(4),    "",   ZONE,   26,  72,  18,   3 },
    { STATIC,   IDC_STATIC,      "",   BAR,    26,  75,  18,   3 },
    { STATIC,   IDC_STATIC,      "6",  BOXED,  26,  80,  18,  12 },
    { STATIC,   IDC_STRIP(5),    "",   ZONE,   26,  92,  18,   3 },
    { STATIC,   IDC_STATIC,      "",   BAR,    26,  95,  18,   3 },
};

// Three columns of four labels, 14 units apart both ways. Numbers run across and strip ids down,
// so with row and column from 0 the label is 3 * row + column + 1 and the strip is 4 * column +
// row. Row 2 of column 1 is label 8 with strip 6.
static const DLGITEMDEF TMSheet[] =
{ /*  kind      id                text  style    x    y   cx   cy */
    { STATIC,   IDC_STATIC,       "1",  BOXED,   6,  43,  12,   9 },
    { STATIC,   IDC_STRIP(0),     "",   ZONE,    6,  40,  12,   3 },
    { STATIC,   IDC_STATIC,       "4",  BOXED,   6,  57,  12,   9 },
    { STATIC,   IDC_STRIP(1),     "",   ZONE,    6,  54,  12,   3 },
    { STATIC,   IDC_STATIC,       "7",  BOXED,   6,  71,  12,   9 },
    { STATIC,   IDC_STRIP(2),     "",   ZONE,    6,  68,  12,   3 },
    { STATIC,   IDC_STATIC,      "10",  BOXED,   6,  85,  12,   9 },
    { STATIC,   IDC_STRIP(3),     "",   ZONE,    6,  82,  12,   3 },
    { STATIC,   IDC_STATIC,       "2",  BOXED,  20,  43,  12,   9 },
    { STATIC,   IDC_STRIP(4),     "",   ZONE,   20,  40,  12,   3 },
    { STATIC,   IDC_STATIC,       "5",  BOXED,  20,  57,  12,   9 },
    { STATIC,   IDC_STRIP(5),     "",   ZONE,   20,  54,  12,   3 },
    { STATIC,   IDC_STATIC,       "8",  BOXED,  20,  71,  12,   9 },
    { STATIC,   IDC_STRIP(6),     "",   ZONE,   20,  68,  12,   3 },
    { STATIC,   IDC_STATIC,      "11",  BOXED,  20,  85,  12,   9 },
    { STATIC,   IDC_STRIP(7),     "",   ZONE,   20,  82,  12,   3 },
    { STATIC,   IDC_STATIC,       "3",  BOXED,  34,  43,  12,   9 },
    { STATIC,   IDC_STRIP(8),     "",   ZONE,   34,  40,  12,   3 },
    { STATIC,   IDC_STATIC,       "6",  BOXED,  34,  57,  12,   9 },
    { STATIC,   IDC_STRIP(9),     "",   ZONE,   34,  54,  12,   3 },
    { STATIC,   IDC_STATIC,       "9",  BOXED,  34,  71,  12,   9 },
    { STATIC,   IDC_STRIP(10),    "",   ZONE,   34,  68,  12,   3 },
    { STATIC,   IDC_STATIC,      "12",  BOXED,  34,  85,  12,   9 },
    { STATIC,   IDC_STRIP(11),    "",   ZONE,   34,  82,  12,   3 },
};

// Columns, rows, numbers and strip ids are those of HIGHLAND's sheet, but the strip lies below the
// box: the first box ends at y 54, where its strip begins. Two dialogs use this array, so a change
// for one of them shows in the other.
static const DLGITEMDEF SYSheet[] =             /* also IBM's */
{ /*  kind      id                text  style    x    y   cx   cy */
    { STATIC,   IDC_STATIC,       "1",  BOXED,   6,  40,  18,  14 },
    { STATIC,   IDC_STRIP(0),     "",   ZONE,    6,  54,  18,   4 },
    { STATIC,   IDC_STATIC,       "3",  BOXED,   6,  60,  18,  14 },
    { STATIC,   IDC_STRIP(1),     "",   ZONE,    6,  74,  18,   4 },
    { STATIC,   IDC_STATIC,       "5",  BOXED,   6,  80,  18,  14 },
    { STATIC,   IDC_STRIP(2),     "",   ZONE,    6,  94,  18,   4 },
    { STATIC,   IDC_STATIC,       "7",  BOXED,   6, 100,  18,  14 },
    { STATIC,   IDC_STRIP(3),     "",   ZONE,    6, 114,  18,   4 },
    { STATIC,   IDC_STATIC,       "9",  BOXED,   6, 120,  18,  14 },
    { STATIC,   IDC_STRIP(4),     "",   ZONE,    6, 134,  18,   4 },
    { STATIC,   IDC_STATIC,       "2",  BOXED,  26,  40,  18,  14 },
    { STATIC,   IDC_STRIP(5),     "",   ZONE,   26,  54,  18,   4 },
    { STATIC,   IDC_STATIC,       "4",  BOXED,  26,  60,  18,  14 },
    { STATIC,   IDC_STRIP(6),     "",   ZONE,   26,  74,  18,   4 },
    { STATIC,   IDC_STATIC,       "6",  BOXED,  26,  80,  18,  14 },
    { STATIC,   IDC_STRIP(7),     "",   ZONE,   26,  94,  18,   4 },
    { STATIC,   IDC_STATIC,       "8",  BOXED,  26, 100,  18,  14 },
    { STATIC,   IDC_STRIP(8),     "",   ZONE,   26, 114,  18,   4 },
    { STATIC,   IDC_STATIC,      "10",  BOXED,  26, 120,  18,  14 },
    { STATIC,   IDC_STRIP(9),     "",   ZONE,   26, 134,  18,   4 },
};

/* MAXELL: a thin red strip, a white one, a red one, then the label. */
static const DLGITEMDEF MLSheet[] =
{ /*  kind      id               text  style    x    y   cx   cy */
    { STATIC,   IDC_STATIC,      "1",  BOXED,   6,  46,  18,  12 },
    { STATIC,   IDC_STRIP(0),    "",   ZONE,    6,  40,  18,   1 },
    { STATIC,   IDC_STATIC,      "",   BAR,     6,  41,  18,   3 },
    { STATIC,   IDC_ZONE(1),     "",   ZONE,    6,  44,  18,   2 },
    { STATIC,   IDC_STATIC,      "3",  BOXED,   6,  66,  18,  12 },
    { STATIC,   IDC_STRIP(1),    "",   ZONE,    6,  60,  18,   1 },
    { STATIC,   IDC_STATIC,      "",   BAR,     6,  61,  18,   3 },
    { STATIC,   IDC_ZONE(2),     "",   ZONE,    6,  64,  18,   2 },
    { STATIC,   IDC_STATIC,      "5",  BOXED,   6,  86,  18,  12 },
    { STATIC,   IDC_STRIP(2),    "",   ZONE,    6,  80,  18,   1 },
    { STATIC,   IDC_STATIC,      "",   BAR,     6,  81,  18,   3 },
    { STATIC,   IDC_ZONE(3),     "",   ZONE,    6,  84,  18,   2 },
    { STATIC,   IDC_STATIC,      "2",  BOXED,  26,  46,  18,  12 },
    { STATIC,   IDC_STRIP(5),    "",   ZONE,   26,  40,  18,   1 },
    { STATIC,   IDC_STATIC,      "",   BAR,    26,  41,  18,   3 },
    { STATIC,   IDC_ZONE(6),     "",   ZONE,   26,  44,  18,   2 },
    { STATIC,   IDC_STATIC,      "4",  BOXED,  26,  66,  18,  12 },
    { STATIC,   IDC_STRIP(6),    "",   ZONE,   26,  60,  18,   1 },
    { STATIC,   IDC_STATIC,      "",   BAR,    26,  61,  18,   3 },
    { STATIC,   IDC_ZONE(7),     "",   ZONE,   26,  64,  18,   2 },
    { STATIC,   IDC_STATIC,      "6",  BOXED,  26,  86,  18,  12 },
    { STATIC,   IDC_STRIP(7),    "",   ZONE,   26,  80,  18,   1 },
    { STATIC,   IDC_STATIC,      "",   BAR,    26,  81,  18,   3 },
    { STATIC,   IDC_ZONE(8),     "",   ZONE,   26,  84,  18,   2 },
};

// The picture is the same as BASF's, but the right column's strips are 5, 6 and 7 instead of 3, 4
// and 5. The ids therefore have a gap, and a loop over them must not take a missing strip for the
// end.
static const DLGITEMDEF MGSheet[] =
{ /*  kind      id               text  style    x    y   cx   cy */
    { STATIC,   IDC_STATIC,      "3",  BOXED,   6,  40,  14,  18 },
    { STATIC,   IDC_STRIP(0),    "",   ZONE,   20,  40,   4,  18 },
    { STATIC,   IDC_STATIC,      "2",  BOXED,   6,  60,  14,  18 },
    { STATIC,   IDC_STRIP(1),    "",   ZONE,   20,  60,   4,  18 },
    { STATIC,   IDC_STATIC,      "1",  BOXED,   6,  80,  14,  18 },
    { STATIC,   IDC_STRIP(2),    "",   ZONE,   20,  80,   4,  18 },
    { STATIC,   IDC_STATIC,      "6",  BOXED,  30,  40,  14,  18 },
    { STATIC,   IDC_STRIP(5),    "",   ZONE,   26,  40,   4,  18 },
    { STATIC,   IDC_STATIC,      "5",  BOXED,  30,  60,  14,  18 },
    { STATIC,   IDC_STRIP(6),    "",   ZONE,   26,  60,   4,  18 },
    { STATIC,   IDC_STATIC,      "4",  BOXED,  30,  80,  14,  18 },
    { STATIC,   IDC_STRIP(7),    "",   ZONE,   26,  80,   4,  18 },
};

// These labels have no strip, so the box fills the whole 18 by 18 units and the diagram has no
// control with a strip id. A lookup of IDC_STRIP(0) finds nothing in this dialog.
static const DLGITEMDEF HDSheet[] =
{ /*  kind      id               text  style    x    y   cx   cy */
    { STATIC,   IDC_STATIC,      "3",  BOXED,   6,  40,  18,  18 },
    { STATIC,   IDC_STATIC,      "2",  BOXED,   6,  60,  18,  18 },
    { STATIC,   IDC_STATIC,      "1",  BOXED,   6,  80,  18,  18 },
    { STATIC,   IDC_STATIC,      "6",  BOXED,  26,  40,  18,  18 },
    { STATIC,   IDC_STATIC,      "5",  BOXED,  26,  60,  18,  18 },
    { STATIC,   IDC_STATIC,      "4",  BOXED,  26,  80,  18,  18 },
};

// The strip is at the left of the box in both columns, at x 6 and x 26, so the two columns don't
// mirror each other as BASF's do. The ids are 0 to 2 on the left and 5 to 7 on the right.
static const DLGITEMDEF TKSheet[] =
{ /*  kind      id               text  style    x    y   cx   cy */
    { STATIC,   IDC_STATIC,      "3",  BOXED,  10,  40,  14,  18 },
    { STATIC,   IDC_STRIP(0),    "",   ZONE,    6,  40,   4,  18 },
    { STATIC,   IDC_STATIC,      "2",  BOXED,  10,  60,  14,  18 },
    { STATIC,   IDC_STRIP(1),    "",   ZONE,    6,  60,   4,  18 },
    { STATIC,   IDC_STATIC,      "1",  BOXED,  10,  80,  14,  18 },
    { STATIC,   IDC_STRIP(2),    "",   ZONE,    6,  80,   4,  18 },
    { STATIC,   IDC_STATIC,      "6",  BOXED,  30,  40,  14,  18 },
    { STATIC,   IDC_STRIP(5),    "",   ZONE,   26,  40,   4,  18 },
    { STATIC,   IDC_STATIC,      "5",  BOXED,  30,  60,  14,  18 },
    { STATIC,   IDC_STRIP(6),    "",   ZONE,   26,  60,   4,  18 },
    { STATIC,   IDC_STATIC,      "4",  BOXED,  30,  80,  14,  18 },
    { STATIC,   IDC_STRIP(7),    "",   ZONE,   26,  80,   4,  18 },
};

// Nine labels in three columns, the strip below each box. The ids run down the first two columns
// as 0 to 5, but the third has 8, 6 and 7 from the top, so no simple formula gives a label's
// strip. Each id from 0 to 8 still occurs exactly once.
static const DLGITEMDEF KDSheet[] =
{ /*  kind      id               text  style    x    y   cx   cy */
    { STATIC,   IDC_STATIC,      "1",  BOXED,   6,  40,  12,   9 },
    { STATIC,   IDC_STRIP(0),    "",   ZONE,    6,  49,  12,   3 },
    { STATIC,   IDC_STATIC,      "4",  BOXED,   6,  54,  12,   9 },
    { STATIC,   IDC_STRIP(1),    "",   ZONE,    6,  63,  12,   3 },
    { STATIC,   IDC_STATIC,      "7",  BOXED,   6,  68,  12,   9 },
    { STATIC,   IDC_STRIP(2),    "",   ZONE,    6,  77,  12,   3 },
    { STATIC,   IDC_STATIC,      "2",  BOXED,  20,  40,  12,   9 },
    { STATIC,   IDC_STRIP(3),    "",   ZONE,   20,  49,  12,   3 },
    { STATIC,   IDC_STATIC,      "5",  BOXED,  20,  54,  12,   9 },
    { STATIC,   IDC_STRIP(4),    "",   ZONE,   20,  63,  12,   3 },
    { STATIC,   IDC_STATIC,      "8",  BOXED,  20,  68,  12,   9 },
    { STATIC,   IDC_STRIP(5),    "",   ZONE,   20,  77,  12,   3 },
    { STATIC,   IDC_STATIC,      "3",  BOXED,  34,  40,  12,   9 },
    { STATIC,   IDC_STRIP(8),    "",   ZONE,   34,  49,  12,   3 },
    { STATIC,   IDC_STATIC,      "6",  BOXED,  34,  54,  12,   9 },
    { STATIC,   IDC_STRIP(6),    "",   ZONE,   34,  63,  12,   3 },
    { STATIC,   IDC_STATIC,      "9",  BOXED,  34,  68,  12,   9 },
    { STATIC,   IDC_STRIP(7),    "",   ZONE,   34,  77,  12,   3 },
};

// These are the first three rows of SONY's diagram, with the same positions and ids. That is why
// the right column starts at strip 5 and the ids 3 and 4 don't occur.
static const DLGITEMDEF VBSheet[] =
{ /*  kind      id               text  style    x    y   cx   cy */
    { STATIC,   IDC_STATIC,      "1",  BOXED,   6,  40,  18,  14 },
    { STATIC,   IDC_STRIP(0),    "",   ZONE,    6,  54,  18,   4 },
    { STATIC,   IDC_STATIC,      "3",  BOXED,   6,  60,  18,  14 },
    { STATIC,   IDC_STRIP(1),    "",   ZONE,    6,  74,  18,   4 },
    { STATIC,   IDC_STATIC,      "5",  BOXED,   6,  80,  18,  14 },
    { STATIC,   IDC_STRIP(2),    "",   ZONE,    6,  94,  18,   4 },
    { STATIC,   IDC_STATIC,      "2",  BOXED,  26,  40,  18,  14 },
    { STATIC,   IDC_STRIP(5),    "",   ZONE,   26,  54,  18,   4 },
    { STATIC,   IDC_STATIC,      "4",  BOXED,  26,  60,  18,  14 },
    { STATIC,   IDC_STRIP(6),    "",   ZONE,   26,  74,  18,   4 },
    { STATIC,   IDC_STATIC,      "6",  BOXED,  26,  80,  18,  14 },
    { STATIC,   IDC_STRIP(7),    "",   ZONE,   26,  94,  18,   4 },
};

/* BONUS: right of each label a red strip, a white one and a thin red
   one; the red strip of label 1 is a unit wider. */
static const DLGITEMDEF BOSheet[] =
{ /*  kind      id               text  style    x    y   cx   cy */
    { STATIC,   IDC_STATIC,      "3",  BOXED,   4,  40,  11,  18 },
    { STATIC,   IDC_STRIP(0),    "",   ZONE,   15,  40,   3,  18 },
    { STATIC,   IDC_STATIC,      "",   BAR,    18,  40,   4,  18 },
    { STATIC,   IDC_STRIP(1),    "",   ZONE,   22,  40,   2,  18 },
    { STATIC,   IDC_STATIC,      "2",  BOXED,   4,  60,  11,  18 },
    { STATIC,   IDC_STRIP(2),    "",   ZONE,   15,  60,   3,  18 },
    { STATIC,   IDC_STATIC,      "",   BAR,    18,  60,   4,  18 },
    { STATIC,   IDC_STRIP(3),    "",   ZONE,   22,  60,   2,  18 },
    { STATIC,   IDC_STATIC,      "1",  BOXED,   4,  80,  11,  18 },
    { STATIC,   IDC_STRIP(4),    "",   ZONE,   15,  80,   4,  18 },
    { STATIC,   IDC_STATIC,      "",   BAR,    18,  80,   4,  18 },
    { STATIC,   IDC_STRIP(5),    "",   ZONE,   22,  80,   2,  18 },
    { STATIC,   IDC_STATIC,      "6",  BOXED,  26,  40,  11,  18 },
    { STATIC,   IDC_STRIP(6),    "",   ZONE,   37,  40,   3,  18 },
    { STATIC,   IDC_STATIC,      "",   BAR,    40,  40,   4,  18 },
    { STATIC,   IDC_STRIP(7),    "",   ZONE,   44,  40,   2,  18 },
    { STATIC,   IDC_STATIC,      "5",  BOXED,  26,  60,  11,  18 },
    { STATIC,   IDC_STRIP(8),    "",   ZONE,   37,  60,   3,  18 },
    { STATIC,   IDC_STATIC,      "",   BAR,    40,  60,   4,  18 },
    { STATIC,   IDC_STRIP(9),    "",   ZONE,   44,  60,   2,  18 },
    { STATIC,   IDC_STATIC,      "4",  BOXED,  26,  80,  11,  18 },
    { STATIC,   IDC_STRIP(10),   "",   ZONE,   37,  80,   3,  18 },
    { STATIC,   IDC_STATIC,      "",   BAR,    40,  80,   4,  18 },
    { STATIC,   IDC_STRIP(11),   "",   ZONE,   44,  80,   2,  18 },
};


/* ================================================================
   Label mock-ups, top to bottom; hidden line slots last
   ================================================================ */

static const DLGITEMDEF QCLabel[] =
{ /*  kind      id               text  style      x    y   cx   cy */
    { STATIC,   IDC_LABELZONE,   "",   ZONE,     50,  28, 144,  30 },
    { STATIC,   IDC_STATIC,      "",   BAR,      50,  58, 144,   6 },
    { EDIT,     IDC_LINE(0),     "",   LINE,     50,  64, 144,  10 },
    { EDIT,     IDC_LINE(1),     "",   LINE,     50,  74, 144,  10 },
    { EDIT,     IDC_LINE(2),     "",   LINE,     50,  84, 144,  10 },
    { EDIT,     IDC_LINE(3),     "",   LINE,     50,  94, 144,  10 },
    { EDIT,     IDC_LINE(4),     "",   LINE,     50, 104, 144,  10 },
    { EDIT,     IDC_LINE(5),     "",   LINE,     50, 114, 144,  10 },
    { EDIT,     IDC_LINE(6),     "",   LINE,     50, 124, 144,  10 },
    { EDIT,     IDC_LINE(7),     "",   LINE,     50, 134, 144,  10 },
    { STATIC,   IDC_STATIC,      "",   BAR,      50, 144, 144,   6 },
};

// Seven lines under a red zone 30 units high, with no bar between them. The last line ends at y
// 128, and the buttons of BFMiddle start at 130, so an added line has to push that whole column
// down.
static const DLGITEMDEF BFLabel[] =
{ /*  kind      id               text  style      x    y   cx   cy */
    { STATIC,   IDC_LABELZONE,   "",   ZONE,     50,  28, 144,  30 },
    { EDIT,     IDC_LINE(0),     "",   LINE,     50,  58, 144,  10 },
    { EDIT,     IDC_LINE(1),     "",   LINE,     50,  68, 144,  10 },
    { EDIT,     IDC_LINE(2),     "",   LINE,     50,  78, 144,  10 },
    { EDIT,     IDC_LINE(3),     "",   LINE,     50,  88, 144,  10 },
    { EDIT,     IDC_LINE(4),     "",   LINE,     50,  98, 144,  10 },
    { EDIT,     IDC_LINE(5),     "",   LINE,     50, 108, 144,  10 },
    { EDIT,     IDC_LINE(6),     "",   LINE,     50, 118, 144,  10 },
};

// Six lines, the first and the last 13 units high and the four between them 10. The label ends at
// y 110 (97 + 13), which leaves the buttons their start at 112.
static const DLGITEMDEF HLLabel[] =
{ /*  kind      id               text  style      x    y   cx   cy */
    { STATIC,   IDC_LABELZONE,   "",   ZONE,     50,  28, 144,  18 },
    { EDIT,     IDC_LINE(0),     "",   LINE,     50,  44, 144,  13 },
    { EDIT,     IDC_LINE(1),     "",   LINE,     50,  57, 144,  10 },
    { EDIT,     IDC_LINE(2),     "",   LINE,     50,  67, 144,  10 },
    { EDIT,     IDC_LINE(3),     "",   LINE,     50,  77, 144,  10 },
    { EDIT,     IDC_LINE(4),     "",   LINE,     50,  87, 144,  10 },
    { EDIT,     IDC_LINE(5),     "",   LINE,     50,  97, 144,  13 },
};

/* MEMOREX: the bottom two lines print upside down; slots 265 .. 267
   have no line on this label. */
static const DLGITEMDEF MXLabel[] =
{ /*  kind      id                text        style      x    y   cx   cy */
    { STATIC,   IDC_WORDS3,      " index",    TEXT,     50,  28, 144,   8 },
    { EDIT,     IDC_LINE(0),     "",          OPENLINE, 52,  38, 140,  10 },
    { EDIT,     IDC_LINE(1),     "",          LINE,     50,  50, 144,  10 },
    { EDIT,     IDC_LINE(2),     "",          LINE,     50,  60, 144,  10 },
    { EDIT,     IDC_LINE(3),     "",          LINE,     50,  70, 144,  10 },
    { EDIT,     IDC_LINE(4),     "",          LINE,     50,  80, 144,  10 },
    { EDIT,     IDC_LINE(5),     "",          LINE,     50,  90, 144,  10 },
    { EDIT,     IDC_LINE(6),     "",          LINE,     50, 100, 144,  10 },
    { EDIT,     IDC_LINE(7),     "",          LINE,     50, 110, 144,  10 },
    { EDIT,     IDC_LINE(8),     "",          LINE,     50, 120, 144,  10 },
    { EDIT,     IDC_LINE(9),     "",          LINE,     50, 130, 144,  10 },
    { STATIC,   IDC_LABELZONE,   "",          ZONE,     50, 140, 144,  20 },
    { STATIC,   IDC_WORDS1,      " <ON ",     TEXT,     50, 161,  20,   8 },
    { STATIC,   IDC_WORDS2,      " <KO ",     TEXT,     50, 169,  20,   8 },
    { EDIT,     IDC_LINE(13),    "",          OPENLINE, 72, 161, 117,  10 },
    { EDIT,     IDC_LINE(14),    "",          OPENLINE, 72, 171, 117,  10 },
    { STATIC,   IDC_NOTE,        szTurned2,   TEXT,     50, 181, 130,  16 },
    { EDIT,     IDC_LINE(10),    "",          HIDDEN,  320, 230,   1,   1 },
    { EDIT,     IDC_LINE(11),    "",          HIDDEN,  321, 231,   1,   1 },
    { EDIT,     IDC_LINE(12),    "",          HIDDEN,  322, 232,   1,   1 },
};

// Two dialogs use these rows, and both of their middle columns start at y 125, 2 units below the
// last line. If a line is added here, TMMiddle and MGMiddle both have to move.
static const DLGITEMDEF TMLabel[] =             /* also MGM's, without its note */
{ /*  kind      id               text  style      x    y   cx   cy */
    { STATIC,   IDC_LABELZONE,   "",   ZONE,     50,  28, 144,  25 },
    { EDIT,     IDC_LINE(0),     "",   LINE,     50,  53, 144,  10 },
    { EDIT,     IDC_LINE(1),     "",   LINE,     50,  63, 144,  10 },
    { EDIT,     IDC_LINE(2),     "",   LINE,     50,  73, 144,  10 },
    { EDIT,     IDC_LINE(3),     "",   LINE,     50,  83, 144,  10 },
    { EDIT,     IDC_LINE(4),     "",   LINE,     50,  93, 144,  10 },
    { EDIT,     IDC_LINE(5),     "",   LINE,     50, 103, 144,  10 },
    { EDIT,     IDC_LINE(6),     "",   LINE,     50, 113, 144,  10 },
};

// The red zone is at the bottom here, after the lines in the list as well as on the screen. The
// outer two lines are 12 units high, the others 10; the zone then takes y 104 to 128, and the
// buttons follow at 130.
static const DLGITEMDEF SYLabel[] =
{ /*  kind      id               text  style      x    y   cx   cy */
    { EDIT,     IDC_LINE(0),     "",   LINE,     50,  40, 144,  12 },
    { EDIT,     IDC_LINE(1),     "",   LINE,     50,  52, 144,  10 },
    { EDIT,     IDC_LINE(2),     "",   LINE,     50,  62, 144,  10 },
    { EDIT,     IDC_LINE(3),     "",   LINE,     50,  72, 144,  10 },
    { EDIT,     IDC_LINE(4),     "",   LINE,     50,  82, 144,  10 },
    { EDIT,     IDC_LINE(5),     "",   LINE,     50,  92, 144,  12 },
    { STATIC,   IDC_LABELZONE,   "",   ZONE,     50, 104, 144,  24 },
};

/* MAXELL: the number field (255) shares its row with printed words;
   slot 256 has no line on this label. */
static const DLGITEMDEF MLLabel[] =
{ /*  kind      id                text                style      x    y   cx   cy */
    { STATIC,   IDC_LABELZONE,   "",                  ZONE,     50,  28, 144,   3 },
    { STATIC,   IDC_WORDS1,      " No.",              TEXT,     50,  32,  28,   8 },
    { EDIT,     IDC_LINE(0),     "",                  OPENLINE, 54,  43,  78,  10 },
    { STATIC,   IDC_WORDS2,      "Format  Protect>",  TEXT,    138,  43,  56,  10 },
    { STATIC,   IDC_ZONE(0),     "",                  ZONE,     50,  53, 144,  13 },
    { EDIT,     IDC_LINE(2),     "",                  LINE,     50,  63, 144,  10 },
    { EDIT,     IDC_LINE(3),     "",                  LINE,     50,  73, 144,  10 },
    { EDIT,     IDC_LINE(4),     "",                  LINE,     50,  83, 144,  10 },
    { EDIT,     IDC_LINE(5),     "",                  LINE,     50,  93, 144,  10 },
    { EDIT,     IDC_LINE(6),     "",                  LINE,     50, 103, 144,  10 },
    { EDIT,     IDC_LINE(7),     "",                  LINE,     50, 113, 144,  10 },
    { EDIT,     IDC_LINE(8),     "",                  LINE,     50, 123, 144,  10 },
    { EDIT,     IDC_LINE(9),     "",                  LINE,     50, 133, 144,  10 },
    { STATIC,   IDC_STATIC,      "",                  BAR,      50, 143, 144,   6 },
    { EDIT,     IDC_LINE(1),     "",                  HIDDEN,  320, 300,   4,   4 },
};

/* MGM: the 3M label with a note on the half sheets. */
static const DLGITEMDEF MGNote[] =
{ /*  kind      id                text        style      x    y   cx   cy */
    { STATIC,   IDC_NOTE,        szTapeMGM,   TEXT,     50, 179, 134,  24 },
};

// A label without any red: this mock-up has no IDC_LABELZONE, so code that looks for the zone
// finds nothing here. The eight lines start right under the step captions at y 28 and end at 108.
static const DLGITEMDEF HDLabel[] =
{ /*  kind      id               text  style      x    y   cx   cy */
    { EDIT,     IDC_LINE(0),     "",   LINE,     50,  28, 144,  10 },
    { EDIT,     IDC_LINE(1),     "",   LINE,     50,  38, 144,  10 },
    { EDIT,     IDC_LINE(2),     "",   LINE,     50,  48, 144,  10 },
    { EDIT,     IDC_LINE(3),     "",   LINE,     50,  58, 144,  10 },
    { EDIT,     IDC_LINE(4),     "",   LINE,     50,  68, 144,  10 },
    { EDIT,     IDC_LINE(5),     "",   LINE,     50,  78, 144,  10 },
    { EDIT,     IDC_LINE(6),     "",   LINE,     50,  88, 144,  10 },
    { EDIT,     IDC_LINE(7),     "",   LINE,     50,  98, 144,  10 },
};

/* TDK: a short first line beside a red field; slots 256 and 257 have
   no line on this label. */
static const DLGITEMDEF TKLabel[] =
{ /*  kind      id               text  style      x    y   cx   cy */
    { STATIC,   IDC_LABELZONE,   "",   ZONE,     50,  28, 144,   4 },
    { EDIT,     IDC_LINE(0),     "",   LINE,     50,  32,  81,   9 },
    { STATIC,   IDC_ZONE(0),     "",   ZONE,    131,  32,  63,   9 },
    { STATIC,   IDC_LABELZONE2,  "",   ZONE,     50,  41, 144,  12 },
    { STATIC,   IDC_STATIC,      "",   BAR,      50,  53, 144,   6 },
    { EDIT,     IDC_LINE(3),     "",   LINE,     50,  59, 144,  10 },
    { EDIT,     IDC_LINE(4),     "",   LINE,     50,  69, 144,  10 },
    { EDIT,     IDC_LINE(5),     "",   LINE,     50,  79, 144,  10 },
    { EDIT,     IDC_LINE(6),     "",   LINE,     50,  89, 144,  10 },
    { EDIT,     IDC_LINE(7),     "",   LINE,     50,  99, 144,  10 },
    { EDIT,     IDC_LINE(8),     "",   LINE,     50, 109, 144,  10 },
    { EDIT,     IDC_LINE(9),     "",   LINE,     50, 119, 144,  10 },
    { EDIT,     IDC_LINE(10),    "",   LINE,     50, 129, 144,  10 },
    { EDIT,     IDC_LINE(1),     "",   HIDDEN,  320, 280,   4,   4 },
    { EDIT,     IDC_LINE(2),     "",   HIDDEN,  324, 280,   4,   4 },
};

// The printed word stands in a framed box 10 units high, directly on top of the first line, so it
// looks like a further row of the label. It is a static and can't be written in. The lines end at
// y 120, where the red zone begins.
static const DLGITEMDEF IBLabel[] =
{ /*  kind      id                text      style      x    y   cx   cy */
    { STATIC,   IDC_WORDS1,      "INDEX",   BOXED,    50,  30, 144,  10 },
    { EDIT,     IDC_LINE(0),     "",        LINE,     50,  40, 144,  10 },
    { EDIT,     IDC_LINE(1),     "",        LINE,     50,  50, 144,  10 },
    { EDIT,     IDC_LINE(2),     "",        LINE,     50,  60, 144,  10 },
    { EDIT,     IDC_LINE(3),     "",        LINE,     50,  70, 144,  10 },
    { EDIT,     IDC_LINE(4),     "",        LINE,     50,  80, 144,  10 },
    { EDIT,     IDC_LINE(5),     "",        LINE,     50,  90, 144,  10 },
    { EDIT,     IDC_LINE(6),     "",        LINE,     50, 100, 144,  10 },
    { EDIT,     IDC_LINE(7),     "",        LINE,     50, 110, 144,  10 },
    { STATIC,   IDC_LABELZONE,   "",        ZONE,     50, 120, 144,  30 },
};

// The same build as QUALITY CHECKED's label, but the red zone is 24 units high instead of 30, so
// all that follows stands 6 units higher: the first line is at y 58 instead of 64.
static const DLGITEMDEF DYLabel[] =
{ /*  kind      id               text  style      x    y   cx   cy */
    { STATIC,   IDC_LABELZONE,   "",   ZONE,     50,  28, 144,  24 },
    { STATIC,   IDC_STATIC,      "",   BAR,      50,  52, 144,   6 },
    { EDIT,     IDC_LINE(0),     "",   LINE,     50,  58, 144,  10 },
    { EDIT,     IDC_LINE(1),     "",   LINE,     50,  68, 144,  10 },
    { EDIT,     IDC_LINE(2),     "",   LINE,     50,  78, 144,  10 },
    { EDIT,     IDC_LINE(3),     "",   LINE,     50,  88, 144,  10 },
    { EDIT,     IDC_LINE(4),     "",   LINE,     50,  98, 144,  10 },
    { EDIT,     IDC_LINE(5),     "",   LINE,     50, 108, 144,  10 },
    { EDIT,     IDC_LINE(6),     "",   LINE,     50, 118, 144,  10 },
    { EDIT,     IDC_LINE(7),     "",   LINE,     50, 128, 144,  10 },
    { STATIC,   IDC_STATIC,      "",   BAR,      50, 138, 144,   6 },
};

/* KODAK and VERBATIM: the last line (265) prints upside down, in the
   strip below the red band; slots 263 and 264 have no line on this
   label. */
static const DLGITEMDEF KDLabel[] =
{ /*  kind      id                text        style      x    y   cx   cy */
    { STATIC,   IDC_STATIC,      "",          BAR,      50,  28, 144,   8 },
    { EDIT,     IDC_LINE(0),     "",          LINE,     50,  36, 144,  10 },
    { EDIT,     IDC_LINE(1),     "",          LINE,     50,  46, 144,  10 },
    { EDIT,     IDC_LINE(2),     "",          LINE,     50,  56, 144,  10 },
    { EDIT,     IDC_LINE(3),     "",          LINE,     50,  66, 144,  10 },
    { EDIT,     IDC_LINE(4),     "",          LINE,     50,  76, 144,  10 },
    { EDIT,     IDC_LINE(5),     "",          LINE,     50,  86, 144,  10 },
    { EDIT,     IDC_LINE(6),     "",          LINE,     50,  96, 144,  10 },
    { EDIT,     IDC_LINE(7),     "",          LINE,     50, 106, 144,  10 },
    { STATIC,   IDC_LABELZONE,   "",          ZONE,     50, 116, 144,  12 },
    { STATIC,   IDC_LABELZONE2,  "",          ZONE,     52, 129,  16,   5 },
    { STATIC,   IDC_ZONE(1),     "",          ZONE,     52, 136,  16,   5 },
    { EDIT,     IDC_LINE(10),    "",          OPENLINE, 70, 130, 112,  12 },
    { STATIC,   IDC_WORDS1,      " ON",       TEXT,    182, 134,  12,   8 },
    { STATIC,   IDC_ZONE(0),     "",          ZONE,     50, 142, 144,   6 },
    { STATIC,   IDC_NOTE,        szTurned1,   TEXT,     50, 150, 144,  16 },
    { EDIT,     IDC_LINE(8),     "",          HIDDEN,  320, 280,   4,   4 },
    { EDIT,     IDC_LINE(9),     "",          HIDDEN,  324, 280,   4,   4 },
};

/* BONUS: the KODAK label with a shorter turned line behind two white
   fillers. */
static const DLGITEMDEF BOLabel[] =
{ /*  kind      id                text        style      x    y   cx   cy */
    { STATIC,   IDC_STATIC,      "",          BAR,      50,  28, 144,   8 },
    { EDIT,     IDC_LINE(0),     "",          LINE,     50,  36, 144,  10 },
    { EDIT,     IDC_LINE(1),     "",          LINE,     50,  46, 144,  10 },
    { EDIT,     IDC_LINE(2),     "",          LINE,     50,  56, 144,  10 },
    { EDIT,     IDC_LINE(3),     "",          LINE,     50,  66, 144,  10 },
    { EDIT,     IDC_LINE(4),     "",          LINE,     50,  76, 144,  10 },
    { EDIT,     IDC_LINE(5),     "",          LINE,     50,  86, 144,  10 },
    { EDIT,     IDC_LINE(6),     "",          LINE,     50,  96, 144,  10 },
    { EDIT,     IDC_LINE(7),     "",          LINE,     50, 106, 144,  10 },
    { STATIC,   IDC_LABELZONE,   "",          ZONE,     50, 116, 144,  12 },
    { STATIC,   IDC_LABELZONE2,  "",          ZONE,     52, 129,  16,   5 },
    { STATIC,   IDC_ZONE(1),     "",          ZONE,     52, 136,  16,   5 },
    { STATIC,   IDC_STATIC,      "",          TEXT,     70, 129,  40,   5 },
    { STATIC,   IDC_STATIC,      "",          TEXT,     70, 136,  40,   5 },
    { EDIT,     IDC_LINE(10),    "",          OPENLINE,110, 130,  72,  12 },
    { STATIC,   IDC_WORDS1,      " ON",       TEXT,    182, 134,  12,   8 },
    { STATIC,   IDC_ZONE(0),     "",          ZONE,     50, 142, 144,   6 },
    { STATIC,   IDC_NOTE,        szTurned1,   TEXT,     50, 150, 144,  16 },
    { EDIT,     IDC_LINE(8),     "",          HIDDEN,  320, 280,   4,   4 },
    { EDIT,     IDC_LINE(9),     "",          HIDDEN,  324, 280,   4,   4 },
};


/* ================================================================
   Middle columns: the buttons, the font list and the notes that move
   from dialog to dialog. The caption "Print Fonts" is 271 where the
   label has no note of its own, else 290. 230's height is that of
   its dropped-down list.
   ================================================================ */

static const DLGITEMDEF QCMiddle[] =
{ /*  kind      id                text           style      x    y   cx   cy */
    { BUTTON,   IDC_SAVELABEL,   szSaveLabel,   PUSH,     50, 152,  64,  12 },
    { BUTTON,   IDC_ERASELABEL,  szEraseLabel,  PUSH,     50, 168,  64,  12 },
    { BUTTON,   IDC_SAVESET,     szSaveSet,     PUSH,     50, 184,  64,  12 },
    { BUTTON,   IDC_QUIT,        szQuit,        PUSH,     50, 200,  64,  12 },
    { STATIC,   IDC_NOTE,        szPrintFonts,  CTEXT,   116, 154,  78,   8 },
    { COMBOBOX, IDC_FONTLIST,    "",            DROPLIST,116, 162,  80,  50 },
    { BUTTON,   IDC_PRINT,       szPrint,       PUSH,    116, 178,  64,  12 },
    { STATIC,   IDC_FEEDHINT,    szFeed,        CTEXT,   116, 194,  64,  24 },
    { STATIC,   IDC_SHEETNOTE,   szNote4,       TEXT,      4, 104,  40,  90 },
};

// Buttons stand 16 units apart, 12 high with a gap of 4. The font caption sits 2 units below the
// top of the first button, and the list and the print button follow under it. The sheet note
// starts at y 100 because the diagram above it ends at 98.
static const DLGITEMDEF BFMiddle[] =
{ /*  kind      id                text           style      x    y   cx   cy */
    { BUTTON,   IDC_SAVELABEL,   szSaveLabel,   PUSH,     50, 130,  64,  12 },
    { BUTTON,   IDC_ERASELABEL,  szEraseLabel,  PUSH,     50, 146,  64,  12 },
    { BUTTON,   IDC_SAVESET,     szSaveSet,     PUSH,     50, 162,  64,  12 },
    { BUTTON,   IDC_QUIT,        szQuit,        PUSH,     50, 178,  64,  12 },
    { STATIC,   IDC_NOTE,        szPrintFonts,  CTEXT,   116, 132,  78,   8 },
    { COMBOBOX, IDC_FONTLIST,    "",            DROPLIST,116, 140,  80,  50 },
    { BUTTON,   IDC_PRINT,       szPrint,       PUSH,    116, 156,  64,  12 },
    { STATIC,   IDC_FEEDHINT,    szFeed,        CTEXT,   116, 172,  64,  24 },
    { STATIC,   IDC_SHEETNOTE,   szNote4,       TEXT,      4, 100,  40,  90 },
};

// There is no sheet note in this dialog. The ten labels of the diagram reach down to y 138 in the
// left column, and no control with IDC_SHEETNOTE exists for code to find.
static const DLGITEMDEF HLMiddle[] =
{ /*  kind      id                text           style      x    y   cx   cy */
    { BUTTON,   IDC_SAVELABEL,   szSaveLabel,   PUSH,     50, 112,  64,  12 },
    { BUTTON,   IDC_ERASELABEL,  szEraseLabel,  PUSH,     50, 128,  64,  12 },
    { BUTTON,   IDC_SAVESET,     szSaveSet,     PUSH,     50, 144,  64,  12 },
    { BUTTON,   IDC_QUIT,        szQuit,        PUSH,     50, 160,  64,  12 },
    { STATIC,   IDC_NOTE,        szPrintFonts,  CTEXT,   116, 114,  78,   8 },
    { COMBOBOX, IDC_FONTLIST,    "",            DROPLIST,116, 122,  80,  50 },
    { BUTTON,   IDC_PRINT,       szPrint,       PUSH,    116, 138,  64,  12 },
    { STATIC,   IDC_FEEDHINT,    szFeed,        CTEXT,   116, 154,  64,  24 },
};

/* MEMOREX's tall label leaves the buttons only the bottom left. */
static const DLGITEMDEF MXMiddle[] =
{ /*  kind      id                text           style      x    y   cx   cy */
    { BUTTON,   IDC_SAVELABEL,   szSaveLabel,   PUSH,      4, 198,  62,  12 },
    { BUTTON,   IDC_ERASELABEL,  szEraseLabel,  PUSH,      4, 214,  62,  12 },
    { BUTTON,   IDC_SAVESET,     szSaveSet,     PUSH,     68, 214,  60,  12 },
    { BUTTON,   IDC_QUIT,        szQuit,        PUSH,      4, 184,  24,  12 },
    { STATIC,   IDC_FONTCAPTION, szPrintFonts,  CTEXT,   134, 198,  42,   8 },
    { COMBOBOX, IDC_FONTLIST,    "",            DROPLIST,134, 206,  80,  50 },
    { BUTTON,   IDC_PRINT,       szPrint,       PUSH,     68, 198,  54,  12 },
    { STATIC,   IDC_FEEDHINT,    szFeed,        CTEXT,     6, 100,  40,  44 },
};

// The font caption has the id IDC_NOTE here. MGM shares this label but can't share this column,
// since its own note already takes that id. Like HIGHLAND's column it has no sheet note.
static const DLGITEMDEF TMMiddle[] =
{ /*  kind      id                text           style      x    y   cx   cy */
    { BUTTON,   IDC_SAVELABEL,   szSaveLabel,   PUSH,     50, 125,  64,  12 },
    { BUTTON,   IDC_ERASELABEL,  szEraseLabel,  PUSH,     50, 141,  64,  12 },
    { BUTTON,   IDC_SAVESET,     szSaveSet,     PUSH,     50, 157,  64,  12 },
    { BUTTON,   IDC_QUIT,        szQuit,        PUSH,     50, 173,  64,  12 },
    { STATIC,   IDC_NOTE,        szPrintFonts,  CTEXT,   116, 127,  78,   8 },
    { COMBOBOX, IDC_FONTLIST,    "",            DROPLIST,116, 135,  80,  50 },
    { BUTTON,   IDC_PRINT,       szPrint,       PUSH,    116, 151,  64,  12 },
    { STATIC,   IDC_FEEDHINT,    szFeed,        CTEXT,   116, 167,  64,  24 },
};

// The same as BASF's column but for two things: the feed hint is 2 units higher, and there is no
// sheet note, because the diagram of ten labels reaches down to y 138.
static const DLGITEMDEF SYMiddle[] =
{ /*  kind      id                text           style      x    y   cx   cy */
    { BUTTON,   IDC_SAVELABEL,   szSaveLabel,   PUSH,     50, 130,  64,  12 },
    { BUTTON,   IDC_ERASELABEL,  szEraseLabel,  PUSH,     50, 146,  64,  12 },
    { BUTTON,   IDC_SAVESET,     szSaveSet,     PUSH,     50, 162,  64,  12 },
    { BUTTON,   IDC_QUIT,        szQuit,        PUSH,     50, 178,  64,  12 },
    { STATIC,   IDC_NOTE,        szPrintFonts,  CTEXT,   116, 132,  78,   8 },
    { COMBOBOX, IDC_FONTLIST,    "",            DROPLIST,116, 140,  80,  50 },
    { BUTTON,   IDC_PRINT,       szPrint,       PUSH,    116, 156,  64,  12 },
    { STATIC,   IDC_FEEDHINT,    szFeed,        CTEXT,   116, 170,  64,  24 },
};

// MAXELL's mock-up ends at y 149, so the column starts at 151. The buttons are only 14 units apart
// instead of 16, and the last one ends at 205.
static const DLGITEMDEF MLMiddle[] =
{ /*  kind      id                text           style      x    y   cx   cy */
    { BUTTON,   IDC_SAVELABEL,   szSaveLabel,   PUSH,     50, 151,  64,  12 },
    { BUTTON,   IDC_ERASELABEL,  szEraseLabel,  PUSH,     50, 165,  64,  12 },
    { BUTTON,   IDC_SAVESET,     szSaveSet,     PUSH,     50, 179,  64,  12 },
    { BUTTON,   IDC_QUIT,        szQuit,        PUSH,     50, 193,  64,  12 },
    { STATIC,   IDC_NOTE,        szPrintFonts,  CTEXT,   116, 153,  78,   8 },
    { COMBOBOX, IDC_FONTLIST,    "",            DROPLIST,116, 161,  80,  50 },
    { BUTTON,   IDC_PRINT,       szPrint,       PUSH,    116, 177,  64,  12 },
    { STATIC,   IDC_FEEDHINT,    szFeed,        CTEXT,   116, 191,  64,  24 },
    { STATIC,   IDC_SHEETNOTE,   szNote4,       TEXT,      4, 100,  40,  90 },
};

// The note about the taped sheets covers y 179 to 203 across the label's width. A fourth button at
// the left would run into it, so QUIT stands at the right under the print button, and the feed
// hint goes below the note in a single wide row. The font caption needs IDC_FONTCAPTION because
// the note has IDC_NOTE.
static const DLGITEMDEF MGMiddle[] =
{ /*  kind      id                text           style      x    y   cx   cy */
    { BUTTON,   IDC_SAVELABEL,   szSaveLabel,   PUSH,     50, 125,  64,  12 },
    { BUTTON,   IDC_ERASELABEL,  szEraseLabel,  PUSH,     50, 141,  64,  12 },
    { BUTTON,   IDC_SAVESET,     szSaveSet,     PUSH,     50, 155,  64,  12 },
    { BUTTON,   IDC_QUIT,        szQuit,        PUSH,    116, 165,  64,  12 },
    { STATIC,   IDC_FONTCAPTION, szPrintFonts,  CTEXT,   116, 127,  78,   8 },
    { COMBOBOX, IDC_FONTLIST,    "",            DROPLIST,116, 135,  80,  50 },
    { BUTTON,   IDC_PRINT,       szPrint,       PUSH,    116, 151,  64,  12 },
    { STATIC,   IDC_FEEDHINT,    szFeed,        CTEXT,    50, 205, 134,  12 },
    { STATIC,   IDC_SHEETNOTE,   szNote4,       TEXT,      4, 100,  40,  90 },
};

// This dialog has no control with the id IDC_NOTE at all: the font caption is IDC_FONTCAPTION and
// the label brings no note. The label is short, so the column can start at y 110 and keep its 16
// units from button to button.
static const DLGITEMDEF HDMiddle[] =
{ /*  kind      id                text           style      x    y   cx   cy */
    { BUTTON,   IDC_SAVELABEL,   szSaveLabel,   PUSH,     50, 110,  64,  12 },
    { BUTTON,   IDC_ERASELABEL,  szEraseLabel,  PUSH,     50, 126,  64,  12 },
    { BUTTON,   IDC_SAVESET,     szSaveSet,     PUSH,     50, 142,  64,  12 },
    { BUTTON,   IDC_QUIT,        szQuit,        PUSH,     50, 158,  64,  12 },
    { STATIC,   IDC_FONTCAPTION, szPrintFonts,  CTEXT,   116, 112,  78,   8 },
    { COMBOBOX, IDC_FONTLIST,    "",            DROPLIST,116, 120,  80,  50 },
    { BUTTON,   IDC_PRINT,       szPrint,       PUSH,    116, 136,  64,  12 },
    { STATIC,   IDC_FEEDHINT,    szFeed,        CTEXT,   116, 152,  64,  24 },
    { STATIC,   IDC_SHEETNOTE,   szNote4,       TEXT,      4, 100,  40,  90 },
};

// The first three buttons are 14 units apart, but QUIT stands 20 below the last of them (169 to
// 189), so that it is set off from the buttons that save and erase. The label ends at y 139, 2
// units above the first button.
static const DLGITEMDEF TKMiddle[] =
{ /*  kind      id                text           style      x    y   cx   cy */
    { BUTTON,   IDC_SAVELABEL,   szSaveLabel,   PUSH,     50, 141,  64,  12 },
    { BUTTON,   IDC_ERASELABEL,  szEraseLabel,  PUSH,     50, 155,  64,  12 },
    { BUTTON,   IDC_SAVESET,     szSaveSet,     PUSH,     50, 169,  64,  12 },
    { BUTTON,   IDC_QUIT,        szQuit,        PUSH,     50, 189,  64,  12 },
    { STATIC,   IDC_FONTCAPTION, szPrintFonts,  CTEXT,   116, 143,  78,   8 },
    { COMBOBOX, IDC_FONTLIST,    "",            DROPLIST,116, 151,  80,  50 },
    { BUTTON,   IDC_PRINT,       szPrint,       PUSH,    116, 167,  64,  12 },
    { STATIC,   IDC_FEEDHINT,    szFeed,        CTEXT,   116, 183,  64,  24 },
    { STATIC,   IDC_SHEETNOTE,   szNote4,       TEXT,      4, 100,  40,  90 },
};

// Starts 2 units below the red zone, which ends at y 150. The diagram is SONY's with ten labels,
// so here too there is no sheet note.
static const DLGITEMDEF IBMiddle[] =
{ /*  kind      id                text           style      x    y   cx   cy */
    { BUTTON,   IDC_SAVELABEL,   szSaveLabel,   PUSH,     50, 152,  64,  12 },
    { BUTTON,   IDC_ERASELABEL,  szEraseLabel,  PUSH,     50, 166,  64,  12 },
    { BUTTON,   IDC_SAVESET,     szSaveSet,     PUSH,     50, 180,  64,  12 },
    { BUTTON,   IDC_QUIT,        szQuit,        PUSH,     50, 194,  64,  12 },
    { STATIC,   IDC_FONTCAPTION, szPrintFonts,  CTEXT,   116, 154,  78,   8 },
    { COMBOBOX, IDC_FONTLIST,    "",            DROPLIST,116, 162,  80,  50 },
    { BUTTON,   IDC_PRINT,       szPrint,       PUSH,    116, 178,  64,  12 },
    { STATIC,   IDC_FEEDHINT,    szFeed,        CTEXT,   116, 194,  64,  24 },
};

// The label ends with its lower bar at y 144 and the buttons start at 146, 14 units apart. Apart
// from the font caption's id this is the order of controls that QUALITY CHECKED uses.
static const DLGITEMDEF DYMiddle[] =
{ /*  kind      id                text           style      x    y   cx   cy */
    { BUTTON,   IDC_SAVELABEL,   szSaveLabel,   PUSH,     50, 146,  64,  12 },
    { BUTTON,   IDC_ERASELABEL,  szEraseLabel,  PUSH,     50, 160,  64,  12 },
    { BUTTON,   IDC_SAVESET,     szSaveSet,     PUSH,     50, 174,  64,  12 },
    { BUTTON,   IDC_QUIT,        szQuit,        PUSH,     50, 188,  64,  12 },
    { STATIC,   IDC_FONTCAPTION, szPrintFonts,  CTEXT,   116, 148,  78,   8 },
    { COMBOBOX, IDC_FONTLIST,    "",            DROPLIST,116, 156,  80,  50 },
    { BUTTON,   IDC_PRINT,       szPrint,       PUSH,    116, 172,  64,  12 },
    { STATIC,   IDC_FEEDHINT,    szFeed,        CTEXT,   116, 188,  64,  24 },
    { STATIC,   IDC_SHEETNOTE,   szNote4,       TEXT,      4, 100,  40,  90 },
};

// The note on the turned line pushes the buttons down to y 168. QUIT therefore goes under the
// print button, and the feed hint moves to the left column below the sheet note. That note can
// start at y 82 because the diagram of nine small labels ends at 80; it ends at 166 and the hint
// follows at 170.
static const DLGITEMDEF KDMiddle[] =
{ /*  kind      id                text           style      x    y   cx   cy */
    { BUTTON,   IDC_SAVELABEL,   szSaveLabel,   PUSH,     50, 168,  64,  12 },
    { BUTTON,   IDC_ERASELABEL,  szEraseLabel,  PUSH,     50, 182,  64,  12 },
    { BUTTON,   IDC_SAVESET,     szSaveSet,     PUSH,     50, 196,  64,  12 },
    { BUTTON,   IDC_QUIT,        szQuit,        PUSH,    116, 208,  64,  12 },
    { STATIC,   IDC_FONTCAPTION, szPrintFonts,  CTEXT,   116, 170,  78,   8 },
    { COMBOBOX, IDC_FONTLIST,    "",            DROPLIST,116, 178,  80,  50 },
    { BUTTON,   IDC_PRINT,       szPrint,       PUSH,    116, 194,  64,  12 },
    { STATIC,   IDC_FEEDHINT,    szFeed,        CTEXT,     4, 170,  40,  56 },
    { STATIC,   IDC_SHEETNOTE,   szNote6,       TEXT,      4,  82,  40,  84 },
};

// Shares KODAK's label but not its column: the diagram reaches down to y 98, so the sheet note
// starts at 100 and the hint only at 188. The hint ends at 230, exactly the height of the dialog,
// and has no room to grow downwards.
static const DLGITEMDEF VBMiddle[] =
{ /*  kind      id                text           style      x    y   cx   cy */
    { BUTTON,   IDC_SAVELABEL,   szSaveLabel,   PUSH,     50, 168,  64,  12 },
    { BUTTON,   IDC_ERASELABEL,  szEraseLabel,  PUSH,     50, 182,  64,  12 },
    { BUTTON,   IDC_SAVESET,     szSaveSet,     PUSH,     50, 196,  64,  12 },
    { BUTTON,   IDC_QUIT,        szQuit,        PUSH,    116, 208,  60,  12 },
    { STATIC,   IDC_FONTCAPTION, szPrintFonts,  CTEXT,   116, 168,  78,   8 },
    { COMBOBOX, IDC_FONTLIST,    "",            DROPLIST,116, 176,  80,  50 },
    { BUTTON,   IDC_PRINT,       szPrint,       PUSH,    116, 194,  64,  12 },
    { STATIC,   IDC_FEEDHINT,    szFeed,        CTEXT,     4, 188,  40,  42 },
    { STATIC,   IDC_SHEETNOTE,   szNoteSame,    TEXT,      4, 100,  40,  74 },
};

// Buttons, font list and captions stand as in VERBATIM's column. What differs is the left column:
// a longer sheet note, which names four labels as the smallest feed, and with it a lower feed
// hint.
static const DLGITEMDEF BOMiddle[] =
{ /*  kind      id                text           style      x    y   cx   cy */
    { BUTTON,   IDC_SAVELABEL,   szSaveLabel,   PUSH,     50, 168,  64,  12 },
    { BUTTON,   IDC_ERASELABEL,  szEraseLabel,  PUSH,     50, 182,  64,  12 },
    { BUTTON,   IDC_SAVESET,     szSaveSet,     PUSH,     50, 196,  64,  12 },
    { BUTTON,   IDC_QUIT,        szQuit,        PUSH,    116, 208,  60,  12 },
    { STATIC,   IDC_FONTCAPTION, szPrintFonts,  CTEXT,   116, 168,  78,   8 },
    { COMBOBOX, IDC_FONTLIST,    "",            DROPLIST,116, 176,  80,  50 },
    { BUTTON,   IDC_PRINT,       szPrint,       PUSH,    116, 194,  64,  12 },
    { STATIC,   IDC_FEEDHINT,    szFeed,        CTEXT,     4, 194,  40,  56 },
    { STATIC,   IDC_SHEETNOTE,   szNote4,       TEXT,      4, 100,  40,  82 },
};


/* ================================================================
   The dialogs
   ================================================================ */

template <int N>
static constexpr DLGITEMRUN Run(const DLGITEMDEF (&items)[N])
{
    // N is deduced from the array itself, so the length can't get out of step with the rows:
    // Run(EditorTop) pairs the array with 3. The arrays are static and live as long as the
    // program, so a run may refer to them without a copy.
    return { items, N };
}

// Gives the number of runs in a dialog's list at compile time. The parameter has no name because
// only its type is used. A pointer doesn't match it, so a call with anything but a real array
// fails to compile instead of giving a wrong count.
template <int N>
static constexpr int Count(const DLGITEMRUN (&)[N])
{
    // N comes from the array type alone: 7 for MGRuns, 6 for the other lists.
    return N;
}

// Gives 49 controls in all: 3 + 12 + 11 + 9 + 8 + 6. The compiler can't notice two runs in the
// wrong order; it would only show when the user moves through the dialog with the Tab key.
static const DLGITEMRUN QCRuns[] = { Run(EditorTop), Run(QCSheet),  Run(QCLabel), Run(QCMiddle), Run(EditorRight), Run(CopyBlockShortArrow) };
// 46 controls. The lists of the copy block have a single row, as in the other dialogs with six
// labels on the sheet.
static const DLGITEMRUN BFRuns[] = { Run(EditorTop), Run(BFSheet),  Run(BFLabel), Run(BFMiddle), Run(EditorRight), Run(CopyBlock) };
// 52 controls, 20 of them in the diagram: ten boxes and ten strips. Ten positions call for the
// copy block with two rows.
static const DLGITEMRUN HLRuns[] = { Run(EditorTop), Run(HLSheet),  Run(HLLabel), Run(HLMiddle), Run(EditorRight), Run(CopyBlockTwoRows) };
// 63 controls. CopyBlockRaised and MXMiddle belong together: the copy button was placed to clear
// this column's font list, so neither should be replaced alone.
static const DLGITEMRUN MXRuns[] = { Run(EditorTop), Run(MXSheet),  Run(MXLabel), Run(MXMiddle), Run(EditorRight), Run(CopyBlockRaised) };
// 57 controls, 24 of them for the twelve labels of the diagram. This is the only dialog with the
// wide lists of two rows.
static const DLGITEMRUN TMRuns[] = { Run(EditorTop), Run(TMSheet),  Run(TMLabel), Run(TMMiddle), Run(EditorRight), Run(CopyBlockTwoRowsWide) };
// 52 controls. The diagram is shared with IBRuns, while label and middle column are its own.
static const DLGITEMRUN SYRuns[] = { Run(EditorTop), Run(SYSheet),  Run(SYLabel), Run(SYMiddle), Run(EditorRight), Run(CopyBlockTwoRows) };
// 65 controls. Each label of the diagram takes four of them: the box, a thin red strip, a white
// bar and a second red strip with a zone id.
static const DLGITEMRUN MLRuns[] = { Run(EditorTop), Run(MLSheet),  Run(MLLabel), Run(MLMiddle), Run(EditorRight), Run(CopyBlockShortArrow) };
// Seven runs instead of six: the label is 3M's, and MGNote adds the single note that 3M's dialog
// doesn't have. It stands right after the lines, but as a static it takes no place in the tab
// order.
static const DLGITEMRUN MGRuns[] = { Run(EditorTop), Run(MGSheet),  Run(TMLabel), Run(MGNote),   Run(MGMiddle), Run(EditorRight), Run(CopyBlock) };
// With 40 controls the smallest of the dialogs, since neither the diagram nor the label has red
// parts.
static const DLGITEMRUN HDRuns[] = { Run(EditorTop), Run(HDSheet),  Run(HDLabel), Run(HDMiddle), Run(EditorRight), Run(CopyBlock) };
// 53 controls, two of which are the hidden line slots at the end of TKLabel.
static const DLGITEMRUN TKRuns[] = { Run(EditorTop), Run(TKSheet),  Run(TKLabel), Run(TKMiddle), Run(EditorRight), Run(CopyBlock) };
// 55 controls. SYSheet isn't a slip: this sheet looks the same as SONY's in the diagram, and only
// the label and the column differ.
static const DLGITEMRUN IBRuns[] = { Run(EditorTop), Run(SYSheet),  Run(IBLabel), Run(IBMiddle), Run(EditorRight), Run(CopyBlockTwoRows) };
// 49 controls, as many as QUALITY CHECKED, whose diagram it shares. The copy block is the one with
// the longer arrow.
static const DLGITEMRUN DYRuns[] = { Run(EditorTop), Run(QCSheet),  Run(DYLabel), Run(DYMiddle), Run(EditorRight), Run(CopyBlock) };
// 62 controls. The sheet has only nine positions, but they get the lists with two rows.
static const DLGITEMRUN KDRuns[] = { Run(EditorTop), Run(KDSheet),  Run(KDLabel), Run(KDMiddle), Run(EditorRight), Run(CopyBlockTwoRows) };
// 56 controls. KDLabel comes with its note and its two hidden slots, so a change to KODAK's
// mock-up changes this dialog as well. The copy block has one row, since the sheet has six labels.
static const DLGITEMRUN VBRuns[] = { Run(EditorTop), Run(VBSheet),  Run(KDLabel), Run(VBMiddle), Run(EditorRight), Run(CopyBlock) };
// 70 controls, the most of all: the diagram takes 24, four for each label, and the mock-up 20.
static const DLGITEMRUN BORuns[] = { Run(EditorTop), Run(BOSheet),  Run(BOLabel), Run(BOMiddle), Run(EditorRight), Run(CopyBlock) };

/*                                 name  style        x  y   cx   cy  caption                                                   runs    nruns */
const DLGTEMPLATEDEF QCDialog = { "QC", EDITORFRAME, 0, 0, 320, 230, "Fill in and Print 'QUALITY CHECKED' Disk Labels",        QCRuns, Count(QCRuns) };
// One layout serves two brands, and the caption names both. Like the others, the dialog is 320 by
// 230 units, the frame against which the positions in the runs above are chosen.
const DLGTEMPLATEDEF BFDialog = { "BF", EDITORFRAME, 0, 0, 320, 230, "Fill in and Print 'BASF' or 'FUJIFILM' Disk Labels",     BFRuns, Count(BFRuns) };
const DLGTEMPLATEDEF HLDialog = { "HL", EDITORFRAME, 0, 0, 320, 230, "Fill in and Print 'HIGHLAND' Disk Labels",               HLRuns, Count(HLRuns) };
// The tightest of the dialogs on the left: its lowest buttons end at y 226 of 230.
const DLGTEMPLATEDEF MXDialog = { "MX", EDITORFRAME, 0, 0, 320, 230, "Fill in and Print 'MEMOREX' Disk Labels",                MXRuns, Count(MXRuns) };
const DLGTEMPLATEDEF TMDialog = { "TM", EDITORFRAME, 0, 0, 320, 230, "Fill in and Print '3M' Disk Labels",                     TMRuns, Count(TMRuns) };
const DLGTEMPLATEDEF SYDialog = { "SY", EDITORFRAME, 0, 0, 320, 230, "Fill in and Print 'SONY' Disk Labels",                   SYRuns, Count(SYRuns) };
const DLGTEMPLATEDEF MLDialog = { "ML", EDITORFRAME, 0, 0, 320, 230, "Fill in and Print 'MAXELL' Disk Labels",                 MLRuns, Count(MLRuns) };
// The count must come from Count here: a fixed 6, right for the other dialogs, would leave out the
// seventh run, the whole copy block.
const DLGTEMPLATEDEF MGDialog = { "MG", EDITORFRAME, 0, 0, 320, 230, "Fill in and Print 'MGM' Disk Labels",                    MGRuns, Count(MGRuns) };
const DLGTEMPLATEDEF HDDialog = { "HD", EDITORFRAME, 0, 0, 320, 230, "Fill in and Print 'HIGH DENSITY' Disk Labels",           HDRuns, Count(HDRuns) };
const DLGTEMPLATEDEF TKDialog = { "TK", EDITORFRAME, 0, 0, 320, 230, "Fill in and Print 'TDK' Disk Labels",                    TKRuns, Count(TKRuns) };
const DLGTEMPLATEDEF IBDialog = { "IB", EDITORFRAME, 0, 0, 320, 230, "Fill in and Print 'IBM' Disk Labels",                    IBRuns, Count(IBRuns) };
const DLGTEMPLATEDEF DYDialog = { "DY", EDITORFRAME, 0, 0, 320, 230, "Fill in and Print 'DYSAN' Disk Labels",                  DYRuns, Count(DYRuns) };
// The feed hint in the left column is the lowest control and ends at y 226, 4 units above the
// bottom edge.
const DLGTEMPLATEDEF KDDialog = { "KD", EDITORFRAME, 0, 0, 320, 230, "Fill in and Print 'KODAK' Disk Labels",                  KDRuns, Count(KDRuns) };
const DLGTEMPLATEDEF VBDialog = { "VB", EDITORFRAME, 0, 0, 320, 230, "Fill in and Print 'VERBATIM' Disk Labels",               VBRuns, Count(VBRuns) };
// The last of the fifteen. A new layout needs its runs, a definition like this one, an entry in
// the table below and a registrar at the end.
const DLGTEMPLATEDEF BODialog = { "BO", EDITORFRAME, 0, 0, 320, 230, "Fill in and Print 'BONUS (Verbatim)' Disk Labels",       BORuns, Count(BORuns) };

// The same dialogs by number, in the order of their definitions: entry 0 is QC, entry 7 is MG and
// entry 14 is BO. Code that uses an index depends on this order, so a new dialog goes at the end.
// NUMEDITORDIALOGS has to grow with it: an entry too many doesn't compile, but one too few leaves
// a null pointer at the end of the table.
const DLGTEMPLATEDEF* const EditorDialogs[NUMEDITORDIALOGS] =
{
    &QCDialog, &BFDialog, &HLDialog, &MXDialog, &TMDialog,
    &SYDialog, &MLDialog, &MGDialog, &HDDialog, &TKDialog,
    &IBDialog, &DYDialog, &KDDialog, &VBDialog, &BODialog
};

/* Registered before WINMAIN runs, so the main window can open any of
   them by its layout's code. */
static ResourceRegistrar regQC(&QCDialog);
// Objects at file level are constructed from top to bottom within a file, so the dialogs are
// registered in the order of the table above. Against objects in other files no order is given.
static ResourceRegistrar regBF(&BFDialog);
// Nothing refers to these objects by name; their constructors are all they are for. They may look
// unused, but without its line a dialog isn't registered.
static ResourceRegistrar regHL(&HLDialog);
static ResourceRegistrar regMX(&MXDialog);
static ResourceRegistrar regTM(&TMDialog);
static ResourceRegistrar regSY(&SYDialog);
static ResourceRegistrar regML(&MLDialog);
// The address handed over is that of a file-level constant, which stays valid for the whole run of
// the program.
static ResourceRegistrar regMG(&MGDialog);
static ResourceRegistrar regHD(&HDDialog);
static ResourceRegistrar regTK(&TKDialog);
static ResourceRegistrar regIB(&IBDialog);
static ResourceRegistrar regDY(&DYDialog);
static ResourceRegistrar regKD(&KDDialog);
static ResourceRegistrar regVB(&VBDialog);
// The registrars and the table are two separate lists of the same fifteen dialogs. Nothing checks
// one against the other, so a dialog added to only one of them compiles without a complaint.
static ResourceRegistrar regBO(&BODialog);



/* ================================================================
   Editors made from a sheet's lengths
   ================================================================ */

/* The notes of such an editor: the whole sheet prints in one pass,
   and it is fed as any sheet of its paper. */
static const char szWholeSheet[] = "NOTE: Above is the whole sheet, printed at once.";
static const char szFeedLike[]   = "Feed the sheet like any %s sheet. Check the alignment first with a plain sheet.";
static const char szTurnedOne[]  = "Note: User text on the %s line prints\nupside down from what is shown here.";
static const char szTurnedSome[] = "Note: User text on the %s %d lines prints\nupside down from what is shown here.";

static const char* const Numbers[SHEETEDITORPOSITIONS] =
{
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15"
};

/* A unit across the maximised editor against one down: ten units down
   are a line of the label and the units across a quarter of the
   font's average letter, so their proportion follows the font, not
   the screen; in the desktop's sans fonts a unit across is 0.91 to
   0.95 of one down (1280 x 800 and 1920 x 1080 alike), and a label
   drawn at 0.95 keeps its shape (a square label square). At a
   fractional scale the editor is widened to its window and a label
   shows somewhat wider than it is. */
static const double DOWNPERACROSS = 0.95;

/* The room of the mock-up: from the top of KODAK's label, 144 units
   across, down to its note (16 units above the buttons) or to the
   buttons themselves. */
static const int MOCKLEFT = 50, MOCKTOP = 28, MOCKWIDTH = 144;
static const int MOCKBOTTOM = 166, NOTEHEIGHT = 16;

/* The sheet diagram's room: under the position list, across the left
   column; the notes 223 and 270 below it. */
static const int DIAGLEFT = 4, DIAGWIDTH = 42, DIAGTOP = 40, DIAGMOSTDOWN = 70;
static const int FEEDTOP = 152, FEEDHEIGHT = 76;

/* One editor made, with everything its template points to */
struct MADEEDITOR
{
    SHEETEDITOR            sheet;     /* as asked for, its texts in the strings below */
    std::string            name, paper, id, caption, feed, turnedNote;
    std::vector<DLGITEMDEF> diagram, label, middle;
    DLGITEMRUN             runs[6];
    DLGTEMPLATEDEF         dialog;
};
static std::deque<MADEEDITOR> Made;   /* a deque: nothing made ever moves */

static short Whole(double v)
{
    return static_cast<short>(std::lround(v));
}

static bool SameSheet(const SHEETEDITOR& a, const SHEETEDITOR& b)
{
    if (std::strcmp(a.name, b.name) != 0 || std::strcmp(a.paper, b.paper) != 0 || a.rows != b.rows
        || a.columns != b.columns || a.labelWidth != b.labelWidth || a.labelHeight != b.labelHeight
        || a.stripTop != b.stripTop || a.stripBottom != b.stripBottom || a.lines != b.lines)
        return false;
    for (int j = 0; j < a.lines && j < SHEETEDITORLINES; j++)
    {
        const SHEETEDITORLINE &p = a.line[j], &q = b.line[j];
        if (p.left != q.left || p.top != q.top || p.width != q.width || p.height != q.height || p.turned != q.turned)
            return false;
    }
    return true;
}

/* The sheet diagram: one numbered box a label, row by row from the top
   left, each with its strip; boxes 20 units apart as on the fifteen
   where the grid has room, closer where it has more labels. A box too
   small for the sheet's largest number shows none. */
static void MakeDiagram(MADEEDITOR& m, int* bottom)
{
    const SHEETEDITOR& s = m.sheet;
    const int rows = std::max<int>(1, s.rows), cols = std::max<int>(1, s.columns);

    int across = std::min(20, (DIAGWIDTH + 2) / cols);
    int gapX = across >= 6 ? 2 : 1;
    int cellW = std::max(1, across - gapX);

    const bool strip = s.stripBottom > s.stripTop;
    const bool stripAtTop = !strip || s.stripTop <= 0.0;

    /* the label's shape, within the room the fifteen's boxes take; a
       fold-over strip as deep as on the label, a plain label's top
       edge 2 units */
    int cellH = std::clamp<int>(Whole(cellW * DOWNPERACROSS * s.labelHeight / s.labelWidth), 11, 18);
    int depth = strip ? std::clamp<int>(Whole(cellH * (s.stripBottom - s.stripTop) / s.labelHeight), 2, 4) : 2;
    cellH = std::clamp(cellH, 9 + depth, 18);
    int down = cellH + 2, gapY = 2;
    if (rows * down - gapY > DIAGMOSTDOWN)
    {
        /* closer rows, a thinner strip, the number's room kept while it can be */
        down = std::max(2, (DIAGMOSTDOWN + 1) / rows);
        gapY = 1;
        cellH = down - gapY;
        depth = cellH >= 10 ? std::clamp(cellH - 9, 1, depth) : std::min(depth, std::max(1, cellH / 4));
    }
    const int box = std::max(1, cellH - depth);
    const int n = rows * cols;
    const bool numbered = box >= 9 && cellW >= (n >= 10 ? 9 : 6);
    const int left = DIAGLEFT + (DIAGWIDTH - (cols * across - gapX)) / 2;

    for (int k = 0; k < n && k < SHEETEDITORPOSITIONS; k++)
    {
        short x = static_cast<short>(left + (k % cols) * across);
        short y = static_cast<short>(DIAGTOP + (k / cols) * down);
        short boxTop = stripAtTop ? static_cast<short>(y + depth) : y;
        short stripY = stripAtTop ? y : static_cast<short>(y + box);
        m.diagram.push_back({ STATIC, IDC_STATIC, numbered ? Numbers[k] : "", BOXED, x, boxTop, static_cast<short>(cellW), static_cast<short>(box) });
        m.diagram.push_back({ STATIC, IDC_SHEETSTRIP(k), "", ZONE, x, stripY, static_cast<short>(cellW), static_cast<short>(depth) });
    }
    *bottom = DIAGTOP + rows * down - gapY;
}

/* The label's mock-up, top to bottom: the stretches between its
   lines (margins, the fold beside a strip) and the lines themselves.
   Upright lines are 10 units high, as on the fifteen, so that they
   follow each other evenly at any size of the units; the rest is
   drawn to the label's shape at that scale, or, where the label
   would then not fit its room, as much smaller as it must. */
struct MOCKPIECE
{
    double from, to;        /* on the label, 1/1000 mm from its top edge */
    int    line;            /* the line the piece is, -1 a stretch between */
    double units;           /* its height in the mock-up */
};

static void MakeLabel(MADEEDITOR& m, int* turnedCount)
{
    const SHEETEDITOR& s = m.sheet;
    std::vector<int> order;
    int turned = 0, upright = 0;
    double pitch = 0.0;
    for (int j = 0; j < s.lines; j++)
    {
        order.push_back(j);
        if (s.line[j].turned)
            turned++;
        else if (upright++ == 0)
            pitch = s.line[j].height;
    }
    *turnedCount = turned;
    std::sort(order.begin(), order.end(), [&](int a, int b) { return s.line[a].top < s.line[b].top; });

    std::vector<MOCKPIECE> pieces;
    double at = 0.0;
    for (int j : order)
    {
        const SHEETEDITORLINE& l = s.line[j];
        if (l.top > at)
            pieces.push_back({ at, l.top, -1, 0.0 });
        pieces.push_back({ l.top, l.top + l.height, j, 0.0 });
        at = std::max(at, l.top + l.height);
    }
    if (s.labelHeight > at)
        pieces.push_back({ at, s.labelHeight, -1, 0.0 });

    /* the scale at which an upright line is 10 units; what does not fit
       the room shrinks, the upright lines last */
    const double room = MOCKBOTTOM - MOCKTOP - (turned ? NOTEHEIGHT + 2 : 0);
    double sy = upright && pitch > 0.0 ? 10.0 / pitch : room / s.labelHeight;
    int lineUnits = 10;
    if (upright * 10 > room)
    {
        sy = room / s.labelHeight;
        lineUnits = std::max(1, static_cast<int>(pitch * sy));
    }
    double rest = 0.0;
    for (const MOCKPIECE& p : pieces)
        if (p.line < 0 || s.line[p.line].turned)
            rest += (p.to - p.from) * sy;
    const double fixed = upright * lineUnits;
    const double shrink = fixed + rest > room && rest > 0.0 ? std::max(0.0, (room - fixed) / rest) : 1.0;

    short hu = 0;
    for (MOCKPIECE& p : pieces)
    {
        bool uprightLine = p.line >= 0 && !s.line[p.line].turned;
        p.units = uprightLine ? lineUnits : Whole((p.to - p.from) * sy * shrink);
        hu = static_cast<short>(hu + p.units);
    }
    hu = std::max<short>(hu, 4);

    /* across: the label's shape at the height drawn, at most 144 units */
    const double shape = DOWNPERACROSS * s.labelHeight / s.labelWidth;
    const short wu = static_cast<short>(std::clamp<int>(Whole(hu / shape), 8, MOCKWIDTH));
    const short x0 = static_cast<short>(MOCKLEFT + (MOCKWIDTH - wu) / 2);
    const double sx = wu / s.labelWidth;

    /* where a place on the label lies down the mock-up */
    auto down = [&](double y) {
        double top = MOCKTOP;
        for (const MOCKPIECE& p : pieces)
        {
            if (y <= p.to || &p == &pieces.back())
                return static_cast<short>(Whole(top + (p.to > p.from ? (y - p.from) / (p.to - p.from) : 0.0) * p.units));
            top += p.units;
        }
        return static_cast<short>(top);
    };

    m.label.push_back({ STATIC, IDC_STATIC, "", BAR, x0, MOCKTOP, wu, hu });
    if (s.stripBottom > s.stripTop)
    {
        short st = down(s.stripTop), sb = down(s.stripBottom);
        m.label.push_back({ STATIC, IDC_LABELZONE, "", ZONE, x0, st, wu, static_cast<short>(std::max(1, sb - st)) });
    }
    /* top to bottom, the tab order; a turned line a little inside the
       red strip that marks it */
    short y = MOCKTOP;
    for (const MOCKPIECE& p : pieces)
    {
        if (p.line >= 0)
        {
            const SHEETEDITORLINE& l = s.line[p.line];
            short x = static_cast<short>(x0 + Whole(l.left * sx));
            short w = std::max<short>(1, Whole(l.width * sx));
            if (l.turned && w > 6)
            {
                x = static_cast<short>(x + 2);
                w = static_cast<short>(w - 4);
            }
            m.label.push_back({ EDIT, IDC_LINE(p.line), "", LINE, x, y, w, static_cast<short>(std::max(1.0, p.units)) });
        }
        y = static_cast<short>(y + p.units);
    }

    if (turned)
    {
        char note[160];
        const bool top = s.stripBottom > s.stripTop && s.stripTop <= 0.0;
        const char* where = top ? "top" : "bottom";
        if (turned == 1)
            std::snprintf(note, sizeof note, szTurnedOne, where);
        else
            std::snprintf(note, sizeof note, szTurnedSome, where, turned);
        m.turnedNote = note;
        m.label.push_back({ STATIC, IDC_NOTE, m.turnedNote.c_str(), TEXT, MOCKLEFT,
                            static_cast<short>(MOCKTOP + hu + 2), MOCKWIDTH, NOTEHEIGHT });
    }
}

/* The middle column as KODAK's; the notes under the diagram. */
static void MakeMiddle(MADEEDITOR& m, bool labelNote, int diagramBottom)
{
    char feed[200];
    std::snprintf(feed, sizeof feed, szFeedLike, m.sheet.paper);
    m.feed = feed;
    const short noteTop = static_cast<short>(diagramBottom + 4);
    const int fontCaption = labelNote ? IDC_FONTCAPTION : IDC_NOTE;
    m.middle = {
    /*  kind      id                text           style      x    y   cx   cy */
      { BUTTON,   IDC_SAVELABEL,   szSaveLabel,   PUSH,     50, 168,  64,  12 },
      { BUTTON,   IDC_ERASELABEL,  szEraseLabel,  PUSH,     50, 182,  64,  12 },
      { BUTTON,   IDC_SAVESET,     szSaveSet,     PUSH,     50, 196,  64,  12 },
      { BUTTON,   IDC_QUIT,        szQuit,        PUSH,    116, 208,  64,  12 },
      { STATIC,   fontCaption,     szPrintFonts,  CTEXT,   116, 170,  78,   8 },
      { COMBOBOX, IDC_FONTLIST,    "",            DROPLIST,116, 178,  80,  50 },
      { BUTTON,   IDC_PRINT,       szPrint,       PUSH,    116, 194,  64,  12 },
      { STATIC,   IDC_FEEDHINT,    m.feed.c_str(),CTEXT,     4, FEEDTOP, 40, FEEDHEIGHT },
      { STATIC,   IDC_SHEETNOTE,   szWholeSheet,  TEXT,      4, noteTop, 40, static_cast<short>(FEEDTOP - 2 - noteTop) },
    };
}

const DLGTEMPLATEDEF* SheetEditorDialog(const SHEETEDITOR& sheet)
{
    for (const MADEEDITOR& m : Made)
        if (SameSheet(m.sheet, sheet))
            return &m.dialog;

    MADEEDITOR& m = Made.emplace_back();
    m.name = sheet.name ? sheet.name : "";
    m.paper = sheet.paper ? sheet.paper : "";
    m.sheet = sheet;
    m.sheet.name = m.name.c_str();
    m.sheet.paper = m.paper.c_str();
    m.sheet.rows = static_cast<short>(std::clamp<int>(sheet.rows, 1, SHEETEDITORPOSITIONS));
    m.sheet.columns = static_cast<short>(std::clamp<int>(sheet.columns, 1, SHEETEDITORPOSITIONS));
    m.sheet.lines = static_cast<short>(std::clamp<int>(sheet.lines, 1, SHEETEDITORLINES));
    if (!(m.sheet.labelWidth > 0.0) || !(m.sheet.labelHeight > 0.0))
        m.sheet.labelWidth = m.sheet.labelHeight = 1.0;

    /* a name no other resource has: the fifteen's are two letters,
       the others single words */
    m.id = "Sheet editor " + std::to_string(Made.size());
    m.caption = "Fill in and Print '" + m.name + "' Labels";

    int diagramBottom = DIAGTOP, turned = 0;
    MakeDiagram(m, &diagramBottom);
    MakeLabel(m, &turned);
    MakeMiddle(m, turned > 0, diagramBottom);

    auto run = [](const std::vector<DLGITEMDEF>& v) { return DLGITEMRUN{ v.data(), static_cast<int>(v.size()) }; };
    m.runs[0] = Run(EditorTop);
    m.runs[1] = run(m.diagram);
    m.runs[2] = run(m.label);
    m.runs[3] = run(m.middle);
    m.runs[4] = Run(EditorRight);
    m.runs[5] = Run(CopyBlockTwoRows);
    m.dialog = { m.id.c_str(), EDITORFRAME, 0, 0, 320, 230, m.caption.c_str(), m.runs, 6 };
    RegisterDialogResource(&m.dialog);
    return &m.dialog;
}
