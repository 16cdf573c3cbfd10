/*-----------------------------------------------------------------
   labelarea.cpp -- the lines of the label mock-up: the bold display
                    font that follows the pixel size of a standard
                    line, the lines' character limits, and the printer
                    font chosen in the font list

   The lines never scroll sideways, so a line takes only what fits in
   its width in its current font, within its character limit: what
   fits in the mock-up is a first measure of what fits on the label.
  -----------------------------------------------------------------*/
#include "editor/editor.h"

#include <cstring>

#include "catalogue/catalogue.h"
#include "catalogue/program.h"
#include "labels/labelstore.h"
#include "print/print.h"

LOGFONT Displaylf = {};
HFONT   NwFont    = 0;
HFONT   SysFont   = 0;
HFONT   LFont     = 0;
HFONT   SFont     = 0;
short   labw      = 0;
short   CW        = 0;

static HDC  dialogDC = 0;
static RECT rect;           /* the measured line's window rectangle */

/* The line the display font is measured on: the fifteen's standard
   line 258 (144 x 10 units in each of their templates); in an editor
   made from a sheet's lengths, whose upright lines are all alike, the
   first upright line, which every such sheet has unless all its lines
   are turned (then its first line) */
static int MeasuredLine(void)
{
    const SHEET& s = SheetOf(LBindex);
    if (!s.byLength)
        return IDC_STDLINE;
    for (short j = 0; j < s.lines.count; j++)
        if (!UpsideDown(LBindex, 0, j))
            return IDC_LINE(j);
    return IDC_FIRSTLINE;
}

/* How many characters of the display font's width the measured line
   is wide: 46 on the fifteen's standard line, which leaves room for
   the 40 or 42 of its limit; on a line of a sheet given by its
   lengths its own limit and the same room of 4 */
static short MeasuredAcross(void)
{
    if (!SheetOf(LBindex).byLength)
        return 46;
    return (short)(LineCharLimit(LBindex, (short)(MeasuredLine() - IDC_FIRSTLINE)) + 4);
}

void SizeDisplayFont(short lineWidth, short lineHeight, short tmHeight, short across)
{
    std::memset(&Displaylf, 0, sizeof Displaylf);
    short h = lineHeight;
    Displaylf.lfHeight = (h - h / 3 < tmHeight) ? (short)(h - h / 3) : tmHeight;
    labw = lineWidth;
    CW = (short)(labw / (across > 0 ? across : 46));
    Displaylf.lfWidth = CW;
    Displaylf.lfWeight = FW_EXTRABOLD;
    Displaylf.lfEscapement = 0;
}

/* The display font for the disk information list and entry and the
   notes; a control the template does not have is skipped. */
static void GiveDisplayFont(HWND hwnd)
{
    static const int quiet[] = { IDC_DIRLIST, IDC_DIRENTRY };
    static const int redrawn[] = { IDC_SHEETNOTE, IDC_FEEDHINT, IDC_NOTE, IDC_FONTCAPTION };
    for (int id : quiet)
        if (HWND h = GetDlgItem(hwnd, id))
            SendMessage(h, WM_SETFONT, (WPARAM)NwFont, FALSE);
    for (int id : redrawn)
        if (HWND h = GetDlgItem(hwnd, id))
            SendMessage(h, WM_SETFONT, (WPARAM)NwFont, TRUE);
}

static void LimitLine(HWND hwnd, int id, int limit)
{
    SendDlgItemMessage(hwnd, id, EM_LIMITTEXT, (WPARAM)limit, 0);
}

void CreateLabelToFill(HWND hwnd)
{
    const short L = SheetOf(LBindex).lines.count;

    dialogDC = GetDC(hwnd);
    GetWindowRect(GetDlgItem(hwnd, MeasuredLine()), &rect);
    GetTextMetrics(dialogDC, &tm);
    SizeDisplayFont((short)(rect.right - rect.left), (short)(rect.bottom - rect.top), tm.tmHeight, MeasuredAcross());

    NwFont = CreateFontIndirect(&Displaylf);
    SysFont = SelectObject(dialogDC, NwFont);
    ReleaseDC(hwnd, dialogDC);
    dialogDC = 0;

    /* each line's font and character limit as the record gives them
       (MEMOREX's first line keeps the dialog's font); no limit is
       above the 42 characters the store takes of a line, so nothing
       typed is dropped without a word when storing */
    for (int j = 0; j < L; j++)
    {
        if (!LineKeepsPlainFont(LBindex, (short)j))
            SendDlgItemMessage(hwnd, IDC_FIRSTLINE + j, WM_SETFONT, (WPARAM)NwFont, FALSE);
        LimitLine(hwnd, IDC_FIRSTLINE + j, LineCharLimit(LBindex, (short)j));
    }

    GiveDisplayFont(hwnd);
}

