/*-----------------------------------------------------------------
   cmdline_test.cpp -- what the command line writes, run as the user
                       runs it: an error is one line on standard
                       error whatever the arguments hold, a set file
                       that is no file says what it is, Qt's own
                       notes stay off the terminal, and an answer
                       that cannot be written is an error
  -----------------------------------------------------------------*/
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/sysmacros.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/testfiles.h"

namespace fs = std::filesystem;

namespace
{
    struct Ran
    {
        int status = -1;       /* the exit status; -1 when a signal ended it */
        std::string out, err;
    };

    /* The program with these arguments and this environment before
       it (shell words), without a display; its standard output goes
       to `to` (a shell redirection) or into out. */
    Ran Quenlo(const std::vector<std::string>& args, const std::string& env = "",
               const std::string& to = ">out.txt")
    {
        std::string cmd = "ulimit -c 0; env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE -u QUENLO_DEBUG "
                        + env + " " + Quote(QUENLO_BIN);
        for (const std::string& a : args)
            cmd += " " + Quote(a);
        cmd += " " + to + " 2>err.txt";
        std::error_code ec;
        fs::remove("out.txt", ec);
        Ran r;
        int s = std::system(cmd.c_str());
        r.status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
        r.out = ReadWhole("out.txt");
        r.err = ReadWhole("err.txt");
        return r;
    }

    /* The set file argument of a print that cannot be read. */
    std::vector<std::string> PrintOf(const std::string& set)
    {
        return { "--print", set, "--sheet", "QC", "--pdf", "out.pdf" };
    }

    bool HasControlBytes(const std::string& s)
    {
        for (char c : s)
            if ((unsigned char)c < 0x20 || c == 0x7F)
                return true;
        return false;
    }
}

/* Whatever bytes the arguments hold, an error is one line: a control
   character (line feed, ESC, tab, DEL) is one "?", and every other
   byte, UTF-8 included, stays as it was typed. */
TEST(CommandLine, AnErrorLineShowsControlCharactersAsQuestionMarks)
{
    struct Case { std::vector<std::string> args; std::string said; };
    const Case cases[] = {
        { PrintOf("a\nb\x1b[2J.txt"),
          "quenlo: 'a?b?[2J.txt': No such file or directory\n" },
        { PrintOf("\xe6\x97\xa5\xe6\x9c\xac.img"),
          "quenlo: '\xe6\x97\xa5\xe6\x9c\xac.img': No such file or directory\n" },
        { PrintOf("caf\xc3\xa9\t\x7f.txt"),
          "quenlo: 'caf\xc3\xa9??.txt': No such file or directory\n" },
        { { "--print", "set.txt", "--sheet", "Q\nC\r" },
          "quenlo: unknown sheet 'Q?C?'" },
        { { "--colour\n\x1b]0;x\x07" },
          "quenlo: unknown option '--colour??]0;x?'" },
        { { "--disk-info", "no\nsuch\x1b.img" },
          "quenlo: no?such?.img: " },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.said);
        Ran r = Quenlo(c.args);
        EXPECT_EQ(r.status, 2);
        ASSERT_FALSE(r.err.empty());
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        EXPECT_FALSE(HasControlBytes(r.err.substr(0, r.err.size() - 1))) << r.err;
        EXPECT_EQ(r.err.compare(0, c.said.size(), c.said), 0) << r.err;
    }
}

/* A set file that is a folder, a FIFO, a device or a socket is not
   "missing": the line says what it is, and nothing is printed (a FIFO
   that is read would hold the program for good). */
