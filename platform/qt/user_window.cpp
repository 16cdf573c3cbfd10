/*-----------------------------------------------------------------
   user_window.cpp -- window classes, windows and their Qt widgets,
                      painting and invalidation, focus, enabling,
                      window text, class words, system metrics
  -----------------------------------------------------------------*/
#include <QApplication>
#include <QFontMetrics>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPaintEvent>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

#include "convert.h"
#include "handles.h"
#include "layer.h"
#include "toplevel.h"

// Implements a Win16-style window API on top of Qt: a handle table maps each HWND to a record
// holding its class, procedure, parent, children and Qt widgets. CreateWindow builds a frame from
// a registered class, or passes control classes on to CreateControl. Qt events on the client
// widget become messages to the window procedure, and messages it leaves alone end in
// DefWindowProc. InvalidateRect, the paint event and BeginPaint share the record's no-erase
// region, painter and paint region. Sending a message can destroy the window, so code that still
// needs the record afterwards looks the handle up again.
const char* const IDI_APPLICATION = "#32512";
const char* const IDC_ARROW       = "#32512c";

namespace layer
{
    /* ---- the window table -------------------------------------- */
    /* A freed window handle is used again only after Quarantine
       others have been freed since: a handle the program still keeps
       of a window that is gone does not name the next window made,
       however many dialogs open and close. */
    static constexpr size_t Quarantine = 2048;

    // A function-local static, so the table is built on first use, whichever caller comes first.
    // Scans over all windows in this file start at handle 1, since 0 stands for no window.
    static HandleTable<Window>& Table()
    {
        static HandleTable<Window> table(1, Quarantine);
        return table;
    }

    Window* Win(HWND hwnd)
    {
        return Table().Find(hwnd);
    }

    static void KeepWindowsOnScreen();

    HWND NewWindow(Kind kind)
    {
        if (kind == Kind::Frame || kind == Kind::Dialog)
            KeepWindowsOnScreen();
        Window w;
        w.kind = kind;
        return static_cast<HWND>(Table().Add(std::move(w)));
    }

    /* The record of a destroyed window is emptied (its widget
       pointers and lists go) and its handle waits its turn. */
    static void FreeWindow(HWND hwnd)
    {
        Table().Free(hwnd);
    }

    static const char* HwndProperty = "quenlo_hwnd";

    void Bind(HWND hwnd, QWidget* widget)
    {
        // HwndOf reads this property back, so any widget bound here, and its unbound children,
        // lead to the same window record.
        widget->setProperty(HwndProperty, static_cast<int>(hwnd));
    }

    /* The window of a widget: the widget itself or the nearest parent
       that stands for a window, without crossing into another
       top-level window (popups of combo boxes are Qt's own). */
    HWND HwndOf(const QObject* object)
    {
        for (const QObject* o = object; o; o = o->parent())
        {
            QVariant v = o->property(HwndProperty);
            if (v.isValid())
            {
                HWND h = static_cast<HWND>(v.toInt());
                // A bound widget whose handle is no longer live ends the search with 0. The walk
                // does not go on to a parent, so late events of a dying widget are not credited to
                // the window around it.
                return Win(h) ? h : 0;
            }
            auto w = qobject_cast<const QWidget*>(o);
            if (w && w->isWindow())
                return 0;
        }
        return 0;
    }

    // A window counts as its own descendant. The comparison comes before the kind test so that a
    // frame or dialog can itself be the ancestor; after that the walk stops, so a dialog is not a
    // descendant of the window that owns it.
    bool IsDescendant(HWND ancestor, HWND hwnd)
    {
        for (Window* w = Win(hwnd); w; w = Win(hwnd))
        {
            if (hwnd == ancestor)
                return true;
            if (w->kind == Kind::Frame || w->kind == Kind::Dialog)
                return false;
            hwnd = w->parent;
        }
        return false;
    }

    // Follows parent handles up to the first frame or dialog and returns 0 if the chain breaks at
    // a dead handle before one is reached.
    HWND TopLevelOf(HWND hwnd)
    {
        for (Window* w = Win(hwnd); w; w = Win(hwnd))
        {
            if (w->kind == Kind::Frame || w->kind == Kind::Dialog)
                return hwnd;
            hwnd = w->parent;
        }
        return 0;
    }

    void NotifyParent(HWND control, WORD code)
    {
        Window* w = Win(control);
        if (!w || !Win(w->parent))
            return;
        // The control's id travels in wParam; its handle and the notification code share lParam,
        // handle in the low half and code in the high half.
        SendMessage(w->parent, WM_COMMAND, static_cast<WPARAM>(w->id), MAKELPARAM(control, code));
    }

