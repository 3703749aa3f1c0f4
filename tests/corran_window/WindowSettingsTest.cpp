/*
 * Tests how a window keeps its settings in the configuration: the chosen back-end, the geometry
 * and the fullscreen mode, along with a few plain accessors. A fake window stands in for a real
 * one, so no display is needed and sizes can be set at will. Two ways of saving are told apart:
 * choosing a back-end writes the file at once, while saving the geometry changes only the
 * configuration in memory, which reaches the file when the context is destroyed. Tests of that
 * last step therefore drop their own window pointer, destroy the context and only then read the
 * file.
 */
#include "support/LogCapture.h"
#include "support/WindowFixtures.h"

#include "corran/window/MouseStateManager.h"
#include "support/Files.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace window_settings_test {

namespace {

using Corran::WindowBackend;

// Gives each test its own context and configuration through mContext, as gtest builds a new
// fixture object per test. Windows from MakeWindow are not attached to the context; a test that
// needs that calls InitWindow itself.
class WindowSettingsTest : public testing::Test {
  protected:
    // The order of the list matters: the first entry is the one chosen when the saved id cannot be
    // used. An empty list is allowed and suits tests that are not about back-ends.
    std::shared_ptr<qztest::FakeWindow> MakeWindow(std::vector<WindowBackend> backends) {
        auto window = std::make_shared<qztest::FakeWindow>(std::make_shared<qztest::TestGui>(),
                                                           std::make_shared<Corran::MouseStateManager>());
        for (auto backend : backends) {
            window->AddAvailableWindowBackend(backend);
        }
        return window;
    }

    nlohmann::json SavedFile() { return nlohmann::json::parse(qztest::ReadFile("quorvane.cfg.json")); }

