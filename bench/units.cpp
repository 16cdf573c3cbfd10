/*-----------------------------------------------------------------
   units.cpp -- prints the units the program lays its windows out in
                on this screen, so that the floor of the start-up and
                editor benchmarks can draw the same controls at the
                same size: the main window's font pixel size, then the
                'QUALITY CHECKED' editor's font pixel size and its
                pixels of four horizontal and of ten vertical units,
                maximised; and records the program's main window as it
                shows it, for the floor to build the same window

   units [RECORDING]
   prints: <main px> <editor px> <editor four units> <editor ten units>
   With RECORDING, the main window is made (in the current folder,
   where it keeps its files) and written there: its menu bar, each
   child with its kind, place, style, background, text and entries,
   one per line (see below), and what it paints itself to
   RECORDING.pic, a QPicture.
  -----------------------------------------------------------------*/
#include <QApplication>
#include <QScreen>

#include <cstdio>
#include <fstream>
#include <string>

#include "app/quenlo2s.h"
#include "testsupport.h"

/* A text on one line: backslash, newline and tab escaped. */
static std::string Escaped(const std::string& s)
{
    std::string out;
    for (char c : s)
    {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else
            out += c;
    }
    return out;
}

/* The recording, one line each:
     menu TITLE                      a popup of the menu bar
     item TEXT                       an item of the popup above
     KIND L T R B STYLE BACK TEXT    a child: static, list or button,
                                     its rectangle in the client area,
                                     its style, the colour it stands on
                                     (-1: the window's own), its text
     entry TEXT                      an entry of the list above
     selected N                      the list's selected entry */
static bool Record(const char* path)
{
    UnregisterClass(szAppName, 1);
    if (!Register(1))
        return false;
    HWND main = Create(1, SW_SHOWNORMAL);
    if (!main)
        return false;
    TestPump(200);

    std::ofstream out(path);
    for (const TestMenu& m : TestMenuBar(main))
    {
        out << "menu " << Escaped(m.title) << '\n';
        for (const std::string& item : m.items)
            out << "item " << Escaped(item) << '\n';
    }
    for (HWND c : TestChildren(main))
    {
        std::string cls = TestWidgetClass(c);
        const char* kind = cls == "QListWidget" ? "list" : cls == "QPushButton" ? "button" : "static";
        RECT r = TestWidgetRect(c);
        char text[1024] = {};
        GetWindowText(c, text, sizeof text);
        long back = *kind == 's' ? TestStaticBackground(c) : -1;
        out << kind << ' ' << r.left << ' ' << r.top << ' ' << r.right << ' ' << r.bottom << ' '
            << TestWindowStyle(c) << ' ' << back << ' ' << Escaped(text) << '\n';
        if (*kind == 'l')
        {
            int n = static_cast<int>(SendMessage(c, LB_GETCOUNT, 0, 0));
            for (int i = 0; i < n; ++i)
            {
                char entry[256] = {};
                SendMessage(c, LB_GETTEXT, i, reinterpret_cast<LPARAM>(entry));
                out << "entry " << Escaped(entry) << '\n';
            }
            out << "selected " << SendMessage(c, LB_GETCURSEL, 0, 0) << '\n';
        }
    }
    out.close();
    bool painted = TestRecordClientPainting(main, (std::string(path) + ".pic").c_str());
    DestroyWindow(main);
    return out && painted;
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QSize area = QGuiApplication::primaryScreen()->availableGeometry().size();
    TestUnits main = TestScreenUnits();
    TestUnits editor = TestChooseUnits("QC", area.width(), area.height());
    if (main.pixelSize <= 0 || editor.pixelSize <= 0)
    {
        std::fprintf(stderr, "units: no units for this screen\n");
        return 1;
    }
    if (argc > 1 && !Record(argv[1]))
    {
        std::fprintf(stderr, "units: the main window could not be recorded to %s\n", argv[1]);
        return 1;
    }
    std::printf("%d %d %d %d\n", main.pixelSize, editor.pixelSize, editor.baseX, editor.tenY);
    return 0;
}
