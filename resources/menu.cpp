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
    { MF_POPUP | MF_END,    0,   "&Help"                     },
    { MF_STRING | MF_END, 3020,  "&About Quenlo"             },
};

const MENURESOURCE MainMenu = { "MENU", MenuItems, 5 };

/* Shift+X and Shift+P, stored as the characters with the Shift flag;
   Ctrl+Q is Exit too, as in every desktop program */
static const ACCEL MyKeys[] =
{ /*  flags     key   command */
    { FSHIFT,   'x',  3000 },
    { FSHIFT,   'p',  3010 },
    { FCONTROL, 'q',  3000 },
};

const ACCELRESOURCE MainKeys = { "MYKEYS", MyKeys, 3 };

static ResourceRegistrar menuReg(&MainMenu);
static ResourceRegistrar keysReg(&MainKeys);
