/*-----------------------------------------------------------------
   printbench.cpp -- the print path: a full 3M sheet (12 labels x 7
                     lines) and a full MEMOREX sheet (6 x 15) printed
                     to PDF through PrintPage, against a bare QPrinter
                     page with the same lines drawn here, in the same
                     process; medians of several runs

   PrintPage is timed from the moment its Print dialog is answered
   to its return (the dialog itself is the user's time), the bare
   page from making its QPrinter to ending its painter.
  -----------------------------------------------------------------*/
#include <QApplication>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/program.h"
#include "labels/labelstore.h"
#include "print/print.h"
#include "testsupport.h"

using Clock = std::chrono::steady_clock;

static double Ms(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

static double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

/* 40 characters naming the label and the line */
static std::string LineText(int p, int j)
{
    std::string s = "Label " + std::to_string(p + 1) + " line " + std::to_string(j + 1) + " ";
    while (s.size() < 40)
        s += static_cast<char>('a' + s.size() % 26);
    return s;
}

static void FillSheet(short k)
{
    int n = NumPositions(k), L = NumFullSpaces[k];
    AllocLabelStore(n, L);
    std::vector<std::string> lines(L);
    std::vector<const char*> ptrs(L);
    for (int p = 0; p < n; ++p)
    {
        for (int j = 0; j < L; ++j)
        {
            lines[j] = LineText(p, j);
            ptrs[j] = lines[j].c_str();
        }
        StoreLabelLines(p, ptrs.data());
    }
}

/* The same lines on a bare page: one QPrinter, the same font, the
   same places in a plain grid. */
static double BarePage(short k, const std::string& pdf)
{
    auto t0 = Clock::now();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    printer.setPageSize(PaperSize[k] == PAPER_LEGAL ? QPageSize(QPageSize::Legal) : QPageSize(QPageSize::Letter));
    printer.setPageOrientation(Orientation[k] == ORIENT_LANDSCAPE ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setFullPage(true);
    QPainter painter(&printer);
    QFont font("DejaVu Sans");
    font.setPixelSize(60);
    painter.setFont(font);
    int n = NumPositions(k), L = NumFullSpaces[k];
    for (int p = 0; p < n; ++p)
        for (int j = 0; j < L; ++j)
            painter.drawText(200 + (p % Ncols[k]) * 2700, 300 + (p / Ncols[k]) * 3000 + j * 80,
                             QString::fromStdString(LineText(p, j)));
    painter.end();
    return Ms(t0, Clock::now());
}

static LRESULT OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

int main(int argc, char** argv)
{
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("quenlo-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "quenlo");
    std::string pdf = (dir / "sheet.pdf").string();
    std::ofstream(dir / "quenlo" / "win.ini") << "[windows]\ndevice=PDF file,PDF," << pdf << "\n";
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);

    QApplication app(argc, argv);
    FontEnumeration(0);
    for (short f = 0; f < NumOfFonts; ++f)
        if (std::string(LogFontPtr[f]->lfFaceName) == "DejaVu Sans")
            face = f;

    WNDCLASS wc{};
    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = "PrintBench";
    RegisterClass(&wc);
    HWND owner = CreateWindow("PrintBench", "Print bench", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, 0, 1, nullptr);

    std::printf("a full sheet printed to PDF, %d runs each (medians)\n", runs);
    bool ok = true;
    for (short k : { Indx3M, IndxMEMOREX })
    {
        LBindex = k;
        FillSheet(k);
        std::vector<double> ours, bare;
        for (int i = 0; i < runs; ++i)
        {
            TestPrintDialogView view;
            TestAnswerPrintDialog(true, &view);
            std::filesystem::remove(pdf);
            int rc = PrintPage(owner, k);
            auto end = Clock::now();
            if (rc != 1 || !std::filesystem::exists(pdf))
            {
                std::fprintf(stderr, "printbench: %s was not printed\n", BrandText[k]);
                ok = false;
                break;
            }
            ours.push_back(Ms(view.answeredAt, end));
            bare.push_back(BarePage(k, (dir / "bare.pdf").string()));
        }
        if (!ok)
            break;
        double o = Median(ours), b = Median(bare);
        std::printf("  %-8s %2d x %2d lines: PrintPage %7.1f ms, bare page %7.1f ms, ratio %.2f (target: at most 1.30)\n",
                    BrandText[k], NumPositions(k), NumFullSpaces[k], o, b, o / b);
        ReleaseLabelStore();
    }
    DestroyWindow(owner);
    std::filesystem::remove_all(dir);
    return ok ? 0 : 1;
}
