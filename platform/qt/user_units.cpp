/*-----------------------------------------------------------------
   user_units.cpp -- the system font and the dialog units, chosen for
                     the screen and measured in the font that draws

   The 16-bit platform's display drivers grew the system font with
   the screen, so that a dialog of the same units filled a larger
   screen as it filled a small one. The same is done here: the font
   is the desktop's UI font at the pixel size at which a dialog
   template fills the area it is shown in. Eight vertical units are
   the font's line, or a list's row inside its frame where that is
   more, counted by tens so that ten units (one line of the editor's
   label) are a whole number of pixels; at a fractional scale they are
   as many of the screen's pixels as scale 1 gives the same letters,
   where the area's height allows. One horizontal unit is a
   quarter of the average width, or more where a text of the
   template needs it: every caption and button text then fits its
   control in the font that draws it, because each of them was
   measured in that font.

   QUENLO_SCREEN_SIZE=WxH and QUENLO_SYSTEM_FONT_METRICS=height,
   width[,external leading] fix the screen and the units for tests
   that need exact pixels; the font then takes the largest size at
   which every text still fits those units.
  -----------------------------------------------------------------*/
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QListWidget>
#include <QSaveFile>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <tuple>
#include <vector>

#include "convert.h"
#include "layer.h"

namespace layer
{
    static QFont DesktopFont()
    {
        return QApplication::font();
    }

    /* Device pixels per logical pixel of the screen the windows show
       on: the desktop's scale factor. */
    static qreal DeviceRatio()
    {
        QScreen* s = QGuiApplication::primaryScreen();
        return s ? s->devicePixelRatio() : 1.0;
    }

    /* The desktop's UI font at a size in device pixels, without kerning
       (the 16-bit platform does not kern; texts are measured the same
       way). Sizes are counted in device pixels, so that at a fractional
       scale (150 %) each size the screen can show is a step of its own.
       Qt gives a font a whole number of logical pixels (a size between
       two is rounded to the nearer, which at 150 % draws 17 device
       pixels as 16.5), so there a size between two is the next whole
       one up, narrowed to the width of the size asked for: its letters
       are at least as tall as asked, its texts as wide. */
    static QFont FontAt(int px)
    {
        QFont f = DesktopFont();
        qreal ratio = DeviceRatio();
        int logical = std::max(1, int(std::ceil(std::max(1, px) / ratio - 1e-6)));
        f.setPixelSize(logical);
        int stretch = int(std::lround(100.0 * px / (logical * ratio)));
        if (ratio != std::floor(ratio) && stretch < 100)
            f.setStretch(std::max(1, stretch));
        f.setKerning(false);
        return f;
    }

    /* A bordered list's frame: the style's sunken box of two lines at a
       whole scale; at a fractional one, where each logical pixel is one
       and a half of the screen's, a plain line, so that a list's row
       keeps the room its letters need. */
    QFrame::Shadow ListFrameShadow()
    {
        qreal ratio = DeviceRatio();
        return ratio == std::floor(ratio) ? QFrame::Sunken : QFrame::Plain;
    }

    /* One row of a list box in this font: the item view makes it as
       high as the font. */
    int ListRowHeight(const QFont& f)
    {
        return QFontMetrics(f).height();
    }

    /* The width of a bordered list's frame of this shadow. */
    static int ListFrameWidth(QFrame::Shadow shadow)
    {
        QListWidget probe;                           /* a bordered list, as the controls make it */
        probe.setFrameShape(QFrame::Box);
        probe.setFrameShadow(shadow);
        return probe.frameWidth();
    }

    /* Pixels per ten vertical units: eight units hold a line of a
       caption, and a row of a list inside its frame (the editor's
       one-row lists). */
    static int EightUnitsDown(const QFont& f, int frame)
    {
        int h = ListRowHeight(f) + 2 * frame + 1;     /* the frame, and the pixel Qt wraps at */
        return std::max(h, QFontMetrics(f).lineSpacing()); /* a line of a caption */
    }

    static int EightUnitsDown(const QFont& f)
    {
        static const int frame = ListFrameWidth(ListFrameShadow());
        return EightUnitsDown(f, frame);
    }

    static int TenUnitsDown(int eight)
    {
        return (eight * 10 + 7) / 8;
    }

