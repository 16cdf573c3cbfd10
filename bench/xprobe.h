/*-----------------------------------------------------------------
   xprobe.h -- what the X probes of the benchmarks share: the clock,
               finding a window by its name, and whether a window
               shows a colour near its top-left corner
  -----------------------------------------------------------------*/
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string.h>
#include <time.h>

static inline double Now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

static inline Window FindNamed(Display* d, Window w, const char* name)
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

static inline int Shows(Display* d, Window w, unsigned long want)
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