    /* ---- classes -------------------------------------------------- */
    static std::vector<std::unique_ptr<ClassRec>>& Classes()
    {
        static std::vector<std::unique_ptr<ClassRec>> classes;
        return classes;
    }

    // Linear search using SameName. The pointer stays good while other classes are added, because
    // the vector holds unique_ptrs and growing it does not move the records.
    static ClassRec* FindClass(LPCSTR name)
    {
        for (auto& c : Classes())
            if (SameName(c->name.c_str(), name))
                return c.get();
        return nullptr;
    }

    /* ---- the widgets of a frame ---------------------------------- */
    void Activated(HWND hwnd, bool active)
    {
        Window* w = Win(hwnd);
        if (!w)
            return;
        if (w->kind == Kind::Dialog)
        {
            // A dialog gets no WM_ACTIVATE here. Its focus goes straight back to the control
            // SetFocus last recorded, provided that control still exists. Other kinds get the
            // message, and DefWindowProc then sets the focus.
            if (active && Win(w->lastFocus))
                SetFocus(w->lastFocus);
        }
        else
            SendMessage(hwnd, WM_ACTIVATE, active ? 1 : 0, 0);
    }

    /* The program's windows have one look of their own, whatever the
       desktop's colours: white ground, black text, the buttons and
       lines in light greys, as its samples and templates were drawn
       for. Every role of every group is set, so that the palette is
       taken whole by each window it is set on and stays the one
       palette (the style keeps its drawn pieces by a palette's
       identity). Qt's own dialogs (Print, files, message boxes) are
       not ours and follow the desktop; a style sheet the user gives
       wins over any palette. */
    const QPalette& ProgramPalette()
    {
        static const QPalette pal = [] {
            QPalette p(QColor(239, 239, 239), QColor(255, 255, 255));
            for (QPalette::ColorGroup g : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
            {
                bool off = g == QPalette::Disabled;
                p.setColor(g, QPalette::Window, QColor(255, 255, 255));
                p.setColor(g, QPalette::Base, off ? QColor(239, 239, 239) : QColor(255, 255, 255));
                p.setColor(g, QPalette::AlternateBase, QColor(247, 247, 247));
                p.setColor(g, QPalette::WindowText, off ? QColor(120, 120, 120) : QColor(0, 0, 0));
                p.setColor(g, QPalette::Text, off ? QColor(120, 120, 120) : QColor(0, 0, 0));
                p.setColor(g, QPalette::ButtonText, off ? QColor(120, 120, 120) : QColor(0, 0, 0));
                p.setColor(g, QPalette::PlaceholderText, QColor(110, 110, 110));
                p.setColor(g, QPalette::BrightText, QColor(255, 255, 255));
                p.setColor(g, QPalette::Highlight, off ? QColor(145, 145, 145) : QColor(48, 140, 198));
                p.setColor(g, QPalette::HighlightedText, QColor(255, 255, 255));
                p.setColor(g, QPalette::ToolTipBase, QColor(255, 255, 220));
                p.setColor(g, QPalette::ToolTipText, QColor(0, 0, 0));
                p.setColor(g, QPalette::Link, QColor(0, 0, 200));
                p.setColor(g, QPalette::LinkVisited, QColor(100, 0, 150));
                /* the shades the constructor derived, marked as set */
                for (QPalette::ColorRole r : { QPalette::Button, QPalette::Light, QPalette::Midlight, QPalette::Dark,
                                               QPalette::Mid, QPalette::Shadow, QPalette::NoRole })
                    p.setBrush(g, r, p.brush(g, r));
            }
            return p;
        }();
        return pal;
    }

    /* The look is set on each window of the program and on each of
       its controls, the one palette whole (every role set): a widget
       that takes it from its parent instead gets a copy of its own,
       and the style would draw and keep its pieces anew for every
       window opened. Qt's own dialogs keep the desktop's palette. */
    void TakeProgramLook(QWidget* widget)
    {
        widget->setPalette(ProgramPalette());
    }

    using FrameWidget = TopLevelWidget<QMainWindow>;

    /* The client area: painting goes through the window procedure.
       The widget keeps what was painted (opaque painting), so a
       repaint without erase draws over the old picture. */
    class ClientWidget : public QWidget
    {
    public:
        HWND hwnd = 0;

        explicit ClientWidget(QWidget* parent) : QWidget(parent)
        {
            // With these two attributes Qt does not clear the area before paintEvent, so the
            // background is filled only where paintEvent does it.
            setAttribute(Qt::WA_OpaquePaintEvent);
            setAttribute(Qt::WA_NoSystemBackground);
            setFocusPolicy(Qt::ClickFocus);
        }

    protected:
        void paintEvent(QPaintEvent* e) override
        {
            Window* w = Win(hwnd);
            if (!w)
                return;
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing, false);
            // The part to erase is worked out before noErase is reduced. If the event covers x 0
            // to 100 and noErase holds 0 to 40, only 40 to 100 is filled with background; the
            // covered part is then dropped from noErase, so the request lasts for one paint.
            QRegion erase = e->region() - w->noErase;
            w->noErase -= e->region();
            // The painter lives on this stack frame, so the record may point to it only while
            // WM_PAINT is being handled. BeginPaint picks it up from here.
            w->painter = &painter;
            w->paintRegion = e->region();
            w->eraseNow = !erase.isEmpty();
            if (w->eraseNow)
            {
                /* What the program asked to keep is drawn over, the
                   rest starts from the class background. */
                painter.save();
                // The fill below asks for the whole widget; this clip is what protects the
                // no-erase area. The save and restore around it keep the clip from limiting the
                // program's own drawing.
                painter.setClipRegion(erase);
                QColor bg;
                HBRUSH hbr = w->cls ? w->cls->wc.hbrBackground : 0;
                if (BrushColor(hbr, &bg))
                    painter.fillRect(rect(), bg);
                painter.restore();
                w->eraseNow = false;
            }
            SendMessage(hwnd, WM_PAINT, 0, 0);
            // The procedure may have destroyed the window during WM_PAINT, so the old pointer is
            // not reused. Clearing the painter keeps a later BeginPaint from drawing through a
            // dead object.
            if ((w = Win(hwnd)))
                w->painter = nullptr;
            if (isWindow() || parentWidget()->isWindow())
                FirstWindowDrawn();
        }

        void resizeEvent(QResizeEvent* e) override
        {
            QWidget::resizeEvent(e);
            Window* w = Win(hwnd);
            if (!w)
                return;
            /* CS_HREDRAW | CS_VREDRAW: the whole area is drawn anew. */
            if (w->cls && (w->cls->wc.style & (CS_HREDRAW | CS_VREDRAW)))
            {
                // Dropping the no-erase region makes the coming paint fill the background
                // everywhere. Either style flag is enough, so a change of width alone also redraws
                // everything when only CS_VREDRAW is set.
                w->noErase = QRegion();
                update();
            }
            SendMessage(hwnd, WM_SIZE, 0, MAKELPARAM(width(), height()));
        }

        void focusInEvent(QFocusEvent* e) override
        {
            QWidget::focusInEvent(e);
            if (Win(hwnd))
                SendMessage(hwnd, WM_SETFOCUS, 0, 0);
        }
    };

