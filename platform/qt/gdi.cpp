/*-----------------------------------------------------------------
   gdi.cpp -- device contexts, pens, brushes, fonts, lines, fills,
              rectangles and text

   Pixel rules: LineTo leaves out its end point in the direction it
   was drawn; FillRect covers [l, r) x [t, b); Rectangle outlines
   [l, r) x [t, b) and fills the inside. Lines and outlines are laid
   down as filled one-pixel spans, so Qt's own line rules never
   decide a pixel.

   Fonts: a positive lfHeight is the character cell (ascent +
   descent). Qt snaps pixel sizes of many faces to whole pixels, so
   the em the cell asks for (to a sixteenth of a unit) is reached by
   scale: text is measured and drawn with the font at the nearest
   whole pixel size on a painter scaled by the em over that size.
   Ascent and cell come from the face's proportions measured once at
   a large size, so cell heights come within a small fraction of a
   unit and positions are exact. (Drawing at a size many times the
   page's, the other way to a fractional em, makes Qt load every
   glyph from the font file for every measure: it keeps no glyph
   metrics beyond 255 pixels.)
  -----------------------------------------------------------------*/
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>

#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

#include "convert.h"
#include "handles.h"
#include "layer.h"
#include "printerdc.h"

namespace layer
{
    /* ---- drawing objects ------------------------------------------ */
    static constexpr int StockCount = 14;   /* handles 1..14 are the stock objects */

    static HandleTable<GdiObj>& Objects()
    {
        static HandleTable<GdiObj> objs(StockCount + 1);
        static bool stocked = false;
        if (!stocked)
        {
            stocked = true;
            auto stock = [&](int index, ObjKind kind, QColor c, int style = 0) {
                GdiObj o;
                o.stock = true;
                o.kind = kind;
                o.color = c;
                o.style = style;
                objs.Put(index + 1, o);
            };
            stock(WHITE_BRUSH,  ObjKind::Brush, QColor(255, 255, 255));
            stock(LTGRAY_BRUSH, ObjKind::Brush, QColor(192, 192, 192));
            stock(GRAY_BRUSH,   ObjKind::Brush, QColor(128, 128, 128));
            stock(DKGRAY_BRUSH, ObjKind::Brush, QColor(64, 64, 64));
            stock(BLACK_BRUSH,  ObjKind::Brush, QColor(0, 0, 0));
            stock(NULL_BRUSH,   ObjKind::Brush, QColor(), 1);
            stock(WHITE_PEN,    ObjKind::Pen,   QColor(255, 255, 255), PS_SOLID);
            stock(BLACK_PEN,    ObjKind::Pen,   QColor(0, 0, 0), PS_SOLID);
            stock(NULL_PEN,     ObjKind::Pen,   QColor(), PS_NULL);
            stock(SYSTEM_FONT,  ObjKind::Font,  QColor());
        }
        return objs;
    }

    GdiObj* Obj(HGDIOBJ h)
    {
        return Objects().Find(h);
    }

    static HGDIOBJ NewObj(const GdiObj& proto)
    {
        return static_cast<HGDIOBJ>(Objects().Add(proto));
    }

    bool BrushColor(HBRUSH hbr, QColor* color)
    {
        GdiObj* o = Obj(hbr);
        if (!o || o->kind != ObjKind::Brush || o->style == 1)
            return false;
        *color = o->color;
        return true;
    }

    /* ---- fonts -------------------------------------------------------- */
    struct FontRec
    {
        LOGFONT lf;
        QFont   font;       /* at a whole pixel size near the em */
        double  scale;      /* the em over that pixel size */
        double  ascent;     /* device units */
        double  cell;       /* ascent + descent, device units */
        /* The text last measured in the font and its advance in the
           font's pixels: a line is measured just before it is put on
           the page, and its background is as wide. */
        mutable QString        lastText;
        mutable double         lastAdvance = 0;
        mutable QList<quint32> lastGlyphs;   /* its glyphs, where exact; else empty */
        /* the font's glyphs and advances, made at its first measure */
        mutable QRawFont       raw;
        mutable bool           rawMade = false;

