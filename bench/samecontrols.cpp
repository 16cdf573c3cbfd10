/*-----------------------------------------------------------------
   samecontrols.cpp -- the floor of the start-up and editor
                       benchmarks: the main window's controls and the
                       'QUALITY CHECKED' editor's controls built
                       directly with Qt widgets

   The main window is the program's own, built from a recording of it
   (bench_units writes one): its menu bar, the brand list with its
   entries, the two buttons, the captions with their alignment, frame
   and colour (the two step captions on the light green the start-up
   benchmark waits for), and its samples, the program's painting of
   them replayed, maximised. Return on the list opens the editor: a
   maximised modal dialog with the same controls at the same places in
   dialog units, its position list and font list filled (four entries
   per font family).

   samecontrols RECORDING [--units MAIN_PX EDITOR_PX FOUR_UNITS TEN_UNITS]
   With --units (as bench_units prints them) the windows are drawn at
   the program's size: the main window's font at MAIN_PX pixels, the
   editor's at EDITOR_PX, its controls' edges at FOUR_UNITS pixels per
   four horizontal units and TEN_UNITS per ten vertical ones. Without,
   in Qt's default font, the editor's units its average letter width
   and its height.
  -----------------------------------------------------------------*/
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPicture>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

static const QColor Green(128, 255, 180);

/* the program's units, when given */
static int mainPx = 0, editorPx = 0, fourUnits = 0, tenUnits = 0;

/* Without a window manager a maximise request is not honoured: the
   window takes the screen's area itself, as the program's do. */
static void ShowMaximised(QWidget* w)
{
    w->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    w->showMaximized();
}

/* ---- the editor ----------------------------------------------- */
enum Kind { Static, Button, Edit, List, Combo };

struct Item
{
    Kind        kind;
    const char* text;
    int         x, y, cx, cy;   /* dialog units */
};

static const Item EditorItems[] =
{
    { Static, "1. Select Label to work on.\n(Use arrows)",   4,   4,  50,  24 },
    { List,   "",                                             4,  29,  42,   8 },
    { Static, "2. Fill in or modify a label, or reuse saved labels (#3). Text may also be taken from disc info (#s 4,5)",
                                                             66,   4, 118,  24 },
    { Static, "1",   6,  44,  18,  14 }, { Static, "",   6,  40,  18,   4 },
    { Static, "3",   6,  64,  18,  14 }, { Static, "",   6,  60,  18,   4 },
    { Static, "5",   6,  84,  18,  14 }, { Static, "",   6,  80,  18,   4 },
    { Static, "2",  26,  44,  18,  14 }, { Static, "",  26,  40,  18,   4 },
    { Static, "4",  26,  64,  18,  14 }, { Static, "",  26,  60,  18,   4 },
    { Static, "6",  26,  84,  18,  14 }, { Static, "",  26,  80,  18,   4 },
    { Static, "",   50,  28, 144,  30 },
    { Static, "",   50,  58, 144,   6 },
    { Edit,   "",   50,  64, 144,  10 }, { Edit,   "",   50,  74, 144,  10 },
    { Edit,   "",   50,  84, 144,  10 }, { Edit,   "",   50,  94, 144,  10 },
    { Edit,   "",   50, 104, 144,  10 }, { Edit,   "",   50, 114, 144,  10 },
    { Edit,   "",   50, 124, 144,  10 }, { Edit,   "",   50, 134, 144,  10 },
    { Static, "",   50, 144, 144,   6 },
    { Button, "Save This Label",   50, 152,  64,  12 },
    { Button, "Erase this Label",  50, 168,  64,  12 },
    { Button, "Save Label Set",    50, 184,  64,  12 },
    { Button, "QUIT",              50, 200,  64,  12 },
    { Static, "Print Fonts",      116, 154,  78,   8 },
    { Combo,  "",                 116, 162,  80,  12 },
    { Button, "Print Labels",     116, 178,  64,  12 },
    { Static, "use manual feed. center sheet lengthwise", 116, 194, 64, 24 },
    { Static, "NOTE: Above shows the largest section of the label sheet which can be printed at once. Minimum feed is 4 labels (2 x 2)",
                                    4, 104,  40,  90 },
    { Button, "Okay, Use Labels Selected Below", 198,   4, 116,  14 },
    { Static, "3. List of Saved Label Sets",     198,  18, 116,   8 },
    { Combo,  "",                                198,  26, 116,  12 },
    { Button, "4. Click here for current disk info", 198, 42, 116, 14 },
    { List,   "",                                198,  56, 112,  40 },
    { Edit,   "",                                198,  96, 112,  12 },
    { Static, "5. Add disc info to Label:\nFrom the box above: a) SELECT (use mouse or SHIFT + arrow keys), b) COPY (CTRL + INSERT keys), c) MOVE to desired place in the label display (#2), d) PASTE (Shift + INSERT keys).",
                                                 198, 108, 112,  60 },
    { Static, "6. Copy a Label",                 198, 170, 112,   8 },
    { Static, "FROM",            198, 182,  32,   8 },
    { Static, "TO  (1 or more)", 258, 182,  50,   8 },
    { List,   "",                188, 190,  52,   8 },
    { Static, "->",              241, 191,  17,   8 },
    { List,   "",                258, 190,  52,   8 },
    { Button, "OKAY, COPY LABELS", 198, 202, 74,  14 },
};

