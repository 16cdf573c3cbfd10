/*-----------------------------------------------------------------
   printpreview.cpp -- the sheet as the Print dialog previews it: the
                       page composed as the job composes it, the
                       writing area of every label position outlined
                       where the sheet's labels are on the paper, and
                       each label's edge where the sheet gives it
  -----------------------------------------------------------------*/
#include "print/print.h"

#include <cstring>

#include "catalogue/catalogue.h"

/* The outlines stand where the sheet's record puts the labels on the
   paper: no printable area keeps them on the page, no alignment
   moves them, so that a printer's shift of the text shows against
   them. Every position is outlined, filled or not: each line's
   writing area, and for a sheet given by lengths each label's edge
   with its rounded corners. */
static void OutlineSheet(HDC hdcPreview, short LabelChoice, const PAGEMETRICS* pm)
{
    const SHEET& s = SheetOf(LabelChoice);
    SHEETPLAN plan;

    PlanSheet(LabelChoice, pm, TRUE, &plan);
    for (short r = 0; r < s.grid.rows; r++)
        for (short c = 0; c < s.grid.columns; c++)
        {
            const short position = (short)(r * s.grid.columns + c + 1);
            for (short l = 0; l < s.lines.count; l++)
            {
                const LINEPLACE place = PlaceLine(&plan, r, c, l);
                PREVIEWBOX box;
                box.row = r;
                box.column = c;
                box.line = l;
                box.position = position;
                box.rc = place.box;
                Escape(hdcPreview, PREVIEWOUTLINE, (int)sizeof box, (LPCSTR)&box, NULL);
            }
            if (s.byLength)
            {
                const SHEETFORM& f = s.form;
                const double left = f.left + c * f.across, top = f.top + r * f.down;
                PREVIEWLABEL label;
                label.row = r;
                label.column = c;
                label.position = position;
                label.corner = (short)DeviceLength(LabelChoice, pm, f.corner);
                SetRect(&label.rc, DeviceLength(LabelChoice, pm, left), DeviceLength(LabelChoice, pm, top),
                        DeviceLength(LabelChoice, pm, left + f.labelWidth),
                        DeviceLength(LabelChoice, pm, top + f.labelHeight));
                Escape(hdcPreview, PREVIEWEDGE, (int)sizeof label, (LPCSTR)&label, NULL);
            }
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
