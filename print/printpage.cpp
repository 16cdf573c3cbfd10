/*-----------------------------------------------------------------
   printpage.cpp -- places every line of every filled label on the page

   The page is composed onto a printer device context by one
   procedure, ComposePage, whatever the context is for: the job of
   the editor's Print command, the job of the command line, or the
   preview of the Print dialog (printpreview.cpp). Every line is
   placed by PlaceLine, for the job and the preview alike: the
   fifteen by their columns and rows, a sheet given by lengths by
   each line's own lengths. PrintSheet is the job on a device context
   already set up; PrintPage sets one up with the Print dialog first.
  -----------------------------------------------------------------*/
#include "print/print.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "catalogue/catalogue.h"
#include "labels/labelstore.h"

const char szTooLong[] = "Your labels can't be printed. At least 1 line is too long. ";

/* The set the jobs print, for the PDF file's title. */
static std::string PrintedSetFile;

void SetPrintedSetFile(LPCSTR lpPath)
{
    PrintedSetFile = lpPath ? lpPath : "";
}

/* The title a PDF file of the sheet keeps: the set's file title (the
   program's name for labels saved in no set), an em dash and the
   sheet's name in capitals. The job's name stays "Print1: Printing",
   which the print queue shows. */
static void SetSheetTitle(HDC printerDC, short LabelChoice)
{
    char set[256];
    char title[sizeof set + 40];
    if (PrintedSetFile.empty() || GetFileTitle(PrintedSetFile.c_str(), set, sizeof set) != 0)
        snprintf(set, sizeof set, "%s", "Quenlo");
    std::string sheet = SheetOf(LabelChoice).name;
    for (char& c : sheet)
        c = (char)std::toupper((unsigned char)c);
    snprintf(title, sizeof title, "%s \x97 %s", set, sheet.c_str());   /* an em dash */
    SetDocumentInfo(printerDC, title, "Quenlo " QUENLO_VERSION);
}

/* Kept from one job to the next, as the job leaves them. */
static HFONT NFont = 0;
static HFONT OFont = 0;

/* The record printing uses when the printer had no fonts at start-up
   (a printer added later): the layer's default face, regular. */
static LOGFONT DefaultFont = { 0, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "" };

LOGFONT* PrintFontRecord(void)
{
    return (face >= 0 && face < NumOfFonts && LogFontPtr[face]) ? LogFontPtr[face] : &DefaultFont;
}

/* The line pitch sets the font: the full character cell is six
   tenths of it, and a line that is too wide shrinks in steps of a
   twentieth of the pitch until it fits. */
static void RemakeFont(HDC printerDC, LOGFONT* lf)
{
    SelectObject(printerDC, OFont);
    DeleteObject(NFont);
    NFont = CreateFontIndirect(lf);
    OFont = SelectObject(printerDC, NFont);
}

/* Counts[i][l] of a position the store holds, 0 for one it does not
   (a sheet larger than the store, or no store at all). */
static short LineCount(int i, int l)
{
    if (i >= StorePositions || l >= StoreLines || !Labelptrs[i] || !Counts[i])
        return 0;
    return Counts[i][l];
}

int DeviceLength(short LabelChoice, const PAGEMETRICS* pm, double length)
{
    const SHEETPAPER& p = SheetOf(LabelChoice).paper;
    const double side = static_cast<double>(p.width < p.length ? p.width : p.length);
    if (!(side > 0.0))
        return 0;
    return static_cast<int>(length * static_cast<double>(pm->pt.x) / side);
}

void PageMetrics(HDC printerDC, short LabelChoice, PAGEMETRICS* pm)
{
    /* the paper's short side scales every length, across and down
       alike; in landscape that side is the page's height */
    pm->pt.x = pm->pt.y = pm->offpt.x = pm->offpt.y = 0;
    Escape(printerDC, GETPHYSPAGESIZE, 0, NULL, &pm->pt);
    Escape(printerDC, GETPRINTINGOFFSET, 0, NULL, &pm->offpt);
    const SHEET& s = SheetOf(LabelChoice);
    if (s.byLength)
    {
        if (pm->pt.y < pm->pt.x)
            pm->pt.x = pm->pt.y;
        /* the first line's pitch and width stand for the sheet's */
        const SHEETLINEPLACE first = PlaceFormLine(s, 0, 0, 0);
        pm->NLD = (short)DeviceLength(LabelChoice, pm, first.pitch);
        pm->CH = (short)TruncMul(pm->NLD, 0.6f);
        pm->LabelWidth = (short)DeviceLength(LabelChoice, pm, first.width);
        return;
    }
    if (s.paper.orientation == ORIENT_LANDSCAPE)
        pm->pt.x = pm->pt.y;

    /* the line pitch, the full cell, the standard width */
    pm->NLD = (short)TruncMul(pm->pt.x, s.lines.pitch);
    pm->CH = (short)TruncMul(pm->NLD, 0.6f);
    pm->LabelWidth = (short)TruncMul(pm->pt.x, s.lines.width);
}

