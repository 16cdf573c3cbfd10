/*-----------------------------------------------------------------
   printpage.cpp -- places every line of every filled label on the page

   The page is composed onto a printer device context by one
   procedure, ComposePage, whatever the context is for: the job of
   the editor's Print command, the job of the command line, or the
   preview of the Print dialog (printpreview.cpp). PrintSheet is the
   job on a device context already set up; PrintPage sets one up
   with the Print dialog first.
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

void PageMetrics(HDC printerDC, short LabelChoice, PAGEMETRICS* pm)
{
    /* the 8.5-inch side of the paper scales every length, across
       and down alike; in landscape that side is the page's height */
    pm->pt.x = pm->pt.y = pm->offpt.x = pm->offpt.y = 0;
    Escape(printerDC, GETPHYSPAGESIZE, 0, NULL, &pm->pt);
    Escape(printerDC, GETPRINTINGOFFSET, 0, NULL, &pm->offpt);
    const SHEET& s = SheetOf(LabelChoice);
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

int ComposePage(HDC printerDC, short LabelChoice, const PAGEMETRICS* pm, BOOL bWholePage)
{
    const SHEET& s = SheetOf(LabelChoice);
    int     Xs[MAXSHEETCOLUMNS], Ys[MAXSHEETROWS];
    short   r, c, l, i, inx, w, n;
    short   NLD = pm->NLD, LabelWidth = pm->LabelWidth;
    BOOL    willfit;
    DWORD   LineExt;
    LOGFONT* lf = PrintFontRecord();
    int     tooLong = 0;

    SheetColumnsRows(LabelChoice, pm, FALSE, Xs, Ys);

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

                /* every line turned or not by the one rule */
                lf->lfEscapement = UpsideDown(LabelChoice, r, l) ? 1800 : 0;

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

                /* every line starts at full size */
                lf->lfHeight = (short)TruncMul(NLD, 0.6f);
                lf->lfWidth = 0;
                RemakeFont(printerDC, lf);

                for (w = 0; w < 6; w++)
                {
                    LabelWidth = (short)TruncMul(pm->pt.x, LineWidthLimit(LabelChoice, l));
                    LineExt = GetTextExtent(printerDC, bfr, n);
                    if ((int)LOWORD(LineExt) <= LabelWidth)
                    {
                        willfit = TRUE;
                        break;
                    }
                    lf->lfHeight = (short)(NLD * ((double)0.55f - w * (double)0.05f));
                    lf->lfWidth = 0;
                    RemakeFont(printerDC, lf);
                }

                POINT at = LineOrigin(LabelChoice, pm, Xs, Ys, r, c, l, LabelWidth, lf->lfEscapement == 1800);
                if (!willfit)
                {
                    /* a job stops here; a preview marks the line and
                       shows the rest of the page */
                    tooLong++;
                    if (!bWholePage)
                        return tooLong;
                    PREVIEWBOX box = LineBox(LabelChoice, pm, at, r, c, l, LabelWidth, lf->lfEscapement == 1800);
                    Escape(printerDC, PREVIEWTOOLONG, (int)sizeof box, (LPCSTR)&box, NULL);
                }

                TextOut(printerDC, (short)at.x, (short)at.y, bfr, n);
                inx += n;
            }
            inx = 0;
            i += 1;
        }
        /* after a turned row the record is upright again, printed or
           not */
        if (s.turn.row == r)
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
    printerDC = PaperSetUp(hwnd, SheetOf(LabelChoice).paper.orientation, SheetOf(LabelChoice).paper.code);
    SetPrintPreview(NULL, 0);
    if (!printerDC)
        return 0;

    return PrintSheet(hwnd, printerDC, LabelChoice) == SHEET_PRINTED;
}
