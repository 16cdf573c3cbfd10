/*-----------------------------------------------------------------
   user_controls.cpp -- the built-in control classes ("static",
                        "button", "listbox", "combobox", "edit") as
                        Qt widgets, and the control messages

   Notifications reach the parent as WM_COMMAND with the control's
   id in wParam and (control, code) in lParam. Changes the program
   makes itself (LB_SETCURSEL, CB_SETCURSEL, WM_SETTEXT) notify
   nobody.
  -----------------------------------------------------------------*/
#include <QApplication>
#include <QPointer>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QFocusEvent>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QUrl>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QStyleOptionFrame>
#include <QtMath>
#include <QValidator>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "convert.h"
#include "layer.h"

namespace layer
{
    /* A change the program makes to a control itself sends no
       notification: the control's flag is set for the block and put
       back however the block is left. */
    class Quietly
    {
    public:
        explicit Quietly(bool& flag) : flag(flag), was(flag) { flag = true; }
        ~Quietly() { flag = was; }
        Quietly(const Quietly&) = delete;
        Quietly& operator=(const Quietly&) = delete;
    private:
        bool& flag;
        bool  was;
    };

    /* A list dropping down (or a context menu) takes Qt's focus for a
       moment; the control keeps its focus as far as the program goes. */
    static void FocusNote(QWidget* w, const QFocusEvent* e, bool in, WORD setCode, WORD killCode)
    {
        HWND h = HwndOf(w);
        if (!h || e->reason() == Qt::PopupFocusReason)
            return;
        NotifyParent(h, in ? setCode : killCode);
    }

    /* ---- the focus mark ----------------------------------------------- */
    /* The control with the focus shows it the same way whatever its
       kind, empty or not: a band three pixels wide along its edge, over
       its frame, in a dark blue that stands at least 3:1 against every
       colour it covers there (the white ground, the buttons' greys,
       the frames' grey, the selection's blue; a black frame line it
       covers stays as it was, and the band inside it is still two
       pixels wide). The style's own marks are a dotted or one-pixel
       line, and an empty list shows none. The mark is one widget above
       the control, passed on as the focus moves. */
    class FocusMark : public QWidget
    {
    public:
        static constexpr int Width = 3;

        FocusMark()
        {
            setAttribute(Qt::WA_TransparentForMouseEvents);
            setAttribute(Qt::WA_NoSystemBackground);
            setFocusPolicy(Qt::NoFocus);
        }

