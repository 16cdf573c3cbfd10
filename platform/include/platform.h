/*-----------------------------------------------------------------
   platform.h -- the services the program calls, in one include:
                 USER, GDI, KERNEL and the common dialogs

   No Qt type may appear in this header or in those it includes.
  -----------------------------------------------------------------*/
#pragma once

#include "wintypes.h"
#include "user.h"
#include "gdi.h"
#include "kernel.h"
#include "commdlg.h"
#include "resource.h"
