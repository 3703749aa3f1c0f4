// The check tracker, its settings window and the seed data panel on the game window's
// own GUI (OpenGL) over a randomized run state: the frame is kept as
// "check-tracker.png" in the build folder.
#include "TrackerFixture.h"

#include "port/Rando/CheckTracker.h"
#include "port/Rando/RandoItems.h"
#include "port/Rando/RandoSeedDataPanel.h"
#include "support/GuiScreenshot.h"

#include "corran/window/gui/GuiWindow.h"
#include "support/ProjectPaths.h"

namespace tracker_picture_test {

namespace {

using qztest::ChecksOf;

// The menu's "Metrics" entry draws the panel inside the menu's window; here it gets a
// window of its own.
class SeedDataWindow : public Corran::GuiWindow {
  public:
    SeedDataWindow() : GuiWindow("", "Seed Data Panel", ImVec2(420, 300)) {}

  protected:
    void DrawElement() override { Rando_DrawSeedDataPanel(); }
    void InitElement() override {}
    void UpdateElement() override {}
};

using TrackerPictureTest = qztest::TrackerTest;

TEST_F(TrackerPictureTest, TheTrackerTheSettingsAndTheSeedDataShowOnTheGameWindow) {
    std::vector<qztest::TrackedCheck> checks;
    for (int32_t world = 1; world <= 3; world++) {
        const std::vector<int32_t> notes = ChecksOf(world, RIK_NOTE, 5);
        for (size_t i = 0; i < notes.size(); i++) {
            checks.push_back({ notes[i], RI_MUSIC_NOTE, 0, i == 0, i == 1 });
        }
    }
    checks.push_back({ ChecksOf(1, RIK_MOLEHILL, 1).at(0), RI_MOLEHILL, 1, true });
    Publish(checks);
    CVarSetInteger("gOpenWindows.CheckTracker", 1);
    CVarSetInteger("gRando.CheckTracker.ShowCollectedChecks", 1);
    CVarSetInteger("gRando.CheckTracker.ShowWorldChecks", 1);
    CVarSetFloat("gRando.CheckTracker.Opacity", 1.0f);
    Rando::CheckTracker::RefreshWindow();
    Rando::CheckTracker::LoadWindowState(
        nlohmann::json::parse(R"({"pos": {"x": 20, "y": 20}, "size": {"width": 420, "height": 500}})"));

    auto tracker = std::make_shared<Rando::CheckTracker::CheckTrackerWindow>("gOpenWindows.CheckTracker",
                                                                             "Check Tracker");
    auto settings = std::make_shared<Rando::CheckTracker::SettingsWindow>("gOpenWindows.CheckTrackerSettings",
                                                                          "Check Tracker Settings", ImVec2(700, 420));
    auto seedData = std::make_shared<SeedDataWindow>();
    qztest::GuiScreenshotWindow window(mContext, { qztest::BuildPath("src/y3d.v2k"), qztest::BuildPath("src/quorvane.v2k") },
                                       { tracker, settings, seedData }, 1280, 820);
    ASSERT_TRUE(window.IsOpen()) << "no display; run the tests under xvfb-run";
    settings->SetVisible(true);
    seedData->SetVisible(true);
    window.Frame();
    // Side by side: the tracker on the left, the settings and the seed data right of it.
    ImGui::SetWindowPos("Check Tracker Settings", ImVec2(460, 20));
    ImGui::SetWindowPos("Seed Data Panel", ImVec2(460, 460));
    window.Frame();
    const qztest::Screenshot shot = window.Frame();
    EXPECT_TRUE(shot.Save(qztest::BuildPath("check-tracker.png")));
    // The collected rows' default green and the skipped rows' default pink are drawn.
    EXPECT_GT(shot.Count(100, 255, 100), 0u);
    EXPECT_GT(shot.Count(255, 100, 255), 0u);
    settings->SetVisible(false);
    seedData->SetVisible(false);
    CVarClear("gRando.CheckTracker.Opacity");
}

} // namespace

}  // namespace tracker_picture_test
