/*-----------------------------------------------------------------
   testfiles.h -- what many tests do with files and tools: read and
                  write a file's bytes whole, run a command and take
                  what it printed, make the disk look full
  -----------------------------------------------------------------*/
#pragma once

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

inline std::string ReadWhole(const std::filesystem::path& name)
{
    std::ifstream f(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

inline void WriteWhole(const std::filesystem::path& name, const std::string& bytes)
{
    std::ofstream f(name, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/* n bytes, zero bytes included */
inline std::string Bytes(const char* s, size_t n) { return std::string(s, n); }

inline std::string Repeat(const std::string& s, int times)
{
    std::string r;
    for (int i = 0; i < times; i++)
        r += s;
    return r;
}

/* s as one word of a shell's command line */
inline std::string Quote(const std::string& s)
{
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

/* The temporary files a writer left in a folder (NAME.~PID-N). */
inline std::vector<std::string> Leftovers(const std::filesystem::path& dir)
{
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().find(".~") != std::string::npos)
            left.push_back(e.path().filename().string());
    return left;
}

/* The command's standard output and error */
inline std::string Shell(const std::string& command)
{
    std::string out;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p)
        return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    pclose(p);
    return out;
}

/* While it lives, this process writes at most `bytes` to any file, as
   on a full disk: SIGXFSZ is ignored, so a write past the limit fails
   instead of ending the process. Both are put back at its end. */
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old);
        handler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old;
        small.rlim_cur = std::min(bytes, old.rlim_max);
        set = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, handler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool set = false;   /* the limit is in force */

private:
    struct rlimit old{};
    void (*handler)(int) = SIG_DFL;
};

/* The id of a process that is gone: a child that ended at once and
   was waited for (no process has that id again until the ids come
   round); -1 when none could be started. */
inline pid_t GonePid()
{
    pid_t pid = fork();
    if (pid == 0)
        _exit(0);
    if (pid < 0 || waitpid(pid, nullptr, 0) != pid)
        return -1;
    return pid;
}
