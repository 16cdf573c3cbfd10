/*-----------------------------------------------------------------
   samples.cpp -- the main window's painting: SAMPLE ONE, one label
                  of the chosen layout drawn large, and SAMPLE TWO,
                  the sheet as a grid of small squares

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

static bool AnyOf(short i, std::initializer_list<short> set)
{
    for (short s : set)
        if (i == s)
            return true;
    return false;
}

/* The layouts whose shaded area ends at the label's bottom */
static bool ShadedAtBottom(short i)
{
    return AnyOf(i, { IndxSONY, IndxIBM, IndxKODAK, IndxVERBATIM, IndxBONUS });
}

static void SampleOne(HDC PaintDC, short i, short DSide, float top)
{
    HBRUSH White = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));

    /* SAMPLE ONE: one label, drawn in red in its approximate proportions.
       First, where its shaded area starts */
    short ShadeTopY = Sample1Y;
    if (ShadedAtBottom(i))
        ShadeTopY = Sample1Y + DSide - topL;
    else if (i == IndxMEMOREX)
        ShadeTopY = TruncMulAdd(DSide, -0.318f, Sample1Y + DSide);
    x = Sample1X;
    y = Sample1Y;

    /* the shaded area, for the labels that have one */
    if (top > 0)
        Fill(PaintDC, Sample1X, ShadeTopY, Sample1X + Side, ShadeTopY + topL, RedBrush);

    /* white cut-outs, for the layouts whose band is broken */
    if (i == IndxMAXELL)
        Fill(PaintDC, Sample1X, TruncMulAdd(topL, 0.2f, ShadeTopY),
             Sample1X + Side, TruncMulAdd(topL, 0.7f, ShadeTopY), White);
    else if (i == IndxTDK)
        Fill(PaintDC, Sample1X, TruncMulAdd(topL, 0.2f, ShadeTopY),
             TruncMulAdd(Side, 0.6f, Sample1X), TruncMulAdd(topL, 0.6f, ShadeTopY), White);
    else if (AnyOf(i, { IndxKODAK, IndxVERBATIM, IndxBONUS }))
        Fill(PaintDC, Sample1X, TruncMulAdd(topL, 0.4f, ShadeTopY),
             Sample1X + Side, TruncMulAdd(topL, 0.8f, ShadeTopY), White);

    /* the writing lines' spacing, from the layout's proportions */
    short FlLength = TruncMul(DSide, FirstLine[i]);
    short LSpace   = TruncMul(DSide, LineSpace[i]);
    short numlines = NumLines[i];
    short bottomL  = TruncMul(DSide, BottomLine[i]);

    /* a top edge where the label does not begin with its shaded area */
    if (AnyOf(i, { IndxMEMOREX, IndxSONY, IndxHD, IndxIBM, IndxKODAK, IndxVERBATIM, IndxBONUS }))
        Line(PaintDC, x, y, x + Side, y);

    /* the writing lines */
    Line(PaintDC, x, y + FlLength, x + Side, y + FlLength);
    y = y + FlLength;
    for (int k = 1; k < numlines; ++k)
    {
        Line(PaintDC, x, y + LSpace, x + Side, y + LSpace);
        y = y + LSpace;
    }

    /* bottom, left and right edges (drawn upward) */
    if (ShadedAtBottom(i))
        y = ShadeTopY + topL;
    else if (i == IndxMEMOREX)
        y = Sample1Y + DSide;
    else
        y = y + bottomL;
    Line(PaintDC, x, y, x + Side, y);
    Line(PaintDC, x, y, x, Sample1Y);
    Line(PaintDC, x + Side, y, x + Side, Sample1Y);

    /* MEMOREX's verticals, from the first line down to the shaded area */
    if (i == IndxMEMOREX)
    {
        x = Sample1X + LSpace / 2;
        for (int j = 0; j <= 15; ++j)
            Line(PaintDC, x + j * LSpace, Sample1Y + FlLength, x + j * LSpace, ShadeTopY);
    }
}

