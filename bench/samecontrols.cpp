/*-----------------------------------------------------------------
   samecontrols.cpp -- the floor of the start-up and editor
                       benchmarks: the program's main window and its
                       'QUALITY CHECKED' editor built directly with Qt
                       widgets

   Both windows are built from recordings of the program's own
   (bench_units writes them): the main window's menu bar, and in each
   window every control of the same kind at the same place, with the
   same text, entries, state, font and colours, over the window's own
   painting replayed (the main window's samples). The main window is
   maximised; Return on its list, or its first button, opens the
   editor, a maximised modal dialog, as the program's does.

   samecontrols FOLDER [--default-font]
   FOLDER holds main.rec and editor.rec with their pictures. With
   --default-font every text is drawn in Qt's default font family and
   size instead of the program's.
  -----------------------------------------------------------------*/
#include <QApplication>
#include <QComboBox>
#include <QDialog>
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
#include <map>
#include <string>
#include <tuple>
#include <vector>

/* the program's styles the controls show */
enum : unsigned long
{
    AlignMask = 0x0003, Centred = 0x0001, Right = 0x0002,   /* static and edit */
    MultiColumn = 0x0200,                                   /* list */
    ThickFrame = 0x00040000, Border = 0x00800000,
};

static bool defaultFont = false;

/* ---- the recordings -------------------------------------------- */
struct Control
{
    std::string          kind;
    QRect                place;
    unsigned long        style = 0;
    bool                 enabled = true;
    QString              family;
    int                  px = 0, weight = 400;
    bool                 italic = false;
    int                  stretch = 100;
    long                 text = 0, back = -1;
    QString              caption;
    std::vector<QString> entries;
    int                  selected = -1;
};

struct Recording
{
    std::vector<std::pair<QString, std::vector<QString>>> menus;
    std::vector<Control>                                  controls;
    QPicture                                              picture;
};

/* A field of the recording: backslash, newline and tab unescaped. */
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

static std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> f;
    size_t from = 0;
    for (size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
        f.push_back(line.substr(from, tab - from));
    f.push_back(line.substr(from));
    return f;
}

static Recording Load(const std::string& path)
{
    Recording r;
    std::ifstream in(path);
    if (!in || !r.picture.load(QString::fromLocal8Bit(path + ".pic")))
    {
        std::fprintf(stderr, "samecontrols: no recording %s\n", path.c_str());
        std::exit(1);
    }
    std::string line;
    while (std::getline(in, line))
    {
        std::vector<std::string> f = Fields(line);
        if (f[0] == "menu" && f.size() == 2)
            r.menus.push_back({ Unescaped(f[1]), {} });
        else if (f[0] == "item" && f.size() == 2 && !r.menus.empty())
            r.menus.back().second.push_back(Unescaped(f[1]));
        else if (f[0] == "entry" && f.size() == 2 && !r.controls.empty())
            r.controls.back().entries.push_back(Unescaped(f[1]));
        else if (f[0] == "selected" && f.size() == 2 && !r.controls.empty())
            r.controls.back().selected = std::atoi(f[1].c_str());
        else if (f.size() == 15)
        {
            Control c;
            c.kind = f[0];
            int l = std::atoi(f[1].c_str()), t = std::atoi(f[2].c_str());
            c.place = QRect(l, t, std::atoi(f[3].c_str()) - l, std::atoi(f[4].c_str()) - t);
            c.style = std::strtoul(f[5].c_str(), nullptr, 10);
            c.enabled = f[6] == "1";
            c.family = Unescaped(f[7]);
            c.px = std::atoi(f[8].c_str());
            c.weight = std::atoi(f[9].c_str());
            c.italic = f[10] == "1";
            c.stretch = std::atoi(f[11].c_str());
            c.text = std::atol(f[12].c_str());
            c.back = std::atol(f[13].c_str());
            c.caption = Unescaped(f[14]);
            r.controls.push_back(std::move(c));
        }
    }
    return r;
}

static QColor Colour(long rgb) { return QColor(rgb & 0xff, (rgb >> 8) & 0xff, (rgb >> 16) & 0xff); }

/* ---- the windows ------------------------------------------------ */
/* A window's own painting, replayed */
class Painted : public QWidget
{
public:
    Painted(const QPicture& picture, QWidget* parent = nullptr) : QWidget(parent), picture(picture)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawPicture(0, 0, picture);
    }

private:
    const QPicture& picture;
};

static QFont FontOf(const Control& c, const QFont& base)
{
    QFont f = base;
    if (!defaultFont)
    {
        f.setFamily(c.family);
        f.setPixelSize(c.px);
    }
    f.setWeight(static_cast<QFont::Weight>(c.weight));
    f.setItalic(c.italic);
    if (c.stretch != 100)
        f.setStretch(c.stretch);
    return f;
}

/* The window's controls on its client area: its font is the one most
   of them have, given to the others of their own. */
