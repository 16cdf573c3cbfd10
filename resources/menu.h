/*-----------------------------------------------------------------
   menu.h -- the main window's menu and accelerator table
  -----------------------------------------------------------------*/
#pragma once

#include "platform.h"

extern const MENURESOURCE  MainMenu;    /* "MENU"   */
extern const ACCELRESOURCE MainKeys;    /* "MYKEYS" */
extern const ACCELRESOURCE EditorKeys;  /* "EDITKEYS" */