        void Follow(QWidget* control)
        {
            if (target == control)
                return;
            if (target)
                target->removeEventFilter(this);
            target = control;
            if (!control)
            {
                hide();
                return;
            }
            control->installEventFilter(this);
            setParent(control->parentWidget());
            Place();
        }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            QColor blue(0, 0, 128);
            QRect r = rect();
            p.fillRect(QRect(r.left(), r.top(), r.width(), Width), blue);
            p.fillRect(QRect(r.left(), r.bottom() + 1 - Width, r.width(), Width), blue);
            p.fillRect(QRect(r.left(), r.top(), Width, r.height()), blue);
            p.fillRect(QRect(r.right() + 1 - Width, r.top(), Width, r.height()), blue);
        }

        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (o == target)
                switch (e->type())
                {
                case QEvent::Move:
                case QEvent::Resize:
                case QEvent::Show:
                case QEvent::Hide:
                case QEvent::ZOrderChange:
                    Place();
                    break;
                default:
                    break;
                }
            return false;
        }

    private:
        void Place()
        {
            if (!target || !target->isVisible() || target->width() < 2 * Width + 2 || target->height() < 2 * Width + 2)
            {
                hide();
                return;
            }
            setGeometry(target->geometry());
            show();
            raise();
        }

        QPointer<QWidget> target;
    };

    /* The control of ours a widget with the focus belongs to. */
    static QWidget* FocusedControl(QWidget* now)
    {
        for (QWidget* w = now; w && !w->isWindow(); w = w->parentWidget())
            if (Window* k = Win(HwndOf(w)); k && k->widget == w)
                return k->kind == Kind::Button || k->kind == Kind::ListBox || k->kind == Kind::ComboBox
                               || k->kind == Kind::Edit
                           ? w
                           : nullptr;
        return nullptr;
    }

    /* The mark lives in the window of the control it marks and goes
       with that window; the next focus makes another. */
    static void MarkFocus()
    {
        static bool watching = false;
        if (watching || !qApp)
            return;
        watching = true;
        QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
            static QPointer<FocusMark> mark;
            QWidget* control = FocusedControl(now);
            if (!mark && control)
                mark = new FocusMark;
            if (mark)
                mark->Follow(control);
        });
    }

    /* ---- static ----------------------------------------------------- */
    /* Asks the parent for its colours (WM_CTLCOLOR) on every paint: the
       answer brush paints the background (none: the parent shows
       through), the context's text colour the text. */
    class StaticCtl : public QWidget
    {
    public:
        QString text;
        DWORD   style = 0;

        explicit StaticCtl(QWidget* parent) : QWidget(parent)
        {
            setFocusPolicy(Qt::NoFocus);
        }

        /* The font the text is drawn in: the control's own, or, where
           that would cut the text (a font the program chose for a
           note), the same face a little narrower, then smaller, so
           that a static never loses words. */
        QFont DrawFont() const
        {
            QFont f = font();
            int frame = StaticFrame(style);
            QSize inner = size() - QSize(2 * frame, 2 * frame);
            if (text.isEmpty())
                return f;
            /* a template's static in its dialog's font: measured when
               the units were chosen */
            HWND hwnd = HwndOf(this);
            Window* w = Win(hwnd);
            const Units& u = UnitsOf(hwnd);
            bool kept = w && w->placed && f == u.font;
            if (kept ? StaticTextFitsUnits(u, style, text, inner) : StaticTextFits(f, style, text, inner))
                return f;
            int stretch = f.stretch() > 0 ? f.stretch() : 100;
            for (int k = 1; k <= 5; ++k)
            {
                QFont g = f;
                g.setStretch(std::max(1, stretch * (100 - 5 * k) / 100));
                if (StaticTextFits(g, style, text, inner))
                    return g;
            }
            QFont g = f;
            g.setStretch(std::max(1, stretch * 75 / 100));
            for (int px = QFontInfo(f).pixelSize() - 1; px >= 6; --px)
            {
                g.setPixelSize(px);
                if (StaticTextFits(g, style, text, inner))
                    return g;
            }
            return g;
        }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            HWND hwnd = HwndOf(this);
            Window* w = Win(hwnd);
            if (!w)
                return;
            QPainter p(this);
            HDC hdc = NewDC(DcKind::Paint, hwnd, &p);
            HBRUSH hbr = static_cast<HBRUSH>(SendMessage(w->parent, WM_CTLCOLOR, hdc, MAKELPARAM(hwnd, CTLCOLOR_STATIC)));
            DC* dc = Dc(hdc);
            QColor bg;
            if (BrushColor(hbr, &bg))
                p.fillRect(rect(), bg);
            else
            {
                /* no brush of the parent's own: the text stands on the
                   parent's background, drawn afresh so that a repaint
                   never darkens it */
                Window* pw = Win(w->parent);
                QColor pbg;
                if (pw && pw->cls && BrushColor(pw->cls->wc.hbrBackground, &pbg))
                    p.fillRect(rect(), pbg);
                else if (pw && pw->client)
                {
                    QVariant own = pw->client->property(BackgroundProperty);
                    p.fillRect(rect(), own.isValid() ? own.value<QColor>() : pw->client->palette().color(QPalette::Window));
                }
            }

            QRect inner = rect();
            int frame = 0;
            if (style & WS_THICKFRAME)
                frame = 3;
            else if (style & WS_BORDER)
                frame = 1;
            if (frame)
            {
                QColor black(0, 0, 0);
                for (int i = 0; i < frame; ++i)
                {
                    QRect r = rect().adjusted(i, i, -i, -i);
                    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), i == 0 ? black : QColor(192, 192, 192));
                    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), i == 0 ? black : QColor(192, 192, 192));
                    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), i == 0 ? black : QColor(192, 192, 192));
                    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), i == 0 ? black : QColor(192, 192, 192));
                }
                inner = rect().adjusted(frame, frame, -frame, -frame);
            }

            if (!text.isEmpty())
            {
                int align = StaticTextFlags(style);
                p.setFont(DrawFont());
                if (dc && dc->bkMode == OPAQUE && !BrushColor(hbr, &bg))
                {
                    QRect br = p.boundingRect(inner, align, text);
                    p.fillRect(br, ToQtColor(dc->bkColor));
                }
                p.setPen(ToQtColor(dc ? dc->textColor : RGB(0, 0, 0)));
                p.drawText(inner, align, text);
            }
            FreeDC(hdc);
        }
    };

    QFont StaticDrawFont(QWidget* w)
    {
        auto s = dynamic_cast<StaticCtl*>(w);
        return s ? s->DrawFont() : w->font();
    }

    /* ---- button ------------------------------------------------------ */
    class ButtonCtl : public QPushButton
    {
    public:
        explicit ButtonCtl(QWidget* parent) : QPushButton(parent) {}
    };

    /* ---- list colours ------------------------------------------------ */
    /* A list (a list box, or the dropped-down list of a drop-down list)
       asks its owner for its colours (WM_CTLCOLOR, CTLCOLOR_LISTBOX)
       before it paints: the context's text colour becomes the text of
       its items, an answer brush their background. */
    static void ListColours(QWidget* control, QWidget* list)
    {
        HWND hwnd = HwndOf(control);
        Window* w = Win(hwnd);
        if (!w)
            return;
        HDC hdc = NewDC(DcKind::Paint, hwnd, nullptr);
        HBRUSH hbr = static_cast<HBRUSH>(SendMessage(w->parent, WM_CTLCOLOR, hdc, MAKELPARAM(hwnd, CTLCOLOR_LISTBOX)));
        QPalette pal = list->palette();
        QColor bg;
        bool brush = BrushColor(hbr, &bg);
        for (QPalette::ColorGroup g : { QPalette::Active, QPalette::Inactive })
        {
            if (DC* dc = Dc(hdc))
                pal.setColor(g, QPalette::Text, ToQtColor(dc->textColor));
            if (brush)
                pal.setColor(g, QPalette::Base, bg);
        }
        FreeDC(hdc);
        if (pal != list->palette())
            list->setPalette(pal);
    }

    /* ---- files dropped on a list -------------------------------------- */
    static std::map<HDROP, std::vector<std::string>> drops;
    static std::map<HDROP, QPoint> dropPoints;   /* where in the list's client area */
    static HDROP lastDrop = 0;

    /* The local files of a drop; none when it carries no files */
    static std::vector<std::string> DroppedFiles(const QMimeData* data)
    {
        std::vector<std::string> files;
        if (data && data->hasUrls())
            for (const QUrl& u : data->urls())
                if (u.isLocalFile())
                    files.push_back(QFile::encodeName(u.toLocalFile()).toStdString());
        return files;
    }

    /* ---- list box ---------------------------------------------------- */
    class ListCtl : public QListWidget
    {
    public:
        DWORD style = 0;
        bool  quiet = false;     /* changes made by the program itself */
        bool  takesFiles = false;

        explicit ListCtl(QWidget* parent) : QListWidget(parent) {}

        /* A one-row list of columns keeps a strip at its right end,
           beside its cells, for the mark that more cells follow (the
           arrow towards them), and its viewport as wide as its whole
           cells. */
        void KeepRight(int strip, int extra)
        {
            if (!more)
            {
                more = new MoreMark(this);
                connect(horizontalScrollBar(), &QScrollBar::valueChanged, more, [this] { more->update(); });
                connect(horizontalScrollBar(), &QScrollBar::rangeChanged, more, [this] { more->update(); });
            }
            setViewportMargins(0, 0, strip + extra, 0);
            QRect v = viewport()->geometry();
            more->setGeometry(v.right() + 1, v.top(), strip + extra, v.height());
            more->show();
            more->update();
        }

    private:
        class MoreMark : public QWidget
        {
        public:
            explicit MoreMark(ListCtl* l) : QWidget(l), list(l)
            {
                setObjectName(QStringLiteral("moreMark"));
                setAttribute(Qt::WA_TransparentForMouseEvents);
            }

        protected:
            void paintEvent(QPaintEvent*) override
            {
                QPainter p(this);
                p.fillRect(rect(), list->palette().color(QPalette::Base));
                int n = list->count();
                if (n == 0 || list->visualItemRect(list->item(n - 1)).right() < list->viewport()->width())
                    return;
                /* a solid arrow pointing right, in the list's text
                   colour, clear of the focus mark along the list's edge */
                int room = width() - Clear;
                int h = std::min(height() - 2 * (Clear - 2), 2 * (room - 2));
                int w = h / 2;
                if (w < 1)
                    return;
                QPoint c(room / 2 - w / 2, height() / 2);
                QPolygon arrow({ QPoint(c.x(), c.y() - h / 2), QPoint(c.x() + w, c.y()), QPoint(c.x(), c.y() + h / 2) });
                p.setPen(Qt::NoPen);
                p.setBrush(list->palette().color(QPalette::Text));
                p.drawPolygon(arrow);
            }

        private:
            ListCtl* list;
        };

        MoreMark* more = nullptr;

    public:
        /* the room the focus mark along the list's edge takes inside its frame, and a pixel to spare */
        static constexpr int Clear = 4;

    public:

    protected:
        void dragEnterEvent(QDragEnterEvent* e) override
        {
            if (takesFiles && !DroppedFiles(e->mimeData()).empty())
                e->acceptProposedAction();
            else
                e->ignore();
        }

        void dragMoveEvent(QDragMoveEvent* e) override
        {
            if (takesFiles && !DroppedFiles(e->mimeData()).empty())
                e->acceptProposedAction();
            else
                e->ignore();
        }

        void dropEvent(QDropEvent* e) override
        {
            std::vector<std::string> files = DroppedFiles(e->mimeData());
            HWND h = HwndOf(this);
            Window* w = Win(h);
            if (!takesFiles || files.empty() || !w)
            {
                e->ignore();
                return;
            }
            e->acceptProposedAction();
            HDROP drop = ++lastDrop ? lastDrop : ++lastDrop;
            drops[drop] = std::move(files);
            dropPoints[drop] = e->position().toPoint();
            SendMessage(w->parent, WM_DROPFILES, drop, MAKELPARAM(h, 0));
            drops.erase(drop);
            dropPoints.erase(drop);
        }

        /* a right click, or the keyboard's menu key, asks the list's
           dialog for a context menu, at the point in screen
           coordinates that TrackPopupMenu takes */
        void contextMenuEvent(QContextMenuEvent* e) override
        {
            HWND h = HwndOf(this);
            Window* w = Win(h);
            if (!w || !w->parent)
            {
                e->ignore();
                return;
            }
            e->accept();
            QPoint at = e->globalPos();
            SendMessage(w->parent, WM_CONTEXTMENU, h, MAKELPARAM(at.x(), at.y()));
        }

        /* A single-selection list keeps its selection: a click (with
           or without Ctrl) selects, never clears. */
        QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* e) const override
        {
            if (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL))
            {
                if (style & LBS_MULTIPLESEL)
                {
                    /* each click toggles one item, keyboard moves only */
                    if (e && (e->type() == QEvent::MouseButtonPress))
                        return index.isValid() ? QItemSelectionModel::Toggle : QItemSelectionModel::NoUpdate;
                    if (e && e->type() == QEvent::KeyPress)
                    {
                        auto ke = static_cast<const QKeyEvent*>(e);
                        if (ke->key() == Qt::Key_Space)
                            return QItemSelectionModel::Toggle;
                        return QItemSelectionModel::NoUpdate;
                    }
                    return QItemSelectionModel::NoUpdate;
                }
                return QListWidget::selectionCommand(index, e);
            }
            if (!index.isValid())
                return QItemSelectionModel::NoUpdate;
            return QItemSelectionModel::ClearAndSelect;
        }

        void paintEvent(QPaintEvent* e) override
        {
            ListColours(this, this);
            QListWidget::paintEvent(e);
        }

        void focusInEvent(QFocusEvent* e) override
        {
            QListWidget::focusInEvent(e);
            if (style & LBS_NOTIFY)
                FocusNote(this, e, true, LBN_SETFOCUS, LBN_KILLFOCUS);
        }

        void focusOutEvent(QFocusEvent* e) override
        {
            QListWidget::focusOutEvent(e);
            if (style & LBS_NOTIFY)
                FocusNote(this, e, false, LBN_SETFOCUS, LBN_KILLFOCUS);
        }
    };

    /* ---- drop-down list ------------------------------------------------ */
    class ComboCtl : public QComboBox
    {
    public:
        bool quiet = false;

        explicit ComboCtl(QWidget* parent) : QComboBox(parent) {}

        /* The owner hears of the list dropping down before it shows.
           The list drops down as wide as its widest entry (a printer
           font's name with " Italic Bold", a saved set's title), never
           narrower than the box. */
        void showPopup() override
        {
            if (HWND h = HwndOf(this))
                NotifyParent(h, CBN_DROPDOWN);
            if (HwndOf(this))
                ListColours(this, view());
            int widest = view()->sizeHintForColumn(0) + 2 * view()->frameWidth()
                       + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2;
            view()->setMinimumWidth(std::max(width(), widest));
            QComboBox::showPopup();
        }

        /* The height in the template includes the dropped-down list:
           the box is as high as its font needs, whatever its entries.
           Its size is asked again at every relayout, so it never
           measures them (a list of saved sets may hold 100,000), and
           asking it does not make the drop-down list before the list
           first drops. */
        QSize sizeHint() const override
        {
            int h = std::max(qCeil(QFontMetricsF(font()).height()), 14) + 2;
            h = std::max(h, iconSize().height() + 2);
            QStyleOptionComboBox opt;
            initStyleOption(&opt);
            return style()->sizeFromContents(QStyle::CT_ComboBox, &opt, QSize(-1, h), this);
        }
        QSize minimumSizeHint() const override { return sizeHint(); }

    protected:
        void focusInEvent(QFocusEvent* e) override
        {
            QComboBox::focusInEvent(e);
            FocusNote(this, e, true, CBN_SETFOCUS, CBN_KILLFOCUS);
        }

        void focusOutEvent(QFocusEvent* e) override
        {
            QComboBox::focusOutEvent(e);
            FocusNote(this, e, false, CBN_SETFOCUS, CBN_KILLFOCUS);
        }
    };

    /* ---- edit ------------------------------------------------------------ */
    /* A one-line edit takes only what the program can keep: windows-1252
       characters that are not control characters, no more of them than
       EM_LIMITTEXT allows, and, unless the edit scrolls (ES_AUTOHSCROLL),
       no more than its width shows in its current font. QLineEdit
       scrolls exactly when horizontalAdvance(text) + 1 exceeds the room
       between its text margins, so a text fits while its advance is at
       most room - 1 and the line never scrolls sideways.

       The rule is a validator that compares each proposed text with the
       text last accepted: of what a change inserts, it keeps the longest
       beginning that obeys the rule (all of a typed character or none,
       as much of a pasted text as fits) and refuses the change when
       nothing of it can stay. A change that does not make the text
       longer or wider (a deletion, an overtyped selection) is never
       refused, so a text that WM_SETTEXT made longer or wider than the
       rule allows can still be edited down. WM_SETTEXT itself is never
       cut: text the program sets is kept whole, and what does not fit
       is out of view past the line's end. */
    class EditCtl;

    class EditRule : public QValidator
    {
    public:
        explicit EditRule(EditCtl* edit);
        State validate(QString& input, int& pos) const override;

    private:
        EditCtl* edit;
    };

    class EditCtl : public QLineEdit
    {
    public:
        bool    quiet   = false;
        bool    setting = false;   /* WM_SETTEXT under way: the typing rule stays out */
        DWORD   style   = 0;
        int     limit   = 0;       /* EM_LIMITTEXT; 0 = none of the program's own */
        QString shown;             /* the text as last accepted */

        explicit EditCtl(QWidget* parent) : QLineEdit(parent)
        {
            setValidator(new EditRule(this));
            QObject::connect(this, &QLineEdit::textChanged, this, [this](const QString& t) { shown = t; });
        }

        bool Scrolls() const { return (style & ES_AUTOHSCROLL) != 0; }

        /* The room QLineEdit lays the text out in, as its paint does. */
        int Room() const
        {
            QStyleOptionFrame opt;
            initStyleOption(&opt);
            QRect r = style_()->subElementRect(QStyle::SE_LineEditContents, &opt, this);
            QMargins m = textMargins();
            return r.width() - m.left() - m.right() - 2 * 2;
        }

        /* An edit that is not shown cannot be seen to scroll: it keeps
           what it is given (the editor's line slots placed outside the
           dialog each hold one blank in a few pixels). */
        bool FitsWidth(const QString& t) const
        {
            return Scrolls() || isHidden() || fontMetrics().horizontalAdvance(t) <= Room() - 1;
        }

    protected:
        /* A bordered line has a one-pixel black frame. */
        void paintEvent(QPaintEvent* e) override
        {
            QLineEdit::paintEvent(e);
            if (style & WS_BORDER)
            {
                QPainter p(this);
                QColor black(0, 0, 0);
                p.fillRect(QRect(0, 0, width(), 1), black);
                p.fillRect(QRect(0, height() - 1, width(), 1), black);
                p.fillRect(QRect(0, 0, 1, height()), black);
                p.fillRect(QRect(width() - 1, 0, 1, height()), black);
            }
        }

        /* Ctrl+Insert copies and Shift+Insert pastes, whatever key
           scheme the desktop uses: the editor's caption "5." tells
           the user to move disk information with these keys. */
        void keyPressEvent(QKeyEvent* e) override
        {
            if (e->key() == Qt::Key_Insert)
            {
                Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
                if (mods == Qt::ControlModifier)
                {
                    copy();
                    e->accept();
                    return;
                }
                if (mods == Qt::ShiftModifier)
                {
                    if (!isReadOnly())
                        paste();
                    e->accept();
                    return;
                }
            }
            QLineEdit::keyPressEvent(e);
        }

        void focusInEvent(QFocusEvent* e) override
        {
            QLineEdit::focusInEvent(e);
            FocusNote(this, e, true, EN_SETFOCUS, EN_KILLFOCUS);
        }

        void focusOutEvent(QFocusEvent* e) override
        {
            QLineEdit::focusOutEvent(e);
            if (e->reason() != Qt::PopupFocusReason)
                ShowBeginning();
            FocusNote(this, e, false, EN_SETFOCUS, EN_KILLFOCUS);
        }

    public:
        /* A line wider than its field (a wider font chosen since it was
           filled) scrolls only while the cursor moves through it; left
           alone it shows its beginning. */
        void ShowBeginning()
        {
            if (!Scrolls() && fontMetrics().horizontalAdvance(text()) > Room() - 1)
                setCursorPosition(0);
        }

    private:
        QStyle* style_() const { return QLineEdit::style(); }
    };

    EditRule::EditRule(EditCtl* e) : QValidator(e), edit(e) {}

    static bool IsStorable(QChar c)
    {
        int b = cp1252::FromUnicode(c);
        return b >= 0x20 && b != 0x7F && c.isPrint();
    }

    QValidator::State EditRule::validate(QString& input, int& pos) const
    {
        const QString& old = edit->shown;
        if (edit->setting || input == old)
            return Acceptable;

        /* the change: old = head + removed + tail, input = head + inserted + tail */
        int head = 0;
        int most = std::min(input.size(), old.size());
        while (head < most && input[head] == old[head])
            ++head;
        int tail = 0;
        while (tail < most - head && input[input.size() - 1 - tail] == old[old.size() - 1 - tail])
            ++tail;
        QString inserted = input.mid(head, input.size() - head - tail);
        if (inserted.isEmpty())
            return Acceptable;                      /* only characters taken out */

        const int oldWidth = edit->fontMetrics().horizontalAdvance(old);
        auto allowed = [&](const QString& t) {
            bool length = edit->limit <= 0 || t.size() <= edit->limit || t.size() <= old.size();
            bool width = edit->FitsWidth(t) || edit->fontMetrics().horizontalAdvance(t) <= oldWidth;
            return length && width;
        };
        int storable = 0;
        while (storable < inserted.size() && IsStorable(inserted[storable]))
            ++storable;
        auto with = [&](int k) { return input.left(head) + inserted.left(k) + input.right(tail); };
        if (storable == inserted.size() && allowed(input))
            return Acceptable;
        /* a longer beginning is never allowed where a shorter one is not */
        int keep = 0, over = storable + 1;
        while (over - keep > 1)
        {
            int mid = (keep + over) / 2;
            if (allowed(with(mid)))
                keep = mid;
            else
                over = mid;
        }
        if (keep == 0 && old.size() - head - tail == 0)
            return Invalid;                         /* nothing of a pure insertion can stay */
        input = with(keep);
        pos = head + keep;
        return Acceptable;
    }

    bool IsControlClass(LPCSTR name)
    {
        return SameName(name, "static") || SameName(name, "button") || SameName(name, "listbox")
            || SameName(name, "combobox") || SameName(name, "edit");
    }

    HWND CreateControl(LPCSTR cls, LPCSTR text, DWORD style, int x, int y, int cx, int cy, HWND parent, int id)
    {
        Window* p = Win(parent);
        if (!p || !p->client)
            return 0;
        Kind kind = SameName(cls, "static")   ? Kind::Static
                  : SameName(cls, "button")   ? Kind::Button
                  : SameName(cls, "listbox")  ? Kind::ListBox
                  : SameName(cls, "combobox") ? Kind::ComboBox
                                              : Kind::Edit;
        HWND hwnd = NewWindow(kind);
        if (!hwnd)
            return 0;
        Window* w = Win(hwnd);
        w->parent = parent;
        w->id = id;
        w->style = style;
        QWidget* host = p->client;
        QWidget* widget = nullptr;
        QString qtext = FromAnsi(text);
        MarkFocus();

        switch (kind)
        {
        case Kind::Static:
        {
            auto s = new StaticCtl(host);
            s->text = qtext;
            s->style = style;
            widget = s;
            break;
        }
        case Kind::Button:
        {
            auto b = new ButtonCtl(host);
            b->setText(qtext);
            b->setAutoDefault(false);
            b->setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
            QObject::connect(b, &QPushButton::clicked, b, [b]() {
                if (HWND h = HwndOf(b))
                    NotifyParent(h, BN_CLICKED);
            });
            widget = b;
            break;
        }
        case Kind::ListBox:
        {
            auto l = new ListCtl(host);
            l->style = style;
            l->setSortingEnabled(false);
            if (style & LBS_MULTIPLESEL)
                l->setSelectionMode(QAbstractItemView::MultiSelection);
            else if (style & LBS_EXTENDEDSEL)
                l->setSelectionMode(QAbstractItemView::ExtendedSelection);
            else
                l->setSelectionMode(QAbstractItemView::SingleSelection);
            if (style & LBS_MULTICOLUMN)
            {
                l->setFlow(QListView::TopToBottom);
                l->setWrapping(true);
                l->setResizeMode(QListView::Adjust);
            }
            l->setVerticalScrollBarPolicy((style & LBS_DISABLENOSCROLL) ? Qt::ScrollBarAlwaysOn
                                          : (style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
            /* a list of one column shows an entry wider than itself by
               scrolling across (the directory lines of a diskette) */
            l->setHorizontalScrollBarPolicy(((style & WS_HSCROLL) || !(style & LBS_MULTICOLUMN))
                                            ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
            /* A multi-column list one row high (the editor's position
               list) would give its whole height to the scroll bar and
               show no item at all: it goes without the bar and scrolls
               with the arrow keys and the wheel. */
            if ((style & LBS_MULTICOLUMN) && (style & WS_HSCROLL))
            {
                int bar = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
                int frame = (style & WS_BORDER) ? 2 : 0;
                if (cy - frame < QFontMetrics(UnitsOf(parent).font).height() + bar)
                    l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            }
            l->setFrameShape((style & WS_BORDER) ? QFrame::Box : QFrame::NoFrame);
            l->setFrameShadow(ListFrameShadow());
            l->setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
            QObject::connect(l, &QListWidget::itemSelectionChanged, l, [l]() {
                if (l->quiet || !(l->style & LBS_NOTIFY))
                    return;
                if (HWND h = HwndOf(l))
                    NotifyParent(h, LBN_SELCHANGE);
            });
            QObject::connect(l, &QListWidget::itemDoubleClicked, l, [l]() {
                if (HWND h = HwndOf(l); h && (l->style & LBS_NOTIFY))
                    NotifyParent(h, LBN_DBLCLK);
            });
            widget = l;
            break;
        }
        case Kind::ComboBox:
        {
            auto c = new ComboCtl(host);
            c->setEditable(false);
            c->setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
            QObject::connect(c, QOverload<int>::of(&QComboBox::currentIndexChanged), c, [c](int) {
                if (c->quiet)
                    return;
                if (HWND h = HwndOf(c))
                    NotifyParent(h, CBN_SELCHANGE);
            });
            widget = c;
            break;
        }
        case Kind::Edit:
        {
            auto e = new EditCtl(host);
            e->style = style;
            e->setText(qtext);
            e->setFrame(false);     /* a bordered line draws its own one-pixel frame */
            e->setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
            QObject::connect(e, &QLineEdit::textEdited, e, [e]() {
                if (HWND h = HwndOf(e))
                    NotifyParent(h, EN_CHANGE);
            });
            widget = e;
            break;
        }
        default:
            break;
        }

        if (widget)
            TakeProgramLook(widget);

        /* A font set on a drop-down box itself makes its drop-down list
           at once (Qt gives the list the box's font): where its parent
           already has the window's font, the box takes it from there,
           and the list is made when it first drops. The height in the
           template includes the dropped-down list: the box is as high
           as its font needs. */
        if (kind != Kind::ComboBox || widget->font() != UnitsOf(parent).font)
            widget->setFont(UnitsOf(parent).font);
        if (kind == Kind::ComboBox)
            cy = std::min(cy, widget->sizeHint().height());
        widget->setGeometry(x, y, std::max(cx, 0), std::max(cy, 0));
        if (style & WS_DISABLED)
            widget->setEnabled(false);
        Bind(hwnd, widget);
        w->widget = widget;
        w->client = widget;
        p->children.push_back(hwnd);
        p->lastItem = 0;
        if (style & WS_VISIBLE)
            widget->show();
        else
            widget->hide();
        return hwnd;
    }

    static void ApplyColumns(Window* w, ListCtl* l);

    void PlaceControl(HWND hwnd)
    {
        Window* w = Win(hwnd);
        if (!w || !w->widget || !w->placed)
            return;
        const Units& u = UnitsOf(w->parent);
        QRect r = u.Rect(w->dx, w->dy, w->dcx, w->dcy);
        if (w->font == 0)
            w->widget->setFont(u.font);
        if (w->kind == Kind::ComboBox)
            r.setHeight(std::min(r.height(), w->widget->sizeHint().height()));
        w->widget->setGeometry(r);
        if (w->kind == Kind::ListBox && w->columnAsked)
            ApplyColumns(w, static_cast<ListCtl*>(w->widget.data()));
    }

    /* An item's text into the caller's buffer, which (as the program
       makes sure with *_GETTEXTLEN) has room for it and its zero. */
    static LRESULT CopyItemText(const QString& text, LPARAM lParam)
    {
        char* out = reinterpret_cast<char*>(lParam);
        if (!out)
            return LB_ERR;
        QByteArray b = ToAnsi(text);
        std::memcpy(out, b.constData(), b.size());
        out[b.size()] = 0;
        return b.size();
    }

    /* Copies text into a caller's buffer of max bytes, terminated. */
    static LRESULT CopyOut(const QString& s, char* buf, size_t max)
    {
        QByteArray b = ToAnsi(s);
        if (!buf || max == 0 || max > 0x7FFFFFFF)
            return 0;
        size_t n = std::min<size_t>(b.size(), max - 1);
        std::memcpy(buf, b.constData(), n);
        buf[n] = 0;
        return static_cast<LRESULT>(n);
    }

    /* The columns of a multi-column list: as wide as the program asked
       (at the units it asked at), and never narrower than the widest
       entry with the room the item view keeps around its text, so that
       every number shows whole. A row taller than the list would wrap
       even the first item into a second column: a one-row list gets
       rows of its own height. */
    static void ApplyColumns(Window* w, ListCtl* l)
    {
        int base = UnitsOf(w->parent).baseX;
        int width = w->columnBase > 0 ? w->columnAsked * base / w->columnBase : w->columnAsked;
        for (int k = 0; k < l->count(); ++k)
            width = std::max(width, l->sizeHintForIndex(l->model()->index(k, 0)).width() + 1);
        int row = l->fontMetrics().height() + 2;
        int room = l->height() - 2 * l->frameWidth() - 1;   /* Qt wraps at the last pixel */
        if (room > 0 && room < row)
            row = room;
        /* Columns without a scroll bar across (the positions, FROM and
           TO, a row or two high: a bar would take a whole row): whole
           cells only, as many as fill the list, wider than asked where
           that leaves no part of a cell showing; the list scrolls a
           column at a time, and a mark of its own at its right end
           says that more follow. The mark's room comes off first. */
        if (l->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
        {
            int strip = std::max(6, row / 2) + ListCtl::Clear;
            int across = l->width() - 2 * l->frameWidth() - strip;
            int n = std::max(1, across / std::max(1, width));
            if (across > 0)
            {
                width = std::max(width, across / n);
                l->KeepRight(strip, std::max(0, across - n * width));
            }
            l->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
        }
        l->setGridSize(QSize(width, row));
    }

    static LRESULT ListProc(Window* w, ListCtl* l, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        int count = l->count();
        int i = static_cast<int>(static_cast<short>(wParam & 0xFFFF));
        switch (msg)
        {
        case LB_ADDSTRING:
        case LB_INSERTSTRING:
        {
            QString s = FromAnsi(reinterpret_cast<LPCSTR>(lParam));
            int at = count;
            if (msg == LB_INSERTSTRING)
                at = (i < 0 || i > count) ? count : i;
            else if (l->style & LBS_SORT)
            {
                /* A binary search by text (ignoring case) over the list as
                   it stands, equal texts after: a list that the program
                   reordered itself (by LB_INSERTSTRING) keeps its order,
                   and a new entry lands where the search ends. */
                int lo = 0, hi = count;
                while (lo < hi)
                {
                    int mid = (lo + hi) / 2;
                    if (QString::compare(s, l->item(mid)->text(), Qt::CaseInsensitive) < 0)
                        hi = mid;
                    else
                        lo = mid + 1;
                }
                at = lo;
            }
            {
                Quietly q(l->quiet);
                l->insertItem(at, s);
            }
            if (w->columnAsked)
                ApplyColumns(w, l);
            return at;
        }
        case LB_DELETESTRING:
            if (i < 0 || i >= count)
                return LB_ERR;
        {
            Quietly q(l->quiet);
            delete l->takeItem(i);
            return l->count();
        }
        case LB_RESETCONTENT:
        {
            Quietly q(l->quiet);
            l->clear();
            return 0;
        }
        case LB_GETCOUNT:
            return count;
        case LB_SETCURSEL:
        {
            Quietly q(l->quiet);
            if (i < 0 || i >= count)
            {
                l->clearSelection();
                l->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
                return LB_ERR;
            }
            l->setCurrentRow(i, QItemSelectionModel::ClearAndSelect);
            l->scrollToItem(l->item(i));
            return i;
        }
        case LB_GETCURSEL:
        {
            if (l->style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL))
                return l->currentRow() >= 0 ? l->currentRow() : LB_ERR;
            auto sel = l->selectedItems();
            return sel.isEmpty() ? LB_ERR : l->row(sel.front());
        }
        case LB_SETSEL:
        {
            /* wParam: select or not; lParam: the index, -1 for all */
            int idx = static_cast<int>(static_cast<short>(LOWORD(lParam)));
            Quietly q(l->quiet);
            if (idx == -1)
                for (int k = 0; k < count; ++k)
                    l->item(k)->setSelected(wParam != 0);
            else if (idx >= 0 && idx < count)
                l->item(idx)->setSelected(wParam != 0);
            else
                return LB_ERR;
            return 0;
        }
        case LB_GETSEL:
            return (i >= 0 && i < count) ? (l->item(i)->isSelected() ? 1 : 0) : LB_ERR;
        case LB_GETSELCOUNT:
            return l->selectedItems().size();
        case LB_GETSELITEMS:
        {
            /* ascending indexes */
            int* out = reinterpret_cast<int*>(lParam);
            int n = 0;
            for (int k = 0; k < count && n < static_cast<int>(wParam); ++k)
                if (l->item(k)->isSelected())
                    out[n++] = k;
            return n;
        }
        case LB_GETTEXT:
        {
            if (i < 0 || i >= count)
                return LB_ERR;
            return CopyItemText(l->item(i)->text(), lParam);
        }
        case LB_GETTEXTLEN:
            return (i >= 0 && i < count) ? ToAnsi(l->item(i)->text()).size() : LB_ERR;
        case LB_FINDSTRING:
        case LB_FINDSTRINGEXACT:
        case LB_SELECTSTRING:
        {
            QString s = FromAnsi(reinterpret_cast<LPCSTR>(lParam));
            for (int k = 0; k < count; ++k)
            {
                int at = (i + 1 + k) % std::max(count, 1);
                if (i < 0) at = k;
                QString t = l->item(at)->text();
                bool hit = msg == LB_FINDSTRINGEXACT ? QString::compare(t, s, Qt::CaseInsensitive) == 0
                                                     : t.startsWith(s, Qt::CaseInsensitive);
                if (hit)
                {
                    if (msg == LB_SELECTSTRING)
                        ListProc(w, l, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
                    return at;
                }
            }
            return LB_ERR;
        }
        case LB_ITEMFROMPOINT:
        {
            /* the client point of lParam, as DragQueryPoint gives it */
            QPoint at(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
            QListWidgetItem* item = l->itemAt(at);
            if (item)
                return MAKELONG(l->row(item), 0);
            return MAKELONG(count > 0 ? count - 1 : 0, 1);
        }
        case LB_GETTOPINDEX:
        {
            QListWidgetItem* top = l->itemAt(2, 2);
            return top ? l->row(top) : 0;
        }
        case LB_SETTOPINDEX:
            if (i >= 0 && i < count)
                l->scrollToItem(l->item(i), QAbstractItemView::PositionAtTop);
            return 0;
        case LB_SETCOLUMNWIDTH:
            w->columnAsked = static_cast<int>(wParam);
            w->columnBase = UnitsOf(w->parent).baseX;
            ApplyColumns(w, l);
            return 0;
        }
        return 0;
    }

    static LRESULT ComboProc(ComboCtl* c, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        int count = c->count();
        int i = static_cast<int>(static_cast<short>(wParam & 0xFFFF));
        switch (msg)
        {
        case CB_ADDSTRING:
        case CB_INSERTSTRING:
        {
            int at = (msg == CB_INSERTSTRING && i >= 0 && i <= count) ? i : count;
            Quietly q(c->quiet);
            int cur = c->currentIndex();
            c->insertItem(at, FromAnsi(reinterpret_cast<LPCSTR>(lParam)));
            /* an addition selects nothing */
            if (cur < 0)
                c->setCurrentIndex(-1);
            return at;
        }
        case CB_DELETESTRING:
            if (i < 0 || i >= count)
                return CB_ERR;
        {
            Quietly q(c->quiet);
            c->removeItem(i);
            return c->count();
        }
        case CB_RESETCONTENT:
        {
            Quietly q(c->quiet);
            c->clear();
            return 0;
        }
        case CB_GETCOUNT:
            return count;
        case CB_SETCURSEL:
        {
            Quietly q(c->quiet);
            c->setCurrentIndex(i >= 0 && i < count ? i : -1);
            return (i >= 0 && i < count) ? i : CB_ERR;
        }
        case CB_GETCURSEL:
            return c->currentIndex() >= 0 ? c->currentIndex() : CB_ERR;
        case CB_GETLBTEXT:
        {
            if (i < 0 || i >= count)
                return CB_ERR;
            return CopyItemText(c->itemText(i), lParam);
        }
        case CB_GETLBTEXTLEN:
            return (i >= 0 && i < count) ? ToAnsi(c->itemText(i)).size() : CB_ERR;
        case CB_FINDSTRING:
        case CB_SELECTSTRING:
        {
            QString s = FromAnsi(reinterpret_cast<LPCSTR>(lParam));
            for (int k = 0; k < count; ++k)
                if (c->itemText(k).startsWith(s, Qt::CaseInsensitive))
                {
                    if (msg == CB_SELECTSTRING)
                        ComboProc(c, CB_SETCURSEL, static_cast<WPARAM>(k), 0);
                    return k;
                }
            return CB_ERR;
        }
        case CB_SHOWDROPDOWN:
            if (wParam) c->showPopup(); else c->hidePopup();
            return TRUE;
        }
        return 0;
    }

    LRESULT ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        Window* w = Win(hwnd);
        if (!w || !w->widget)
            return 0;
        QWidget* widget = w->widget;

        switch (msg)
        {
        case WM_SETFONT:
            w->font = static_cast<HFONT>(wParam);
            widget->setFont(w->font ? QtFontOf(w->font) : UnitsOf(w->parent).font);
            if (w->kind == Kind::Edit)
                static_cast<EditCtl*>(widget)->ShowBeginning();
            if (LOWORD(lParam))
                widget->update();
            return 0;
        case WM_GETFONT:
            return w->font;
        case WM_SETTEXT:
        {
            QString s = FromAnsi(reinterpret_cast<LPCSTR>(lParam));
            switch (w->kind)
            {
            case Kind::Static:
                static_cast<StaticCtl*>(widget)->text = s;
                widget->update();
                break;
            case Kind::Button:
                static_cast<QPushButton*>(widget)->setText(s);
                break;
            case Kind::Edit:
            {
                /* the whole text, shown from its beginning; neither the
                   typing limit nor the width cuts what the program sets */
                auto e = static_cast<EditCtl*>(widget);
                Quietly q(e->quiet), set(e->setting);
                e->setText(s);
                e->setCursorPosition(0);           /* a new text shows its beginning */
                break;
            }
            default:
                break;
            }
            return TRUE;
        }
        case WM_GETTEXT:
        case WM_GETTEXTLENGTH:
        {
            QString s;
            switch (w->kind)
            {
            case Kind::Static: s = static_cast<StaticCtl*>(widget)->text; break;
            case Kind::Button: s = static_cast<QPushButton*>(widget)->text(); break;
            case Kind::Edit:   s = static_cast<QLineEdit*>(widget)->text(); break;
            case Kind::ComboBox: s = static_cast<QComboBox*>(widget)->currentText(); break;
            default: break;
            }
            if (msg == WM_GETTEXTLENGTH)
                return ToAnsi(s).size();
            return CopyOut(s, reinterpret_cast<char*>(lParam), wParam);
        }
        case EM_LIMITTEXT:
            if (w->kind == Kind::Edit)
            {
                /* a limit on typing only: the text already there stays */
                w->limit = static_cast<int>(wParam);
                static_cast<EditCtl*>(widget)->limit = w->limit;
            }
            return 0;
        case EM_SETSEL:
            if (w->kind == Kind::Edit)
            {
                int a = static_cast<short>(LOWORD(lParam)), b = static_cast<short>(HIWORD(lParam));
                auto e = static_cast<QLineEdit*>(widget);
                if (a == -1)
                    e->deselect();
                else
                {
                    if (b < 0) b = e->text().size();
                    e->setSelection(a, b - a);
                }
            }
            return 0;
        }

        if (w->kind == Kind::ListBox)
            return ListProc(w, static_cast<ListCtl*>(widget), msg, wParam, lParam);
        if (w->kind == Kind::ComboBox)
            return ComboProc(static_cast<ComboCtl*>(widget), msg, wParam, lParam);
        return 0;
    }
}

using namespace layer;

void DragAcceptFiles(HWND hwnd, BOOL fAccept)
{
    Window* w = Win(hwnd);
    if (!w || w->kind != Kind::ListBox || !w->widget)
        return;
    auto l = static_cast<ListCtl*>(w->widget.data());
    l->takesFiles = fAccept != 0;
    l->setAcceptDrops(l->takesFiles);
    l->viewport()->setAcceptDrops(l->takesFiles);
    l->setDragDropMode(l->takesFiles ? QAbstractItemView::DropOnly : QAbstractItemView::NoDragDrop);
}

UINT DragQueryFile(HDROP hDrop, UINT iFile, LPSTR lpszFile, UINT cch)
{
    auto it = drops.find(hDrop);
    if (it == drops.end())
        return 0;
    if (iFile == 0xFFFF)
        return static_cast<UINT>(it->second.size());
    if (iFile >= it->second.size())
        return 0;
    const std::string& path = it->second[iFile];
    if (!lpszFile || path.size() + 1 > cch)
        return 0;
    memcpy(lpszFile, path.c_str(), path.size() + 1);
    return static_cast<UINT>(path.size());
}

BOOL DragQueryPoint(HDROP hDrop, POINT* lpPoint)
{
    auto it = dropPoints.find(hDrop);
    if (it == dropPoints.end() || !lpPoint)
        return FALSE;
    lpPoint->x = it->second.x();
    lpPoint->y = it->second.y();
    return TRUE;
}

void DragFinish(HDROP hDrop)
{
    drops.erase(hDrop);
    dropPoints.erase(hDrop);
}
