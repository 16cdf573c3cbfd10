/*-----------------------------------------------------------------
   printcups_test.cpp -- a sheet printed through CUPS: the test runs
                         its own cupsd on a loopback port with its own
                         configuration in a temporary folder (the
                         machine's CUPS is not touched), adds two
                         paused queues with the cups-pdf PPD, makes one the
                         server's default, and prints through the
                         program's real path with the Print dialog
                         accepted.

   The queues are paused, so the jobs stay in the test's spool: the
   job file is the PDF that Qt sent, read back with poppler (paper,
   orientation, where each line lies relative to the paper's edge).
   Their PPD is the cups-pdf one with a printable area of its own
   (18 points left and right, 36 top and bottom, on letter, legal and
   A4), so the printer's minimum margins show in the placement.

   CUPS is a dependency of the project (scripts/install-deps): when
   cupsd cannot be started here the tests fail, saying why.
  -----------------------------------------------------------------*/
#include <grp.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <sstream>
#include <thread>

#include "labels/labelfiles.h"
#include "printhelp.h"
#include "todayplaces.h"
#include "common/pdfwords.h"
#include "common/testfiles.h"

extern char** environ;

using namespace printhelp;

namespace
{
    std::string ReadFile(const std::filesystem::path& p)
    {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    int FreePort()
    {
        int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        int port = 0;
        if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0
            && getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            port = ntohs(a.sin_port);
        close(s);
        return port;
    }

    /* The test's own CUPS server. */
    struct Cups
    {
        std::filesystem::path dir;
        std::string server;   /* 127.0.0.1:port */
        pid_t pid = 0;
        std::string problem;  /* why it is not running */

        /* cupsd takes the members of SystemGroup as its administrators:
           the group of whoever runs the tests, so that adding a queue
           works for an ordinary user as for root */
        static std::string OwnGroup()
        {
            struct group* g = getgrgid(getgid());
            return g ? g->gr_name : "root";
        }

        bool Start()
        {
            /* cupsd and lpadmin live in sbin, which an ordinary user's
               PATH often leaves out */
            std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
            setenv("PATH", (path + ":/usr/sbin:/sbin").c_str(), 1);
            char tmpl[] = "/tmp/quenlo-cups-XXXXXX";
            if (!mkdtemp(tmpl))
                return Fail("no temporary folder");
            dir = tmpl;
            chmod(dir.c_str(), 0755);
            for (const char* d : { "etc", "etc/ppd", "spool", "spool/tmp", "cache", "state", "log", "home" })
                std::filesystem::create_directories(dir / d);
            int port = FreePort();
            if (!port)
                return Fail("no free port");
            server = "127.0.0.1:" + std::to_string(port);

            std::ofstream(dir / "etc/cupsd.conf")
                << "Listen " << server << "\n"
                << "LogLevel warn\nPreserveJobFiles Yes\nPreserveJobHistory Yes\n"
                << "Browsing Off\nWebInterface No\nDefaultAuthType None\n"
                << "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                << "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
                << "<Policy default>\n  <Limit All>\n    Order deny,allow\n    Allow all\n  </Limit>\n</Policy>\n";
            std::ofstream(dir / "etc/cups-files.conf")
                << "ServerRoot " << (dir / "etc").string() << "\n"
                << "RequestRoot " << (dir / "spool").string() << "\n"
                << "TempDir " << (dir / "spool/tmp").string() << "\n"
                << "CacheDir " << (dir / "cache").string() << "\n"
                << "StateDir " << (dir / "state").string() << "\n"
                << "ErrorLog " << (dir / "log/error_log").string() << "\n"
                << "AccessLog " << (dir / "log/access_log").string() << "\n"
                << "PageLog " << (dir / "log/page_log").string() << "\n"
                << "SystemGroup " << OwnGroup() << "\nSandboxing Relaxed\nFileDevice Yes\n";

            /* the cups-pdf PPD with a printable area of its own */
            std::string ppd = ReadFile("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
            if (ppd.empty())
                return Fail("the cups-pdf PPD is not installed (printer-driver-cups-pdf)");
            ppd = std::regex_replace(ppd, std::regex("\\*ImageableArea Letter/US Letter: \"[^\"]*\""),
                                     "*ImageableArea Letter/US Letter: \"18 36 594 756\"");
            ppd = std::regex_replace(ppd, std::regex("\\*ImageableArea Legal/US Legal: \"[^\"]*\""),
                                     "*ImageableArea Legal/US Legal: \"18 36 594 972\"");
            ppd = std::regex_replace(ppd, std::regex("\\*ImageableArea A4/A4: \"[^\"]*\""),
                                     "*ImageableArea A4/A4: \"18 36 577 806\"");
            std::ofstream(dir / "labels.ppd") << ppd;

            std::string conf = (dir / "etc/cupsd.conf").string(), files = (dir / "etc/cups-files.conf").string();
            const char* argv[] = { "cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(), nullptr };
            if (posix_spawnp(&pid, "cupsd", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
            {
                pid = 0;
                return Fail("cupsd could not be run (is cups installed?)");
            }
            for (int k = 0; k < 200; ++k)
            {
                if (Shell("lpstat -h " + server + " -r").find("is running") != std::string::npos)
                    return true;
                int status;
                if (waitpid(pid, &status, WNOHANG) == pid)
                {
                    pid = 0;
                    return Fail("cupsd ended at start-up");
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            return Fail("cupsd did not answer within 20 s");
        }

        bool Fail(const std::string& why)
        {
            problem = why;
            if (!dir.empty())
                problem.append("\n").append(ReadFile(dir / "log/error_log"));
            return false;
        }

        /* A paused queue: it takes jobs and keeps them, and never hands
           them to its device. The device is a file (/dev/null), since
           cupsd run by an ordinary user may not use a backend that
           only root can run, such as cups-pdf's. */
        bool AddQueue(const std::string& name)
        {
            std::string out = Shell("lpadmin -h " + server + " -p " + name + " -E -v file:///dev/null -P " + (dir / "labels.ppd").string());
            out += Shell("cupsdisable -h " + server + " " + name);
            if (Shell("lpstat -h " + server + " -p " + name).find(name) == std::string::npos)
                return Fail("queue " + name + " was not added: " + out);
            return true;
        }

        /* A queue that rejects every job it is sent. */
        bool Refuse(const std::string& name)
        {
            std::string out = Shell("cupsreject -h " + server + " -r 'out of labels' " + name);
            if (Shell("lpstat -h " + server + " -a " + name).find("not accepting") == std::string::npos)
                return Fail("queue " + name + " still accepts jobs: " + out);
            return true;
        }

        bool SetDefault(const std::string& name)
        {
            std::string out = Shell("lpadmin -h " + server + " -d " + name);
            if (Shell("lpstat -h " + server + " -d").find(name) == std::string::npos)
                return Fail("no default destination: " + out);
            return true;
        }

        /* The job files in the spool, once there are n of them. */
        std::vector<std::filesystem::path> JobFiles(size_t n)
        {
            std::vector<std::filesystem::path> files;
            for (int k = 0; k < 200; ++k)
            {
                files.clear();
                for (const auto& e : std::filesystem::directory_iterator(dir / "spool"))
                    if (std::regex_match(e.path().filename().string(), std::regex("d[0-9]+-001")))
                        files.push_back(e.path());
                if (files.size() >= n)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            std::sort(files.begin(), files.end());
            return files;
        }

        void Stop()
        {
            if (pid > 0)
            {
                kill(pid, SIGTERM);
                int status;
                for (int k = 0; k < 50 && waitpid(pid, &status, WNOHANG) != pid; ++k)
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                if (waitpid(pid, &status, WNOHANG) == 0)
                {
                    kill(pid, SIGKILL);
                    waitpid(pid, &status, 0);
                }
                pid = 0;
            }
            if (!dir.empty())
            {
                std::error_code ec;
                std::filesystem::remove_all(dir, ec);
            }
        }
    };

    Cups* cups = nullptr;

    struct PrintCupsTest : ::testing::Test
    {
        HWND owner = 0;

        static void SetUpTestSuite()
        {
            cups = new Cups;
            /* before anything in this process asks CUPS: the server,
               and no user defaults of the machine's own */
            if (cups->Start() && cups->AddQueue("QuenloLabels") && cups->AddQueue("QuenloOther")
                && cups->AddQueue("QuenloRefusing") && cups->Refuse("QuenloRefusing")
                && cups->SetDefault("QuenloLabels"))
            {
                setenv("CUPS_SERVER", cups->server.c_str(), 1);
                setenv("HOME", (cups->dir / "home").c_str(), 1);
                unsetenv("LPDEST");
                unsetenv("PRINTER");
            }
        }

        static void TearDownTestSuite()
        {
            cups->Stop();
            delete cups;
            cups = nullptr;
        }

        void SetUp() override
        {
            ASSERT_TRUE(cups->problem.empty()) << "CUPS could not be started for this test: " << cups->problem;
            RemoveWinIni();
            unsetenv("PRINTER");
            OneFont("DejaVu Sans");
            owner = MakeOwner();
        }

        void TearDown() override
        {
            if (owner)
                DestroyWindow(owner);
            ReleaseLabelStore();
            RemoveWinIni();
            unsetenv("PRINTER");
            TestPump();
        }
    };

    int Trunc(double v) { return static_cast<int>(v); }
}

/* win.ini beats PRINTER, PRINTER (naming a queue) beats the CUPS
   default destination, and that beats the PDF printer. */
TEST_F(PrintCupsTest, DefaultPrinterOrder)
{
    EXPECT_EQ(Profile(), "QuenloLabels,CUPS,CUPS:");
    setenv("PRINTER", "QuenloOther", 1);
    EXPECT_EQ(Profile(), "QuenloOther,CUPS,CUPS:");
    setenv("PRINTER", "NoSuchQueue", 1);
    EXPECT_EQ(Profile(), "QuenloLabels,CUPS,CUPS:");
    SetDeviceEntry("PDF file,PDF,/tmp/elsewhere.pdf");
    EXPECT_EQ(Profile(), "PDF file,PDF,/tmp/elsewhere.pdf");
}

/* The default queue's device context, plain and set up for a job:
   the printable area's offset is the queue's own minimum margin
   (18 and 36 points, 300 and 600 units at 1200 per inch), not Qt's
   default of 10 points. */
TEST_F(PrintCupsTest, QueueDeviceContext)
{
    HDC dc = GetPrinterDC();
    ASSERT_NE(dc, 0);
    EXPECT_STREQ(szDevice, "QuenloLabels");
    EXPECT_STREQ(szDriver, "CUPS");
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 1200);
    DeleteDC(dc);

    struct Case { short orientation, paper; int width, height; };
    const Case cases[] = { { 1, 1, 10200, 13200 }, { 2, 5, 16800, 10200 } };
    for (const Case& c : cases)
    {
        TestPrintDialogView view;
        TestAnswerPrintDialog(true, &view);
        dc = PaperSetUp(owner, c.orientation, c.paper);
        ASSERT_NE(dc, 0);
        EXPECT_EQ(view.printer, "QuenloLabels");
        EXPECT_EQ(view.orientation, c.orientation);
        EXPECT_EQ(view.paper, c.paper);
        EXPECT_FALSE(view.pageRange);
        EXPECT_TRUE(view.collate);
        POINT pt{}, off{};
        Escape(dc, GETPHYSPAGESIZE, 0, nullptr, &pt);
        Escape(dc, GETPRINTINGOFFSET, 0, nullptr, &off);
        EXPECT_EQ(pt.x, c.width);
        EXPECT_EQ(pt.y, c.height);
        if (c.orientation == 1)
        {
            EXPECT_EQ(off.x, 300);
            EXPECT_EQ(off.y, 600);
        }
        DeleteDC(dc);
    }
}

/* Sheets through the queue, the jobs Qt sent read back: QUALITY
   CHECKED (portrait letter), BASF (landscape letter, its printable
   area's offset as Qt's CUPS support gives it for landscape: the
   queue's portrait margins), MEMOREX (its first row would start above
   the printable area and is held at its edge). */
TEST_F(PrintCupsTest, SheetsReachTheQueue)
{
    struct Job { short layout; const char* size; int offX, offY; };
    const Job jobs[] = {
        { IndxQC,   "612 x 792 pts", 300, 600 },
        { IndxBASF, "792 x 612 pts", 300, 600 },
        { IndxMEMOREX, "612 x 792 pts", 300, 600 },   /* its first row is held at the printable area */
    };
    for (const Job& j : jobs)
    {
        FillSheet(j.layout, [&](int p, int l) -> const char* {
            static std::string text;
            text = std::string("p").append(std::to_string(p)).append("l").append(std::to_string(l));
            return text.c_str();
        });
        TestPrintDialogView view;
        TestAnswerPrintDialog(true, &view);
        ASSERT_EQ(PrintPage(owner, j.layout), 1);
        EXPECT_EQ(view.printer, "QuenloLabels");
        bool pdfOffered = false;
        for (const std::string& p : view.printers)
            pdfOffered |= p.find("PDF") != std::string::npos;
        EXPECT_TRUE(pdfOffered);
    }
    auto files = cups->JobFiles(3);
    ASSERT_EQ(files.size(), 3u) << "the queue did not keep every job";

    for (size_t n = 0; n < 3; ++n)
    {
        const Job& j = jobs[n];
        SCOPED_TRACE(BrandText[j.layout]);
        std::string pdf = files[n].string();
        std::string info = Shell("pdfinfo '" + pdf + "'");
        EXPECT_NE(info.find(j.size), std::string::npos) << info;
        EXPECT_TRUE(std::regex_search(info, std::regex("Title: +Print1: Printing\\n"))) << info;

        /* where the lines are on the paper: the offset of the printable
           area plus the place in it, 72/1200 of a point a unit */
        const double Unit = 72.0 / 1200;
        int ptx = 10200;
        short k = j.layout;
        int NLD = Trunc(ptx * static_cast<double>(ToNextLineF[k]));
        int CH = Trunc(NLD * static_cast<double>(0.6f));
        int Xs[3], Ys[3];
        Xs[0] = std::max(0, Trunc(ptx * static_cast<double>(LeftM1[k]) - j.offX));
        Ys[0] = std::max(0, Trunc(ptx * static_cast<double>(TopToL1F[k]) - (j.offY + CH)));
        for (int m = 1; m < 3; ++m)
        {
            Xs[m] = Trunc(ptx * static_cast<double>(NextLeft[k]) + Xs[m - 1]);
            Ys[m] = Trunc(ptx * static_cast<double>(NextFirstLine[k]) + Ys[m - 1]);
        }
        int turnedDx = Trunc(ptx * static_cast<double>(0.2794f));
        int limit = Trunc(ptx * static_cast<double>(0.2941f));
        auto words = Words(pdf);
        for (int p = 0; p < NumPositions(k); ++p)
            for (int l = 0; l < NumFullSpaces[k]; ++l)
            {
                int r = p / Ncols[k], c = p % Ncols[k];
                std::string name = std::string("p").append(std::to_string(p)).append("l").append(std::to_string(l));
                SCOPED_TRACE(name);
                ASSERT_EQ(words.count(name), 1u);
                Box b = words.find(name)->second;
                if (k == IndxMEMOREX && l >= 13)
                {
                    EXPECT_NEAR(b.xMax / Unit, j.offX + Xs[c] + Trunc(limit * static_cast<double>(0.95f)), 0.5);
                    EXPECT_NEAR(b.yMax / Unit, j.offY + Ys[r] + NLD * l + NLD / 2, 0.5);
                }
                else if (k == IndxBASF && r == 0)
                {
                    EXPECT_NEAR(b.xMax / Unit, j.offX + Xs[c] + turnedDx, 0.5);
                    EXPECT_NEAR(b.yMax / Unit, j.offY + Ys[r] - NLD * l, 0.5);
                }
                else
                {
                    EXPECT_NEAR(b.xMin / Unit, j.offX + Xs[c], 0.5);
                    EXPECT_NEAR(b.yMin / Unit, j.offY + Ys[r] + NLD * l, 0.5);
                }
            }
    }
}

/* The five sheets of today and a sheet of the user's own through the
   queue, the jobs Qt sent read back: the paper of each, and every line
   where todaysheets.h puts it on the paper, within 0.1 mm. The queue's
   printable area starts 18 points (6.35 mm) from the left edge and 36
   (12.7 mm) from the top: 5196's and 6490's first column, its lines
   5.715 mm in, is held at that edge and the whole sheet with it,
   0.635 mm to the right; every other sheet's lines start inside it.
   A size of the user's own reaches the queue as a custom size. */
TEST_F(PrintCupsTest, SheetsOfTodayReachTheQueue)
{
    const short mine = LoadUserSheet();
    std::vector<short> layouts;
    for (const TodaySheet& t : todaySheets)
        layouts.push_back(FindSheet(t.code));
    struct Job { short layout; const TodaySheet* table; double width, height, shiftX; };
    const Job jobs[] = {
        { layouts[0], &todaySheets[0], 612,    792,    0.635 },
        { layouts[1], &todaySheets[1], 612,    792,    0.635 },
        { layouts[2], &todaySheets[2], 595.28, 841.89, 0 },
        { layouts[3], &todaySheets[3], 595.28, 841.89, 0 },
        { layouts[4], &todaySheets[4], 612,    792,    0 },
        { mine,       &userSheet,      283.46, 425.20, 0 },
    };
    const size_t before = cups->JobFiles(0).size();
    for (const Job& j : jobs)
    {
        SCOPED_TRACE(j.table->code);
        const SHEET& s = SheetOf(j.layout);
        FillSheet(j.layout, [&s](int p, int l) -> const char* {
            static std::string text;
            text = TodayLineName(p / s.grid.columns, p % s.grid.columns, l);
            return text.c_str();
        });
        TestPrintDialogView view;
        TestAnswerPrintDialog(true, &view);
        ASSERT_EQ(PrintPage(owner, j.layout), 1);
        EXPECT_EQ(view.printer, "QuenloLabels");
    }
    auto files = cups->JobFiles(before + std::size(jobs));
    ASSERT_EQ(files.size(), before + std::size(jobs)) << "the queue did not keep every job";
    for (size_t n = 0; n < std::size(jobs); ++n)
    {
        const Job& j = jobs[n];
        SCOPED_TRACE(j.table->code);
        std::string pdf = files[before + n].string();
        std::string info = Shell("pdfinfo '" + pdf + "'");
        std::smatch m;
        ASSERT_TRUE(std::regex_search(info, m, std::regex("Page size: +([0-9.]+) x ([0-9.]+) pts"))) << info;
        EXPECT_NEAR(std::stod(m[1]), j.width, 0.5);
        EXPECT_NEAR(std::stod(m[2]), j.height, 0.5);
        ExpectTodaySheet(*j.table, Words(pdf), j.shiftX);
    }
    ForgetAddedSheets();
}

/* quenlo --print to a queue named, to the default printer, and to a
   queue that refuses jobs: that one is an error of its own. */
TEST_F(PrintCupsTest, CommandLineJobs)
{
    FillSheet(IndxQC, [](int p, int) -> const char* { return p == 0 ? "from the command line" : nullptr; });
    ASSERT_TRUE(WriteLabelSetFile("set.txt"));
    auto jobCount = [] {
        size_t n = 0;
        for (const auto& e : std::filesystem::directory_iterator(cups->dir / "spool"))
            n += std::regex_match(e.path().filename().string(), std::regex("d[0-9]+-001"));
        return n;
    };
    auto run = [](const std::string& args) {
        std::string cmd = std::string("env -u DISPLAY -u QT_QPA_PLATFORM '") + QUENLO_BIN + "' --print set.txt --sheet QC "
                        + args + " >out.txt 2>err.txt";
        int s = std::system(cmd.c_str());
        return WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    };
    size_t before = jobCount();

    EXPECT_EQ(run("--printer QuenloOther"), 0) << ReadFile("err.txt");
    EXPECT_EQ(ReadFile("err.txt"), "");
    EXPECT_EQ(cups->JobFiles(before + 1).size(), before + 1);
    std::string queued = Shell("lpstat -h " + cups->server + " -o QuenloOther");
    EXPECT_NE(queued.find("QuenloOther-"), std::string::npos) << queued;

    /* no --printer: the server's default destination */
    EXPECT_EQ(run(""), 0) << ReadFile("err.txt");
    EXPECT_EQ(cups->JobFiles(before + 2).size(), before + 2);
    queued = Shell("lpstat -h " + cups->server + " -o QuenloLabels");
    EXPECT_NE(queued.find("QuenloLabels-"), std::string::npos) << queued;

    ASSERT_TRUE(cups->AddQueue("QuenloRefusing")) << cups->problem;
    Shell("cupsreject -h " + cups->server + " QuenloRefusing");
    ASSERT_NE(Shell("lpstat -h " + cups->server + " -a QuenloRefusing").find("not accepting"), std::string::npos);
    EXPECT_EQ(run("--printer QuenloRefusing"), 2);
    EXPECT_EQ(ReadFile("err.txt"), "quenlo: printer 'QuenloRefusing' refused the job\n");
    EXPECT_EQ(jobCount(), before + 2);
}

/* The preview of a queue shows its printable area: MEMOREX's first
   row would start above it and is held at its edge, while the
   outlines stay where the labels are on the paper. The preview takes
   the printer chosen in the dialog, and sends no job. */
TEST_F(PrintCupsTest, PreviewShowsTheQueuesPrintableArea)
{
    FillSheet(IndxMEMOREX, [](int p, int) -> const char* { return p == 0 ? "held" : nullptr; });
    auto jobCount = [] {
        size_t n = 0;
        for (const auto& e : std::filesystem::directory_iterator(cups->dir / "spool"))
            n += std::regex_match(e.path().filename().string(), std::regex("[dc][0-9]+.*"));
        return n;
    };
    size_t before = jobCount();
    TestPreviewView first, other;
    TestWhilePrintDialog([&] {
        first = TestPreviewFromPrintDialog(30);
        EXPECT_TRUE(TestChoosePrinter("QuenloOther"));
        other = TestPreviewFromPrintDialog(30);
    }, false);
    EXPECT_EQ(PrintPage(owner, IndxMEMOREX), 0);
    TestPump(300);
    EXPECT_EQ(jobCount(), before);

    ASSERT_TRUE(first.found);
    ASSERT_TRUE(other.found);
    EXPECT_EQ(first.printer, "QuenloLabels");
    EXPECT_EQ(other.printer, "QuenloOther");
    for (const TestPreviewView* v : { &first, &other })
    {
        SCOPED_TRACE(v->printer);
        /* 1200 per inch, the queue's 18 and 36 points of margin */
        EXPECT_EQ(v->resolution, 1200);
        EXPECT_EQ(v->printable.left, 300);
        EXPECT_EQ(v->printable.top, 600);
        /* MEMOREX at 10200: NLD trunc(193.8) = 193, CH trunc(115.8) =
           115; the first row computes to trunc(599.76 - 715) = -115
           on the printable area and is held at 0, on the paper it is
           trunc(599.76 - 115) = 484; the first column is
           trunc(1734 - 300) = 1434 there, 1734 on the paper */
        ASSERT_FALSE(v->lines.empty());
        EXPECT_EQ(v->lines[0].text, "held");
        EXPECT_EQ(v->lines[0].x, 1434);
        EXPECT_EQ(v->lines[0].y, 0);
        bool found = false;
        for (const TestPreviewBox& b : v->outlines)
            if (b.position == 1 && b.line == 0)
            {
                found = true;
                EXPECT_EQ(b.rc.left, 1734);
                EXPECT_EQ(b.rc.top, 484);
            }
        EXPECT_TRUE(found);
    }
}
/* The printer the user names in win.ini is the one the Print dialog
   opens on and the one that prints, whatever CUPS has as its default:
   the PDF printer, writing to a path with a blank in it. */
TEST_F(PrintCupsTest, NamedPdfPrinterBeatsTheCupsDefault)
{
    std::filesystem::path dir = cups->dir / "my labels";
    std::filesystem::create_directories(dir);
    std::filesystem::path pdf = dir / "sheet one.pdf";
    SetDeviceEntry("PDF file,PDF," + pdf.string());
    FillSheet(IndxQC, [](int p, int l) -> const char* { return p == 0 && l == 0 ? "NAMED" : nullptr; });
    size_t jobsBefore = cups->JobFiles(0).size();

    TestPrintDialogView view;
    TestAnswerPrintDialog(true, &view);
    EXPECT_EQ(PrintPage(owner, IndxQC), 1);
    EXPECT_NE(view.printer.find("PDF"), std::string::npos) << "the dialog opened on " << view.printer;
    EXPECT_EQ(view.file, pdf.string());
    EXPECT_GT(std::filesystem::exists(pdf) ? std::filesystem::file_size(pdf) : 0u, 0u) << pdf;
    EXPECT_NE(Shell("pdftotext '" + pdf.string() + "' -").find("NAMED"), std::string::npos);
    EXPECT_EQ(cups->JobFiles(0).size(), jobsBefore) << "a job reached the CUPS queue";
}

/* The Print dialog opens on the printer found in the README's order:
   win.ini, then PRINTER, then the CUPS default. */
TEST_F(PrintCupsTest, PrintDialogOpensOnTheDefaultPrinter)
{
    struct Case { const char* entry; const char* printerEnv; const char* shown; };
    const Case cases[] = {
        { nullptr,                       nullptr,       "QuenloLabels" },
        { nullptr,                       "QuenloOther", "QuenloOther" },
        { "QuenloOther,CUPS,CUPS:",      nullptr,       "QuenloOther" },
        { "QuenloLabels,CUPS,CUPS:",     "QuenloOther", "QuenloLabels" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.entry ? c.entry : "no win.ini") + " / PRINTER=" + (c.printerEnv ? c.printerEnv : ""));
        RemoveWinIni();
        if (c.entry)
            SetDeviceEntry(c.entry);
        if (c.printerEnv)
            setenv("PRINTER", c.printerEnv, 1);
        else
            unsetenv("PRINTER");
        TestPrintDialogView view;
        TestAnswerPrintDialog(false, &view);
        EXPECT_EQ(PaperSetUp(owner, 1, 1), 0);
        EXPECT_TRUE(view.seen);
        EXPECT_EQ(view.printer, c.shown);
    }
}

/* A sheet that does not reach its printer is told, with the reason,
   and nothing is left in a queue: a queue that rejects jobs, a queue
   that win.ini names but CUPS does not have. */
TEST_F(PrintCupsTest, FailedPrinterIsTold)
{
    struct Case { const char* entry; bool dialog; const char* reason; };
    const Case cases[] = {
        { "QuenloRefusing,CUPS,CUPS:", true,  "the printer \"QuenloRefusing\" is not accepting jobs" },
        { "NoSuchQueue,CUPS,CUPS:",    false, "there is no printer \"NoSuchQueue\" (the printer named in " },
    };
    FillSheet(IndxQC, [](int p, int l) -> const char* { return l == 0 ? "REFUSED" : nullptr; });
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.entry);
        SetDeviceEntry(c.entry);
        size_t jobsBefore = cups->JobFiles(0).size();
        TestPrintDialogView view;
        if (c.dialog)
            TestAnswerPrintDialog(true, &view);
        EXPECT_EQ(PrintPage(owner, IndxQC), 0);
        EXPECT_EQ(view.seen, c.dialog);

        char why[200] = {};
        if (!c.dialog)
        {
            /* the set-up found no printer: its own reason, or the dialog's */
            std::snprintf(why, sizeof why, "%s", szPrintFailure);
            if (!why[0])
                GetPrintFailure(why, sizeof why);
        }
        else
            GetPrintFailure(why, sizeof why);
        EXPECT_EQ(std::string(why).rfind(c.reason, 0), 0u) << why;

        std::string title, text;
        TestAnswerMessageBox(IDOK, &title, &text);
        TellPrintFailure(owner);
        EXPECT_EQ(title, "PRINT");
        EXPECT_EQ(text.rfind(std::string("The sheet was not printed: ") + c.reason, 0), 0u) << text;
        EXPECT_EQ(cups->JobFiles(0).size(), jobsBefore) << "a job reached a queue";
        EXPECT_TRUE(IsWindowEnabled(owner));
    }

    /* the printer that is not there gives no font list either */
    SetDeviceEntry("NoSuchQueue,CUPS,CUPS:");
    EXPECT_EQ(GetPrinterDC(), 0);
}
