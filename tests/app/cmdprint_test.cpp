/*-----------------------------------------------------------------
   cmdprint_test.cpp -- quenlo --print, run as the user runs it: the
                        sheet by any of its names, the page it
                        writes, the printer's alignment and the font
                        chosen, and every error as one line on
                        standard error with exit status 2
  -----------------------------------------------------------------*/
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <cstring>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "common/pdfwords.h"
#include "common/testfiles.h"

namespace
{
    struct Ran
    {
        int status = -1;
        std::string out, err;
    };

    /* The program with these arguments, without a display, with the
       variables of env ("NAME=value ...") and under the command of
       wrap, if any. A watchdog ends a program that hangs (status 124);
       one ended by a signal has 128 and the signal as its status. */
    Ran Quenlo(const std::vector<std::string>& args, const std::string& env = "", const std::string& wrap = "")
    {
        std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + env + " timeout -k 10 120 " + wrap
                        + " " + Quote(QUENLO_BIN);
        for (const std::string& a : args)
            cmd.append(" ").append(Quote(a));
        cmd += " >out.txt 2>err.txt";
        Ran r;
        int s = std::system(cmd.c_str());
        r.status = WIFEXITED(s) ? WEXITSTATUS(s) : WIFSIGNALED(s) ? 128 + WTERMSIG(s) : -1;
        r.out = ReadWhole("out.txt");
        r.err = ReadWhole("err.txt");
        return r;
    }

    /* A label-set file of n positions of L lines, as the format has
       it: the line lengths as two-byte fields (one digit and a zero
       byte below 10), then the texts; a position without text is all
       zero counts. */
    std::string SetFile(int n, int L, const std::function<std::string(int p, int l)>& line)
    {
        std::string out;
        for (int p = 0; p < n; ++p)
        {
            std::vector<std::string> texts;
            for (int l = 0; l < L; ++l)
                texts.push_back(line(p, l));
            if (texts[0].empty())
            {
                out += Repeat(Bytes("0\0", 2), L);
                continue;
            }
            for (std::string& t : texts)
            {
                if (t.empty())
                    t.assign(1, ' ');
                size_t c = t.size();
                out += c < 10 ? std::string{ char('0' + c), '\0' } : std::string{ char('0' + c / 10), char('0' + c % 10) };
            }
            for (const std::string& t : texts)
                out += t;
        }
        return out;
    }

    std::string SetFileOf(short k)
    {
        return SetFile(NumPositions(k), NumFullSpaces[k],
                       [](int p, int l) { return std::string("P").append(std::to_string(p + 1)).append("L").append(std::to_string(l)); });
    }

    std::string Info(const std::string& pdf) { return Shell("pdfinfo " + Quote(pdf)); }

    /* A field of pdfinfo's answer, without the blanks before it. */
    std::string Field(const std::string& info, const std::string& name)
    {
        std::smatch m;
        if (!std::regex_search(info, m, std::regex("(^|\n)" + name + ": *([^\n]*)")))
            return "(no " + name + ")";
        return m[2];
    }

    /* xMin of the first word `word` of the PDF, in points */
    double XOf(const std::string& pdf, const std::string& word)
    {
        std::string html = Shell("pdftotext -bbox " + Quote(pdf) + " -");
        std::smatch m;
        std::regex re("<word xMin=\"([0-9.]+)\"[^>]*>" + word + "</word>");
        return std::regex_search(html, m, re) ? std::stod(m[1]) : -1;
    }

    mode_t ModeOf(const std::string& path)
    {
        struct stat st{};
        return lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
    }

    std::filesystem::path AlignmentIni()
    {
        return std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "quenlo" / "printers.ini";
    }

    struct CmdPrintTest : ::testing::Test
    {
        void SetUp() override
        {
            std::error_code ec;
            std::filesystem::remove(AlignmentIni(), ec);
            std::filesystem::remove("out.pdf", ec);
        }
    };
}

/* The sheet by its brand in any case, FUJIFILM as BASF, or by its
   two-letter code: the paper and orientation of that layout. */
