/*-----------------------------------------------------------------
   layer.h -- the layer's own tables and helpers, shared by the
              files of platform/qt, the printer drivers and the test
              support (never by the program)

   Windows, device contexts and drawing objects live in tables;
   their handles are indexes into them. Each window record holds
   the Qt widget that stands for it.
  -----------------------------------------------------------------*/
#pragma once

#include <QFont>
#include <QFrame>
#include <QPalette>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "names.h"
#include "platform.h"
#include "resource.h"

class QPainter;
class QKeyEvent;

namespace layer
{
    /* The system font and the dialog units that go with it: baseX is
       four horizontal units (the tmAveCharWidth the program sees),
       baseY eight vertical ones (its tmHeight). Chosen units count
       the vertical ones by ten (tenY pixels), so that a line of the
       editor's label, ten units high, is a whole number of pixels and
       the lines are evenly spaced. The font's size and the horizontal
       base count device pixels (ratio of them to a logical pixel), so
       that at a fractional scale every size the screen shows is a
       step; ten vertical units stay whole logical pixels (the lines'
       pitch), and X, Y and Rect give logical pixels, as the widgets
       are placed. */
    struct Units
    {
        int   baseX = 0, baseY = 0, leading = 0;
        int   tenY = 0;          /* pixels per ten vertical units; 0: baseY per eight */
        int   pixelSize = 0;
        double ratio = 1.0;      /* device pixels per logical one, in which baseX and pixelSize count */
        QFont font;
        int   X(int x) const;
        int   Y(int y) const;
        QRect Rect(int x, int y, int cx, int cy) const;
        int   AverageWidth() const;  /* baseX in logical pixels: the tmAveCharWidth the program sees */
        bool  operator==(const Units& o) const
        {
            return baseX == o.baseX && baseY == o.baseY && tenY == o.tenY && leading == o.leading && ratio == o.ratio
                   && font == o.font;
        }
    };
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
        int               lastItemId = 0;      /* the child GetDlgItem found last, and its id */
        HWND              lastItem   = 0;      /* (forgotten whenever the children change) */

        /* painting */
        QRegion           noErase;             /* invalidated without erase, not yet painted */
        QPainter*         painter = nullptr;   /* while a WM_PAINT is being served */
        QRegion           paintRegion;
        bool              eraseNow = false;

        /* top-level windows: their system font and units */
        bool              hasUnits = false;
        Units             units;
        const DLGTEMPLATEDEF* dlgTemplate = nullptr;

        /* dialogs */
        HACCEL            accel   = 0;         /* SetDialogAccelerators */
        bool              ended   = false;
        int               result  = 0;
        HWND              lastFocus = 0;

        /* edits */
        int               limit   = 0;         /* EM_LIMITTEXT; 0 = none */

        /* controls of a dialog template: their place in dialog units,
           so that the dialog can be laid out again */
        bool              placed  = false;
        short             dx = 0, dy = 0, dcx = 0, dcy = 0;
        int               columnAsked = 0;     /* LB_SETCOLUMNWIDTH, pixels */
        int               columnBase  = 0;     /* the horizontal base it was asked at */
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

    /* ---- start-up (user_startup.cpp) ---------------------------- */
    /* Keeps Qt's own notes off standard error (QUENLO_DEBUG: all of
       them there, as Qt writes them); a fatal message and the notes
       of a platform plug-in that could not start still reach it. */
    void    RouteQtMessages();

    /* ---- system metrics (user_units.cpp) ------------------------ */
    /* The screen, and the units a test fixed (QUENLO_SCREEN_SIZE,
       QUENLO_SYSTEM_FONT_METRICS). */
    struct SysMetrics
    {
        int  screenW = 0, screenH = 0;
        int  tmHeight = 0, tmAveCharWidth = 0, tmExternalLeading = 0;
        bool fixedScreen = false, fixedFont = false;
    };
    const SysMetrics& Metrics();

    /* The units at which a template (null: none) fills an area. */
    Units ChooseUnits(const DLGTEMPLATEDEF* t, QSize area);
    /* Whether the units of a template at an area were chosen in this
       run already (its dialog finds them ready). */
    bool  UnitsReady(const DLGTEMPLATEDEF* t, QSize area);
    /* Forgets the units chosen in this run and the kept choices read
       (the next choice reads its cache file again; the maximised
       dialogs' units are made ready again after a first drawing). */
    void  ForgetChosenUnits();
    /* The file the choices are kept in between runs (empty: none). */
    QString KeptChoicesFile();
    /* A dialog that is not maximised: the font of these units, the
       horizontal base its texts need. */
    Units DialogUnitsAt(const DLGTEMPLATEDEF* t, const Units& like);
    /* Lays a dialog's controls out again at its units: places, the
       system font, list columns; then tells the procedure (WM_SIZE). */
    void  RelayoutDialog(HWND hDlg);
    /* Places one control of a template at its window's units. */
    void  PlaceControl(HWND hwnd);
    /* Those of windows that are not dialogs, and of no window. */
    const Units& ScreenUnits();
    /* The units of the top-level window a window belongs to. */
    const Units& UnitsOf(HWND hwnd);
    QFont SystemFont();
    QSize MaximisedArea();
    /* A maximised window of ours on the screen was given this size. */
    void  NoteMaximisedArea(QSize size);
    /* A top-level window of ours has drawn (what follows the first
       drawing of the program's first window is done once). */
    void  FirstWindowDrawn();

    /* Measures shared by the units and the controls. */
    int   StaticTextFlags(DWORD style);
    int   StaticFrame(DWORD style);
    bool  StaticTextFits(const QFont& f, DWORD style, const QString& text, QSize inner);
    /* The same in the units' own font, from the measures kept when the
       units were chosen (a template's texts were measured so). */
    bool  StaticTextFitsUnits(const Units& u, DWORD style, const QString& text, QSize inner);
    int   ButtonTextRoom(const QFont& f, QSize size);
    int   ListRowHeight(const QFont& f);
    /* The shadow of a bordered list's box frame at the screen's scale */
    QFrame::Shadow ListFrameShadow();
    /* The font a static draws its text in (user_controls.cpp). */
    QFont StaticDrawFont(QWidget* staticControl);

    /* The program's own look (user_window.cpp), taken by each of its
       top-level windows and controls: Qt's dialogs keep the desktop's. */
    const QPalette& ProgramPalette();
    void  TakeProgramLook(QWidget* widget);

    /* Shows a top-level window maximised, with or without a window
       manager. */
    void  ShowMaximised(QWidget* window);
    /* The same for a window that is shown later (a dialog's exec). */
    void  MaximiseWhenShown(QWidget* window);
    /* The part of the screen a top-level window may cover: the
       available area of its screen, the whole test screen where the
       layer fixes one. */
    QRect ScreenArea(const QWidget* window);
    /* Makes a top-level window that is not maximised smaller, and
       (once it has a place: placed) moves it, until it lies inside
       that area with its frame. */
    void  KeepOnScreen(QWidget* window, bool placed);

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

    /* A face's average letter width at a pixel size, as Qt measures it
       with the face loaded at that size. */
    double  AverageWidthAt(const QFont& base, int px);

    /* Fills [l, r) x [t, b) on the DC's painter. */
    void    FillSpan(DC* dc, int l, int t, int r, int b, const QColor& color);

    /* ---- resources --------------------------------------------- */
    std::vector<const DLGTEMPLATEDEF*> MaximisedDialogResources();
}
