/*-----------------------------------------------------------------
   commdlg.h -- common dialogs: the save-file dialog, file titles and
                the Print dialog

   No Qt type may appear in this header.
  -----------------------------------------------------------------*/
#pragma once

#include "wintypes.h"
