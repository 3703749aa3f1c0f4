// The working directory at start-up: CORRAN_HOME, else the folder of the file APPIMAGE
// names, else the executable's folder.
#include "port/Game.h"
#include "support/TempDir.h"

#include "corran/Context.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace working_directory_test {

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
    std::string error;
    EXPECT_TRUE(Game_ChooseWorkingDirectory(error)) << error;
    EXPECT_EQ(Here(), fs::canonical(mDir.Path() / "home"));
}

TEST_F(WorkingDirectoryTest, AppImageNamesAFileWhoseFolderIsTaken) {
    setenv("CORRAN_HOME", "", 1);
    setenv("APPIMAGE", (mDir.Path() / "image" / "Quorvane.AppImage").c_str(), 1);
    std::string error;
    EXPECT_TRUE(Game_ChooseWorkingDirectory(error)) << error;
    EXPECT_EQ(Here(), fs::canonical(mDir.Path() / "image"));
}

TEST_F(WorkingDirectoryTest, WithoutEitherTheExecutablesFolderIsTaken) {
    std::string error;
    EXPECT_TRUE(Game_ChooseWorkingDirectory(error)) << error;
    EXPECT_EQ(Here(), fs::canonical(Corran::Context::GetExecutableDirectory()));
}

// A home that does not exist yet is made, folders above it included.
TEST_F(WorkingDirectoryTest, AMissingHomeIsMade) {
    setenv("CORRAN_HOME", (mDir.Path() / "new" / "home").c_str(), 1);
    std::string error;
    EXPECT_TRUE(Game_ChooseWorkingDirectory(error)) << error;
    EXPECT_EQ(Here(), fs::canonical(mDir.Path() / "new" / "home"));
}

// A home that can be neither made nor entered stops the start with its name escaped,
// and the working directory stays where it was.
TEST_F(WorkingDirectoryTest, AHomeThatCannotBeUsedIsRefusedByName) {
    fs::create_directories(mDir.Path() / "start");
    fs::current_path(mDir.Path() / "start");
    std::ofstream(mDir.Path() / "file") << "not a folder";
    for (const fs::path home : { mDir.Path() / "file", mDir.Path() / "file" / "below\nline" }) {
        setenv("CORRAN_HOME", home.c_str(), 1);
        std::string error;
        EXPECT_FALSE(Game_ChooseWorkingDirectory(error)) << home;
        EXPECT_NE(error.find("that CORRAN_HOME names cannot be used: "), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_EQ(Here(), fs::canonical(mDir.Path() / "start")) << home;
    }
}

} // namespace

}  // namespace working_directory_test