static void SampleTwo(HWND hwnd, HDC PaintDC, short i, float top)
{
    HBRUSH White = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));

    /* SAMPLE TWO: the whole sheet in blue, a square for each label.
       First the geometry: the squares' size and spacing */
    x = 2 * third + 7 * tm.tmAveCharWidth;
    if (i == IndxVERBATIM)
        x = 2 * third + 3 * tm.tmAveCharWidth;
    y = Sample1Y;
    short num = NumLabels[i];

    short LabW = TruncMul(samp2W, 0.4f);
    if (i == Indx3M || i == IndxKODAK)
        LabW = TruncMul(samp2W, 0.3f);
    else if (i == IndxVERBATIM)
        LabW = TruncMul(samp2W, 0.25f);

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
    short lineSp = (i == IndxHD) ? TruncMul(LabW, 0.133f) : TruncMul(LabW, 0.15f);

    short cols = 2;
    if (i == IndxVERBATIM)
        cols = 4;
    else if (i == Indx3M || i == IndxKODAK)
        cols = 3;

    auto left = [&](int c) { return x + c * LabW + c * spacB; };
    auto topOf = [&](int r) { return y + r * LabW + 2 * r; };

    /* the squares */
    for (int r = 0; r < num; ++r)
        for (int c = 0; c < cols; ++c)
            Rectangle(PaintDC, left(c), topOf(r), left(c) + LabW, topOf(r) + LabW);

    bool sideways = AnyOf(i, { IndxBASF, IndxMGM, IndxHD, IndxTDK, IndxBONUS });

    if (!sideways)
    {
        /* upright labels: the shaded bands */
        for (int r = 0; r < num; ++r)
            for (int c = 0; c < cols; ++c)
            {
                int t = topOf(r), l = left(c), rr = left(c) + LabW;
                if (i == IndxMAXELL)
                {
                    Fill(PaintDC, l, t, rr, t + (shaded / 10) * 3, BlueBrush);
                    Fill(PaintDC, l, t + (shaded / 10) * 9, rr, t + shaded, BlueBrush);
                }
                else if (i == IndxKODAK || i == IndxVERBATIM)
                {
                    Fill(PaintDC, l, t + 5 * lineSp, rr, t + 6 * lineSp, BlueBrush);
                    Fill(PaintDC, l, t + LabW - lineSp / 2, rr, t + LabW, BlueBrush);
                }
                else if (i == IndxSONY || i == IndxIBM)
                    Fill(PaintDC, l, t + LabW - shaded, rr, t + LabW, BlueBrush);
                else if (i == IndxMEMOREX)
                    Fill(PaintDC, l, t + 4 * lineSp, rr, t + 4 * lineSp + shaded, BlueBrush);
                else
                    Fill(PaintDC, l, t, rr, t + shaded, BlueBrush);
            }

        /* these start their lines at the square's top */
        if (AnyOf(i, { IndxSONY, IndxMEMOREX, IndxVERBATIM, IndxIBM, IndxKODAK }))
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

    /* sideways labels: the shaded strips of the two squares of each row */
    if (top > 0)
        for (int r = 0; r < num; ++r)
        {
            int t = topOf(r);
            if (i == IndxTDK)
                Fill(PaintDC, x, t, x + shaded, t + LabW, BlueBrush);
            else
                Fill(PaintDC, x + LabW - shaded, t, x + LabW, t + LabW, BlueBrush);
            if (i == IndxBONUS)
                Fill(PaintDC, TruncMulAdd(shaded, 0.4f, x + LabW - shaded), t + 1,
                     TruncMulAdd(shaded, 0.75f, x + LabW - shaded), t + LabW - 1, White);
            if (i == IndxBONUS)
                Fill(PaintDC, x + 2 * LabW + spacB - shaded, t, x + 2 * LabW + spacB, t + LabW, BlueBrush);
            else
                Fill(PaintDC, x + LabW + spacB, t, x + LabW + spacB + shaded, t + LabW, BlueBrush);
            if (i == IndxBONUS)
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
        int lines = (i == IndxHD) ? 7 : 4;
        for (int k = 0; k < lines; ++k)
        {
            int X = (i == IndxTDK) ? x + shaded + lineSp + k * lineSp
                                   : x + LabW - shaded - lineSp - k * lineSp;
            Line(PaintDC, X, t, X, t + LabW);
            X = (i == IndxBONUS) ? x + 2 * LabW + spacB - shaded - lineSp - k * lineSp
                                 : x + LabW + spacB + shaded + lineSp + k * lineSp;
            Line(PaintDC, X, t, X, t + LabW);
        }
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
    short i = LBindex;

    /* HIGHLAND and HD labels are shorter than they are wide */
    short DSide = (i == IndxHIGHLAND || i == IndxHD) ? TruncMul(Side, 0.727f) : Side;
    float top = Top[i];
    topL = TruncMul(DSide, top);

    SampleOne(PaintDC, i, DSide, top);

    /* the blue pen for SAMPLE TWO */
    RedPen = static_cast<HPEN>(SelectObject(PaintDC, SysPen));
    SysPen = static_cast<HPEN>(SelectObject(PaintDC, BluePen));

    SampleTwo(hwnd, PaintDC, i, top);

    /* the system pen back in the context before the pens are let go */
    BluePen = static_cast<HPEN>(SelectObject(PaintDC, SysPen));
    EndPaint(hwnd, &PaintStruct);
    DeleteObject(RedPen);
    DeleteObject(BluePen);
}
