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
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <cstring>

#include "convert.h"
#include "layer.h"

namespace layer
{
    static void FocusNote(QWidget* w, bool in, WORD setCode, WORD killCode)
    {
        HWND h = HwndOf(w);
        if (!h)
            return;
        NotifyParent(h, in ? setCode : killCode);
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
                int align = Qt::AlignTop | Qt::TextWordWrap;
                switch (style & 0x0F)
                {
                case SS_CENTER: align |= Qt::AlignHCenter; break;
                case SS_RIGHT:  align |= Qt::AlignRight; break;
                default:        align |= Qt::AlignLeft; break;
                }
                p.setFont(font());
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

    /* ---- button ------------------------------------------------------ */
    class ButtonCtl : public QPushButton
    {
    public:
        explicit ButtonCtl(QWidget* parent) : QPushButton(parent) {}
    };

    /* ---- list box ---------------------------------------------------- */
    class ListCtl : public QListWidget
    {
    public:
        DWORD style = 0;
        bool  quiet = false;     /* changes made by the program itself */

        explicit ListCtl(QWidget* parent) : QListWidget(parent) {}

    protected:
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

        void focusInEvent(QFocusEvent* e) override
        {
            QListWidget::focusInEvent(e);
            if (style & LBS_NOTIFY)
                FocusNote(this, true, LBN_SETFOCUS, LBN_KILLFOCUS);
        }

        void focusOutEvent(QFocusEvent* e) override
        {
            QListWidget::focusOutEvent(e);
            if (style & LBS_NOTIFY)
                FocusNote(this, false, LBN_SETFOCUS, LBN_KILLFOCUS);
        }
    };

    /* ---- drop-down list ------------------------------------------------ */
    class ComboCtl : public QComboBox
    {
    public:
        bool quiet = false;

        explicit ComboCtl(QWidget* parent) : QComboBox(parent) {}

    protected:
        void focusInEvent(QFocusEvent* e) override
        {
            QComboBox::focusInEvent(e);
            FocusNote(this, true, CBN_SETFOCUS, CBN_KILLFOCUS);
        }

        void focusOutEvent(QFocusEvent* e) override
        {
            QComboBox::focusOutEvent(e);
            FocusNote(this, false, CBN_SETFOCUS, CBN_KILLFOCUS);
        }
    };

    /* ---- edit ------------------------------------------------------------ */
    class EditCtl : public QLineEdit
    {
    public:
        bool quiet = false;

        explicit EditCtl(QWidget* parent) : QLineEdit(parent) {}

    protected:
        void focusInEvent(QFocusEvent* e) override
        {
            QLineEdit::focusInEvent(e);
            FocusNote(this, true, EN_SETFOCUS, EN_KILLFOCUS);
        }

        void focusOutEvent(QFocusEvent* e) override
        {
            QLineEdit::focusOutEvent(e);
            FocusNote(this, false, EN_SETFOCUS, EN_KILLFOCUS);
        }
    };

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
            l->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
            l->setFrameShape((style & WS_BORDER) ? QFrame::Box : QFrame::NoFrame);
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
            /* the height in the template includes the dropped-down list */
            cy = std::min(cy, c->sizeHint().height());
            break;
        }
        case Kind::Edit:
        {
            auto e = new EditCtl(host);
            e->setText(qtext);
            e->setFrame((style & WS_BORDER) != 0);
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

        widget->setFont(SystemFont());
        widget->setGeometry(x, y, std::max(cx, 0), std::max(cy, 0));
        if (style & WS_DISABLED)
            widget->setEnabled(false);
        Bind(hwnd, widget);
        w->widget = widget;
        w->client = widget;
        p->children.push_back(hwnd);
        if (style & WS_VISIBLE)
            widget->show();
        else
            widget->hide();
        return hwnd;
    }

    /* Copies text into a caller's buffer of max bytes, terminated. */
    static LRESULT CopyOut(const QString& s, char* buf, size_t max)
    {
        QByteArray b = ToAnsi(s);
        if (!buf || max == 0)
            return 0;
        size_t n = std::min<size_t>(b.size(), max - 1);
        std::memcpy(buf, b.constData(), n);
        buf[n] = 0;
        return static_cast<LRESULT>(n);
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
                /* text order, ignoring case; equal texts go after */
                at = 0;
                while (at < count && QString::compare(l->item(at)->text(), s, Qt::CaseInsensitive) <= 0)
                    ++at;
            }
            l->quiet = true;
            l->insertItem(at, s);
            l->quiet = false;
            return at;
        }
        case LB_DELETESTRING:
            if (i < 0 || i >= count)
                return LB_ERR;
            l->quiet = true;
            delete l->takeItem(i);
            l->quiet = false;
            return l->count();
        case LB_RESETCONTENT:
            l->quiet = true;
            l->clear();
            l->quiet = false;
            return 0;
        case LB_GETCOUNT:
            return count;
        case LB_SETCURSEL:
            l->quiet = true;
            if (i < 0 || i >= count)
            {
                l->clearSelection();
                l->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
                l->quiet = false;
                return i == -1 ? LB_ERR : LB_ERR;
            }
            l->setCurrentRow(i, QItemSelectionModel::ClearAndSelect);
            l->scrollToItem(l->item(i));
            l->quiet = false;
            return i;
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
            l->quiet = true;
            if (idx == -1)
                for (int k = 0; k < count; ++k)
                    l->item(k)->setSelected(wParam != 0);
            else if (idx >= 0 && idx < count)
                l->item(idx)->setSelected(wParam != 0);
            else
            {
                l->quiet = false;
                return LB_ERR;
            }
            l->quiet = false;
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
            QByteArray b = ToAnsi(l->item(i)->text());
            char* out = reinterpret_cast<char*>(lParam);
            std::memcpy(out, b.constData(), b.size());
            out[b.size()] = 0;
            return b.size();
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
            l->setGridSize(QSize(static_cast<int>(wParam), l->fontMetrics().height() + 2));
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
            c->quiet = true;
            int cur = c->currentIndex();
            c->insertItem(at, FromAnsi(reinterpret_cast<LPCSTR>(lParam)));
            /* an addition selects nothing */
            if (cur < 0)
                c->setCurrentIndex(-1);
            c->quiet = false;
            return at;
        }
        case CB_DELETESTRING:
            if (i < 0 || i >= count)
                return CB_ERR;
            c->quiet = true;
            c->removeItem(i);
            c->quiet = false;
            return c->count();
        case CB_RESETCONTENT:
            c->quiet = true;
            c->clear();
            c->quiet = false;
            return 0;
        case CB_GETCOUNT:
            return count;
        case CB_SETCURSEL:
            c->quiet = true;
            c->setCurrentIndex(i >= 0 && i < count ? i : -1);
            c->quiet = false;
            return (i >= 0 && i < count) ? i : CB_ERR;
        case CB_GETCURSEL:
            return c->currentIndex() >= 0 ? c->currentIndex() : CB_ERR;
        case CB_GETLBTEXT:
        {
            if (i < 0 || i >= count)
                return CB_ERR;
            QByteArray b = ToAnsi(c->itemText(i));
            char* out = reinterpret_cast<char*>(lParam);
            std::memcpy(out, b.constData(), b.size());
            out[b.size()] = 0;
            return b.size();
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
            widget->setFont(QtFontOf(w->font));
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
                auto e = static_cast<EditCtl*>(widget);
                e->quiet = true;
                e->setText(s);
                e->quiet = false;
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
                w->limit = static_cast<int>(wParam);
                static_cast<QLineEdit*>(widget)->setMaxLength(wParam ? static_cast<int>(wParam) : 32767);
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