    static FrameWidget* MakeFrame(HWND hwnd, Window* w, LPCSTR title, HWND owner)
    {
        (void)owner;
        auto frame = new FrameWidget();
        frame->hwnd = hwnd;
        frame->setWindowTitle(FromAnsi(title));
        frame->setAttribute(Qt::WA_DeleteOnClose, false);
        TakeProgramLook(frame);
        auto client = new ClientWidget(frame);
        client->hwnd = hwnd;
        frame->setCentralWidget(client);
        Bind(hwnd, frame);
        Bind(hwnd, client);
        w->widget = frame;
        w->client = client;
        return frame;
    }

    /* Without a window manager a maximise request is not honoured:
       the window takes the screen's area itself; a screen fixed by
       the layer's setting is the whole test screen. A Wayland
       compositor tells no client where its panels are (the available
       area is the whole screen): there the window only asks to be
       maximised, and the compositor sizes it. */
    /* A window maximised by the layer, also where no window manager
       does it: its place is the screen's area, not kept inside it. */
    static constexpr const char* MaximisedProperty = "quenlo_maximised";

    void MaximiseWhenShown(QWidget* window)
    {
        const SysMetrics& m = Metrics();
        window->setProperty(MaximisedProperty, true);
        if (m.fixedScreen)
        {
            window->setGeometry(0, 0, m.screenW, m.screenH);
            return;
        }
        if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
            window->setGeometry(ScreenArea(window));
        window->setWindowState((window->windowState() & ~(Qt::WindowMinimized | Qt::WindowFullScreen)) | Qt::WindowMaximized);
    }

