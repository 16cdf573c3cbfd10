/*-----------------------------------------------------------------
   printbench.cpp -- the print path: a full 3M sheet (12 labels x 7
                     lines) and a full MEMOREX sheet (6 x 15) printed
                     to PDF through PrintPage, against a bare QPrinter
                     page that draws the same lines at the same
                     places, heights and angles in the same font, in
                     the same process; medians of several runs

   The bare page replays a recording of the program's own page: the
   same job printed once on a recording printer of the PDF printer's
   resolution and paper. With --prepare DIR it only writes each
   sheet's set file and recorded page into DIR, for bench_barepage
   and the whole-process figure of bench/run.

   PrintPage is timed from the moment its Print dialog is answered
   to its return (the dialog itself is the user's time), the bare
   page from making its QPrinter to ending its painter. Each is given
   in elapsed time and in the processor time of the thread, which on a
   shared machine does not count the time other work takes from it.
   The job alone (PrintSheet on the PDF printer's device context made
   without the dialog, as the command line prints) is timed besides:
   the difference is what Qt's Print dialog costs once answered.
  -----------------------------------------------------------------*/
#include <QApplication>
#include <QPainter>
#include <QFontMetricsF>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "catalogue/catalogue.h"
#include "fillsheet.h"
#include "catalogue/program.h"
#include "labels/labelfiles.h"
#include "labels/labelstore.h"
#include "print/print.h"
#include "testsupport.h"
#include "barepage.h"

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

/* One line of the program's page, as its job drew it. */
struct Line
{
    int         x, y;
    std::string text;
    LOGFONT     font;
};

static HWND owner = 0;

/* The width the program's own layer measures, so that the recorded
   job places and shrinks its lines as the PDF job does. */
static int LayerExtent(const LOGFONT& lf, const char* s, int n)
{
    HFONT f = CreateFontIndirect(&lf);
    HDC dc = GetDC(owner);
    HGDIOBJ old = SelectObject(dc, f);
    DWORD e = GetTextExtent(dc, s, n);
    SelectObject(dc, old);
    ReleaseDC(owner, dc);
    DeleteObject(f);
    return LOWORD(e);
}

/* The program's page for layout k, recorded: the same job printed on
   a recording printer with the PDF printer's resolution, paper and
   (absent) margins. */
