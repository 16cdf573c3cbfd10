/*-----------------------------------------------------------------
   user_message.cpp -- the message queue and loop: sending and
                       posting, keyboard messages, accelerators,
                       dialog-style keyboard handling, menus and
                       message boxes

   Key presses meant for the program's windows are taken out of
   Qt's delivery and queued as WM_KEYDOWN / WM_KEYUP, so that the
   program's loop sees them first (accelerators, then Tab and Enter
   handling); dispatching one hands the original key event back to
   its widget. Everything else (mouse, painting, Qt's own dialogs)
   runs inside Qt while the loop waits.
  -----------------------------------------------------------------*/
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cctype>
#include <cstring>
#include <map>
#include <vector>

#include "convert.h"
#include "layer.h"

namespace layer
{
    struct QueuedKey
    {
        QPointer<QObject>          receiver;
        std::unique_ptr<QKeyEvent> event;
    };

    static std::deque<MSG>& Queue()
    {
        static std::deque<MSG> q;
        return q;
    }

    static std::map<DWORD, QueuedKey>& Keys()
    {
        static std::map<DWORD, QueuedKey> k;
        return k;
    }

    static DWORD nextKey = 1;
    static bool  passKeys = false;      /* a dispatched key on its way back to its widget */
    static int   loopDepth = 0;
    static std::vector<HWND> modalDialogs;   /* the dialogs whose modal loops run, innermost last */

    static DWORD Now()
    {
        static QElapsedTimer t;
        if (!t.isValid())
            t.start();
        return static_cast<DWORD>(t.elapsed());
    }