    void ShowMaximised(QWidget* window)
    {
        MaximiseWhenShown(window);
        window->show();
    }

    QRect ScreenArea(const QWidget* window)
    {
        const SysMetrics& m = Metrics();
        if (m.fixedScreen)
            return QRect(0, 0, m.screenW, m.screenH);
        QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
        return screen ? screen->availableGeometry() : QRect(0, 0, m.screenW, m.screenH);
    }

    /* The frame a window manager puts around a window of ours: the
       window's own once it has been framed, else the widest of those
       already on the screen (the main window is framed before any
       other opens). */
    static QMargins FrameOf(const QWidget* window)
    {
        auto of = [](const QWidget* w) {
            return w->windowHandle() ? w->windowHandle()->frameMargins() : QMargins();
        };
        QMargins own = of(window);
        if (!own.isNull())
            return own;
        QMargins widest;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != window && w->isVisible())
            {
                QMargins f = of(w);
                widest = QMargins(std::max(widest.left(), f.left()), std::max(widest.top(), f.top()),
                                  std::max(widest.right(), f.right()), std::max(widest.bottom(), f.bottom()));
            }
        return widest;
    }

    void KeepOnScreen(QWidget* window, bool placed)
    {
        if (!window || !window->isWindow() || (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
            || window->property(MaximisedProperty).toBool())
            return;
        QRect area = ScreenArea(window);
        QMargins frame = FrameOf(window);
        QRect room = area - frame;
        if (room.isEmpty())
            return;
        QRect g = window->geometry();
        QSize size = g.size().boundedTo(room.size()).expandedTo(window->minimumSize().boundedTo(room.size()));
        if (!placed)
        {
            /* where it goes is the window manager's (a dialog over its
               owner): only its size is bounded now */
            if (size != g.size())
                window->resize(size);
            return;
        }
        QPoint at(std::clamp(g.x(), room.left(), room.right() + 1 - size.width()),
                  std::clamp(g.y(), room.top(), room.bottom() + 1 - size.height()));
        if (size != g.size() || at != g.topLeft())
            window->setGeometry(QRect(at, size));
    }

    /* Every top-level window the program shows, the layer's and Qt's
       own (the Print dialog, message boxes, the file dialog), is kept
       inside the screen's available area as it is shown, and once
       more when it is first exposed, framed by the window manager by
       then. A window the user moves later goes where it is put. */
    class ScreenKeeper : public QObject
    {
    protected:
        bool eventFilter(QObject* o, QEvent* e) override
        {
            switch (e->type())
            {
            case QEvent::Show:
                if (QWidget* w = Kept(o))
                {
                    /* a window the program placed itself keeps inside
                       the area from the start; any other is placed by
                       the window manager as it maps, and is moved in
                       only once it is there */
                    KeepOnScreen(w, w->testAttribute(Qt::WA_Moved));
                    w->setProperty(FramePending, true);
                }
                break;
            case QEvent::Expose:
                if (auto win = qobject_cast<QWindow*>(o); win && win->handle())
                    if (QWidget* w = QWidget::find(win->winId()); w && w->property(FramePending).toBool())
                    {
                        w->setProperty(FramePending, QVariant());
                        KeepOnScreen(w, true);
                    }
                break;
            default:
                break;
            }
            return false;
        }

    private:
        static constexpr const char* FramePending = "quenlo_frame_pending";

        static QWidget* Kept(QObject* o)
        {
            if (!o->isWidgetType())
                return nullptr;
            auto w = static_cast<QWidget*>(o);
            Qt::WindowType type = w->windowType();
            return w->isWindow() && (type == Qt::Window || type == Qt::Dialog) ? w : nullptr;
        }
    };

    static void KeepWindowsOnScreen()
    {
        static ScreenKeeper* keeper = nullptr;
        if (keeper || !qApp)
            return;
        keeper = new ScreenKeeper;
        keeper->setParent(qApp);
        qApp->installEventFilter(keeper);
    }

    /* Builds the frame's menu bar from the menu resource. */
    void AttachMenu(HWND hwnd, HMENU hmenu);
}

using namespace layer;