        const QRawFont& Raw() const
        {
            if (!rawMade)
            {
                raw = QRawFont::fromFont(font);
                rawMade = true;
            }
            return raw;
        }
    };

    /* A line too wide for its label is measured again at each smaller
       size. Shaping does not depend on the size, so the glyphs of the
       text last measured are kept with its face, and another size of
       the face only adds up their advances at that size. They are kept
       only where their advances add up to the shaped measure exactly
       (no ligature, no glyph from another face). */
    struct FaceKey
    {
        QString family;
        int     weight = 0, stretch = 0;
        bool    italic = false;

        explicit FaceKey(const QFont& f = QFont())
            : family(f.family()), weight(f.weight()), stretch(f.stretch()), italic(f.italic()) {}
        bool operator==(const FaceKey&) const = default;
    };

    struct ShapedText
    {
        FaceKey          face;
        QString          text;
        QList<quint32>   glyphs;   /* empty: measure by shaping */
    };

    static double SumOfAdvances(const QRawFont& raw, const QList<quint32>& glyphs)
    {
        double sum = 0;
        for (const QPointF& a : raw.advancesForGlyphIndexes(glyphs))
            sum += a.x();
        return sum;
    }

    static double MeasureText(const QFont& font, const QRawFont& raw, const QString& text, QList<quint32>* exact)
    {
        static ShapedText last;
        FaceKey face(font);
        if (raw.isValid() && !last.glyphs.isEmpty() && last.face == face && last.text == text)
        {
            *exact = last.glyphs;
            return SumOfAdvances(raw, last.glyphs);
        }
        double advance = QFontMetricsF(font).horizontalAdvance(text);
        last = ShapedText{ face, text, {} };
        exact->clear();
        if (raw.isValid())
        {
            QList<quint32> glyphs = raw.glyphIndexesForString(text);
            if (!glyphs.contains(0u) && SumOfAdvances(raw, glyphs) == advance)
            {
                last.glyphs = glyphs;
                *exact = std::move(glyphs);
            }
        }
        return advance;
    }

    static double Advance(const FontRec& f, const QString& text)
    {
        if (text != f.lastText || text.isNull())
        {
            f.lastAdvance = MeasureText(f.font, f.Raw(), text, &f.lastGlyphs);
            f.lastText = text;
        }
        return f.lastAdvance;
    }

    static QFont BaseFont(const LOGFONT& lf)
    {
        QFont f;
        char face[LF_FACESIZE + 1] = {};
        std::memcpy(face, lf.lfFaceName, LF_FACESIZE);
        if (face[0])
            f.setFamily(FromAnsi(face));
        else
            f = SystemFont();
        f.setWeight(lf.lfWeight >= 800 ? QFont::ExtraBold
                  : lf.lfWeight >= 700 ? QFont::Bold
                  : lf.lfWeight >= 600 ? QFont::DemiBold
                  : QFont::Normal);
        f.setItalic(lf.lfItalic != 0);
        f.setUnderline(lf.lfUnderline != 0);
        f.setStrikeOut(lf.lfStrikeOut != 0);
        f.setKerning(false);
        f.setHintingPreference(QFont::PreferNoHinting);
        return f;
    }

    /* The face's ascent and cell height per em, measured once at a
       large size (where the whole pixels Qt rounds them to are a
       negligible part). */
    struct Proportions
    {
        double ascent = 1.0;
        double cell = 1.0;
        /* the face's average width and em square in font units, where
           Qt's average width at a size is that width scaled to it (0:
           measured at the size) */
        int averageUnits = 0;
        int unitsPerEm = 0;
    };

    /* A width in font units at a pixel size, as FreeType scales it:
       the size's scale in 16.16 fixed point, the product rounded to a
       64th of a pixel. */
    static double ScaledUnits(int units, int unitsPerEm, int px)
    {
        if (units <= 0 || unitsPerEm <= 0 || px <= 0)
            return 0;
        const int64_t scale = ((int64_t(px) * 64 << 16) + unitsPerEm / 2) / unitsPerEm;
        return double((int64_t(units) * scale + 0x8000) >> 16) / 64.0;
    }

