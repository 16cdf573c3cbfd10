/*-----------------------------------------------------------------
   editorbench.cpp -- opening the label editor over a long set list:
                      the HIGHLAND editor with 100,000 saved sets
                      listed, against the same editor with none, in
                      the same process; medians of several runs

   Each opening is timed from the DialogBox call to the moment its
   loop is idle with everything drawn (every queued message handled
   and Qt's pending events, painting included, delivered), which is
   the nearest this process gives to "the key press to the editor's
   last drawing".
  -----------------------------------------------------------------*/
#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "catalogue/catalogue.h"
#include "catalogue/program.h"
#include "common/program.h"
#include "editor/editor.h"
#include "labels/editcmds.h"
#include "labels/labelfiles.h"
#include "testsupport.h"

using Clock = std::chrono::steady_clock;

static double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

static Clock::time_point idleAt;

/* Waits for an idle loop, notes the time and closes the editor. */
static void CloseWhenIdle()
{
    TestAfter(0, []() {
        MSG m;
        if (PeekMessage(&m, 0, 0, 0, PM_NOREMOVE))
        {
            CloseWhenIdle();
            return;
        }
        TestPump();
        if (PeekMessage(&m, 0, 0, 0, PM_NOREMOVE))
        {
            CloseWhenIdle();
            return;
        }
        idleAt = Clock::now();
        if (HWND dlg = TestTopDialog())
            SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
    });
}

static double OpenEditor()
{
    LBindex = IndxHIGHLAND;
    char name[3] = { DialogCodes[2 * LBindex], DialogCodes[2 * LBindex + 1], 0 };
    CloseWhenIdle();
    auto t0 = Clock::now();
    int rc = DialogBox(hInstance, name, 0, PRINTBOOKPROC);
    if (rc != 1)
        std::fprintf(stderr, "editorbench: the editor did not open (%d)\n", rc);
    return std::chrono::duration<double, std::milli>(idleAt - t0).count();
}

static void WriteSetList(int records)
{
    std::ofstream out("tavrhlnd.txt", std::ios::binary | std::ios::trunc);
    std::string rec(RECORDSIZE, '\0');
    for (int i = 0; i < records; ++i)
    {
        std::string path = "/home/user/Documents/labels/set" + std::to_string(i) + ".txt";
        std::fill(rec.begin(), rec.end(), '\0');
        std::copy(path.begin(), path.end(), rec.begin());
        out.write(rec.data(), RECORDSIZE);
    }
}

int main(int argc, char** argv)
{
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const int records = 100000;
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("quenlo-editorbench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "quenlo");
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::filesystem::current_path(dir);

    QApplication app(argc, argv);
    PrepareProgram();
    LabelFilesBootstrap();

    std::printf("the HIGHLAND editor opened to its last drawing, %d runs each (medians)\n", runs);
    std::vector<double> none, many;
    for (int i = 0; i < runs; ++i)
    {
        WriteSetList(0);
        none.push_back(OpenEditor());
        WriteSetList(records);
        many.push_back(OpenEditor());
    }
    double a = Median(none), b = Median(many);
    std::printf("  no saved sets       %7.1f ms\n", a);
    std::printf("  %d saved sets  %7.1f ms   (target: at most 300 ms)\n", records, b);

    std::filesystem::current_path("/");
    std::filesystem::remove_all(dir);
    return 0;
}
