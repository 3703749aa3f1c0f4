// Named GUI windows: visibility kept in "gOpenWindows." console variables, written to
// the configuration once at the end of the frame that changed it.
#include "support/ConfigWrites.h"
#include "GuiTestWindows.h"

#include "support/Files.h"
#include "support/HeadlessGui.h"
#include "support/LogCapture.h"

#include "corran/config/Config.h"
#include "corran/config/ConsoleVariable.h"

#include <imgui_internal.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace gui_window_test {

namespace {

using qztest::RecordingWindow;

// Follows a window's visibility from Show, Hide or the close button into its console variable and
// on into the JSON configuration on disk. The variable changes with the window, while the file is
// written at the end of a frame, so tests step the shell before reading the file. Write counts are
// taken per stretch of frames to show that several changes share one save and that idle frames
// cause none.
const nlohmann::json::json_pointer kStatsKey("/CVars/gOpenWindows/Stats");

class GuiWindowTest : public testing::Test {
  protected:
    std::shared_ptr<Corran::ConsoleVariable> CVars() { return mShell.Context().CVars(); }
    // Tells a removed variable from one stored as 0, which reading it with a default of 0 could
    // not.
    bool HasVariable(const char* name) { return CVars()->Get(name) != nullptr; }
    std::string ConfigText() { return qztest::ReadFile("quorvane.cfg.json"); }

    qztest::HeadlessShell mShell;
};

TEST_F(GuiWindowTest, ShowingThenHidingStatsAddsThenRemovesItsVariableInTheFileOnce) {
    mShell.Bind();
    mShell.Step();
    // Counting begins after the first frame, so writes made while starting up are left out. Take
    // also resets the count, which is why each later check sees just its own frames.
    qztest::ConfigWrites writes;
    auto stats = mShell.Gui().GetGuiWindow("Stats");
    ASSERT_NE(stats, nullptr);
    EXPECT_FALSE(stats->IsVisible());
    EXPECT_FALSE(HasVariable("gOpenWindows.Stats"));

    stats->Show();
    EXPECT_EQ(writes.Take(), 0) << "the save waits for the end of the frame";
    mShell.Step();
    EXPECT_EQ(writes.Take(), 1);
    EXPECT_EQ(CVars()->GetInteger("gOpenWindows.Stats", 0), 1);
    const nlohmann::json shown = nlohmann::json::parse(ConfigText());
    // A missing key reads as 0 through the default, so the comparison with 1 also proves that the
    // key is there.
    EXPECT_EQ(shown.value(kStatsKey, 0), 1) << shown.dump();

    // Frames that change nothing write nothing.
    mShell.Steps(3);
    EXPECT_EQ(writes.Take(), 0);

    stats->Hide();
    mShell.Step();
    EXPECT_EQ(writes.Take(), 1);
    EXPECT_FALSE(HasVariable("gOpenWindows.Stats"));
    const nlohmann::json hidden = nlohmann::json::parse(ConfigText());
    // Hiding removes the key altogether. A stored 0 would fail this check.
    EXPECT_FALSE(hidden.contains(kStatsKey)) << hidden.dump();
}

TEST_F(GuiWindowTest, ManyChangesInOneFrameWriteTheFileOnce) {
    auto one = std::make_shared<RecordingWindow>("gOpenWindows.One", "One");
    auto two = std::make_shared<RecordingWindow>("gOpenWindows.Two", "Two");
    mShell.Bind({ one, two });
    mShell.Step();
    qztest::ConfigWrites writes;

    one->Show();
    two->Show();
    mShell.Gui().GetGuiWindow("Stats")->Show();
    // With the three windows shown above, these two direct requests make five reasons to save in
    // one frame, and one write has to cover them all.
    mShell.Gui().SaveConsoleVariablesOnNextTick();
    mShell.Gui().SaveConsoleVariablesOnNextTick();
    mShell.Step();
    EXPECT_EQ(writes.Take(), 1);
    const nlohmann::json config = nlohmann::json::parse(ConfigText());
    for (const char* key : { "/CVars/gOpenWindows/One", "/CVars/gOpenWindows/Two", "/CVars/gOpenWindows/Stats" }) {
        EXPECT_EQ(config.value(nlohmann::json::json_pointer(key), 0), 1) << key;
    }
}

TEST_F(GuiWindowTest, AStoredValueOtherThanOneOpensTheWindowAndIsRewrittenAsOne) {
    // Set before the window is constructed, because the constructor reads the variable: 2 opens
    // the window and is already 1 when checked below, before any frame has run.
    CVars()->SetInteger("gOpenWindows.Odd", 2);
    auto odd = std::make_shared<RecordingWindow>("gOpenWindows.Odd", "Odd");
    EXPECT_TRUE(odd->IsVisible());
    EXPECT_EQ(CVars()->GetInteger("gOpenWindows.Odd", 0), 1);

    // The save was asked for before a shell existed; the first drawn frame writes the
    // same value again and asks for nothing.
    mShell.Bind({ odd });
    qztest::ConfigWrites writes;
    mShell.Step();
    EXPECT_EQ(odd->draws, 1);
    EXPECT_EQ(writes.Take(), 0);
}

TEST_F(GuiWindowTest, AWindowWithoutVariableNeverTouchesTheStore) {
    auto loose = std::make_shared<RecordingWindow>("", true, "Loose");
    mShell.Bind({ loose });
    qztest::ConfigWrites writes;
    mShell.Step();
    loose->Hide();
    mShell.Step();
    // The window starts visible and was hidden above, so this toggle shows it again. None of the
    // three changes may cause a write or create a variable with an empty name.
    loose->ToggleVisibility();
    mShell.Step();
    EXPECT_TRUE(loose->IsVisible());
    EXPECT_EQ(writes.Take(), 0);
    EXPECT_FALSE(HasVariable(""));
}

TEST_F(GuiWindowTest, HiddenWindowsAreUpdatedButNotDrawn) {
    auto hidden = std::make_shared<RecordingWindow>("gOpenWindows.Hidden", "Hidden");
    mShell.Bind({ hidden });
    mShell.Steps(3);
    EXPECT_EQ(hidden->updates, 3);
    EXPECT_EQ(hidden->draws, 0);
    hidden->Show();
    mShell.Steps(2);
    // Updates go on counting across both stretches, 3 + 2 = 5, while draws start with the first
    // frame after Show and reach 2.
    EXPECT_EQ(hidden->updates, 5);
    EXPECT_EQ(hidden->draws, 2);
}

TEST_F(GuiWindowTest, InitialSizeAppliesOnlyToAWindowTheLayoutDoesNotKnow) {
    auto sized = std::make_shared<RecordingWindow>("", true, "Sized", ImVec2(300.0f, 200.0f), 0);
    mShell.Bind({ sized });
    mShell.Step();
    ImGuiWindow* window = ImGui::FindWindowByName("Sized");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->SizeFull.x, 300.0f);
    EXPECT_EQ(window->SizeFull.y, 200.0f);

