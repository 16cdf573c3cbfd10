/*-----------------------------------------------------------------
   units.cpp -- prints the units the program lays its windows out in
                on this screen: the main window's font pixel size,
                then the 'QUALITY CHECKED' editor's font pixel size and
                its pixels of four horizontal and of ten vertical
                units, maximised; and records the program's main window
                and that editor as it shows them, for the floor of the
                start-up and editor benchmarks to build the same windows

   units [FOLDER [POSITION SHEETS]]
   prints: <main px> <editor px> <editor four units> <editor ten units>
   With FOLDER, the main window is made (in the current folder, where
   it keeps its files) and its editor opened from it as the user opens
   it (with POSITION, the editor of the brand list's entry POSITION,
   the sheet files of the folder SHEETS loaded as the program loads its
   own), and each is written there, main.rec and editor.rec: the menu
   bar, each child with its kind, place, style, state, font, colours,
   text and entries, one per line (see Record), and what the window
   paints itself, main.rec.pic and editor.rec.pic, QPictures.
  -----------------------------------------------------------------*/
#include <QApplication>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/quenlo2s.h"
#include "catalogue/program.h"
#include "catalogue/sheetfile.h"
#include "resources/ids.h"
#include "testsupport.h"

/* A text in one field: backslash, newline and tab escaped. */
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

/* A window's recording, one line each, its fields between tabs:
     menu TITLE                  a popup of the menu bar
     item TEXT                   an item of the popup above
     KIND L T R B STYLE ENABLED FAMILY PX WEIGHT ITALIC STRETCH TEXTCOLOUR BACK TEXT
                                 a child: static, button, edit, list or
                                 combo, its rectangle in the client
                                 area, its style, whether it is enabled,
                                 the font its text is drawn in, its
                                 colours (BACK -1: the window's own),
                                 its text
     entry TEXT                  an entry of the list or combo above
     selected N                  its selected entry (-1: none) */
static bool Record(HWND hwnd, const std::string& path)
{
    std::ofstream out(path);
    for (const TestMenu& m : TestMenuBar(hwnd))
    {
        out << "menu\t" << Escaped(m.title) << '\n';
        for (const std::string& item : m.items)
            out << "item\t" << Escaped(item) << '\n';
    }
    for (HWND c : TestChildren(hwnd))
    {
        const TestControlLook look = TestControlLookOf(c);
        const std::string& kind = look.kind;
        RECT r = TestWidgetRect(c);
        char text[1024] = {};
        GetWindowText(c, text, sizeof text);
        out << kind << '\t' << r.left << '\t' << r.top << '\t' << r.right << '\t' << r.bottom << '\t'
            << TestWindowStyle(c) << '\t' << (IsWindowEnabled(c) ? 1 : 0) << '\t'
            << Escaped(look.family) << '\t' << look.pixelSize << '\t' << look.weight << '\t' << (look.italic ? 1 : 0) << '\t'
            << look.stretch << '\t' << look.text << '\t' << look.back << '\t' << Escaped(text) << '\n';
        if (kind == "list" || kind == "combo")
        {
            const bool list = kind == "list";
            int n = static_cast<int>(SendMessage(c, list ? LB_GETCOUNT : CB_GETCOUNT, 0, 0));
            for (int i = 0; i < n; ++i)
            {
                char entry[256] = {};
                SendMessage(c, list ? LB_GETTEXT : CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(entry));
                out << "entry\t" << Escaped(entry) << '\n';
            }
            out << "selected\t" << SendMessage(c, list ? LB_GETCURSEL : CB_GETCURSEL, 0, 0) << '\n';
        }
    }
    out.close();
    return out && TestRecordClientPainting(hwnd, (path + ".pic").c_str());
}

/* The main window, and the editor its button opens for the brand at
   position (the first it shows: 0). */
static bool RecordWindows(const std::string& folder, int position)
{
    UnregisterClass(szAppName, 1);
    if (!Register(1))
        return false;
    HWND main = Create(1, SW_SHOWNORMAL);
    if (!main)
        return false;
    TestPump(200);
    bool recorded = Record(main, folder + "/main.rec");
    LBindex = LayoutOfListPos(position);
    bool editor = false;
    TestAfter(200, [&] {
        if (HWND dlg = TestTopDialog())
        {
            editor = Record(dlg, folder + "/editor.rec");
            SendMessage(dlg, WM_COMMAND, IDC_QUIT, 0);
        }
    });
    SendMessage(main, WM_COMMAND, IDM_CHOICE, 0);
    DestroyWindow(main);
    TestPump();
    return recorded && editor;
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
    int position = 0;
    if (argc > 3)
    {
        LoadSheetsFrom(argv[3], "");
        position = std::atoi(argv[2]);
        if (LayoutOfListPos(position) < 0)
        {
            std::fprintf(stderr, "units: the brand list has no position %s\n", argv[2]);
            return 1;
        }
    }
    if (argc > 1 && !RecordWindows(argv[1], position))
    {
        std::fprintf(stderr, "units: the windows could not be recorded in %s\n", argv[1]);
        return 1;
    }
    std::printf("%d %d %d %d\n", main.pixelSize, editor.pixelSize, editor.baseX, editor.tenY);
    return 0;
}
