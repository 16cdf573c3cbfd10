/*-----------------------------------------------------------------
   user_startup.cpp -- starting the layer without a display, for the
                       work the program does from its command line
  -----------------------------------------------------------------*/
#include <QApplication>

#include <cstdio>

#include "user.h"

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
    /* Qt's own notes (a missing runtime folder, plugins) are not the
       program's messages: the terminal shows only those */
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            fprintf(stderr, "%s\n", qPrintable(text));
    });
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
    QApplication::setApplicationName("quenlo");
}
