/*-----------------------------------------------------------------
   testsupport.h -- what tests need from the layer beyond the
                    program's own calls: letting Qt run, pictures of
                    what a window shows, keys as a user types them,
                    answering modal boxes, timers

   No Qt type may appear in this header.
  -----------------------------------------------------------------*/
#pragma once

#include <chrono>
#include <ctime>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform.h"

/* Lets Qt deliver what is pending (painting included), for about ms. */
void TestPump(int ms = 0);

/* Runs fn from the event loop after ms milliseconds. */
void TestAfter(int ms, std::function<void()> fn);

/* What a window's client area shows on the screen. */
struct TestImage
{
    int width = 0, height = 0;
    std::vector<uint32_t> argb;
    COLORREF At(int x, int y) const;   /* RGB(...) of the pixel; 0xFFFFFFFF outside */
    bool SavePng(const std::string& path) const;
};
TestImage TestGrabClient(HWND hwnd);

/* Every wait of the tests has a deadline.
   TestPoll runs `once` every few milliseconds, in whatever loop is
   running, until it answers true; when that has not happened within
   TestPollSeconds, the test fails saying what it waited for, and the
   polling stops. */
constexpr int TestPollSeconds = 20;
void TestPoll(std::string what, std::function<bool()> once);

/* A whole test has a deadline too (QUENLO_TEST_DEADLINE seconds, 120
   unless set): past it the test fails, naming the box or loop it was
   stuck in, and every open box, dialog and message loop is ended, so
   that the next test runs; a test that still does not end is stopped
   with the whole executable. testmain installs it. */
void TestInstallDeadline();

/* The next message box (or other modal Qt box) that opens is read
   and answered by pressing the button with the given IDOK, IDYES, ...
   answer; title and text receive what it showed. */
void TestAnswerMessageBox(int answer, std::string* title = nullptr, std::string* text = nullptr);

/* A key press and release as the user types it, delivered to the
   widget with the focus. vk: VK_* or an upper-case letter or digit. */
void TestTypeKey(int vk, bool shift = false, bool ctrl = false);
/* Types text (windows-1252 bytes) into the focus widget. */
void TestTypeText(const char* text);

/* Clicks a control (a push button, or the item `item` of a list). */
void TestClick(HWND control, int item = -1);
/* A list's cells as it shows them: how many lie wholly inside its
   view and how many only in part, whether the selected one is whole,
   and whether the mark that more cells follow shows dark pixels. */
struct TestCellsShown
{
    int  whole = 0, partly = 0;
    bool selectedWhole = false;
    bool more = false;
};
TestCellsShown TestCellsOf(HWND list);

/* Double-clicks the item `item` of a list, as the mouse does: a
   click, then the second press. */
void TestDoubleClick(HWND control, int item);

/* Drops files (paths of the file system) on a control as the desktop
   does (on a list's item when item is one of them, else at the
   control's middle); false when the control did not take them. */
bool TestDropFiles(HWND control, const std::vector<std::string>& paths, int item = -1);

/* A right click on a list (on its middle), as the desktop delivers
   it; the context menu it opens is answered by the step armed with
   TestAnswerPopupMenu. */
void TestContextMenu(HWND list);

/* When the next popup menu opens: its items' texts (as the program
   wrote them, windows-1252) into *items, and the item with the text
   choose is chosen as a click does ("" closes the menu, choosing
   nothing). */
void TestAnswerPopupMenu(std::string choose, std::vector<std::string>* items = nullptr);

/* Makes another window active and back, as a user switching windows. */
void TestActivate(HWND hwnd);
void TestDeactivate(HWND hwnd);

/* The window's close request, as from its title bar. */
void TestCloseWindow(HWND hwnd);

/* The class name of the Qt widget behind a control (for checks of
   the control kinds), and its geometry in its parent's client area. */
std::string TestWidgetClass(HWND hwnd);
RECT TestWidgetRect(HWND hwnd);
/* The line of the font a control draws its text in, in device pixels
   of the screen it shows on; and that screen's device pixels per
   logical one (the desktop's scale). */
