/*-----------------------------------------------------------------
   printbook.cpp -- the label editor dialog: its procedure, the
                    command dispatcher and the commands that show,
                    store, erase and print labels and close the editor

   The lines show the stored label of one position (ShownPosition)
   or text typed over it since. Nothing typed is dropped without a
   question: moving to another position, loading a set or copying
   labels first asks whether the changed label is to be stored, and
   closing the editor or loading a set first asks whether labels
   stored since the last save or load are to be saved as a set.
  -----------------------------------------------------------------*/
#include "editor/editor.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "catalogue/catalogue.h"
#include "catalogue/program.h"
#include "labels/diskfill.h"
#include "labels/editcmds.h"
#include "labels/labelfiles.h"
#include "labels/labelstore.h"
#include "print/print.h"

/* The sheet of the open editor: n positions of L line slots. */
static short Positions() { return NumPositions(LBindex); }
static short Lines()     { return SheetOf(LBindex).lines.count; }

static HWND Item(HWND hwnd, int id) { return GetDlgItem(hwnd, id); }

/* The position whose label the lines show, -1 when none. */
static short ShownPosition = -1;

/* The store as a label-set file at the last save or load (at the
   opening, the empty sheet): the store holds something not saved in
   a set exactly when its encoding differs from this. */
static BYTE SavedImage[LABELSET_MAXBYTES];
static UINT SavedSize;

static void NoteSetSaved(void)
{
    SavedSize = EncodeLabelSet(SavedImage, sizeof SavedImage);
}

static BOOL SetUnsaved(void)
{
    static BYTE now[LABELSET_MAXBYTES];
    UINT size = EncodeLabelSet(now, sizeof now);
    return size != SavedSize || std::memcmp(now, SavedImage, size) != 0;
}

static BOOL SaveSet(HWND hwnd);
static BOOL MayLeaveStore(HWND hwnd);
static void FillFromDisk(HWND hwnd, BOOL chooseImage);
static void DiskMenu(HWND hwnd, HWND list, LPARAM at);
static void DropOnPositions(HWND hwnd, HDROP hDrop);
static int  AskLabelChanged(HWND hwnd);
static void ShowStored(HWND hwnd, short p);

static void EnableItem(HWND hwnd, int id, BOOL enable)
{
    if (HWND h = Item(hwnd, id))
        EnableWindow(h, enable);
}

static void EnableIfDisabled(HWND hwnd, int id)
{
    HWND h = Item(hwnd, id);
    if (h && !IsWindowEnabled(h))
        EnableWindow(h, TRUE);
}

/* The current position: the selection of 201, -1 when it has none. */
static short SelectedPosition(HWND hwnd)
{
    LRESULT sel = SendDlgItemMessage(hwnd, IDC_POSITIONS, LB_GETCURSEL, 0, 0);
    return (sel < 0 || sel >= Positions()) ? (short)-1 : (short)sel;
}

static void ClearLines(HWND hwnd)
{
    for (int j = 0; j < Lines(); j++)
        SendDlgItemMessage(hwnd, IDC_FIRSTLINE + j, WM_SETTEXT, 0, (LPARAM)"");
}

/* Reads line slot j as the store takes it: at most MAXCHARS bytes
   with the terminating zero, so at most 42 characters. */
static int ReadLine(HWND hwnd, int j, char* text)
{
    text[0] = '\0';
    HWND h = Item(hwnd, IDC_FIRSTLINE + j);
    return h ? GetWindowText(h, text, MAXCHARS) : 0;
}

/* ---- initialisation ------------------------------------------------ */

/* First, an empty store for the layout. */
static void Editor_AllocStore(HWND hwnd)
{
    ShownPosition = -1;
    SetPrintedSetFile(NULL);
    if (AllocLabelStore(Positions(), Lines()))
        NoteSetSaved();
    else
    {
        /* Without a store nothing could be stored or shown. */
        MessageBox(hwnd, "There is not enough memory to open the label editor.", "Warning", MB_OK);
        EndDialog(hwnd, 1);
    }
}

