/*-----------------------------------------------------------------
   printpage.cpp -- places every line of every filled label on the page
  -----------------------------------------------------------------*/
#include "print/print.h"

#include <cstring>

#include "catalogue/catalogue.h"
#include "labels/labelstore.h"

/* Kept from one job to the next, as the job leaves them. */
static HFONT NFont = 0;
static HFONT OFont = 0;

/* The record printing uses when the printer had no fonts at start-up
   (a printer added later): the layer's default face, regular. */
static LOGFONT DefaultFont = { 0, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "" };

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

int PrintPage(HWND hwnd, short LabelChoice)
{
    short   orientation, size;
    POINT   pt, offpt;
    short   NLD, CH, LabelWidth;
    short   Xs[5], Ys[5];
    short   r, c, l, i, inx, w, n;
    BOOL    willfit, bSuccess;
    DWORD   LineExt;
    LOGFONT* lf;
    HDC     printerDC;
    int     x, y;

    if (LabelChoice < 0 || LabelChoice >= NUMLAYOUTS)
        return 0;

    /* the layout's paper, set up and confirmed */
    orientation = Orientation[LabelChoice];
    size = PaperSize[LabelChoice];
    printerDC = PaperSetUp(hwnd, orientation, size);
    if (!printerDC)
        return 0;

    /* the job's frame: editor disabled, cancel dialog */
    StartPtrDialogs(hwnd, printerDC);
    bSuccess = TRUE;
    bUserAbort = FALSE;

    /* the 8.5-inch side of the paper scales every length, across
       and down alike; in landscape that side is the page's height */
    pt.x = pt.y = offpt.x = offpt.y = 0;
    Escape(printerDC, GETPHYSPAGESIZE, 0, NULL, &pt);
    Escape(printerDC, GETPRINTINGOFFSET, 0, NULL, &offpt);
    if (orientation == ORIENT_LANDSCAPE)
        pt.x = pt.y;

    /* the line pitch, the full cell, the standard width */
    NLD = (short)TruncMul(pt.x, ToNextLineF[LabelChoice]);
    CH = (short)TruncMul(NLD, 0.6f);
    LabelWidth = (short)TruncMul(pt.x, LineLimit[LabelChoice]);

    /* the chosen family, or the default record when there is none */
    lf = (face >= 0 && face < NumOfFonts && LogFontPtr[face]) ? LogFontPtr[face] : &DefaultFont;
    lf->lfHeight = CH;
    lf->lfEscapement = TurnedRow[LabelChoice] == 0 ? 1800 : 0;
    NFont = CreateFontIndirect(lf);
    OFont = SelectObject(printerDC, NFont);

    if (Escape(printerDC, STARTDOC, 16, "Print1: Printing", NULL) < 0)
        bSuccess = FALSE;

    /* only the first column and row are kept on the paper's
       printable side; the others build on them */
    Xs[0] = (short)TruncMulAdd(pt.x, LeftM1[LabelChoice], -offpt.x);
    if (Xs[0] < 0)
        Xs[0] = 0;
    Ys[0] = (short)TruncMulAdd(pt.x, TopToL1F[LabelChoice], -(offpt.y + CH));
    if (Ys[0] < 0)
        Ys[0] = 0;
    for (int k = 1; k < 5; k++)
    {
        Xs[k] = (short)TruncMulAdd(pt.x, NextLeft[LabelChoice], Xs[k - 1]);
        Ys[k] = (short)TruncMulAdd(pt.x, NextFirstLine[LabelChoice], Ys[k - 1]);
    }

    /* the labels row by row, each row from the left */
    i = 0;
    inx = 0;
    for (r = 0; r < Nrows[LabelChoice]; r++)
    {
        for (c = 0; c < Ncols[LabelChoice]; c++)
        {
            for (l = 0; l < NumFullSpaces[LabelChoice]; l++)
            {
                if (LineCount(i, 0) == 0)
                    break;   /* an empty position prints nothing, but counts */

                /* lines turned one by one; a turned row is the record's
                   own escapement until the row is done */
                if (TurnedFrom[LabelChoice] >= 0)
                    lf->lfEscapement = l >= TurnedFrom[LabelChoice] ? 1800 : 0;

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
                    LabelWidth = (short)TruncMul(pt.x, LineWidthLimit(LabelChoice, l));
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

                if (!willfit)
                {
                    MessageBox(hwnd, "Your labels can't be printed. At least 1 line is too long. ", "PRINT", MB_OK);
                    Escape(printerDC, ABORTDOC, 0, NULL, NULL);
                    bSuccess = FALSE;
                    goto Close;
                }

                /* a turned line's reference point is its right-hand
                   end; the text runs left and up from it */
                x = Xs[c];
                y = Ys[r] + NLD * l;
                if (lf->lfEscapement == 1800)
                {
                    switch (LabelChoice)
                    {
                    case IndxBASF:
                    case IndxMGM:      x = Xs[c] + TruncMul(pt.x, 0.2794f); y = Ys[r] - NLD * l; break;
                    case IndxVERBATIM: x = Xs[c] + TruncMul(pt.x, 0.2647f); break;
                    case IndxBONUS:    x = Xs[c] + TruncMul(LabelWidth, 0.9f); break;
                    case IndxMEMOREX:  x = Xs[c] + TruncMul(LabelWidth, 0.95f); y += NLD / 2; break;
                    case IndxKODAK:    x = Xs[c] + TruncMul(pt.x, 0.25f); break;
                    }
                }
                TextOut(printerDC, (short)x, (short)y, bfr, n);
                inx += n;
            }
            inx = 0;
            i += 1;
        }
        if (TurnedRow[LabelChoice] >= 0)
            lf->lfEscapement = 0;
    }

    /* the page goes out */
    if (Escape(printerDC, NEWFRAME, 0, NULL, NULL) < 0)
        bSuccess = FALSE;
    if (bSuccess && Escape(printerDC, ENDDOC, 0, NULL, NULL) < 0)
        bSuccess = FALSE;   /* the page could not be sent after all */

Close:
    /* the frame closes; the cancel dialog is gone already when the
       user cancelled */
    if (!bUserAbort)
    {
        EnableWindow(hwnd, TRUE);
        DestroyWindow(hDlgPrint);
    }
    SelectObject(printerDC, OFont);
    DeleteObject(NFont);
    FreeProcInstance(lpfnPrintDlgProc);
    FreeProcInstance(lpfnAbortProc);
    DeleteDC(printerDC);

    return bSuccess && !bUserAbort;
}
