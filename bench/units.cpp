/*-----------------------------------------------------------------
   units.cpp -- prints the units the program lays its windows out in
                on this screen, so that the floor of the start-up and
                editor benchmarks can draw the same controls at the
                same size: the main window's font pixel size, then the
                'QUALITY CHECKED' editor's font pixel size and its
                pixels of four horizontal and of ten vertical units,
                maximised

   units
   prints: <main px> <editor px> <editor four units> <editor ten units>
  -----------------------------------------------------------------*/
#include <QApplication>
#include <QScreen>

#include <cstdio>

#include "testsupport.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QSize area = QGuiApplication::primaryScreen()->availableGeometry().size();
    TestUnits main = TestScreenUnits();
    TestUnits editor = TestChooseUnits("QC", area.width(), area.height());
    if (main.pixelSize <= 0 || editor.pixelSize <= 0)
    {
        std::fprintf(stderr, "units: no units for this screen\n");
        return 1;
    }
    std::printf("%d %d %d %d\n", main.pixelSize, editor.pixelSize, editor.baseX, editor.tenY);
    return 0;
}