    static Proportions FaceProportions(const QFont& base)
    {
        /* by what sets the face's proportions (QFont::key() would
           cost more than the rest of making a font) */
        static std::map<std::tuple<QString, int, bool>, Proportions> cache;
        auto key = std::make_tuple(base.family(), static_cast<int>(base.weight()), base.italic());
        auto it = cache.find(key);
        if (it != cache.end())
            return it->second;
        QFont f = base;
        f.setPixelSize(4096);
        QFontMetricsF fm(f);
        Proportions p;
        if (fm.ascent() + fm.descent() > 0)
        {
            p.ascent = fm.ascent() / 4096.0;
            p.cell = (fm.ascent() + fm.descent()) / 4096.0;
        }
        /* Qt's average width of a scalable face is its OS/2 table's,
           scaled to the size: read from the tables, it spares loading
           the face at each size a width is asked for. Taken only where
           it gives what Qt measures at this size. */
        QRawFont raw = QRawFont::fromFont(f);
        const QByteArray os2 = raw.fontTable("OS/2"), head = raw.fontTable("head");
        if (os2.size() >= 4 && head.size() >= 20)
        {
            const auto byte = [](const QByteArray& t, int i) { return static_cast<unsigned char>(t[i]); };
            const int average = static_cast<int16_t>(byte(os2, 2) << 8 | byte(os2, 3));
            const int em = byte(head, 18) << 8 | byte(head, 19);
            if (average > 0 && ScaledUnits(average, em, 4096) == fm.averageCharWidth())
            {
                p.averageUnits = average;
                p.unitsPerEm = em;
            }
        }
        cache[key] = p;
        return p;
    }

    double AverageWidthAt(const QFont& base, int px)
    {
        Proportions face = FaceProportions(base);
        if (face.averageUnits > 0)
            return ScaledUnits(face.averageUnits, face.unitsPerEm, px);
        QFont f = base;
        f.setPixelSize(px);
        return QFontMetricsF(f).averageCharWidth();
    }


    static std::shared_ptr<FontRec> MakeFontRec(const LOGFONT& lf)
    {
        auto rec = std::make_shared<FontRec>();
        rec->lf = lf;
        QFont base = BaseFont(lf);
        Proportions face = FaceProportions(base);
        double ratio = face.cell;
        double em;
        if (lf.lfHeight > 0)
            em = lf.lfHeight / ratio;                 /* a cell height */
        else if (lf.lfHeight < 0)
            em = -lf.lfHeight;                        /* a character height */
        else
            em = QFontMetricsF(SystemFont()).height() / ratio;
        em = std::max(1, static_cast<int>(std::lround(em * 16))) / 16.0;   /* to a sixteenth */
        int px = std::max(1, static_cast<int>(std::lround(em)));
        rec->font = base;
        rec->font.setPixelSize(px);
        rec->scale = em / px;
        if (lf.lfWidth > 0)
        {
            double natural = AverageWidthAt(base, px) * rec->scale;
            if (natural > 0)
                rec->font.setStretch(std::clamp(static_cast<int>(std::lround(100.0 * lf.lfWidth / natural)), 1, 4000));
        }
        rec->ascent = em * face.ascent;
        rec->cell = em * face.cell;
        return rec;
    }

    static FontRec* FontOf(HFONT h)
    {
        GdiObj* o = Obj(h);
        if (!o || o->kind != ObjKind::Font || !o->font)
            return nullptr;
        return static_cast<FontRec*>(o->font.get());
    }

    QFont QtFontOf(HFONT h)
    {
        FontRec* r = FontOf(h);
        if (!r)
            return SystemFont();
        return r->font;
    }

    /* ---- device contexts --------------------------------------------- */
    static HandleTable<DC>& Dcs()
    {
        static HandleTable<DC> dcs;
        return dcs;
    }

    DC* Dc(HDC h)
    {
        return Dcs().Find(h);
    }

