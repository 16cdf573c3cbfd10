/*-----------------------------------------------------------------
   membench.cpp -- resident memory over many jobs: a full 3M sheet
                   printed to PDF 100 times, and the label editor
                   opened and closed 200 times, each after a warm-up
                   (the fonts, the PDF engine and the dialog's first
                   use are one-time costs); the growth of the resident
                   set over each run is what the program keeps

   Target: each run grows the resident set by at most 1 MiB.
  -----------------------------------------------------------------*/
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "catalogue/catalogue.h"
#include "fillsheet.h"
#include "catalogue/program.h"
#include "common/program.h"
#include "editor/dialogrun.h"
#include "editor/editor.h"
#include "labels/labelstore.h"
#include "print/print.h"
#include "testsupport.h"

/* The resident set in KiB, after giving freed memory back. */
static long ResidentKiB()
{
    TestPump();
    malloc_trim(0);
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

/* The jobs run as the program runs them: from the main window's
   message loop, one posted message each, so that whatever the loop
   releases between two messages is released here too. */
enum { WM_PRINTJOB = WM_USER + 1, WM_EDITORJOB };

static std::string pdfFile;
static int  jobsLeft = 0;
static bool printedAll = true;

static LRESULT OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_PRINTJOB:
        TestAnswerPrintDialog(true);
        std::filesystem::remove(pdfFile);
        if (PrintPage(hwnd, Indx3M) != 1 || !std::filesystem::exists(pdfFile))
            printedAll = false;
        break;

    case WM_EDITORJOB:
    {
        LBindex = IndxQC;
        char name[3] = { DialogCodes[2 * IndxQC], DialogCodes[2 * IndxQC + 1], 0 };
        RunDialogSteps(name, PRINTBOOKPROC, { [](HWND dlg) { SendMessage(dlg, WM_COMMAND, IDC_QUIT, 0); } });
        break;
    }

    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    if (--jobsLeft > 0)
        PostMessage(hwnd, msg, 0, 0);
    else
        PostQuitMessage(0);
    return 0;
}

/* n jobs of one kind through the message loop. */
static void RunJobs(HWND owner, UINT job, int n)
{
    MSG m;
    jobsLeft = n;
    PostMessage(owner, job, 0, 0);
    while (GetMessage(&m, 0, 0, 0))
    {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
}

int main(int argc, char** argv)
{
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("quenlo-membench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "quenlo");
    std::filesystem::create_directories(dir / "work");
    std::filesystem::current_path(dir / "work");
    pdfFile = (dir / "sheet.pdf").string();
    std::ofstream(dir / "quenlo" / "win.ini") << "[windows]\ndevice=PDF file,PDF," << pdfFile << "\n";
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);

    QApplication app(argc, argv);
    FontEnumeration(0);
    PrepareProgram();
    WNDCLASS wc{};
    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = "MemBench";
    RegisterClass(&wc);
    HWND owner = CreateWindow("MemBench", "Memory bench", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, 0, 1, nullptr);

    std::printf("resident memory kept by the program (after a warm-up of each)\n");

    FillSheet(Indx3M, [](int p, int j) {
        return "Label " + std::to_string(p + 1) + " line " + std::to_string(j + 1);
    });
    RunJobs(owner, WM_PRINTJOB, 10);
    long before = ResidentKiB();
    RunJobs(owner, WM_PRINTJOB, 100);
    long after = ResidentKiB();
    ReleaseLabelStore();
    if (printedAll)
        std::printf("  100 prints of a full 3M sheet: %+7ld KiB (%ld -> %ld KiB)   (target: at most +1024 KiB)\n",
                    after - before, before, after);
    else
        std::fprintf(stderr, "membench: a sheet was not printed\n");

    RunJobs(owner, WM_EDITORJOB, 20);
    before = ResidentKiB();
    RunJobs(owner, WM_EDITORJOB, 200);
    after = ResidentKiB();
    std::printf("  200 editor openings:           %+7ld KiB (%ld -> %ld KiB)   (target: at most +1024 KiB)\n",
                after - before, before, after);

    DestroyWindow(owner);
    std::filesystem::current_path(dir.parent_path());
    std::filesystem::remove_all(dir);
    return printedAll ? 0 : 1;
}