    /* Logical pixels per ten vertical units that give a font as many
       device pixels as scale 1 gives the same letters on the same
       screen, where the lists keep the style's sunken frame and the
       font's line counts device pixels; 0 at a whole scale. At a
       fractional scale the plain frame and the whole logical pixels
       of a line make the units the font needs fewer device pixels
       than that, and the lines of the editor's label lower, with the
       display font that is sized from them. */
    static int TenUnitsAsAtScaleOne(const QFont& f)
    {
        qreal ratio = DeviceRatio();
        if (ratio == std::floor(ratio))
            return 0;
        static const int frame = ListFrameWidth(QFrame::Sunken);
        QFontMetricsF fm(f);
        auto device = [ratio](qreal v) { return int(std::ceil(v * ratio - 1e-6)); };
        int eight = std::max(device(fm.height()) + 2 * frame + 1, device(fm.lineSpacing()));
        return int(std::ceil(TenUnitsDown(eight) / ratio - 1e-6));
    }

    /* What memo holds for key, made by make() the first time it is asked. */
    template <typename Memo, typename Make>
    static const typename Memo::mapped_type& Remembered(Memo& memo, const typename Memo::key_type& key, Make make)
    {
        auto it = memo.find(key);
        if (it == memo.end())
            it = memo.emplace(key, make()).first;
        return it->second;
    }

    /* What choosing the units needs of the desktop's font at one pixel
       size, measured once: a fit asks for the same sizes again and
       again, for every template. */
    struct SizeMeasures
    {
        QFont font;
        int   eightY, tenY, leading;
        int   tenYAsAtOne;      /* 0 at a whole scale */
    };

    /* Logical pixels v, in whole device pixels (rounded up: what is
       held must fit). */
    static int InDevicePixels(int v)
    {
        qreal ratio = DeviceRatio();
        return ratio == 1.0 ? v : int(std::ceil(v * ratio - 1e-6));
    }

    static const SizeMeasures& AtSize(int px)
    {
        static std::map<int, SizeMeasures> measured;
        return Remembered(measured, px, [px] {
            SizeMeasures m;
            m.font = FontAt(px);
            m.eightY = EightUnitsDown(m.font);
            m.tenY = TenUnitsDown(m.eightY);
            m.tenYAsAtOne = TenUnitsAsAtScaleOne(m.font);
            m.leading = std::max(0, QFontMetrics(m.font).leading());
            return m;
        });
    }

    /* The desktop font's average letter width at a size, rounded, as
       the 16-bit platform measures its system font for dialog units;
       measured only where a horizontal base is fitted (kept units bring
       their base along). */
    static int AverageLetterWidth(int px)
    {
        static std::map<int, int> measured;
        return Remembered(measured, px, [px] {
            static const QString letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
            if (DeviceRatio() == 1.0)
                return (QFontMetrics(AtSize(px).font).horizontalAdvance(letters) / 26 + 1) / 2;
            return int(std::lround(QFontMetricsF(AtSize(px).font).horizontalAdvance(letters) * DeviceRatio() / 52));
        });
    }

    /* ---- what a text needs ------------------------------------------ */
    int StaticTextFlags(DWORD style)
    {
        int align = Qt::AlignTop | Qt::TextWordWrap;
        switch (style & 0x0F)
        {
        case SS_CENTER: align |= Qt::AlignHCenter; break;
        case SS_RIGHT:  align |= Qt::AlignRight; break;
        default:        align |= Qt::AlignLeft; break;
        }
        return align;
    }

    int StaticFrame(DWORD style)
    {
        return (style & WS_THICKFRAME) ? 3 : (style & WS_BORDER) ? 1 : 0;
    }

    bool StaticTextFits(const QFont& f, DWORD style, const QString& text, QSize inner)
    {
        if (text.isEmpty())
            return true;
        if (inner.width() <= 0 || inner.height() <= 0)
            return false;
        QRect box(0, 0, inner.width(), inner.height());
        QRect need = QFontMetrics(f).boundingRect(box, StaticTextFlags(style), text);
        return need.width() <= inner.width() && need.height() <= inner.height();
    }

    /* Room a push button keeps around its text. */
    int ButtonTextRoom(const QFont& f, QSize size)
    {
        QStyleOptionButton opt;
        opt.rect = QRect(QPoint(0, 0), size);
        opt.fontMetrics = QFontMetrics(f);
        QRect r = QApplication::style()->subElementRect(QStyle::SE_PushButtonContents, &opt, nullptr);
        return r.width() - 4;
    }