    static WPARAM VirtualKey(const QKeyEvent* e)
    {
        int k = e->key();
        switch (k)
        {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:   return VK_TAB;
        case Qt::Key_Return:
        case Qt::Key_Enter:     return VK_RETURN;
        case Qt::Key_Escape:    return VK_ESCAPE;
        case Qt::Key_Backspace: return VK_BACK;
        case Qt::Key_Space:     return VK_SPACE;
        case Qt::Key_Left:      return VK_LEFT;
        case Qt::Key_Right:     return VK_RIGHT;
        case Qt::Key_Up:        return VK_UP;
        case Qt::Key_Down:      return VK_DOWN;
        case Qt::Key_Insert:    return VK_INSERT;
        case Qt::Key_Delete:    return VK_DELETE;
        case Qt::Key_Shift:     return VK_SHIFT;
        case Qt::Key_Control:   return VK_CONTROL;
        case Qt::Key_Alt:       return VK_MENU;
        }
        if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9))
            return static_cast<WPARAM>(k);
        return static_cast<WPARAM>(0x100 + (k & 0xFFFF));
    }

    static bool IsBuried(const QWidget* widget);

    /* Qt can go on sending the keys to a window of ours that is gone
       (the cancel dialog at the end of a job, hidden and waiting to be
       deleted) after the window manager has given the focus back to
       the dialog behind it. Such a key goes to the dialog whose modal
       loop runs, at the control that had its focus, and that dialog is
       made Qt's active window again. Keys for any other window without
       a handle of ours (Qt's own dialogs and their pop-ups) are left to
       Qt. */
    static QObject* StrayKeyTarget(QObject* o, HWND* hwnd)
    {
        auto stray = qobject_cast<QWidget*>(o);
        if (!stray || modalDialogs.empty() || !IsBuried(stray->window()))
            return nullptr;
        HWND dlg = modalDialogs.back();
        Window* d = Win(dlg);
        if (!d || !d->widget || !d->widget->isVisible() || !d->widget->isEnabled())
            return nullptr;
        HWND target = (d->lastFocus && Win(d->lastFocus) && Win(d->lastFocus)->widget) ? d->lastFocus : dlg;
        d->widget->activateWindow();
        *hwnd = target;
        return Win(target)->widget.data();
    }

    /* Takes key presses for the program's windows into the queue. */
    class KeyFilter : public QObject
    {
    protected:
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease)
                return false;
            if (passKeys)
                return false;
            auto ke = static_cast<QKeyEvent*>(e);
            /* the first receiver of ours takes it: a key that is taken
               never propagates to the parents */
            HWND hwnd = HwndOf(o);
            QObject* receiver = hwnd ? o : StrayKeyTarget(o, &hwnd);
            if (!receiver)
                return false;
            MSG m{};
            m.hwnd = hwnd;
            m.message = e->type() == QEvent::KeyPress ? WM_KEYDOWN : WM_KEYUP;
            m.wParam = VirtualKey(ke);
            m.lParam = ke->isAutoRepeat() ? 1 : 0;
            m.time = Now();
            m.lPrivate = nextKey++;
            Keys()[m.lPrivate] = QueuedKey{ receiver, std::unique_ptr<QKeyEvent>(static_cast<QKeyEvent*>(ke->clone())) };
            Queue().push_back(m);
            return true;
        }
    };

    static void EnsureKeyFilter()
    {
        static KeyFilter* filter = nullptr;
        if (!filter && qApp)
        {
            filter = new KeyFilter;
            qApp->installEventFilter(filter);
            QApplication::setQuitOnLastWindowClosed(false);
        }
    }

    static const QKeyEvent* KeyOf(const MSG* m)
    {
        auto it = Keys().find(m->lPrivate);
        return it == Keys().end() ? nullptr : it->second.event.get();
    }

    void Post(const MSG& msg)
    {
        EnsureKeyFilter();
        Queue().push_back(msg);
    }

    /* Widgets of destroyed windows wait here until no handler of
       theirs can still be running. */
    struct Zombie { QPointer<QWidget> widget; int depth; };
    static std::vector<Zombie>& Zombies()
    {
        static std::vector<Zombie> z;
        return z;
    }

    void Bury(QWidget* widget)
    {
        Zombies().push_back(Zombie{ widget, loopDepth });
    }

    static bool IsBuried(const QWidget* widget)
    {
        for (const Zombie& z : Zombies())
            if (z.widget == widget)
                return true;
        return false;
    }

    /* Widgets buried at a deeper level than `level` (or at it, when
       `same` is set) are deleted: a handler of the current level may
       still be on the stack, so its own zombies wait for the level's
       next wait for a message. */
    static void ReleaseZombiesAbove(int level, bool same)
    {
        auto& z = Zombies();
        for (auto it = z.begin(); it != z.end();)
        {
            if (it->depth > level || (same && it->depth == level))
            {
                delete it->widget.data();
                it = z.erase(it);
            }
            else
                ++it;
        }
    }

    void ReleaseZombies() { ReleaseZombiesAbove(loopDepth, true); }

    void ReleaseAllWindows()
    {
        DestroyAllWindows();
        ReleaseZombiesAbove(-1, true);
    }

    int LoopDepth() { return loopDepth; }

    void PurgeMessages(HWND hwnd)
    {
        auto& q = Queue();
        for (auto it = q.begin(); it != q.end();)
        {
            if (it->hwnd == hwnd && hwnd != 0)
            {
                if (it->lPrivate)
                    Keys().erase(it->lPrivate);
                it = q.erase(it);
            }
            else
                ++it;
        }
    }

    static void ForgetKey(const MSG& m)
    {
        if (m.lPrivate)
            Keys().erase(m.lPrivate);
    }

    /* Keys typed ahead of a Tab follow the focus it moved: a Tab and
       a space typed together press the button the Tab went to, not the
       list both were typed in. */
    static void RetargetQueuedKeys(QWidget* from, QWidget* to, HWND hwnd)
    {
        if (!from || !to || from == to)
            return;
        for (MSG& m : Queue())
        {
            if (m.message != WM_KEYDOWN && m.message != WM_KEYUP)
                continue;
            auto it = Keys().find(m.lPrivate);
            if (it != Keys().end() && it->second.receiver == from)
            {
                it->second.receiver = to;
                m.hwnd = hwnd;
            }
        }
    }

    /* One message from the queue, waiting on Qt's events until there
       is one. */
    static void WaitMessage(MSG* msg)
    {
        EnsureKeyFilter();
        ReleaseZombies();
        while (Queue().empty())
        {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (!Queue().empty())
                break;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        *msg = Queue().front();
        Queue().pop_front();
    }

    void RunModalLoop(HWND hDlg)
    {
        /* A dialog opened by a key handed back to its widget (the space
           bar releasing a button) takes its own keys through the loop
           like any other: Esc, Enter and Tab work however it opened. */
        struct KeysOwn
        {
            bool old = passKeys;
            KeysOwn() { passKeys = false; }
            ~KeysOwn() { passKeys = old; }
        } keysOwn;
        modalDialogs.push_back(hDlg);
        ++loopDepth;
        while (Win(hDlg) && !Win(hDlg)->ended)
        {
            MSG msg;
            WaitMessage(&msg);
            if (msg.message == WM_QUIT)
            {
                Queue().push_front(msg);   /* for the loop outside */
                break;
            }
            Window* d = Win(hDlg);
            if (!(d && d->accel && TranslateAccelerator(hDlg, d->accel, &msg)) && !IsDialogMessage(hDlg, &msg))
            {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
            ForgetKey(msg);
        }
        --loopDepth;
        modalDialogs.pop_back();
        ReleaseZombiesAbove(loopDepth, false);
    }

    /* ---- menus --------------------------------------------------- */
    /* A menu of the resources, or a popup menu the program makes and
       fills itself (res null, its items here) */
    struct MenuItem { UINT flags; UINT id; std::string text; };
    struct MenuRec
    {
        const MENURESOURCE*   res = nullptr;
        std::vector<MenuItem> items;
        bool                  popup = false;
    };
    static std::vector<MenuRec>& Menus()
    {
        static std::vector<MenuRec> m(1);
        return m;
    }

    static int BuildLevel(HWND hwnd, QWidget* target, QMenuBar* bar, QMenu* menu, const MENUITEMDEF* items, int count, int i)
    {
        while (i < count)
        {
            const MENUITEMDEF& it = items[i++];
            QString text = FromAnsi(it.text);
            if (it.flags & MF_POPUP)
            {
                QMenu* sub = bar ? bar->addMenu(text) : menu->addMenu(text);
                i = BuildLevel(hwnd, target, nullptr, sub, items, count, i);
            }
            else if (it.flags & MF_SEPARATOR)
            {
                if (menu) menu->addSeparator();
            }
            else
            {
                QAction* a = menu ? menu->addAction(text) : bar->addAction(text);
                a->setEnabled(!(it.flags & MF_GRAYED));
                UINT id = it.id;
                QObject::connect(a, &QAction::triggered, target, [hwnd, id]() {
                    /* as the menu loop ends: posted, not sent */
                    if (Win(hwnd))
                        PostMessage(hwnd, WM_COMMAND, id, 0);
                });
            }
            if (it.flags & MF_END)
                break;
        }
        return i;
    }

    void AttachMenu(HWND hwnd, HMENU hmenu)
    {
        Window* w = Win(hwnd);
        if (!w || hmenu == 0 || hmenu >= Menus().size())
            return;
        auto frame = qobject_cast<QMainWindow*>(w->widget.data());
        if (!frame)
            return;
        const MENURESOURCE* res = Menus()[hmenu].res;
        if (!res)
            return;
        QMenuBar* bar = frame->menuBar();
        BuildLevel(hwnd, frame, bar, nullptr, res->items, res->count, 0);
        w->menu = hmenu;
    }

    /* ---- accelerators ------------------------------------------- */
    static std::vector<const ACCELRESOURCE*>& Accels()
    {
        static std::vector<const ACCELRESOURCE*> a(1, nullptr);
        return a;
    }
}

using namespace layer;

/* ---- sending and posting --------------------------------------------- */
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Window* w = Win(hwnd);
    if (!w)
        return 0;
    switch (w->kind)
    {
    case Kind::Frame:
        return w->proc ? w->proc(hwnd, msg, wParam, lParam) : DefWindowProc(hwnd, msg, wParam, lParam);
    case Kind::Dialog:
        return DefDlgProc(hwnd, msg, wParam, lParam);
    default:
        return ControlProc(hwnd, msg, wParam, lParam);
    }
}

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (hwnd && !Win(hwnd))
        return FALSE;
    MSG m{};
    m.hwnd = hwnd;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = Now();
    Post(m);
    return TRUE;
}

