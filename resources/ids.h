/*-----------------------------------------------------------------
   ids.h -- the control ids and menu commands of the program's
            windows, menus and dialog templates

   The one place the numbers are written: the templates, the menus
   and every window procedure use these names. The numbers are part
   of the program's interface (the editor dialogs are driven by them
   from outside), so none of them may change.
  -----------------------------------------------------------------*/
#pragma once

/* A control the program never addresses */
#define IDC_STATIC      (-1)

/* ---- the main window ------------------------------------------ */
#define IDC_BRANDLIST   235     /* the 16 label brands */
#define IDC_STEP1       236     /* the caption above the brand list */
#define IDC_STEP2       237     /* the caption above the button */

/* Menu and accelerator commands, and the button that opens the
   editor of the chosen brand */
#define IDM_EXIT        3000    /* "E&xit" */
#define IDM_CHOICE      3004    /* the button under the brand list */
#define IDM_SHOWFILES   3010    /* "&Program Files" */
#define IDM_ABOUT       3020    /* "&About Quenlo" */
#define IDM_FILLFROMDISK  3030  /* the editor's "Fill Label from Disk" (Ctrl+Shift+Insert) */
#define IDM_FILLFROMIMAGE 3031  /* the editor's "Fill Label from Image..." */

/* ---- the label editor dialogs --------------------------------- */
/* Every editor dialog has the same control ids; a control that a
   layout does not need is left out of its dialog. */
#define IDC_POSITIONS   201     /* the position list: its selection is the label being edited */
#define IDC_FIRSTLINE   255     /* line slot j is edit control 255 + j */
#define IDC_LINE(j)     (IDC_FIRSTLINE + (j))
#define IDC_STDLINE     IDC_LINE(3)     /* 258, a standard line (144 x 10 units) in every layout */
#define IDC_SAVELABEL   251     /* "Save This Label" */
#define IDC_ERASELABEL  286     /* "Erase this Label" */
#define IDC_SAVESET     247     /* "Save Label Set" */
#define IDC_QUIT        226     /* "QUIT" */
#define IDC_FONTLIST    230     /* the printer font list */
#define IDC_PRINT       232     /* "Print Labels" */
#define IDC_USESET      249     /* "Okay, Use Labels Selected Below" */
#define IDC_SAVEDSETS   248     /* the saved label sets */
#define IDC_DISKINFO    241     /* "4. Click here for current disk info" */
#define IDC_DIRLIST     252     /* the directory entries */
#define IDC_DIRENTRY    238     /* the chosen directory entry */
#define IDC_FROMLIST    287     /* copy source */
#define IDC_TOLIST      288     /* copy targets */
#define IDC_COPY        289     /* "OKAY, COPY LABELS" */
#define IDC_SHEETNOTE   223     /* note under the sheet diagram */
#define IDC_FEEDHINT    270     /* "use manual feed. center sheet lengthwise" */
#define IDC_NOTE        271     /* "Print Fonts" or the note under the mock-up */
#define IDC_FONTCAPTION 290     /* "Print Fonts" where 271 is the note */

/* The step captions, drawn on their own colour */
#define IDC_CAPTION1    239     /* "1. Select Label to work on." */
#define IDC_CAPTION2    240     /* "2. Fill in or modify a label, ..." */
#define IDC_CAPTION3    244     /* "3. List of Saved Label Sets" */
#define IDC_CAPTION5    242     /* "5. Add disc info to Label: ..." */
#define IDC_CAPTION6    243     /* "6. Copy a Label" */

/* Words printed on the real label, shown in red on white */
#define IDC_WORDS1      212
#define IDC_WORDS2      213
#define IDC_WORDS3      214

/* The red parts of the label mock-up and of the sheet diagram, all
   painted red by their id */
#define IDC_LABELZONE   250     /* the label's red band */
#define IDC_LABELZONE2  224     /* a second red band (TDK, KODAK, BONUS) */
#define IDC_ZONE(k)     (202 + (k))     /* further red fields and strips, 202 .. 211 */
#define IDC_LASTZONE    IDC_ZONE(9)
#define IDC_STRIP(k)    (274 + (k))     /* the red strip of each label on the sheet diagram, 274 .. 285 */
#define IDC_LASTSTRIP   IDC_STRIP(11)

/* The editors made from a sheet's lengths have a range of their own
   for the strip of each label on the sheet diagram, one for each of
   up to 15 positions: 291 .. 305, painted red by their id too */
#define IDC_SHEETSTRIP(k)   (291 + (k))
#define IDC_LASTSHEETSTRIP  IDC_SHEETSTRIP(14)