    /* ---- units -------------------------------------------------------- */
    int Units::X(int x) const
    {
        return ratio == 1.0 ? x * baseX / 4 : int(std::floor(x * baseX / (4 * ratio) + 1e-6));
    }

    int Units::Y(int y) const { return tenY ? y * tenY / 10 : y * baseY / 8; }

    int Units::AverageWidth() const
    {
        return ratio == 1.0 ? baseX : std::max(1, int(std::lround(baseX / ratio)));
    }
    QRect Units::Rect(int x, int y, int cx, int cy) const
    {
        /* edges mapped, not sizes: controls that meet in units meet in pixels */
        int l = X(x), t = Y(y);
        return QRect(l, t, std::max(0, X(x + cx) - l), std::max(0, Y(y + cy) - t));
    }

    static bool Inside(const DLGTEMPLATEDEF* t, const DLGITEMDEF& it)
    {
        return it.x < t->cx && it.y < t->cy && it.x + it.cx > 0 && it.y + it.cy > 0;
    }

    /* A fit measures the same texts again and again: the templates
       share most of them, and each size is tried at several widths.
       So each text is measured once per size and kept: on one line
       (width and height as it draws, alignment and wrapping aside) for
       a caption, its advance for a button. A caption that fits its
       box on one line is that line; only one that must wrap is laid
       out in its box. The fonts of a fit are the desktop's at a pixel
       size, so the size names the font. */
    struct Measured { int width, height; };

    /* What a caption needs laid out in a box of this width (its lines
       depend on the width alone). */
    static const Measured& Needs(const Units& u, int flags, const QString& text, int width)
    {
        static std::map<std::tuple<int, int, QString, int>, Measured> measured;
        return Remembered(measured, std::make_tuple(u.pixelSize, flags, text, width), [&] {
            QRect r = QFontMetrics(u.font).boundingRect(QRect(0, 0, width, 1 << 20), flags, text);
            return Measured{r.width(), r.height()};
        });
    }

    static int Advance(const Units& u, const QString& text)
    {
        static std::map<std::pair<int, QString>, int> measured;
        return Remembered(measured, std::make_pair(u.pixelSize, text),
                          [&] { return QFontMetrics(u.font).horizontalAdvance(text); });
    }

    /* Whether a static's text fits its box in the units' own font, from
       the measures kept when the units were chosen. */
    bool StaticTextFitsUnits(const Units& u, DWORD style, const QString& text, QSize inner)
    {
        if (inner.width() <= 0 || inner.height() <= 0)
            return false;
        int flags = StaticTextFlags(style);
        const Measured& line = Needs(u, flags, text, 1 << 20);
        if (line.width <= inner.width())
            return line.height <= inner.height();
        const Measured& wrapped = Needs(u, flags, text, inner.width());
        return wrapped.width <= inner.width() && wrapped.height <= inner.height();
    }

    static bool ButtonFitsAt(const Units& u, const QString& text, QSize size)
    {
        return Advance(u, text) <= ButtonTextRoom(u.font, size) && QFontMetrics(u.font).height() <= size.height() - 2;
    }

    /* Whether every text of the template fits its control at these units. */
    static bool TextsFit(const DLGTEMPLATEDEF* t, const Units& u)
    {
        for (int r = 0; r < t->nruns; ++r)
            for (int i = 0; i < t->runs[r].count; ++i)
            {
                const DLGITEMDEF& it = t->runs[r].items[i];
                if (!it.text || !it.text[0] || !Inside(t, it))
                    continue;
                QRect rc = u.Rect(it.x, it.y, it.cx, it.cy);
                QString text = FromAnsi(it.text);
                if (SameName(it.kind, "static"))
                {
                    int fr = StaticFrame(it.style);
                    if (!StaticTextFitsUnits(u, it.style, text, rc.size() - QSize(2 * fr, 2 * fr)))
                        return false;
                }
                else if (SameName(it.kind, "button"))
                {
                    if (!ButtonFitsAt(u, text, rc.size()))
                        return false;
                }
            }
        return true;
    }

