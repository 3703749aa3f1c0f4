// The tracker's windows drawn in headless GUI frames: the game select's message, the
// list with its totals and headers, the embedded list of the settings window, and the
// placement a preset block asks for.
#include "TrackerFixture.h"

#include "port/GameStatus.h"
#include "port/Rando/CheckTracker.h"
#include "port/Rando/CheckTrackerState.h"
#include "port/Rando/RandoItems.h"
#include "support/HeadlessGui.h"
#include "support/LogCapture.h"

#include <imgui_internal.h>

#include <algorithm>

namespace check_tracker_window_test {

namespace {

using qztest::ChecksOf;
using Rando::CheckTracker::CheckTrackerWindow;
using Rando::CheckTracker::SettingsWindow;

// The settings window's contents, drawn where a test puts them.
class OpenSettingsWindow : public SettingsWindow {
  public:
    using SettingsWindow::DrawElement;
    using SettingsWindow::SettingsWindow;
};

// Draws the tracker and its settings window without a display, over a run state published before
// each test. The window objects live as long as the test, so what they keep between frames is part
// of what is tested.
class CheckTrackerWindowTest : public qztest::TrackerTest {
  protected:
    void SetUp() override {
        TrackerTest::SetUp();
        std::vector<qztest::TrackedCheck> checks;
        const std::vector<int32_t> notes = ChecksOf(1, RIK_NOTE, 4);
        for (size_t i = 0; i < notes.size(); i++) {
            // Only the first note is obtained. With the obtained molehill added below, that gives
            // the "2 of 5" the tests look for, all of it in world 1.
            checks.push_back({ notes[i], RI_MUSIC_NOTE, 0, i == 0 });
        }
        checks.push_back({ ChecksOf(1, RIK_MOLEHILL, 1).at(0), RI_MOLEHILL, 1, true });
        Publish(checks);
        CVarSetInteger("gOpenWindows.CheckTracker", 1);
        CVarSetInteger("gRando.CheckTracker.ShowCollectedChecks", 1);
        CVarSetInteger("gRando.CheckTracker.ShowWorldChecks", 1);
        // Comes after the variables are set, because the popped-out flag is loaded by a refresh
        // and not read from its variable in each frame.
        Rando::CheckTracker::RefreshWindow();
    }

    // The text a drawing call renders inside a window of its own, in the second frame
    // (a new window shows from then). Ending a window that is not a child ends the
    // GUI library's log, so only what one window holds is read.
    std::string DrawnText(const std::function<void()>& draw) {
        // Overwritten in each pass, so the caller gets the text of the second frame only.
        std::string text;
        for (int frame = 0; frame < 2; frame++) {
            mGui.Frame([&] {
                ImGui::Begin("Probe");
                ImGui::LogToBuffer();
                draw();
                // Read before LogFinish, which empties the buffer.
                text = GImGui->LogBuffer.c_str();
                ImGui::LogFinish();
                ImGui::End();
            });
        }
        return text;
    }

    // Whether a frame of the tracker window shows the list's child region.
    bool DrawsListRegion() {
        // Gathers over both frames: the region counts as shown if it was active in either of them.
        bool shown = false;
        for (int frame = 0; frame < 2; frame++) {
            mGui.Frame([&] {
                mTracker.Draw();
                for (ImGuiWindow* window : GImGui->Windows) {
                    // The GUI library builds a child window's name from its parent's name, its own
                    // label and an id, so only a part of it is matched. Windows from earlier
                    // frames stay in the list, and Active leaves those out.
                    shown = shown || (std::string(window->Name).find("CheckTrackerChild") != std::string::npos &&
                                      window->Active);
                }
            });
        }
        return shown;
    }

    // Null for a window that has never been drawn. One that was drawn once is still found after it
    // closes, so finding it does not prove that it is showing.
    static ImGuiWindow* Window(const char* name) { return ImGui::FindWindowByName(name); }