void SelectPrintFont(HDC printerDC, short LabelChoice, const PAGEMETRICS* pm)
{
    LOGFONT* lf = PrintFontRecord();
    lf->lfHeight = pm->CH;
    /* the first line's turn, row 0's first line */
    lf->lfEscapement = UpsideDown(LabelChoice, 0, 0) ? 1800 : 0;
    NFont = CreateFontIndirect(lf);
    OFont = SelectObject(printerDC, NFont);
}

void ReleasePrintFont(HDC printerDC)
{
    SelectObject(printerDC, OFont);
    DeleteObject(NFont);
}

void SheetColumnsRows(short LabelChoice, const PAGEMETRICS* pm, BOOL bOnPaper, int Xs[], int Ys[])
{
    /* only the first column and row are kept on the paper's
       printable side; the others build on them */
    const SHEETGRID& g = SheetOf(LabelChoice).grid;
    int offx = bOnPaper ? 0 : pm->offpt.x;
    int offy = bOnPaper ? 0 : pm->offpt.y;
    Xs[0] = (short)TruncMulAdd(pm->pt.x, g.left, -offx);
    Ys[0] = (short)TruncMulAdd(pm->pt.x, g.top, -(offy + pm->CH));
    if (!bOnPaper)
    {
        if (Xs[0] < 0)
            Xs[0] = 0;
        if (Ys[0] < 0)
            Ys[0] = 0;
    }
    for (int k = 1; k < g.columns; k++)
        Xs[k] = (short)TruncMulAdd(pm->pt.x, g.across, Xs[k - 1]);
    for (int k = 1; k < g.rows; k++)
        Ys[k] = (short)TruncMulAdd(pm->pt.x, g.down, Ys[k - 1]);
}

POINT LineOrigin(short LabelChoice, const PAGEMETRICS* pm, const int Xs[], const int Ys[],
                 short r, short c, short l, short LabelWidth, BOOL bTurned)
{
    /* a turned line's reference point is its right-hand end; the
       text runs left and up from it, from where the record puts it:
       a fraction of the paper's short side or of the line's own
       width from the column's edge, half a pitch lower, or climbing
       from the row's first line */
    const SHEETTURN& t = SheetOf(LabelChoice).turn;
    POINT p;
    p.x = Xs[c];
    p.y = Ys[r] + pm->NLD * l;
    if (bTurned)
    {
        if (t.base == TURN_OFPAPER)
            p.x = Xs[c] + TruncMul(pm->pt.x, t.fraction);
        else if (t.base == TURN_OFWIDTH)
            p.x = Xs[c] + TruncMul(LabelWidth, t.fraction);
        if (t.climbs)
            p.y = Ys[r] - pm->NLD * l;
        else if (t.halfPitch)
            p.y += pm->NLD / 2;
    }
    return p;
}

PREVIEWBOX LineBox(short LabelChoice, const PAGEMETRICS* pm, POINT at, short r, short c, short l,
                   short LabelWidth, BOOL bTurned)
{
    /* the full cell at the line's place, as wide as the line may be;
       a turned line's box ends at its reference point */
    PREVIEWBOX box;
    box.row = r;
    box.column = c;
    box.line = l;
    box.position = (short)(r * SheetOf(LabelChoice).grid.columns + c + 1);
    if (bTurned)
        SetRect(&box.rc, at.x - LabelWidth, at.y - pm->CH, at.x, at.y);
    else
        SetRect(&box.rc, at.x, at.y, at.x + LabelWidth, at.y + pm->CH);
    return box;
}

/* A sheet given by lengths: each line's edges are its lengths scaled
   to the device, each truncated once, less the printable area's
   offset and moved as one by the clamp of the first label */