/* Then the lists, in this order. */
static void Editor_FillLists(HWND hwnd)
{
    const short n = Positions();
    const short w = tm.tmAveCharWidth;

    SendDlgItemMessage(hwnd, IDC_POSITIONS, LB_SETCOLUMNWIDTH, (WPARAM)(n <= 9 ? 2 * w : 2 * w + w / 2), 0);
    for (int p = 1; p <= n; p++)
    {
        std::snprintf(bfr, sizeof bfr, "%d", p);
        SendDlgItemMessage(hwnd, IDC_POSITIONS, LB_ADDSTRING, 0, (LPARAM)bfr);
    }

    FillSavedSetsList(hwnd);

    SendDlgItemMessage(hwnd, IDC_TOLIST, LB_SETCOLUMNWIDTH, (WPARAM)(2 * w + w / 2), 0);
    SendDlgItemMessage(hwnd, IDC_FROMLIST, LB_SETCOLUMNWIDTH, (WPARAM)(2 * w + w / 2), 0);
    ForgetListedDisk();
    for (int p = 1; p <= n; p++)
    {
        std::snprintf(bfr, sizeof bfr, "%d", p);
        SendDlgItemMessage(hwnd, IDC_TOLIST, LB_ADDSTRING, 0, (LPARAM)bfr);
    }

    SetFocus(Item(hwnd, IDC_POSITIONS));
    SendDlgItemMessage(hwnd, IDC_POSITIONS, LB_SETCURSEL, 0, 0);

    FillFontList(hwnd, IDC_FONTLIST);

    /* The font list's first entry is selected once initialisation is
       over; made by the program, the selection runs no command. */
    SetFocus(Item(hwnd, IDC_FONTLIST));
    if (HWND fonts = Item(hwnd, IDC_FONTLIST))
        PostMessage(fonts, CB_SETCURSEL, 0, 0);
    std::memset(bfr, 0, sizeof bfr);
}

/* Last, once the dialog is on the screen: the label area, with Print,
   Copy and Save Set off to begin with. */
static void Editor_LabelArea(HWND hwnd)
{
    CreateLabelToFill(hwnd);
    EnableItem(hwnd, IDC_PRINT, FALSE);
    EnableItem(hwnd, IDC_COPY, FALSE);
    EnableItem(hwnd, IDC_SAVESET, FALSE);
}

/* ---- control colours ------------------------------------------------ */

static BOOL IsRedZone(int id)
{
    return (id >= IDC_ZONE(0) && id <= IDC_LASTZONE) || id == IDC_LABELZONE2 || id == IDC_LABELZONE
        || (id >= IDC_STRIP(0) && id <= IDC_LASTSTRIP)
        || (id >= IDC_SHEETSTRIP(0) && id <= IDC_LASTSHEETSTRIP);
}

static HBRUSH Editor_OnCtlColor(HWND hwnd, HDC hdc, HWND control, int kind)
{
    (void)hwnd;
    if (kind == CTLCOLOR_LISTBOX)
    {
        SetTextColor(hdc, RGB(0, 0, 0));
        SetBkMode(hdc, TRANSPARENT);
        return 0;
    }
    if (kind != CTLCOLOR_STATIC)
        return 0;

    switch (int id = GetDlgCtrlID(control))
    {
    case IDC_WORDS1: case IDC_WORDS2: case IDC_WORDS3:   /* words printed on the real label */
    case IDC_SHEETNOTE: case IDC_FEEDHINT: case IDC_NOTE: case IDC_FONTCAPTION:
        SetTextColor(hdc, RGB(255, 0, 0));
        return (HBRUSH)GetStockObject(WHITE_BRUSH);

    default:
        SetTextColor(hdc, RGB(0, 0, 0));
        SetBkMode(hdc, TRANSPARENT);
        if (id == IDC_CAPTION1 || id == IDC_CAPTION2 || id == IDC_CAPTION3
            || id == IDC_CAPTION5 || id == IDC_CAPTION6)
            return StaticBrush;            /* the step captions */
        if (IsRedZone(id))
            return RedBrush;
        return 0;
    }
}

