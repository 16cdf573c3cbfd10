/*-----------------------------------------------------------------
   printpreview.cpp -- the sheet as the Print dialog previews it: the
                       page composed as the job composes it, the
                       writing area of every label position outlined
                       where the sheet's labels are on the paper
  -----------------------------------------------------------------*/
#include "print/print.h"

#include <cstring>

#include "catalogue/catalogue.h"

/* The outlines stand where the sheet's record puts the labels on the
   paper: no printable area keeps them on the page, no alignment
   moves them, so that a printer's shift of the text shows against
   them. Every position is outlined, filled or not. */
static void OutlineSheet(HDC hdcPreview, short LabelChoice, const PAGEMETRICS* pm)
{
    const SHEET& s = SheetOf(LabelChoice);
    int Xs[MAXSHEETCOLUMNS], Ys[MAXSHEETROWS];

    SheetColumnsRows(LabelChoice, pm, TRUE, Xs, Ys);
    for (short r = 0; r < s.grid.rows; r++)
        for (short c = 0; c < s.grid.columns; c++)
            for (short l = 0; l < s.lines.count; l++)
            {
                short width = (short)TruncMul(pm->pt.x, LineWidthLimit(LabelChoice, l));
                BOOL turned = UpsideDown(LabelChoice, r, l);
                POINT at = LineOrigin(LabelChoice, pm, Xs, Ys, r, c, l, width, turned);
                PREVIEWBOX box = LineBox(LabelChoice, pm, at, r, c, l, width, turned);
                Escape(hdcPreview, PREVIEWOUTLINE, (int)sizeof box, (LPCSTR)&box, NULL);
            }
}

int PREVIEWPROC(HDC hdcPreview, LPARAM lParam)
{
    short LabelChoice = (short)lParam;
    PAGEMETRICS pm;
    LOGFONT* lf;
    LOGFONT kept;
    int tooLong;

    if (LabelChoice < 0 || LabelChoice >= NumSheets())
        return 0;

    /* a preview changes nothing: the record the job writes into is
       given back as it was */
    lf = PrintFontRecord();
    std::memcpy(&kept, lf, sizeof kept);

    PageMetrics(hdcPreview, LabelChoice, &pm);
    SelectPrintFont(hdcPreview, LabelChoice, &pm);
    tooLong = ComposePage(hdcPreview, LabelChoice, &pm, TRUE);
    ReleasePrintFont(hdcPreview);
    OutlineSheet(hdcPreview, LabelChoice, &pm);
    if (tooLong > 0)
        Escape(hdcPreview, PREVIEWNOTE, (int)std::strlen(szTooLong), szTooLong, NULL);

    std::memcpy(lf, &kept, sizeof kept);
    return tooLong;
}