static LINEPLACE PlaceFormLineOn(const SHEETPLAN* plan, short r, short c, short l)
{
    const short k = plan->LabelChoice;
    const PAGEMETRICS* pm = plan->pm;
    const SHEETLINEPLACE f = PlaceFormLine(SheetOf(k), r, c, l);
    LINEPLACE p;
    p.NLD = (short)DeviceLength(k, pm, f.pitch);
    p.CH = (short)TruncMul(p.NLD, 0.6f);
    const int left = DeviceLength(k, pm, f.left) + plan->dx;
    const int right = DeviceLength(k, pm, f.left + f.width) + plan->dx;
    const int bottom = DeviceLength(k, pm, f.bottom) + plan->dy;
    p.width = (short)(right - left);
    p.turned = f.turned;
    SetRect(&p.box, left, bottom - p.CH, right, bottom);
    /* a turned line's reference point is the lower right corner of
       the box it would fill upright: the text runs left and up */
    p.at.x = f.turned ? right : left;
    p.at.y = f.turned ? bottom : bottom - p.CH;
    return p;
}

void PlanSheet(short LabelChoice, const PAGEMETRICS* pm, BOOL bOnPaper, SHEETPLAN* plan)
{
    const SHEET& s = SheetOf(LabelChoice);
    plan->LabelChoice = LabelChoice;
    plan->pm = pm;
    plan->bOnPaper = bOnPaper;
    plan->dx = plan->dy = 0;
    if (!s.byLength)
    {
        SheetColumnsRows(LabelChoice, pm, bOnPaper, plan->Xs, plan->Ys);
        return;
    }
    if (bOnPaper)
        return;

    /* as printed: less the offset, and the first label's lines kept
       on the printable side as the fifteen's first column and row
       are; every other label follows it */
    plan->dx = -pm->offpt.x;
    plan->dy = -pm->offpt.y;
    int left = 0, top = 0;
    for (short l = 0; l < s.lines.count; l++)
    {
        const LINEPLACE p = PlaceFormLineOn(plan, 0, 0, l);
        if (l == 0 || p.box.left < left)
            left = p.box.left;
        if (l == 0 || p.box.top < top)
            top = p.box.top;
    }
    if (left < 0)
        plan->dx -= left;
    if (top < 0)
        plan->dy -= top;
}

LINEPLACE PlaceLine(const SHEETPLAN* plan, short r, short c, short l)
{
    const short k = plan->LabelChoice;
    if (SheetOf(k).byLength)
        return PlaceFormLineOn(plan, r, c, l);

    /* the fifteen: the columns and rows, the line's own width limit,
       the turn by the one rule */
    const PAGEMETRICS* pm = plan->pm;
    LINEPLACE p;
    p.NLD = pm->NLD;
    p.CH = (short)TruncMul(pm->NLD, 0.6f);
    p.width = (short)TruncMul(pm->pt.x, LineWidthLimit(k, l));
    p.turned = UpsideDown(k, r, l);
    p.at = LineOrigin(k, pm, plan->Xs, plan->Ys, r, c, l, p.width, p.turned);
    p.box = LineBox(k, pm, p.at, r, c, l, p.width, p.turned).rc;
    return p;
}

int ComposePage(HDC printerDC, short LabelChoice, const PAGEMETRICS* pm, BOOL bWholePage)
{
    const SHEET& s = SheetOf(LabelChoice);
    SHEETPLAN plan;
    short   r, c, l, i, inx, w, n;
    BOOL    willfit;
    DWORD   LineExt;
    LOGFONT* lf = PrintFontRecord();
    int     tooLong = 0;

    PlanSheet(LabelChoice, pm, FALSE, &plan);

    /* the labels row by row, each row from the left */
    i = 0;
    inx = 0;
    for (r = 0; r < s.grid.rows; r++)
    {
        for (c = 0; c < s.grid.columns; c++)
        {
            for (l = 0; l < s.lines.count; l++)
            {
                if (LineCount(i, 0) == 0)
                    break;   /* an empty position prints nothing, but counts */

                /* every line placed and turned or not by the one rule */
                const LINEPLACE place = PlaceLine(&plan, r, c, l);
                lf->lfEscapement = place.turned ? 1800 : 0;

                willfit = FALSE;
                /* the store keeps 1 to 42 characters a line; a count
                   beyond bfr or the label's buffer is cut short */
                n = LineCount(i, l);
                if (n > (short)sizeof bfr - 1)
                    n = (short)sizeof bfr - 1;
                if (n > StoreLines * MAXCHARS - inx)
                    n = (short)(StoreLines * MAXCHARS - inx);
                if (n < 0)
                    n = 0;
                std::memset(bfr, 0, sizeof bfr);
                std::memcpy(bfr, Labelptrs[i] + inx, (size_t)n);

                /* every line starts at full size, its own pitch's */
                lf->lfHeight = place.CH;
                lf->lfWidth = 0;
                RemakeFont(printerDC, lf);

                for (w = 0; w < 6; w++)
                {
                    LineExt = GetTextExtent(printerDC, bfr, n);
                    if ((int)LOWORD(LineExt) <= place.width)
                    {
                        willfit = TRUE;
                        break;
                    }
                    lf->lfHeight = (short)(place.NLD * ((double)0.55f - w * (double)0.05f));
                    lf->lfWidth = 0;
                    RemakeFont(printerDC, lf);
                }

                if (!willfit)
                {
                    /* a job stops here; a preview marks the line and
                       shows the rest of the page */
                    tooLong++;
                    if (!bWholePage)
                        return tooLong;
                    PREVIEWBOX box;
                    box.row = r;
                    box.column = c;
                    box.line = l;
                    box.position = (short)(r * s.grid.columns + c + 1);
                    box.rc = place.box;
                    Escape(printerDC, PREVIEWTOOLONG, (int)sizeof box, (LPCSTR)&box, NULL);
                }

                TextOut(printerDC, (short)place.at.x, (short)place.at.y, bfr, n);
                inx += n;
            }
            inx = 0;
            i += 1;
        }
        /* after a turned row the record is upright again, printed or
           not */
        if (!s.byLength && s.turn.row == r)
            lf->lfEscapement = 0;
    }
    return tooLong;
}

