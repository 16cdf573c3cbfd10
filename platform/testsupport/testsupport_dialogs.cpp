/*-----------------------------------------------------------------
   testsupport_dialogs.cpp -- test helpers for dialogs, edit controls
                              and lists, on Qt
  -----------------------------------------------------------------*/
#include <QApplication>
#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <cstring>

#include "convert.h"
#include "layer.h"
#include "testsupport.h"

using namespace layer;

// Turns a window handle into the layer's Window record, takes the Qt widget from it and measures
// or drives that widget directly. The edit helpers compare pictures made by Render, which starts
// from a transparent image so that nothing but the widget's own drawing differs. TestClippedTexts
// compares the room each visible child needs with the room it has. The helpers for units and fonts
// call the layer and hand its results back in plain test types. A handle without a fitting widget
// gives a neutral answer such as false, -1 or an empty result.
static QImage Render(QWidget* w)
{
    QImage img(w->size(), QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    w->render(&img);
    return img;
}

// A line edit scrolls to keep its cursor in view, so a text wider than the field looks different
// with the cursor at its start and at its end. A text that fits gives the same picture twice and
// the answer is false.
bool TestEditScrolled(HWND hwnd)
{
    Window* w = Win(hwnd);
    auto e = w ? qobject_cast<QLineEdit*>(w->widget.data()) : nullptr;
    if (!e)
        return false;
    /* read-only hides the cursor, so only the text is compared */
    bool readOnly = e->isReadOnly();
    int cursor = e->cursorPosition();
    e->setReadOnly(true);
    e->setCursorPosition(0);
    QImage atStart = Render(e);
    e->setCursorPosition(e->text().size());
    QImage atEnd = Render(e);
    // Puts back the cursor and the read-only state, both changed for the pictures.
    e->setCursorPosition(cursor);
    e->setReadOnly(readOnly);
    return atStart != atEnd;
}

bool TestEditShowsBeginning(HWND hwnd)
{
    Window* w = Win(hwnd);
    auto e = w ? qobject_cast<QLineEdit*>(w->widget.data()) : nullptr;
    if (!e)
        return false;
    bool readOnly = e->isReadOnly();
    e->setReadOnly(true);
    // This picture has to be taken before the cursor moves, since moving it to 0 scrolls the field
    // to its beginning and would lose the state being asked about.
    QImage now = Render(e);
    int cursor = e->cursorPosition();
    e->setCursorPosition(0);
    QImage atStart = Render(e);
    e->setCursorPosition(cursor);
    e->setReadOnly(readOnly);
    return now == atStart;
}

void TestTypeUnicode(const char* utf8)
{
    // Sends one press and release for each UTF-16 unit. The target is looked up again every time,
    // because a key may move the focus; if no target is left, the rest of the text is dropped.
    for (QChar c : QString::fromUtf8(utf8))
    {
        QWidget* target = QApplication::focusWidget();
        // Qt has no focus widget while none of the program's windows is active, so the layer's own
        // idea of the focus is asked next.
        if (!target)
            if (Window* f = Win(GetFocus()); f && f->widget)
                target = f->widget;
        if (!target)
            return;
        // The character travels as the event's text; the key code is unknown, so code that looks
        // at key codes sees no particular key.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(target, &release);
    }
}

void TestSetClipboard(const char* utf8)
{
    QGuiApplication::clipboard()->setText(QString::fromUtf8(utf8));
}

std::string TestClipboard()
{
    return QGuiApplication::clipboard()->text().toUtf8().toStdString();
}

int TestListColumnWidth(HWND hwnd)
{
    Window* w = Win(hwnd);
    auto l = w ? qobject_cast<QListWidget*>(w->widget.data()) : nullptr;
    return l ? l->gridSize().width() : -1;
}

bool TestFrameHasSystemMenu(HWND hwnd)
{
    Window* w = Win(TopLevelOf(hwnd));
    if (!w || !w->widget)
        return false;
    Qt::WindowFlags f = w->widget->windowFlags();
    // Either flag is enough for a true answer.
    return (f & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)) != 0;
}

bool TestFrameHasCaption(HWND hwnd)
{
    Window* w = Win(TopLevelOf(hwnd));
    return w && w->widget && (w->widget->windowFlags() & Qt::WindowTitleHint);
}

void TestResizeWindow(HWND hwnd, int width, int height)
{
    Window* w = Win(hwnd);
    if (!w || !w->widget)
        return;
    w->widget->resize(width, height);
    // Delivers the events the resize queued, so that a caller measuring next sees the window after
    // it has reacted.
    QCoreApplication::processEvents();
}