/* ---- the dialog procedure ------------------------------------------- */

BOOL PRINTBOOKPROC(HWND hDlg, UINT Message, WPARAM wParam, LPARAM lParam)
{
    switch (Message)
    {
    case WM_INITDIALOG:
        DragAcceptFiles(GetDlgItem(hDlg, IDC_DIRLIST), TRUE);
        DragAcceptFiles(GetDlgItem(hDlg, IDC_POSITIONS), TRUE);
        SetDialogAccelerators(hDlg, LoadAccelerators(hInstance, "EDITKEYS"));
        SendMessage(hDlg, WM_ALLOCSTORE, 0, 0);
        SendMessage(hDlg, WM_FILLLISTS, 0, 0);
        PostMessage(hDlg, WM_LABELAREA, 0, 0);
        return TRUE;                       /* the default focus: the position list */

    case WM_ALLOCSTORE:
        Editor_AllocStore(hDlg);
        return TRUE;

    case WM_FILLLISTS:
        if (StorePositions > 0)
            Editor_FillLists(hDlg);
        return TRUE;

    case WM_LABELAREA:
        if (StorePositions > 0)
            Editor_LabelArea(hDlg);
        return TRUE;

    case WM_SIZE:                      /* laid out again for a new client area */
        RefitLabelFonts(hDlg);
        return TRUE;

    case WM_CTLCOLOR:
        return (BOOL)Editor_OnCtlColor(hDlg, (HDC)wParam, (HWND)LOWORD(lParam), HIWORD(lParam));

    case WM_CLOSE:
        CloseEditor(hDlg);
        return TRUE;

    case WM_SHOWPOSITION:
        ShowStored(hDlg, SelectedPosition(hDlg));
        return TRUE;

    case WM_MAYREPLACESTORE:
        return MayLeaveStore(hDlg);

    case WM_COMMAND:
        return HandleCommand(hDlg, wParam, lParam);

    case WM_DROPFILES:
        /* a diskette image dropped on the disk information list; images
           dropped on the position list fill labels */
        if ((HWND)LOWORD(lParam) == GetDlgItem(hDlg, IDC_POSITIONS) && StorePositions > 0)
        {
            DropOnPositions(hDlg, (HDROP)wParam);
            return TRUE;
        }
        if ((HWND)LOWORD(lParam) != GetDlgItem(hDlg, IDC_DIRLIST))
            return FALSE;
        DropOnDiskInfo(hDlg, (HDROP)wParam);
        return TRUE;

    case WM_CONTEXTMENU:
        if ((HWND)wParam != GetDlgItem(hDlg, IDC_DIRLIST) || StorePositions == 0)
            return FALSE;
        DiskMenu(hDlg, (HWND)wParam, lParam);
        return TRUE;
    }
    return FALSE;
}

/* ---- the dispatcher --------------------------------------------------- */

int HandleCommand(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    switch (wParam)
    {
    case IDC_POSITIONS:  ShowPosition(hwnd);   return 1;
    case IDC_SAVELABEL:  StoreLabel(hwnd);     return 1;
    case IDC_ERASELABEL: EraseLabel(hwnd);     return 1;
    case IDC_FONTLIST:   ResetLineFonts(hwnd); return 1;
    case IDC_PRINT:      PrintLabels(hwnd);    return 1;

    case IDC_QUIT:
    case IDCANCEL:
        CloseEditor(hwnd);
        return 1;

    case IDC_SAVESET:
        SaveSet(hwnd);
        return 1;

    case IDC_USESET:
        /* the loaded set replaces the lines and the store */
        if (DisplaySet(hwnd))
        {
            NoteSetSaved();
            SetPrintedSetFile(szFileName);
        }
        return 1;

    case IDC_DISKINFO:   ListDiskInfo(hwnd);     return 1;
    case IDC_DIRLIST:    TakeDiskInfoLine(hwnd); return 1;

    case IDM_FILLFROMDISK:
        if (StorePositions > 0)
            FillFromDisk(hwnd, FALSE);
        return 1;
    case IDM_FILLFROMIMAGE:
        if (StorePositions > 0)
            FillFromDisk(hwnd, TRUE);
        return 1;

    case IDC_COPY:
        /* the copy shows position 1 from the store again */
        if (!CopyHasSource(hwnd) || AskLabelChanged(hwnd) != IDCANCEL)
            CopyLabels(hwnd);
        return 1;
    }
    return 0;
}

