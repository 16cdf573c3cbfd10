/*-----------------------------------------------------------------
   templates.h -- the 15 label editor dialogs, one per layout, and
                  the editors made from a sheet given by its lengths

   Each dialog is registered with the layer under its layout's
   two-letter code ("QC", "BF", ... "BO"), so DialogBox and
   FindDialogResource find it by that name in any case ("Bf" opens
   the BASF dialog). The objects are also reachable directly, by
   name or by layout index, for the editor and its tests.

   Every editor dialog has the same control ids; a control that a
   layout does not need is left out of its dialog. The line slots of
   a label are the edits 255 .. 255 + the record's lines - 1.
  -----------------------------------------------------------------*/
#pragma once

#include "resource.h"

extern const DLGTEMPLATEDEF QCDialog;   /* Quality Checked */
extern const DLGTEMPLATEDEF BFDialog;   /* BASF, also FUJIFILM */
extern const DLGTEMPLATEDEF HLDialog;   /* HIGHLAND */
extern const DLGTEMPLATEDEF MXDialog;   /* MEMOREX */
extern const DLGTEMPLATEDEF TMDialog;   /* 3M */
extern const DLGTEMPLATEDEF SYDialog;   /* SONY */
extern const DLGTEMPLATEDEF MLDialog;   /* MAXELL */
extern const DLGTEMPLATEDEF MGDialog;   /* MGM */
extern const DLGTEMPLATEDEF HDDialog;   /* High Density */
extern const DLGTEMPLATEDEF TKDialog;   /* TDK */
extern const DLGTEMPLATEDEF IBDialog;   /* IBM */
extern const DLGTEMPLATEDEF DYDialog;   /* DYSAN */
extern const DLGTEMPLATEDEF KDDialog;   /* KODAK */
extern const DLGTEMPLATEDEF VBDialog;   /* VERBATIM */
extern const DLGTEMPLATEDEF BODialog;   /* BONUS (Verbatim) */

/* The editor dialog of each sheet, in the order of the sheets'
   records; the templates know nothing of the catalogue itself (a
   record names its template by its code), so the count is their own. */
#define NUMEDITORDIALOGS 15
extern const DLGTEMPLATEDEF* const EditorDialogs[NUMEDITORDIALOGS];

/* ---- editors made from a sheet's lengths ------------------------

   A sheet read from a sheet file has no template written down: its
   editor is made from what the sheet says, in the frame of the
   fifteen (320 x 230 units, the same ids and the same shared
   controls, the buttons and the notes where KODAK's editor has them,
   whose label with its turned line and nine positions in two-row
   copy lists comes nearest to these sheets). The label's mock-up is
   drawn to the label's shape; the sheet diagram shows every position,
   with a strip IDC_SHEETSTRIP(k) on each label (at its fold-over
   strip's edge, else at its top edge).

   Lengths are in 1/1000 mm, from the label's top left corner. */
#define SHEETEDITORLINES      15
#define SHEETEDITORPOSITIONS  15

struct SHEETEDITORLINE
{
    double left, top, width, height;  /* the box the line fills upright */
    bool   turned;                    /* prints upside down */
};

struct SHEETEDITOR
{
    const char* name;                 /* the sheet's name, as the caption shows it */
    const char* paper;                /* the paper, as the feed note names it ("letter", "A4", "100 x 150 mm") */
    short       rows, columns;        /* 1 .. 15 positions in all */
    double      labelWidth, labelHeight;
    double      stripTop, stripBottom; /* the fold-over strip across the label; equal: none */
    short       lines;                /* 1 .. 15 */
    SHEETEDITORLINE line[SHEETEDITORLINES];
};

/* The editor template of such a sheet: made the first time it is
   asked for and registered with the layer under a name of its own
   (no other resource has it), then kept; the same description gives
   the same template again. */
const DLGTEMPLATEDEF* SheetEditorDialog(const SHEETEDITOR& sheet);
