/*-----------------------------------------------------------------
   startup.c -- measures one start of a program under X: from launch
                until its top-level window is mapped and shows a
                given colour (its first painting is on the screen),
                and the program's peak memory by then

   startup NAME RRGGBB PROGRAM [ARGS...]
   prints: <milliseconds> <peak resident KiB>
  -----------------------------------------------------------------*/
#define _POSIX_C_SOURCE 200809L
#include "xprobe.h"

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static long PeakKiB(pid_t pid)
{
    char path[64], line[256];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE* f = fopen(path, "r");
    long kib = -1;
    if (!f)
        return -1;
    while (fgets(line, sizeof line, f))
        if (strncmp(line, "VmHWM:", 6) == 0)
            kib = strtol(line + 6, NULL, 10);
    fclose(f);
    return kib;
}

int main(int argc, char** argv)
{
    if (argc < 4)
    {
        fprintf(stderr, "usage: startup NAME RRGGBB PROGRAM [ARGS...]\n");
        return 2;
    }
    const char* name = argv[1];
    unsigned long want = strtoul(argv[2], NULL, 16);
    Display* d = XOpenDisplay(NULL);
    if (!d)
    {
        fprintf(stderr, "startup: no display\n");
        return 2;
    }

    double t0 = Now();
    pid_t pid = fork();
    if (pid == 0)
    {
        execvp(argv[3], argv + 3);
        _exit(127);
    }

    double elapsed = -1;
    Window w = 0;
    while (Now() - t0 < 20000)
    {
        if (!w)
            w = FindNamed(d, DefaultRootWindow(d), name);
        if (w && Shows(d, w, want))
        {
            elapsed = Now() - t0;
            break;
        }
        if (waitpid(pid, NULL, WNOHANG) == pid)
            break;
        struct timespec ms = { 0, 1000000 };
        nanosleep(&ms, NULL);
    }
    long kib = PeakKiB(pid);
    kill(pid, SIGTERM);
    waitpid(pid, NULL, 0);
    XCloseDisplay(d);
    if (elapsed < 0)
    {
        fprintf(stderr, "startup: %s never showed #%06lx\n", name, want);
        return 1;
    }
    printf("%.1f %ld\n", elapsed, kib);
    return 0;
}
