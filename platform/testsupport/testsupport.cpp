/*-----------------------------------------------------------------
   testsupport.cpp -- the test helpers, on Qt
  -----------------------------------------------------------------*/
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPicture>
#include <QPointer>
#include <QPushButton>
#include <QFontMetricsF>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "convert.h"
#include "layer.h"
#include "testinternal.h"
#include "testsupport.h"

using namespace layer;

// Test helpers that drive the program's windows through Qt and read back what they show. Calls
// that take a window handle look it up with Win and give an empty or neutral answer when nothing
// usable is behind it, while synthetic mouse and key events are sent straight to the widgets and
// finish before the call goes on. Waiting is done by timers that fire in whatever event loop is
// running, so a step must be armed before the call that opens a modal box. The Deadline listener
// brackets each test: it unwinds a stuck one and deletes the pollers left over at its end.
void TestPump(int ms)
{
    QElapsedTimer t;
    t.start();
    // The body runs before the time is checked, so ms = 0 still makes one full pass.
    do
    {
        QCoreApplication::sendPostedEvents();
        // The 5 ms cap brings control back to the elapsed check even when events keep arriving.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } while (t.elapsed() < ms);
    // One more round, for what the last pass itself posted, such as a repaint asked for by a
    // handler.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void TestAfter(int ms, std::function<void()> fn)
{
    // With qApp as context, fn runs in the application's thread and is dropped if the application
    // object goes first.
    QTimer::singleShot(ms, qApp, std::move(fn));
}

COLORREF TestImage::At(int x, int y) const
{
    // The answer for outside cannot be mistaken for a pixel: RGB leaves the top byte zero.
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0xFFFFFFFF;
    // Rows follow each other without padding: with width 100, pixel (3, 2) is entry 2 * 100 + 3 =
    // 203. The cast comes before the multiplication so that the product is computed as size_t.
    uint32_t p = argb[static_cast<size_t>(y) * width + x];
    // Alpha is dropped and the channels are reordered: 0x80FF4010 becomes RGB(0xFF, 0x40, 0x10).
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

// Copies pixel by pixel, so padding at the end of Qt's scan lines never reaches argb. A null image
// gives width and height 0 and an empty vector.
TestImage ToTestImage(const QImage& source)
{
    QImage img = source.convertToFormat(QImage::Format_ARGB32);
    TestImage out;
    out.width = img.width();
    out.height = img.height();
    out.argb.resize(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.argb[static_cast<size_t>(y) * out.width + x] = img.pixel(x, y);
    return out;
}

bool TestImage::SavePng(const std::string& path) const
{
    // Same pixel layout as argb, so values go over unchanged, alpha included. An empty TestImage
    // makes a null QImage, which save refuses with false.
    QImage img(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            img.setPixel(x, y, argb[static_cast<size_t>(y) * width + x]);
    return img.save(QString::fromStdString(path), "PNG");
}

/* What the screen shows: the window's own backing store, read back
   through the screen, not a fresh rendering. */
TestImage TestGrabClient(HWND hwnd)
{
    Window* w = Win(hwnd);
    // The empty image has no inside, so At answers 0xFFFFFFFF for every point of it.
    if (!w || !w->client)
        return TestImage();
    // Pending paint events must be delivered first, or the grab would show the state before them.
    TestPump();
    QWidget* client = w->client;
    QWidget* top = client->window();
    // The grab is made from the top-level window, so the client area's corner is needed in that
    // window's coordinates.
    QPoint off = client->mapTo(top, QPoint(0, 0));
    QScreen* screen = top->screen();
    QPixmap pm = screen->grabWindow(top->winId(), off.x(), off.y(), client->width(), client->height());
    QImage img = pm.toImage();
    // On a scaled screen the grab comes in device pixels: a 300 x 200 client at ratio 2 gives 600
    // x 400. Scaling back lets At take client coordinates whatever the ratio.
    if (img.devicePixelRatio() != 1.0)
        img = img.scaled(client->width(), client->height());
    return ToTestImage(img);
}

/* The pollers of the running test; the next test starts without them. */
static std::vector<QPointer<QTimer>>& Pollers()
{
    // QPointer turns null when its timer is deleted, so pollers that have finished may stay in the
    // list.
    static std::vector<QPointer<QTimer>> p;
    return p;
}

static void StopPollers()
{
    // A finished poller's entry is null here, and deleting null does nothing.
    for (QPointer<QTimer>& t : Pollers())
        delete t.data();
    Pollers().clear();
}

// Returns at once; the polling happens later, in any event loop that runs, nested modal ones
// included. Whatever `once` captures must live until it answers true, the wait times out or the
// test ends.
void TestPoll(std::string what, std::function<bool()> once)
{
    auto timer = new QTimer(qApp);
    Pollers().push_back(timer);
    timer->setInterval(5);
    // Shared because the lambda is copied into the connection; the clock starts now, not at the
    // first tick.
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, started, what, once]() {
        /* stopped first: answering a box may run a nested loop, and
           this timer must not fire again inside it */
        timer->stop();
        // Asked before the deadline is checked, so a condition that comes true late still counts
        // as met.
        if (once())
        {
            // Not a plain delete: this code runs inside the timer's own signal, and the deletion
            // would destroy the lambda being executed.
            timer->deleteLater();
            return;
        }
        if (started->elapsed() > TestPollSeconds * 1000)
        {
            ADD_FAILURE() << "waited " << TestPollSeconds << " s for " << what << "; it never came";
            timer->deleteLater();
            return;
        }
        // Armed again only now, so the 5 ms count from the end of this attempt, however long it
        // took.
        timer->start();
    });
    timer->start();
}

/* What is open now, for a failure message: the modal box on top with
   its title and text, else the editor's dialog, else the message loop. */
static std::string WhatIsOpen()
{
    // A modal widget is asked for first because it blocks the dialog beneath it, so it is what the
    // test is really waiting in.
    if (QWidget* w = QApplication::activeModalWidget())
    {
        std::string s = "the box \"" + ToAnsi(w->windowTitle()).toStdString() + "\"";
        if (auto box = qobject_cast<QMessageBox*>(w))
            s += " saying \"" + ToAnsi(box->text()).toStdString() + "\"";
        return s;
    }
    if (HWND d = TestTopDialog())
    {
        char title[80] = "";
        GetWindowText(d, title, sizeof title);
        return std::string("the dialog \"") + title + "\"";
    }
    return "the message loop";
}

namespace
{
    /* One test at a time: a timer in the test's own thread finds it
       stuck and unwinds it; a thread of its own ends the process
       when even that does not help. */
    class Deadline : public ::testing::EmptyTestEventListener
    {
    public:
        explicit Deadline(int seconds) : seconds(seconds) {}

        // Arms both guards for the new test: the timer needs a running event loop to fire, the
        // thread does not.
        void OnTestStart(const ::testing::TestInfo& info) override
        {
            name = std::string(info.test_suite_name()) + "." + info.name();
            // Each start and each end raises the number, so a sleeping thread can tell whether its
            // test is still the current one. The first test starts as 1 and ends as 2; its thread,
            // holding 1, then wakes and does nothing.
            generation.fetch_add(1);
            unwinding = false;
            timer = new QTimer(qApp);
            timer->setSingleShot(true);
            QObject::connect(timer, &QTimer::timeout, timer, [this]() { Unwind(); });
            timer->start(seconds * 1000);
            unsigned gen = generation.load();
            std::thread([this, gen]() {
                // The extra 15 s leave Unwind time to work: with 120 s set, the process ends after
                // 135 s.
                std::this_thread::sleep_for(std::chrono::seconds(seconds + 15));
                if (generation.load() == gen)
                {
                    std::fprintf(stderr, "%s: still running %d s after its deadline; stopped\n",
                                 name.c_str(), 15);
                    // Ends the process without running destructors or exit handlers, which could
                    // themselves wait on the stuck main thread.
                    std::_Exit(1);
                }
            }).detach();
        }

        void OnTestEnd(const ::testing::TestInfo&) override
        {
            // Raised first, so the watching thread of this test no longer matches.
            generation.fetch_add(1);
            delete timer;
            timer = nullptr;
            // Leftover pollers may hold pointers to the finished test's local variables, so they
            // must not fire again.
            StopPollers();
        }

    private:
        // Ends one level per call and arms itself again, since nested loops return one after
        // another. A message box over a dialog takes two rounds: the first closes the box, the
        // second ends the dialog; a third, if the test still runs, posts the quit message.
        void Unwind()
        {
            // Reported on the first round only, while the place where the test got stuck is still
            // open.
            if (!unwinding)
                ADD_FAILURE() << "still running after " << seconds << " s, waiting in " << WhatIsOpen();
            unwinding = true;
            if (QWidget* w = QApplication::activeModalWidget())
                w->close();
            else if (HWND d = TestTopDialog())
                EndDialog(d, IDCANCEL);
            else
                PostQuitMessage(1);
            // 100 ms for the loop just ended to return before the next level is tried.
            timer->start(100);
        }

        int seconds;
        std::string name;
        std::atomic<unsigned> generation{0};
        bool unwinding = false;
        QTimer* timer = nullptr;
    };
}

// The listener list takes ownership of the Deadline, so nothing here deletes it. Call this before
// the tests are run, or they start without a deadline.
void TestInstallDeadline()
{
    int seconds = 120;
    // Text that is no number reads as 0 and is raised to 1 second, as are negative values.
    if (const char* s = std::getenv("QUENLO_TEST_DEADLINE"))
        seconds = std::max(1, std::atoi(s));
    ::testing::UnitTest::GetInstance()->listeners().Append(new Deadline(seconds));
}

// Arm this before the call that opens the box, since that call does not return until it is
// answered. title and text are written later, so they must stay valid until then.
void TestAnswerMessageBox(int answer, std::string* title, std::string* text)
{
    TestPoll("a message box to answer", [answer, title, text]() {
        // Any other modal widget gives null here, and the polling goes on.
        auto box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return false;
        // Read before the answer, because the box may be gone after it.
        if (title) *title = ToAnsi(box->windowTitle()).toStdString();
        if (text)  *text = ToAnsi(box->text()).toStdString();
        AnswerMessageBox(box, answer);
        return true;
    });
}

static int QtKey(int vk)
{
    switch (vk)
    {
    case VK_TAB:    return Qt::Key_Tab;
    case VK_RETURN: return Qt::Key_Return;
    case VK_ESCAPE: return Qt::Key_Escape;
    case VK_BACK:   return Qt::Key_Backspace;
    case VK_SPACE:  return Qt::Key_Space;
    case VK_LEFT:   return Qt::Key_Left;
    case VK_RIGHT:  return Qt::Key_Right;
    case VK_UP:     return Qt::Key_Up;
    case VK_DOWN:   return Qt::Key_Down;
    case VK_INSERT: return Qt::Key_Insert;
    case VK_DELETE: return Qt::Key_Delete;
    }
    // Letters and digits have the same codes in both sets, 'A' being 65 in each, so they pass
    // unchanged.
    return vk;
}

// Falls back from Qt's focus widget to the layer's own focus window, then to the active window;
// with none of them the key is dropped.
static QObject* KeyTarget()
{
    if (QWidget* f = QApplication::focusWidget())
        return f;
    if (HWND h = GetFocus())
        if (Window* w = Win(h); w && w->widget)
            return w->widget;
    if (QWidget* a = QApplication::activeWindow())
        return a;
    return nullptr;
}

static void SendKey(int qtKey, Qt::KeyboardModifiers mods, const QString& text)
{
    QObject* target = KeyTarget();
    if (!target)
        return;
    // Qt reports Shift+Tab as a key of its own, and widgets look for that one when moving the
    // focus backwards.
    if (mods & Qt::ShiftModifier && qtKey == Qt::Key_Tab)
        qtKey = Qt::Key_Backtab;
    QKeyEvent press(QEvent::KeyPress, qtKey, mods, text);
    // Sent, not posted: the press is handled in full before the release is made.
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, mods, text);
    QCoreApplication::sendEvent(target, &release);
}

void TestTypeKey(int vk, bool shift, bool ctrl)
{
    Qt::KeyboardModifiers mods;
    if (shift) mods |= Qt::ShiftModifier;
    if (ctrl)  mods |= Qt::ControlModifier;
    QString text;
    // Ctrl combinations carry no text, so they act as shortcuts and type nothing. Without shift,
    // 'A' (65) becomes 'a' (97); a digit keeps its own character with shift too.
    if (!ctrl && ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')))
        text = QChar(shift || !(vk >= 'A' && vk <= 'Z') ? vk : vk + 32);
    else if (vk == VK_RETURN) text = "\r";
    else if (vk == VK_TAB) text = "\t";
    else if (vk == VK_SPACE) text = " ";
    else if (vk == VK_ESCAPE) text = QChar(27);
    SendKey(QtKey(vk), mods, text);
}

void TestTypeText(const char* text)
{
    for (QChar c : FromAnsi(text))
    {
        // The key code is the upper-case letter whatever was typed: 'a' and 'A' both send 65 and
        // differ in the shift modifier and the text.
        int key = c.toUpper().unicode();
        Qt::KeyboardModifiers mods = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        SendKey(key, mods, QString(c));
    }
}

void TestClick(HWND control, int item)
{
    Window* w = Win(control);
    if (!w || !w->widget)
        return;
    QWidget* widget = w->widget;
    QPoint at = widget->rect().center();
    QWidget* target = widget;
    // A list's items are drawn on its viewport, which has its own coordinates, so both target and
    // point change. Without a valid item the click lands on the middle of the control.
    if (auto list = qobject_cast<QListWidget*>(widget); list && item >= 0 && item < list->count())
    {
        target = list->viewport();
        at = list->visualItemRect(list->item(item)).center();
    }
    QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    // The last but one argument is what is still held after the event: the left button at the
    // press, none at the release.
    QMouseEvent release(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
    TestPump();
}

TestCellsShown TestCellsOf(HWND control)
{
    TestCellsShown c;
    Window* w = Win(control);
    auto list = w ? qobject_cast<QListWidget*>(w->widget.data()) : nullptr;
    if (!list)
        return c;
    TestPump();
    QRect view = list->viewport()->rect();
    for (int k = 0; k < list->count(); ++k)
    {
        // Cells scrolled wholly out of view are counted neither as whole nor as partly.
        QRect r = list->visualItemRect(list->item(k));
        if (!r.intersects(view))
            continue;
        bool whole = view.contains(r);
        (whole ? c.whole : c.partly)++;
        // Stays false when the selected cell is out of view; with several selected, the last
        // visible one decides.
        if (list->item(k)->isSelected())
            c.selectedWhole = whole;
    }
    if (auto mark = list->findChild<QWidget*>(QStringLiteral("moreMark")); mark && mark->isVisible())
    {
        QImage img = mark->grab().toImage();
        // Both loops stop at the first dark pixel. Rendering the mark shows whether it really
        // paints something, which its being visible alone does not.
        for (int y = 0; y < img.height() && !c.more; ++y)
            for (int x = 0; x < img.width() && !c.more; ++x)
                c.more = qGray(img.pixel(x, y)) < 100;
    }
    return c;
}

void TestDoubleClick(HWND control, int item)
{
    // This sends the first press and release; the event below then takes the place of the second
    // press.
    TestClick(control, item);
    // Looked up anew, and the cell's place measured again, since the first click may have changed
    // or scrolled the list.
    Window* w = Win(control);
    auto list = w ? qobject_cast<QListWidget*>(w->widget.data()) : nullptr;
    if (!list || item < 0 || item >= list->count())
        return;
    QWidget* target = list->viewport();
    QPoint at = list->visualItemRect(list->item(item)).center();
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &twice);
    QMouseEvent release(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
    TestPump();
}

void TestActivate(HWND hwnd)
{
    Window* w = Win(TopLevelOf(hwnd));
    if (!w || !w->widget)
        return;
    QApplication::setActiveWindow(w->widget);
    TestPump();
}

void TestDeactivate(HWND hwnd)
{
    // Made once and reused for the rest of the run; it is only there to take the activation away.
    static QWidget* other = nullptr;
    if (!other)
    {
        other = new QWidget;
        other->resize(50, 50);
    }
    other->show();
    QApplication::setActiveWindow(other);
    TestPump();
    other->hide();
    (void)hwnd;
}

void TestCloseWindow(HWND hwnd)
{
    Window* w = Win(TopLevelOf(hwnd));
    // close asks the window as its title bar would, so the program's close handling runs and may
    // keep it open.
    if (w && w->widget)
        w->widget->close();
    TestPump();
}

std::string TestWidgetClass(HWND hwnd)
{
    Window* w = Win(hwnd);
    if (!w || !w->widget)
        return {};
    /* the nearest Qt class behind the layer's own subclass */
    for (const QMetaObject* m = w->widget->metaObject(); m; m = m->superClass())
    {
        std::string n = m->className();
        // Finding the prefix at position 0 means the name begins with it, so the walk goes on to
        // the base class.
        if (n.rfind("layer::", 0) != 0)
            return n;
    }
    return {};
}

RECT TestWidgetRect(HWND hwnd)
{
    Window* w = Win(hwnd);
    if (!w || !w->widget)
        return RECT{};
    return FromQt(w->widget->geometry());
}

double TestFontLineDevicePixels(HWND hwnd)
{
    Window* w = Win(hwnd);
    if (!w || !w->widget)
        return 0;
    // Qt measures in logical pixels: a line of 16 at ratio 1.5 is 24 device pixels.
    return QFontMetricsF(w->widget->font()).height() * w->widget->devicePixelRatioF();
}

double TestDeviceRatio()
{
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->devicePixelRatio() : 1.0;
}

bool TestWidgetHasFocus(HWND hwnd)
{
    Window* w = Win(hwnd);
    // The layer's own focus counts as well, which covers the time when Qt reports no focus widget.
    return w && w->widget && (w->widget->hasFocus() || GetFocus() == hwnd);
}

DWORD TestWindowStyle(HWND hwnd)
{
    Window* w = Win(hwnd);
    return w ? w->style : 0;
}

// Returns a copy, so a caller may walk it while windows are made or destroyed.
std::vector<HWND> TestChildren(HWND hwnd)
{
    Window* w = Win(hwnd);
    return w ? w->children : std::vector<HWND>{};
}

static QMenuBar* MenuBarOf(HWND hwnd)
{
    Window* w = Win(hwnd);
    auto frame = w ? qobject_cast<QMainWindow*>(w->widget.data()) : nullptr;
    // Qt makes an empty menu bar for a main window that has none, so null means that the window is
    // no main window.
    return frame ? frame->menuBar() : nullptr;
}

// Looks one level deep, in the popups of the bar, not in submenus. The text must match exactly,
// with any ampersand and shortcut part.
bool TestTriggerMenu(HWND hwnd, const char* itemText)
{
    QMenuBar* bar = MenuBarOf(hwnd);
    if (!bar)
        return false;
    QString want = FromAnsi(itemText);
    for (QAction* top : bar->actions())
        if (QMenu* m = top->menu())
            for (QAction* a : m->actions())
                if (a->text() == want)
                {
                    // The item's command runs before this returns; true says that the item was
                    // found, not what the command did.
                    a->trigger();
                    return true;
                }
    return false;
}

std::vector<std::string> TestMenuTexts(HWND hwnd)
{
    std::vector<std::string> out;
    for (const TestMenu& m : TestMenuBar(hwnd))
    {
        out.push_back(m.title);
        out.insert(out.end(), m.items.begin(), m.items.end());
    }
    return out;
}

std::vector<TestMenu> TestMenuBar(HWND hwnd)
{
    std::vector<TestMenu> out;
    QMenuBar* bar = MenuBarOf(hwnd);
    if (!bar)
        return out;
    for (QAction* top : bar->actions())
    {
        TestMenu menu{ ToAnsi(top->text()).toStdString(), {} };
        // A bar entry without a popup keeps an empty item list. Separators are actions too and are
        // listed with their text.
        if (QMenu* m = top->menu())
            for (QAction* a : m->actions())
                menu.items.push_back(ToAnsi(a->text()).toStdString());
        out.push_back(std::move(menu));
    }
    return out;
}

TestControlLook TestControlLookOf(HWND control)
{
    TestControlLook look;
    Window* w = Win(control);
    if (!w || !w->widget)
        return look;
    int ctlColor = CTLCOLOR_STATIC;
    switch (w->kind)
    {
    case Kind::Button:   look.kind = "button"; ctlColor = CTLCOLOR_BTN;     break;
    case Kind::Edit:     look.kind = "edit";   ctlColor = CTLCOLOR_EDIT;    break;
    case Kind::ListBox:  look.kind = "list";   ctlColor = CTLCOLOR_LISTBOX; break;
    case Kind::ComboBox: look.kind = "combo";  ctlColor = CTLCOLOR_LISTBOX; break;
    default:             look.kind = "static";                              break;
    }
    const QFont f = StaticDrawFont(w->widget);   /* any other control's own */
    look.family = ToAnsi(QFontInfo(f).family()).toStdString();
    // QFontInfo tells the font actually matched, which can differ from the one asked for.
    look.pixelSize = QFontInfo(f).pixelSize();
    look.capDevice = QFontMetricsF(f).capHeight() * w->widget->devicePixelRatioF();
    look.weight = f.weight();
    look.italic = f.italic();
    // Qt uses 0 for no particular stretch, reported here as the normal 100.
    look.stretch = f.stretch() > 0 ? f.stretch() : 100;

    HDC hdc = GetDC(control);
    // Asks the parent as painting would: its procedure may set the text colour in hdc and returns
    // the brush. The colour must therefore be read before the context is released.
    HBRUSH hbr = static_cast<HBRUSH>(SendMessage(w->parent, WM_CTLCOLOR, hdc, MAKELPARAM(control, ctlColor)));
    if (DC* dc = Dc(hdc))
        look.text = static_cast<long>(dc->textColor);
    ReleaseDC(control, hdc);
    QColor c;
    // Without a brush that has a colour, back keeps its -1.
    if (BrushColor(hbr, &c))
        look.back = static_cast<long>(RGB(c.red(), c.green(), c.blue()));
    return look;
}

bool TestRecordClientPainting(HWND hwnd, const char* path)
{
    Window* w = Win(hwnd);
    if (!w || !w->client)
        return false;
    QPicture picture;
    // Only the window background flag is passed; leaving out DrawChildren keeps the child controls
    // out of the recording.
    w->client->render(&picture, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return picture.save(QString::fromLocal8Bit(path));
}

bool TestModalBoxOpen()
{
    return QApplication::activeModalWidget() != nullptr;
}

HWND TestTopDialog()
{
    // Walks the handles downwards and takes the first visible dialog, so the highest handle wins;
    // 0 is never tried, as it means none.
    for (HWND h = 0xFFFE; h > 0; --h)
        if (Window* w = Win(h); w && w->kind == Kind::Dialog && w->widget && w->widget->isVisible())
            return h;
    return 0;
}