TEST_F(CmdPrintTest, SheetByAnyOfItsNames)
{
    struct Case { const char* name; short layout; const char* size; const char* sheet; };
    const Case cases[] = {
        { "Quality Checked",  IndxQC,    "612 x 792 pts",  "QUALITY CHECKED" },
        { "qc",               IndxQC,    "612 x 792 pts",  "QUALITY CHECKED" },
        { "fujifilm",         IndxBASF,  "792 x 612 pts",  "BASF" },
        { "bF",               IndxBASF,  "792 x 612 pts",  "BASF" },
        { "3M",               Indx3M,    "612 x 1008 pts", "3M" },
        { "TM",               Indx3M,    "612 x 1008 pts", "3M" },
        { "BONUS (Verbatim)", IndxBONUS, "792 x 612 pts",  "BONUS (VERBATIM)" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteWhole("set.txt", SetFileOf(c.layout));
        std::filesystem::remove("out.pdf");
        Ran r = Quenlo({ "--print", "set.txt", "--sheet", c.name, "--pdf", "out.pdf" });
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, "");
        std::string info = Info("out.pdf");
        EXPECT_NE(info.find(c.size), std::string::npos) << info;
        /* the title names the set's file and the sheet */
        EXPECT_EQ(Field(info, "Title"), std::string("set.txt \xE2\x80\x94 ") + c.sheet);
        EXPECT_EQ(Field(info, "Creator"), "Quenlo 2.0");
        std::string text = Shell("pdftotext out.pdf -");
        EXPECT_NE(text.find("P1L0"), std::string::npos);
        EXPECT_NE(text.find(std::string("P").append(std::to_string(NumPositions(c.layout))).append("L").append(std::to_string(NumFullSpaces[c.layout] - 1))),
                  std::string::npos) << text;
    }
}

/* The PDF printer's alignment moves the page as in the window, and
   the family and variant asked for are the ones printed. */
TEST_F(CmdPrintTest, AlignmentAndFont)
{
    WriteWhole("set.txt", SetFileOf(IndxQC));
    Ran plain = Quenlo({ "--print", "set.txt", "--sheet", "QC", "--pdf", "plain.pdf" });
    ASSERT_EQ(plain.status, 0) << plain.err;
    std::string fonts = Shell("pdffonts plain.pdf");
    /* the first family of the printer font list, regular */
    EXPECT_EQ(fonts.find("Bold"), std::string::npos) << fonts;

    /* half an inch right: 36 points */
    std::filesystem::create_directories(AlignmentIni().parent_path());
    WriteWhole(AlignmentIni(), "[PDF file]\noffset_x=50\n");
    Ran moved = Quenlo({ "--print", "set.txt", "--sheet", "QC", "--pdf", "moved.pdf" });
    ASSERT_EQ(moved.status, 0) << moved.err;
    double x0 = XOf("plain.pdf", "P1L0"), x1 = XOf("moved.pdf", "P1L0");
    ASSERT_GT(x0, 0);
    EXPECT_NEAR(x1 - x0, 36.0, 0.1);

    Ran serif = Quenlo({ "--print", "set.txt", "--sheet", "QC", "--pdf", "serif.pdf",
                         "--font", "dejavu serif", "--bold", "--italic" });
    ASSERT_EQ(serif.status, 0) << serif.err;
    fonts = Shell("pdffonts serif.pdf");
    EXPECT_NE(fonts.find("DejaVuSerif-BoldItalic"), std::string::npos) << fonts;
}

/* Every error: one line on standard error that names what is at
   fault, exit status 2, and no page written. */
