/*-----------------------------------------------------------------
   editoropen.c -- measures how long a program takes to open a window
                   on a key press: starts the program, waits until its
                   main window shows a given colour, gives it the
                   focus and presses Return through XTest, then
                   follows the X Damage events of every window the
                   program makes after that; the figure is the time
                   from the key press to the last drawing (no more
                   drawing for half a second after it)

   Everything is read in this one client, so the probe costs no
   process start of its own.

   editoropen NAME RRGGBB PROGRAM [ARGS...]
   prints: <milliseconds>
   EDITOROPEN_DOWN=N presses Down N times first (another entry of the
   list chosen; its drawing done before Return is pressed).
  -----------------------------------------------------------------*/
#define _POSIX_C_SOURCE 200809L
#include "xprobe.h"
#include <X11/keysym.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/XTest.h>

#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static void Sleep(int ms)
{
    struct timespec t = { ms / 1000, (ms % 1000) * 1000000L };
    nanosleep(&t, NULL);
}

static int ignoreErrors(Display* d, XErrorEvent* e)
{
    (void)d;
    (void)e;   /* a window that went away before its damage was taken */
    return 0;
}

int main(int argc, char** argv)
{
    if (argc < 4)
    {
        fprintf(stderr, "usage: editoropen NAME RRGGBB PROGRAM [ARGS...]\n");
        return 2;
    }
    const char* name = argv[1];
    unsigned long want = strtoul(argv[2], NULL, 16);
    Display* d = XOpenDisplay(NULL);
    if (!d)
    {
        fprintf(stderr, "editoropen: no display\n");
        return 2;
    }
    int damageEvent, damageError, xtEvent, xtError, major, minor;
    if (!XDamageQueryExtension(d, &damageEvent, &damageError)
        || !XTestQueryExtension(d, &xtEvent, &xtError, &major, &minor))
    {
        fprintf(stderr, "editoropen: the X server has no DAMAGE or XTEST\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);

    pid_t pid = fork();
    if (pid == 0)
    {
        execvp(argv[3], argv + 3);
        _exit(127);
    }

    /* the main window, painted */
    double t0 = Now();
    Window w = 0;
    int shown = 0;
    while (Now() - t0 < 20000)
    {
        if (!w)
            w = FindNamed(d, DefaultRootWindow(d), name);
        if (w && Shows(d, w, want))
        {
            shown = 1;
            break;
        }
        if (waitpid(pid, NULL, WNOHANG) == pid)
            break;
        Sleep(2);
    }
    double result = -1;
    if (shown)
    {
        /* let it finish its start, then give it the focus */
        Sleep(300);
        XSetInputFocus(d, w, RevertToParent, CurrentTime);
        XSync(d, False);
        Sleep(200);
        const char* down = getenv("EDITOROPEN_DOWN");
        int n = down ? atoi(down) : 0;
        KeyCode dk = XKeysymToKeycode(d, XK_Down);
        for (int k = 0; k < n; k++)
        {
            XTestFakeKeyEvent(d, dk, True, CurrentTime);
            XTestFakeKeyEvent(d, dk, False, CurrentTime);
            XFlush(d);
            Sleep(20);
        }
        if (n > 0)
            Sleep(300);

        XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
        XSync(d, False);
        KeyCode ret = XKeysymToKeycode(d, XK_Return);
        XTestFakeKeyEvent(d, ret, True, CurrentTime);
        XTestFakeKeyEvent(d, ret, False, CurrentTime);
        XFlush(d);
        double pressed = Now(), last = -1;
        int mapped = 0;
        struct pollfd pfd = { ConnectionNumber(d), POLLIN, 0 };
        while (Now() - pressed < 20000)
        {
            while (XPending(d))
            {
                XEvent ev;
                XNextEvent(d, &ev);
                if (ev.type == CreateNotify)
                    XDamageCreate(d, ev.xcreatewindow.window, XDamageReportNonEmpty);
                else if (ev.type == MapNotify)
                    mapped = 1;
                else if (ev.type == damageEvent + XDamageNotify)
                {
                    XDamageNotifyEvent* de = (XDamageNotifyEvent*)&ev;
                    XDamageSubtract(d, de->damage, None, None);
                    last = Now();
                }
            }
            if (mapped && last > 0 && Now() - last > 500)
                break;
            poll(&pfd, 1, 10);
        }
        if (mapped && last > 0)
            result = last - pressed;
    }
    kill(pid, SIGTERM);
    waitpid(pid, NULL, 0);
    XCloseDisplay(d);
    if (result < 0)
    {
        fprintf(stderr, "editoropen: %s opened no window that drew on Return\n", name);
        return 1;
    }
    printf("%.1f\n", result);
    return 0;
}
