/*-----------------------------------------------------------------
   startup.c -- measures one start of a program under X: from launch
                until its top-level window is mapped and shows a
                given colour (its first painting is on the screen),
                and the program's peak memory by then

   startup NAME RRGGBB PROGRAM [ARGS...]
   prints: <milliseconds> <peak resident KiB>
  -----------------------------------------------------------------*/
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double Now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

static Window FindNamed(Display* d, Window w, const char* name)
{
    char* n = NULL;
    if (XFetchName(d, w, &n) && n)
    {
        int hit = strcmp(n, name) == 0;
        XFree(n);
        if (hit)
            return w;
    }
    Window root, parent, *kids = NULL;
    unsigned int nk = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &kids, &nk))
    {
        for (unsigned int i = 0; i < nk && !found; ++i)
            found = FindNamed(d, kids[i], name);
        if (kids)
            XFree(kids);
    }
    return found;
}

static int Shows(Display* d, Window w, unsigned long want)
{
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable)
        return 0;
    /* both programs show the colour near their top-left corner; a
       small image keeps the probe from loading the X server */
    int width = a.width < 320 ? a.width : 320;
    int height = a.height < 160 ? a.height : 160;
    XImage* img = XGetImage(d, w, 0, 0, width, height, AllPlanes, ZPixmap);
    if (!img)
        return 0;
    int hit = 0;
    for (int y = 0; y < height && !hit; y += 2)
        for (int x = 0; x < width && !hit; x += 2)
            if ((XGetPixel(img, x, y) & 0xFFFFFF) == want)
                hit = 1;
    XDestroyImage(img);
    return hit;
}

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
