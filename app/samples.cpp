/*-----------------------------------------------------------------
   samples.cpp -- the main window's painting: SAMPLE ONE, one label
                  of the chosen sheet drawn large, and SAMPLE TWO,
                  the sheet as a grid of small squares, each as the
                  sheet's record describes it; a sheet given by its
                  lengths draws its label and its paper in proportion

   Only lines, outlines and fills; the headings are static controls.
   Every product with a fraction is formed exactly and truncated
   toward zero, a sum inside the same expression included
   (TruncMulAdd); every "/" between integers truncates.
  -----------------------------------------------------------------*/
#include "app/quenlo2s.h"

#include "catalogue/catalogue.h"

/* Program-wide for the painting only */
static HPEN  RedPen, BluePen, SysPen;
static short topL;

static void Line(HDC hdc, int x1, int y1, int x2, int y2)
{
    MoveTo(hdc, x1, y1);
    LineTo(hdc, x2, y2);
}

static void Fill(HDC hdc, int l, int t, int r, int b, HBRUSH hbr)
{
    RECT R;
    SetRect(&R, l, t, r, b);
    FillRect(hdc, &R, hbr);
}

static void SampleOne(HDC PaintDC, const SAMPLEONE& one, short DSide)
{
    HBRUSH White = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));

    /* SAMPLE ONE: one label, drawn in red in its approximate proportions.
       First, where its shaded area starts */
    short ShadeTopY = Sample1Y;
    if (one.shadeAt == SHADE_ATBOTTOM)
        ShadeTopY = Sample1Y + DSide - topL;
    else if (one.shadeAt == SHADE_RAISED)
        ShadeTopY = TruncMulAdd(DSide, -one.rise, Sample1Y + DSide);
    x = Sample1X;
    y = Sample1Y;

    /* the shaded area, for the labels that have one */
    if (one.shaded > 0)
        Fill(PaintDC, Sample1X, ShadeTopY, Sample1X + Side, ShadeTopY + topL, RedBrush);

    /* a white cut-out, for the labels whose band is broken */
    if (one.cutWidth > 0)
        Fill(PaintDC, Sample1X, TruncMulAdd(topL, one.cutTop, ShadeTopY),
             TruncMulAdd(Side, one.cutWidth, Sample1X), TruncMulAdd(topL, one.cutBottom, ShadeTopY), White);

    /* the writing lines' spacing, from the label's proportions */
    short FlLength = TruncMul(DSide, one.firstLine);
    short LSpace   = TruncMul(DSide, one.lineSpace);
    short numlines = one.lines;
    short bottomL  = TruncMul(DSide, one.bottomLine);

    /* a top edge where the label does not begin with its shaded area */
    if (one.topEdge)
        Line(PaintDC, x, y, x + Side, y);

    /* the writing lines */
    Line(PaintDC, x, y + FlLength, x + Side, y + FlLength);
    y = y + FlLength;
    for (int k = 1; k < numlines; ++k)
    {
        Line(PaintDC, x, y + LSpace, x + Side, y + LSpace);
        y = y + LSpace;
    }

    /* bottom, left and right edges (drawn upward): below a shaded area
       at the bottom, at the label's height under a raised one, else
       below the last line */
    if (one.shadeAt == SHADE_ATBOTTOM)
        y = ShadeTopY + topL;
    else if (one.shadeAt == SHADE_RAISED)
        y = Sample1Y + DSide;
    else
        y = y + bottomL;
    Line(PaintDC, x, y, x + Side, y);
    Line(PaintDC, x, y, x, Sample1Y);
    Line(PaintDC, x + Side, y, x + Side, Sample1Y);

    /* MEMOREX's verticals, from the first line down to the shaded area */
    if (one.verticals)
    {
        x = Sample1X + LSpace / 2;
        for (int j = 0; j <= 15; ++j)
            Line(PaintDC, x + j * LSpace, Sample1Y + FlLength, x + j * LSpace, ShadeTopY);
    }
}