static void OpenEditor(QWidget* owner)
{
    QDialog dialog(owner);
    dialog.setWindowTitle("Fill in and Print 'QUALITY CHECKED' Disk Labels");
    if (editorPx > 0)
    {
        QFont f = dialog.font();
        f.setPixelSize(editorPx);
        dialog.setFont(f);
    }
    QFontMetrics fm(dialog.font());
    /* edges mapped, so that controls that meet in units meet in pixels */
    auto X = [&](int x) { return fourUnits ? x * fourUnits / 4 : x * std::max(1, fm.averageCharWidth()) / 4; };
    auto Y = [&](int y) { return tenUnits ? y * tenUnits / 10 : y * fm.height() / 8; };
    QListWidget* positions = nullptr;
    QComboBox* fonts = nullptr;
    for (const Item& it : EditorItems)
    {
        QWidget* w = nullptr;
        switch (it.kind)
        {
        case Static:
        {
            /* as the editor shows them: the numbered steps on light
               green, the label's zones red, its notes in small red
               bold letters */
            auto l = new QLabel(it.text, &dialog);
            l->setWordWrap(true);
            QColor back;
            if (!*it.text && it.cy != 6)
                back = Qt::red;
            else if (it.text[0] >= '1' && it.text[0] <= '6' && it.text[1] == '.')
                back = Green;
            if (back.isValid())
            {
                l->setAutoFillBackground(true);
                QPalette p = l->palette();
                p.setColor(QPalette::Window, back);
                l->setPalette(p);
            }
            if (std::strncmp(it.text, "NOTE", 4) == 0 || std::strcmp(it.text, "Print Fonts") == 0
                || std::strncmp(it.text, "use manual", 10) == 0)
            {
                QFont f = l->font();
                f.setBold(true);
                if (f.pixelSize() > 0)
                    f.setPixelSize(std::max(1, f.pixelSize() * 3 / 4));
                else
                    f.setPointSizeF(f.pointSizeF() * 0.75);
                l->setFont(f);
                QPalette p = l->palette();
                p.setColor(QPalette::WindowText, Qt::red);
                l->setPalette(p);
            }
            w = l;
            break;
        }
        case Button: w = new QPushButton(it.text, &dialog); break;
        case Edit:   w = new QLineEdit(&dialog); break;
        case List:   w = new QListWidget(&dialog); break;
        case Combo:  w = new QComboBox(&dialog); break;
        }
        w->setGeometry(X(it.x), Y(it.y), X(it.x + it.cx) - X(it.x), Y(it.y + it.cy) - Y(it.y));
        if (it.kind == List && !positions)
            positions = static_cast<QListWidget*>(w);
        if (it.kind == Combo && !fonts)
            fonts = static_cast<QComboBox*>(w);
    }
    positions->setFlow(QListView::LeftToRight);
    for (int p = 1; p <= 6; ++p)
        positions->addItem(QString::number(p));
    positions->setCurrentRow(0);
    for (const QString& f : QFontDatabase::families(QFontDatabase::Latin))
    {
        fonts->addItem(f);
        fonts->addItem(f + " Bold");
        fonts->addItem(f + " Italic");
        fonts->addItem(f + " Italic Bold");
    }
    ShowMaximised(&dialog);
    dialog.exec();
}

/* ---- the main window ------------------------------------------ */
/* A text of the recording: backslash, newline and tab unescaped. */
static QString Unescaped(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i)
    {
        if (s[i] == '\\' && i + 1 < s.size())
        {
            char c = s[++i];
            out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
        }
        else
            out += s[i];
    }
    return QString::fromLatin1(out);
}

/* The client area: the program's own painting of its samples,
   replayed from its recording. */
class Samples : public QWidget
{
public:
    explicit Samples(const QString& file)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        picture.load(file);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawPicture(0, 0, picture);
    }