    // A size the user gave it stays.
    ImGui::SetWindowSize("Sized", ImVec2(500.0f, 400.0f));
    // The initial size is offered again in this frame. If it were applied each time, the window
    // would jump back to 300 by 200.
    mShell.Step();
    EXPECT_EQ(window->SizeFull.x, 500.0f);
    EXPECT_EQ(window->SizeFull.y, 400.0f);
}

TEST_F(GuiWindowTest, TheCloseButtonHidesTheWindowAndRemovesItsVariableThatFrame) {
    // The variable comes first so that the window is constructed open. A hidden window would have
    // no title bar to click.
    CVars()->SetInteger("gOpenWindows.Closable", 1);
    auto closable = std::make_shared<RecordingWindow>("gOpenWindows.Closable", "Closable", ImVec2(300.0f, 200.0f));
    mShell.Bind({ closable });
    // The title bar is measured from a window that has already been laid out, so frames have to
    // run before its rectangle is read.
    mShell.Steps(3);
    const ImGuiWindow* window = ImGui::FindWindowByName("Closable");
    ASSERT_NE(window, nullptr);
    // The close button sits at the right end of the title bar.
    const ImRect title = window->TitleBarRect();
    // Aims at the middle of the button, half a font size in from its edges. With a padding of 4
    // and a font size of 13, the point lies 8 + 6.5 = 14.5 pixels left of the title bar's right
    // end.
    const ImVec2 button(title.Max.x - ImGui::GetStyle().FramePadding.x * 2.0f - ImGui::GetFontSize() * 0.5f,
                        title.Min.y + ImGui::GetFontSize() * 0.5f);

    qztest::ConfigWrites writes;
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = button;
    // Hover, press and release each get their own frame. ImGui takes a click on a button when the
    // mouse is released over it, so setting and clearing the button within one frame would go
    // unseen.
    mShell.Step();
    io.MouseDown[0] = true;
    mShell.Step();
    io.MouseDown[0] = false;
    mShell.Step();
    EXPECT_FALSE(closable->IsVisible());
    EXPECT_FALSE(HasVariable("gOpenWindows.Closable"));
    EXPECT_EQ(writes.Take(), 1);
}

TEST_F(GuiWindowTest, ADuplicateNameIsRefusedWithALogLineAndNeverInitialised) {
    // Both windows share a name and a variable, so the pointer comparison below is what shows that
    // the first one stayed registered.
    auto first = std::make_shared<RecordingWindow>("gOpenWindows.Console", "Console");
    auto second = std::make_shared<RecordingWindow>("gOpenWindows.Console", "Console");
    qztest::LogCapture log;
    mShell.Bind({ first, second });
    EXPECT_EQ(first->inits, 1);
    EXPECT_EQ(second->inits, 0);
    EXPECT_EQ(mShell.Gui().GetGuiWindow("Console"), first);
    // The log lines are taken before the first window is offered again, so the count of one covers
    // the binding alone.
    const auto texts = log.Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(),
                         "ImGui::AddGuiWindow: Attempting to add duplicate window name Console"),
              1);

    // Offered again, the registered window is not set up a second time.
    mShell.Gui().AddGuiWindow(first);
    // Calling Init directly is also without effect, so the guard against a second setup lies in
    // the window as well as in the registry.
    first->Init();
    EXPECT_EQ(first->inits, 1);
}

} // namespace

}  // namespace gui_window_test
