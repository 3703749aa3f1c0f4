// The camera tools' tab: the deltas and table entries it derives from a capture, the
// nudges heard through the game's camera event (once, however often the hooks are
// registered), the node dump and the tab drawn headless.
#include "port/DevTools/CameraTools.h"

#include "Enhancements/Events/PortEvents.h"
#include "core2/nc/camera_setups.h"
#include "core2/world/setupstream.h"
#include "libquillon/bridge/eventbridge.h"
#include "support/GameStateFixture.h"
#include "support/HeadlessGui.h"
#include "support/LogCapture.h"
#include "support/WorldKit.h"

#include <gtest/gtest.h>

#include <imgui.h>

namespace camera_tools_panel_test {

namespace {

// The tool's capture and nudges outlive a single test, so both ends of each test run the map load
// handler to drop them. A test that wants the event hooks has to register them itself.
class CameraToolsPanelTest : public qztest::GameStateTest {
  protected:
    void SetUp() override {
        GameStateTest::SetUp();
        CameraTools_OnMapLoad(nullptr);
    }
    void TearDown() override {
        CameraTools_OnMapLoad(nullptr);
        GameStateTest::TearDown();
    }
    // The game camera takes an authored rotation.
    static Vec3f Author(int32_t source, int32_t id, Vec3f rotation) {
        // The event carries a pointer to the local copy of the rotation. Listeners change it in
        // place, so the returned value is the rotation after any nudge.
        CameraRotationAuthoredArgs args { false, source, id, nullptr, &rotation };
        EventSystemCallEvent(PortEventIds::CameraRotationAuthored, &args, __FILE__, __LINE__, "test");
        return rotation;
    }
    static LiveCameraCapture Capture() {
        // The result is copied out by value before the lock is released, so callers can read it
        // without holding the lock.
        const auto lock = CameraTools_Lock();
        return CameraTools_LiveCapture();
    }
};

TEST(CameraToolsDerive, DeltasTakeTheShortWayAndWidenByTheScales) {
    struct Case {
        Vec3f authored, applied;
        float pitchScale, yawScale;
        Vec3f delta, widescreen;
    };
    // The rows cover, in order: yaw from 359 to 1, which is +2 and not -358; all three axes
    // crossing zero, such as pitch from 10 to 350 giving -20; scales that divide pitch and yaw (4
    // / 2 = 2, 10 / 4 = 2.5) but leave roll alone; and scales of zero or less, which leave the
    // delta undivided.
    const std::vector<Case> cases = {
        { { 0, 359, 0 }, { 0, 1, 0 }, 1.0f, 1.0f, { 0, 2, 0 }, { 0, 2, 0 } },
        { { 10, 1, 350 }, { 350, 359, 10 }, 1.0f, 1.0f, { -20, -2, 20 }, { -20, -2, 20 } },
        { { 0, 0, 0 }, { 4, 10, 3 }, 2.0f, 4.0f, { 4, 10, 3 }, { 2, 2.5f, 3 } },
        { { 0, 0, 0 }, { 4, 10, 3 }, 0.0f, -1.0f, { 4, 10, 3 }, { 4, 10, 3 } },
    };
    for (const Case& c : cases) {
        LiveCameraCapture capture;
        capture.authoredRotation = c.authored;
        capture.appliedRotation = c.applied;
        const CameraToolsDerived derived = CameraTools_Derive(capture, c.pitchScale, c.yawScale);
        EXPECT_FLOAT_EQ(derived.delta.x, c.delta.x);
        EXPECT_FLOAT_EQ(derived.delta.y, c.delta.y);
        EXPECT_FLOAT_EQ(derived.delta.z, c.delta.z);
        EXPECT_FLOAT_EQ(derived.widescreen.x, c.widescreen.x);
        EXPECT_FLOAT_EQ(derived.widescreen.y, c.widescreen.y);
        EXPECT_FLOAT_EQ(derived.widescreen.z, c.widescreen.z);
    }
}

TEST(CameraToolsDerive, EntryLinesOfStaticAndCutsceneCameras) {
    LiveCameraCapture capture;
    capture.hasAuthored = true;
    capture.id = 5;
    capture.position = { 1.0f, -2.5f, 300.0f };
    capture.authoredRotation = { 10.0f, 20.0f, 0.0f };
    CameraToolsDerived derived {};
    derived.widescreen = { 1.25f, -2.0f, 0.0f };
    // The source was never set, so this also relies on a fresh capture being a static camera. 1.25
    // lies exactly halfway between two printed values and comes out as 1.2, the even digit.
    EXPECT_EQ(CameraTools_EntryLine(capture, derived, 0x0C),
              "{ .map = 0xC, .source = CAMERA_TYPE_3_STATIC, .id = 0x05, .adjust = { 1.2f, -2.0f, 0.0f } },");
    // For this source the line also carries the authored position and rotation, with
    // matchTransform set, in addition to the id.
    capture.source = CAMERA_TYPE_1_UNKNOWN;
    EXPECT_EQ(CameraTools_EntryLine(capture, derived, 0x7B),
              "{ .map = 0x7B, .source = CAMERA_TYPE_1_UNKNOWN, .matchTransform = true, .position = { 1.00f, -2.50f, "
              "300.00f }, .rotation = { 10.00f, 20.00f, 0.00f }, .adjust = { 1.2f, -2.0f, 0.0f } },");
    // Huge values are cut at the buffer's end rather than overrun it.
    capture.position = { 1e30f, 1e30f, 1e30f };
    capture.authoredRotation = { 1e30f, 1e30f, 1e30f };
    // 319 characters are what a 320-byte buffer holds beside its terminator.
    EXPECT_EQ(CameraTools_EntryLine(capture, derived, 0x7B).size(), 319u);
}

// Kinds outside the table, on either side, answer "?", while an unnamed mode keeps its number in
// the text.
TEST(CameraToolsDerive, KindAndModeNames) {
    EXPECT_STREQ(CameraTools_KindName(3), "Zoom");
    EXPECT_STREQ(CameraTools_KindName(5), "?");
    EXPECT_STREQ(CameraTools_KindName(-1), "?");
    EXPECT_STREQ(CameraTools_ModeName(1), "Unknown(1)");
    EXPECT_STREQ(CameraTools_ModeName(0), "None");
}

TEST_F(CameraToolsPanelTest, ANudgeIsAddedOnceHoweverOftenTheHooksRegister) {
    CameraTools_RegisterHooks();
    CameraTools_RegisterHooks();
    {
        const auto lock = CameraTools_Lock();
        CameraTools_Adjustments()[CameraAdjustKey { CAMERA_TYPE_3_STATIC, 4 }].adjust = { 0.0f, 10.0f, 0.0f };
    }
    const Vec3f rotation = Author(CAMERA_TYPE_3_STATIC, 4, { 5.0f, 355.0f, 0.0f });
    // 355 + 10 = 365 wraps to 5. Were the nudge added once for each registration, the yaw would be
    // 15.
    EXPECT_FLOAT_EQ(rotation.y, 5.0f);
    EXPECT_FLOAT_EQ(rotation.x, 5.0f);
    const LiveCameraCapture capture = Capture();
    EXPECT_TRUE(capture.hasAuthored);
    // The capture keeps both sides: the rotation as authored and the one after the nudge.
    EXPECT_FLOAT_EQ(capture.authoredRotation.y, 355.0f);
    EXPECT_FLOAT_EQ(capture.appliedRotation.y, 5.0f);
    // Another camera keeps its own rotation.
    EXPECT_FLOAT_EQ(Author(CAMERA_TYPE_3_STATIC, 5, { 0.0f, 100.0f, 0.0f }).y, 100.0f);

    // A map load forgets every nudge.
    MapLoadArgs load {};
    // Goes through the event system, not straight to the handler, so it also checks that the
    // registered hooks listen for map loads.
    EventSystemCallEvent(PortEventIds::OnMapLoad, &load, __FILE__, __LINE__, "test");
    EXPECT_FALSE(Capture().hasAuthored);
    EXPECT_FLOAT_EQ(Author(CAMERA_TYPE_3_STATIC, 4, { 0.0f, 355.0f, 0.0f }).y, 355.0f);
}

TEST_F(CameraToolsPanelTest, AMapWithoutSetupsDumpsNoCameras) {
    // The setups are global to the game code, so any left from earlier have to go first.
    camera_setups_clear();
    qztest::LogCapture log;
    const std::vector<std::string> lines = CameraTools_DumpNodes();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "No cameras found to dump.");
    EXPECT_TRUE(log.Contains("No cameras found to dump.")) << log.Text();
    // rfind from position 0 can match only at the start, so this is a prefix test. The heading is
    // there even when no camera follows.
    EXPECT_EQ(lines.front().rfind("camera nodes for map ", 0), 0u) << lines.front();
}

TEST_F(CameraToolsPanelTest, TheDumpListsTheSetupsAndTheActiveCamera) {
    camera_setups_clear();
    // The map's camera section: a static view in slot 2 and a zoom preset in slot 7.
    qztest::SetupBytes section;
    // Each camera opens with its slot number, then its kind and the fields of that kind up to a
    // zero tag. The last zero tag ends the whole section.
    section.Tag(1).Short(2).Tag(2).Byte(CAMERA_SETUP_STATIC).Tag(1).Floats({ 10.0f, 20.0f, 30.0f }).Tag(0);
    section.Tag(1).Short(7).Tag(2).Byte(CAMERA_SETUP_ZOOM_PRESET).Tag(0);
    section.Tag(0);
    SetupStream* stream = section.Open();
    camera_setups_load(stream);
    setupstream_free(stream);
    CameraTools_RegisterHooks();
    // Gives the dump its active camera; without this event there would be no captured id 2 to
    // report.
    Author(CAMERA_TYPE_3_STATIC, 2, { 0.0f, 90.0f, 0.0f });
    const std::vector<std::string> lines = CameraTools_DumpNodes();
    // Cleared ahead of the assertions, because a failing ASSERT leaves the test at once and would
    // hand these setups on to the next one.
    camera_setups_clear();
    ASSERT_GE(lines.size(), 5u);
    EXPECT_NE(lines[2].find("active camera  Static node id 2 (0x02)"), std::string::npos) << lines[2];
    EXPECT_EQ(lines[lines.size() - 2].rfind("  node  2 (0x02)  Static   pos     10.00     20.00     30.00", 0), 0u)
        << lines[lines.size() - 2];
    EXPECT_EQ(lines.back(), "  node  7 (0x07)  Random   (no transform)");
}

TEST_F(CameraToolsPanelTest, TheTabShowsTheCaptureOnceACameraAuthored) {
    qztest::HeadlessImGui gui;
    const auto draw = [] {
        ImGui::Begin("Cameras");
        DrawCameraTools();
        ImGui::End();
    };
    // Drawn once with nothing captured and once after a capture, so both states of the tab are
    // run. The content of the tab is not compared.
    gui.Frame(draw);
    CameraTools_RegisterHooks();
    Author(CAMERA_TYPE_3_STATIC, 3, { 0.0f, 10.0f, 0.0f });
    gui.Frame(draw);
    EXPECT_TRUE(Capture().hasAuthored);
}

} // namespace

}  // namespace camera_tools_panel_test