static std::vector<Line> RecordPage(short k, const std::filesystem::path& winIni, const std::string& pdfEntry)
{
    QPrinter pdf(QPrinterInfo(), QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    TestPrinterSetup setup;
    setup.resolution = pdf.resolution();
    setup.paperWidth = setup.resolution * 17 / 2;
    setup.paperHeight = setup.resolution * (PaperSize[k] == PAPER_LEGAL ? 14 : 11);
    setup.offsetX = setup.offsetY = 0;
    setup.extent = LayerExtent;
    auto log = TestRegisterPrinterDriver("REC", setup);
    std::ofstream(winIni) << "[windows]\ndevice=Recorder,REC,rec\n";
    PrintPage(owner, k);
    std::ofstream(winIni) << "[windows]\ndevice=" << pdfEntry << "\n";
    TestUnregisterPrinterDriver("REC");
    std::vector<Line> lines;
    for (const TestPrinterCall& c : *log)
        if (c.what == "TextOut")
            lines.push_back({ c.a, c.b, c.text, c.font });
    return lines;
}

/* The recorded page as the bare page draws it. The conversion is
   made before the bare page's clock starts: the bare program reads
   the same lines from a file. */
static BarePageLines BarePageOf(short k, const std::vector<Line>& lines)
{
    BarePageLines page;
    page.legal = PaperSize[k] == PAPER_LEGAL;
    page.landscape = Orientation[k] == ORIENT_LANDSCAPE;
    for (const Line& l : lines)
    {
        BareLine b;
        b.x = l.x;
        b.y = l.y;
        b.height = l.font.lfHeight;
        b.weight = l.font.lfWeight;
        b.italic = l.font.lfItalic;
        b.escapement = l.font.lfEscapement;
        b.face = l.font.lfFaceName;
        b.text = l.text;
        page.lines.push_back(std::move(b));
    }
    return page;
}

/* The floor: the recorded lines on a bare QPrinter page (barepage.h),
   timed from making its QPrinter to ending its painter; *cpu receives
   the processor time it took. */
static double BarePage(const BarePageLines& page, const std::string& pdf, double* cpu)
{
    auto t0 = Clock::now();
    double c0 = TestThreadCpuMs();
    DrawBarePage(page, pdf);
    *cpu = TestThreadCpuMs() - c0;
    return Ms(t0, Clock::now());
}

static LRESULT OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

int main(int argc, char** argv)
{
    /* bench_print [RUNS], or bench_print --prepare DIR: DIR receives
       each sheet's set file and recorded page, and nothing is timed */
    std::filesystem::path prepare;
    if (argc > 2 && std::string(argv[1]) == "--prepare")
        prepare = std::filesystem::absolute(argv[2]);
    int runs = argc > 1 && prepare.empty() ? std::max(1, std::atoi(argv[1])) : 7;
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("quenlo-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "quenlo");
    std::string pdf = (dir / "sheet.pdf").string();
    const std::string pdfEntry = "PDF file,PDF," + pdf;
    std::ofstream(dir / "quenlo" / "win.ini") << "[windows]\ndevice=" << pdfEntry << "\n";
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
    owner = CreateWindow("PrintBench", "Print bench", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, 0, 1, nullptr);

    if (prepare.empty())
        std::printf("a full sheet printed to PDF, %d runs each (medians)\n", runs);
    bool ok = true;
    for (short k : { Indx3M, IndxMEMOREX })
    {
        LBindex = k;
        FillSheet(k, LineText);
        const std::vector<Line> page = RecordPage(k, dir / "quenlo" / "win.ini", pdfEntry);
        if (page.size() != static_cast<size_t>(NumPositions(k) * NumFullSpaces[k]))
        {
            std::fprintf(stderr, "printbench: %s: the recorded page has %zu lines\n", BrandText[k], page.size());
            ok = false;
            break;
        }
        const BarePageLines barePage = BarePageOf(k, page);
        if (!prepare.empty())
        {
            /* the sheet's set file and its recorded page, for the
               whole-process figure */
            const std::string code(&DialogCodes[2 * k], 2);
            if (!WriteLabelSetFile((prepare / (code + ".set")).c_str())
                || !SaveBarePage((prepare / (code + ".page")).string(), barePage))
            {
                std::fprintf(stderr, "printbench: %s: cannot write into %s\n", BrandText[k], prepare.c_str());
                ok = false;
                break;
            }
            std::printf("%s %s\n", code.c_str(), BrandText[k]);
            ReleaseLabelStore();
            continue;
        }
        std::vector<double> ours, bare, oursCpu, bareCpu, job, jobCpu;
        for (int i = 0; i < runs; ++i)
        {
            TestPrintDialogView view;
            TestAnswerPrintDialog(true, &view);
            std::filesystem::remove(pdf);
            int rc = PrintPage(owner, k);
            auto end = Clock::now();
            double endCpu = TestThreadCpuMs();
            if (rc != 1 || !std::filesystem::exists(pdf))
            {
                std::fprintf(stderr, "printbench: %s was not printed\n", BrandText[k]);
                ok = false;
                break;
            }
            ours.push_back(Ms(view.answeredAt, end));
            oursCpu.push_back(endCpu - view.answeredCpuMs);

            /* the job alone, as the command line prints it: the PDF
               printer's device context made without the dialog */
            std::filesystem::remove(pdf);
            auto j0 = Clock::now();
            double jc0 = TestThreadCpuMs();
            HDC dc = SheetPrinterDC("PDF file", "PDF", pdf.c_str(), Orientation[k], PaperSize[k]);
            int sheet = dc ? PrintSheet(0, dc, k) : -1;
            jobCpu.push_back(TestThreadCpuMs() - jc0);
            job.push_back(Ms(j0, Clock::now()));
            if (sheet != SHEET_PRINTED || !std::filesystem::exists(pdf))
            {
                std::fprintf(stderr, "printbench: %s was not printed without the dialog\n", BrandText[k]);
                ok = false;
                break;
            }

            double cpu = 0;
            bare.push_back(BarePage(barePage, (dir / "bare.pdf").string(), &cpu));
            bareCpu.push_back(cpu);
        }
        if (!ok)
            break;
        double o = Median(ours), b = Median(bare);
        std::printf("  %-8s %2d x %2d lines: PrintPage %7.1f ms, bare page %7.1f ms, ratio %.2f (target: at most 1.30)\n",
                    BrandText[k], NumPositions(k), NumFullSpaces[k], o, b, o / b);
        double oc = Median(oursCpu), bc = Median(bareCpu);
        std::printf("  %-8s processor time:  PrintPage %7.1f ms, bare page %7.1f ms, ratio %.2f\n", "", oc, bc, oc / bc);
        double jo = Median(job), jc = Median(jobCpu);
        std::printf("  %-8s the job alone:   PrintSheet %6.1f ms, ratio %.2f; processor time %.1f ms, ratio %.2f\n", "",
                    jo, jo / b, jc, jc / bc);
        ReleaseLabelStore();
    }
    DestroyWindow(owner);
    std::filesystem::remove_all(dir);
    return ok ? 0 : 1;
}