TEST(CommandLine, ASetFileThatIsNoFileSaysWhatItIs)
{
    fs::create_directories("sets");
    fs::create_directory_symlink("sets", "link-to-sets");
    ASSERT_EQ(mkfifo("pipe.txt", 0600), 0) << std::strerror(errno);

    int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un addr = {};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, "socket.txt");
    ASSERT_EQ(bind(sock, (sockaddr*)&addr, sizeof addr), 0) << std::strerror(errno);

    struct Case { std::string path; std::string what; };
    std::vector<Case> cases = {
        { "sets",         "is a folder" },
        { "link-to-sets", "is a folder" },
        { "pipe.txt",     "is a FIFO" },
        { "/dev/null",    "is a device" },
        { "socket.txt",   "is a socket" },
    };
    /* a device node of our own, where this user may make one */
    if (mknod("device.txt", S_IFCHR | 0600, makedev(1, 3)) == 0)
        cases.push_back({ "device.txt", "is a device" });
    else
        std::printf("no device node of our own (%s): /dev/null stands for the devices\n", std::strerror(errno));

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        Ran r = Quenlo(PrintOf(c.path));
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "quenlo: '" + c.path + "': " + c.what + "\n");
        EXPECT_FALSE(fs::exists("out.pdf"));
    }
    close(sock);
}

/* Qt's notes about the runtime folder (one it cannot make, one with
   the wrong permissions, another user's) never stand beside the program's own line;
   with QUENLO_DEBUG they are written, which shows they were there. */
TEST(CommandLine, QtsOwnNotesStayOffStandardErrorUnlessDebugging)
{
    WriteWhole("plain-file", "x");
    fs::create_directories("open-runtime");
    fs::permissions("open-runtime", fs::perms::all);
    const std::string here = fs::current_path().string();
    std::vector<std::string> folders = {
        here + "/plain-file/runtime",     /* cannot be made */
        here + "/open-runtime",           /* 0777: Qt wants 0700 */
    };
    /* another user's, where this user may give a folder away */
    fs::create_directories("their-runtime");
    fs::permissions("their-runtime", fs::perms::owner_all);
    if (chown("their-runtime", 65534, 65534) == 0)
        folders.push_back(here + "/their-runtime");
    else
        std::printf("no folder of another user (%s): the other notes stand for it\n", std::strerror(errno));
    const std::string line = "quenlo: 'missing.txt': No such file or directory\n";
    for (const std::string& folder : folders)
    {
        SCOPED_TRACE(folder);
        const std::string runtime = "XDG_RUNTIME_DIR=" + Quote(folder);
        Ran quiet = Quenlo(PrintOf("missing.txt"), runtime);
        EXPECT_EQ(quiet.status, 2);
        EXPECT_EQ(quiet.err, line);

        Ran debug = Quenlo(PrintOf("missing.txt"), runtime + " QUENLO_DEBUG=1");
        EXPECT_EQ(debug.status, 2);
        EXPECT_NE(debug.err.find("runtime directory"), std::string::npos) << debug.err;
        EXPECT_NE(debug.err.find(line), std::string::npos) << debug.err;
    }
}

/* The window cannot open without a display: Qt's fatal message and
   the platform plug-in's reason still reach the terminal. */
TEST(CommandLine, AStartWithoutADisplaySaysWhy)
{
    Ran r = Quenlo({});
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("could not connect to display"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("no Qt platform plugin could be initialized"), std::string::npos) << r.err;
}

/* An answer that cannot be written (a full disk, a closed output) is
   one line and status 2; written to a file, the same answers are
   whole with status 0. */
TEST(CommandLine, AnAnswerThatCannotBeWrittenIsAnError)
{
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full here to stand for a full disk";
    fs::create_directories("folder");
    for (int i = 0; i < 300; i++)   /* more than one buffer of lines */
        WriteWhole("folder/file-" + std::to_string(i) + ".txt", "x");

    const std::vector<std::string> answers[] = {
        { "--help" }, { "--version" }, { "--disk-info", "folder" },
    };
    struct Target { std::string to; std::string err; };
    const Target targets[] = {
        { ">/dev/full", "quenlo: cannot write the output: No space left on device\n" },
        { ">&-",        "quenlo: cannot write the output: Bad file descriptor\n" },
    };
    for (const auto& args : answers)
    {
        SCOPED_TRACE(args[0]);
        Ran whole = Quenlo(args);
        EXPECT_EQ(whole.status, 0);
        EXPECT_EQ(whole.err, "");
        EXPECT_FALSE(whole.out.empty());
        for (const Target& t : targets)
        {
            SCOPED_TRACE(t.to);
            Ran r = Quenlo(args, "", t.to);
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.err, t.err);
        }
    }
}
