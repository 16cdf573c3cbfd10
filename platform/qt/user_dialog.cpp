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
#include <QScreen>
#include <QWindow>

#include "convert.h"
#include "layer.h"

namespace layer
{
    class DialogWidget : public QWidget
    {
    public:
        HWND hwnd = 0;

        DialogWidget() : QWidget(nullptr, Qt::Dialog)
        {
            setAttribute(Qt::WA_DeleteOnClose, false);
        }

    protected:
        void closeEvent(QCloseEvent* e) override
        {
            /* the window's close request goes to the dialog procedure */
            e->ignore();
            if (Win(hwnd))
                SendMessage(hwnd, WM_CLOSE, 0, 0);
        }

        void changeEvent(QEvent* e) override
        {
            QWidget::changeEvent(e);
            if (e->type() == QEvent::ActivationChange && isActiveWindow())
                if (Window* w = Win(hwnd); w && Win(w->lastFocus))
                    SetFocus(w->lastFocus);
        }
    };

    /* The client area of a dialog: children live here. */
    class DialogClient : public QWidget
    {
    public:
        explicit DialogClient(QWidget* parent) : QWidget(parent)
        {
            setAutoFillBackground(true);
            QPalette pal = palette();
            pal.setColor(QPalette::Window, QColor(255, 255, 255));
            setPalette(pal);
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
        Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (t->style & WS_SYSMENU)
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (t->style & WS_MAXIMIZE)
            flags |= Qt::WindowMaximizeButtonHint;
        dlg->setWindowFlags(flags);
        auto client = new DialogClient(dlg);
        client->setGeometry(0, 0, DluX(t->cx), DluY(t->cy));
        dlg->resize(DluX(t->cx), DluY(t->cy));
        Bind(hwnd, dlg);
        w->widget = dlg;
        w->client = client;

        if (Window* o = Win(TopLevelOf(owner)); o && o->widget)
        {
            dlg->winId();
            if (dlg->windowHandle() && o->widget->windowHandle())
                dlg->windowHandle()->setTransientParent(o->widget->windowHandle());
        }

        for (int r = 0; r < t->nruns; ++r)
            for (int i = 0; i < t->runs[r].count; ++i)
            {
                const DLGITEMDEF& it = t->runs[r].items[i];
                CreateControl(it.kind, it.text, it.style | WS_CHILD | WS_VISIBLE,
                              DluX(it.x), DluY(it.y), DluX(it.cx), DluY(it.cy), hwnd, it.id);
            }

        /* WM_INITDIALOG: the focus goes to the first tab stop unless
           the procedure set it (answered FALSE). */
        HWND first = 0;
        for (HWND c : Win(hwnd)->children)
            if (Window* k = Win(c); k && (k->style & WS_TABSTOP) && !(k->style & WS_DISABLED))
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
        {
            const SysMetrics& m = Metrics();
            QRect area = QGuiApplication::primaryScreen()
                       ? QGuiApplication::primaryScreen()->availableGeometry()
                       : QRect(0, 0, m.screenW, m.screenH);
            if (m.fixedScreen)
                area = QRect(0, 0, m.screenW, m.screenH);
            dlg->setGeometry(area);
            dlg->showMaximized();
        }
        else
            dlg->show();
        dlg->raise();
        dlg->activateWindow();
        if (Win(w->lastFocus))
            SetFocus(w->lastFocus);
    }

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
            if (w->widget)
                w->widget->setWindowTitle(FromAnsi(reinterpret_cast<LPCSTR>(lParam)));
            return TRUE;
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
        if (ownerWasEnabled)
            EnableWindow(top, FALSE);
        ShowDialog(hwnd);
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
    return TRUE;
}
