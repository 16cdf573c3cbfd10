/*-----------------------------------------------------------------
   printserver_test.cpp -- a print server that takes the connection
                           and never answers: the layer's own request
                           finds it silent within its deadline, CUPS
                           is not asked, the command line says so in
                           one line and the Print dialog offers the
                           PDF printer alone, saying why

   The servers are the test's own listeners on loopback ports (and
   one on a socket of its own), given as CUPS_SERVER; a real cupsd is
   print_cups_test's. A watchdog ends the whole test, saying so,
   should anything wait for good.
  -----------------------------------------------------------------*/
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "labels/labelfiles.h"
#include "printhelp.h"
#include "common/testfiles.h"

using namespace printhelp;

namespace
{
    /* What a listener does with each connection it takes. */
    enum class Manner { Silent, CloseAtOnce, AnswerHttp };

    /* A server of the test's own, on 127.0.0.1 or on a socket path,
       taking every connection in a thread of its own. */
    struct Listener
    {
        int fd = -1;
        std::string name;   /* as CUPS_SERVER gives it */
        Manner manner;
        std::thread thread;
        std::atomic<bool> stop{ false };
        std::vector<int> held;

        Listener(Manner m, const std::string& socketPath = {}) : manner(m)
        {
            if (socketPath.empty())
            {
                fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
                sockaddr_in a{};
                a.sin_family = AF_INET;
                a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                socklen_t len = sizeof a;
                if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0
                    || getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
                    return;
                name = "127.0.0.1:" + std::to_string(ntohs(a.sin_port));
            }
            else
            {
                fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
                sockaddr_un a{};
                a.sun_family = AF_UNIX;
                std::snprintf(a.sun_path, sizeof a.sun_path, "%s", socketPath.c_str());
                unlink(socketPath.c_str());
                if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
                    return;
                name = socketPath;
            }
            if (listen(fd, 64) != 0)
            {
                name.clear();
                return;
            }
            thread = std::thread([this] { Serve(); });
        }

        void Serve()
        {
            while (!stop)
            {
                pollfd p{ fd, POLLIN, 0 };
                if (poll(&p, 1, 50) != 1)
                    continue;
                int c = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
                if (c < 0)
                    continue;
                if (manner == Manner::Silent)
                {
                    held.push_back(c);   /* taken, never read, never answered */
                    continue;
                }
                if (manner == Manner::AnswerHttp)
                {
                    char buf[512];
                    pollfd q{ c, POLLIN, 0 };
                    if (poll(&q, 1, 1000) == 1 && recv(c, buf, sizeof buf, 0) > 0)
                    {
                        const char answer[] = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
                        (void)send(c, answer, sizeof answer - 1, MSG_NOSIGNAL);
                    }
                }
                close(c);
            }
        }

        ~Listener()
        {
            stop = true;
            if (thread.joinable())
                thread.join();
            for (int c : held)
                close(c);
            if (fd >= 0)
                close(fd);
            if (!name.empty() && name[0] == '/')
                unlink(name.c_str());
        }
    };

    /* A port on loopback where nothing listens. */
    std::string RefusingPort()
    {
        int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
        close(s);
        return "127.0.0.1:" + std::to_string(ntohs(a.sin_port));
    }

    Listener* silent = nullptr;

    /* Whatever waits for good ends the test here, saying so. */
    void Watchdog(int)
    {
        const char said[] = "printserver_test: still waiting after 240 s: something asked the silent server\n";
        (void)write(2, said, sizeof said - 1);
        _exit(3);
    }

    struct PrintServerTest : ::testing::Test
    {
        HWND owner = 0;

        static void SetUpTestSuite()
        {
            signal(SIGALRM, Watchdog);
            alarm(240);
            /* before anything in this process asks CUPS */
            silent = new Listener(Manner::Silent);
            /* the PDF printer's default file is in the home folder */
            std::filesystem::create_directories("home");
            setenv("HOME", std::filesystem::absolute("home").c_str(), 1);
            setenv("CUPS_SERVER", silent->name.c_str(), 1);
            unsetenv("PRINTER");
            unsetenv("LPDEST");
        }

