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

extern const DLGTEMPLATEDEF QCDialog;   /* IndxQC */
extern const DLGTEMPLATEDEF BFDialog;   /* IndxBASF, also FUJIFILM */
extern const DLGTEMPLATEDEF HLDialog;   /* IndxHIGHLAND */
extern const DLGTEMPLATEDEF MXDialog;   /* IndxMEMOREX */
extern const DLGTEMPLATEDEF TMDialog;   /* Indx3M */
extern const DLGTEMPLATEDEF SYDialog;   /* IndxSONY */
extern const DLGTEMPLATEDEF MLDialog;   /* IndxMAXELL */
extern const DLGTEMPLATEDEF MGDialog;   /* IndxMGM */
extern const DLGTEMPLATEDEF HDDialog;   /* IndxHD */
extern const DLGTEMPLATEDEF TKDialog;   /* IndxTDK */
extern const DLGTEMPLATEDEF IBDialog;   /* IndxIBM */
extern const DLGTEMPLATEDEF DYDialog;   /* IndxDYSAN */
extern const DLGTEMPLATEDEF KDDialog;   /* IndxKODAK */
extern const DLGTEMPLATEDEF VBDialog;   /* IndxVERBATIM */
extern const DLGTEMPLATEDEF BODialog;   /* IndxBONUS */

/* The editor dialog of each layout, in the order of the layout
   indexes (IndxQC .. IndxBONUS); the templates know nothing of the
   catalogue itself, so the count is their own. */
#define NUMEDITORDIALOGS 15
extern const DLGTEMPLATEDEF* const EditorDialogs[NUMEDITORDIALOGS];
