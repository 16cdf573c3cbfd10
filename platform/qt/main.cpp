/*-----------------------------------------------------------------
   main.cpp -- the process entry: lets the program answer its command
               line, then makes the QApplication and hands over to
               the program's WINMAIN
  -----------------------------------------------------------------*/
#include <QApplication>

#include "layer.h"
#include "platform.h"

int main(int argc, char** argv)
{
    layer::RouteQtMessages();
    int rc = ProgramCommandLine(argc, argv);
    if (rc >= 0)
        return rc;

    QApplication app(argc, argv);
    QApplication::setApplicationName("quenlo");
    QApplication::setDesktopFileName("org.quenlo.Quenlo");
    static char empty[] = "";
    rc = WINMAIN(1, 0, empty, SW_SHOWNORMAL);
    layer::ReleaseAllWindows();
    return rc;
}
