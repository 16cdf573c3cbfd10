/*-----------------------------------------------------------------
   wintypes.h -- the basic types, handles and records that every
                 group of the platform layer shares

   No Qt type may appear in this header or in any header that
   includes it: the program sees only these plain types.
  -----------------------------------------------------------------*/
#pragma once

#include <cstddef>
#include <cstdint>

typedef int            BOOL;
typedef unsigned char  BYTE;
typedef uint16_t       WORD;
typedef uint32_t       DWORD;
typedef unsigned int   UINT;
typedef int32_t        LONG;
typedef char*          LPSTR;
typedef const char*    LPCSTR;
typedef void*          LPVOID;
typedef uint32_t       COLORREF;
typedef uint16_t       ATOM;

/* wParam and lParam are wide enough to carry a pointer; the 16-bit
   packing the program relies on (an id or a handle in a low word, a
   code in the high word) is kept in the low 32 bits of lParam. */
typedef uintptr_t      WPARAM;
typedef intptr_t       LPARAM;
typedef intptr_t       LRESULT;

#ifndef TRUE
#define TRUE  1
#define FALSE 0
#endif
#ifndef NULL
#define NULL nullptr
#endif

/* Handles are small integers into the layer's tables; 0 is "none".
   A window handle fits in 16 bits. */
typedef uint16_t HWND;
typedef uint16_t HDC;
typedef uint16_t HGDIOBJ;
typedef HGDIOBJ  HPEN;
typedef HGDIOBJ  HBRUSH;
typedef HGDIOBJ  HFONT;
typedef uint16_t HINSTANCE;
typedef uint16_t HMENU;
typedef uint16_t HACCEL;
typedef uint16_t HICON;
typedef uint16_t HCURSOR;
typedef uint16_t HGLOBAL;
typedef uint16_t HMODULE;

typedef LRESULT (*WNDPROCFN)(HWND, UINT, WPARAM, LPARAM);
typedef BOOL    (*DLGPROCFN)(HWND, UINT, WPARAM, LPARAM);
typedef void    (*FARPROC)(void);

#define LOWORD(l)          ((WORD)((uintptr_t)(l) & 0xFFFF))
#define HIWORD(l)          ((WORD)(((uintptr_t)(l) >> 16) & 0xFFFF))
#define MAKELONG(lo, hi)   ((LONG)(((DWORD)(WORD)(lo)) | (((DWORD)(WORD)(hi)) << 16)))
#define MAKELPARAM(lo, hi) ((LPARAM)(DWORD)MAKELONG(lo, hi))
#define LOBYTE(w)          ((BYTE)((w) & 0xFF))
#define HIBYTE(w)          ((BYTE)(((w) >> 8) & 0xFF))

#define RGB(r, g, b) ((COLORREF)(((BYTE)(r)) | ((WORD)((BYTE)(g)) << 8) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(c) ((BYTE)(c))
#define GetGValue(c) ((BYTE)((c) >> 8))
#define GetBValue(c) ((BYTE)((c) >> 16))

typedef struct tagPOINT { int x; int y; } POINT;
typedef struct tagSIZE  { int cx; int cy; } SIZE;
typedef struct tagRECT  { int left; int top; int right; int bottom; } RECT;
typedef RECT*       LPRECT;
typedef const RECT* LPCRECT;

typedef struct tagMSG
{
    HWND   hwnd;
    UINT   message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD  time;
    POINT  pt;
    DWORD  lPrivate;   /* the layer's own: the key event behind a key message */
} MSG;
typedef MSG* LPMSG;

/* ---- printing: callback types ---------------------------------- */
/* The abort procedure of a print job and the font family callback;
   their records are in gdi.h. */
struct tagENUMLOGFONT;
struct tagNEWTEXTMETRIC;
typedef BOOL (*ABORTPROCFN)(HDC, int);
typedef int  (*FONTENUMPROCFN)(const struct tagENUMLOGFONT*, const struct tagNEWTEXTMETRIC*, int, LPARAM);
