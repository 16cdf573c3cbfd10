/*-----------------------------------------------------------------
   filehelp.h -- small helpers of the label tests: a directory of its
                 own for every test, and whole files as byte strings
  -----------------------------------------------------------------*/
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "common/testfiles.h"

/* The program names its files without a path, so every test that
   touches files runs in an empty directory of its own inside the
   test main's working directory, and leaves it afterwards. */
class InOwnDirectory : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home = std::filesystem::current_path();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        std::replace(name.begin(), name.end(), '/', '_');
        dir = home / name;
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::filesystem::current_path(dir);
    }
    void TearDown() override
    {
        std::filesystem::current_path(home);
    }

    std::filesystem::path home, dir;
};


inline bool Exists(const std::string& name)
{
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(name, ec));
}

/* Names of the entries of the current directory, sorted. */
inline std::vector<std::string> Entries()
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator("."))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
