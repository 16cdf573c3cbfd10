/*-----------------------------------------------------------------
   user.h -- USER services: window classes and windows, the message
             queue and loop, accelerators, menus, message boxes,
             focus, enabling, painting and invalidation, controls
             and their messages, dialogs

   No Qt type may appear in this header.
  -----------------------------------------------------------------*/
#pragma once

#include "wintypes.h"

/* ---- window messages ----------------------------------------- */
#define WM_NULL            0x0000
#define WM_CREATE          0x0001
#define WM_DESTROY         0x0002
#define WM_SIZE            0x0005
#define WM_ACTIVATE        0x0006
#define WM_SETFOCUS        0x0007
#define WM_KILLFOCUS       0x0008
#define WM_ENABLE          0x000A
#define WM_SETTEXT         0x000C
#define WM_GETTEXT         0x000D
#define WM_GETTEXTLENGTH   0x000E
#define WM_PAINT           0x000F
#define WM_CLOSE           0x0010
#define WM_QUIT            0x0012
#define WM_ERASEBKGND      0x0014
#define WM_CTLCOLOR        0x0019
#define WM_SETFONT         0x0030
#define WM_GETFONT         0x0031
#define WM_KEYDOWN         0x0100
#define WM_KEYUP           0x0101
#define WM_CHAR            0x0102
#define WM_INITDIALOG      0x0110
#define WM_COMMAND         0x0111
#define WM_SYSCOMMAND      0x0112
#define WM_USER            0x0400

/* WM_CTLCOLOR: the kind in the high word of lParam */
#define CTLCOLOR_MSGBOX    0
#define CTLCOLOR_EDIT      1
#define CTLCOLOR_LISTBOX   2
#define CTLCOLOR_BTN       3
#define CTLCOLOR_DLG       4
#define CTLCOLOR_SCROLLBAR 5
#define CTLCOLOR_STATIC    6

/* ---- virtual keys (wParam of WM_KEYDOWN) ---------------------- */
#define VK_BACK     0x08
#define VK_TAB      0x09
#define VK_RETURN   0x0D
#define VK_SHIFT    0x10
#define VK_CONTROL  0x11
#define VK_MENU     0x12
#define VK_ESCAPE   0x1B
#define VK_SPACE    0x20
#define VK_LEFT     0x25
#define VK_UP       0x26
#define VK_RIGHT    0x27
#define VK_DOWN     0x28
#define VK_INSERT   0x2D
#define VK_DELETE   0x2E
/* letters and digits are their upper-case ASCII codes */

/* ---- window and class styles ---------------------------------- */
#define WS_OVERLAPPED      0x00000000L
#define WS_POPUP           0x80000000L
#define WS_CHILD           0x40000000L
#define WS_MINIMIZE        0x20000000L
#define WS_VISIBLE         0x10000000L
#define WS_DISABLED        0x08000000L
#define WS_MAXIMIZE        0x01000000L
#define WS_CAPTION         0x00C00000L
#define WS_BORDER          0x00800000L
#define WS_DLGFRAME        0x00400000L
#define WS_VSCROLL         0x00200000L
#define WS_HSCROLL         0x00100000L
#define WS_SYSMENU         0x00080000L
#define WS_THICKFRAME      0x00040000L
#define WS_GROUP           0x00020000L
#define WS_TABSTOP         0x00010000L
#define WS_MINIMIZEBOX     0x00020000L
#define WS_MAXIMIZEBOX     0x00010000L
#define WS_OVERLAPPEDWINDOW (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)

#define CS_VREDRAW         0x0001
#define CS_HREDRAW         0x0002

#define CW_USEDEFAULT      ((int)(short)0x8000)

/* static controls */
#define SS_LEFT            0x00000000L
#define SS_CENTER          0x00000001L
#define SS_RIGHT           0x00000002L
#define SS_NOPREFIX        0x00000080L

/* buttons */
#define BS_PUSHBUTTON      0x00000000L
#define BS_DEFPUSHBUTTON   0x00000001L

/* list boxes */
#define LBS_NOTIFY           0x0001L
#define LBS_SORT             0x0002L
#define LBS_MULTIPLESEL      0x0008L
#define LBS_USETABSTOPS      0x0080L
#define LBS_MULTICOLUMN      0x0200L
#define LBS_WANTKEYBOARDINPUT 0x0400L
#define LBS_EXTENDEDSEL      0x0800L
#define LBS_DISABLENOSCROLL  0x1000L
#define LBS_STANDARD         (LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER)

/* drop-down lists */
#define CBS_SIMPLE         0x0001L
#define CBS_DROPDOWN       0x0002L
#define CBS_DROPDOWNLIST   0x0003L
#define CBS_SORT           0x0100L