/* ---- classes ------------------------------------------------------ */
ATOM RegisterClass(const WNDCLASS* wc)
{
    // Fails with 0 for a missing name or procedure, for a name already registered, and for the
    // name of a built-in control, which CreateWindow would resolve first.
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc || FindClass(wc->lpszClassName)
        || IsControlClass(wc->lpszClassName))
        return 0;
    auto rec = std::make_unique<ClassRec>();
    rec->wc = *wc;
    rec->name = wc->lpszClassName;
    if (wc->lpszMenuName)
        rec->menuName = wc->lpszMenuName;
    // The caller's strings may not outlive this call. The names were copied into the record above,
    // so the raw pointers are cleared rather than left to dangle.
    rec->wc.lpszClassName = nullptr;
    rec->wc.lpszMenuName = nullptr;
    Classes().push_back(std::move(rec));
    // The atom is the record's position above 0xC000: the first class registered gets 0xC000, the
    // second 0xC001.
    return static_cast<ATOM>(0xC000 + Classes().size() - 1);
}

// Windows hold a plain pointer to their class record, so erasing the record while one still uses
// it would leave that pointer dangling. The table is scanned for such a window first, and finding
// one gives FALSE.
BOOL UnregisterClass(LPCSTR name, HINSTANCE)
{
    auto& cs = Classes();
    for (auto it = cs.begin(); it != cs.end(); ++it)
        if (SameName((*it)->name.c_str(), name))
        {
            /* not while a window of the class exists */
            for (size_t h = 1; h < Table().End(); ++h)
                if (Window* w = Win(static_cast<HWND>(h)); w && w->cls == it->get())
                    return FALSE;
            cs.erase(it);
            return TRUE;
        }
    return FALSE;
}

// No image is loaded: any name that is not null yields the same handle, 1.
HICON LoadIcon(HINSTANCE, LPCSTR name)     { return name ? 1 : 0; }
HCURSOR LoadCursor(HINSTANCE, LPCSTR name) { return name ? 1 : 0; }

WORD GetClassWord(HWND hwnd, int index)
{
    Window* w = Win(hwnd);
    if (!w || !w->cls)
        return 0;
    switch (index)
    {
    case GCW_HBRBACKGROUND: return w->cls->wc.hbrBackground;
    case GCW_HCURSOR:       return w->cls->wc.hCursor;
    case GCW_HICON:         return w->cls->wc.hIcon;
    case GCW_STYLE:         return static_cast<WORD>(w->cls->wc.style);
    }
    return 0;
}

// Writes to the record shared by all windows of the class, not to this window alone. Nothing is
// repainted: a new background shows at the next erasing paint, and a new style counts from the
// next resize. An unknown index changes nothing and returns 0.
WORD SetClassWord(HWND hwnd, int index, WORD value)
{
    Window* w = Win(hwnd);
    if (!w || !w->cls)
        return 0;
    WORD old = GetClassWord(hwnd, index);
    switch (index)
    {
    case GCW_HBRBACKGROUND: w->cls->wc.hbrBackground = value; break;
    case GCW_HCURSOR:       w->cls->wc.hCursor = value; break;
    case GCW_HICON:         w->cls->wc.hIcon = value; break;
    case GCW_STYLE:         w->cls->wc.style = value; break;
    default:                return 0;
    }
    return old;
}

/* ---- windows --------------------------------------------------------- */
HWND CreateWindow(LPCSTR className, LPCSTR title, DWORD style,
                  int x, int y, int cx, int cy,
                  HWND parent, HMENU menu, HINSTANCE hInst, LPVOID param)
{
    if (!className)
        return 0;

    if (IsControlClass(className))
    {
        if (!(style & WS_CHILD) || !Win(parent))
            return 0;
        // For a child the menu argument carries the control id. The cast to short keeps the sign
        // of 16-bit ids, so 0xFFFF arrives as -1.
        return CreateControl(className, title, style, x, y, cx, cy, parent, static_cast<short>(menu));
    }

    ClassRec* cls = FindClass(className);
    if (!cls)
        return 0;

    HWND hwnd = NewWindow(Kind::Frame);
    if (!hwnd)
        return 0;
    Window* w = Win(hwnd);
    w->cls = cls;
    // The procedure is copied into the window, so messages need not go through the class record to
    // find it.
    w->proc = cls->wc.lpfnWndProc;
    w->style = style;
    w->parent = parent;

    FrameWidget* frame = MakeFrame(hwnd, w, title, parent);

    HMENU hmenu = menu;
    // A menu passed by the caller wins; the class menu is loaded only when none was given.
    if (!hmenu && !cls->menuName.empty())
        hmenu = LoadMenu(hInst, cls->menuName.c_str());
    if (hmenu)
        AttachMenu(hwnd, hmenu);

    const SysMetrics& m = Metrics();
    // The default size is three quarters of the screen, so a 1024 by 768 screen gives 768 by 576.
    // The widget is held to at least 100 each way, but the CREATESTRUCT reports the size before
    // that limit: cx of 40 gives a frame 100 wide and cs.cx of 40.
    int width  = cx == CW_USEDEFAULT ? m.screenW * 3 / 4 : cx;
    int height = cy == CW_USEDEFAULT ? m.screenH * 3 / 4 : cy;
    frame->resize(std::max(width, 100), std::max(height, 100));
    // One default coordinate is enough to leave the placing to Qt and the window system.
    if (x != CW_USEDEFAULT && y != CW_USEDEFAULT)
        frame->move(x, y);

    // Lives on the stack, so the program may use the pointer only while it handles WM_CREATE. The
    // x and y fields pass on the caller's values, CW_USEDEFAULT included.
    CREATESTRUCT cs{};
    cs.lpCreateParams = param;
    cs.hInstance = hInst;
    cs.hMenu = hmenu;
    cs.hwndParent = parent;
    cs.cx = width;
    cs.cy = height;
    cs.x = x;
    cs.y = y;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = title;
    cs.lpszClass = className;

    /* WM_CREATE runs inside CreateWindow; -1 means the window must not be. */
    if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1)
    {
        DestroyWindow(hwnd);
        return 0;
    }
    // WM_CREATE may have destroyed the window without returning -1, and showing it can run more
    // program code. The handle is therefore checked before and after ShowWindow.
    if ((w = Win(hwnd)) && (style & WS_VISIBLE))
        ShowWindow(hwnd, SW_SHOW);
    return Win(hwnd) ? hwnd : 0;
}

