/*-----------------------------------------------------------------
   templates.h -- the 15 label editor dialogs, one per layout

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