    HDC NewDC(DcKind kind, HWND hwnd, QPainter* painter)
    {
        DC dc;
        dc.kind = kind;
        dc.hwnd = hwnd;
        dc.painter = painter;
        dc.pen = static_cast<HPEN>(BLACK_PEN + 1);
        dc.brush = static_cast<HBRUSH>(WHITE_BRUSH + 1);
        dc.font = static_cast<HFONT>(SYSTEM_FONT + 1);
        return static_cast<HDC>(Dcs().Add(dc));
    }

    void FreeDC(HDC h)
    {
        Dcs().Free(h);
    }

    /* The object is a DC's pen, brush or font. */
    static bool SelectedInDC(HGDIOBJ h)
    {
        for (size_t k = 1; k < Dcs().End(); ++k)
            if (DC* dc = Dc(static_cast<HDC>(k)); dc && (dc->pen == h || dc->brush == h || dc->font == h))
                return true;
        return false;
    }

    void FillSpan(DC* dc, int l, int t, int r, int b, const QColor& color)
    {
        if (!dc || r <= l || b <= t)
            return;
        if (dc->kind == DcKind::Printer && dc->ext)
        {
            /* a printer's page is laid down when the document ends */
            QRect area(l, t, r - l, b - t);
            static_cast<PrinterDevice*>(dc->ext)->OnPaint([area, color](QPainter* p) { p->fillRect(area, color); });
            return;
        }
        if (!dc->painter)
            return;
        dc->painter->fillRect(QRect(l, t, r - l, b - t), color);
    }

    static bool PenColor(DC* dc, QColor* color, int* width)
    {
        GdiObj* o = Obj(dc->pen);
        if (!o || o->kind != ObjKind::Pen || o->style == PS_NULL)
            return false;
        *color = o->color;
        *width = std::max(1, o->width);
        return true;
    }
}

using namespace layer;

/* ---- objects ------------------------------------------------------------ */
HPEN CreatePen(int style, int width, COLORREF color)
{
    GdiObj o;
    o.kind = ObjKind::Pen;
    o.style = style;
    o.width = width;
    o.color = ToQtColor(color);
    return NewObj(o);
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    GdiObj o;
    o.kind = ObjKind::Brush;
    o.color = ToQtColor(color);
    return NewObj(o);
}

HGDIOBJ GetStockObject(int index)
{
    if (index < 0 || index >= StockCount || !Objects().Find(index + 1))
        return 0;
    return static_cast<HGDIOBJ>(index + 1);
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h)
{
    DC* dc = Dc(hdc);
    GdiObj* o = Obj(h);
    if (!dc || !o)
        return 0;
    HGDIOBJ old = 0;
    switch (o->kind)
    {
    case ObjKind::Pen:   old = dc->pen;   dc->pen = h;   break;
    case ObjKind::Brush: old = dc->brush; dc->brush = h; break;
    case ObjKind::Font:  old = dc->font;  dc->font = h;  break;
    default: break;
    }
    if (PrinterDevice* pd = PrinterOf(hdc))
    {
        FontRec* f = o->kind == ObjKind::Font ? FontOf(h) : nullptr;
        pd->OnSelectFont(f ? &f->lf : nullptr);
    }
    return old;
}

BOOL DeleteObject(HGDIOBJ h)
{
    GdiObj* o = Obj(h);
    if (!o)
        return FALSE;
    if (o->stock)
        return TRUE;        /* stock objects stay */
    if (SelectedInDC(h))
        return FALSE;       /* still drawn with: its handle must not name the next object made */
    Objects().Free(h);
    return TRUE;
}