    qztest::HeadlessImGui mGui;
    CheckTrackerWindow mTracker { "gOpenWindows.CheckTracker", "Check Tracker" };
    OpenSettingsWindow mSettings { "gOpenWindows.CheckTrackerSettings", "Check Tracker Settings" };
};

TEST_F(CheckTrackerWindowTest, OnTheGameSelectOnlyTheNoFileMessageShows) {
    // The run state published in SetUp is still there, so the missing totals and rows are due to
    // the map and not to an empty list.
    qztest::gTrackerMap = 145;
    EXPECT_FALSE(DrawsListRegion());
    const std::string text = DrawnText(Rando::CheckTracker::DrawTrackerContents);
    EXPECT_NE(text.find("No Rando File Selected..."), std::string::npos) << text;
    EXPECT_EQ(text.find("Checks:"), std::string::npos) << text;
    EXPECT_EQ(text.find("Beak Bomb"), std::string::npos) << text;
}

TEST_F(CheckTrackerWindowTest, TheListShowsTotalsWorldHeadersAndRows) {
    EXPECT_TRUE(DrawsListRegion());
    const std::string text = DrawnText(Rando::CheckTracker::DrawCheckList);
    EXPECT_NE(text.find("Checks: 2 of 5"), std::string::npos) << text;
    // All five checks are in world 1, so its header carries the same numbers as the total.
    EXPECT_NE(text.find(std::string(GameStatus_GetLevelName(1)) + " 2 / 5"), std::string::npos) << text;
    EXPECT_NE(text.find("(Beak Bomb)"), std::string::npos) << text;
    EXPECT_NE(text.find("(Note)"), std::string::npos) << text;
    EXPECT_EQ(text.find("No Rando File Selected..."), std::string::npos) << text;
}

TEST_F(CheckTrackerWindowTest, ExpandAllFoldsAndUnfoldsEveryWorldOnce) {
    Rando::CheckTracker::TrackerState& state = Rando::CheckTracker::Tracker();
    // The field is flipped rather than set to a direction: a difference from appliedExpandAll is
    // what makes the list act. In this test the first flip folds the worlds and the second unfolds
    // them.
    state.expandAll = !state.expandAll;
    std::string text = DrawnText(Rando::CheckTracker::DrawCheckList);
    EXPECT_EQ(text.find("(Beak Bomb)"), std::string::npos) << text;
    // A folded world loses its rows but keeps its header and count.
    EXPECT_NE(text.find(" 2 / 5"), std::string::npos) << text;
    // Once the two are equal the request is used up, so later frames do not force the folding
    // again.
    EXPECT_EQ(state.appliedExpandAll, state.expandAll);

    state.expandAll = !state.expandAll;
    text = DrawnText(Rando::CheckTracker::DrawCheckList);
    EXPECT_NE(text.find("(Beak Bomb)"), std::string::npos) << text;
}

// The list is sorted once and kept between frames; a toggle, a filter setting and a
// new publication each show in the next frame.
TEST_F(CheckTrackerWindowTest, TheKeptListFollowsTogglesFiltersAndPublications) {
    // This draw fills the kept list, so each later step has to get past an already sorted copy.
    std::string text = DrawnText(Rando::CheckTracker::DrawCheckList);
    ASSERT_NE(text.find("Checks: 2 of 5"), std::string::npos) << text;
    EXPECT_EQ(text.find("(Skipped)"), std::string::npos) << text;

    const std::vector<RandoCheckState> entries = CheckTracker_Entries();
    const auto open =
        std::find_if(entries.begin(), entries.end(), [](const RandoCheckState& e) { return !e.obtained; });
    ASSERT_NE(open, entries.end());
    // No game thread task runs in this test, so the new numbers come from the pending toggle
    // alone: 2 obtained and 1 skipped make 3 of 5.
    CheckTracker_ToggleSkipped(*open);
    text = DrawnText(Rando::CheckTracker::DrawCheckList);
    EXPECT_NE(text.find("Checks: 3 of 5"), std::string::npos) << text;
    EXPECT_NE(text.find("(Skipped)"), std::string::npos) << text;

    CVarSetInteger("gRando.CheckTracker.HideSkipped", 1);
    text = DrawnText(Rando::CheckTracker::DrawCheckList);
    EXPECT_EQ(text.find("(Skipped)"), std::string::npos) << text;
    // Switched off again, so that the missing "(Skipped)" at the end is down to the new run state
    // and not to this filter.
    CVarSetInteger("gRando.CheckTracker.HideSkipped", 0);

    // Drops the toggle that no game thread turn has taken, so it cannot mark a check of the state
    // published next.
    CheckTracker_ClearToggles();
    const std::vector<int32_t> notes = ChecksOf(1, RIK_NOTE, 4);
    Publish({ { notes[0], RI_MUSIC_NOTE, 0, true }, { notes[1], RI_MUSIC_NOTE, 0, true } });
    text = DrawnText(Rando::CheckTracker::DrawCheckList);
    EXPECT_NE(text.find("Checks: 2 of 2"), std::string::npos) << text;
    EXPECT_EQ(text.find("(Skipped)"), std::string::npos) << text;
    EXPECT_EQ(text.find("(Beak Bomb)"), std::string::npos) << text;
}

TEST_F(CheckTrackerWindowTest, NothingIsDrawnWhileTheTrackerIsClosed) {
    CVarSetInteger("gOpenWindows.CheckTracker", 0);
    mGui.Frame([&] {
        mTracker.Draw();
        // The tracker has not been drawn before in this test, so the window must be entirely
        // unknown and not just inactive.
        EXPECT_EQ(Window("CheckTracker"), nullptr);
    });
}

TEST_F(CheckTrackerWindowTest, ASeparateTotalGetsAWindowOfItsOwn) {
    CVarSetInteger("gRando.CheckTracker.SeparateCollectedChecks", 1);
    const std::string text = DrawnText(Rando::CheckTracker::DrawCheckList);
    EXPECT_EQ(text.find("Checks: 2 of 5"), std::string::npos) << "not in the list: " << text;
    mGui.Frame([&] {
        mTracker.Draw();
        // A failed assertion leaves only this lambda, which is enough to keep the next line from
        // using a null window.
        ASSERT_NE(Window("CheckCount"), nullptr);
        EXPECT_TRUE(Window("CheckCount")->Active);
    });
}

TEST_F(CheckTrackerWindowTest, TheSettingsWindowEmbedsTheListOnlyWhileTheTrackerIsClosed) {
    CVarSetInteger("gOpenWindows.CheckTracker", 0);
    // Setting the variable alone does not change what the settings window shows; the refresh makes
    // the flag follow it. The same holds for reopening the tracker below.
    Rando::CheckTracker::RefreshWindow();
    std::string text = DrawnText([&] { mSettings.DrawElement(); });
    EXPECT_NE(text.find("Popout Check Tracker"), std::string::npos) << text;
    EXPECT_NE(text.find("(Beak Bomb)"), std::string::npos) << text;
    EXPECT_EQ(text.find("Tracker popped out"), std::string::npos) << text;

    CVarSetInteger("gOpenWindows.CheckTracker", 1);
    Rando::CheckTracker::RefreshWindow();
    text = DrawnText([&] { mSettings.DrawElement(); });
    EXPECT_NE(text.find("Return Check Tracker"), std::string::npos) << text;
    EXPECT_NE(text.find("Tracker popped out"), std::string::npos) << text;
    EXPECT_EQ(text.find("(Beak Bomb)"), std::string::npos) << text;
}

// A randomized file's start asks from the game thread; the next draw of the tracker
// reloads the popped-out flag, so the settings window stops embedding the list.
TEST_F(CheckTrackerWindowTest, ARequestedRefreshIsTakenOnTheTrackersNextDraw) {
    CVarSetInteger("gOpenWindows.CheckTracker", 0);
    Rando::CheckTracker::RefreshWindow();
    CVarSetInteger("gOpenWindows.CheckTracker", 1);
    // The variable already says open, but the flag still holds the value from the last refresh, so
    // the list stays embedded.
    EXPECT_NE(DrawnText([&] { mSettings.DrawElement(); }).find("(Beak Bomb)"), std::string::npos);
    Rando::CheckTracker::RequestRefresh();
    // The request alone changes nothing yet: this draw takes it and reloads the flag before the
    // settings window is drawn again.
    mGui.Frame([&] { mTracker.Draw(); });
    EXPECT_NE(DrawnText([&] { mSettings.DrawElement(); }).find("Tracker popped out"), std::string::npos);
}

TEST_F(CheckTrackerWindowTest, TheTrackerOpensAt485By500TheFirstTime) {
    mGui.Frame([&] {
        mTracker.Draw();
        ASSERT_NE(Window("CheckTracker"), nullptr);
        EXPECT_EQ(Window("CheckTracker")->Size.x, 485.0f);
        EXPECT_EQ(Window("CheckTracker")->Size.y, 500.0f);
    });
}

TEST_F(CheckTrackerWindowTest, APresetBlockPlacesTheTrackerOnItsNextDraw) {
    // Only stores the placement; the window gets it when it is next drawn, which is why the checks
    // sit inside the frame.
    Rando::CheckTracker::LoadWindowState(
        nlohmann::json::parse(R"({"pos": {"x": 40, "y": 60}, "size": {"width": 300, "height": 200}})"));
    mGui.Frame([&] {
        mTracker.Draw();
        ImGuiWindow* window = Window("CheckTracker");
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->Pos.x, 40.0f);
        EXPECT_EQ(window->Pos.y, 60.0f);
        EXPECT_EQ(window->Size.x, 300.0f);
        EXPECT_EQ(window->Size.y, 200.0f);
    });
}

TEST_F(CheckTrackerWindowTest, AnIncompletePresetBlockIsLoggedAndChangesNothing) {
    // Puts a known placement in force first. The bad blocks carry other numbers, such as 1 and 2,
    // so one that was applied even in part would move or resize the window.
    Rando::CheckTracker::LoadWindowState(
        nlohmann::json::parse(R"({"pos": {"x": 40, "y": 60}, "size": {"width": 300, "height": 200}})"));
    mGui.Frame([&] { mTracker.Draw(); });
    // In order: no size, no position, a number given as text, an array in place of an object, a
    // fraction, a height beyond the 32-bit limit of 2147483647, and two blocks that are not
    // objects at all.
    const char* blocks[] = {
        R"({"pos": {"x": 1, "y": 2}})",
        R"({"size": {"width": 1, "height": 2}})",
        R"({"pos": {"x": "1", "y": 2}, "size": {"width": 1, "height": 2}})",
        R"({"pos": [1, 2], "size": {"width": 1, "height": 2}})",
        R"({"pos": {"x": 1.5, "y": 2}, "size": {"width": 1, "height": 2}})",
        R"({"pos": {"x": 1, "y": 2}, "size": {"width": 1, "height": 99999999999}})",
        R"([1, 2])",
        R"(null)",
    };
    for (const char* block : blocks) {
        // A new capture for each block, so the count of exactly one message is per block and does
        // not add up over the loop.
        qztest::LogCapture log;
        EXPECT_NO_THROW(Rando::CheckTracker::LoadWindowState(nlohmann::json::parse(block))) << block;
        const auto texts = log.Texts();
        EXPECT_EQ(std::ranges::count_if(texts,
                                        [](const std::string& text) {
                                            return text.find("Check tracker window state") != std::string::npos;
                                        }),
                  1)
            << block;
    }
    // Drawn only after all the blocks, so a placement left waiting by any of them would show here.
    mGui.Frame([&] {
        mTracker.Draw();
        EXPECT_EQ(Window("CheckTracker")->Pos.x, 40.0f);
        EXPECT_EQ(Window("CheckTracker")->Size.x, 300.0f);
    });
}

} // namespace

}  // namespace check_tracker_window_test