/* edits */
#define ES_LEFT            0x0000L
#define ES_CENTER          0x0001L
#define ES_AUTOHSCROLL     0x0080L

/* ---- control messages and notifications ----------------------- */
#define LB_ADDSTRING       0x0180
#define LB_INSERTSTRING    0x0181
#define LB_DELETESTRING    0x0182
#define LB_RESETCONTENT    0x0184
#define LB_SETSEL          0x0185
#define LB_SETCURSEL       0x0186
#define LB_GETSEL          0x0187
#define LB_GETCURSEL       0x0188
#define LB_GETTEXT         0x0189
#define LB_GETTEXTLEN      0x018A
#define LB_GETCOUNT        0x018B
#define LB_SELECTSTRING    0x018C
#define LB_DIR             0x018D
#define LB_GETTOPINDEX     0x018E
#define LB_FINDSTRING      0x018F
#define LB_GETSELCOUNT     0x0190
#define LB_GETSELITEMS     0x0191
#define LB_SETCOLUMNWIDTH  0x0195
#define LB_SETTOPINDEX     0x0197
#define LB_FINDSTRINGEXACT 0x01A2
#define LB_ITEMFROMPOINT   0x01A9   /* lParam: a client point; LOWORD the nearest item, HIWORD 1 when outside every item */
#define LB_OKAY            0
#define LB_ERR             (-1)
#define LB_ERRSPACE        (-2)

#define LBN_ERRSPACE       (-2)
#define LBN_SELCHANGE      1
#define LBN_DBLCLK         2
#define LBN_SELCANCEL      3
#define LBN_SETFOCUS       4
#define LBN_KILLFOCUS      5

#define CB_LIMITTEXT       0x0141
#define CB_ADDSTRING       0x0143
#define CB_DELETESTRING    0x0144
#define CB_GETCOUNT        0x0146
#define CB_GETCURSEL       0x0147
#define CB_GETLBTEXT       0x0148
#define CB_GETLBTEXTLEN    0x0149
#define CB_INSERTSTRING    0x014A
#define CB_RESETCONTENT    0x014B
#define CB_FINDSTRING      0x014C
#define CB_SELECTSTRING    0x014D
#define CB_SETCURSEL       0x014E
#define CB_SHOWDROPDOWN    0x014F
#define CB_ERR             (-1)

#define CBN_SELCHANGE      1
#define CBN_DBLCLK         2
#define CBN_SETFOCUS       3
#define CBN_KILLFOCUS      4

#define EM_GETSEL          0x00B0
#define EM_SETSEL          0x00B1
#define EM_LIMITTEXT       0x00C5

#define EN_SETFOCUS        0x0100
#define EN_KILLFOCUS       0x0200
#define EN_CHANGE          0x0300
#define EN_MAXTEXT         0x0501

#define BN_CLICKED         0

/* ---- window classes and windows ------------------------------- */
typedef struct tagWNDCLASS
{
    UINT      style;
    WNDPROCFN lpfnWndProc;
    int       cbClsExtra;
    int       cbWndExtra;
    HINSTANCE hInstance;
    HICON     hIcon;
    HCURSOR   hCursor;
    HBRUSH    hbrBackground;
    LPCSTR    lpszMenuName;
    LPCSTR    lpszClassName;
} WNDCLASS;

typedef struct tagCREATESTRUCT
{
    LPVOID    lpCreateParams;
    HINSTANCE hInstance;
    HMENU     hMenu;
    HWND      hwndParent;
    int       cy;
    int       cx;
    int       y;
    int       x;
    LONG      style;
    LPCSTR    lpszName;
    LPCSTR    lpszClass;
} CREATESTRUCT;
typedef CREATESTRUCT* LPCREATESTRUCT;

/* System icon and cursor names */
extern const char* const IDI_APPLICATION;
extern const char* const IDC_ARROW;

HICON   LoadIcon(HINSTANCE hInstance, LPCSTR lpIconName);
HCURSOR LoadCursor(HINSTANCE hInstance, LPCSTR lpCursorName);

ATOM RegisterClass(const WNDCLASS* lpWndClass);
BOOL UnregisterClass(LPCSTR lpClassName, HINSTANCE hInstance);

/* For a child window hMenu is the control's id. */
HWND CreateWindow(LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle,
                  int x, int y, int nWidth, int nHeight,
                  HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam);
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);

#define SW_HIDE            0
#define SW_SHOWNORMAL      1
#define SW_SHOWMINIMIZED   2
#define SW_SHOWMAXIMIZED   3
#define SW_SHOW            5
BOOL ShowWindow(HWND hwnd, int nCmdShow);
void UpdateWindow(HWND hwnd);
BOOL IsWindowVisible(HWND hwnd);

