/*-----------------------------------------------------------------
   quenlo2s.cpp -- the program's entry, the main window (the brand
                   chooser) and its message loop
  -----------------------------------------------------------------*/
#include "app/quenlo2s.h"

#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

#include "catalogue/catalogue.h"
#include "catalogue/sheetfile.h"
#include "editor/editor.h"
#include "labels/editcmds.h"
#include "labels/labelfiles.h"
#include "labels/labelstore.h"
#include "labels/sheeteditor.h"
#include "print/print.h"

const char szAppName[] = "Quenlo";
HACCEL     hAccel = 0;
HWND       child = 0;
short      ScreenX = 0, ScreenY = 0;
short      third = 0;
short      Side = 0;
short      x = 0, y = 0;
short      Sample1X = 0, Sample1Y = 0;
short      samp2W = 0;
RECT       rect = { 0, 0, 0, 0 };
DLGPROCFN  lpfnPrintBook = nullptr;

/* The program's files, one a line: the program itself, then the
   files it keeps in its data folder (made at start, by ShowFilesText). */
char showfilebfr[SHOWFILESIZE] = "";

/* The master file, every sheet's set list as its record names it,
   and the sets themselves */
static std::string DataFiles()
{
    std::string files = std::string(MASTERFILE) + "\n";
    for (short k = 0; k < NumSheets(); k++)
        files += std::string(SheetOf(k).setList) + "\n";
    return files + "OTHERS - user-defined label sets";
}

static const char AboutText[] =
    "Quenlo " QUENLO_VERSION "\n"
    "\n"
    "Fills in and prints the little pre-cut sheets of self-adhesive labels "
    "that come in boxes of 3.5-inch diskettes, so that every line lands on its label.\n"
    "\n"
    "Quenlo is free software: you can redistribute it and/or modify it under the terms "
    "of the GNU General Public License as published by the Free Software Foundation, "
    "either version 3 of the License, or (at your option) any later version. "
    "It comes with ABSOLUTELY NO WARRANTY.";

/* The program file and folder as they are on this machine, the data
   files and where they are, and how the program is removed: it was
   installed with make install or by a package, so deleting files by
   hand is not the way. */
void ShowFilesText(void)
{
    char program[512] = "quenlo";
    GetModuleFileName(hInstance, program, sizeof program);
    char folder[512] = ".";
    if (!getcwd(folder, sizeof folder))
        std::strcpy(folder, ".");
    snprintf(showfilebfr, sizeof showfilebfr,
             "The program:\n%s\n\n"
             "Its files, in %s:\n%s\n\n"
             "Sheets of your own, in %s\n\n"
             "To remove the program, run \"make uninstall\" where it was built, "
             "or remove its package. Your label sets and the files above stay "
             "until you delete them.",
             program, folder, DataFiles().c_str(), UserSheetsFolder().c_str());
}

static const char DescriptionText[] =
    " 3.5 Quenlo V2\n"
    "\n"
    "Purpose: Print on the little folded-up packets of labels included in most boxes of 3.5 inch disks.";

/* The sheet files left out at start, told in one box, once */
void TellSheetFaults(HWND hwnd)
{
    static bool told = false;
    if (told || SheetFaults().empty())
        return;
    told = true;
    std::string text = SheetFaults().size() == 1 ? "This sheet file was left out; the other sheets can be used:\n"
                                                 : "These sheet files were left out; the other sheets can be used:\n";
    for (const SHEETFAULT& f : SheetFaults())
        text += "\n" + f.file + (f.line > 0 ? ", line " + std::to_string(f.line) : std::string()) + ": " + f.reason;
    MessageBox(hwnd, text.c_str(), "Label Sheets", MB_OK | MB_ICONEXCLAMATION);
}

