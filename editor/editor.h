/*-----------------------------------------------------------------
   editor.h -- the label editor dialog: its procedure, the command
               dispatcher, the commands on the label being edited,
               and the fonts and character limits of its lines

   The main window opens the layout's template ("QC" .. "BO") with
   PRINTBOOKPROC. Every editor template has the same control ids; a
   control that a layout does not need is left out of its template.
  -----------------------------------------------------------------*/
#pragma once

#include "platform.h"
#include "resources/ids.h"

/* The private follow-up messages of the dialog's initialisation */
#define WM_ALLOCSTORE   (WM_USER + 5)   /* sent: allocate the label store */
#define WM_FILLLISTS    (WM_USER + 2)   /* sent: fill the lists */
#define WM_LABELAREA    (WM_USER + 3)   /* posted: display font, limits, buttons */

/* ---- the dialog (printbook.cpp) ------------------------------- */
/* The editor dialog's procedure. */
BOOL PRINTBOOKPROC(HWND hDlg, UINT Message, WPARAM wParam, LPARAM lParam);

/* The command dispatcher: 1 for the ids it knows, else 0. The
   notification code is not looked at, so every notification of a
   control runs its command. */
int  HandleCommand(HWND hwnd, WPARAM wParam, LPARAM lParam);

/* The label commands. */
void ShowPosition(HWND hwnd);   /* 201: the lines from the store */
void StoreLabel(HWND hwnd);     /* 251: the lines into the store */
void EraseLabel(HWND hwnd);     /* 286 */
void PrintLabels(HWND hwnd);    /* 232 */
void CloseEditor(HWND hwnd);    /* 226, 2 and the close request */

/* The unsaved-change test: TRUE when a line of the selected position
   differs from what the store holds for it (an empty line against a
   stored blank counts as a change). FALSE without a selection. */
BOOL LabelChanged(HWND hwnd);

/* ---- the edit area (labelarea.cpp) ---------------------------- */
extern LOGFONT Displaylf;   /* the display font's description */
extern HFONT   NwFont;      /* the display font; 0 when none */
extern HFONT   SysFont;     /* the font the display font replaced in the dialog's context */
extern HFONT   LFont;       /* the line font, from the chosen printer font; 0 when none */
extern HFONT   SFont;       /* the font the line font replaced in a line's context */
extern short   labw;        /* width of the measured line (258 in the fifteen's editors) in pixels */
extern short   CW;          /* labw / 46 (on a sheet given by lengths, labw / its limit + 4): the display font's width */

/* Sizes Displaylf from a standard line of labw x h pixels and the
   system font's height: h - h / 3 high when that is less than
   tmHeight, else tmHeight; labw / 46 wide (labw / across for a line
   that is to hold across characters of the font); weight 800. */
void SizeDisplayFont(short lineWidth, short lineHeight, short tmHeight, short across = 46);

/* Builds the display font, puts it on the lines and some captions and
   sets the lines' character limits; once per opening, when the
   dialog is on the screen. */
void CreateLabelToFill(HWND hwnd);

/* Makes the display font (and a chosen line font) again for the size
   the lines have after the dialog was laid out anew. */
void RefitLabelFonts(HWND hwnd);

/* Puts the printer font chosen in list 230 on the lines and records
   the choice (face, and weight and slant in LogFontPtr[face]). */
void ResetLineFonts(HWND hwnd);

/* Releases the display font and the line font (part of Close). */
void ReleaseLineFonts(HWND hwnd);