    /* The smallest horizontal base at which the template's texts fit,
       starting from the font's average width. */
    static int HorizontalBase(const DLGTEMPLATEDEF* t, Units u, int most)
    {
        u.baseX = std::max(1, AverageLetterWidth(u.pixelSize));
        if (!t || TextsFit(t, u))
            return u.baseX;
        int lo = u.baseX, hi = most + 1;      /* lo does not fit, hi stands for "too wide" */
        while (hi - lo > 1)
        {
            u.baseX = (lo + hi) / 2;
            if (TextsFit(t, u))
                hi = u.baseX;
            else
                lo = u.baseX;
        }
        return hi;
    }

    /* Logical pixels per ten vertical units at a size: what the font
       needs, and at a fractional scale as many device pixels as scale
       1 gives it, as far as mostY (pixels per ten units that the
       area's height leaves; 0: no bound) allows. */
    static int TenUnitsAt(int px, int mostY)
    {
        const SizeMeasures& m = AtSize(px);
        return std::max(m.tenY, mostY > 0 ? std::min(m.tenYAsAtOne, mostY) : m.tenYAsAtOne);
    }

    static Units UnitsWithBase(int px, int baseX, int tenY)
    {
        const SizeMeasures& m = AtSize(px);
        Units u;
        u.font = m.font;
        u.pixelSize = px;
        u.ratio = DeviceRatio();
        u.tenY = tenY;
        u.baseY = u.Y(8);
        u.baseX = baseX;
        u.leading = m.leading;
        return u;
    }

    static Units UnitsAtSize(const DLGTEMPLATEDEF* t, int px, int mostX, int mostY)
    {
        Units u = UnitsWithBase(px, 0, TenUnitsAt(px, mostY));
        u.baseX = HorizontalBase(t, u, mostX);
        return u;
    }

    /* ---- the choices kept between runs --------------------------------- */
    /* Choosing the units measures a template's texts at several sizes:
       a few milliseconds for the fifteen editors at every start. So a
       choice is kept in the user's cache folder, under a key made of
       all it depends on (the templates, the area, the desktop font,
       the style, the screen's scale, Qt), and used again only while the
       font at the chosen size still measures as it did when it was
       chosen (its family and style, its line, the advance of each
       printable letter): a font that was updated or replaced is
       fitted again. A cache that cannot be read or written changes
       nothing but the time. */
    QString KeptChoicesFile()
    {
        QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        return folder.isEmpty() ? QString() : folder + "/quenlo/units";
    }

    static const char KeptHeader[] = "quenlo units 2";
    static const size_t MostKept = 256;

    struct KeptChoice
    {
        QByteArray key;
        int        px, baseX, tenY;
        QByteArray print;
    };

    static std::vector<KeptChoice> keptChoices;
    static bool keptRead = false;