TEST_F(CmdPrintTest, EveryErrorIsOneLineAndStatusTwo)
{
    WriteWhole("good.txt", SetFileOf(IndxQC));
    /* shorter than the six labels of the layout need */
    WriteWhole("short.txt", SetFileOf(IndxQC).substr(0, 40));
    /* a count field that is not a number */
    std::string bad = SetFileOf(IndxQC);
    bad[0] = 'x';
    WriteWhole("bad.txt", bad);
    /* label 3, line 2 too wide at every size tried */
    WriteWhole("long.txt", SetFile(6, 8, [](int p, int l) { return p == 2 && l == 2 ? std::string(42, 'W') : std::string("x"); }));
    std::filesystem::create_directories("readonly");
    std::filesystem::permissions("readonly", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    bool root = geteuid() == 0;

    struct Case { std::vector<std::string> args; std::vector<std::string> said; };
    std::vector<Case> cases = {
        { { "--print", "missing.txt", "--sheet", "QC", "--pdf", "out.pdf" },
          { "'missing.txt'", "No such file or directory" } },
        { { "--print", "short.txt", "--sheet", "QC", "--pdf", "out.pdf" },
          { "'short.txt'", "damaged" } },
        { { "--print", "bad.txt", "--sheet", "QC", "--pdf", "out.pdf" },
          { "'bad.txt'", "damaged" } },
        { { "--print", "good.txt", "--sheet", "Acme", "--pdf", "out.pdf" },
          { "unknown sheet 'Acme'", "Quality Checked (QC)" } },
        { { "--print", "good.txt", "--sheet", "QC", "--printer", "NoSuchQueue" },
          { "unknown printer 'NoSuchQueue'" } },
        { { "--print", "long.txt", "--sheet", "QC", "--pdf", "out.pdf" },
          { "'long.txt'", "Your labels can't be printed. At least 1 line is too long." } },
        { { "--print", "good.txt", "--sheet", "QC", "--pdf", "no/such/folder/out.pdf" },
          { "cannot write PDF file", "no/such/folder/out.pdf" } },
        { { "--print", "good.txt", "--sheet", "QC", "--pdf", "out.pdf", "--font", "DejaVu Sanz" },
          { "no printer font 'DejaVu Sanz'", "the closest are DejaVu Sans" } },
        { { "--print", "good.txt", "--pdf", "out.pdf" },
          { "--sheet NAME" } },
        { { "--print", "--sheet", "QC", "--pdf", "out.pdf" },
          { "label set file" } },
        { { "--print", "good.txt", "--sheet", "QC", "--pdf", "out.pdf", "--printer", "Office" },
          { "--printer and --pdf" } },
        { { "--print", "good.txt", "--sheet", "QC", "--pdf", "out.pdf", "--copies", "2" },
          { "unknown option '--copies'" } },
    };
    if (!root)
        cases.push_back({ { "--print", "good.txt", "--sheet", "QC", "--pdf", "readonly/out.pdf" },
                          { "cannot write PDF file", "readonly/out.pdf" } });
    for (const Case& c : cases)
    {
        std::string line;
        for (const std::string& a : c.args)
            line += a + " ";
        SCOPED_TRACE(line);
        Ran r = Quenlo(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        ASSERT_FALSE(r.err.empty());
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        EXPECT_EQ(r.err.rfind("quenlo: ", 0), 0u) << r.err;
        for (const std::string& s : c.said)
            EXPECT_NE(r.err.find(s), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists("out.pdf"));
        EXPECT_FALSE(std::filesystem::exists("readonly/out.pdf"));
    }
    std::filesystem::permissions("readonly", std::filesystem::perms::owner_all);
}

/* Without --printer or --pdf the default printer of win.ini prints,
   its device entry read whole: a PDF port that holds blanks, or one
   far longer than 79 characters, is the file written, and nothing is
   written at the place where a blank or the 80th byte would cut it. */
TEST_F(CmdPrintTest, DefaultPrinterOfWinIniIsReadWhole)
{
    WriteWhole("set.txt", SetFileOf(IndxQC));
    const std::filesystem::path here = std::filesystem::current_path();
    const std::filesystem::path ini = std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "quenlo" / "win.ini";
    std::filesystem::create_directories(ini.parent_path());
    struct Case { std::string folder, file; };
    const Case cases[] = {
        { "my dir", "labels.pdf" },
        { "a folder of the user's own/with diskette labels of the old machine/kept by year", "1994 backup.pdf" },
        { std::string(120, 'f'), "labels.pdf" },
    };
    for (const Case& c : cases)
    {
        const std::filesystem::path dir = here / c.folder, pdf = dir / c.file;
        const std::string entry = "PDF file,PDF," + pdf.string();
        SCOPED_TRACE(entry);
        std::filesystem::create_directories(dir);
        WriteWhole(ini, "[windows]\ndevice=" + entry + " , more\n");
        Ran r = Quenlo({ "--print", "set.txt", "--sheet", "QC" });
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_NE(Info(pdf.string()).find("612 x 792 pts"), std::string::npos) << "no page at " << pdf;
        /* where strtok or an 80-byte copy would have ended the path */
        const size_t blank = pdf.string().find(' ', here.string().size());
        if (blank != std::string::npos)
        {
            EXPECT_FALSE(std::filesystem::is_regular_file(pdf.string().substr(0, blank)));
        }
        if (entry.size() > 79)
        {
            EXPECT_FALSE(std::filesystem::is_regular_file(entry.substr(13, 79 - 13)));
        }
        std::filesystem::remove_all(here / c.folder.substr(0, c.folder.find('/')));
    }
    std::filesystem::remove(ini);
}

/* A --pdf path that names no regular file is refused before anything
   is written, in one line saying what it is, and left as it was: a
   folder, a FIFO (the job neither waits for a reader nor reads it
   back), a character device like /dev/null (made with mknod where
   the test may: as root), a symbolic link to nothing. */
TEST_F(CmdPrintTest, APdfPathThatIsNoRegularFileIsRefused)
{
    WriteWhole("good.txt", SetFileOf(IndxQC));
    const std::filesystem::path here = std::filesystem::current_path() / "targets";
    std::filesystem::remove_all(here);
    std::filesystem::create_directories(here);
    struct Case { const char* name; const char* said; std::function<bool(const std::string&)> make; };
    const Case cases[] = {
        { "folder.pdf", "the file is a folder, not a regular file",
          [](const std::string& p) { return mkdir(p.c_str(), 0755) == 0; } },
        { "fifo.pdf", "the file is a FIFO (named pipe), not a regular file",
          [](const std::string& p) { return mkfifo(p.c_str(), 0644) == 0; } },
        { "null.pdf", "the file is a character device, not a regular file",
          [](const std::string& p) { return mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; } },
        { "dangling.pdf", "the file is a symbolic link to nothing",
          [](const std::string& p) { return symlink("nowhere/x.pdf", p.c_str()) == 0; } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string target = (here / c.name).string();
        if (!c.make(target))
        {
            std::cout << "not tried: " << c.name << " cannot be made here (" << std::strerror(errno)
                      << "; a device node needs root)\n";
            continue;
        }
        mode_t before = ModeOf(target);
        Ran r = Quenlo({ "--print", "good.txt", "--sheet", "QC", "--pdf", target });
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "quenlo: cannot write PDF file '" + target + "': " + c.said + "\n");
        EXPECT_EQ(ModeOf(target), before) << "the target was changed";
        EXPECT_TRUE(Leftovers(here).empty());
    }
}

/* A job stopped by SIGINT, SIGTERM or SIGHUP in the middle of writing
   its PDF (the signal comes from a preloaded write that has written
   half its bytes) ends as the signal ends it, leaves no temporary
   file and keeps the PDF that was there; so does a job on a full
   disk (a file-size limit, SIGXFSZ ignored), which fails saying so. */
TEST_F(CmdPrintTest, AStoppedOrFailedJobKeepsThePdfThatWasThere)
{
    WriteWhole("good.txt", SetFileOf(IndxQC));
    const std::filesystem::path here = std::filesystem::current_path();
    const std::vector<std::string> args = { "--print", "good.txt", "--sheet", "QC", "--pdf", "out.pdf" };
    ASSERT_EQ(Quenlo(args).status, 0);
    ASSERT_EQ(chmod("out.pdf", 0640), 0);
    const std::string good = ReadWhole("out.pdf");
    ASSERT_GT(good.size(), 2048u);

    for (int sig : { SIGINT, SIGTERM, SIGHUP })
    {
        SCOPED_TRACE(strsignal(sig));
        /* preloaded into the program alone, not into the watchdog */
        Ran r = Quenlo(args, "", "env LD_PRELOAD=" + Quote(RAISE_SHIM) + " QUENLO_TEST_RAISE=" + std::to_string(sig));
        EXPECT_EQ(r.status, 128 + sig) << r.err;
        EXPECT_TRUE(ReadWhole("out.pdf") == good) << "the PDF that was there changed";
        EXPECT_TRUE(Leftovers(here).empty());
    }

    Ran full = Quenlo(args, "", "sh -c 'trap \"\" XFSZ; ulimit -f 2; exec \"$@\"' sh");
    EXPECT_EQ(full.status, 2);
    EXPECT_EQ(full.err, "quenlo: cannot write PDF file '" + (here / "out.pdf").string()
                        + "': the file could not be written whole (is the disk full?)\n");
    EXPECT_TRUE(ReadWhole("out.pdf") == good) << "the PDF that was there changed";
    EXPECT_EQ(ModeOf("out.pdf") & 07777, 0640u);
    EXPECT_TRUE(Leftovers(here).empty());
}

/* Twenty jobs at once writing one path all succeed, and what is left
   is one whole PDF and no temporary file: each job writes a file of
   its own and renames it into place. */
TEST_F(CmdPrintTest, JobsAtOnceOnOnePathLeaveOneWholePdf)
{
    WriteWhole("set.txt", SetFileOf(IndxQC));
    std::string jobs;
    for (int k = 0; k < 20; ++k)
        jobs += "(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout -k 10 120 " + Quote(QUENLO_BIN)
              + " --print set.txt --sheet QC --pdf out.pdf 2>>err.txt; echo $? >>status.txt) & ";
    std::filesystem::remove("status.txt");
    std::filesystem::remove("err.txt");
    ASSERT_EQ(std::system(("sh -c " + Quote(jobs + "wait")).c_str()), 0);
    EXPECT_EQ(ReadWhole("status.txt"), Repeat("0\n", 20));
    EXPECT_EQ(ReadWhole("err.txt"), "");
    EXPECT_NE(Shell("pdftotext out.pdf -").find("P6L7"), std::string::npos);
    EXPECT_TRUE(Leftovers(std::filesystem::current_path()).empty());
}

/* A PDF job asks no print server anything: with CUPS_SERVER naming a
   server that takes the connection and never answers, the PDF is
   written all the same (the watchdog ends a job that waits). */
TEST_F(CmdPrintTest, APdfJobAsksNoPrintServer)
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(listen(fd, 64), 0);
    socklen_t len = sizeof addr;
    ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    const std::string server = "127.0.0.1:" + std::to_string(ntohs(addr.sin_port));

    WriteWhole("set.txt", SetFileOf(IndxQC));
    Ran r = Quenlo({ "--print", "set.txt", "--sheet", "QC", "--pdf", "out.pdf" }, "-u PRINTER CUPS_SERVER=" + server);
    close(fd);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(Shell("pdftotext out.pdf -").find("P1L0"), std::string::npos);
}

/* --help names the option and what it needs. */
TEST_F(CmdPrintTest, HelpListsPrint)
{
    Ran r = Quenlo({ "--help" });
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("--print SETFILE --sheet NAME [--printer QUEUE | --pdf FILE] [--font FAMILY] [--bold] [--italic]"),
              std::string::npos) << r.out;
}