private:
    QPicture picture;
};

/* The window the program shows, built from its recording (bench_units
   writes it): the menu bar, the client area with the samples, and
   each child at its place. */
class MainWindow : public QMainWindow
{
public:
    explicit MainWindow(const char* recording)
    {
        setWindowTitle("Same controls");
        auto area = new Samples(QString::fromLocal8Bit(recording) + ".pic");
        setCentralWidget(area);
        /* the menu bar keeps Qt's default font, as the program's does */
        if (mainPx > 0)
        {
            QFont f = area->font();
            f.setPixelSize(mainPx);
            area->setFont(f);
        }

        std::ifstream in(recording);
        if (!in)
        {
            std::fprintf(stderr, "samecontrols: no recording %s\n", recording);
            std::exit(1);
        }
        QMenu* menu = nullptr;
        QListWidget* list = nullptr;
        std::vector<QPushButton*> buttons;
        std::string line;
        while (std::getline(in, line))
        {
            std::istringstream fields(line);
            std::string kind;
            fields >> kind;
            std::string rest;
            std::getline(fields >> std::ws, rest);
            if (kind == "menu")
                menu = menuBar()->addMenu(Unescaped(rest));
            else if (kind == "item" && menu)
            {
                QAction* a = menu->addAction(Unescaped(rest));
                if (menu == menuBar()->actions().first()->menu() && menu->actions().size() == 1)
                    QObject::connect(a, &QAction::triggered, this, &QWidget::close);
            }
            else if (kind == "entry" && list)
                list->addItem(Unescaped(rest));
            else if (kind == "selected" && list)
                list->setCurrentRow(std::atoi(rest.c_str()));
            else if (kind == "static" || kind == "list" || kind == "button")
            {
                std::istringstream f(rest);
                int l, t, r, b;
                unsigned long style;
                long back;
                f >> l >> t >> r >> b >> style >> back;
                std::string text;
                std::getline(f.ignore(1), text);
                QWidget* w;
                if (kind == "list")
                    w = list = new QListWidget(area);
                else if (kind == "button")
                {
                    buttons.push_back(new QPushButton(Unescaped(text), area));
                    w = buttons.back();
                }
                else
                    w = Caption(area, Unescaped(text), style, back);
                w->setGeometry(l, t, r - l, b - t);
            }
        }
        if (!list || buttons.size() < 2)
        {
            std::fprintf(stderr, "samecontrols: %s holds no list and two buttons\n", recording);
            std::exit(1);
        }
        /* Return on the list and the first button open the editor, the
           last button ends */
        QObject::connect(list, &QListWidget::activated, this, [this] { OpenEditor(this); });
        QObject::connect(buttons.front(), &QPushButton::clicked, this, [this] { OpenEditor(this); });
        QObject::connect(buttons.back(), &QPushButton::clicked, this, &QWidget::close);
        list->setFocus();
    }

private:
    /* a static: its alignment, its frame, and the colour it stands on */
    static QLabel* Caption(QWidget* parent, const QString& text, unsigned long style, long back)
    {
        auto l = new QLabel(text, parent);
        l->setWordWrap(true);
        Qt::Alignment a = (style & 3) == 1 ? Qt::AlignHCenter : (style & 3) == 2 ? Qt::AlignRight : Qt::AlignLeft;
        l->setAlignment(a | Qt::AlignTop);
        if (style & 0x00040000L)        /* a thick frame */
        {
            l->setFrameStyle(QFrame::Box | QFrame::Plain);
            l->setMargin(2);
        }
        else if (style & 0x00800000L)   /* a border */
            l->setFrameStyle(QFrame::Box | QFrame::Plain);
        if (back >= 0)
        {
            l->setAutoFillBackground(true);
            QPalette p = l->palette();
            p.setColor(QPalette::Window, QColor(back & 0xff, (back >> 8) & 0xff, (back >> 16) & 0xff));
            l->setPalette(p);
        }
        return l;
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2 && !(argc == 7 && std::strcmp(argv[2], "--units") == 0))
    {
        std::fprintf(stderr, "usage: samecontrols RECORDING [--units MAIN_PX EDITOR_PX FOUR_UNITS TEN_UNITS]\n");
        return 2;
    }
    if (argc == 7)
    {
        mainPx = std::atoi(argv[3]);
        editorPx = std::atoi(argv[4]);
        fourUnits = std::atoi(argv[5]);
        tenUnits = std::atoi(argv[6]);
    }
    MainWindow w(argv[1]);
    ShowMaximised(&w);
    return app.exec();
}
