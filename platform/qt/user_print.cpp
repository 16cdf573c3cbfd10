/*-----------------------------------------------------------------
   user_print.cpp -- what a print job needs from USER besides the
                     dialogs: procedure instances of the abort
                     procedure and the font family callback, and the
                     Close item of a window's system menu

   A window whose Close item is grayed or disabled ignores its close
   request (title bar button, Alt+F4): the request never reaches the
   window's procedure. Where the window is not yet shown, its title
   bar's close button goes as well.
  -----------------------------------------------------------------*/
#include <QCloseEvent>
#include <QWindow>

#include <vector>

#include "layer.h"

namespace layer
{
    class CloseRefused : public QObject
    {
    protected:
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() != QEvent::Close)
                return false;
            e->ignore();
            return true;
        }
    };

    /* System menus: handle SysMenuBase + k stands for the system menu
       of the k-th window asked for; far above the handles of loaded
       menus. */
    constexpr HMENU SysMenuBase = 0xC000;

    static std::vector<HWND>& SysMenuOwners()
    {
        static std::vector<HWND> owners;
        return owners;
    }

    static HWND OwnerOfSysMenu(HMENU h)
    {
        auto& o = SysMenuOwners();
        if (h < SysMenuBase || h - SysMenuBase >= static_cast<int>(o.size()))
            return 0;
        return Win(o[h - SysMenuBase]) ? o[h - SysMenuBase] : 0;
    }

    static const char* RefusalProperty = "quenlo_close_refused";

    static void RefuseClose(HWND hwnd, bool refuse)
    {
        Window* w = Win(hwnd);
        if (!w || !w->widget)
            return;
        QWidget* widget = w->widget;
        auto filter = widget->property(RefusalProperty).value<QObject*>();
        if (refuse && !filter)
        {
            filter = new CloseRefused;
            filter->setParent(widget);
            widget->installEventFilter(filter);
            widget->setProperty(RefusalProperty, QVariant::fromValue(filter));
        }
        else if (!refuse && filter)
        {
            widget->removeEventFilter(filter);
            widget->setProperty(RefusalProperty, QVariant());
            delete filter;
        }
        if (!widget->isVisible())
        {
            /* changing the flags may make a new native window: keep
               the window in front of its owner as before */
            QWindow* transient = widget->windowHandle() ? widget->windowHandle()->transientParent() : nullptr;
            widget->setWindowFlag(Qt::WindowCloseButtonHint, !refuse);
            if (transient && widget->windowHandle())
                widget->windowHandle()->setTransientParent(transient);
        }
    }
}

using namespace layer;

ABORTPROCFN MakeProcInstance(ABORTPROCFN proc, HINSTANCE) { return proc; }
void FreeProcInstance(ABORTPROCFN) {}
FONTENUMPROCFN MakeProcInstance(FONTENUMPROCFN proc, HINSTANCE) { return proc; }
void FreeProcInstance(FONTENUMPROCFN) {}

HMENU GetSystemMenu(HWND hwnd, BOOL revert)
{
    Window* w = Win(hwnd);
    if (!w || !(w->kind == Kind::Frame || w->kind == Kind::Dialog) || !(w->style & WS_SYSMENU))
        return 0;
    if (revert)
    {
        RefuseClose(hwnd, false);
        return 0;
    }
    auto& o = SysMenuOwners();
    for (size_t k = 0; k < o.size(); ++k)
        if (o[k] == hwnd)
            return static_cast<HMENU>(SysMenuBase + k);
    for (size_t k = 0; k < o.size(); ++k)
        if (!Win(o[k]))
        {
            o[k] = hwnd;
            return static_cast<HMENU>(SysMenuBase + k);
        }
    if (SysMenuBase + o.size() > 0xFFFF)
        return 0;
    o.push_back(hwnd);
    return static_cast<HMENU>(SysMenuBase + o.size() - 1);
}

int EnableMenuItem(HMENU menu, UINT id, UINT enable)
{
    HWND hwnd = OwnerOfSysMenu(menu);
    Window* w = Win(hwnd);
    if (!w || id != SC_CLOSE)
        return -1;   /* only the system menu's Close item is known */
    bool wasRefused = w->widget && w->widget->property(RefusalProperty).isValid();
    RefuseClose(hwnd, (enable & (MF_GRAYED | MF_DISABLED)) != 0);
    return wasRefused ? MF_GRAYED : MF_ENABLED;
}
