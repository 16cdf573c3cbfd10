/*-----------------------------------------------------------------
   kernel_profile.cpp -- profile strings: the user's win.ini, and
                         the default printer's device entry

   The profile is $XDG_CONFIG_HOME/quenlo/win.ini (~/.config when
   XDG_CONFIG_HOME is not set), written by the user in the familiar
   form: [section] lines, key=value lines, ';' comments; sections and
   keys are matched without regard to case.

   [windows] device= names the default printer as
   "device,driver,port". When the file has no such entry the desktop
   decides: the CUPS queue that PRINTER names, else the CUPS default
   destination, else the PDF printer writing to labels.pdf in the
   user's documents folder. With no CUPS server to ask, CUPS is not
   asked at all: the PDF printer is the default.
  -----------------------------------------------------------------*/
#include <QPrinterInfo>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "inifile.h"
#include "layer.h"
#include "printer.h"

namespace layer
{
    static std::string ProfilePath()
    {
        const char* config = std::getenv("XDG_CONFIG_HOME");
        std::string dir;
        if (config && *config)
            dir = config;
        else if (const char* home = std::getenv("HOME"))
            dir = std::string(home) + "/.config";
        else
            return {};
        return dir + "/quenlo/win.ini";
    }

    /* The value of key in section, when the file has it. */
    static bool ReadProfile(const char* section, const char* key, std::string* value)
    {
        std::string path = ProfilePath();
        IniFile ini;
        if (path.empty() || !ini.Load(path))
            return false;
        return ini.Get(section, key, value);
    }

    /* Whether a CUPS server could answer: one named by CUPS_SERVER or
       by a client.conf (the user's, or the one under CUPS_SERVERROOT,
       /etc/cups by default), the local scheduler's socket
       (QUENLO_CUPS_SOCKET names another), or a server listening on
       this machine's IPP port (IPP_PORT, else 631). Without one CUPS
       knows no queue and no default, and asking it would only load
       its client libraries, which take longer than anything else the
       program does at start-up. */
    static bool CupsServerThere()
    {
        auto exists = [](const std::string& path) { return !path.empty() && access(path.c_str(), F_OK) == 0; };
        const char* server = std::getenv("CUPS_SERVER");
        if (server && *server)
            return true;
        const char* home = std::getenv("HOME");
        if (home && exists(std::string(home) + "/.cups/client.conf"))
            return true;
        const char* root = std::getenv("CUPS_SERVERROOT");
        if (exists(std::string(root && *root ? root : "/etc/cups") + "/client.conf"))
            return true;
        const char* socketPath = std::getenv("QUENLO_CUPS_SOCKET");
        if (socketPath && *socketPath ? exists(socketPath)
                                      : exists("/run/cups/cups.sock") || exists("/var/run/cups/cups.sock"))
            return true;
        const char* portText = std::getenv("IPP_PORT");
        int port = portText && std::atoi(portText) > 0 ? std::atoi(portText) : 631;
        int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            return true;   /* cannot tell: ask */
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bool listening = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        if (!listening && errno == EINPROGRESS)
        {
            /* a refusal on this machine is at once; a port that does
               not answer at all within a moment is taken as a server
               to ask, as before */
            pollfd p{ fd, POLLOUT, 0 };
            int error = 0;
            socklen_t len = sizeof error;
            listening = poll(&p, 1, 200) != 1
                     || (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0);
        }
        close(fd);
        return listening;
    }

    /* A queue of the CUPS server, or none. */
    static bool IsCupsQueue(const QString& name)
    {
        return !name.isEmpty() && !QPrinterInfo::printerInfo(name).isNull();
    }

    std::string DeviceEntryFile()
    {
        std::string value;
        return ReadProfile("windows", "device", &value) ? ProfilePath() : std::string();
    }

    std::string DefaultDeviceEntry()
    {
        std::string value;
        if (ReadProfile("windows", "device", &value))
            return value;

        QString queue;
        if (!CupsServerThere())
            return "PDF file,PDF,labels.pdf";
        const char* env = std::getenv("PRINTER");
        if (env && IsCupsQueue(QString::fromLocal8Bit(env)))
            queue = QString::fromLocal8Bit(env);
        else
        {
            /* CUPS itself takes PRINTER as the user's default even when
               it names no queue, and then has none: ask without it */
            std::string saved = env ? env : "";
            if (env)
                unsetenv("PRINTER");
            QString server = QPrinterInfo::defaultPrinterName();
            if (!saved.empty())
                setenv("PRINTER", saved.c_str(), 1);
            if (IsCupsQueue(server))
                queue = server;
        }
        if (!queue.isEmpty())
            return queue.toLocal8Bit().toStdString() + ",CUPS,CUPS:";
        return "PDF file,PDF,labels.pdf";
    }

    bool SplitDeviceEntry(const char* entry, std::string* device, std::string* driver, std::string* port)
    {
        /* as strtok would: the device name after any leading commas up
           to the next comma; driver and port after any commas and
           blanks up to the next comma or blank */
        std::string s = entry ? entry : "";
        auto token = [&s](size_t* at, const char* seps, std::string* out) {
            size_t b = s.find_first_not_of(seps, *at);
            if (b == std::string::npos)
                return false;
            size_t e = s.find_first_of(seps, b);
            if (e == std::string::npos)
                e = s.size();
            *out = s.substr(b, e - b);
            *at = e < s.size() ? e + 1 : e;
            return true;
        };
        size_t at = 0;
        if (!token(&at, ",", device) || !token(&at, ", ", driver))
            return false;
        /* the port runs to the next comma, blanks inside it kept (a PDF
           file's path may hold them), blanks around it dropped */
        size_t b = s.find_first_not_of(", ", at);
        if (b == std::string::npos)
            return false;
        size_t e = s.find(',', b);
        std::string p = s.substr(b, e == std::string::npos ? std::string::npos : e - b);
        p.erase(p.find_last_not_of(' ') + 1);
        *port = p;
        return !p.empty();
    }
}

using namespace layer;

int GetProfileString(LPCSTR app, LPCSTR key, LPCSTR def, LPSTR out, int size)
{
    if (!out || size <= 0)
        return 0;
    std::string value;
    if (app && key && SameName(app, "windows") && SameName(key, "device"))
        value = DefaultDeviceEntry();
    else if (!app || !key || !ReadProfile(app, key, &value))
        value = def ? def : "";
    size_t n = std::min(value.size(), static_cast<size_t>(size - 1));
    std::memcpy(out, value.data(), n);
    out[n] = 0;
    return static_cast<int>(n);
}