/* ---- capabilities and metrics ---------------------------------------- */
int GetDeviceCaps(HDC hdc, int index)
{
    DC* dc = Dc(hdc);
    if (!dc)
        return 0;
    if (PrinterDevice* pd = PrinterOf(hdc))
    {
        /* sizes in millimetres, as whole numbers */
        int res = pd->Resolution();
        QSize page = pd->PrintableSize(), paper = pd->PaperSize();
        QPoint off = pd->PrintableOffset();
        switch (index)
        {
        case HORZRES:         return page.width();
        case VERTRES:         return page.height();
        case LOGPIXELSX:
        case LOGPIXELSY:      return res;
        case HORZSIZE:        return res > 0 ? page.width() * 254 / (10 * res) : 0;
        case VERTSIZE:        return res > 0 ? page.height() * 254 / (10 * res) : 0;
        case PHYSICALWIDTH:   return paper.width();
        case PHYSICALHEIGHT:  return paper.height();
        case PHYSICALOFFSETX: return off.x();
        case PHYSICALOFFSETY: return off.y();
        }
        return 0;
    }
    const SysMetrics& m = Metrics();
    switch (index)
    {
    case HORZRES:    return m.screenW;
    case VERTRES:    return m.screenH;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case HORZSIZE:   return m.screenW * 254 / 960;
    case VERTSIZE:   return m.screenH * 254 / 960;
    }
    return 0;
}

BOOL GetTextMetrics(HDC hdc, LPTEXTMETRIC t)
{
    DC* dc = Dc(hdc);
    if (!dc || !t)
        return FALSE;
    *t = TEXTMETRIC{};
    FontRec* f = FontOf(dc->font);
    if (!f)
    {
        /* the system font of the context's window */
        const Units& u = UnitsOf(dc->hwnd);
        QFontMetrics fm(u.font);
        t->tmHeight = static_cast<short>(u.baseY);
        t->tmAveCharWidth = static_cast<short>(u.AverageWidth());
        t->tmExternalLeading = static_cast<short>(u.leading);
        t->tmAscent = static_cast<short>(std::min(fm.ascent(), u.baseY));
        t->tmDescent = static_cast<short>(u.baseY - t->tmAscent);
        t->tmMaxCharWidth = static_cast<short>(fm.maxWidth());
        t->tmWeight = FW_NORMAL;
        t->tmCharSet = ANSI_CHARSET;
        t->tmFirstChar = 0x20;
        t->tmLastChar = 0xFF;
        t->tmDefaultChar = '?';
        t->tmBreakChar = ' ';
        return TRUE;
    }
    QFontMetricsF fm(f->font);
    t->tmHeight = static_cast<short>(std::lround(f->cell));
    t->tmAscent = static_cast<short>(std::lround(f->ascent));
    t->tmDescent = static_cast<short>(t->tmHeight - t->tmAscent);
    t->tmExternalLeading = static_cast<short>(std::lround(std::max(0.0, fm.leading()) * f->scale));
    t->tmAveCharWidth = static_cast<short>(std::lround(fm.averageCharWidth() * f->scale));
    t->tmMaxCharWidth = static_cast<short>(std::lround(fm.maxWidth() * f->scale));
    t->tmWeight = f->lf.lfWeight ? f->lf.lfWeight : FW_NORMAL;
    t->tmItalic = f->lf.lfItalic;
    t->tmCharSet = ANSI_CHARSET;
    t->tmFirstChar = 0x20;
    t->tmLastChar = 0xFF;
    t->tmDefaultChar = '?';
    t->tmBreakChar = ' ';
    return TRUE;
}

COLORREF SetTextColor(HDC hdc, COLORREF c)
{
    DC* dc = Dc(hdc);
    if (!dc)
        return 0;
    COLORREF old = dc->textColor;
    dc->textColor = c;
    return old;
}

int SetBkMode(HDC hdc, int mode)
{
    DC* dc = Dc(hdc);
    if (!dc)
        return 0;
    int old = dc->bkMode;
    dc->bkMode = mode;
    return old;
}

/* ---- lines, rectangles, fills ------------------------------------------ */
DWORD MoveTo(HDC hdc, int x, int y)
{
    DC* dc = Dc(hdc);
    if (!dc)
        return 0;
    DWORD old = static_cast<DWORD>(MAKELONG(dc->curX, dc->curY));
    dc->curX = x;
    dc->curY = y;
    return old;
}