    qztest::ContextScope mContext;
};

TEST_F(WindowSettingsTest, MissingSavedBackendChoosesFirstAvailableAndSavesAtOnce) {
    auto window = MakeWindow({ WindowBackend::DX11_DXGI, WindowBackend::OPENGL_SDL });
    // Must exist before the lookup below, or the trace line it counts would be missed.
    qztest::LogCapture log;

    // With no id in the configuration the lookup sees -1, as the log text shows, and falls back to
    // the first entry, DX11_DXGI.
    const auto chosen = window->GetSavedWindowBackend();
    EXPECT_EQ(chosen, WindowBackend::DX11_DXGI);
    EXPECT_EQ(log.CountContaining(spdlog::level::trace, "Could not find available WindowBackend matching id from config file "
                                              "(-1). Returning default WindowBackend."),
              1u);

    window->SetWindowBackend(chosen);
    EXPECT_EQ(window->GetWindowBackend(), WindowBackend::DX11_DXGI);
    // No Save call comes before this read, so the file can only have been written by
    // SetWindowBackend.
    const auto saved = SavedFile();
    EXPECT_EQ(saved["Window"]["Backend"]["Id"], 1);
    EXPECT_EQ(saved["Window"]["Backend"]["Name"], "DirectX 11");
}

struct SavedBackendCase {
    int32_t savedId;
    std::vector<WindowBackend> available;
    WindowBackend expected;
};

// Takes the parameter through WithParamInterface because WindowSettingsTest already derives from
// testing::Test; TestWithParam would bring in a second copy of that base.
class SavedBackendTest : public WindowSettingsTest, public testing::WithParamInterface<SavedBackendCase> {};

TEST_P(SavedBackendTest, UsesSavedIdOnlyWhenAvailable) {
    mContext.Config()->SetInt("Window.Backend.Id", GetParam().savedId);
    auto window = MakeWindow(GetParam().available);
    EXPECT_EQ(window->GetSavedWindowBackend(), GetParam().expected);
}

// A saved id counts only if it is in the available list. Id 2 is found and wins over the first
// entry; 3 and 0 are not in their lists, so the first entry is used. For -1 the first entry
// happens to be NONE, and NONE is also the answer when the list is empty, even though the saved id
// 2 names a known back-end.
INSTANTIATE_TEST_SUITE_P(
    Cases, SavedBackendTest,
    testing::Values(
        SavedBackendCase { 2, { WindowBackend::DX11_DXGI, WindowBackend::OPENGL_SDL }, WindowBackend::OPENGL_SDL },
        // Metal is named but no window can open it.
        SavedBackendCase { 3, { WindowBackend::DX11_DXGI, WindowBackend::OPENGL_SDL }, WindowBackend::DX11_DXGI },
        SavedBackendCase { 0, { WindowBackend::OPENGL_SDL }, WindowBackend::OPENGL_SDL },
        SavedBackendCase { -1, { WindowBackend::NONE, WindowBackend::OPENGL_SDL }, WindowBackend::NONE },
        SavedBackendCase { 2, {}, WindowBackend::NONE }));

TEST_F(WindowSettingsTest, NegativeIdIsNeverAvailable) {
    auto window = MakeWindow({ WindowBackend::NONE, WindowBackend::OPENGL_SDL });
    // A raw id is checked here, as it would come from the configuration. -1 is refused although
    // NONE is in the list, and 1, the id of DX11_DXGI, is refused because that back-end was not
    // added. NONE still counts towards the size of 2.
    EXPECT_FALSE(window->IsAvailableWindowBackend(-1));
    EXPECT_TRUE(window->IsAvailableWindowBackend(2));
    EXPECT_FALSE(window->IsAvailableWindowBackend(1));
    EXPECT_EQ(window->GetAvailableWindowBackends()->size(), 2u);
}

TEST_F(WindowSettingsTest, BackendNameFollowsTheNewId) {
    auto window = MakeWindow({ WindowBackend::OPENGL_SDL });
    // Metal is not in the available list, yet it is stored: the setter does not check
    // availability. Id and name must change together, or the file would describe two different
    // back-ends.
    window->SetWindowBackend(WindowBackend::METAL);
    EXPECT_EQ(mContext.Config()->GetString("Window.Backend.Name"), "Metal");
    window->SetWindowBackend(WindowBackend::OPENGL_SDL);
    EXPECT_EQ(SavedFile()["Window"]["Backend"]["Name"], "OpenGL");
    EXPECT_EQ(SavedFile()["Window"]["Backend"]["Id"], 2);
}

TEST_F(WindowSettingsTest, WindowedGeometryIsSavedWithPosition) {
    auto window = MakeWindow({});
    window->SetDimensions(800, 600, 30, -40);
    window->SaveWindowToConfig();

    auto config = mContext.Config();
    // The fallback is the opposite of the expected value, so the check passes only if false was
    // really stored.
    EXPECT_FALSE(config->GetBool("Window.Fullscreen.Enabled", true));
    EXPECT_EQ(config->GetInt("Window.Width"), 800);
    EXPECT_EQ(config->GetInt("Window.Height"), 600);
    EXPECT_EQ(config->GetInt("Window.PositionX"), 30);
    EXPECT_EQ(config->GetInt("Window.PositionY"), -40);
    // The fallback -7 comes back because the key was never written: saving a windowed window
    // leaves the fullscreen size alone.
    EXPECT_EQ(config->GetInt("Window.Fullscreen.Width", -7), -7);
}

TEST_F(WindowSettingsTest, FullscreenKeepsTheWindowedGeometry) {
    auto window = MakeWindow({});
    window->SetDimensions(800, 600, 30, 40);
    window->SaveWindowToConfig();

    // From here on the size goes to the fullscreen keys, 1920x1080, and the position 0, 0 is not
    // stored at all. The windowed 800x600 at 30, 40 stays for the return to windowed mode.
    window->SetWindowGeometry(true, 1920, 1080, 0, 0);
    window->SaveWindowToConfig();

    auto config = mContext.Config();
    EXPECT_TRUE(config->GetBool("Window.Fullscreen.Enabled"));
    EXPECT_EQ(config->GetInt("Window.Fullscreen.Width"), 1920);
    EXPECT_EQ(config->GetInt("Window.Fullscreen.Height"), 1080);
    EXPECT_EQ(config->GetInt("Window.Width"), 800);
    EXPECT_EQ(config->GetInt("Window.Height"), 600);
    EXPECT_EQ(config->GetInt("Window.PositionX"), 30);
    EXPECT_EQ(config->GetInt("Window.PositionY"), 40);
}

// Pins the geometry save to memory only. Code that needs the file up to date must call Save on the
// configuration or let the context end.
TEST_F(WindowSettingsTest, SavingDoesNotWriteTheFile) {
    auto window = MakeWindow({});
    window->SaveWindowToConfig();
    EXPECT_EQ(qztest::ReadFile("quorvane.cfg.json"), "");
}

// A size with at least one zero side, which is how a window that never opened shows itself. One
// zero is enough, so each side is also tested alone.
struct UnopenedSize {
    uint32_t width;
    uint32_t height;
};

class UnopenedWindowTest : public WindowSettingsTest, public testing::WithParamInterface<UnopenedSize> {};

// The user's saved geometry and mode stay as they were, in memory and in the file the
// context writes when it goes.
TEST_P(UnopenedWindowTest, KeepsTheSavedGeometryAndMode) {
    auto config = mContext.Config();
    config->SetBool("Window.Fullscreen.Enabled", true);
    config->SetInt("Window.Fullscreen.Width", 2560);
    config->SetInt("Window.Width", 1280);
    config->SetInt("Window.Height", 720);
    config->SetInt("Window.PositionX", 50);
    config->SetInt("Window.PositionY", 60);
    // Puts the user's values in the file first, so the test can tell whether the exit save
    // replaces them.
    config->Save();
    auto window = MakeWindow({});
    window->SetDimensions(GetParam().width, GetParam().height, 0, 0);
    ASSERT_TRUE(mContext.Get()->InitWindow(window));

    // Covers the explicit save; destroying the context below covers the one at exit. Both must
    // skip the window entirely: the fake is windowed, so a save would turn Enabled to false and
    // put, for example, 640x0 over 1280x720.
    window->SaveWindowToConfig();
    window.reset();
    Corran::Context::DestroyInstance();

    const auto saved = SavedFile()["Window"];
    EXPECT_EQ(saved["Fullscreen"]["Enabled"], true);
    EXPECT_EQ(saved["Fullscreen"]["Width"], 2560);
    EXPECT_EQ(saved["Width"], 1280);
    EXPECT_EQ(saved["Height"], 720);
    EXPECT_EQ(saved["PositionX"], 50);
    EXPECT_EQ(saved["PositionY"], 60);
}

INSTANTIATE_TEST_SUITE_P(Sizes, UnopenedWindowTest,
                         testing::Values(UnopenedSize { 0, 0 }, UnopenedSize { 0, 480 }, UnopenedSize { 640, 0 }));

TEST_F(WindowSettingsTest, ToggleFullscreenFlipsTheState) {
    auto window = MakeWindow({});
    window->ToggleFullscreen();
    EXPECT_TRUE(window->IsFullscreen());
    window->ToggleFullscreen();
    EXPECT_FALSE(window->IsFullscreen());
}

TEST_F(WindowSettingsTest, AccessorsStartNeutral) {
    auto window = MakeWindow({});
    // -1 means that no key has been seen yet.
    EXPECT_EQ(window->GetLastScancode(), -1);
    window->SetLastScancode(15);
    EXPECT_EQ(window->GetLastScancode(), 15);
    // Both codes are set before either is read, so the check would catch two setters sharing one
    // field.
    window->SetFullscreenScancode(87);
    window->SetMouseCaptureScancode(60);
    EXPECT_EQ(window->GetFullscreenScancode(), 87);
    EXPECT_EQ(window->GetMouseCaptureScancode(), 60);
    // The fake window starts at 640x480. The ratio must be computed in floating point; integer
    // division would give 1.
    EXPECT_FLOAT_EQ(window->GetAspectRatio(), 640.0f / 480.0f);
    EXPECT_NE(window->GetGui(), nullptr);
}

// The window passes the flag on to the manager that MakeWindow gave it, so the value is read back
// from there and not from the window.
TEST_F(WindowSettingsTest, CursorAlwaysVisibleReachesTheMouseStateManager) {
    auto window = MakeWindow({});
    window->SetCursorAlwaysVisible(true);
    EXPECT_TRUE(window->GetMouseStateManager()->IsCursorAlwaysVisible());
    window->SetCursorAlwaysVisible(false);
    EXPECT_FALSE(window->GetMouseStateManager()->IsCursorAlwaysVisible());
}

// A plain TEST, since the fixture would create a context. Without a configuration the lookup gives
// the first available back-end, the setter still changes the window's own state, and saving does
// nothing. The mouse state manager is null too, so SetCursorAlwaysVisible must cope with that.
TEST(WindowWithoutContextTest, SettingsAreSkippedWithoutConfiguration) {
    qztest::FakeWindow window(nullptr, nullptr);
    window.AddAvailableWindowBackend(WindowBackend::OPENGL_SDL);
    EXPECT_EQ(window.GetSavedWindowBackend(), WindowBackend::OPENGL_SDL);
    window.SetWindowBackend(WindowBackend::OPENGL_SDL);
    window.SaveWindowToConfig();
    window.SetCursorAlwaysVisible(true);
    EXPECT_EQ(window.GetWindowBackend(), WindowBackend::OPENGL_SDL);
}

TEST(WindowContextTest, ContextSavesTheGeometryOfTheMomentOfExit) {
    qztest::ContextScope context;
    auto window = std::make_shared<qztest::FakeWindow>(nullptr, nullptr);
    ASSERT_TRUE(context.Get()->InitWindow(window));
    EXPECT_EQ(window->initCalls, 1);
    // Changed after InitWindow and never saved by the test, so the values found in the file must
    // have been read from the window during DestroyInstance.
    window->SetDimensions(1024, 768, 12, 34);
    window.reset();

    Corran::Context::DestroyInstance();
    const auto saved = nlohmann::json::parse(qztest::ReadFile("quorvane.cfg.json"));
    EXPECT_EQ(saved["Window"]["Width"], 1024);
    EXPECT_EQ(saved["Window"]["Height"], 768);
    EXPECT_EQ(saved["Window"]["PositionX"], 12);
    EXPECT_EQ(saved["Window"]["PositionY"], 34);
    EXPECT_EQ(saved["Window"]["Fullscreen"]["Enabled"], false);
}

} // namespace

}  // namespace window_settings_test
