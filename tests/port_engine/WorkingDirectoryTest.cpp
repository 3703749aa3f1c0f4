// The working directory at start-up: CORRAN_HOME, else the folder of the file APPIMAGE
// names, else the executable's folder.
#include "port/Game.h"
#include "support/TempDir.h"

#include "corran/Context.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

class WorkingDirectoryTest : public testing::Test {
  protected:
    void SetUp() override {
        unsetenv("CORRAN_HOME");
        unsetenv("APPIMAGE");
        fs::create_directories(mDir.Path() / "home");
        fs::create_directories(mDir.Path() / "image");
    }
    void TearDown() override {
        unsetenv("CORRAN_HOME");
        unsetenv("APPIMAGE");
    }

    static fs::path Here() { return fs::canonical(fs::current_path()); }

    qztest::TempDir mDir;
};

TEST_F(WorkingDirectoryTest, CorranHomeComesFirst) {
    setenv("CORRAN_HOME", (mDir.Path() / "home").c_str(), 1);
    setenv("APPIMAGE", (mDir.Path() / "image" / "Quorvane.AppImage").c_str(), 1);
    Game_ChooseWorkingDirectory();
    EXPECT_EQ(Here(), fs::canonical(mDir.Path() / "home"));
}

TEST_F(WorkingDirectoryTest, AppImageNamesAFileWhoseFolderIsTaken) {
    setenv("CORRAN_HOME", "", 1);
    setenv("APPIMAGE", (mDir.Path() / "image" / "Quorvane.AppImage").c_str(), 1);
    Game_ChooseWorkingDirectory();
    EXPECT_EQ(Here(), fs::canonical(mDir.Path() / "image"));
}

TEST_F(WorkingDirectoryTest, WithoutEitherTheExecutablesFolderIsTaken) {
    Game_ChooseWorkingDirectory();
    EXPECT_EQ(Here(), fs::canonical(Corran::Context::GetExecutableDirectory()));
}

} // namespace