BOOL LineTo(HDC hdc, int x, int y)
{
    DC* dc = Dc(hdc);
    if (!dc)
        return FALSE;
    int x0 = dc->curX, y0 = dc->curY;
    dc->curX = x;
    dc->curY = y;
    QColor color;
    int width;
    if (!PenColor(dc, &color, &width))
        return TRUE;

    /* FillSpan reaches a printer's page too; a wide pen is drawn where
       a painter is at hand */
    if (width > 1 && dc->painter)
    {
        dc->painter->setPen(QPen(color, width));
        dc->painter->drawLine(x0, y0, x, y);
        return TRUE;
    }
    if (y0 == y)
    {
        /* half-open in the direction drawn */
        if (x > x0) FillSpan(dc, x0, y, x, y + 1, color);
        else        FillSpan(dc, x + 1, y, x0 + 1, y + 1, color);
        return TRUE;
    }
    if (x0 == x)
    {
        if (y > y0) FillSpan(dc, x, y0, x + 1, y, color);
        else        FillSpan(dc, x, y + 1, x + 1, y0 + 1, color);
        return TRUE;
    }
    /* Bresenham, without the last point */
    int dx = std::abs(x - x0), sx = x0 < x ? 1 : -1;
    int dy = -std::abs(y - y0), sy = y0 < y ? 1 : -1;
    int err = dx + dy;
    int cx = x0, cy = y0;
    while (!(cx == x && cy == y))
    {
        FillSpan(dc, cx, cy, cx + 1, cy + 1, color);
        int e2 = 2 * err;
        if (e2 >= dy) { err += dy; cx += sx; }
        if (e2 <= dx) { err += dx; cy += sy; }
    }
    return TRUE;
}

int FillRect(HDC hdc, LPCRECT r, HBRUSH hbr)
{
    DC* dc = Dc(hdc);
    QColor color;
    if (!dc || !r || !BrushColor(hbr, &color))
        return 0;
    FillSpan(dc, r->left, r->top, r->right, r->bottom, color);
    return 1;
}

BOOL Rectangle(HDC hdc, int l, int t, int r, int b)
{
    DC* dc = Dc(hdc);
    if (!dc)
        return FALSE;
    if (r < l) std::swap(l, r);
    if (b < t) std::swap(t, b);
    QColor fill;
    if (BrushColor(dc->brush, &fill))
        FillSpan(dc, l + 1, t + 1, r - 1, b - 1, fill);
    QColor pen;
    int width;
    if (PenColor(dc, &pen, &width))
    {
        FillSpan(dc, l, t, r, t + 1, pen);
        FillSpan(dc, l, b - 1, r, b, pen);
        FillSpan(dc, l, t, l + 1, b, pen);
        FillSpan(dc, r - 1, t, r, b, pen);
    }
    return TRUE;
}

void SetRect(LPRECT r, int l, int t, int rr, int b)
{
    if (r)
        *r = RECT{ l, t, rr, b };
}

/* ---- fonts and text ----------------------------------------------------- */
HFONT CreateFontIndirect(const LOGFONT* lf)
{
    if (!lf || !qApp)
        return 0;
    GdiObj o;
    o.kind = ObjKind::Font;
    o.font = MakeFontRec(*lf);
    return NewObj(o);
}

/* Draws the text with the top-left corner of its character cell at
   (x, y); an escapement turns it about that corner. f null: the
   system font. */
