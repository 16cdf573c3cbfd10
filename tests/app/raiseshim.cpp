/*-----------------------------------------------------------------
   raiseshim.cpp -- preloaded into the program by cmdprint_test: the
                    first write into a temporary file beside a target
                    (NAME.~PID-N) writes half its bytes and then
                    raises the signal QUENLO_TEST_RAISE names, as a
                    user's Ctrl+C or a shutdown would in the middle
                    of a slow write
  -----------------------------------------------------------------*/
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
    bool IsTemporary(int fd)
    {
        char link[64], path[4096];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        ssize_t n = readlink(link, path, sizeof path - 1);
        if (n <= 0)
            return false;
        path[n] = '\0';
        return std::strstr(path, ".~") != nullptr;
    }
}

extern "C" ssize_t write(int fd, const void* buf, size_t count)
{
    using WriteFn = ssize_t (*)(int, const void*, size_t);
    static WriteFn real = reinterpret_cast<WriteFn>(dlsym(RTLD_NEXT, "write"));
    static bool raised = false;
    const char* sig = std::getenv("QUENLO_TEST_RAISE");
    if (raised || !sig || count < 2 || !IsTemporary(fd))
        return real(fd, buf, count);
    raised = true;
    ssize_t done = real(fd, buf, count / 2);
    raise(std::atoi(sig));
    return done;
}