        static void TearDownTestSuite()
        {
            delete silent;
            silent = nullptr;
            alarm(0);
        }

        void SetUp() override
        {
            ASSERT_FALSE(silent->name.empty()) << "no loopback listener could be made";
            setenv("CUPS_SERVER", silent->name.c_str(), 1);
            RemoveWinIni();
            OneFont("DejaVu Sans");
            owner = MakeOwner();
        }

        void TearDown() override
        {
            DestroyWindow(owner);
            ReleaseLabelStore();
            RemoveWinIni();
            TestPump();
        }
    };

    std::string Silence(const std::string& server)
    {
        return "the print server does not answer (" + server + ")";
    }
}

/* The layer's request decides by the server's answer, whatever kind
   of server it is and wherever it is named: a listener that takes the
   connection and says nothing, on a port or on a socket, named by
   CUPS_SERVER, by the user's client.conf, as the local socket, or as
   this machine's IPP port, is silent; nothing listening, a connection closed without a
   word, or any HTTP answer is not (and then the default printer is
   found as before: the PDF printer, CUPS having no default to
   give). */
TEST_F(PrintServerTest, TheRequestFindsASilentServer)
{
    const std::filesystem::path here = std::filesystem::current_path();
    Listener silentSocket(Manner::Silent, (here / "cups.sock").string()), closing(Manner::CloseAtOnce),
             http(Manner::AnswerHttp);
    ASSERT_FALSE(silentSocket.name.empty() || closing.name.empty() || http.name.empty());
    const std::string silentPort = silent->name.substr(silent->name.find(':') + 1);
    const std::string refusing = RefusingPort();
    /* where no server is named: no client.conf, no local socket */
    const std::filesystem::path home = std::getenv("HOME"), clientConf = home / ".cups" / "client.conf";
    setenv("CUPS_SERVERROOT", here.c_str(), 1);
    const std::string noSocket = (here / "no-such.sock").string();

    struct Case { std::string cupsServer, clientConf, localSocket, ippPort; bool silent; std::string named; };
    const Case cases[] = {
        { silent->name,      "",           noSocket,          "",                  true,  silent->name },
        { silentSocket.name, "",           noSocket,          "",                  true,  silentSocket.name },
        { "",                silent->name, noSocket,          "",                  true,  silent->name },
        { "",                "",           silentSocket.name, "",                  true,  silentSocket.name },
        { "",                "",           noSocket,          silentPort,          true,  "localhost:" + silentPort },
        { refusing,          "",           noSocket,          "",                  false, "" },
        { closing.name,      "",           noSocket,          "",                  false, "" },
        { http.name,         "",           noSocket,          "",                  false, "" },
        { "",                "",           noSocket,          refusing.substr(10), false, "" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("CUPS_SERVER=" + c.cupsServer + " client.conf " + c.clientConf + " socket " + c.localSocket
                     + " IPP_PORT=" + c.ippPort);
        setenv("QUENLO_CUPS_SOCKET", c.localSocket.c_str(), 1);
        if (c.cupsServer.empty())
            unsetenv("CUPS_SERVER");
        else
            setenv("CUPS_SERVER", c.cupsServer.c_str(), 1);
        std::filesystem::remove(clientConf);
        if (!c.clientConf.empty())
        {
            std::filesystem::create_directories(clientConf.parent_path());
            WriteWhole(clientConf, "# the server\nServerName " + c.clientConf + "\n");
        }
        setenv("IPP_PORT", c.ippPort.c_str(), 1);
        std::string entry = DefaultDeviceEntry();
        char why[160] = "stale";
        EXPECT_EQ(PrintServerSilent(why, sizeof why), c.silent ? TRUE : FALSE);
        EXPECT_EQ(why, c.silent ? Silence(c.named) : std::string());
        std::string device, driver, port;
        ASSERT_TRUE(SplitDeviceEntry(entry.c_str(), &device, &driver, &port)) << entry;
        EXPECT_EQ(driver, "PDF");
    }
    std::filesystem::remove(clientConf);
    for (const char* name : { "CUPS_SERVERROOT", "QUENLO_CUPS_SOCKET", "IPP_PORT" })
        unsetenv(name);
}

/* A queue on a silent server is no printer, and the reason is the
   server: no device context, for the font list or for a job. */
TEST_F(PrintServerTest, NoQueueOnASilentServer)
{
    SetDeviceEntry("Office,CUPS,CUPS:");
    EXPECT_EQ(GetPrinterDC(), 0);
    char why[160] = {};
    GetPrintFailure(why, sizeof why);
    EXPECT_EQ(std::string(why), Silence(silent->name));
}

/* The Print dialog opens on the PDF printer, the only one it offers,
   and says that the print server does not answer, whichever printer
   is the default: none named (CUPS would have given it), a CUPS queue
   named in win.ini, or the PDF printer itself. Accepted, the sheet is
   printed to the file. */
TEST_F(PrintServerTest, PrintDialogOffersThePdfPrinter)
{
    const std::string named = (std::filesystem::current_path() / "named sheet.pdf").string();
    struct Case { const char* entry; std::string file; };
    const Case cases[] = {
        { nullptr,                    "" },
        { "Office,CUPS,CUPS:",        "" },
        { "PDF file,PDF,",            named },
    };
    FillSheet(IndxQC, [](int p, int l) -> const char* { return p == 0 && l == 0 ? "UNANSWERED" : nullptr; });
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.entry ? c.entry : "no win.ini");
        RemoveWinIni();
        if (c.entry)
            SetDeviceEntry(c.entry + c.file);
        const std::string pdf = (std::filesystem::current_path() / "printed.pdf").string();
        std::filesystem::remove(pdf);
        TestPrintDialogView view;
        TestAnswerPrintDialog(true, &view, {}, pdf);
        EXPECT_EQ(PrintPage(owner, IndxQC), 1);
        ASSERT_TRUE(view.seen);
        EXPECT_EQ(view.printers.size(), 1u);
        EXPECT_NE(view.printer.find("PDF"), std::string::npos) << view.printer;
        if (!c.file.empty())
        {
            EXPECT_EQ(view.file, c.file);
        }
        EXPECT_NE(view.note.find("The print server does not answer (" + silent->name + ")"), std::string::npos)
            << view.note;
        EXPECT_NE(Shell("pdftotext '" + pdf + "' -").find("UNANSWERED"), std::string::npos);
    }
}