/* ---- the label commands ----------------------------------------------- */

/* The label of position p into the lines, from the store; p becomes
   the shown position. */
static void ShowStored(HWND hwnd, short p)
{
    POSindex = p;
    ShownPosition = p;
    std::memset(bfr, 0, sizeof bfr);

    /* a filled label has a non-zero first byte */
    if (p < 0 || p >= StorePositions || Labelptrs[p] == NULL || Labelptrs[p][0] == 0)
    {
        ClearLines(hwnd);
        EnableItem(hwnd, IDC_ERASELABEL, FALSE);
        EnableItem(hwnd, IDC_SAVESET, FALSE);
        return;
    }

    for (int j = 0; j < Lines(); j++)
    {
        ReadLabelLine(p, j, bfr, sizeof bfr);
        SendDlgItemMessage(hwnd, IDC_FIRSTLINE + j, WM_SETTEXT, 0, (LPARAM)bfr);
    }
    std::memset(bfr, 0, sizeof bfr);

    /* 247 follows 286 only when 286 comes back on */
    HWND erase = Item(hwnd, IDC_ERASELABEL);
    if (erase && !IsWindowEnabled(erase))
    {
        EnableWindow(erase, TRUE);
        EnableItem(hwnd, IDC_SAVESET, TRUE);
    }
}

/* While a question is open, the notifications its box causes (201
   losing and regaining the focus) are not a choice of the user's. */
static BOOL Asking = FALSE;

/* Show position (201): every notification of the list comes here,
   focus changes too, so only a real change of position shows another
   label. Text typed on the shown label is offered for storing first;
   Cancel puts the selection back, which notifies nobody. */
void ShowPosition(HWND hwnd)
{
    if (Asking)
        return;
    short selected = SelectedPosition(hwnd);
    if (selected == ShownPosition)
        return;
    if (AskLabelChanged(hwnd) == IDCANCEL)
    {
        SendDlgItemMessage(hwnd, IDC_POSITIONS, LB_SETCURSEL, (WPARAM)ShownPosition, 0);
        return;
    }
    ShowStored(hwnd, SelectedPosition(hwnd));
}

/* Store label (251). */
void StoreLabel(HWND hwnd)
{
    POSindex = SelectedPosition(hwnd);
    if (POSindex < 0)
        return;                            /* no position to store into */
    std::memset(bfr, 0, sizeof bfr);

    char text[MAXLINES][MAXCHARS];
    const char* lines[MAXLINES];
    for (int j = 0; j < Lines(); j++)
    {
        ReadLine(hwnd, j, text[j]);
        lines[j] = text[j];
    }
    BOOL exists = StoreLabelLines(POSindex, lines);

    if (!exists)
    {
        AddToFromList(hwnd, POSindex + 1);
        std::memset(bfr, 0, sizeof bfr);
        if (Positions() > 9)
            SortFromList(hwnd);
    }

    /* the lines show what was stored (empty lines as one blank each) */
    short stored = POSindex;
    SetFocus(Item(hwnd, IDC_POSITIONS));
    SendDlgItemMessage(hwnd, IDC_POSITIONS, LB_SETCURSEL, (WPARAM)stored, 0);
    ShowStored(hwnd, stored);

    EnableIfDisabled(hwnd, IDC_PRINT);
    EnableIfDisabled(hwnd, IDC_COPY);
    EnableIfDisabled(hwnd, IDC_SAVESET);

    InvalidateRect(hwnd, NULL, FALSE);
}