double TestFontLineDevicePixels(HWND hwnd);
double TestDeviceRatio();
bool TestWidgetHasFocus(HWND hwnd);

/* The style a window was made with, and the children of a window in
   creation order. */
DWORD TestWindowStyle(HWND hwnd);
std::vector<HWND> TestChildren(HWND hwnd);

/* Chooses the menu item with this text (as the resource writes it)
   from the window's menu bar; false when there is none. */
bool TestTriggerMenu(HWND hwnd, const char* itemText);

/* The texts of the window's menu bar: each popup's title followed by
   its items, in order. */
std::vector<std::string> TestMenuTexts(HWND hwnd);

/* The same, popup by popup: its title and its items' texts (as the
   menu shows them, the shortcut after a tab). */
struct TestMenu
{
    std::string              title;
    std::vector<std::string> items;
};
std::vector<TestMenu> TestMenuBar(HWND hwnd);

/* How a control shows itself: its kind ("static", "button", "edit",
   "list" or "combo"), the font its text is drawn in (a static's as
   fitted to its box), and the colours its parent gives it (WM_CTLCOLOR
   of its kind): the text's, and the brush's it stands on, -1 for none
   (the parent's background). */
struct TestControlLook
{
    std::string kind;
    std::string family;
    int         pixelSize = 0;
    double      capDevice = 0;    /* its capitals' height in the screen's own pixels */
    int         weight = 400;     /* 100 to 900 */
    bool        italic = false;
    int         stretch = 100;    /* per cent of the face's width */
    long        text = 0;
    long        back = -1;
};
TestControlLook TestControlLookOf(HWND control);

/* What the window procedure paints in a window's client area, its
   children left out, recorded as painter commands into a file that
   QPicture loads; false if the file could not be written. */
bool TestRecordClientPainting(HWND hwnd, const char* path);

/* Whether a Qt modal box (message box, file or print dialog) is open. */
bool TestModalBoxOpen();

/* The most recently made dialog window that is still open, 0 if none. */
HWND TestTopDialog();

/* ---- modal boxes in order, and the save-file dialog
        (testsupport_files.cpp) ------------------------------------ */

/* One modal box that a test expects and how it is answered. */
struct TestModalStep
{
    bool        fileDialog = false;  /* a file dialog, else a message box */
    int         answer = IDOK;       /* message box: IDOK, IDYES, IDNO, IDCANCEL;
                                        file dialog: IDOK saves `name`, IDCANCEL cancels */
    std::string name;                /* file dialog: typed into its name field (replacing it) */
    std::function<void()> whileOpen; /* runs while the box is open, before it is answered */

    /* what the box showed */
    bool        seen = false;
    bool        seenFileDialog = false;
    std::string title;               /* the window title */
    std::string text;                /* message box: its text; file dialog: the name field at opening */
    std::string folder;              /* file dialog: the folder it showed */
    HWND        owner = 0;           /* the window it was opened over, 0 if none */
};

/* From now on every modal box that opens is answered by the next
   step, in order; boxes beyond the last step are cancelled and
   recorded as extra steps. TestModalScriptEnd stops answering and
   gives the steps with what each box showed. */
void TestModalScript(std::vector<TestModalStep> steps);
std::vector<TestModalStep> TestModalScriptEnd();

/* While a file dialog is open (for TestModalStep::whileOpen): the filter
   texts it shows, the one chosen, choosing one as the user does, and
   the names it lists in its folder (after the folder has been read). */
std::vector<std::string> TestFileDialogFilters();
int  TestFileDialogFilterIndex();
void TestFileDialogSelectFilter(int index);
std::vector<std::string> TestFileDialogFiles();

/* ---- dialogs, edit controls and lists (the label editor's tests) ---- */

/* Whether a one-line edit shows its text scrolled sideways: it is
   drawn with the cursor at the start and at the end of its text, and
   any difference means the text moved. */
