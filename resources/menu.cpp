/*-----------------------------------------------------------------
   menu.cpp -- the main window's menu "MENU" and its accelerator
               table "MYKEYS"; the label editor's keys "EDITKEYS"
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

/* The label editor's own keys: Ctrl+Shift+Insert fills the shown
   label from the disk (Shift+Insert pastes one line) */
static const ACCEL EditorKeyTable[] =
{ /*  flags                          key        command          */
    { FVIRTKEY | FCONTROL | FSHIFT,  VK_INSERT, IDM_FILLFROMDISK },
};

const ACCELRESOURCE EditorKeys = { "EDITKEYS", EditorKeyTable, 1 };

static ResourceRegistrar menuReg(&MainMenu);
static ResourceRegistrar keysReg(&MainKeys);
static ResourceRegistrar editKeysReg(&EditorKeys);
