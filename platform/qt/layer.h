/*-----------------------------------------------------------------
   layer.h -- the layer's own tables and helpers, shared by the
              implementation files of platform/qt (never by the
              program)

   Windows, device contexts and drawing objects live in tables;
   their handles are indexes into them. Each window record holds
   the Qt widget that stands for it.
  -----------------------------------------------------------------*/
#pragma once

#include <QFont>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform.h"

class QPainter;
class QKeyEvent;

namespace layer
{
    /* ---- window table ----------------------------------------- */
    enum class Kind { Frame, Dialog, Static, Button, ListBox, ComboBox, Edit };

    struct ClassRec
    {
        WNDCLASS    wc;
        std::string name;
        std::string menuName;
    };

    struct Window
    {
        Kind              kind    = Kind::Frame;
        ClassRec*         cls     = nullptr;   /* frames of registered classes */
        WNDPROCFN         proc    = nullptr;   /* frames */
        DLGPROCFN         dlgProc = nullptr;   /* dialogs */
        HWND              parent  = 0;         /* the parent of a child, the owner of a top-level window */
        int               id      = 0;
        DWORD             style   = 0;
        QPointer<QWidget> widget;              /* the window itself */
        QPointer<QWidget> client;              /* its client area: children and painting go here */
        HMENU             menu    = 0;
        HFONT             font    = 0;
        std::vector<HWND> children;            /* in creation order */

        /* painting */
        QRegion           noErase;             /* invalidated without erase, not yet painted */
        QPainter*         painter = nullptr;   /* while a WM_PAINT is being served */
        QRegion           paintRegion;
        bool              eraseNow = false;

        /* dialogs */
        bool              ended   = false;
        int               result  = 0;
        HWND              lastFocus = 0;

        /* edits */
        int               limit   = 0;         /* EM_LIMITTEXT; 0 = none */
    };

    Window* Win(HWND hwnd);                    /* null for a handle that is not a window */
    HWND    NewWindow(Kind kind);
    HWND    HwndOf(const QObject* object);     /* the window a widget stands for, 0 if none */
    void    Bind(HWND hwnd, QWidget* widget);  /* records the handle on the widget */
    bool    IsDescendant(HWND ancestor, HWND hwnd);  /* hwnd is ancestor or below it */
    HWND    TopLevelOf(HWND hwnd);

    /* Sends WM_COMMAND(id, MAKELPARAM(control, code)) to a control's parent. */
    void    NotifyParent(HWND control, WORD code);

    /* Built-in control classes; each answers the control messages. */
    bool    IsControlClass(LPCSTR className);
    HWND    CreateControl(LPCSTR className, LPCSTR text, DWORD style,
                          int x, int y, int cx, int cy, HWND parent, int id);
    LRESULT ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    /* Default dialog handling (for messages the dialog procedure leaves). */
    LRESULT DefDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    /* ---- message queue ---------------------------------------- */
    void    Post(const MSG& msg);
    /* Runs a dialog's modal loop until EndDialog; a quit message is
       put back for the loop outside. */
    void    RunModalLoop(HWND hDlg);
    int     LoopDepth();
    void    ReleaseZombies();                  /* widgets of destroyed windows, once safe */
    void    Bury(QWidget* widget);
    /* At the end of the program, before the QApplication goes: every
       window still there is destroyed and every buried widget deleted,
       so that nothing of the program's windows is left behind. */
    void    ReleaseAllWindows();
    void    DestroyAllWindows();
    /* A client area that paints a background of its own names its
       colour in this property (a QColor). */
    inline constexpr const char* BackgroundProperty = "quenlo_background";
    /* Drops the queued messages of a window that is gone, so that none
       reaches a later window given the same handle. */
    void    PurgeMessages(HWND hwnd);

    /* ---- system metrics ---------------------------------------- */
    struct SysMetrics
    {
        int  screenW = 0, screenH = 0;
        int  tmHeight = 0, tmAveCharWidth = 0, tmExternalLeading = 0;
        bool fixedScreen = false, fixedFont = false;
    };
    const SysMetrics& Metrics();
    QFont SystemFont();
    /* Shows a top-level window maximised, with or without a window
       manager. */
    void  ShowMaximised(QWidget* window);
    /* dialog units to pixels */
    int   DluX(int x);
    int   DluY(int y);

    /* ---- device contexts and drawing objects ------------------- */
    enum class DcKind { Screen, Paint, Printer, Info };

    struct DC
    {
        DcKind    kind = DcKind::Screen;
        HWND      hwnd = 0;
        QPainter* painter = nullptr;
        HPEN      pen = 0;
        HBRUSH    brush = 0;
        HFONT     font = 0;
        COLORREF  textColor = RGB(0, 0, 0);
        COLORREF  bkColor = RGB(255, 255, 255);
        int       bkMode = OPAQUE;
        int       curX = 0, curY = 0;
        void*     ext = nullptr;                /* printer state of the printing code */
        int       escapes = 0;                  /* escapes running on it: it stays till they end */
    };

    DC*   Dc(HDC hdc);
    HDC   NewDC(DcKind kind, HWND hwnd, QPainter* painter);
    void  FreeDC(HDC hdc);

    enum class ObjKind { None, Pen, Brush, Font };

    struct GdiObj
    {
        bool    stock = false;
        ObjKind kind  = ObjKind::None;
        int     style = 0;           /* PS_* for pens; for brushes 1 = hollow */
        int     width = 1;
        QColor  color;
        std::shared_ptr<void> font;  /* the font record of fonts (gdi.cpp) */
    };

    GdiObj* Obj(HGDIOBJ h);
    bool    BrushColor(HBRUSH hbr, QColor* color);   /* false for hollow or no brush */

    /* The Qt font that a font handle stands for (0 = system font). */
    QFont   QtFontOf(HFONT hfont);

    /* Fills [l, r) x [t, b) on the DC's painter. */
    void    FillSpan(DC* dc, int l, int t, int r, int b, const QColor& color);

    /* ---- resources --------------------------------------------- */
    bool    SameName(LPCSTR a, LPCSTR b);     /* without regard to case */
}
