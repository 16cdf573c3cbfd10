/*-----------------------------------------------------------------
   tempfile_test.cpp -- the temporary file of a write in progress
                        under a signal: SIGINT, SIGTERM and SIGHUP
                        remove it and end the process as they would
                        have; a released guard gives back the earlier
                        handlers and removes nothing
  -----------------------------------------------------------------*/
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "kernel.h"
#include "common/testfiles.h"

namespace
{
    volatile sig_atomic_t caught = 0;
    extern "C" void Catch(int) { caught = caught + 1; }
}

TEST(TempFile, ASignalRemovesTheGuardedFileAndEndsTheProcessAsItWould)
{
    const std::string target = (std::filesystem::current_path() / "guarded.pdf").string();
    for (int sig : { SIGINT, SIGTERM, SIGHUP })
    {
        SCOPED_TRACE(strsignal(sig));
        int names[2];
        ASSERT_EQ(pipe(names), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            signal(sig, SIG_DFL);
            std::string tmp;
            int fd = CreateBeside(target.c_str(), tmp, 0600);
            if (fd < 0 || write(fd, "%PDF-1.4\n", 9) != 9 || !GuardTempFile(tmp.c_str()))
                _exit(3);
            tmp += '\n';
            if (write(names[1], tmp.data(), tmp.size()) != static_cast<ssize_t>(tmp.size()))
                _exit(4);
            raise(sig);
            _exit(5);   /* not reached: the signal ends the process */
        }
        close(names[1]);
        std::string tmp;
        char c;
        while (read(names[0], &c, 1) == 1 && c != '\n')
            tmp += c;
        close(names[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), sig);
        ASSERT_FALSE(tmp.empty());
        EXPECT_EQ(tmp.rfind(target + ".~", 0), 0u) << tmp;
        EXPECT_FALSE(std::filesystem::exists(tmp)) << "the temporary file was left";
    }
}

TEST(TempFile, AReleasedGuardGivesBackTheHandlersAndRemovesNothing)
{
    const std::string target = (std::filesystem::current_path() / "released.pdf").string();
    std::string tmp;
    int fd = CreateBeside(target.c_str(), tmp, 0600);
    ASSERT_GE(fd, 0);
    close(fd);

    /* the program's own handler, and a signal it was started to ignore */
    auto before = std::signal(SIGTERM, Catch);
    auto hupBefore = std::signal(SIGHUP, SIG_IGN);
    ASSERT_TRUE(GuardTempFile(tmp.c_str()));
    EXPECT_FALSE(GuardTempFile("another.pdf.~1-1")) << "a second file guarded at once";
    raise(SIGHUP);   /* ignored still: nothing happens */
    EXPECT_TRUE(std::filesystem::exists(tmp));
    ReleaseTempFile();

    caught = 0;
    raise(SIGTERM);
    EXPECT_EQ(caught, 1);
    EXPECT_TRUE(std::filesystem::exists(tmp));
    std::signal(SIGTERM, before);
    std::signal(SIGHUP, hupBefore);
    std::filesystem::remove(tmp);

    /* released, a guard can be had again */
    EXPECT_TRUE(GuardTempFile(tmp.c_str()));
    ReleaseTempFile();
}