HWND GetParent(HWND hwnd);
HWND GetDlgItem(HWND hDlg, int nIDDlgItem);
int  GetDlgCtrlID(HWND hwnd);
LRESULT SendDlgItemMessage(HWND hDlg, int nIDDlgItem, UINT msg, WPARAM wParam, LPARAM lParam);

void GetClientRect(HWND hwnd, LPRECT lpRect);
void GetWindowRect(HWND hwnd, LPRECT lpRect);   /* screen coordinates */

void SetWindowText(HWND hwnd, LPCSTR lpString);
int  GetWindowText(HWND hwnd, LPSTR lpString, int nMaxCount);

BOOL EnableWindow(HWND hwnd, BOOL bEnable);
BOOL IsWindowEnabled(HWND hwnd);

HWND SetFocus(HWND hwnd);   /* returns the window that had the focus */
HWND GetFocus(void);

#define GCW_HBRBACKGROUND  (-10)
#define GCW_HCURSOR        (-12)
#define GCW_HICON          (-14)
#define GCW_STYLE          (-26)
WORD GetClassWord(HWND hwnd, int nIndex);
WORD SetClassWord(HWND hwnd, int nIndex, WORD wNewWord);

/* ---- messages ------------------------------------------------- */
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL    PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void    PostQuitMessage(int nExitCode);

BOOL GetMessage(LPMSG lpMsg, HWND hwnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
#define PM_NOREMOVE 0x0000
#define PM_REMOVE   0x0001
BOOL PeekMessage(LPMSG lpMsg, HWND hwnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg);
BOOL TranslateMessage(const MSG* lpMsg);
LRESULT DispatchMessage(const MSG* lpMsg);
BOOL IsDialogMessage(HWND hDlg, LPMSG lpMsg);

/* ---- accelerators and menus ----------------------------------- */
#define FVIRTKEY  0x01
#define FNOINVERT 0x02
#define FSHIFT    0x04
#define FCONTROL  0x08
#define FALT      0x10

typedef struct tagACCEL
{
    BYTE fVirt;   /* FSHIFT, FCONTROL, FALT; FVIRTKEY when key is a virtual key */
    WORD key;     /* a character, or a virtual key with FVIRTKEY */
    WORD cmd;
} ACCEL;

HACCEL LoadAccelerators(HINSTANCE hInstance, LPCSTR lpTableName);
int    TranslateAccelerator(HWND hwnd, HACCEL hAccTable, LPMSG lpMsg);

/* A modal dialog's own accelerators: while DialogBox runs its loop, a
   key for the dialog or one of its controls that matches an entry of
   the table becomes WM_COMMAND with the entry's id before the dialog
   sees it (the loop translates them as a program's own loop does).
   0 takes them away again. FALSE when hDlg is no dialog. */
BOOL   SetDialogAccelerators(HWND hDlg, HACCEL hAccTable);

#define MF_STRING    0x0000
#define MF_GRAYED    0x0001
#define MF_POPUP     0x0010
#define MF_SEPARATOR 0x0800
#define MF_END       0x0080   /* last item of a popup (or of the bar) */

typedef struct tagMENUITEMDEF
{
    UINT   flags;   /* MF_POPUP opens a popup whose items follow; MF_END closes the current level */
    UINT   id;
    LPCSTR text;
} MENUITEMDEF;

HMENU LoadMenu(HINSTANCE hInstance, LPCSTR lpMenuName);

/* ---- context menus ---------------------------------------------
   A right click on a list box (or the keyboard's menu key in it)
   sends WM_CONTEXTMENU to the list's dialog, the list's handle in
   wParam and the point in screen coordinates in lParam (x in the low
   word, y in the high word). A menu made with CreatePopupMenu and
   filled with AppendMenu (MF_STRING items, MF_GRAYED ones shown but
   not chosen, MF_SEPARATOR) is shown there by TrackPopupMenu, which
   returns once it closes: with TPM_RETURNCMD it answers the chosen
   item's id (0 for none); otherwise the choice is posted to hwndOwner
   as WM_COMMAND with the id, and the answer is whether one was
   chosen. DestroyMenu frees the menu. */
#define WM_CONTEXTMENU  0x007B
#define TPM_RETURNCMD   0x0100

HMENU CreatePopupMenu(void);
BOOL  AppendMenu(HMENU hMenu, UINT uFlags, UINT uIDNewItem, LPCSTR lpNewItem);
BOOL  TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int nReserved, HWND hwndOwner, const RECT* prcRect);
BOOL  DestroyMenu(HMENU hMenu);

/* ---- message boxes -------------------------------------------- */
#define MB_OK              0x0000
#define MB_OKCANCEL        0x0001
#define MB_YESNOCANCEL     0x0003
#define MB_YESNO           0x0004
#define MB_ICONHAND        0x0010
#define MB_ICONSTOP        MB_ICONHAND
#define MB_ICONQUESTION    0x0020
#define MB_ICONEXCLAMATION 0x0030
#define MB_ICONASTERISK    0x0040
#define MB_ICONINFORMATION MB_ICONASTERISK