BOOL IsWindow(HWND hwnd) { return Win(hwnd) != nullptr; }

namespace layer
{
    void DestroyAllWindows()
    {
        // End is read on every round and each handle is looked up afresh, since destroying one
        // window can take others with it. Controls are skipped because they go with their frame or
        // dialog.
        for (size_t h = 1; h < Table().End(); ++h)
            if (Window* w = Win(static_cast<HWND>(h)); w && (w->kind == Kind::Frame || w->kind == Kind::Dialog))
                DestroyWindow(static_cast<HWND>(h));
    }
}

// Takes down the records of a window and all that hangs on it. WM_DESTROY goes out before the
// children are touched, so the program can still read its controls while handling it. The record
// itself is freed last.
static void DestroyTree(HWND hwnd)
{
    Window* w = Win(hwnd);
    if (!w)
        return;
    if (w->proc || w->dlgProc)
        SendMessage(hwnd, WM_DESTROY, 0, 0);
    if (!(w = Win(hwnd)))
        return;
    // A copy, because program code run by the recursion may change the original list.
    std::vector<HWND> kids = w->children;
    for (HWND c : kids)
        DestroyTree(c);
    /* owned top-level windows go with their owner */
    for (size_t h = 1; h < Table().End(); ++h)
    {
        Window* o = Win(static_cast<HWND>(h));
        if (o && o->parent == hwnd && (o->kind == Kind::Frame || o->kind == Kind::Dialog))
            DestroyTree(static_cast<HWND>(h));
    }
    if (!(w = Win(hwnd)))
        return;
    FreeWindow(hwnd);
    // Messages still queued for the handle are dropped, so none is delivered to a window that no
    // longer exists.
    PurgeMessages(hwnd);
}

BOOL DestroyWindow(HWND hwnd)
{
    Window* w = Win(hwnd);
    if (!w)
        return FALSE;
    // Widget, kind and parent are saved first because DestroyTree empties the record. The QPointer
    // turns null by itself if the widget is deleted along the way.
    QPointer<QWidget> widget = w->widget;
    bool topLevel = w->kind == Kind::Frame || w->kind == Kind::Dialog;
    HWND parent = w->parent;

    DestroyTree(hwnd);
    PurgeMessages(hwnd);

    if (Window* p = Win(parent); p && !topLevel)
    {
        auto& k = p->children;
        k.erase(std::remove(k.begin(), k.end(), hwnd), k.end());
        // GetDlgItem would otherwise answer from its remembered item with the handle just
        // destroyed.
        p->lastItem = 0;
    }
    if (widget)
    {
        widget->hide();
        // Setting an invalid QVariant removes the property, so HwndOf no longer finds the old
        // handle on this widget.
        widget->setProperty("quenlo_hwnd", QVariant());
        Bury(widget);
    }
    return TRUE;
}

