/*-----------------------------------------------------------------
   testmain.cpp -- the main of every test: an offscreen QApplication,
                   a fresh working directory and configuration
                   folder, then GoogleTest
  -----------------------------------------------------------------*/
#include <QApplication>

#include <gtest/gtest.h>

#include "layer.h"
#include "testsupport.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

// Sets up each run in a fixed order: private folders and environment first, because Qt reads the
// platform setting when QApplication is built, then GoogleTest and the deadline, whose timers need
// that application object, and last the clean-up.
int main(int argc, char** argv)
{
    std::string base = (std::filesystem::temp_directory_path() / "quenlo-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so base names the new folder from here on.
    if (!mkdtemp(base.data()))
        return 2;
    std::filesystem::path dir(base);
    std::filesystem::create_directories(dir / "work");
    std::filesystem::create_directories(dir / "config");
    std::filesystem::create_directories(dir / "data");
    std::filesystem::create_directories(dir / "cache");
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
    if (chdir((dir / "work").c_str()) != 0)
        return 2;
    // A platform already set by the caller is kept.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);

    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    TestInstallDeadline();
    int rc = RUN_ALL_TESTS();
    layer::ReleaseAllWindows();

    std::error_code ec;
    // With an error_code the removal does not throw, so leftovers cannot change the result.
    std::filesystem::remove_all(dir, ec);
    return rc;
}