/* The dialog was laid out again for a new client area: the display
   font follows the new size of the standard line, a chosen printer
   font the display font's height. The character limits stay. */
void RefitLabelFonts(HWND hwnd)
{
    if (NwFont == 0)
        return;
    const short L = SheetOf(LBindex).lines.count;
    LOGFONT before = Displaylf;
    RECT r;
    GetWindowRect(GetDlgItem(hwnd, MeasuredLine()), &r);
    HDC hdc = GetDC(hwnd);
    GetTextMetrics(hdc, &tm);
    ReleaseDC(hwnd, hdc);
    SizeDisplayFont((short)(r.right - r.left), (short)(r.bottom - r.top), tm.tmHeight, MeasuredAcross());
    if (std::memcmp(&before, &Displaylf, sizeof Displaylf) == 0)
        return;

    HFONT old = NwFont;
    NwFont = CreateFontIndirect(&Displaylf);
    if (LFont == 0)
        for (int j = 0; j < L; j++)
            if (!LineKeepsPlainFont(LBindex, (short)j))
                SendDlgItemMessage(hwnd, IDC_FIRSTLINE + j, WM_SETFONT, (WPARAM)NwFont, FALSE);
    GiveDisplayFont(hwnd);
    DeleteObject(old);
    if (LFont != 0)
        ResetLineFonts(hwnd);
}

/* Takes the line font off the lines and deletes it. */
static void DropLineFont(HWND hwnd)
{
    if (LFont == 0)
        return;
    const short L = SheetOf(LBindex).lines.count;
    for (int j = 0; j < L; j++)
        if (HWND line = GetDlgItem(hwnd, IDC_FIRSTLINE + j))
        {
            HDC hdc = GetDC(line);
            SelectObject(hdc, SFont);
            ReleaseDC(line, hdc);
        }
    DeleteObject(LFont);
    LFont = 0;
}

void ResetLineFonts(HWND hwnd)
{
    const short L = SheetOf(LBindex).lines.count;

    DropLineFont(hwnd);

    LRESULT FontPick = SendDlgItemMessage(hwnd, IDC_FONTLIST, CB_GETCURSEL, 0, 0);
    if (FontPick < 0 || FontPick / 4 >= NumOfFonts || LogFontPtr[FontPick / 4] == NULL)
        return;
    face = (short)(FontPick / 4);
    short subtype = (short)(FontPick % 4);   /* 0 regular, 1 bold, 2 italic, 3 italic bold */

    LOGFONT* lf = LogFontPtr[face];
    lf->lfWeight = (subtype == 1 || subtype == 3) ? FW_BOLD : FW_NORMAL;
    lf->lfItalic = (subtype == 2 || subtype == 3) ? 1 : 0;
    lf->lfHeight = Displaylf.lfHeight;
    lf->lfWidth = 0;
    lf->lfEscapement = 0;

    LFont = CreateFontIndirect(lf);
    for (int j = 0; j < L; j++)
        if (HWND line = GetDlgItem(hwnd, IDC_FIRSTLINE + j))
        {
            HDC hdc = GetDC(line);
            SFont = SelectObject(hdc, LFont);
            ReleaseDC(line, hdc);
            SendMessage(line, WM_SETFONT, (WPARAM)LFont, FALSE);
        }
    InvalidateRect(hwnd, NULL, FALSE);
}

void ReleaseLineFonts(HWND hwnd)
{
    if (NwFont != 0)
    {
        HDC hdc = GetDC(hwnd);
        SelectObject(hdc, SysFont);
        DeleteObject(NwFont);
        NwFont = 0;
        ReleaseDC(hwnd, hdc);
    }
    DropLineFont(hwnd);
}
