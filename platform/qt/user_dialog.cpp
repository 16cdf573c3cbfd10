/*-----------------------------------------------------------------
   user_dialog.cpp -- dialogs from templates: DialogBox with its
                      modal loop, CreateDialog, EndDialog, default
                      dialog handling, procedure instances

   A dialog is a top-level widget of its own (never a Qt child of
   its owner: disabling the owner would disable it too). Its
   controls are made from the template's items in dialog units, in
   template order, which is also the tab order.
  -----------------------------------------------------------------*/
#include <QApplication>
#include <QCloseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "convert.h"
#include "layer.h"
#include "toplevel.h"

namespace layer
{
    class DialogWidget : public TopLevelWidget<QWidget>
    {
    public:
        QWidget* client = nullptr;

        DialogWidget() : TopLevelWidget<QWidget>(nullptr, Qt::Dialog)
        {
            setAttribute(Qt::WA_DeleteOnClose, false);
            TakeProgramLook(this);
        }

    protected:
        /* The client area is the whole frame, also when the frame is
           maximised beyond the template's size. A maximised dialog's
           units follow its client area: once the window manager has
           placed it (or a panel came or went), it is laid out again. */
        void resizeEvent(QResizeEvent* e) override
        {
            TopLevelWidget<QWidget>::resizeEvent(e);
            if (client)
                client->setGeometry(rect());
            Window* w = Win(hwnd);
            if (!w || !w->dlgTemplate || !(w->dlgTemplate->style & WS_MAXIMIZE) || !isVisible())
                return;
            Units u = ChooseUnits(w->dlgTemplate, size());
            if (u == w->units)
                return;
            w->units = u;
            RelayoutDialog(hwnd);
        }
    };

    /* The client area of a dialog: children live here. Its white is
       painted, not set as a palette of its own: the style keeps its
       drawn pieces by the palette's identity, and a palette made for
       each dialog (and so resolved anew for each of its controls)
       would fill that cache afresh with every dialog opened; the
       program's one palette is the dialog's. */
    class DialogClient : public QWidget
    {
    public:
        explicit DialogClient(QWidget* parent) : QWidget(parent)
        {
            setProperty(BackgroundProperty, QColor(255, 255, 255));
        }

    protected:
        void paintEvent(QPaintEvent* e) override
        {
            QPainter p(this);
            p.fillRect(e->rect(), QColor(255, 255, 255));
        }
    };

    static HWND MakeDialog(const DLGTEMPLATEDEF* t, HWND owner, DLGPROCFN proc, LPARAM init)
    {
        HWND hwnd = NewWindow(Kind::Dialog);
        if (!hwnd)
            return 0;
        Window* w = Win(hwnd);
        w->dlgProc = proc;
        w->parent = owner;
        w->style = t->style;

        auto dlg = new DialogWidget();
        dlg->hwnd = hwnd;
        dlg->setWindowTitle(FromAnsi(t->caption));
        /* A caption without a system menu has no buttons on it: the
           dialog is left through its own commands (and the window
           manager's close request, which reaches the procedure).
           WS_MAXIMIZE asks for the frame to open maximised only. */
        Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
        if (t->style & WS_CAPTION)
            flags |= Qt::WindowTitleHint;
        if (t->style & WS_SYSMENU)
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        dlg->setWindowFlags(flags);
        auto client = new DialogClient(dlg);
        dlg->client = client;
        w->dlgTemplate = t;
        w->hasUnits = true;
        w->units = (t->style & WS_MAXIMIZE) ? ChooseUnits(t, MaximisedArea()) : DialogUnitsAt(t, ScreenUnits());
        const Units& u = w->units;
        client->setFont(u.font);       /* the controls' font, where they have none of their own */
        client->setGeometry(0, 0, u.X(t->cx), u.Y(t->cy));
        dlg->resize(u.X(t->cx), u.Y(t->cy));
        Bind(hwnd, dlg);
        w->widget = dlg;
        w->client = client;

        if (Window* o = Win(TopLevelOf(owner)); o && o->widget)
        {
            dlg->winId();
            if (dlg->windowHandle() && o->widget->windowHandle())
                dlg->windowHandle()->setTransientParent(o->widget->windowHandle());
        }

        /* An item placed wholly outside the template's frame was never
           seen on the 16-bit platform; a maximised frame here is larger
           than the template, so such an item is made without
           WS_VISIBLE (it still answers every message). */
        for (int r = 0; r < t->nruns; ++r)
            for (int i = 0; i < t->runs[r].count; ++i)
            {
                const DLGITEMDEF& it = t->runs[r].items[i];
                bool inside = it.x < t->cx && it.y < t->cy && it.x + it.cx > 0 && it.y + it.cy > 0;
                QRect r = Win(hwnd)->units.Rect(it.x, it.y, it.cx, it.cy);
                HWND c = CreateControl(it.kind, it.text, it.style | WS_CHILD | (inside ? WS_VISIBLE : 0),
                                       r.x(), r.y(), r.width(), r.height(), hwnd, it.id);
                if (Window* k = Win(c))
                {
                    k->placed = true;
                    k->dx = it.x;
                    k->dy = it.y;
                    k->dcx = it.cx;
                    k->dcy = it.cy;
                }
            }

        /* WM_INITDIALOG: the focus goes to the first tab stop unless
           the procedure set it (answered FALSE). */
        HWND first = 0;
        for (HWND c : Win(hwnd)->children)
            if (Window* k = Win(c); k && (k->style & WS_TABSTOP) && (k->style & WS_VISIBLE) && !(k->style & WS_DISABLED))
            {
                first = c;
                break;
            }
        if (SendMessage(hwnd, WM_INITDIALOG, first, init) && first && Win(first))
            SetFocus(first);
        return Win(hwnd) ? hwnd : 0;
    }