// Returns whether the window was visible before the call, not whether the command worked. A child
// asked to maximise falls through to a plain show, as does any command without a case of its own.
BOOL ShowWindow(HWND hwnd, int cmd)
{
    Window* w = Win(hwnd);
    if (!w || !w->widget)
        return FALSE;
    BOOL wasVisible = w->widget->isVisible();
    QWidget* widget = w->widget;
    switch (cmd)
    {
    case SW_HIDE:
        widget->hide();
        break;
    case SW_SHOWMAXIMIZED:
        if (widget->isWindow())
        {
            ShowMaximised(widget);
            break;
        }
        [[fallthrough]];
    default:
        if (widget->isWindow() && cmd == SW_SHOWMINIMIZED)
            widget->showMinimized();
        else
            widget->show();
        break;
    }
    return wasVisible;
}

void UpdateWindow(HWND hwnd)
{
    Window* w = Win(hwnd);
    // repaint paints at once, so WM_PAINT has been handled when this returns; update, used by
    // InvalidateRect, only queues the work.
    if (w && w->client && w->client->isVisible())
        w->client->repaint();
}

BOOL IsWindowVisible(HWND hwnd)
{
    Window* w = Win(hwnd);
    return w && w->widget && w->widget->isVisible();
}

HWND GetParent(HWND hwnd)
{
    Window* w = Win(hwnd);
    return w ? w->parent : 0;
}

// Searches direct children only, and the first match wins when ids repeat. One hit is remembered
// per parent; a miss is not, so a control added later is still found.
HWND GetDlgItem(HWND hDlg, int id)
{
    Window* w = Win(hDlg);
    if (!w)
        return 0;
    /* a list filled one entry at a time asks for the same item again
       and again */
    if (w->lastItem && w->lastItemId == id)
        return w->lastItem;
    for (HWND c : w->children)
        if (Window* k = Win(c); k && k->id == id)
        {
            w->lastItemId = id;
            w->lastItem = c;
            return c;
        }
    return 0;
}

int GetDlgCtrlID(HWND hwnd)
{
    Window* w = Win(hwnd);
    return w ? w->id : 0;
}

LRESULT SendDlgItemMessage(HWND hDlg, int id, UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND c = GetDlgItem(hDlg, id);
    return c ? SendMessage(c, msg, wParam, lParam) : 0;
}

void GetClientRect(HWND hwnd, LPRECT r)
{
    Window* w = Win(hwnd);
    *r = RECT{ 0, 0, 0, 0 };
    // Client coordinates start at 0,0, so right and bottom are the width and height. Without a
    // client widget the rectangle stays empty.
    if (w && w->client)
        *r = RECT{ 0, 0, w->client->width(), w->client->height() };
}

void GetWindowRect(HWND hwnd, LPRECT r)
{
    Window* w = Win(hwnd);
    *r = RECT{ 0, 0, 0, 0 };
    if (!w || !w->widget)
        return;
    QWidget* widget = w->widget;
    // A top-level window is measured with its title bar and borders, a child by its own area in
    // screen coordinates. Right and bottom lie just past the edge: a corner at 10,20 and a size of
    // 300 by 200 give 310 and 220.
    QPoint tl = widget->isWindow() ? widget->frameGeometry().topLeft() : widget->mapToGlobal(QPoint(0, 0));
    QSize size = widget->isWindow() ? widget->frameGeometry().size() : widget->size();
    *r = RECT{ tl.x(), tl.y(), tl.x() + size.width(), tl.y() + size.height() };
}

void SetWindowText(HWND hwnd, LPCSTR text)
{
    SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

int GetWindowText(HWND hwnd, LPSTR buf, int max)
{
    if (!buf || max <= 0)
        return 0;
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(max), reinterpret_cast<LPARAM>(buf)));
}

BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    Window* w = Win(hwnd);
    if (!w || !w->widget)
        return FALSE;
    BOOL wasDisabled = !w->widget->isEnabled();
    w->widget->setEnabled(enable != 0);
    // The two values are opposites in meaning, so they are equal exactly when the state changes:
    // disabled and now enabled, or enabled and now disabled. A repeated call sends no WM_ENABLE.
    if (bool(wasDisabled) == bool(enable))
        SendMessage(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd)
{
    Window* w = Win(hwnd);
    return w && w->widget && w->widget->isEnabled();
}

// The window last given to SetFocus. GetFocus falls back on it when Qt has no focus widget that
// belongs to a live window, for instance while another application is active.
static HWND focusHwnd = 0;