void PostQuitMessage(int code)
{
    MSG m{};
    m.message = WM_QUIT;
    m.wParam = static_cast<WPARAM>(code);
    m.time = Now();
    Post(m);
}

/* The key event of the message taken out last is kept until the next
   one is taken: the program dispatches it in between. */
static void ForgetRemoved(const MSG& msg)
{
    static MSG previous{};
    ForgetKey(previous);
    previous = msg;
}

BOOL GetMessage(LPMSG msg, HWND, UINT, UINT)
{
    WaitMessage(msg);
    ForgetRemoved(*msg);
    return msg->message != WM_QUIT;
}

BOOL PeekMessage(LPMSG msg, HWND, UINT, UINT, UINT remove)
{
    EnsureKeyFilter();
    if (Queue().empty())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (Queue().empty())
        return FALSE;
    *msg = Queue().front();
    if (remove & PM_REMOVE)
    {
        Queue().pop_front();
        ForgetRemoved(*msg);
    }
    return TRUE;
}

BOOL TranslateMessage(const MSG* msg)
{
    /* The character travels with the key event itself. */
    return msg && msg->message == WM_KEYDOWN;
}

LRESULT DispatchMessage(const MSG* msg)
{
    if (!msg)
        return 0;
    if (msg->message == WM_KEYDOWN || msg->message == WM_KEYUP)
    {
        auto it = Keys().find(msg->lPrivate);
        if (it == Keys().end() || !it->second.receiver)
            return 0;
        /* hand the key back to the widget it was meant for */
        bool old = passKeys;
        passKeys = true;
        QCoreApplication::sendEvent(it->second.receiver, it->second.event.get());
        passKeys = old;
        return 0;
    }
    if (!Win(msg->hwnd))
        return 0;
    return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

/* ---- dialog-style keyboard handling ----------------------------------- */
static bool IsTabStop(HWND h)
{
    Window* w = Win(h);
    return w && (w->style & WS_TABSTOP) && w->widget && w->widget->isVisible() && w->widget->isEnabled();
}

static bool IsPushButton(HWND h)
{
    Window* w = Win(h);
    return w && w->kind == Kind::Button;
}

/* The id of the default push button: the first one with
   BS_DEFPUSHBUTTON, else IDOK. */
static int DefaultId(HWND hDlg)
{
    Window* d = Win(hDlg);
    if (!d)
        return IDOK;
    for (HWND c : d->children)
        if (Window* k = Win(c); k && k->kind == Kind::Button && (k->style & 0x0F) == BS_DEFPUSHBUTTON)
            return k->id;
    return IDOK;
}

/* A control reached with the keyboard shows it: the style draws its
   focus frame once the window has seen the focus move by key. */
static void ShowKeyboardFocus(HWND hwnd)
{
    Window* w = Win(hwnd);
    if (!w || !w->widget)
        return;
    w->widget->window()->setAttribute(Qt::WA_KeyboardFocusChange, true);
    w->widget->update();
}

BOOL IsDialogMessage(HWND hDlg, LPMSG msg)
{
    Window* d = Win(hDlg);
    if (!d || !msg || !IsDescendant(hDlg, msg->hwnd))
        return FALSE;

    if (msg->message == WM_KEYDOWN)
    {
        const QKeyEvent* ke = KeyOf(msg);
        Qt::KeyboardModifiers mods = ke ? ke->modifiers() : Qt::NoModifier;
        bool plain = !(mods & (Qt::ControlModifier | Qt::AltModifier));
        switch (msg->wParam)
        {
        case VK_TAB:
            if (plain)
            {
                bool back = (mods & Qt::ShiftModifier) || (ke && ke->key() == Qt::Key_Backtab);
                std::vector<HWND> stops;
                for (HWND c : d->children)
                    if (IsTabStop(c))
                        stops.push_back(c);
                if (!stops.empty())
                {
                    HWND focus = GetFocus();
                    auto at = std::find(stops.begin(), stops.end(), focus);
                    size_t i;
                    if (at == stops.end())
                        i = back ? stops.size() - 1 : 0;
                    else if (back)
                        i = (at - stops.begin() + stops.size() - 1) % stops.size();
                    else
                        i = (at - stops.begin() + 1) % stops.size();
                    QPointer<QWidget> before = QApplication::focusWidget();
                    SetFocus(stops[i]);
                    ShowKeyboardFocus(stops[i]);
                    if (Window* t = Win(stops[i]); t && t->widget && before)
                        RetargetQueuedKeys(before, t->widget, stops[i]);
                }
                return TRUE;
            }
            break;
        case VK_RETURN:
            if (plain)
            {
                HWND focus = GetFocus();
                int id;
                HWND ctl = 0;
                if (IsPushButton(focus) && IsDescendant(hDlg, focus))
                {
                    id = GetDlgCtrlID(focus);
                    ctl = focus;
                }
                else
                {
                    id = DefaultId(hDlg);
                    ctl = GetDlgItem(hDlg, id);
                    if (ctl && !IsWindowEnabled(ctl))
                        return TRUE;
                }
                SendMessage(hDlg, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(ctl, BN_CLICKED));
                return TRUE;
            }
            break;
        case VK_ESCAPE:
            if (plain)
            {
                SendMessage(hDlg, WM_COMMAND, IDCANCEL, MAKELPARAM(GetDlgItem(hDlg, IDCANCEL), 0));
                return TRUE;
            }
            break;
        }
    }
    DispatchMessage(msg);
    return TRUE;
}

/* ---- accelerators ----------------------------------------------------- */
HACCEL LoadAccelerators(HINSTANCE, LPCSTR name)
{
    const ACCELRESOURCE* res = FindAccelResource(name);
    if (!res)
        return 0;
    auto& a = Accels();
    for (size_t i = 1; i < a.size(); ++i)
        if (a[i] == res)
            return static_cast<HACCEL>(i);
    a.push_back(res);
    return static_cast<HACCEL>(a.size() - 1);
}

/* A key message for hwnd or one of its children, matching an entry
   of the table, becomes WM_COMMAND with the entry's id. */
int TranslateAccelerator(HWND hwnd, HACCEL hAcc, LPMSG msg)
{
    if (!msg || msg->message != WM_KEYDOWN || hAcc == 0 || hAcc >= Accels().size())
        return 0;
    if (!IsDescendant(hwnd, msg->hwnd) || !IsWindowEnabled(hwnd))
        return 0;
    const QKeyEvent* ke = KeyOf(msg);
    if (!ke)
        return 0;
    Qt::KeyboardModifiers mods = ke->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const ACCELRESOURCE* res = Accels()[hAcc];
    for (int i = 0; i < res->count; ++i)
    {
        const ACCEL& a = res->accels[i];
        Qt::KeyboardModifiers want;
        if (a.fVirt & FSHIFT)   want |= Qt::ShiftModifier;
        if (a.fVirt & FCONTROL) want |= Qt::ControlModifier;
        if (a.fVirt & FALT)     want |= Qt::AltModifier;
        bool keyMatch = (a.fVirt & FVIRTKEY)
                      ? msg->wParam == a.key
                      : ke->key() == std::toupper(a.key);
        if (keyMatch && mods == want)
        {
            SendMessage(hwnd, WM_COMMAND, a.cmd, MAKELPARAM(0, 1));
            return 1;
        }
    }
    return 0;
}

HMENU LoadMenu(HINSTANCE, LPCSTR name)
{
    const MENURESOURCE* res = FindMenuResource(name);
    if (!res)
        return 0;
    Menus().push_back(MenuRec{ res, {}, false });
    return static_cast<HMENU>(Menus().size() - 1);
}

/* ---- context menus ------------------------------------------------------ */
static MenuRec* PopupMenu(HMENU hMenu)
{
    if (hMenu == 0 || hMenu >= Menus().size() || !Menus()[hMenu].popup)
        return nullptr;
    return &Menus()[hMenu];
}

HMENU CreatePopupMenu(void)
{
    /* a slot freed by DestroyMenu first: menus made at every right
       click do not pile up */
    auto& m = Menus();
    for (size_t i = 1; i < m.size(); ++i)
        if (!m[i].res && !m[i].popup)
        {
            m[i] = MenuRec{ nullptr, {}, true };
            return static_cast<HMENU>(i);
        }
    m.push_back(MenuRec{ nullptr, {}, true });
    return static_cast<HMENU>(m.size() - 1);
}

BOOL AppendMenu(HMENU hMenu, UINT uFlags, UINT uIDNewItem, LPCSTR lpNewItem)
{
    MenuRec* m = PopupMenu(hMenu);
    if (!m || (uFlags & MF_POPUP))
        return FALSE;
    m->items.push_back(MenuItem{ uFlags, uIDNewItem, (uFlags & MF_SEPARATOR) || !lpNewItem ? std::string() : lpNewItem });
    return TRUE;
}

BOOL DestroyMenu(HMENU hMenu)
{
    MenuRec* m = PopupMenu(hMenu);
    if (!m)
        return FALSE;
    *m = MenuRec{};
    return TRUE;
}

BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int, HWND hwndOwner, const RECT*)
{
    MenuRec* m = PopupMenu(hMenu);
    if (!m)
        return FALSE;
    std::vector<MenuItem> items = m->items;   /* the menu may be destroyed meanwhile */
    QWidget* parent = nullptr;
    if (Window* w = Win(TopLevelOf(hwndOwner)))
        parent = w->widget;
    QMenu menu(parent);
    std::map<QAction*, UINT> ids;
    for (const MenuItem& it : items)
    {
        if (it.flags & MF_SEPARATOR)
        {
            menu.addSeparator();
            continue;
        }
        QAction* a = menu.addAction(FromAnsi(it.text.c_str()));
        a->setEnabled(!(it.flags & (MF_GRAYED | MF_DISABLED)));
        ids[a] = it.id;
    }
    QAction* chosen = menu.exec(QPoint(x, y));
    UINT id = chosen && ids.count(chosen) ? ids[chosen] : 0;
    if (uFlags & TPM_RETURNCMD)
        return static_cast<BOOL>(id);
    if (id == 0)
        return FALSE;
    /* as the menu loop ends: posted, not sent */
    PostMessage(hwndOwner, WM_COMMAND, id, 0);
    return TRUE;
}

