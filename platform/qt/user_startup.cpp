/*-----------------------------------------------------------------
   user_startup.cpp -- starting the layer: where Qt's own notes go,
                       in every start, and the start without a
                       display for the work the program does from
                       its command line
  -----------------------------------------------------------------*/
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "layer.h"
#include "user.h"

/* Qt's own notes (a runtime folder it cannot make or does not like,
   a plug-in it passed over) are not the program's messages: the
   terminal shows the program's one line of an error and nothing
   beside it. With QUENLO_DEBUG set Qt writes all of them as usual.
   A fatal message still ends the program with its reason, and the
   notes of the platform plug-in that came before it say why no
   plug-in could start (no display); they are held until then, the
   last few only. */
namespace
{
    std::mutex heldLock;
    std::vector<std::string> held;
    const size_t HeldMost = 16;

    void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (type != QtFatalMsg)
        {
            const char* category = context.category ? context.category : "";
            if (std::string(category).rfind("qt.qpa", 0) == 0)
            {
                std::lock_guard<std::mutex> hold(heldLock);
                if (held.size() == HeldMost)
                    held.erase(held.begin());
                held.push_back(std::string(category) + ": " + text.toStdString());
            }
            return;
        }
        {
            std::lock_guard<std::mutex> hold(heldLock);
            for (const std::string& note : held)
                std::fprintf(stderr, "%s\n", note.c_str());
            held.clear();
        }
        std::fprintf(stderr, "%s\n", qPrintable(text));
        std::fflush(stderr);
    }
}

void layer::RouteQtMessages()
{
    const char* debug = std::getenv("QUENLO_DEBUG");
    if (debug && *debug)
        return;
    qInstallMessageHandler(QuietHandler);
}

void StartWithoutDisplay(void)
{
    if (QCoreApplication::instance())
        return;
    /* fonts, printers and files need the application object; no
       window is ever shown, so no display is asked for */
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "quenlo";
    static char* argv[] = { name, nullptr };
    layer::RouteQtMessages();
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
    QApplication::setApplicationName("quenlo");
}
