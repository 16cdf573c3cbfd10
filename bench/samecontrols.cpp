/*-----------------------------------------------------------------
   samecontrols.cpp -- the floor of the start-up and editor
                       benchmarks: the main window's controls and the
                       'QUALITY CHECKED' editor's controls built
                       directly with Qt widgets

   The main window: a menu bar with one menu, the 16-entry brand
   list, two buttons, the seven captions (the two step captions on
   the light green the start-up benchmark waits for), the two
   samples painted with lines and fills, maximised. Return on the
   list opens the editor: a maximised modal dialog with the same
   controls at the same places in dialog units, its position list
   and font list filled (four entries per font family).

   samecontrols [--units MAIN_PX EDITOR_PX FOUR_UNITS TEN_UNITS]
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
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

#include <cstdlib>
#include <cstring>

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
class MainWindow : public QWidget
{
public:
    MainWindow()
    {
        setWindowTitle("Same controls");
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::white);
        setPalette(pal);

        /* the menu bar keeps Qt's default font, as the program's does */
        auto bar = new QMenuBar(this);
        if (mainPx > 0)
        {
            QFont f = font();
            f.setPixelSize(mainPx);
            setFont(f);
            bar->setFont(QApplication::font());
        }
        QMenu* file = bar->addMenu("&File");
        file->addAction("E&xit\tShift+X", this, &QWidget::close);
        file->addAction("&Program Files\tShift+P");

        QSize screen = QGuiApplication::primaryScreen()->availableSize();
        QFontMetrics fm(font());
        const int h = fm.height(), cw = fm.averageCharWidth();
        const int top = bar->sizeHint().height();
        third = screen.width() / 3;
        const int left = (third - (third / 10) * 8) / 2, width = (third / 10) * 9;
        const int right = 2 * third + 7 * cw;
        side = third - 4 * cw;
        sx = third + 2 * cw;
        sy = top + 6 * h;
        sw = third - 9 * cw;
        sr = right;

        auto caption = [&](const char* text, int x, int y, int w, int ch, bool green, Qt::Alignment a) {
            auto l = new QLabel(text, this);
            l->setWordWrap(true);
            l->setAlignment(a | Qt::AlignTop);
            l->setGeometry(x, top + y, w, ch);
            if (green)
            {
                l->setAutoFillBackground(true);
                QPalette p = l->palette();
                p.setColor(QPalette::Window, Green);
                l->setPalette(p);
            }
        };
        caption("1. MAKE LABEL CHOICE\n(See Samples at right)", left, h, width, 2 * h, true, Qt::AlignLeft);
        auto list = new QListWidget(this);
        list->setGeometry(left, top + 3 * h, width, 12 * h);
        for (int b = 1; b <= 16; ++b)
            list->addItem(QString("Label layout %1").arg(b));
        list->setCurrentRow(0);
        caption("2. VERIFY CHOICE or EXIT", left, 16 * h, width, 2 * h, true, Qt::AlignLeft);
        auto made = new QPushButton("LABEL CHOICE MADE", this);
        made->setGeometry(left, top + 17 * h, width, 2 * h);
        auto exit = new QPushButton("EXIT PROGRAM", this);
        exit->setGeometry(left, top + 19 * h, width, 2 * h);
        caption("SAMPLE ONE", sx, h, side, h, false, Qt::AlignHCenter);
        caption("Shows # of Lines, and approximate proportions. Not shown to exact scale.", sx, 2 * h, side, 3 * h, false, Qt::AlignLeft);
        caption("A sheet of 12 labels, 7 lines each", sx, 18 * h, third, 9 * h, false, Qt::AlignHCenter);
        caption("SAMPLE TWO", right, h, sw, h, false, Qt::AlignHCenter);
        caption("Shows Orientation and Number of Labels on a sheet.", right, 2 * h, sw, 3 * h, false, Qt::AlignLeft);

        QObject::connect(list, &QListWidget::activated, this, [this] { OpenEditor(this); });
        QObject::connect(made, &QPushButton::clicked, this, [this] { OpenEditor(this); });
        QObject::connect(exit, &QPushButton::clicked, this, &QWidget::close);
        list->setFocus();
    }

protected:
    /* one label drawn large with its lines, and the sheet as a grid
       of small squares */
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(sx, sy, side, side, QColor(255, 0, 0));
        p.fillRect(sx + 1, sy + side / 4, side - 2, side - side / 4 - 1, Qt::white);
        p.setPen(Qt::black);
        p.drawRect(sx, sy, side - 1, side - 1);
        for (int l = 0; l < 7; ++l)
        {
            int y = sy + side / 4 + (l + 1) * (side * 3 / 4) / 8;
            p.fillRect(sx + 4, y, side - 8, 1, QColor(0, 0, 255));
        }
        const int cell = sw / 5;
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 2; ++c)
            {
                QRect q(sr + c * (cell + 4), sy + r * (cell + 4), cell, cell);
                p.fillRect(q, QColor(255, 0, 0));
                p.drawRect(q.adjusted(0, 0, -1, -1));
            }
    }

private:
    int third = 0, side = 0, sx = 0, sy = 0, sw = 0, sr = 0;
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc == 6 && std::strcmp(argv[1], "--units") == 0)
    {
        mainPx = std::atoi(argv[2]);
        editorPx = std::atoi(argv[3]);
        fourUnits = std::atoi(argv[4]);
        tenUnits = std::atoi(argv[5]);
    }
    MainWindow w;
    ShowMaximised(&w);
    return app.exec();
}