HWND SetFocus(HWND hwnd)
{
    HWND old = GetFocus();
    Window* w = Win(hwnd);
    if (!w)
        return old;
    // A frame takes the focus in its client area, whose focusInEvent sends WM_SETFOCUS; other
    // kinds take it in their own widget.
    QWidget* target = (w->kind == Kind::Frame) ? w->client.data() : w->widget.data();
    if (!target)
        return old;
    focusHwnd = hwnd;
    HWND top = TopLevelOf(hwnd);
    if (Window* t = Win(top))
        if (hwnd != top)
            t->lastFocus = hwnd;
    /* In the active window Qt's focus-in event tells the window;
       elsewhere the message is sent here. */
    bool active = target->window()->isActiveWindow();
    target->setFocus(Qt::OtherFocusReason);
    if (w->kind == Kind::Frame && !active && old != hwnd)
        SendMessage(hwnd, WM_SETFOCUS, old, 0);
    return old;
}

HWND GetFocus(void)
{
    if (QWidget* f = QApplication::focusWidget())
        if (HWND h = HwndOf(f))
            return h;
    return Win(focusHwnd) ? focusHwnd : 0;
}

/* ---- painting ------------------------------------------------------- */
void InvalidateRect(HWND hwnd, LPCRECT r, BOOL erase)
{
    Window* w = Win(hwnd);
    if (!w || !w->client)
        return;
    // A null rectangle means the whole client area.
    QRect area = r ? ToQt(*r) : w->client->rect();
    /* only a frame's client area paints through the program; there
       the no-erase region is used up by the next paint */
    if (w->kind == Kind::Frame)
    {
        if (erase)
            w->noErase -= area;
        else
            w->noErase += area;
    }
    w->client->update(area);
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps)
{
    Window* w = Win(hwnd);
    *ps = PAINTSTRUCT{};
    if (!w)
        return 0;
    // The painter is set only while paintEvent is sending WM_PAINT; at other times the context is
    // made with a null painter.
    HDC hdc = NewDC(DcKind::Paint, hwnd, w->painter);
    ps->hdc = hdc;
    // paintEvent has already filled the background, so the program is told there is nothing left
    // to erase.
    ps->fErase = FALSE;
    // The bounding box can be larger than what was invalidated: two strips at x 0 to 10 and 90 to
    // 100 give one rectangle from 0 to 100.
    ps->rcPaint = FromQt(w->paintRegion.boundingRect());
    return hdc;
}

// Only the context is released. The painter belongs to paintEvent, which finishes it.
void EndPaint(HWND, const PAINTSTRUCT* ps)
{
    if (ps)
        FreeDC(ps->hdc);
}

HDC GetDC(HWND hwnd)
{
    /* Outside WM_PAINT the screen is not drawn on; the context
       answers metrics. */
    return NewDC(DcKind::Screen, hwnd, nullptr);
}

int ReleaseDC(HWND, HDC hdc)
{
    // An unknown context is reported with 0 instead of being freed.
    if (!Dc(hdc))
        return 0;
    FreeDC(hdc);
    return 1;
}

/* ---- default window procedure --------------------------------------- */
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Window* w = Win(hwnd);
    if (!w)
        return 0;
    switch (msg)
    {
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_ACTIVATE:
        // Only activation moves the focus; for a frame, SetFocus turns this into focus on the
        // client area.
        if (wParam)
            SetFocus(hwnd);
        return 0;
    case WM_SETTEXT:
        if (w->widget && w->widget->isWindow())
            w->widget->setWindowTitle(FromAnsi(reinterpret_cast<LPCSTR>(lParam)));
        return TRUE;
    case WM_GETTEXT:
    {
        // A size of 0 must be refused here, as wParam - 1 below would wrap round to a huge count.
        if (!w->widget || wParam == 0 || wParam > 0x7FFFFFFF || !lParam)
            return 0;
        QByteArray t = ToAnsi(w->widget->windowTitle());
        // One byte is kept for the terminator. With room for 5 and the title "Hello", n is 4:
        // "Hell" and a zero are stored and 4 is returned.
        size_t n = std::min<size_t>(t.size(), wParam - 1);
        std::memcpy(reinterpret_cast<char*>(lParam), t.constData(), n);
        reinterpret_cast<char*>(lParam)[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        // Counts bytes of the converted text without the terminator, so a buffer for WM_GETTEXT
        // needs one more.
        return w->widget ? ToAnsi(w->widget->windowTitle()).size() : 0;
    case WM_PAINT:
    {
        PAINTSTRUCT ps;
        // Nothing is drawn, which leaves the class background that paintEvent filled in.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_CTLCOLOR:
        return 0;
    }
    return 0;
}
