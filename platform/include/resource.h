/*-----------------------------------------------------------------
   resource.h -- the program's resources (menus, accelerator tables,
                 dialog templates) as constant data, and how the
                 program hands them to the layer

   A resource module registers its tables once, before WINMAIN runs
   (a static registrar object); the layer finds them by name,
   without regard to case.

   No Qt type may appear in this header.
  -----------------------------------------------------------------*/
#pragma once

#include "user.h"

typedef struct tagMENURESOURCE
{
    LPCSTR             name;
    const MENUITEMDEF* items;
    int                count;
} MENURESOURCE;

typedef struct tagACCELRESOURCE
{
    LPCSTR       name;
    const ACCEL* accels;
    int          count;
} ACCELRESOURCE;

/* A dialog item is a child window of the dialog: the same classes and
   styles as CreateWindow ("static", "button", "edit", "listbox",
   "combobox"), placed in dialog units. */
typedef struct tagDLGITEMDEF
{
    LPCSTR kind;    /* window class name */
    int    id;      /* control id; -1 for controls the program never addresses */
    LPCSTR text;
    DWORD  style;   /* WS_CHILD | WS_VISIBLE are implied */
    short  x, y, cx, cy;
} DLGITEMDEF;

/* A run of items; a template lists its runs in tab order, so that
   controls shared by several templates are written down once. */
typedef struct tagDLGITEMRUN
{
    const DLGITEMDEF* items;
    int               count;
} DLGITEMRUN;

#define DS_MODALFRAME  0x0080L
#define DS_SYSMODAL    0x0002L
#define DS_SETFONT     0x0040L

typedef struct tagDLGTEMPLATEDEF
{
    LPCSTR            name;      /* matched without regard to case */
    DWORD             style;     /* WS_POPUP, WS_CAPTION, WS_MAXIMIZE, WS_SYSMENU, ... */
    short             x, y, cx, cy;
    LPCSTR            caption;
    const DLGITEMRUN* runs;
    int               nruns;
} DLGTEMPLATEDEF;

void RegisterMenuResource(const MENURESOURCE* menu);
void RegisterAccelResource(const ACCELRESOURCE* table);
void RegisterDialogResource(const DLGTEMPLATEDEF* dlg);

/* The layer's registry, by name without regard to case; null when absent. */
const MENURESOURCE*   FindMenuResource(LPCSTR name);
const ACCELRESOURCE*  FindAccelResource(LPCSTR name);
const DLGTEMPLATEDEF* FindDialogResource(LPCSTR name);

struct ResourceRegistrar
{
    explicit ResourceRegistrar(const MENURESOURCE* m)   { RegisterMenuResource(m); }
    explicit ResourceRegistrar(const ACCELRESOURCE* a)  { RegisterAccelResource(a); }
    explicit ResourceRegistrar(const DLGTEMPLATEDEF* d) { RegisterDialogResource(d); }
};