// Counts the entries wider than the opened list: with a viewport of 100 pixels an entry asking for
// 120 counts and one asking for 100 does not. The result is -1 if the handle is not a combo box,
// which keeps it apart from 0, nothing cut.
int TestDropDownCutEntries(HWND hwnd)
{
    Window* w = Win(hwnd);
    auto c = w ? qobject_cast<QComboBox*>(w->widget.data()) : nullptr;
    if (!c)
        return -1;
    // The popup has to be open before measuring, as its viewport gets its real width when it is
    // shown.
    c->showPopup();
    QCoreApplication::processEvents();
    QAbstractItemView* v = c->view();
    int cut = 0;
    for (int k = 0; k < c->count(); ++k)
        if (v->sizeHintForIndex(c->model()->index(k, 0)).width() > v->viewport()->width())
            ++cut;
    c->hidePopup();
    return cut;
}

/* ---- texts that do not show whole ------------------------------------- */
/* Measured on the widgets as they stand, in the font each one draws
   with: a static's text laid out as its painting lays it out (word
   wrap, its alignment, inside its frame) must lie within it; a
   button's text within the contents rectangle its style gives it; a
   list entry's size as the item view asks for it within the cell the
   view gives it, and a cell of a list that does not scroll that way
   within the list. */
std::vector<std::string> TestClippedTexts(HWND hwnd)
{
    std::vector<std::string> out;
    Window* top = Win(hwnd);
    if (!top)
        return out;
    QRect client = top->client ? top->client->rect() : QRect();
    for (HWND c : top->children)
    {
        Window* w = Win(c);
        // isVisible is also false for a child whose parent is hidden, so the window must be on
        // screen for its controls to be checked.
        if (!w || !w->widget || !w->widget->isVisible())
            continue;
        QWidget* widget = w->widget;
        /* the window's edge cuts what lies beyond it: a static's text,
           any other control whole */
        QRect shown = widget->geometry() & client;
        std::string name = "control " + std::to_string(w->id);
        char buf[400] = {};
        GetWindowText(c, buf, sizeof buf);
        QString text = FromAnsi(buf);
        QFontMetrics fm(widget->font());
        switch (w->kind)
        {
        case Kind::Static:
        {
            if (text.isEmpty())
                break;
            // The thick frame wins if both styles are set. A bordered static of 100 x 20 pixels
            // leaves 98 x 18 for its text.
            int frame = (w->style & WS_THICKFRAME) ? 3 : (w->style & WS_BORDER) ? 1 : 0;
            QRect inner = widget->rect().adjusted(frame, frame, -frame, -frame);
            int align = Qt::AlignTop | Qt::TextWordWrap;
            // The low four bits hold the static's type; anything other than centre or right is
            // laid out from the left.
            int kind = w->style & 0x0F;
            align |= kind == SS_CENTER ? Qt::AlignHCenter : kind == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
            /* a static may draw a note narrower than the font the
               program gave it, never much smaller */
            QFont drawn = StaticDrawFont(widget);
            // The rectangle returned may be larger than the one passed in: wrapped lines that find
            // no room go on below it, and a word too long to wrap sticks out sideways. That excess
            // is what the check against inner finds.
            QRect need = QFontMetrics(drawn).boundingRect(inner, align, text);
            // Reports a font drawn below three quarters of the size asked for, in whole numbers:
            // for 16 pixels the limit is 48, so 12 (12 * 4 = 48) passes and 11 (44) is reported.
            if (QFontInfo(drawn).pixelSize() * 4 < QFontInfo(widget->font()).pixelSize() * 3)
                out.push_back(name + " \"" + buf + "\": drawn at " + std::to_string(QFontInfo(drawn).pixelSize())
                              + " pixels instead of " + std::to_string(QFontInfo(widget->font()).pixelSize()));
            // The second test moves the text into the window's coordinates, so it also catches
            // text that fits its control while the control hangs over the window's edge.
            if (!inner.contains(need) || !client.contains(need.translated(widget->pos())))
                out.push_back(name + " \"" + buf + "\": needs " + std::to_string(need.width()) + " x "
                              + std::to_string(need.height()) + ", has " + std::to_string(inner.width()) + " x "
                              + std::to_string(inner.height()));
            break;
        }
        case Kind::Button:
        {
            // The cast is not checked at run time: a control of this kind must hold a QPushButton,
            // as a list box below must hold a QListWidget.
            auto b = static_cast<QPushButton*>(widget);
            QStyleOptionButton opt;
            opt.initFrom(b);
            opt.text = b->text();
            QRect room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
            if (fm.horizontalAdvance(b->text()) > room.width() || fm.height() > room.height())
                out.push_back(name + " \"" + buf + "\": needs " + std::to_string(fm.horizontalAdvance(b->text()))
                              + " x " + std::to_string(fm.height()) + ", has " + std::to_string(room.width()) + " x "
                              + std::to_string(room.height()));
            break;
        }
        case Kind::ListBox:
        {
            auto l = static_cast<QListWidget*>(widget);
            // Item views put off their layout until it is needed; forcing it here makes visualRect
            // return final cells.
            l->doItemsLayout();
            QRect view = l->viewport()->rect();
            bool scrollsAcross = l->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
            for (int k = 0; k < l->count(); ++k)
            {
                QModelIndex ix = l->model()->index(k, 0);
                QSize hint = l->sizeHintForIndex(ix);
                QRect cell = l->visualRect(ix);
                std::string what = name + " entry \"" + l->item(k)->text().toStdString() + "\"";
                // Each entry gets at most one report, from the first test that fails. The height
                // test looks at row 0 alone, as later rows may well lie below the view, and at the
                // text centred in its cell: a 14 pixel font in a 20 pixel cell at 0 covers 3 to
                // 16, so a view ending at 15 cuts it.
                if (cell.width() < hint.width() || cell.height() < hint.height())
                    out.push_back(what + ": needs " + std::to_string(hint.width()) + " x " + std::to_string(hint.height())
                                  + ", its cell is " + std::to_string(cell.width()) + " x " + std::to_string(cell.height()));
                else if (QRect text(cell.left(), cell.top() + (cell.height() - fm.height()) / 2, cell.width(), fm.height());
                         k == 0 && (text.top() < view.top() || text.bottom() > view.bottom()))
                    out.push_back(what + ": its row (" + std::to_string(cell.top()) + " to " + std::to_string(cell.bottom()) + ") is cut by the list's " + std::to_string(view.height()) + " pixels");
                else if (!scrollsAcross && !l->isWrapping() && cell.right() > view.right())
                    out.push_back(what + ": wider than the list, which does not scroll across");
            }
            break;
        }
        case Kind::ComboBox:
            /* the box shows its entry in full height */
            if (widget->height() < widget->sizeHint().height())
                out.push_back(name + ": " + std::to_string(widget->height()) + " pixels high, its font needs "
                              + std::to_string(widget->sizeHint().height()));
            break;
        default:
            break;
        }
        // Statics are left out because their text was already held against the window's edge
        // above; an empty or partly covered static is no error.
        if (w->kind != Kind::Static && shown != widget->geometry())
            out.push_back(name + " \"" + buf + "\": reaches beyond the window");
    }
    return out;
}