BOOL SetDialogAccelerators(HWND hDlg, HACCEL hAccTable)
{
    Window* w = Win(hDlg);
    if (!w || w->kind != Kind::Dialog)
        return FALSE;
    w->accel = hAccTable;
    return TRUE;
}

/* ---- message boxes ------------------------------------------------------ */
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    QWidget* parent = nullptr;
    if (Window* w = Win(TopLevelOf(owner)))
        parent = w->widget;

    QMessageBox box(parent);
    box.setWindowTitle(FromAnsi(caption));
    box.setText(FromAnsi(text));
    box.setTextFormat(Qt::PlainText);
    switch (type & 0xF0)
    {
    case MB_ICONHAND:        box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION:    box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONASTERISK:    box.setIcon(QMessageBox::Information); break;
    }
    switch (type & 0x0F)
    {
    case MB_OKCANCEL:    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MB_YESNOCANCEL: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel); break;
    case MB_YESNO:       box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    default:             box.setStandardButtons(QMessageBox::Ok); break;
    }
    if ((type & 0x0F) == MB_YESNO)
        box.setEscapeButton(QMessageBox::NoButton);

    /* the focus comes back to where it was */
    HWND focus = GetFocus();
    int answer = box.exec();
    if (IsWindow(focus))
        SetFocus(focus);
    switch (answer)
    {
    case QMessageBox::Ok:     return IDOK;
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Yes:    return IDYES;
    case QMessageBox::No:     return IDNO;
    }
    return IDCANCEL;
}