static void SampleTwo(HWND hwnd, HDC PaintDC, const SAMPLETWO& two, float top)
{
    HBRUSH White = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));

    /* SAMPLE TWO: the whole sheet in blue, a square for each label.
       First the geometry: the squares' size and spacing */
    x = 2 * third + two.indent * tm.tmAveCharWidth;
    y = Sample1Y;
    short num = two.rows;

    short LabW = TruncMul(samp2W, two.size);

    /* the sheet's lowest row from the window's client area, not the
       screen: a menu bar, a frame or a panel never hides its end */
    RECT client;
    GetClientRect(hwnd, &client);
    short by  = static_cast<short>(client.bottom - 4 * tm.tmHeight);
    short bmL = (by - y) / num;
    if (bmL < LabW)
        LabW = bmL;

    short spacB  = TruncMul(samp2W, 0.05f);
    short shaded = TruncMul(LabW, 0.25f);
    short lineSp = TruncMul(LabW, two.lineSpace);

    short cols = two.columns;

    auto left = [&](int c) { return x + c * LabW + c * spacB; };
    auto topOf = [&](int r) { return y + r * LabW + 2 * r; };

    /* the squares */
    for (int r = 0; r < num; ++r)
        for (int c = 0; c < cols; ++c)
            Rectangle(PaintDC, left(c), topOf(r), left(c) + LabW, topOf(r) + LabW);

    if (!two.sideways)
    {
        /* upright labels: the shaded bands */
        for (int r = 0; r < num; ++r)
            for (int c = 0; c < cols; ++c)
            {
                int t = topOf(r), l = left(c), rr = left(c) + LabW;
                switch (two.band)
                {
                case BAND_SPLIT:
                    Fill(PaintDC, l, t, rr, t + (shaded / 10) * 3, BlueBrush);
                    Fill(PaintDC, l, t + (shaded / 10) * 9, rr, t + shaded, BlueBrush);
                    break;
                case BAND_MIDANDFOOT:
                    Fill(PaintDC, l, t + 5 * lineSp, rr, t + 6 * lineSp, BlueBrush);
                    Fill(PaintDC, l, t + LabW - lineSp / 2, rr, t + LabW, BlueBrush);
                    break;
                case BAND_ATBOTTOM:
                    Fill(PaintDC, l, t + LabW - shaded, rr, t + LabW, BlueBrush);
                    break;
                case BAND_AFTERFOUR:
                    Fill(PaintDC, l, t + 4 * lineSp, rr, t + 4 * lineSp + shaded, BlueBrush);
                    break;
                default:
                    Fill(PaintDC, l, t, rr, t + shaded, BlueBrush);
                    break;
                }
            }

        /* some start their lines at the square's top */
        if (two.linesFromTop)
            shaded = 0;

        /* four lines in each square */
        for (int r = 0; r < num; ++r)
            for (int c = 0; c < cols; ++c)
                for (int k = 0; k <= 3; ++k)
                {
                    int ly = topOf(r) + shaded + lineSp + k * lineSp;
                    Line(PaintDC, left(c), ly, left(c) + LabW, ly);
                }
        return;
    }

    /* sideways labels: the shaded strips of the two squares of each
       row, each on the side the record gives, with a white cut */
    if (top > 0)
        for (int r = 0; r < num; ++r)
        {
            int t = topOf(r);
            if (!two.firstStripRight)
                Fill(PaintDC, x, t, x + shaded, t + LabW, BlueBrush);
            else
                Fill(PaintDC, x + LabW - shaded, t, x + LabW, t + LabW, BlueBrush);
            if (two.stripCut)
                Fill(PaintDC, TruncMulAdd(shaded, 0.4f, x + LabW - shaded), t + 1,
                     TruncMulAdd(shaded, 0.75f, x + LabW - shaded), t + LabW - 1, White);
            if (two.secondStripRight)
                Fill(PaintDC, x + 2 * LabW + spacB - shaded, t, x + 2 * LabW + spacB, t + LabW, BlueBrush);
            else
                Fill(PaintDC, x + LabW + spacB, t, x + LabW + spacB + shaded, t + LabW, BlueBrush);
            if (two.stripCut)
                Fill(PaintDC, TruncMulAdd(shaded, 0.4f, x + 2 * LabW + spacB - shaded), t + 1,
                     TruncMulAdd(shaded, 0.75f, x + 2 * LabW + spacB - shaded), t + LabW - 1, White);
        }

    /* with no shaded area the lines start at the square's edge */
    if (top == 0)
        shaded = 0;

    /* vertical lines running away from each strip */
    for (int j = 0; j < num; ++j)
    {
        int t = topOf(j);
        for (int k = 0; k < two.lines; ++k)
        {
            int X = !two.firstStripRight ? x + shaded + lineSp + k * lineSp
                                         : x + LabW - shaded - lineSp - k * lineSp;
            Line(PaintDC, X, t, X, t + LabW);
            X = two.secondStripRight ? x + 2 * LabW + spacB - shaded - lineSp - k * lineSp
                                     : x + LabW + spacB + shaded + lineSp + k * lineSp;
            Line(PaintDC, X, t, X, t + LabW);
        }
    }
}

/* SAMPLE ONE of a sheet given by lengths: its label in red in its
   true proportions, as large as SAMPLE ONE's square allows: the
   fold-over strip filled, each line drawn at its cell's bottom as
   wide as it may be (the strip's turned lines in white across the
   fill), then the edges. Each length is scaled and truncated once. */