/* The sheets of today and one of the user's own by the command line:
   the page of each sheet's paper (Qt writes whole points: letter 612
   x 792, A4 595 x 842, the user's 100 x 150 mm = 283.46 x 425.20 as
   283 x 425) and the first label's first upright line where the
   sheet puts it (mm from the paper's corner, worked by hand in
   print/todayplaces.h: 5196 5.715 across, its cell ending 12.7 +
   7.6835 = 20.3835 down; L7666 25.89, 18.5 + 8.405 = 26.905; the
   user's line 1 at 7.54, 10 + 27.875 = 37.875). */
TEST_F(CmdPrintTest, SheetsOfTodayAndOfTheUsersOwn)
{
    const std::filesystem::path data = std::filesystem::current_path() / "data";
    std::filesystem::create_directories(data / "quenlo" / "sheets");
    WriteWhole(data / "quenlo" / "sheets" / "mine.sheet",
               "[Sheet]\nname = My own diskette labels\ncode = Mine\npaper = 100mm x 150mm\ncolumns = 1\nrows = 2\n"
               "label = 90mm x 54.415mm\nfirst = 5mm, 10mm\npitch = 95mm, 70mm\nlines = 4\nstrip = top 0.5in\nturned = 1\n");
    struct Case { const char* sheet; int positions, lines; double width, height; const char* word; double x, bottom; };
    const Case cases[] = {
        { "5196",                  9,  11, 612, 792, "P1L0", 5.715, 20.3835 },
        { "J8666",                 10, 8,  595, 842, "P1L0", 25.89, 26.905 },
        { "my own diskette labels", 2, 4,  283, 425, "P1L1", 7.54,  37.875 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sheet);
        WriteWhole("set.txt", SetFile(c.positions, c.lines, [](int p, int l) {
            return std::string("P").append(std::to_string(p + 1)).append("L").append(std::to_string(l));
        }));
        std::filesystem::remove("out.pdf");
        Ran r = Quenlo({ "--print", "set.txt", "--sheet", c.sheet, "--pdf", "out.pdf" }, "XDG_DATA_HOME=" + Quote(data.string()));
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        std::smatch m;
        std::string info = Info("out.pdf");
        ASSERT_TRUE(std::regex_search(info, m, std::regex("Page size: +([0-9.]+) x ([0-9.]+) pts"))) << info;
        EXPECT_NEAR(std::stod(m[1]), c.width, 0.01);
        EXPECT_NEAR(std::stod(m[2]), c.height, 0.01);
        auto words = Words("out.pdf");
        ASSERT_EQ(words.count(c.word), 1u);
        const Box b = words.find(c.word)->second;
        EXPECT_NEAR(b.xMin * 25.4 / 72, c.x, 0.1);
        EXPECT_NEAR(b.yMax * 25.4 / 72, c.bottom, 0.1);
        EXPECT_EQ(words.size(), static_cast<size_t>(c.positions * c.lines));
    }
}