/* Erase label (286). */
void EraseLabel(HWND hwnd)
{
    POSindex = SelectedPosition(hwnd);
    if (POSindex < 0)
        return;
    std::memset(bfr, 0, sizeof bfr);

    ClearLines(hwnd);
    ClearLabel(POSindex);

    BOOL any = FALSE;
    for (int p = 0; p < Positions(); p++)
        if (IsFilledLabel(p))
            any = TRUE;
    if (!any)
    {
        EnableItem(hwnd, IDC_PRINT, FALSE);
        EnableItem(hwnd, IDC_COPY, FALSE);
        EnableItem(hwnd, IDC_SAVESET, FALSE);
    }

    /* the first FROM entry with the position's number goes */
    LRESULT count = SendDlgItemMessage(hwnd, IDC_FROMLIST, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < count && i < Positions(); i++)
    {
        LRESULT len = SendDlgItemMessage(hwnd, IDC_FROMLIST, LB_GETTEXTLEN, (WPARAM)i, 0);
        if (len < 0 || len >= (LRESULT)sizeof bfr)
            continue;
        SendDlgItemMessage(hwnd, IDC_FROMLIST, LB_GETTEXT, (WPARAM)i, (LPARAM)bfr);
        if (std::atoi(bfr) == POSindex + 1)
        {
            SendDlgItemMessage(hwnd, IDC_FROMLIST, LB_DELETESTRING, (WPARAM)i, 0);
            break;
        }
    }
    std::memset(bfr, 0, sizeof bfr);
}

/* Whether the lines differ from what the store holds for position p:
   each line's text, and so its length, against the stored line, so a
   label typed over with the same lengths (ABC as XYZ) is a change too. */
static BOOL LinesDifferFrom(HWND hwnd, int p)
{
    if (p < 0 || p >= StorePositions || Counts[p] == NULL)
        return FALSE;

    for (int j = 0; j < Lines(); j++)
    {
        char typed[MAXCHARS];
        char stored[MAXCHARS];
        int k = ReadLine(hwnd, j, typed);
        int s = ReadLabelLine(p, j, stored, sizeof stored);
        if (k != Counts[p][j] || k != s || std::memcmp(typed, stored, (size_t)k) != 0)
            return TRUE;
    }
    return FALSE;
}

BOOL LabelChanged(HWND hwnd)
{
    POSindex = SelectedPosition(hwnd);
    return LinesDifferFrom(hwnd, POSindex);
}

/* Before typed text is dropped or replaced: "Label n has changed.
   Save it?" when the lines differ from the shown label's store. Yes
   stores them into that label, No shows the stored label again; the
   answer (IDOK when nothing was asked). */
static int AskLabelChanged(HWND hwnd)
{
    const short p = ShownPosition;
    if (!LinesDifferFrom(hwnd, p))
        return IDOK;

    char text[64];
    std::snprintf(text, sizeof text, "Label %d has changed. Save it?", p + 1);
    Asking = TRUE;
    int answer = MessageBox(hwnd, text, "Save This Label", MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDYES)
    {
        /* stored where it was typed, whatever 201 has selected now */
        short selected = SelectedPosition(hwnd);
        SendDlgItemMessage(hwnd, IDC_POSITIONS, LB_SETCURSEL, (WPARAM)p, 0);
        StoreLabel(hwnd);
        if (selected >= 0)
            SendDlgItemMessage(hwnd, IDC_POSITIONS, LB_SETCURSEL, (WPARAM)selected, 0);
    }
    else if (answer == IDNO)
        ShowStored(hwnd, p);
    Asking = FALSE;
    return answer;
}