    /* The file's choices, oldest first, read at the first use. */
    static std::vector<KeptChoice>& KeptChoices()
    {
        if (keptRead)
            return keptChoices;
        keptRead = true;
        /* opened as the program's own files are: a regular file only */
        QString path = KeptChoicesFile();
        HFILE fd = path.isEmpty() ? HFILE_ERROR : _lopen(QFile::encodeName(path).constData(), OF_READ);
        QFile f;
        if (fd == HFILE_ERROR || !f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        {
            if (fd != HFILE_ERROR)
                _lclose(fd);
            return keptChoices;
        }
        if (f.readLine(64).trimmed() != KeptHeader)
            return keptChoices;
        while (!f.atEnd() && keptChoices.size() < MostKept)
        {
            QList<QByteArray> field = f.readLine(256).trimmed().split(' ');
            bool okPx = false, okBase = false, okTen = false;
            KeptChoice c;
            if (field.size() != 5)
                continue;
            c.key = field[0];
            c.px = field[1].toInt(&okPx);
            c.baseX = field[2].toInt(&okBase);
            c.tenY = field[3].toInt(&okTen);
            c.print = field[4];
            if (okPx && okBase && okTen && c.px >= 6 && c.px < 2000 && c.baseX > 0 && c.tenY > 0 && c.tenY < 20000)
                keptChoices.push_back(c);
        }
        return keptChoices;
    }

    static int holdKept = 0;          /* > 0: a batch of choices is being made */
    static bool keptChanged = false;

    static void WriteKeptChoices()
    {
        if (holdKept > 0 || !keptChanged)
            return;
        keptChanged = false;
        QString path = KeptChoicesFile();
        if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).path()))
            return;
        QSaveFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return;
        f.write(KeptHeader);
        f.write("\n");
        for (const KeptChoice& c : KeptChoices())
            f.write(c.key + ' ' + QByteArray::number(c.px) + ' ' + QByteArray::number(c.baseX) + ' '
                    + QByteArray::number(c.tenY) + ' ' + c.print + '\n');
        f.commit();
    }

    /* A short digest of what a kept choice depends on: BLAKE2b, which
       Qt computes several times faster than SHA-256 (every start
       digests all the maximised templates) */
    static QByteArray Digest(const QByteArray& data, int hexDigits)
    {
        return QCryptographicHash::hash(data, QCryptographicHash::Blake2b_256).toHex().left(hexDigits);
    }

    /* What the choice of the templates' units for the area depends on. */
    static QByteArray ChoiceKey(const std::vector<const DLGTEMPLATEDEF*>& ts, QSize area)
    {
        QByteArray data;
        data.reserve(64 * 1024);
        auto text = [&data](const char* s) {
            if (s)
                data.append(s);
            data.append('\0');
        };
        auto number = [&data](double v) { data.append(reinterpret_cast<const char*>(&v), sizeof v); };
        text(qVersion());
        text(QApplication::font().toString().toUtf8().constData());
        text(QApplication::style()->name().toUtf8().constData());
        QScreen* s = QGuiApplication::primaryScreen();
        number(s ? s->devicePixelRatio() : 1.0);
        number(s ? s->logicalDotsPerInch() : 96.0);
        /* at a scale other than 1 a kept base counts device pixels, and
           the font's size is given in points at the screen's resolution
           (both above); a choice kept when they counted logical ones is
           not this one */
        if (DeviceRatio() != 1.0)
            text("device pixels");
        number(area.width());
        number(area.height());
        for (const DLGTEMPLATEDEF* t : ts)
        {
            if (!t)
            {
                text("no template");
                continue;
            }
            number(t->cx);
            number(t->cy);
            for (int r = 0; r < t->nruns; ++r)
                for (int i = 0; i < t->runs[r].count; ++i)
                {
                    const DLGITEMDEF& it = t->runs[r].items[i];
                    text(it.kind);
                    text(it.text);
                    for (double v : {double(it.style), double(it.x), double(it.y), double(it.cx), double(it.cy)})
                        number(v);
                }
        }
        return Digest(data, 32);
    }

    /* How the desktop's font measures at a size (once a run: kept
       choices at the same size share it). */
    static const QByteArray& FontPrint(int px)
    {
        static std::map<int, QByteArray> prints;
        return Remembered(prints, px, [px] {
            const QFont& f = AtSize(px).font;
            QFontMetrics fm(f);
            QFontInfo fi(f);
            QByteArray b = fi.family().toUtf8() + '\0' + fi.styleName().toUtf8() + '\0';
            for (int v : {fm.height(), fm.ascent(), fm.descent(), fm.leading(), fm.lineSpacing()})
                b += QByteArray::number(v) + ' ';
            for (char c = 0x20; c < 0x7F; ++c)
                b += QByteArray::number(fm.horizontalAdvance(QChar(c))) + ' ';
            return Digest(b, 16);
        });
    }

    static bool KeptUnits(const QByteArray& key, Units* u)
    {
        for (const KeptChoice& c : KeptChoices())
            if (c.key == key)
            {
                /* the units the font needs still hold: a kept choice is never tighter */
                if (c.print != FontPrint(c.px) || c.tenY < AtSize(c.px).tenY)
                    return false;
                *u = UnitsWithBase(c.px, c.baseX, c.tenY);
                return true;
            }
        return false;
    }

    static void KeepUnits(const QByteArray& key, const Units& u)
    {
        std::vector<KeptChoice>& kept = KeptChoices();
        kept.erase(std::remove_if(kept.begin(), kept.end(), [&](const KeptChoice& c) { return c.key == key; }), kept.end());
        kept.push_back({key, u.pixelSize, u.baseX, u.tenY, FontPrint(u.pixelSize)});
        if (kept.size() > MostKept)
            kept.erase(kept.begin(), kept.begin() + (kept.size() - MostKept));
        keptChanged = true;
        WriteKeptChoices();
    }

    static bool Within(const DLGTEMPLATEDEF* t, const Units& u, QSize area)
    {
        int cx = t ? t->cx : 320, cy = t ? t->cy : 230;
        return u.X(cx) <= area.width() && u.Y(cy) <= area.height() && (!t || TextsFit(t, u));
    }

    /* At a fractional scale the frames of the lists, the room Qt
       keeps round a button's text and the pixel Qt wraps at are whole
       logical pixels, 1.5 device pixels each at 150 %, so the font
       that fits is smaller against the window than the same screen
       shows at scale 1, and the base its texts need leaves the window
       empty across. There the base takes the area's width (mostX, in
       device pixels per four units): the editor spans its window as
       at scale 1, its texts only the roomier. */
    static void WidenForScale(const DLGTEMPLATEDEF* t, Units* u, QSize area, int mostX)
    {
        if (u->ratio == 1.0 || !t)
            return;
        for (int wide = mostX; wide > u->baseX; --wide)
        {
            Units w = *u;
            w.baseX = wide;
            if (w.X(t->cx) <= area.width())
            {
                *u = w;
                return;
            }
        }
    }

    /* The units chosen in this run, by template and area. */
    static std::map<std::tuple<const void*, int, int>, Units> chosen;
    static bool prepared = false;     /* the maximised dialogs' units made ready while idle */

    void ForgetChosenUnits()
    {
        chosen.clear();
        prepared = false;
        keptChoices.clear();
        keptRead = false;
    }

    Units ChooseUnits(const DLGTEMPLATEDEF* t, QSize area)
    {
        auto key = std::make_tuple(static_cast<const void*>(t), area.width(), area.height());
        if (auto it = chosen.find(key); it != chosen.end())
            return it->second;

        const SysMetrics& m = Metrics();
        Units best;
        if (m.fixedFont)
        {
            /* the units are given: the largest font that fits them */
            best.baseX = m.tmAveCharWidth;
            best.baseY = m.tmHeight;
            best.leading = m.tmExternalLeading;
            int px = 6;
            for (int p = std::max(6, m.tmHeight); p >= 6; --p)
            {
                Units u = best;
                u.font = AtSize(p).font;
                u.pixelSize = p;
                if (AtSize(p).eightY > m.tmHeight)
                    continue;
                if (!t || TextsFit(t, u))
                {
                    px = p;
                    break;
                }
            }
            best.font = FontAt(px);
            best.pixelSize = px;
        }
        else if (QByteArray choice = ChoiceKey({t}, area); !KeptUnits(choice, &best))
        {
            /* the largest pixel size at which the template is within
               the area, its texts fitting: from the largest whose
               height alone would do, downward (the measures of a font
               do not grow evenly with its size) */
            int cy = t ? t->cy : 230;
            int mostX = std::max(1, InDevicePixels(area.width()) * 4 / std::max<int>(1, t ? t->cx : 320));
            auto heightFits = [&](int p) {
                Units u;
                u.tenY = AtSize(p).tenY;
                return u.Y(cy) <= area.height();
            };
            /* a font's line grows about as its size: start from the
               size the line of a 20-pixel font points to, and step
               from there to the last size that fits before one that
               does not (every size measured loads the font at it) */
            int mostY = area.height() * 10 / std::max(1, cy);      /* pixels per ten units */
            int lo = std::clamp(20 * mostY / std::max(1, AtSize(20).tenY), 6, 1999);
            if (heightFits(lo))
                while (lo < 1999 && heightFits(lo + 1))
                    ++lo;
            else
                while (lo > 6 && !heightFits(lo))
                    --lo;
            while (lo > 6 && !Within(t, UnitsAtSize(t, lo, mostX, mostY), area))
                --lo;
            best = UnitsAtSize(t, lo, mostX, mostY);
            WidenForScale(t, &best, area, mostX);
            KeepUnits(choice, best);
        }
        chosen[key] = best;
        return best;
    }

    Units DialogUnitsAt(const DLGTEMPLATEDEF* t, const Units& like)
    {
        if (Metrics().fixedFont)
            return ChooseUnits(t, MaximisedArea());
        return UnitsAtSize(t, like.pixelSize, 1 << 12, 0);
    }

    void RelayoutDialog(HWND hDlg)
    {
        Window* w = Win(hDlg);
        if (!w)
            return;
        if (w->client)
            w->client->setFont(w->units.font);
        std::vector<HWND> kids = w->children;
        for (HWND c : kids)
            PlaceControl(c);
        if (Win(hDlg) && w->client)
            SendMessage(hDlg, WM_SIZE, 0, MAKELPARAM(w->client->width(), w->client->height()));
    }

    /* ---- the screen ----------------------------------------------------- */
    const SysMetrics& Metrics()
    {
        static SysMetrics m;
        static bool done = false;
        if (done)
            return m;
        done = true;

        const char* screen = std::getenv("QUENLO_SCREEN_SIZE");
        if (screen && std::sscanf(screen, "%dx%d", &m.screenW, &m.screenH) == 2)
            m.fixedScreen = true;
        else if (QScreen* s = QGuiApplication::primaryScreen())
        {
            m.screenW = s->geometry().width();
            m.screenH = s->geometry().height();
        }

        const char* font = std::getenv("QUENLO_SYSTEM_FONT_METRICS");
        int lead = 0;
        int n = font ? std::sscanf(font, "%d,%d,%d", &m.tmHeight, &m.tmAveCharWidth, &lead) : 0;
        if (n >= 2 && m.tmHeight > 0 && m.tmAveCharWidth > 0)
        {
            m.tmExternalLeading = n == 3 ? lead : 0;
            m.fixedFont = true;
        }
        return m;
    }

    /* The size the window manager gave the last maximised window of
       ours once it was on the screen. */
    static QSize givenMaximised;

    void NoteMaximisedArea(QSize size)
    {
        if (!size.isEmpty())
            givenMaximised = size;
    }

    /* Where a maximised window is shown before the window manager has
       said more: where it put the last one (a maximised dialog laid out
       for that from the start is not laid out again when the manager
       gives it the same), else the screen's available area (the whole
       test screen). */
    QSize MaximisedArea()
    {
        const SysMetrics& m = Metrics();
        if (m.fixedScreen)
            return QSize(m.screenW, m.screenH);
        if (QScreen* s = QGuiApplication::primaryScreen())
        {
            QSize available = s->availableGeometry().size();
            if (givenMaximised.isValid() && givenMaximised.width() <= available.width()
                && givenMaximised.height() <= available.height())
                return givenMaximised;
            return available;
        }
        return QSize(m.screenW, m.screenH);
    }

    /* The program-wide units (windows that are not dialogs, and the
       context of no window): the smallest of those at which the
       maximised dialog templates fill the screen's available area, so
       that the main window's font is the editor's. */
    const Units& ScreenUnits()
    {
        static Units u;
        static bool done = false;
        if (done)
            return u;
        done = true;
        std::vector<const DLGTEMPLATEDEF*> ts = MaximisedDialogResources();
        if (ts.empty())
        {
            u = ChooseUnits(nullptr, MaximisedArea());
            return u;
        }
        QByteArray choice = ChoiceKey(ts, MaximisedArea());
        if (!Metrics().fixedFont && KeptUnits(choice, &u))
            return u;
        ++holdKept;
        bool any = false;
        for (const DLGTEMPLATEDEF* t : ts)
        {
            Units c = ChooseUnits(t, MaximisedArea());
            if (!any || c.pixelSize < u.pixelSize || (c.pixelSize == u.pixelSize && c.baseX > u.baseX))
                u = c;
            any = true;
        }
        if (!Metrics().fixedFont)
            KeepUnits(choice, u);
        --holdKept;
        WriteKeptChoices();
        return u;
    }

    /* Once the program's first window has drawn and the program is
       idle, the units of its maximised dialogs at this area are made
       ready (those kept are checked: the font at each of their sizes
       loaded and measured), so that the first of them to open finds
       them so. The test screen's units are given, nothing is kept. */
    void FirstWindowDrawn()
    {
        if (prepared || Metrics().fixedFont)
            return;
        prepared = true;
        QTimer::singleShot(0, qApp, [] {
            for (const DLGTEMPLATEDEF* t : MaximisedDialogResources())
                ChooseUnits(t, MaximisedArea());
        });
    }

    bool UnitsReady(const DLGTEMPLATEDEF* t, QSize area)
    {
        return chosen.count(std::make_tuple(static_cast<const void*>(t), area.width(), area.height())) > 0;
    }

    const Units& UnitsOf(HWND hwnd)
    {
        Window* w = Win(TopLevelOf(hwnd));
        return (w && w->hasUnits) ? w->units : ScreenUnits();
    }

    QFont SystemFont()
    {
        return ScreenUnits().font;
    }
}
