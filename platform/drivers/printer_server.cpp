/*-----------------------------------------------------------------
   printer_server.cpp -- the print server asked by the layer itself,
                         with a deadline, before CUPS is asked
                         anything

   The CUPS library gives its calls no deadline: a server that takes
   the connection and never answers keeps Qt's first question (the
   queues, the default destination, a queue's settings) waiting for
   good, or for a minute at each step. So before CUPS is asked, the
   layer sends the server a request of its own (an HTTP OPTIONS,
   which a CUPS server answers at once) and waits at most 3 s for the
   answer's first line. The server is the one the CUPS library talks
   to: CUPS_SERVER, else the ServerName of the user's client.conf or
   of the one under CUPS_SERVERROOT (/etc/cups), else the local
   scheduler's socket (QUENLO_CUPS_SOCKET names another), else this
   machine's IPP port (IPP_PORT, else 631).

   The verdict is kept for a few seconds, so that the many questions
   of one set-up, one dialog or one command cost one request; a
   server named otherwise meanwhile is asked afresh. While the server
   is found silent, the CUPS library itself is kept away from it.
  -----------------------------------------------------------------*/
#include <QBoxLayout>
#include <QLabel>
#include <QPrintDialog>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "printer.h"

namespace layer
{
    using Clock = std::chrono::steady_clock;

    constexpr auto AnswerDeadline = std::chrono::seconds(3);
    constexpr auto VerdictKept = std::chrono::seconds(5);

    /* Where the server is: a socket's path, or a host and port. */
    struct ServerPlace
    {
        std::string socketPath;
        std::string host;
        std::string port;
        std::string name;   /* as the user is told it */
    };

    static int IppPort()
    {
        const char* text = std::getenv("IPP_PORT");
        return text && std::atoi(text) > 0 ? std::atoi(text) : 631;
    }

    /* A server named as CUPS names one: "/path" (a socket), "host",
       "host:port", "[v6 address]:port", any "/version=…" after it
       left off. */
    static ServerPlace PlaceOf(std::string name)
    {
        ServerPlace s;
        if (name[0] == '/')
        {
            s.socketPath = s.name = name;
            return s;
        }
        size_t slash = name.find('/');
        if (slash != std::string::npos)
            name.erase(slash);
        s.port = std::to_string(IppPort());
        if (name[0] == '[')
        {
            size_t close = name.find(']');
            s.host = name.substr(1, close == std::string::npos ? std::string::npos : close - 1);
            if (close != std::string::npos && close + 1 < name.size() && name[close + 1] == ':')
                s.port = name.substr(close + 2);
        }
        else
        {
            size_t colon = name.find(':');
            s.host = name.substr(0, colon);
            if (colon != std::string::npos && name.find(':', colon + 1) == std::string::npos)
                s.port = name.substr(colon + 1);
            else if (colon != std::string::npos)
                s.host = name;   /* a bare IPv6 address */
        }
        s.name = (s.host.find(':') != std::string::npos ? "[" + s.host + "]" : s.host) + ":" + s.port;
        return s;
    }