static std::vector<QWidget*> Build(const Recording& r, QWidget* area)
{
    const auto key = [](const Control& c) { return std::tie(c.family, c.px, c.weight, c.italic, c.stretch); };
    std::map<std::tuple<QString, int, int, bool, int>, int> counts;
    for (const Control& c : r.controls)
        ++counts[key(c)];
    const Control* common = nullptr;
    for (const Control& c : r.controls)
        if (!common || counts[key(c)] > counts[key(*common)])
            common = &c;
    if (common)
        area->setFont(FontOf(*common, area->font()));

    std::vector<QWidget*> made;
    for (const Control& c : r.controls)
    {
        QWidget* w;
        Qt::Alignment align = (c.style & AlignMask) == Centred ? Qt::AlignHCenter
                            : (c.style & AlignMask) == Right ? Qt::AlignRight : Qt::AlignLeft;
        if (c.kind == "button")
            w = new QPushButton(c.caption, area);
        else if (c.kind == "edit")
        {
            auto e = new QLineEdit(c.caption, area);
            e->setAlignment(align | Qt::AlignVCenter);
            e->setFrame(c.style & Border);
            w = e;
        }
        else if (c.kind == "list")
        {
            auto l = new QListWidget(area);
            if (c.style & MultiColumn)
                l->setFlow(QListView::LeftToRight);
            for (const QString& e : c.entries)
                l->addItem(e);
            if (c.selected >= 0)
                l->setCurrentRow(c.selected);
            w = l;
        }
        else if (c.kind == "combo")
        {
            auto b = new QComboBox(area);
            for (const QString& e : c.entries)
                b->addItem(e);
            b->setCurrentIndex(c.selected);
            w = b;
        }
        else
        {
            auto l = new QLabel(c.caption, area);
            l->setWordWrap(true);
            l->setAlignment(align | Qt::AlignTop);
            if (c.style & ThickFrame)
            {
                l->setFrameStyle(QFrame::Box | QFrame::Plain);
                l->setMargin(2);
            }
            else if (c.style & Border)
                l->setFrameStyle(QFrame::Box | QFrame::Plain);
            w = l;
        }
        if (key(c) != key(*common))
            w->setFont(FontOf(c, area->font()));
        if (c.back >= 0 || c.text != 0)
        {
            QPalette p = w->palette();
            p.setColor(QPalette::WindowText, Colour(c.text));
            p.setColor(QPalette::Text, Colour(c.text));
            if (c.back >= 0)
            {
                p.setColor(QPalette::Window, Colour(c.back));
                w->setAutoFillBackground(true);
            }
            w->setPalette(p);
        }
        w->setEnabled(c.enabled);
        w->setGeometry(c.place);
        made.push_back(w);
    }
    return made;
}

/* Without a window manager a maximise request is not honoured: the
   window takes the screen's area itself, as the program's do. */
static void ShowMaximised(QWidget* w)
{
    w->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    w->showMaximized();
}

static Recording editor;

static void OpenEditor(QWidget* owner)
{
    QDialog dialog(owner);
    dialog.setWindowTitle("Fill in and Print 'QUALITY CHECKED' Disk Labels");
    auto area = new Painted(editor.picture, &dialog);
    area->setGeometry(QRect(QPoint(), QGuiApplication::primaryScreen()->availableGeometry().size()));
    Build(editor, area);
    ShowMaximised(&dialog);
    dialog.exec();
}

class MainWindow : public QMainWindow
{
public:
    explicit MainWindow(const Recording& r)
    {
        setWindowTitle("Same controls");
        for (const auto& [title, items] : r.menus)
        {
            QMenu* menu = menuBar()->addMenu(title);
            for (const QString& item : items)
                menu->addAction(item);
        }
        /* the first item ends */
        if (!menuBar()->actions().isEmpty())
            if (QMenu* first = menuBar()->actions().first()->menu(); first && !first->actions().isEmpty())
                QObject::connect(first->actions().first(), &QAction::triggered, this, &QWidget::close);

        /* the menu bar keeps Qt's default font, as the program's does */
        auto area = new Painted(r.picture);
        setCentralWidget(area);
        QListWidget* list = nullptr;
        std::vector<QPushButton*> buttons;
        for (QWidget* w : Build(r, area))
        {
            if (auto l = qobject_cast<QListWidget*>(w); l && !list)
                list = l;
            if (auto b = qobject_cast<QPushButton*>(w))
                buttons.push_back(b);
        }
        if (!list || buttons.size() < 2)
        {
            std::fprintf(stderr, "samecontrols: the main window's recording holds no list and two buttons\n");
            std::exit(1);
        }
        /* Return on the list and the first button open the editor, the
           last button ends */
        QObject::connect(list, &QListWidget::activated, this, [this] { OpenEditor(this); });
        QObject::connect(buttons.front(), &QPushButton::clicked, this, [this] { OpenEditor(this); });
        QObject::connect(buttons.back(), &QPushButton::clicked, this, &QWidget::close);
        list->setFocus();
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2 || argc > 3 || (argc == 3 && std::strcmp(argv[2], "--default-font") != 0))
    {
        std::fprintf(stderr, "usage: samecontrols FOLDER [--default-font]\n");
        return 2;
    }
    defaultFont = argc == 3;
    const std::string folder = argv[1];
    Recording main = Load(folder + "/main.rec");
    editor = Load(folder + "/editor.rec");
    MainWindow w(main);
    ShowMaximised(&w);
    return app.exec();
}
