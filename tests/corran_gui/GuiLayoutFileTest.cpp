// The GUI layout file: read and written by the framework as a regular file of the
// home only, within its cap, and replaced whole or not at all.
#include "support/Files.h"
#include "support/HeadlessGui.h"
#include "support/LogCapture.h"
#include "support/RecordingFileLayer.h"
#include "support/TempDir.h"

#include "corran/window/gui/GuiLayoutFile.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace gui_layout_file_test {

namespace {

namespace fs = std::filesystem;
using Fault = qztest::RecordingFileLayer::Fault;

constexpr const char* kLayout = "[Window][Layout Probe]\nPos=321,123\nSize=200,150\nCollapsed=0\n\n";
constexpr const char* kMovedWindow = "[Window][Moved Probe]\nPos=40,50\nSize=90,60\nCollapsed=0\n\n";

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Where the context's settings put the window, or (-1, -1) when it has none.
ImVec2 SavedPosition(const char* window) {
    const ImGuiWindowSettings* settings = ImGui::FindWindowSettings(ImHashStr(window));
    return settings != nullptr ? ImVec2(settings->Pos.x, settings->Pos.y) : ImVec2(-1.0f, -1.0f);
}

// The layout the user changed since the file was read: one more window.
void MoveAWindow() {
    ImGui::LoadIniSettingsFromMemory(kMovedWindow);
}

class GuiLayoutFileTest : public testing::Test {
  protected:
    qztest::TempDir mDir;
    qztest::HeadlessImGui mImGui;
    fs::path mPath = fs::path("imgui.ini");
};

TEST_F(GuiLayoutFileTest, ReadsTheLayoutAndWritesItWholeThroughATemporaryFile) {
    WriteText(mPath, kLayout);
    Corran::GuiLayoutFile file(mPath);
    file.Load();
    EXPECT_EQ(SavedPosition("Layout Probe").x, 321.0f);
    EXPECT_EQ(SavedPosition("Layout Probe").y, 123.0f);

    MoveAWindow();
    qztest::RecordingFileLayer layer;
    file.Save();
    const std::string saved = qztest::ReadFile("imgui.ini");
    EXPECT_NE(saved.find("[Window][Layout Probe]"), std::string::npos) << saved;
    EXPECT_NE(saved.find("[Window][Moved Probe]"), std::string::npos) << saved;
    ASSERT_FALSE(layer.Steps().empty());
    EXPECT_EQ(layer.Steps().front(), "create imgui.ini.tmp");
    EXPECT_FALSE(fs::exists("imgui.ini.tmp"));
}

TEST_F(GuiLayoutFileTest, AnUnchangedLayoutIsNotWrittenAgain) {
    Corran::GuiLayoutFile file(mPath);
    file.Load();
    MoveAWindow();
    file.Save();
    qztest::RecordingFileLayer layer;
    file.Save();
    EXPECT_TRUE(layer.Steps().empty());
}

TEST_F(GuiLayoutFileTest, TheLibraryAsksForTheSaveAndTheRequestIsTaken) {
    Corran::GuiLayoutFile file(mPath);
    file.Load();
    MoveAWindow();
    file.SaveIfWanted();
    EXPECT_FALSE(fs::exists(mPath));
    ImGui::GetIO().WantSaveIniSettings = true;
    file.SaveIfWanted();
    EXPECT_FALSE(ImGui::GetIO().WantSaveIniSettings);
    EXPECT_NE(qztest::ReadFile("imgui.ini").find("[Window][Moved Probe]"), std::string::npos);
}

enum class Kind { Link, Folder, Pipe };

struct RefusedCase {
    const char* name;
    Kind kind;
};

class RefusedLayoutTest : public GuiLayoutFileTest, public testing::WithParamInterface<RefusedCase> {};

// None is read (a pipe would block the first frame), and none is written: the
// link's outside file keeps its bytes, the link stays a link.
TEST_P(RefusedLayoutTest, IsNeitherReadNorWritten) {
    const fs::path outside = mDir.Path() / "outside.txt";
    WriteText(outside, kLayout);
    switch (GetParam().kind) {
        case Kind::Link:
            fs::create_symlink(outside, mPath);
            break;
        case Kind::Folder:
            fs::create_directory(mPath);
            break;
        case Kind::Pipe:
            ASSERT_EQ(::mkfifo(mPath.c_str(), 0600), 0);
            break;
    }
    const auto before = fs::symlink_status(mPath).type();
    qztest::LogCapture log;
    Corran::GuiLayoutFile file(mPath);
    file.Load();
    EXPECT_EQ(SavedPosition("Layout Probe").x, -1.0f);
    EXPECT_EQ(log.CountContaining(spdlog::level::err, "it is neither read nor written"), 1u) << log.Text();

    MoveAWindow();
    file.Save();
    EXPECT_EQ(fs::symlink_status(mPath).type(), before);
    EXPECT_EQ(qztest::ReadFile(outside.string()), kLayout);
    EXPECT_FALSE(fs::exists("imgui.ini.tmp"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, RefusedLayoutTest,
                         testing::Values(RefusedCase { "Link", Kind::Link }, RefusedCase { "Folder", Kind::Folder },
                                         RefusedCase { "Pipe", Kind::Pipe }),
                         [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

// A sparse file past the cap is not read into memory; the next save replaces it.
TEST_F(GuiLayoutFileTest, AFilePastTheCapIsRefusedWithALineAndReplacedByTheNextSave) {
    {
        std::ofstream(mPath, std::ios::binary) << kLayout;
    }
    fs::resize_file(mPath, Corran::GuiLayoutFile::kMaxBytes + 1);
    qztest::LogCapture log;
    Corran::GuiLayoutFile file(mPath);
    file.Load();
    EXPECT_EQ(SavedPosition("Layout Probe").x, -1.0f);
    EXPECT_EQ(log.CountContaining(spdlog::level::err, "Could not read the GUI layout"), 1u) << log.Text();

    MoveAWindow();
    file.Save();
    EXPECT_LT(fs::file_size(mPath), 1024u);
    EXPECT_NE(qztest::ReadFile("imgui.ini").find("[Window][Moved Probe]"), std::string::npos);
}

struct FaultCase {
    const char* name;
    Fault fault;
};

class FailingLayoutSaveTest : public GuiLayoutFileTest, public testing::WithParamInterface<FaultCase> {};

// A full disk or a read-only home: the old layout stays whole, the failure is told
// once however often the library asks, and the first save that works writes again.
TEST_P(FailingLayoutSaveTest, KeepsTheOldFileAndLogsOnceUntilASaveWorks) {
    WriteText(mPath, kLayout);
    Corran::GuiLayoutFile file(mPath);
    file.Load();
    qztest::LogCapture log;
    qztest::RecordingFileLayer layer(GetParam().fault);
    MoveAWindow();
    file.Save();
    ImGui::LoadIniSettingsFromMemory("[Window][Third Probe]\nPos=1,2\nSize=3,4\n");
    file.Save();
    EXPECT_EQ(qztest::ReadFile("imgui.ini"), kLayout);
    EXPECT_EQ(log.CountContaining(spdlog::level::err, "Could not save the GUI layout"), 1u) << log.Text();
    EXPECT_FALSE(fs::exists("imgui.ini.tmp"));

    layer.SetFault(Fault::None);
    file.Save();
    EXPECT_NE(qztest::ReadFile("imgui.ini").find("[Window][Third Probe]"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Faults, FailingLayoutSaveTest,
                         testing::Values(FaultCase { "Create", Fault::Create }, FaultCase { "Write", Fault::Write },
                                         FaultCase { "Replace", Fault::Replace }),
                         [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

// The shell reads the file when it starts and writes it when it goes, by this code:
// the library itself is given no file name.
TEST(GuiShellLayoutTest, TheShellReadsAndWritesTheLayoutItself) {
    qztest::HeadlessShell shell;
    WriteText("imgui.ini", kLayout);
    shell.Bind();
    EXPECT_EQ(ImGui::GetIO().IniFilename, nullptr);
    EXPECT_EQ(SavedPosition("Layout Probe").x, 321.0f);
    MoveAWindow();
    ImGui::GetIO().WantSaveIniSettings = true;
    shell.Step();
    EXPECT_NE(qztest::ReadFile("imgui.ini").find("[Window][Moved Probe]"), std::string::npos)
        << "written when the library asks";
    ImGui::LoadIniSettingsFromMemory("[Window][Last Probe]\nPos=5,6\nSize=7,8\n");
    shell.Gui().ShutdownBackends();
    EXPECT_NE(qztest::ReadFile("imgui.ini").find("[Window][Last Probe]"), std::string::npos)
        << "written when the shell goes";
}

} // namespace

} // namespace gui_layout_file_test
