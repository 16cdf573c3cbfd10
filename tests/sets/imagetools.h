/*-----------------------------------------------------------------
   imagetools.h -- the programs that make the tests' diskette images
                   (dosfstools, mtools, cc1541, hfsutils, hatari),
                   found on the PATH and run (their words quoted with
                   the tests' one Quote)
  -----------------------------------------------------------------*/
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "common/testfiles.h"

namespace imagetools
{
    /* A program of the image tools: on the PATH, or where the
       system's tools are installed (mkfs.fat lives in /usr/sbin). */
    inline std::string Tool(const std::string& name)
    {
        std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
        path += ":/usr/sbin:/sbin";
        std::stringstream dirs(path);
        std::string d;
        while (std::getline(dirs, d, ':'))
            if (!d.empty() && access((d + "/" + name).c_str(), X_OK) == 0)
                return d + "/" + name;
        ADD_FAILURE() << name << " is missing: scripts/install-deps --tests installs it";
        return name;
    }

    /* The lines of a tool's output */
    inline std::vector<std::string> Lines(const std::string& text)
    {
        std::vector<std::string> out;
        std::stringstream in(text);
        std::string l;
        while (std::getline(in, l))
            out.push_back(l);
        return out;
    }

    /* Runs a command line with the variables of env ("NAME=value ...")
       and gives its standard output; its exit status in *status, or,
       without status, a failure of the test unless it is 0. */
    inline std::string Run(const std::string& env, const std::string& command, int* status)
    {
        std::string out;
        FILE* p = popen((env + " " + command).c_str(), "r");
        if (!p)
        {
            ADD_FAILURE() << "cannot run " << command;
            return out;
        }
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        int rc = pclose(p);
        int code = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
        if (status)
            *status = code;
        else
            EXPECT_EQ(code, 0) << command << "\n" << out;
        return out;
    }

    /* The free bytes mdir counts on a FAT image, its digits only
       ("1 457 152 bytes free" gives "1457152"); "" and a failure of
       the test where mdir gives none. */
    inline std::string MdirFreeBytes(const std::string& image)
    {
        for (const std::string& l : Lines(Run("MTOOLS_SKIP_CHECK=1", Quote(Tool("mdir")) + " " + Quote("-i" + image) + " ::", nullptr)))
            if (l.find("bytes free") != std::string::npos)
            {
                std::string digits;
                for (char c : l)
                    if (c >= '0' && c <= '9')
                        digits += c;
                return digits;
            }
        ADD_FAILURE() << "mdir gives no free space for " << image;
        return "";
    }
}
