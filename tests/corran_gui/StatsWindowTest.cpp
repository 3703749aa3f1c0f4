// The stats window: open from its console variable, showing the platform and the
// frame time with three decimals and the rate with one.
#include "support/HeadlessGui.h"

#include "corran/config/ConsoleVariable.h"
#include "corran/window/gui/StatsWindow.h"

#include <imgui_internal.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace stats_window_test {

namespace {

struct OpenStats : Corran::StatsWindow {
    using Corran::StatsWindow::StatsWindow;
    using Corran::StatsWindow::DrawElement;
};

TEST(StatsWindowTest, OpensFromItsVariableAndShowsTheFrameTime) {
    qztest::HeadlessShell shell;
    shell.Context().CVars()->SetInteger("gOpenWindows.Stats", 1);
    shell.Bind();
    const auto stats = shell.Gui().GetGuiWindow("Stats");
    ASSERT_NE(stats, nullptr);
    EXPECT_TRUE(stats->IsVisible());
    shell.Steps(2);
    EXPECT_NE(ImGui::FindWindowByName("Stats"), nullptr);

    // The window's text, as the GUI library's log records it.
    OpenStats own("", "Own stats");
    ImGui::NewFrame();
    ImGui::Begin("Own stats");
    ImGui::LogToBuffer();
    own.DrawElement();
    const std::string text = ImGui::GetCurrentContext()->LogBuffer.c_str();
    ImGui::LogFinish();
    ImGui::End();
    ImGui::Render();
    EXPECT_THAT(text, testing::HasSubstr("Platform: "));
    EXPECT_THAT(text, testing::ContainsRegex("Status: 16\\.667 ms/frame \\([0-9]+\\.[0-9] FPS\\)"));
}

} // namespace

}  // namespace stats_window_test
