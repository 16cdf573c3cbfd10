/*-----------------------------------------------------------------
   printbench.cpp -- the print path: a full 3M sheet (12 labels x 7
                     lines) and a full MEMOREX sheet (6 x 15) printed
                     to PDF through PrintPage, against a bare QPrinter
                     page that draws the same lines at the same
                     places, heights and angles in the same font, in
                     the same process; medians of several runs

   The bare page replays a recording of the program's own page: the
   same job printed once on a recording printer of the PDF printer's
   resolution and paper.

   PrintPage is timed from the moment its Print dialog is answered
   to its return (the dialog itself is the user's time), the bare
   page from making its QPrinter to ending its painter.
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

/* The floor: the same lines on a bare QPrinter page, drawn the plain
   Qt way: each at its place, in the same face, weight and slant, at
   the whole pixel size nearest its cell height, turned half a turn
   about its place where the job turns it. */
static double BarePage(short k, const std::vector<Line>& lines, const std::string& pdf)
{
    auto t0 = Clock::now();
    QPrinter printer(QPrinterInfo(), QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    printer.setPageSize(PaperSize[k] == PAPER_LEGAL ? QPageSize(QPageSize::Legal) : QPageSize(QPageSize::Letter));
    printer.setPageOrientation(Orientation[k] == ORIENT_LANDSCAPE ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    printer.setFullPage(true);
    QPainter painter(&printer);
    std::map<std::tuple<std::string, int, int, int>, std::pair<QFont, double>> fonts;
    double cellPerEm = 0;
    for (const Line& l : lines)
    {
        auto key = std::make_tuple(std::string(l.font.lfFaceName), static_cast<int>(l.font.lfHeight),
                                   static_cast<int>(l.font.lfWeight), static_cast<int>(l.font.lfItalic));
        auto it = fonts.find(key);
        if (it == fonts.end())
        {
            QFont f(QString::fromLatin1(l.font.lfFaceName));
            f.setWeight(l.font.lfWeight >= 700 ? QFont::Bold : QFont::Normal);
            f.setItalic(l.font.lfItalic != 0);
            f.setKerning(false);
            if (cellPerEm == 0)
            {
                QFont big = f;
                big.setPixelSize(4096);
                QFontMetricsF fm(big);
                cellPerEm = (fm.ascent() + fm.descent()) / 4096.0;
            }
            f.setPixelSize(std::max(1, static_cast<int>(std::lround(l.font.lfHeight / cellPerEm))));
            it = fonts.emplace(key, std::make_pair(f, QFontMetricsF(f).ascent())).first;
        }
        painter.setFont(it->second.first);
        painter.save();
        painter.translate(l.x, l.y);
        if (l.font.lfEscapement)
            painter.rotate(-l.font.lfEscapement / 10.0);
        painter.drawText(QPointF(0, it->second.second), QString::fromLatin1(l.text.data(), static_cast<int>(l.text.size())));
        painter.restore();
    }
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

    std::printf("a full sheet printed to PDF, %d runs each (medians)\n", runs);
    bool ok = true;
    for (short k : { Indx3M, IndxMEMOREX })
    {
        LBindex = k;
        FillSheet(k);
        const std::vector<Line> page = RecordPage(k, dir / "quenlo" / "win.ini", pdfEntry);
        if (page.size() != static_cast<size_t>(NumPositions(k) * NumFullSpaces[k]))
        {
            std::fprintf(stderr, "printbench: %s: the recorded page has %zu lines\n", BrandText[k], page.size());
            ok = false;
            break;
        }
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
            bare.push_back(BarePage(k, page, (dir / "bare.pdf").string()));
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
