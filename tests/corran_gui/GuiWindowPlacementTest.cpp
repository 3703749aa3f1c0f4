// Named GUI windows stay whole inside the program's window: a default or saved size
// larger than the screen shrinks to it, a window past an edge moves back, and what
// fits is left as the layout holds it.
#include "GuiTestWindows.h"

#include "support/HeadlessGui.h"

#include <imgui_internal.h>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace gui_window_placement_test {

namespace {

using qztest::RecordingWindow;

struct Placement {
    const char* name;
    ImVec2 screen;
    ImVec2 initialSize;
    // The window's layout entry from an earlier run, or "" for a window new to it.
    const char* layout;
    ImVec2 position;
    ImVec2 size;
};

void PrintTo(const Placement& placement, std::ostream* out) {
    *out << placement.name;
}

std::string PlacementName(const testing::TestParamInfo<Placement>& info) {
    return info.param.name;
}

const Placement kPlacements[] = {
    { "DefaultWiderAndTallerThanTheScreen", { 640, 480 }, { 1280, 820 }, "", { 0, 0 }, { 640, 480 } },
    { "DefaultTallerThanTheScreen", { 1280, 720 }, { 1280, 820 }, "", { 0, 0 }, { 1280, 720 } },
    { "DefaultThatFits", { 1920, 1080 }, { 1280, 820 }, "", { 60, 60 }, { 1280, 820 } },
    { "SavedThatFits", { 640, 480 }, { 1280, 820 }, "Pos=100,50\nSize=500,300\n", { 100, 50 }, { 500, 300 } },
    { "SavedLargerThanTheScreen", { 640, 480 }, { 300, 200 }, "Pos=300,200\nSize=900,700\n", { 0, 0 }, { 640, 480 } },
    { "SavedPastTheBottomRight", { 640, 480 }, { 300, 200 }, "Pos=500,400\nSize=300,200\n", { 340, 280 }, { 300, 200 } },
    { "SavedPastTheTopLeft", { 640, 480 }, { 300, 200 }, "Pos=-100,-50\nSize=300,200\n", { 0, 0 }, { 300, 200 } },
};

class GuiWindowPlacementTest : public testing::TestWithParam<Placement> {};

TEST_P(GuiWindowPlacementTest, TheWindowOpensWholeInsideTheScreen) {
    const Placement& placement = GetParam();
    qztest::HeadlessShell shell(placement.screen);
    auto window = std::make_shared<RecordingWindow>("", true, "Placed", placement.initialSize, 0);
    shell.Bind({ window });
    if (*placement.layout != '\0') {
        const std::string layout = std::string("[Window][Placed]\n") + placement.layout;
        ImGui::LoadIniSettingsFromMemory(layout.c_str(), layout.size());
    }
    // In place from the first frame it shows.
    shell.Step();
    const ImGuiWindow* placed = ImGui::FindWindowByName("Placed");
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->Pos.x, placement.position.x);
    EXPECT_EQ(placed->Pos.y, placement.position.y);
    EXPECT_EQ(placed->SizeFull.x, placement.size.x);
    EXPECT_EQ(placed->SizeFull.y, placement.size.y);
    EXPECT_GT(window->draws, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, GuiWindowPlacementTest, testing::ValuesIn(kPlacements), PlacementName);

TEST(GuiWindowPlacement, ContentTallerThanTheShrunkWindowScrolls) {
    qztest::HeadlessShell shell({ 640, 480 });
    struct Tall : RecordingWindow {
        using RecordingWindow::RecordingWindow;
        void DrawElement() override { ImGui::Dummy(ImVec2(200.0f, 800.0f)); }
    };
    auto tall = std::make_shared<Tall>("", true, "Tall", ImVec2(400.0f, 820.0f), 0);
    shell.Bind({ tall });
    shell.Steps(3);
    const ImGuiWindow* window = ImGui::FindWindowByName("Tall");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->SizeFull.y, 480.0f);
    EXPECT_TRUE(window->ScrollbarY);
    EXPECT_GT(window->ScrollMax.y, 0.0f);
}

TEST(GuiWindowPlacement, AWindowDraggedPastTheEdgeComesBackWhole) {
    qztest::HeadlessShell shell({ 640, 480 });
    auto window = std::make_shared<RecordingWindow>("", true, "Dragged", ImVec2(300.0f, 200.0f), 0);
    shell.Bind({ window });
    shell.Step();
    ImGui::SetWindowPos("Dragged", ImVec2(600.0f, 450.0f));
    shell.Steps(2);
    const ImGuiWindow* dragged = ImGui::FindWindowByName("Dragged");
    ASSERT_NE(dragged, nullptr);
    EXPECT_EQ(dragged->Pos.x, 340.0f);
    EXPECT_EQ(dragged->Pos.y, 280.0f);
}

TEST(GuiWindowPlacement, AProgramWindowShrunkThenMinimisedKeepsWhatFitsAndLosesNothingWhileEmpty) {
    qztest::HeadlessShell shell({ 1280, 720 });
    auto window = std::make_shared<RecordingWindow>("", true, "Kept", ImVec2(900.0f, 600.0f), 0);
    shell.Bind({ window });
    shell.Steps(2);
    const ImGuiWindow* kept = ImGui::FindWindowByName("Kept");
    ASSERT_NE(kept, nullptr);

    // Minimised: the screen is empty and the window keeps its place and size.
    shell.Window().width = 0;
    shell.Window().height = 0;
    shell.Steps(2);
    EXPECT_EQ(kept->SizeFull.x, 900.0f);
    EXPECT_EQ(kept->SizeFull.y, 600.0f);
    EXPECT_EQ(kept->Pos.x, 60.0f);
    EXPECT_EQ(kept->Pos.y, 60.0f);

    // Restored smaller than the window: it shrinks to the screen and moves onto it
    // in the same frame.
    shell.Window().width = 640;
    shell.Window().height = 480;
    shell.Step();
    EXPECT_EQ(kept->SizeFull.x, 640.0f);
    EXPECT_EQ(kept->SizeFull.y, 480.0f);
    EXPECT_EQ(kept->Pos.x, 0.0f);
    EXPECT_EQ(kept->Pos.y, 0.0f);
}

} // namespace

}  // namespace gui_window_placement_test