    static void ShowDialog(HWND hwnd)
    {
        Window* w = Win(hwnd);
        if (!w || !w->widget)
            return;
        QWidget* dlg = w->widget;
        if (w->style & WS_MAXIMIZE)
            ShowMaximised(dlg);
        else
            dlg->show();
        dlg->raise();
        dlg->activateWindow();
        /* The window system's answer (its focus event) comes after the
           dialog's first drawing, and every control whose look shows
           the activation (a list's selection, the focus frame) would
           then draw again. While the program has the focus, its new
           dialog takes it: Qt takes the activation now, the dialog
           draws once, active, and the focus event that follows changes
           nothing. */
        if (QApplication::activeWindow())
            QApplication::setActiveWindow(dlg);
        if (Win(w->lastFocus))
            SetFocus(w->lastFocus);
    }

    /* The owner of a modal dialog repaints all of itself when it is
       disabled (every control turns grey). Done at once, that repaint
       would come before the dialog's first drawing: the owner, behind
       the dialog, draws once the dialog has drawn, or a quarter of a
       second after the dialog is shown, or when the dialog ends,
       whichever comes first. */
    class OwnerRepaintAfterShow : public QObject
    {
    public:
        explicit OwnerRepaintAfterShow(QWidget* owner)
        {
            if (owner && owner->isVisible() && owner->updatesEnabled())
            {
                this->owner = owner;
                owner->setUpdatesEnabled(false);
            }
        }
        ~OwnerRepaintAfterShow() override { Release(); }
        OwnerRepaintAfterShow(const OwnerRepaintAfterShow&) = delete;
        OwnerRepaintAfterShow& operator=(const OwnerRepaintAfterShow&) = delete;

        void Watch(QWidget* shown)
        {
            if (!owner || !shown)
            {
                Release();
                return;
            }
            dialog = shown;
            dialog->installEventFilter(this);
            QTimer::singleShot(250, this, [this] { Release(); });
        }

    protected:
        /* The dialog draws all of itself at once when it is first
           exposed; the release queued at its first paint comes after
           that drawing. */
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (o == dialog && e->type() == QEvent::Paint)
            {
                dialog->removeEventFilter(this);
                QMetaObject::invokeMethod(this, [this] { Release(); }, Qt::QueuedConnection);
            }
            return false;
        }

    private:
        void Release()
        {
            if (dialog)
                dialog->removeEventFilter(this);
            dialog = nullptr;
            if (owner)
                owner->setUpdatesEnabled(true);
            owner = nullptr;
        }

        QPointer<QWidget> owner;
        QPointer<QWidget> dialog;
    };

    LRESULT DefDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        Window* w = Win(hwnd);
        if (!w)
            return 0;
        BOOL r = w->dlgProc ? w->dlgProc(hwnd, msg, wParam, lParam) : FALSE;
        switch (msg)
        {
        case WM_CTLCOLOR:
            return r;                  /* the answer is a brush */
        case WM_INITDIALOG:
            return r;
        }
        if (r)
            return r;
        if (!(w = Win(hwnd)))
            return 0;
        switch (msg)
        {
        case WM_CLOSE:
            PostMessage(hwnd, WM_COMMAND, IDCANCEL, 0);
            return 0;
        case WM_SETTEXT:
        case WM_GETTEXT:
        case WM_GETTEXTLENGTH:
        case WM_ACTIVATE:
            return DefWindowProc(hwnd, msg, wParam, lParam);
        }
        return 0;
    }
}

using namespace layer;

DLGPROCFN MakeProcInstance(DLGPROCFN proc, HINSTANCE) { return proc; }
void FreeProcInstance(DLGPROCFN) {}

int DialogBox(HINSTANCE, LPCSTR name, HWND owner, DLGPROCFN proc)
{
    const DLGTEMPLATEDEF* t = FindDialogResource(name);
    if (!t)
        return -1;
    HWND top = TopLevelOf(owner);
    HWND hwnd = MakeDialog(t, top, proc, 0);

    if (!hwnd)
        return -1;

    /* the owner takes no input while its dialog runs */
    bool ownerWasEnabled = top && IsWindowEnabled(top);
    if (Win(hwnd) && !Win(hwnd)->ended)
    {
        Window* o = Win(top);
        OwnerRepaintAfterShow later(ownerWasEnabled && o ? o->widget.data() : nullptr);
        if (ownerWasEnabled)
            EnableWindow(top, FALSE);
        ShowDialog(hwnd);
        later.Watch(Win(hwnd) ? Win(hwnd)->widget.data() : nullptr);
        RunModalLoop(hwnd);
    }
    int result = Win(hwnd) ? Win(hwnd)->result : -1;
    if (ownerWasEnabled && Win(top))
        EnableWindow(top, TRUE);
    DestroyWindow(hwnd);
    if (Window* o = Win(top); o && o->widget)
    {
        o->widget->activateWindow();
        o->widget->raise();
    }
    return result;
}

HWND CreateDialog(HINSTANCE, LPCSTR name, HWND owner, DLGPROCFN proc)
{
    const DLGTEMPLATEDEF* t = FindDialogResource(name);
    if (!t)
        return 0;
    HWND hwnd = MakeDialog(t, TopLevelOf(owner), proc, 0);
    if (hwnd && (t->style & WS_VISIBLE))
        ShowDialog(hwnd);
    return hwnd;
}

BOOL EndDialog(HWND hDlg, int result)
{
    Window* w = Win(hDlg);
    if (!w || w->kind != Kind::Dialog)
        return FALSE;
    w->result = result;
    w->ended = true;
    /* wakes the dialog's loop when the end came from outside a
       queued message (a click, a timer) */
    PostMessage(0, WM_NULL, 0, 0);
    return TRUE;
}