static void PaintText(QPainter* p, const FontRec* f, int x, int y, const QString& text,
                      COLORREF textColor, COLORREF bkColor, int bkMode)
{
    p->save();
    p->translate(x, y);
    QFont font;
    double scale, ascent, cell;
    if (f)
    {
        font = f->font;
        scale = f->scale;
        ascent = f->ascent;
        cell = f->cell;
        if (f->lf.lfEscapement)
            p->rotate(-f->lf.lfEscapement / 10.0);   /* counter-clockwise, as on paper */
    }
    else
    {
        font = SystemFont();
        font.setKerning(false);
        QFontMetricsF fm(font);
        scale = 1.0;
        ascent = fm.ascent();
        cell = fm.ascent() + fm.descent();
    }
    p->scale(scale, scale);
    p->setFont(font);
    if (bkMode == OPAQUE)
        p->fillRect(QRectF(0, 0, f ? Advance(*f, text) : QFontMetricsF(font).horizontalAdvance(text), cell / scale),
                    ToQtColor(bkColor));
    p->setPen(ToQtColor(textColor));
    QRawFont raw;
    if (f && f->lastText == text && !f->lastGlyphs.isEmpty())
        raw = f->Raw();
    if (raw.isValid())
    {
        /* the glyphs the measure found, placed by their advances: the
           text is not shaped again */
        QList<QPointF> advances = raw.advancesForGlyphIndexes(f->lastGlyphs);
        QList<QPointF> places;
        places.reserve(advances.size());
        QPointF at(0, ascent / scale);
        for (const QPointF& a : advances)
        {
            places.append(at);
            at.rx() += a.x();
        }
        QGlyphRun run;
        run.setRawFont(raw);
        run.setGlyphIndexes(f->lastGlyphs);
        run.setPositions(places);
        run.setUnderline(font.underline());
        run.setStrikeOut(font.strikeOut());
        p->drawGlyphRun(QPointF(0, 0), run);
    }
    else
        p->drawText(QPointF(0, ascent / scale), text);
    p->restore();
}

BOOL TextOut(HDC hdc, int x, int y, LPCSTR s, int n)
{
    DC* dc = Dc(hdc);
    if (!dc || !s || n < 0)
        return FALSE;
    if (PrinterDevice* pd = PrinterOf(hdc))
    {
        /* The page is laid down when the document ends: the step keeps
           the font record alive, even once the program has deleted
           the font. */
        GdiObj* o = Obj(dc->font);
        std::shared_ptr<void> font = o && o->kind == ObjKind::Font ? o->font : nullptr;
        const FontRec* f = static_cast<const FontRec*>(font.get());
        QString text = FromAnsi(s, n);
        COLORREF fg = dc->textColor, bg = dc->bkColor;
        int mode = dc->bkMode;
        pd->OnTextOut(x, y, s, n, f ? &f->lf : nullptr, [font, x, y, text, fg, bg, mode](QPainter* p) {
            PaintText(p, static_cast<const FontRec*>(font.get()), x, y, text, fg, bg, mode);
        });
        return TRUE;
    }
    if (!dc->painter)
        return TRUE;
    PaintText(dc->painter, FontOf(dc->font), x, y, FromAnsi(s, n), dc->textColor, dc->bkColor, dc->bkMode);
    return TRUE;
}

DWORD GetTextExtent(HDC hdc, LPCSTR s, int n)
{
    DC* dc = Dc(hdc);
    if (!dc || !s || n < 0)
        return 0;
    QString text = FromAnsi(s, n);
    FontRec* f = FontOf(dc->font);
    DWORD extent;
    if (!f)
    {
        const Units& u = UnitsOf(dc->hwnd);
        QFont sys = u.font;
        sys.setKerning(false);
        QFontMetricsF fm(sys);
        extent = static_cast<DWORD>(MAKELONG(std::lround(fm.horizontalAdvance(text)), u.baseY));
    }
    else
    {
        long w = std::lround(Advance(*f, text) * f->scale);
        long h = std::lround(f->cell);
        extent = static_cast<DWORD>(MAKELONG(w, h));
    }
    if (PrinterDevice* pd = PrinterOf(hdc))
        extent = pd->OnTextExtent(f ? &f->lf : nullptr, s, n, extent);
    return extent;
}

int GetTextFace(HDC hdc, int n, LPSTR out)
{
    DC* dc = Dc(hdc);
    if (!dc || !out || n <= 0)
        return 0;
    FontRec* f = FontOf(dc->font);
    QByteArray face = f ? QByteArray(f->lf.lfFaceName, static_cast<int>(strnlen(f->lf.lfFaceName, LF_FACESIZE)))
                        : ToAnsi(SystemFont().family());
    int len = std::min<int>(face.size(), n - 1);
    std::memcpy(out, face.constData(), len);
    out[len] = 0;
    return len;
}