bool TestEditScrolled(HWND edit);

/* Whether a one-line edit shows the beginning of its text (it looks
   the same as with the cursor at the start). Moves the cursor there
   and back: call it once a step has done its work. */
bool TestEditShowsBeginning(HWND edit);

/* Types text given as UTF-8 into the focus widget, one character per
   key, also characters that windows-1252 cannot hold. */
void TestTypeUnicode(const char* utf8);

/* The clipboard's text, as UTF-8. */
void        TestSetClipboard(const char* utf8);
std::string TestClipboard();

/* Every text among a window's controls that does not show whole in
   the font that draws it (static and button texts, list entries),
   each described with what it needs and what it has. */
std::vector<std::string> TestClippedTexts(HWND hwnd);

/* Gives a top-level window a new size, as a window manager or a
   panel coming and going does. */
void TestResizeWindow(HWND hwnd, int width, int height);

/* Drops a drop-down list down and counts the entries wider than the
   list that shows them; -1 for a control that is none. */
int TestDropDownCutEntries(HWND combo);

/* The column width a multi-column list box was given, in pixels. */
int  TestListColumnWidth(HWND list);

/* Whether a top-level window's frame offers a system menu or a close
   button on its caption, and whether it has a caption at all. */
bool TestFrameHasSystemMenu(HWND hwnd);
bool TestFrameHasCaption(HWND hwnd);

/* The units the layer chooses for the dialog template named, to fill
   an area of width x height pixels: its font's pixel size and the
   pixels of four horizontal and of ten vertical units. */
struct TestUnits
{
    int pixelSize = 0, baseX = 0, tenY = 0;
    bool operator==(const TestUnits& o) const = default;
};
TestUnits TestChooseUnits(const char* templateName, int width, int height);

/* The program-wide units (the main window's) for the screen. */
TestUnits TestScreenUnits();

/* Whether the units of a maximised template at the area its window
   gets were chosen in this run already. */
bool TestMaximisedUnitsReady(const char* templateName);

/* A drop-down box: the height it asks for, the height Qt's own box
   sized from its font alone asks for in the same font, and whether
   its drop-down list has been made. */
struct TestComboSizes
{
    int  height = 0, qtHeight = 0;
    bool listMade = false;
};
TestComboSizes TestComboSizesOf(HWND combo);

/* Forgets the units chosen in this run, so that the next choice reads
   the file the choices are kept in again; and that file. */
void        TestForgetChosenUnits();
std::string TestKeptUnitsFile();

/* A face's average letter width at a pixel size: as the program takes
   it when it makes a font of a given width, and as Qt measures the face
   loaded at that size. */
struct TestAverageWidth
{
    double taken = 0, measured = 0;
};
TestAverageWidth TestAverageWidthAt(const char* face, int weight, bool italic, int px);

/* ---- printing (the print job's tests) ---------------------------- */
#include <memory>

/* A printer driver module of the test's own, registered under a name
   (e.g. "REC"; the profile's device entry then names it as driver).
   It records every call made to it and on its device contexts. */
struct TestPrinterCall
{
    /* "ExtDeviceMode", "DeviceMode", "PrintDlg", "CreateDC", "Escape",
       "SelectObject", "GetTextExtent", "TextOut", "DeleteDC", "Sent" */
    std::string what;
    int a = 0, b = 0;   /* Escape: escape, result; TextOut: x, y;
                           GetTextExtent: width answered; ExtDeviceMode:
                           mode, result; Sent: pages, text outputs */
    std::string text;   /* STARTDOC: job name; TextOut, GetTextExtent:
                           the text; others: the device name */
    /* the two records are packed: aligned here, so are their fields */
    alignas(8) LOGFONT font{};     /* SelectObject, TextOut, GetTextExtent:
                                      the font then selected (all zero:
                                      not a font) */
    alignas(8) DEVMODE devmode{};  /* ExtDeviceMode: the input record;
                                      PrintDlg: the block it opened with;
                                      CreateDC: init */
    DWORD flags = 0;    /* PrintDlg: its flags */
};