int WINMAIN(HINSTANCE hInst, HINSTANCE hPrevInstance, LPSTR lpszCmdParam, int nCmdShow)
{
    MSG msg;

    /* a second instance uses the class of the first */
    if (!hPrevInstance)
        if (!Register(hInst))
            return 0;

    LoadSheets();
    MainWindow = Create(hInst, nCmdShow);
    if (!MainWindow)
        return 0;
    TellSheetFaults(MainWindow);

    while (GetMessage(&msg, 0, 0, 0))
    {
        if (!TranslateAccelerator(MainWindow, hAccel, &msg))
        {
            if (!IsDialogMessage(MainWindow, &msg))
            {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        }
    }
    return static_cast<int>(msg.wParam);
}

ATOM Register(HINSTANCE hInst)
{
    WNDCLASS WndClass;

    WndClass.style         = CS_HREDRAW | CS_VREDRAW;
    WndClass.lpfnWndProc   = WNDPROC;
    WndClass.cbClsExtra    = 0;
    WndClass.cbWndExtra    = 0;
    WndClass.hInstance     = hInst;
    WndClass.hIcon         = LoadIcon(0, IDI_APPLICATION);
    WndClass.hCursor       = LoadCursor(0, IDC_ARROW);
    WndClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    WndClass.lpszMenuName  = "MENU";
    WndClass.lpszClassName = szAppName;

    return RegisterClass(&WndClass);
}

HWND Create(HINSTANCE hInst, int nCmdShow)
{
    hInstance = hInst;

    HWND hwnd = CreateWindow(szAppName, szAppName, WS_OVERLAPPEDWINDOW,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                             0, 0, hInstance, nullptr);
    if (hwnd == 0)
        return hwnd;

    /* always maximised, whatever show state the program was given */
    (void)nCmdShow;
    ShowWindow(hwnd, SW_SHOWMAXIMIZED);
    UpdateWindow(hwnd);
    return hwnd;
}

LRESULT WNDPROC(HWND hwnd, UINT Message, WPARAM wParam, LPARAM lParam)
{
    switch (Message)
    {
    case WM_CREATE:
        return Quenlo_OnCreate(hwnd, reinterpret_cast<LPCREATESTRUCT>(lParam)) ? 0 : -1;

    case WM_DESTROY:
        Quenlo_OnDestroy(hwnd);
        return 0;

    case WM_SETFOCUS:
        SetFocus(child);
        return 1;

    case WM_PAINT:
        Quenlo_OnPaint(hwnd);
        return 0;

    case WM_CTLCOLOR:
        /* step captions 236 and 237 stand on light green, every other
           static shows black text over the white window */
        if (HIWORD(lParam) == CTLCOLOR_STATIC)
        {
            HDC hdc = static_cast<HDC>(wParam);
            SetTextColor(hdc, RGB(0, 0, 0));
            SetBkMode(hdc, TRANSPARENT);
            int id = GetDlgCtrlID(static_cast<HWND>(LOWORD(lParam)));
            if (id == IDC_STEP1 || id == IDC_STEP2)
                return StaticBrush;
        }
        return 0;

    case WM_COMMAND:
        Quenlo_OnCommand(hwnd, wParam, lParam);
        return 0;
    }
    return DefWindowProc(hwnd, Message, wParam, lParam);
}

BOOL Quenlo_OnCreate(HWND hwnd, LPCREATESTRUCT lpCreateStruct)
{
    (void)lpCreateStruct;

    /* the accelerators; MainWindow is still null, so the box has no owner */
    hAccel = LoadAccelerators(hInstance, "MYKEYS");
    if (!hAccel)
        MessageBox(MainWindow, "NO accelerators", "Warning", MB_OK);

    /* the brushes the window and the editor's captions share */
    RedBrush    = CreateSolidBrush(RGB(255, 0, 0));
    BlueBrush   = CreateSolidBrush(RGB(0, 0, 255));
    StaticBrush = CreateSolidBrush(RGB(128, 255, 180));

    /* the printer's font list, which the print dialog offers */
    FontEnumeration(hwnd);

    /* the editors of the sheets read from files, made now, so that
       their units are made ready with the fifteen's once the window
       has drawn */
    for (short k = NUMLAYOUTS; k < NumSheets(); k++)
        EditorTemplateName(k);

    /* the file dialog record the saved label sets use */
    PopFileInitialize(hwnd);

    /* the screen's size and the system font set the whole layout */
    HDC hdc = GetDC(hwnd);
    GetTextMetrics(hdc, &tm);
    ScreenX = static_cast<short>(GetDeviceCaps(hdc, HORZRES));
    ScreenY = static_cast<short>(GetDeviceCaps(hdc, VERTRES));

    /* three columns: the controls, SAMPLE ONE and SAMPLE TWO */
    third    = ScreenX / 3;
    Side     = third - 4 * tm.tmAveCharWidth;
    x        = third + 2 * tm.tmAveCharWidth;
    y        = 6 * tm.tmHeight;
    Sample1X = x;
    Sample1Y = y;

    /* the controls, in this order */
    const short h      = tm.tmHeight;
    const short left   = (third - (third / 10) * 8) / 2;
    const short width  = (third / 10) * 9;
    const short right  = 2 * third + 7 * tm.tmAveCharWidth;
    const short button = 2 * (tm.tmHeight + tm.tmExternalLeading);

    CreateWindow("static", "1. MAKE LABEL CHOICE\n(See Samples at right)", WS_CHILD | WS_VISIBLE | SS_LEFT,
                 left, h, width, 2 * h, hwnd, IDC_STEP1, hInstance, nullptr);
    child = CreateWindow("listbox", nullptr,
                         WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_DISABLENOSCROLL,
                         left, 3 * h, width, 12 * h, hwnd, IDC_BRANDLIST, hInstance, nullptr);
    CreateWindow("static", "2. VERIFY CHOICE or EXIT", WS_CHILD | WS_VISIBLE | SS_LEFT,
                 left, 16 * h, width, 2 * h, hwnd, IDC_STEP2, hInstance, nullptr);
    CreateWindow("button", "LABEL CHOICE MADE", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                 left, 17 * h, width, button, hwnd, IDM_CHOICE, hInstance, nullptr);
    CreateWindow("button", "EXIT PROGRAM", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                 left, 19 * h, width, button, hwnd, IDM_EXIT, hInstance, nullptr);
    CreateWindow("static", "SAMPLE ONE", WS_CHILD | WS_VISIBLE | SS_CENTER,
                 Sample1X, h, Side, h, hwnd, static_cast<HMENU>(-1), hInstance, nullptr);
    CreateWindow("static", "Shows # of Lines, and approximate proportions. Not shown to exact scale.",
                 WS_CHILD | WS_VISIBLE | SS_LEFT,
                 Sample1X, 2 * h, Side, 3 * h, hwnd, static_cast<HMENU>(-1), hInstance, nullptr);
    /* The description stands at 18 x tmHeight unless SAMPLE ONE (a
       label at most Side high) reaches that far: then just below it,
       so that it never covers the sample. */
    const short lowest = Sample1Y + Side;     /* the last row SAMPLE ONE can draw on */
    short descTop = 18 * h > lowest ? 18 * h : lowest + h / 2;
    short descHigh = 9 * h;
    /* moved down, it keeps clear of the screen's bottom (where the
       window's frame and menu bar leave no room) as far as it can */
    if (descTop > 18 * h && descTop + descHigh > ScreenY - 3 * h)
        descHigh = ScreenY - 3 * h - descTop > 5 * h ? ScreenY - 3 * h - descTop : 5 * h;
    CreateWindow("static", DescriptionText, WS_CHILD | WS_VISIBLE | SS_CENTER | WS_THICKFRAME,
                 Sample1X, descTop, third, descHigh, hwnd, static_cast<HMENU>(-1), hInstance, nullptr);
    CreateWindow("static", "SAMPLE TWO", WS_CHILD | WS_VISIBLE | SS_CENTER,
                 right, h, third - 9 * tm.tmAveCharWidth, h, hwnd, static_cast<HMENU>(-1), hInstance, nullptr);
    CreateWindow("static", "Shows Orientation and Number of Labels on a sheet.", WS_CHILD | WS_VISIBLE | SS_LEFT,
                 right, 2 * h, third - 9 * tm.tmAveCharWidth, 3 * h, hwnd, static_cast<HMENU>(-1), hInstance, nullptr);
    samp2W = third - 9 * tm.tmAveCharWidth;

    /* the brands, the focus, and the first brand selected so that a
       sample shows at once */
    for (int p = 0; p < NumBrands(); ++p)
        SendMessage(child, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(BrandName(p)));
    SetFocus(child);
    SendMessage(child, LB_SETCURSEL, 0, 0);

    /* the metrics are read: the screen's context goes back */
    ReleaseDC(hwnd, hdc);

    /* the master file and the set lists, where missing; a master
       file that could not be written, or one that is damaged, is told
       once, by its full name */
    int master = LabelFilesBootstrap();
    if (master == MASTER_FAILED || master == MASTER_PARTIAL)
    {
        char cwd[4096];
        std::string path = std::string(getcwd(cwd, sizeof cwd) ? cwd : ".") + "/" + MASTERFILE;
        std::string text = master == MASTER_FAILED
            ? "The file " + path + " could not be written. Label Sets can be saved, but not listed, "
              "until it can; the next start tries again."
            : "The file " + path + " is damaged: it does not hold whole records for every label sheet. "
              "It has been left as it is, and Label Sets of the sheets it does not name are not listed.";
        MessageBox(hwnd, text.c_str(), "Saved Label Sets", MB_OK | MB_ICONEXCLAMATION);
    }

    /* the window is made */
    return TRUE;
}

void Quenlo_OnDestroy(HWND hwnd)
{
    /* the printer's font list */
    for (short k = 0; k < NumOfFonts; k++)
    {
        delete LogFontPtr[k];
        LogFontPtr[k] = nullptr;
    }
    NumOfFonts = 0;

    /* the printer set-up block the print dialog kept */
    if (dmAlloc)
    {
        GlobalUnlock(dmAlloc);
        GlobalFree(dmAlloc);
        dmAlloc = 0;
    }

    /* the shared brushes */
    DeleteObject(StaticBrush);
    DeleteObject(RedBrush);
    DeleteObject(BlueBrush);

    /* the class background (the stock white brush), unhooked from the
       class before it is let go */
    HBRUSH hbr = static_cast<HBRUSH>(GetClassWord(hwnd, GCW_HBRBACKGROUND));
    SetClassWord(hwnd, GCW_HBRBACKGROUND, static_cast<WORD>(-1));
    DeleteObject(hbr);

    /* the main window gone, the program ends */
    PostQuitMessage(0);
}

void Quenlo_OnCommand(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    switch (wParam)
    {
    case IDC_BRANDLIST:
        /* A double click on a brand opens its editor, as LABEL CHOICE
           MADE does (its first click chose the brand): posted, so that
           the editor opens once the list is done with the click. */
        if (HIWORD(lParam) == LBN_DBLCLK && SendMessage(child, LB_GETCURSEL, 0, 0) >= 0)
            PostMessage(hwnd, WM_COMMAND, IDM_CHOICE, 0);
        /* a selection by the user */
        if (HIWORD(lParam) == LBN_SELCHANGE)
        {
            /* FUJIFILM is the BASF layout; with no selection the
               layout stays what it was */
            short chosen = LayoutOfListPos(static_cast<int>(SendMessage(child, LB_GETCURSEL, 0, 0)));
            if (chosen >= 0)
                LBindex = chosen;
            SetRect(&rect, Sample1X, Sample1Y, ScreenX, ScreenY);
            InvalidateRect(hwnd, &rect, TRUE);
        }
        break;

    case IDM_CHOICE:
        std::memset(bfr, 0, sizeof bfr);
        /* the sheet's editor: written down for the fifteen, made from
           the record for a sheet given by its lengths */
        std::strncpy(bfr, EditorTemplateName(LBindex), sizeof bfr - 1);
        lpfnPrintBook = MakeProcInstance(PRINTBOOKPROC, hInstance);
        DialogBox(hInstance, bfr, hwnd, lpfnPrintBook);
        FreeProcInstance(lpfnPrintBook);
        InvalidateRect(hwnd, nullptr, FALSE);
        break;

    case IDM_EXIT:
        DestroyWindow(hwnd);
        break;

    case IDM_SHOWFILES:
        ShowFilesText();
        MessageBox(hwnd, showfilebfr, "Show Files", MB_OK);
        break;

    case IDM_ABOUT:
        MessageBox(hwnd, AboutText, "About Quenlo", MB_OK);
        break;
    }
}
