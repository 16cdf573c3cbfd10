/*-----------------------------------------------------------------
   kernel_temp.cpp -- KERNEL services: the temporary file of a write
                      in progress, removed when the program is
                      stopped by a signal

   A file written whole under a temporary name (CreateBeside) and
   renamed into place is never half there; a signal that ends the
   program in the middle would leave the temporary file behind. The
   name is kept where the handler can reach it without allocating,
   and the handler does only what a signal handler may: it removes
   the file, puts the default action back and raises the signal
   again, so that the program ends as the signal would have ended it.
  -----------------------------------------------------------------*/
#include "kernel.h"

#include <csignal>
#include <cstring>
#include <unistd.h>

namespace
{
    const int Signals[] = { SIGINT, SIGTERM, SIGHUP };

    char                  guarded[4096];
    volatile sig_atomic_t haveGuarded = 0;
    struct sigaction      before[sizeof Signals / sizeof Signals[0]];

    extern "C" void RemoveGuarded(int sig)
    {
        if (haveGuarded)
            unlink(guarded);
        haveGuarded = 0;
        /* the signal is blocked while this runs: raised again, it
           takes its default action as soon as the handler returns */
        signal(sig, SIG_DFL);
        raise(sig);
    }
}

BOOL GuardTempFile(LPCSTR lpPath)
{
    if (lpPath == NULL || haveGuarded || strlen(lpPath) >= sizeof guarded)
        return FALSE;
    memcpy(guarded, lpPath, strlen(lpPath) + 1);
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = RemoveGuarded;
    sigemptyset(&sa.sa_mask);
    for (int sig : Signals)
        sigaddset(&sa.sa_mask, sig);
    size_t k = 0;
    for (int sig : Signals)
    {
        sigaction(sig, NULL, &before[k]);
        /* a signal the program was started to ignore stays ignored */
        if (before[k].sa_handler != SIG_IGN)
            sigaction(sig, &sa, NULL);
        k++;
    }
    haveGuarded = 1;
    return TRUE;
}

void ReleaseTempFile(void)
{
    if (!haveGuarded)
        return;
    /* first the name, then the handlers: a signal between the two
       finds no file to remove */
    haveGuarded = 0;
    size_t k = 0;
    for (int sig : Signals)
        sigaction(sig, &before[k++], NULL);
}
