// The "Main Game" window of the bound GUI: it sizes the interpreter's render from its
// area every frame and stays behind the tool windows without taking their focus.
#include "support/ContextFixture.h"
#include "support/HeadlessGameWindow.h"
#include "support/HeadlessGui.h"

#include "corran/config/ConsoleVariable.h"
#include "corran/window/gui/GuiWindow.h"
#include "yarro/gui/Yarro3dGui.h"
#include "yarro/interpreter.h"

#include <imgui_internal.h>

#include <gtest/gtest.h>

namespace game_window_test {

namespace {

// Runs whole GUI frames on a headless window and then reads the interpreter's dimensions and
// ImGui's window state to see what the game window did. SetUp joins the GUI, the window and the
// context before Init, and ImGui is prepared for a 640 by 480 screen last. A test changes settings
// between calls to Step, which runs one complete frame.
class GameWindowTest : public testing::Test {
  protected:
    void SetUp() override {
        mGui = std::make_shared<Yarro::Yarro3dGui>();
        mWindow = std::make_shared<qztest::HeadlessGameWindow>(mGui, nullptr);
        mContext.Get()->InitWindow(mWindow);
        static_cast<Corran::Gui&>(*mGui).Init();
        qztest::PrepareHeadlessImGui(ImVec2(640.0f, 480.0f));
    }

    // Runs before the fixture's members are destroyed, so the backends shut down while the context
    // and window still exist.
    void TearDown() override { mGui->ShutdownBackends(); }

    void Step() {
        mGui->StartFrame();
        mGui->EndFrame();
    }

    // The locked pointer is gone when this returns, so the reference is valid only while another
    // owner keeps the interpreter alive.
    Yarro::Interpreter& Interpreter() { return *mWindow->GetInterpreterWeak().lock(); }

    qztest::ContextScope mContext;
    std::shared_ptr<Yarro::Yarro3dGui> mGui;
    std::shared_ptr<qztest::HeadlessGameWindow> mWindow;
};

TEST_F(GameWindowTest, TheRenderFollowsTheGameWindowsArea) {
    Step();
    Step();
    EXPECT_EQ(Interpreter().CurDimensions.Width, 640u);
    EXPECT_EQ(Interpreter().CurDimensions.Height, 480u);
    EXPECT_EQ(Interpreter().GameViewport.x, 0);
    EXPECT_EQ(Interpreter().GameViewport.width, 640u);
    EXPECT_EQ(Interpreter().GameViewport.height, 480u);

    mContext.CVars()->SetInteger("gSettings.LowResMode", 1);
    // One frame is enough for the new mode. The render drops to 320 by 240, but the viewport stays
    // 640 wide because a 4:3 image fills this area.
    Step();
    EXPECT_EQ(Interpreter().CurDimensions.Width, 320u);
    EXPECT_EQ(Interpreter().CurDimensions.Height, 240u);
    EXPECT_EQ(Interpreter().GameViewport.width, 640u);
}

TEST_F(GameWindowTest, TheGameWindowTakesNoFocusFromStats) {
    mGui->GetGuiWindow("Stats")->Show();
    for (int i = 0; i < 4; i++) {
        Step();
    }
    ImGuiContext& g = *ImGui::GetCurrentContext();
    ImGuiWindow* stats = ImGui::FindWindowByName("Stats");
    ImGuiWindow* game = ImGui::FindWindowByName("Main Game");
    ASSERT_NE(stats, nullptr);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(g.NavWindow, stats) << (g.NavWindow != nullptr ? g.NavWindow->Name : "none");
    // ImGui keeps its windows in back-to-front order, so the higher index is the one drawn on top.
    EXPECT_GT(ImGui::FindWindowDisplayIndex(stats), ImGui::FindWindowDisplayIndex(game)) << "Stats draws over the game";
}

} // namespace

}  // namespace game_window_test