/* Save Label Set (247), with a changed label stored first, without
   asking; TRUE when the set was saved. */
static BOOL SaveSet(HWND hwnd)
{
    if (LabelChanged(hwnd))
        SendMessage(hwnd, WM_COMMAND, IDC_SAVELABEL, 0);
    if (!SaveLabelSet(hwnd))
        return FALSE;
    NoteSetSaved();
    SetPrintedSetFile(szFileName);
    return TRUE;
}

/* Before the store is given up (closing the editor, loading a set):
   "Save the Label Set first?" when it holds labels not saved since
   the last save or load. Yes runs Save Label Set and counts as
   IDCANCEL when that dialog is cancelled or the save fails, so the
   caller stays where it is. */
static int AskSetUnsaved(HWND hwnd)
{
    if (!SetUnsaved())
        return IDOK;
    Asking = TRUE;
    int answer = MessageBox(hwnd, "Labels have changed since the Label Set was last saved or loaded. "
                                  "Save the Label Set first?",
                            "Save Label Set", MB_YESNOCANCEL | MB_ICONQUESTION);
    Asking = FALSE;
    if (answer == IDYES)
        return SaveSet(hwnd) ? IDYES : IDCANCEL;
    return answer;
}

/* Both questions, in turn; FALSE when the user chose to stay. */
static BOOL MayLeaveStore(HWND hwnd)
{
    return AskLabelChanged(hwnd) != IDCANCEL && AskSetUnsaved(hwnd) != IDCANCEL;
}

/* Print (232): the store is printed, so a changed label is offered
   for storing first; a sheet that did not print is told. */
void PrintLabels(HWND hwnd)
{
    if (LabelChanged(hwnd))
    {
        if (MessageBox(hwnd, "Save the Label you were working on before printing?", "Print Labels", MB_YESNO) == IDYES)
            SendMessage(hwnd, WM_COMMAND, IDC_SAVELABEL, 0);
    }
    if (!PrintPage(hwnd, LBindex))
        TellPrintFailure(hwnd);
}

/* Close (226, 2, the close request): a changed label and labels not
   saved in a set are offered for saving first; Cancel, or a save that
   did not happen, keeps the editor open. */
void CloseEditor(HWND hwnd)
{
    if (StorePositions > 0 && !MayLeaveStore(hwnd))
        return;
    ReleaseLineFonts(hwnd);
    ReleaseLabelStore();
    EndDialog(hwnd, 1);
}

/* ---- labels filled from disks ---------------------------------------- */

static void TellUnreadable(HWND hwnd, const std::string& path, const std::string& why)
{
    char title[256];
    if (GetFileTitle(path.c_str(), title, sizeof title) != 0)
        std::snprintf(title, sizeof title, "%s", "The disk");
    std::string text = std::string(title) + " cannot be read: " + why + ".";
    MessageBox(hwnd, text.c_str(), "Fill Label from Disk", MB_OK | MB_ICONEXCLAMATION);
}

/* "Fill Label from Disk" (the context menu of 252, Ctrl+Shift+Insert)
   and "Fill Label from Image...": the shown label's lines from the disk
   that 252 lists (with nothing listed, it lists first, as 241 does),
   or from an image chosen now. The lines change as typing changes
   them: the store takes them only with Save This Label, and the
   questions about unsaved work come as for typed text. */
static void FillFromDisk(HWND hwnd, BOOL chooseImage)
{
    std::string path;
    if (chooseImage)
    {
        if (!ListChosenImage(hwnd))
            return;
    }
    else if (!ListedDiskPath(&path))
        ListDiskInfo(hwnd);
    if (!ListedDiskPath(&path))
        return;

    DISKFILL disk;
    std::string why;
    if (!ReadDiskFill(path.c_str(), &disk, &why))
    {
        TellUnreadable(hwnd, path, why);
        return;
    }
    std::vector<std::string> lines;
    DiskFillLines(LBindex, disk, 1, 1, &lines);
    for (int j = 0; j < Lines() && j < (int)lines.size(); j++)
        if (LineSlotShown(LBindex, (short)j))
            SendDlgItemMessage(hwnd, IDC_FIRSTLINE + j, WM_SETTEXT, 0, (LPARAM)lines[(size_t)j].c_str());
    SetFocus(Item(hwnd, IDC_FIRSTLINE));
}