struct TestPrinterSetup
{
    bool extDeviceMode = true;            /* offers "EXTDEVICEMODE" */
    bool deviceMode = true;               /* offers "DEVICEMODE" */
    int  resolution = 100;                /* units per inch */
    int  paperWidth = 850, paperHeight = 1100;   /* portrait; landscape swaps them */
    int  offsetX = 25, offsetY = 25;      /* printable area's corner */
    int  sizeAnswer = sizeof(DEVMODE);    /* ExtDeviceMode, mode 0 */
    bool startDocFails = false;
    bool sendFails = false;               /* ENDDOC cannot send the page */
    bool confirmPrintDialog = true;       /* false: the user cancels it */
    /* the width GetTextExtent answers; none: n x lfHeight / 2 */
    std::function<int(const LOGFONT& lf, const char* text, int n)> extent;
    /* runs at the start of each escape (e.g. the user pressing Cancel
       while NEWFRAME sends the page) */
    std::function<void(int nEscape)> beforeEscape;
    /* the device's font families; none: the layer's own list */
    std::vector<std::string> families;
};

/* The log grows as calls are made; the module stays registered until
   TestUnregisterPrinterDriver. */
std::shared_ptr<std::vector<TestPrinterCall>> TestRegisterPrinterDriver(const char* name, TestPrinterSetup setup);
void TestUnregisterPrinterDriver(const char* name);

/* The calling thread's processor time in ms: a figure that does not
   count the time others' work on a shared machine takes from it. */
inline double TestThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

/* The next Print dialog (Qt's) that opens is read, then accepted or
   cancelled; choose, when given, picks that printer in it first (the
   text its printer list shows), file the PDF printer's output file. */
struct TestPrintDialogView
{
    bool seen = false;
    std::string printer;                 /* the printer it opened on */
    std::vector<std::string> printers;   /* every printer it offers */
    std::string file;                    /* the output file shown */
    std::string note;                    /* the line it shows above all else, if any */
    int  orientation = 0;                /* DMORIENT_* */
    int  paper = 0;                      /* DMPAPER_*, 0 for others */
    bool pageRange = false;              /* whether it offers a page range */
    bool collate = false;                /* the collate choice it opened with */
    std::chrono::steady_clock::time_point answeredAt;   /* when it was answered */
    double answeredCpuMs = 0;            /* the thread's processor time then, in ms */
};
void TestAnswerPrintDialog(bool accept, TestPrintDialogView* view = nullptr,
                           std::string choose = {}, std::string file = {});
/* Presses the open Print dialog's Print button, as a user does, with
   the PDF printer's output file set to file: Qt's own checks of the
   answers run before it is accepted. */
void TestPressPrint(std::string file);

/* How Qt's Print dialog is answered: each part as it opens unless
   set. */
struct TestPrintDialogAnswers
{
    std::string file;              /* the PDF printer's output file */
    bool grayscale = false;
    bool lastPageFirst = false;
    int  copies = 0;
    int  collate = -1;             /* 0 or 1 */
    int  fromPage = 0, toPage = 0; /* a page range, when fromPage > 0 */
    bool rangeOffered = true;      /* the program offers a page range */
};

/* Qt's Print dialog on the PDF printer, with the options the drivers
   give it, shown and answered, then accepted; twice over, each time
   with a dialog and a printer of its own: by Qt's own accept and the
   way the drivers' Print dialog is accepted. Each printer's settings
   after it, one "name: value" a line, and whether Qt's Printer
   Properties were built for it. */
struct TestPrintDialogSetUps
{
    std::string qt, ours;
    bool qtBuiltProperties = false, oursBuiltProperties = false;
};
TestPrintDialogSetUps TestAcceptPrintDialogBothWays(const TestPrintDialogAnswers& answers);

/* ---- the Print dialog's Alignment page (testsupport_align.cpp) ---- */