int PrintSheet(HWND hwnd, HDC printerDC, short LabelChoice)
{
    PAGEMETRICS pm;
    BOOL    bSuccess;
    BOOL    bFrame = hwnd != 0;
    int     result = SHEET_PRINTED;

    /* the job's frame: editor disabled, cancel dialog */
    if (bFrame)
        StartPtrDialogs(hwnd, printerDC);
    bSuccess = TRUE;
    bUserAbort = FALSE;

    PageMetrics(printerDC, LabelChoice, &pm);
    SelectPrintFont(printerDC, LabelChoice, &pm);

    SetSheetTitle(printerDC, LabelChoice);
    if (Escape(printerDC, STARTDOC, 16, "Print1: Printing", NULL) < 0)
    {
        bSuccess = FALSE;
        result = SHEET_NOTSENT;
    }

    if (ComposePage(printerDC, LabelChoice, &pm, FALSE) > 0)
    {
        if (bFrame)
            MessageBox(hwnd, szTooLong, "PRINT", MB_OK);
        Escape(printerDC, ABORTDOC, 0, NULL, NULL);
        bSuccess = FALSE;
        result = SHEET_TOOLONG;
        goto Close;
    }

    /* the page goes out */
    if (Escape(printerDC, NEWFRAME, 0, NULL, NULL) < 0)
        bSuccess = FALSE;
    if (bSuccess && Escape(printerDC, ENDDOC, 0, NULL, NULL) < 0)
        bSuccess = FALSE;   /* the page could not be sent after all */
    if (!bSuccess && result == SHEET_PRINTED)
        result = SHEET_NOTSENT;

Close:
    /* the frame closes; the cancel dialog is gone already when the
       user cancelled */
    if (bFrame && !bUserAbort)
    {
        EnableWindow(hwnd, TRUE);
        DestroyWindow(hDlgPrint);
    }
    ReleasePrintFont(printerDC);
    if (bFrame)
    {
        FreeProcInstance(lpfnPrintDlgProc);
        FreeProcInstance(lpfnAbortProc);
    }
    DeleteDC(printerDC);

    if (bUserAbort)
        return SHEET_CANCELLED;
    return bSuccess ? SHEET_PRINTED : result;
}

int PrintPage(HWND hwnd, short LabelChoice)
{
    HDC printerDC;

    if (LabelChoice < 0 || LabelChoice >= NumSheets())
        return 0;

    /* the layout's paper, set up and confirmed; the Print dialog can
       show the page as it will come out */
    SetPrintPreview(PREVIEWPROC, (LPARAM)LabelChoice);
    const SHEETPAPER& paper = SheetOf(LabelChoice).paper;
    printerDC = PaperSetUp(hwnd, paper.orientation, paper.code, PaperTenths(paper.width), PaperTenths(paper.length));
    SetPrintPreview(NULL, 0);
    if (!printerDC)
        return 0;

    return PrintSheet(hwnd, printerDC, LabelChoice) == SHEET_PRINTED;
}
