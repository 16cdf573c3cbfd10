/*-----------------------------------------------------------------
   menu.cpp -- the main window's menu "MENU" and its accelerator
               table "MYKEYS"
  -----------------------------------------------------------------*/
#include "resources/menu.h"

static const MENUITEMDEF MenuItems[] =
{ /*  flags               id     text                        */
    { MF_POPUP,             0,   "&File"                     },
    { MF_STRING,         3000,   "E&xit\tShift+X"            },
    { MF_STRING | MF_END, 3010,  "&Program Files\tShift+P"   },
};

const MENURESOURCE MainMenu = { "MENU", MenuItems, 3 };

/* Shift+X and Shift+P, stored as the characters with the Shift flag */
static const ACCEL MyKeys[] =
{ /*  flags   key   command */
    { FSHIFT, 'x',  3000 },
    { FSHIFT, 'p',  3010 },
};

const ACCELRESOURCE MainKeys = { "MYKEYS", MyKeys, 2 };

static ResourceRegistrar menuReg(&MainMenu);
static ResourceRegistrar keysReg(&MainKeys);