/* On the command line a queue on the silent server, named or the
   default, is one line naming the server and status 2; no page. */
TEST_F(PrintServerTest, CommandLineSaysTheServerDoesNotAnswer)
{
    FillSheet(Indx3M, [](int p, int) -> const char* { return p == 0 ? "unanswered" : nullptr; });
    ASSERT_TRUE(WriteLabelSetFile("set.txt"));
    struct Case { const char* entry; const char* args; };
    const Case cases[] = {
        { nullptr,                "--printer foo" },
        { nullptr,                "" },
        { "Office,CUPS,CUPS:",    "" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.entry ? c.entry : "no win.ini") + " / " + c.args);
        RemoveWinIni();
        if (c.entry)
            SetDeviceEntry(c.entry);
        std::string cmd = std::string("env -u DISPLAY -u QT_QPA_PLATFORM timeout 120 '") + QUENLO_BIN
                        + "' --print set.txt --sheet 3M " + c.args + " >out.txt 2>err.txt";
        int s = std::system(cmd.c_str());
        EXPECT_EQ(WIFEXITED(s) ? WEXITSTATUS(s) : -1, 2);
        EXPECT_EQ(ReadWhole("err.txt"), "quenlo: " + Silence(silent->name) + "\n");
        EXPECT_EQ(ReadWhole("out.txt"), "");
        for (const char* pdf : { "labels.pdf", "home/labels.pdf", "home/Documents/labels.pdf" })
            EXPECT_FALSE(std::filesystem::exists(pdf)) << pdf;
    }
}