    /* The ServerName of a client.conf, when it has one. */
    static std::string ClientConfServer(const std::string& path)
    {
        std::string text;
        ReadTextFile(path.c_str(), text, 1 << 16);
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line))
        {
            size_t b = line.find_first_not_of(" \t");
            if (b == std::string::npos || line.compare(b, 10, "ServerName") != 0)
                continue;
            size_t v = line.find_first_not_of(" \t", b + 10);
            if (v == std::string::npos || v == b + 10)
                continue;
            size_t e = line.find_last_not_of(" \t\r");
            return line.substr(v, e + 1 - v);
        }
        return {};
    }

    static ServerPlace FindServer()
    {
        const char* server = std::getenv("CUPS_SERVER");
        if (server && *server)
            return PlaceOf(server);
        const char* home = std::getenv("HOME");
        std::string named = home ? ClientConfServer(std::string(home) + "/.cups/client.conf") : std::string();
        if (named.empty())
        {
            const char* root = std::getenv("CUPS_SERVERROOT");
            named = ClientConfServer(std::string(root && *root ? root : "/etc/cups") + "/client.conf");
        }
        if (!named.empty())
            return PlaceOf(named);
        /* the local socket when it is there, else this machine's port */
        const char* socketPath = std::getenv("QUENLO_CUPS_SOCKET");
        if (socketPath && *socketPath)
        {
            if (access(socketPath, F_OK) == 0)
                return PlaceOf(socketPath);
        }
        else
            for (const char* path : { "/run/cups/cups.sock", "/var/run/cups/cups.sock" })
                if (access(path, F_OK) == 0)
                    return PlaceOf(path);
        return PlaceOf("localhost");
    }

    static int MsLeft(Clock::time_point deadline)
    {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        return left > 0 ? static_cast<int>(left) : 0;
    }

    /* One request on a connection being made to addr: the server's
       answer, a refusal (nothing there, or the connection dropped),
       or silence until the deadline. */
    static PrintServer AskAt(const sockaddr* addr, socklen_t len, const std::string& host, Clock::time_point deadline)
    {
        int fd = socket(addr->sa_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            return PrintServer::None;
        PrintServer verdict = PrintServer::None;
        bool connected = connect(fd, addr, len) == 0;
        if (!connected && errno == EINPROGRESS)
        {
            pollfd p{ fd, POLLOUT, 0 };
            int n = poll(&p, 1, MsLeft(deadline));
            int error = 0;
            socklen_t elen = sizeof error;
            if (n == 0)
                verdict = PrintServer::Silent;
            else if (n == 1 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &elen) == 0 && error == 0)
                connected = true;
        }
        if (connected)
        {
            const std::string request = "OPTIONS * HTTP/1.1\r\nHost: " + host + "\r\nConnection: close\r\n\r\n";
            verdict = send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())
                    ? PrintServer::Silent : PrintServer::None;
            std::string answer;
            while (verdict == PrintServer::Silent && answer.size() < 5)
            {
                pollfd p{ fd, POLLIN, 0 };
                if (poll(&p, 1, MsLeft(deadline)) != 1)
                    break;
                char buf[64];
                ssize_t got = recv(fd, buf, sizeof buf, 0);
                if (got <= 0)
                {
                    if (got < 0 && (errno == EAGAIN || errno == EINTR))
                        continue;
                    verdict = PrintServer::None;   /* closed without a word */
                    break;
                }
                answer.append(buf, static_cast<size_t>(got));
            }
            if (answer.size() >= 5)
                verdict = answer.compare(0, 5, "HTTP/") == 0 ? PrintServer::Answers : PrintServer::None;
        }
        close(fd);
        return verdict;
    }

    static PrintServer Ask(const ServerPlace& s)
    {
        Clock::time_point deadline = Clock::now() + AnswerDeadline;
        if (!s.socketPath.empty())
        {
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            if (s.socketPath.size() >= sizeof addr.sun_path)
                return PrintServer::None;
            std::memcpy(addr.sun_path, s.socketPath.c_str(), s.socketPath.size() + 1);
            return AskAt(reinterpret_cast<sockaddr*>(&addr), sizeof addr, "localhost", deadline);
        }
        addrinfo hints{};
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        if (getaddrinfo(s.host.c_str(), s.port.c_str(), &hints, &found) != 0)
            return PrintServer::None;
        /* the first address that does not refuse decides */
        PrintServer verdict = PrintServer::None;
        for (addrinfo* a = found; a && verdict == PrintServer::None; a = a->ai_next)
            verdict = AskAt(a->ai_addr, a->ai_addrlen, s.host, deadline);
        freeaddrinfo(found);
        return verdict;
    }

    struct Verdict
    {
        bool        made = false;
        PrintServer answer = PrintServer::None;
        std::string server;
        Clock::time_point at;
    };

    static Verdict& Last()
    {
        static Verdict last;
        return last;
    }

    /* ---- keeping the CUPS library away from a silent server ------- */
    /* Qt asks CUPS on its own too (its Print dialog, as it is built,
       for the queues and the default one): while the server is found
       silent, the CUPS library is pointed at a socket under a file,
       where nothing can ever listen, so that every such question is
       refused at once; a later verdict of an answer, or of no server,
       has it read the user's choice of server afresh (cupsSetServer
       with no name). The library keeps its server per thread: Qt
       asks from the thread that runs the windows, as the layer
       does. */
    using SetServerCall = void (*)(const char*);

    static void KeepCupsAway(bool away)
    {
        static bool redirected = false;
        if (away == redirected)
            return;
        static SetServerCall set = []() -> SetServerCall {
            void* lib = dlopen("libcups.so.2", RTLD_LAZY | RTLD_LOCAL);
            return lib ? reinterpret_cast<SetServerCall>(dlsym(lib, "cupsSetServer")) : nullptr;
        }();
        if (!set)
            return;
        set(away ? "/dev/null/no-print-server" : nullptr);
        redirected = away;
    }

    PrintServer AskPrintServer()
    {
        ServerPlace s = FindServer();
        Verdict& last = Last();
        if (last.made && last.server == s.name && Clock::now() - last.at < VerdictKept)
            return last.answer;
        last.answer = Ask(s);
        last.server = s.name;
        last.made = true;
        last.at = Clock::now();
        KeepCupsAway(last.answer == PrintServer::Silent);
        return last.answer;
    }

    bool PrintServerFoundSilent(std::string* why)
    {
        const Verdict& last = Last();
        if (!last.made || last.answer != PrintServer::Silent)
            return false;
        if (why)
            *why = "the print server does not answer (" + last.server + ")";
        return true;
    }

    QString PrintServerSilence()
    {
        std::string why;
        PrintServerFoundSilent(&why);
        return QString::fromLocal8Bit(why.c_str());
    }

    void AddPrintServerNote(QPrintDialog* dialog)
    {
        auto box = qobject_cast<QBoxLayout*>(dialog->layout());
        if (!box)
            return;
        auto note = new QLabel(QStringLiteral("The print server does not answer (%1): only the PDF printer is offered.")
                                   .arg(QString::fromLocal8Bit(Last().server.c_str())),
                               dialog);
        note->setObjectName(QStringLiteral("printServerNote"));
        note->setWordWrap(true);
        box->insertWidget(0, note);
    }
}

using namespace layer;

BOOL PrintServerSilent(LPSTR lpBuffer, int nSize)
{
    std::string why;
    bool silent = PrintServerFoundSilent(&why);
    if (lpBuffer && nSize > 0)
    {
        size_t n = std::min(why.size(), static_cast<size_t>(nSize - 1));
        std::memcpy(lpBuffer, why.data(), n);
        lpBuffer[n] = 0;
    }
    return silent ? TRUE : FALSE;
}