/* The next Print dialog (Qt's) that opens runs whileOpen, then is
   accepted or cancelled. */
void TestWhilePrintDialog(std::function<void()> whileOpen, bool accept);

/* What the open Print dialog's Alignment page shows. */
struct TestAlignmentView
{
    bool found = false;                /* the dialog has the page */
    std::string tab;                   /* its tab's title */
    std::vector<std::string> labels;   /* every label on it, in order */
    int right = 0, down = 0;           /* the two offsets */
    int minimum = 0, maximum = 0;      /* what they offer */
    std::string suffix;                /* the unit shown with them */
    std::string button;                /* the test page button's text */
};
TestAlignmentView TestReadAlignmentPage();
/* Sets the offsets as the user types them. */
void TestSetAlignmentPage(int right, int down);
/* Presses the test page button; the status line shown then. */
std::string TestPrintAlignmentTestPage();
/* Picks a printer in the dialog's list by the text it shows. */
bool TestChoosePrinter(const std::string& text);

/* ---- the Print dialog's preview (testsupport_preview.cpp) ------- */

/* A top-level window shown now: its title, its frame on the screen
   (the window manager's included; on a test screen a maximised
   window's client area) and the area the layer keeps it in. */
struct TestShownWindow
{
    std::string title;
    RECT frame{};
    RECT area{};
    COLORREF ground = 0;       /* its palette's window colour */
    COLORREF text = 0;         /* and window text colour */
};
std::vector<TestShownWindow> TestShownWindows();

/* Gives the application a dark palette, as a dark desktop does
   (window and buttons dark grey, text light), or the style's own
   again. */
void TestDarkDesktop(bool dark);

struct TestPreviewLine
{
    int x = 0, y = 0;          /* TextOut's point, device units from the printable corner */
    std::string text;
    int height = 0;            /* the cell asked for */
    int escapement = 0;
    int width = 0;             /* as measured for the line */
};

struct TestPreviewBox
{
    int row = 0, column = 0, line = 0, position = 0;
    RECT rc{};                 /* on the paper, device units */
};

struct TestPreviewLabel
{
    int row = 0, column = 0, position = 0;
    int corner = 0;            /* the rounded corners' radius */
    RECT rc{};                 /* on the paper, device units */
};

struct TestPreviewView
{
    bool found = false;        /* a preview window opened and was read */
    std::string title;
    std::string printer;
    int resolution = 0;
    int paperWidth = 0, paperHeight = 0;
    RECT printable{};          /* on the paper */
    int shiftX = 0, shiftY = 0;   /* the alignment, device units */
    int answer = 0;            /* lines the program found too long */
    std::vector<TestPreviewLine> lines;
    std::vector<TestPreviewBox>  outlines;
    std::vector<TestPreviewLabel> labels;   /* the labels' edges */
    std::vector<TestPreviewBox>  tooLong;
    std::vector<std::string>     notes;
    std::string noteShown;     /* the note beside the page, as shown */
    bool noteVisible = false;
    TestImage page;            /* the page alone at pageDpi, no outlines */
    TestImage marked;          /* the same with outlines and marks */
    TestImage window;          /* the window as shown, fitted */
    TestImage windowActual;    /* after "100 %" */
    double actualScale = 0;    /* pixels per device unit after "100 %" */
    double screenDpi = 0;      /* the screen's own, as Qt reports it */
    std::vector<TestShownWindow> shown;   /* every top-level window while the preview was open */
};

/* Whether the open Print dialog has the Preview button; its text
   and its keyboard shortcut as Qt writes it ("Alt+V"), and the
   shortcuts of the dialog's other buttons. */
struct TestPreviewButton
{
    bool found = false;
    std::string text, shortcut;
    std::vector<std::string> others;
};
TestPreviewButton TestReadPreviewButton();

/* While a Print dialog is open: presses its Preview button, reads
   the preview window that opens (the page rendered at pageDpi), and
   closes it. */
TestPreviewView TestPreviewFromPrintDialog(int pageDpi);