/* The context menu of list 252 */
static void DiskMenu(HWND hwnd, HWND list, LPARAM at)
{
    (void)list;
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return;
    AppendMenu(menu, MF_STRING, IDM_FILLFROMDISK, "Fill Label from Disk\tCtrl+Shift+Ins");
    AppendMenu(menu, MF_STRING, IDM_FILLFROMIMAGE, "Fill Label from Image\x85");
    TrackPopupMenu(menu, 0, (short)LOWORD(at), (short)HIWORD(at), 0, hwnd, NULL);
    DestroyMenu(menu);
}

/* Images dropped on the position list 201: label i of N from image i,
   from the position they were dropped on, as quenlo --make-set
   fills them ("Disk i of N" on the first line when N is above 1).
   Every image is read before anything changes; one that cannot be
   read, or more images than positions from there, is told and
   changes nothing. Before labels are replaced, the questions of a
   load: the typed text of the shown label, and labels not saved in a
   set. */
static void DropOnPositions(HWND hwnd, HDROP hDrop)
{
    std::vector<std::string> paths;
    UINT n = DragQueryFile(hDrop, 0xFFFF, NULL, 0);
    static char file[1024];
    for (UINT i = 0; i < n; i++)
        if (DragQueryFile(hDrop, i, file, sizeof file) > 0)
            paths.push_back(file);
    POINT pt = { 0, 0 };
    BOOL placed = DragQueryPoint(hDrop, &pt);
    DragFinish(hDrop);
    if (paths.empty())
        return;

    HWND list = Item(hwnd, IDC_POSITIONS);
    int first = 0;
    if (placed)
        first = LOWORD(SendMessage(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y)));
    if (first < 0 || first >= Positions())
        return;
    if (first + (int)paths.size() > Positions())
    {
        char text[160];
        std::snprintf(text, sizeof text, "%d images from label %d on: the sheet has only %d labels. Nothing was filled.",
                      (int)paths.size(), first + 1, (int)Positions());
        MessageBox(hwnd, text, "Fill Labels from Disks", MB_OK | MB_ICONEXCLAMATION);
        return;
    }

    std::vector<DISKFILL> disks(paths.size());
    for (size_t i = 0; i < paths.size(); i++)
    {
        std::string why;
        if (!ReadDiskFill(paths[i].c_str(), &disks[i], &why))
        {
            TellUnreadable(hwnd, paths[i], why);
            return;
        }
    }
    if (!MayLeaveStore(hwnd))
        return;

    for (size_t i = 0; i < disks.size(); i++)
    {
        std::vector<std::string> lines;
        DiskFillLines(LBindex, disks[i], (int)i + 1, (int)disks.size(), &lines);
        const char* ptrs[MAXLINES];
        for (int j = 0; j < Lines() && j < MAXLINES; j++)
            ptrs[j] = lines[(size_t)j].c_str();
        int p = first + (int)i;
        if (!StoreLabelLines(p, ptrs))
            AddToFromList(hwnd, p + 1);
    }
    if (Positions() > 9)
        SortFromList(hwnd);
    std::memset(bfr, 0, sizeof bfr);

    SetFocus(list);
    SendMessage(list, LB_SETCURSEL, (WPARAM)first, 0);
    ShowStored(hwnd, (short)first);
    EnableIfDisabled(hwnd, IDC_PRINT);
    EnableIfDisabled(hwnd, IDC_COPY);
    EnableIfDisabled(hwnd, IDC_SAVESET);
    InvalidateRect(hwnd, NULL, FALSE);
}