#define IDOK     1
#define IDCANCEL 2
#define IDABORT  3
#define IDRETRY  4
#define IDIGNORE 5
#define IDYES    6
#define IDNO     7

int MessageBox(HWND hwndOwner, LPCSTR lpText, LPCSTR lpCaption, UINT uType);

/* ---- painting ------------------------------------------------- */
typedef struct tagPAINTSTRUCT
{
    HDC  hdc;
    BOOL fErase;
    RECT rcPaint;
} PAINTSTRUCT;
typedef PAINTSTRUCT* LPPAINTSTRUCT;

HDC  BeginPaint(HWND hwnd, LPPAINTSTRUCT lpPaint);
void EndPaint(HWND hwnd, const PAINTSTRUCT* lpPaint);
HDC  GetDC(HWND hwnd);
int  ReleaseDC(HWND hwnd, HDC hdc);
void InvalidateRect(HWND hwnd, LPCRECT lpRect, BOOL bErase);

/* ---- procedure instances and dialogs -------------------------- */
/* A procedure instance is the procedure itself, made and released
   around each use; one overload for each kind of callback. */
DLGPROCFN MakeProcInstance(DLGPROCFN lpProc, HINSTANCE hInstance);
void      FreeProcInstance(DLGPROCFN lpProc);

/* Runs a modal dialog from the template named lpTemplateName (matched
   without regard to case); returns the EndDialog value, or -1 when
   the dialog cannot be made. */
int  DialogBox(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROCFN lpDialogFunc);
HWND CreateDialog(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROCFN lpDialogFunc);
BOOL EndDialog(HWND hDlg, int nResult);

/* ---- the program's entry -------------------------------------- */
/* Defined by the program; the layer's main() calls it. */
int WINMAIN(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdParam, int nCmdShow);

/* Defined by the program; main() calls it first, before anything of
   the window system is started. It answers the command line itself
   and returns the process's exit status, or -1 to go on to WINMAIN. */
int ProgramCommandLine(int argc, char** argv);

/* For work done from the command line: starts the layer without a
   display (no window can be shown; fonts, printers and files work).
   Does nothing when the layer already runs. */
void StartWithoutDisplay(void);

/* ---- printing: procedure instances and the system menu --------- */
/* Procedure instances of the print job's abort procedure and of the
   font family callback, made and released like the others. */
ABORTPROCFN    MakeProcInstance(ABORTPROCFN lpProc, HINSTANCE hInstance);
void           FreeProcInstance(ABORTPROCFN lpProc);
FONTENUMPROCFN MakeProcInstance(FONTENUMPROCFN lpProc, HINSTANCE hInstance);
void           FreeProcInstance(FONTENUMPROCFN lpProc);

/* The system menu of a top-level window. Its Close item (SC_CLOSE)
   grayed or disabled means the window's close request (title bar,
   Alt+F4) does nothing. EnableMenuItem answers the item's previous
   state (MF_ENABLED or MF_GRAYED), -1 when there is no such item. */
#define SC_CLOSE      0xF060
#define MF_BYCOMMAND  0x0000
#define MF_ENABLED    0x0000
#define MF_DISABLED   0x0002

HMENU GetSystemMenu(HWND hwnd, BOOL bRevert);
int   EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable);

/* ---- files dropped on a list box ------------------------------
   DragAcceptFiles lets a list box take files dropped on it from the
   desktop. A drop sends WM_DROPFILES to the list's dialog (a control
   has no procedure of the program's), with the drop's handle in
   wParam and the list's handle in the low word of lParam; the dialog
   procedure answers TRUE when it handled it. DragQueryFile with iFile
   0xFFFF answers the number of files; otherwise it copies path iFile
   (the file system's bytes, as the file calls take them; at most cch
   - 1 bytes and a zero, a longer one not at all) and answers its
   length, 0 when there is no such file or it does not fit.
   DragFinish releases the handle (the layer does so itself after the
   message too). */
#define WM_DROPFILES   0x0233

typedef uint16_t HDROP;

void DragAcceptFiles(HWND hwnd, BOOL fAccept);
UINT DragQueryFile(HDROP hDrop, UINT iFile, LPSTR lpszFile, UINT cch);
/* Where the files were dropped, in the list's client coordinates (as
   LB_ITEMFROMPOINT takes them); FALSE for a handle no longer held. */
BOOL DragQueryPoint(HDROP hDrop, POINT* lpPoint);
void DragFinish(HDROP hDrop);

/* ---- dialogs and edit controls: the label editor's additions --- */
#define CBN_DROPDOWN       7    /* a drop-down list is about to show its list */
