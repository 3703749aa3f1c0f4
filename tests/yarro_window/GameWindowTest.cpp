// The game window over recording back-ends: the choice of the back-end pair, the
// opening with the saved geometry, input routed to the deck, the two shortcuts and
// the geometry setters.
#include "GameWindowFixture.h"

#include "corran/config/Config.h"
#include "corran/config/ConsoleVariable.h"
#include "corran/window/MouseStateManager.h"
#include "libquillon/qln/ConsoleButtons.h"
#include "yarro/interpreter.h"

#include <gmock/gmock.h>

namespace qztest {
namespace game_window_test {

namespace {

using testing::ElementsAre;

// The deck's default mapping turns this key into the A button, which the key test relies on.
constexpr int32_t kKeyX = 0x2D;
// This and the next code are also the default shortcuts for fullscreen and mouse capture.
constexpr int32_t kF11 = 87;
constexpr int32_t kF2 = 60;

// The saved id has to be in the configuration before Open, since the back-end is chosen while the
// window is initialised. Id 1 is not available here, so the window falls back to id 2 and writes
// that back.
TEST_F(GameWindowTest, OnThisSystemOnlyOpenGlIsOfferedAndASavedDirect3dChoiceFallsBackToIt) {
    mContext.Config()->SetInt("Window.Backend.Id", 1);
    RecordingGameWindow& window = Open();
    EXPECT_THAT(*window.GetAvailableWindowBackends(), ElementsAre(Corran::WindowBackend::OPENGL_SDL));
    EXPECT_THAT(window.created, ElementsAre(Corran::WindowBackend::OPENGL_SDL));
    EXPECT_EQ(window.GetWindowBackend(), Corran::WindowBackend::OPENGL_SDL);
    EXPECT_TRUE(window.IsBackendSdlOpenGl());
    // The choice is saved at once.
    Corran::Config saved("quorvane.cfg.json");
    // Read through a second configuration object that loads the file, so the value must have
    // reached the disk and not just memory.
    EXPECT_EQ(saved.GetInt("Window.Backend.Id", -1), 2);
    EXPECT_EQ(saved.GetString("Window.Backend.Name", ""), "OpenGL");
}

// Nothing is configured, so every number in the logged call is a default. The interpreter shares
// the window's debugger and is also the one that the global accessor returns.
TEST_F(GameWindowTest, InitOpensTheWindowWithTheDefaultGeometryAndTheApplicationsName) {
    Open();
    EXPECT_THAT(mLog.Calls({ "Window.Init" }),
                ElementsAre("Window.Init(Quorvane, Recording, false, 640, 480, 100, 100)"));
    EXPECT_EQ(mWindow->GetFullscreenScancode(), kF11);
    EXPECT_EQ(mWindow->GetMouseCaptureScancode(), kF2);
    EXPECT_NE(mWindow->GetGfxDebugger(), nullptr);
    EXPECT_EQ(mWindow->GetInterpreterWeak().lock()->Debugger, mWindow->GetGfxDebugger());
    EXPECT_EQ(Yarro::Interpreter::GetInstance(), mWindow->GetInterpreterWeak().lock());
    EXPECT_TRUE(mWindow->IsRunning());
}

// A saved mode and the complete log line that opening must produce for it.
struct SavedGeometry {
    bool fullscreen;
    const char* expectedInit;
};

class SavedGeometryTest : public GameWindowTest, public testing::WithParamInterface<SavedGeometry> {};

// Both sizes are saved in each case and the flag decides which one is used: 800 by 600 windowed,
// 1280 by 720 fullscreen. The position, 30 and 40, is shared by the two modes.
TEST_P(SavedGeometryTest, InitReadsTheSizeOfTheSavedMode) {
    const auto config = mContext.Config();
    config->SetBool("Window.Fullscreen.Enabled", GetParam().fullscreen);
    config->SetInt("Window.Width", 800);
    config->SetInt("Window.Height", 600);
    config->SetInt("Window.PositionX", 30);
    config->SetInt("Window.PositionY", 40);
    config->SetInt("Window.Fullscreen.Width", 1280);
    config->SetInt("Window.Fullscreen.Height", 720);
    config->SetInt("Shortcuts.Fullscreen", 88);
    Open();
    EXPECT_THAT(mLog.Calls({ "Window.Init" }), ElementsAre(GetParam().expectedInit));
    EXPECT_EQ(mWindow->GetFullscreenScancode(), 88);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, SavedGeometryTest,
    testing::Values(SavedGeometry { false, "Window.Init(Quorvane, Recording, false, 800, 600, 30, 40)" },
                    SavedGeometry { true, "Window.Init(Quorvane, Recording, true, 1280, 720, 30, 40)" }));

// The return value tells whether a controller took the key. The last scancode is remembered either
// way, so F1 replaces X although no controller uses it. Releasing X then resets it to -1, even
// though F1 was pressed last.
TEST_F(GameWindowTest, AKeyReachesTheDeckAndIsRememberedUntilItIsReleased) {
    RecordingGameWindow& window = Open();
    EXPECT_TRUE(window.Backend().PressKey(kKeyX));
    EXPECT_EQ(window.GetLastScancode(), kKeyX);
    EXPECT_EQ(PortOneButtons(), QLN::A);
    EXPECT_FALSE(window.Backend().PressKey(0x3B)) << "F1 is no controller's";
    EXPECT_EQ(window.GetLastScancode(), 0x3B);

    EXPECT_TRUE(window.Backend().ReleaseKey(kKeyX));
    EXPECT_EQ(window.GetLastScancode(), -1);
    EXPECT_EQ(PortOneButtons(), 0);
}

TEST_F(GameWindowTest, ReleasingTheFullscreenKeyTogglesFullscreenPressingItDoesNothing) {
    RecordingGameWindow& window = Open();
    // Drops what opening the window logged, so that the counts below start from zero.
    mLog.Clear();
    window.Backend().PressKey(kF11);
    EXPECT_EQ(mLog.Count("Window.SetFullscreen"), 0u);
    window.Backend().ReleaseKey(kF11);
    EXPECT_THAT(mLog.Calls({ "Window.SetFullscreen" }), ElementsAre("Window.SetFullscreen(true)"));
    // A release without a press before it toggles as well, so the window does not pair the two
    // events.
    window.Backend().ReleaseKey(kF11);
    EXPECT_THAT(mLog.Calls({ "Window.SetFullscreen" }),
                ElementsAre("Window.SetFullscreen(true)", "Window.SetFullscreen(false)"));
    EXPECT_EQ(mLog.Count("Window.SetMouseCapture"), 0u);
}

// The two shortcuts are tested independently, so a match with the first does not stop the second.
// The shortcut is configured before Open because the codes are read during Init.
TEST_F(GameWindowTest, OneKeyForBothShortcutsTogglesFullscreenAndMouseCapture) {
    mContext.Config()->SetInt("Shortcuts.MouseCapture", kF11);
    RecordingGameWindow& window = Open();
    mLog.Clear();
    window.Backend().ReleaseKey(kF11);
    EXPECT_THAT(mLog.Calls({ "Window.SetFullscreen", "Window.SetMouseCapture" }),
                ElementsAre("Window.SetFullscreen(true)", "Window.SetMouseCapture(true)"));
}

// The notification changes the configuration in memory. A fresh object that reads the file still
// sees the old value until something saves it.
TEST_F(GameWindowTest, TheFullscreenNotificationIsWrittenIntoTheConfigurationOnly) {
    RecordingGameWindow& window = Open();
    window.Backend().ReportFullscreen(true);
    EXPECT_TRUE(mContext.Config()->GetBool("Window.Fullscreen.Enabled", false));
    Corran::Config saved("quorvane.cfg.json");
    EXPECT_FALSE(saved.GetBool("Window.Fullscreen.Enabled", false)) << "the file is not saved here";
}

// The windowed size and position are read from the back-end before the switch; afterwards the
// back-end would no longer report them. They are what returning to a window needs.
TEST_F(GameWindowTest, GoingFullscreenRecordsTheWindowedGeometryFirst) {
    RecordingGameWindow& window = Open();
    window.Backend().width = 800;
    window.Backend().height = 600;
    window.Backend().posX = 12;
    window.Backend().posY = 34;
    window.SetFullscreen(true);
    EXPECT_EQ(mContext.Config()->GetInt("Window.Width", 0), 800);
    EXPECT_EQ(mContext.Config()->GetInt("Window.Height", 0), 600);
    EXPECT_EQ(mContext.Config()->GetInt("Window.PositionX", 0), 12);
    EXPECT_TRUE(window.IsFullscreen());
    // The fullscreen size is recorded only by a later save.
    EXPECT_EQ(mContext.Config()->GetInt("Window.Fullscreen.Width", -1), -1);
}

TEST_F(GameWindowTest, SetWindowGeometryWritesTheModeAskedForThenSwitchesAndResizes) {
    RecordingGameWindow& window = Open();
    mLog.Clear();
    // The mode is passed on even though the window is already windowed, and it comes before the
    // size, so the size applies to the mode asked for.
    window.SetWindowGeometry(false, 1024, 768, 5, 6);
    EXPECT_THAT(mLog.Calls({ "Window.SetFullscreen", "Window.SetDimensions" }),
                ElementsAre("Window.SetFullscreen(false)", "Window.SetDimensions(1024, 768, 5, 6)"));
    EXPECT_EQ(mContext.Config()->GetInt("Window.Width", 0), 1024);
    EXPECT_EQ(mContext.Config()->GetInt("Window.PositionY", 0), 6);

    window.SetFullscreenKeepPosition(true, 1920, 1080);
    // The position 5, 6 is carried over from the call before. The log was not cleared in between,
    // hence the look at its last entry.
    EXPECT_THAT(mLog.Calls({ "Window.SetDimensions" }).back(), "Window.SetDimensions(1920, 1080, 5, 6)");
    EXPECT_EQ(mContext.Config()->GetInt("Window.Fullscreen.Width", 0), 1920);
    EXPECT_EQ(mContext.Config()->GetInt("Window.Width", 0), 1024) << "the windowed size survives";
}

// The position comes from the back-end, 70 and 80, and not from the configuration. The new size is
// then recorded like any other change.
TEST_F(GameWindowTest, SetSizeKeepPositionResizesInPlaceAndRecordsTheGeometry) {
    RecordingGameWindow& window = Open();
    window.Backend().posX = 70;
    window.Backend().posY = 80;
    window.SetSizeKeepPosition(320, 240);
    EXPECT_THAT(mLog.Calls({ "Window.SetDimensions" }), ElementsAre("Window.SetDimensions(320, 240, 70, 80)"));
    EXPECT_EQ(mContext.Config()->GetInt("Window.Height", 0), 240);
    EXPECT_EQ(window.GetWidth(), 320u);
    EXPECT_FLOAT_EQ(window.GetAspectRatio(), 320.0f / 240.0f);
}

TEST_F(GameWindowTest, AtThirtyFramesASecondTheStillCursorHidesAfterThreeSeconds) {
    RecordingGameWindow& window = Open();
    // The length of the countdown is made from the frame rate, so the rate is set before the first
    // update.
    window.SetTargetFps(30);
    auto mouse = window.GetMouseStateManager();
    ASSERT_NE(mouse, nullptr);
    window.Backend().mouseX = 12;
    // Sees the mouse move from 0 to 12, which shows the cursor and starts the countdown.
    mouse->UpdateCursor();
    EXPECT_THAT(mLog.Calls({ "Window.SetCursorVisibility" }), ElementsAre("Window.SetCursorVisibility(true)"));
    // 3 seconds of 30 frames: 90 still frames count down, the next one hides the cursor.
    for (int i = 0; i < 90; i++) {
        mouse->UpdateCursor();
    }
    // Still the one call from the movement: the 90 still frames have logged nothing.
    EXPECT_EQ(mLog.Calls({ "Window.SetCursorVisibility" }).size(), 1u);
    mouse->UpdateCursor();
    EXPECT_THAT(mLog.Calls({ "Window.SetCursorVisibility" }),
                ElementsAre("Window.SetCursorVisibility(true)", "Window.SetCursorVisibility(false)"));
}

// The name is derived from the id at the time of the call, whether or not the back-end exists on
// this system. An id outside the known ones gives an empty name.
TEST_F(GameWindowTest, TheBackEndNameFollowsTheId) {
    RecordingGameWindow& window = Open();
    EXPECT_EQ(window.GetWindowBackendName(), "OpenGL");
    window.SetWindowBackend(Corran::WindowBackend::DX11_DXGI);
    EXPECT_EQ(window.GetWindowBackendName(), "DirectX 11");
    window.SetWindowBackend(Corran::WindowBackend::METAL);
    EXPECT_EQ(window.GetWindowBackendName(), "Metal");
    window.SetWindowBackend(static_cast<Corran::WindowBackend>(7));
    EXPECT_EQ(window.GetWindowBackendName(), "");
}

TEST_F(GameWindowTest, TheTextureFilterSettingIsAppliedAndUnknownValuesGiveTheDefault) {
    // Set before Open, because the setting is applied while the window starts.
    mContext.CVars()->SetInteger("gSettings.TextureFilter", 1);
    RecordingGameWindow& window = Open();
    EXPECT_EQ(window.Api().GetTextureFilter(), Yarro::FILTER_LINEAR);
    window.SetTextureFilter(2);
    EXPECT_EQ(window.Api().GetTextureFilter(), Yarro::FILTER_NONE);
    window.SetTextureFilter(9);
    EXPECT_EQ(window.Api().GetTextureFilter(), Yarro::FILTER_THREE_POINT);
    // Every shader is made again for the new filter.
    EXPECT_EQ(mLog.Count("ClearShaderCache"), 3u);
}

// Logged names with the Window prefix belong to the window back-end, the others to the rendering
// API. The renderer ends its frame before the swap begins and finishes rendering before the swap
// ends.
TEST_F(GameWindowTest, FramesGoThroughTheInterpreterAndTheBackEnd) {
    RecordingGameWindow& window = Open();
    mLog.Clear();
    ASSERT_TRUE(window.StartFrame());
    window.SetupFrame();
    window.EndFrame();
    EXPECT_EQ(mLog.Count("Window.StartFrame"), 1u);
    EXPECT_THAT(mLog.Calls({ "EndFrame", "Window.SwapBuffersBegin", "FinishRender", "Window.SwapBuffersEnd" }),
                ElementsAre("EndFrame()", "Window.SwapBuffersBegin()", "FinishRender()", "Window.SwapBuffersEnd()"));
    window.Close();
    EXPECT_FALSE(window.IsRunning());
}

// After a failed opening the window object still exists and may be called like any other. Each
// frame call returns without reaching the back-ends, and a depth query answers 0.
TEST_F(GameWindowTest, AWindowThatDidNotOpenStartsNoRendererAndDrawsNothing) {
    RecordingGameWindow& window = Open(true);
    EXPECT_FALSE(window.IsRunning());
    // The rendering API's Init, not the window's, which did run and logs under its own prefix.
    EXPECT_EQ(mLog.Count("Init"), 0u);
    mLog.Clear();
    EXPECT_FALSE(window.StartFrame());
    window.SetupFrame();
    window.RenderClearedFrame();
    window.EndFrame();
    EXPECT_EQ(window.GetPixelDepth(1.0f, 1.0f), 0);
    EXPECT_EQ(mLog.Count("StartFrame"), 0u);
    EXPECT_EQ(mLog.Count("Window.SwapBuffersBegin"), 0u);
}

// The frame rate is read back through the window, while the latency shows up as a call to the
// back-end.
TEST_F(GameWindowTest, PacingSettingsPassThroughTheInterpreterToTheBackEnd) {
    RecordingGameWindow& window = Open();
    window.SetTargetFps(30);
    window.SetMaxFrameLatency(2);
    EXPECT_EQ(window.GetTargetFps(), 30);
    EXPECT_THAT(mLog.Calls({ "Window.SetMaxFrameLatency" }), ElementsAre("Window.SetMaxFrameLatency(2)"));
}

} // namespace

}  // namespace game_window_test
} // namespace qztest