static TestUnits AsTestUnits(const Units& u)
{
    // Filled by position, so this order must follow the order of the fields in TestUnits.
    return {u.pixelSize, u.baseX, u.tenY};
}

TestUnits TestChooseUnits(const char* templateName, int width, int height)
{
    const DLGTEMPLATEDEF* t = FindDialogResource(templateName);
    // An unknown template name gives a value-initialised result and ChooseUnits is not called.
    return t ? AsTestUnits(ChooseUnits(t, QSize(width, height))) : TestUnits{};
}

TestUnits TestScreenUnits()
{
    return AsTestUnits(ScreenUnits());
}

bool TestMaximisedUnitsReady(const char* templateName)
{
    const DLGTEMPLATEDEF* t = FindDialogResource(templateName);
    // False means either that the template is unknown or that its units for the maximised area are
    // not ready; the answer does not tell which.
    return t && UnitsReady(t, MaximisedArea());
}

TestComboSizes TestComboSizesOf(HWND combo)
{
    Window* w = Win(combo);
    auto box = w ? qobject_cast<QComboBox*>(w->widget.data()) : nullptr;
    if (!box)
        return {};
    // A plain combo box in the same font serves as the yardstick for the height; it is never
    // shown.
    QComboBox qt;
    qt.setFont(box->font());
    qt.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    TestComboSizes r;
    r.height = box->sizeHint().height();
    r.qtHeight = qt.sizeHint().height();
    // Looks for the list among the children instead of calling view(), which would create the list
    // and make the answer true every time.
    r.listMade = !box->findChildren<QAbstractItemView*>().isEmpty();
    return r;
}

void TestForgetChosenUnits()
{
    ForgetChosenUnits();
}

std::string TestKeptUnitsFile()
{
    return KeptChoicesFile().toStdString();
}

TestAverageWidth TestAverageWidthAt(const char* face, int weight, bool italic, int px)
{
    LOGFONT lf{};
    lf.lfHeight = -px;                 /* a character height: the font is made at px */
    lf.lfWeight = weight;
    lf.lfItalic = italic ? 1 : 0;
    // Copies at most LF_FACESIZE - 1 characters; the structure was zeroed above, so a longer name
    // is cut but still ends in a zero.
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    HFONT h = CreateFontIndirect(&lf);
    QFont f = QtFontOf(h);
    TestAverageWidth w;
    // Both widths come from the same font, one from the layer and one from Qt, so that the caller
    // can compare them.
    w.taken = AverageWidthAt(f, px);
    w.measured = QFontMetricsF(f).averageCharWidth();
    // The QFont is a copy of its own, so the handle is released once both widths are taken.
    DeleteObject(h);
    return w;
}
