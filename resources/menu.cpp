/*-----------------------------------------------------------------
   menu.cpp -- the main window's menu "MENU" and its accelerator
               table "MYKEYS"
  -----------------------------------------------------------------*/
#include "resources/menu.h"
#include "resources/ids.h"

static const MENUITEMDEF MenuItems[] =
{ /*  flags               id              text                        */
    { MF_POPUP,           0,              "&File"                     },
    { MF_STRING,          IDM_EXIT,       "E&xit\tShift+X"            },
    { MF_STRING | MF_END, IDM_SHOWFILES,  "&Program Files\tShift+P"   },
    { MF_POPUP | MF_END,  0,              "&Help"                     },
    { MF_STRING | MF_END, IDM_ABOUT,      "&About Quenlo"             },
};

const MENURESOURCE MainMenu = { "MENU", MenuItems, 5 };

/* Shift+X and Shift+P, stored as the characters with the Shift flag;
   Ctrl+Q is Exit too, as in every desktop program */
static const ACCEL MyKeys[] =
{ /*  flags     key   command */
    { FSHIFT,   'x',  IDM_EXIT      },
    { FSHIFT,   'p',  IDM_SHOWFILES },
    { FCONTROL, 'q',  IDM_EXIT      },
};

const ACCELRESOURCE MainKeys = { "MYKEYS", MyKeys, 3 };

static ResourceRegistrar menuReg(&MainMenu);
static ResourceRegistrar keysReg(&MainKeys);
