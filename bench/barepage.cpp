/*-----------------------------------------------------------------
   barepage.cpp -- bench_barepage PAGEFILE PDF: the floor of printing
                   from the command line, a program of its own that
                   prints a recorded page (see barepage.h) to PDF
  -----------------------------------------------------------------*/
#include <QApplication>

#include <cstdio>

#include "barepage.h"

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: bench_barepage PAGEFILE PDF\n");
        return 2;
    }
    QApplication app(argc, argv);
    BarePageLines page;
    if (!LoadBarePage(argv[1], &page) || page.lines.empty())
    {
        std::fprintf(stderr, "bench_barepage: %s: not a recorded page\n", argv[1]);
        return 2;
    }
    DrawBarePage(page, argv[2]);
    return 0;
}