static void FormSampleOne(HDC PaintDC, const SHEET& sheet)
{
    const SHEETFORM& f = sheet.form;
    const double big = f.labelWidth > f.labelHeight ? f.labelWidth : f.labelHeight;
    auto px = [big](double length) { return static_cast<int>(length * Side / big); };
    const int x0 = Sample1X, y0 = Sample1Y;
    const int w = px(f.labelWidth), h = px(f.labelHeight);

    if (f.strip == STRIP_TOP)
        Fill(PaintDC, x0, y0, x0 + w, y0 + px(f.stripDepth), RedBrush);
    else if (f.strip == STRIP_BOTTOM)
        Fill(PaintDC, x0, y0 + px(f.labelHeight - f.stripDepth), x0 + w, y0 + h, RedBrush);

    HPEN white = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    for (short l = 0; l < sheet.lines.count; l++)
    {
        /* the first label's lines, from its corner */
        const SHEETLINEPLACE p = PlaceFormLine(sheet, 0, 0, l);
        const int ly = y0 + px(p.bottom - f.top);
        HGDIOBJ kept = p.turned ? SelectObject(PaintDC, white) : 0;
        Line(PaintDC, x0 + px(p.left - f.left), ly, x0 + px(p.left - f.left + p.width), ly);
        if (p.turned)
            SelectObject(PaintDC, kept);
    }
    DeleteObject(white);

    Line(PaintDC, x0, y0, x0 + w, y0);
    Line(PaintDC, x0, y0 + h, x0 + w, y0 + h);
    Line(PaintDC, x0, y0 + h, x0, y0);
    Line(PaintDC, x0 + w, y0 + h, x0 + w, y0);
}

/* SAMPLE TWO of a sheet given by lengths: the paper in blue, as it
   prints, SAMPLE TWO's width across (less where the window is too
   short for it), and every label on it in its place, its strip
   filled. Each edge is its length from the paper's corner, scaled
   and truncated once. */
static void FormSampleTwo(HWND hwnd, HDC PaintDC, const SHEET& sheet)
{
    const SHEETFORM& f = sheet.form;
    const bool turned = sheet.paper.orientation == ORIENT_LANDSCAPE;
    const double across = static_cast<double>(turned ? sheet.paper.length : sheet.paper.width);
    const double down = static_cast<double>(turned ? sheet.paper.width : sheet.paper.length);
    if (!(across > 0) || !(down > 0))
        return;

    x = 2 * third + 7 * tm.tmAveCharWidth;
    y = Sample1Y;
    RECT client;
    GetClientRect(hwnd, &client);
    const int room = client.bottom - 4 * tm.tmHeight - y;
    double scale = samp2W / across;
    if (down * scale > room)
        scale = room / down;
    if (!(scale > 0))
        return;
    auto px = [scale](double length) { return static_cast<int>(length * scale); };

    Rectangle(PaintDC, x, y, x + px(across), y + px(down));
    for (short r = 0; r < sheet.grid.rows; r++)
        for (short c = 0; c < sheet.grid.columns; c++)
        {
            const double left = f.left + c * f.across, top = f.top + r * f.down;
            const int l = x + px(left), t = y + px(top);
            const int rr = x + px(left + f.labelWidth), b = y + px(top + f.labelHeight);
            Rectangle(PaintDC, l, t, rr, b);
            if (f.strip == STRIP_TOP)
                Fill(PaintDC, l, t, rr, y + px(top + f.stripDepth), BlueBrush);
            else if (f.strip == STRIP_BOTTOM)
                Fill(PaintDC, l, y + px(top + f.labelHeight - f.stripDepth), rr, b, BlueBrush);
        }
}

void Quenlo_OnPaint(HWND hwnd)
{
    PAINTSTRUCT PaintStruct;

    /* the two pens; the red one draws SAMPLE ONE */
    HDC PaintDC = BeginPaint(hwnd, &PaintStruct);
    GetTextMetrics(PaintDC, &tm);
    RedPen  = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    BluePen = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
    SysPen  = static_cast<HPEN>(SelectObject(PaintDC, RedPen));

    /* the layout follows the list (FUJIFILM is BASF) */
    short chosen = LayoutOfListPos(static_cast<int>(SendMessage(child, LB_GETCURSEL, 0, 0)));
    if (chosen >= 0)
        LBindex = chosen;
    const SHEET& sheet = SheetOf(LBindex);

    /* the label's height as the record gives it (HIGHLAND and HD
       labels are shorter than they are wide) */
    short DSide = TruncMul(Side, sheet.one.height);
    float top = sheet.one.shaded;
    topL = TruncMul(DSide, top);

    if (sheet.byLength)
        FormSampleOne(PaintDC, sheet);
    else
        SampleOne(PaintDC, sheet.one, DSide);

    /* the blue pen for SAMPLE TWO */
    RedPen = static_cast<HPEN>(SelectObject(PaintDC, SysPen));
    SysPen = static_cast<HPEN>(SelectObject(PaintDC, BluePen));

    if (sheet.byLength)
        FormSampleTwo(hwnd, PaintDC, sheet);
    else
        SampleTwo(hwnd, PaintDC, sheet.two, top);

    /* the system pen back in the context before the pens are let go */
    BluePen = static_cast<HPEN>(SelectObject(PaintDC, SysPen));
    EndPaint(hwnd, &PaintStruct);
    DeleteObject(RedPen);
    DeleteObject(BluePen);
}
