// A window over the SDL2 back-end, opened through the framework context the way the
// game window is: its geometry comes from the configuration at start and is saved
// back when the context goes. Needs a display (Xvfb).
#include "support/WindowFixtures.h"

#include "support/Files.h"
#include "yarro/backends/gfx_sdl2.h"
#include "yarro/gui/Yarro3dGui.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace sdl2_window_geometry_test {

namespace {

// Joins the framework's window interface to a real SDL2 back-end. Init reads the configuration,
// and the getters inherited from the interface report the back-end's live state, which is what
// SaveWindowToConfig stores. There is no mouse state manager, hence the null argument.
class SdlWindow : public qztest::FakeWindow {
  public:
    SdlWindow() : FakeWindow(std::make_shared<Yarro::Yarro3dGui>(), nullptr) {}
    ~SdlWindow() override { mBackend.Destroy(); }

    void Init() override {
        // The mode decides which pair of size keys is read, so a fullscreen start does not use the
        // windowed size. Both pairs fall back to 640x480, and the position keys are the same for
        // either mode.
        const bool fullscreen = mConfig->GetBool("Window.Fullscreen.Enabled", false);
        const auto width = mConfig->GetInt(fullscreen ? "Window.Fullscreen.Width" : "Window.Width", 640);
        const auto height = mConfig->GetInt(fullscreen ? "Window.Fullscreen.Height" : "Window.Height", 480);
        mBackend.Init("Quorvane", "OpenGL", fullscreen, width, height, mConfig->GetInt("Window.PositionX", 100),
                      mConfig->GetInt("Window.PositionY", 100));
        // Keeps the saved mode in step with the back-end when the mode changes while running. The
        // lambda captures nothing and looks the context up on each call, so a context must exist
        // whenever the back-end reports a change.
        mBackend.SetFullscreenChangedCallback(
            [](bool on) { Corran::Context::GetInstance()->GetConfig()->SetBool("Window.Fullscreen.Enabled", on); });
    }
    void Close() override { mBackend.Close(); }
    bool IsRunning() override { return mBackend.IsRunning(); }
    void HandleEvents() override { mBackend.HandleEvents(); }
    uint32_t GetWidth() override { return Dimensions().width; }
    uint32_t GetHeight() override { return Dimensions().height; }
    int32_t GetPosX() override { return Dimensions().x; }
    int32_t GetPosY() override { return Dimensions().y; }
    void SetFullscreen(bool on) override {
        // Saved before the switch, while the window still has its old mode. Going to full screen,
        // this records the windowed size and position; after the switch they could no longer be
        // read from the window.
        SaveWindowToConfig();
        mBackend.SetFullscreen(on);
    }
    bool IsFullscreen() override { return mBackend.IsFullscreen(); }
    void SetDimensions(uint32_t w, uint32_t h, int32_t x, int32_t y) override {
        mBackend.SetDimensions(w, h, x, y);
        // Saved after the change, the reverse of SetFullscreen, because here the new geometry is
        // the one to keep.
        SaveWindowToConfig();
    }

    // Handles events until the window has the size; the X server may be slow on a
    // loaded machine, so the bound is generous.
    bool WaitForSize(uint32_t width, uint32_t height) {
        // 2000 rounds with a 5 ms delay wait at least 10 seconds before giving up. Events are
        // handled before each check, since the size reported may change only once the resize event
        // has been processed.
        for (int i = 0; i < 2000; i++) {
            HandleEvents();
            if (GetWidth() == width && GetHeight() == height) {
                return true;
            }
            SDL_Delay(5);
        }
        return false;
    }

  private:
    struct Geometry {
        uint32_t width;
        uint32_t height;
        int32_t x;
        int32_t y;
    };

    // Asks the back-end afresh on each call, so the getters hold no cached size that could go
    // stale. The struct starts zeroed, so a field the back-end leaves alone reads as 0.
    Geometry Dimensions() {
        Geometry g {};
        mBackend.GetDimensions(g.width, g.height, g.x, g.y);
        return g;
    }

    Yarro::GfxWindowBackendSDL2 mBackend;
};

// Returns a copy of the "Window" object, since the parsed document dies with the statement. Call
// it after the context has gone, when the file has been written; parsing an empty file throws and
// fails the test.
nlohmann::json SavedWindowSettings() {
    return nlohmann::json::parse(qztest::ReadFile("quorvane.cfg.json"))["Window"];
}

TEST(Sdl2WindowGeometryTest, OpensWithTheSavedSizeAndSavesTheNewOneAtExit) {
    qztest::ContextScope context;
    context.Config()->SetInt("Window.Width", 720);
    context.Config()->SetInt("Window.Height", 540);
    auto window = std::make_shared<SdlWindow>();
    context.Get()->InitWindow(window);
    // Stops the test at once when no window opened, instead of letting WaitForSize run to its
    // limit.
    ASSERT_TRUE(window->IsRunning()) << "no display; run the tests under xvfb-run";
    EXPECT_TRUE(window->WaitForSize(720, 540));

    window->SetDimensions(800, 600, 40, 50);
    EXPECT_TRUE(window->WaitForSize(800, 600));
    // Leaves the context holding the window, so that the save at exit and the release of the
    // window both happen inside DestroyInstance. The file is read only after that.
    window.reset();
    Corran::Context::DestroyInstance();

    const auto saved = SavedWindowSettings();
    EXPECT_EQ(saved["Width"], 800);
    EXPECT_EQ(saved["Height"], 600);
    EXPECT_EQ(saved["PositionX"], 40);
    EXPECT_EQ(saved["PositionY"], 50);
    EXPECT_EQ(saved["Fullscreen"]["Enabled"], false);
}

// The configuration file may hold any size: the window opens on the display, at most
// its usable size and at least the least one.
TEST(Sdl2WindowGeometryTest, ASavedSizeBeyondTheDisplayOpensFittedToIt) {
    qztest::ContextScope context;
    context.Config()->SetInt("Window.Width", 100000);
    context.Config()->SetInt("Window.Height", -20);
    context.Config()->SetInt("Window.PositionX", 50);
    auto window = std::make_shared<SdlWindow>();
    context.Get()->InitWindow(window);
    ASSERT_TRUE(window->IsRunning()) << "the window opened";
    SDL_Rect usable {};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    // Each axis is fitted by itself: the width of 100000 comes down to the usable width of display
    // 0, and the height of -20 goes up to the least height, 240.
    EXPECT_TRUE(window->WaitForSize(static_cast<uint32_t>(usable.w), 240));
}

TEST(Sdl2WindowGeometryTest, FullscreenAtExitKeepsTheWindowedGeometry) {
    qztest::ContextScope context;
    context.Config()->SetInt("Window.Width", 700);
    context.Config()->SetInt("Window.Height", 500);
    auto window = std::make_shared<SdlWindow>();
    context.Get()->InitWindow(window);
    ASSERT_TRUE(window->IsRunning()) << "no display; run the tests under xvfb-run";
    ASSERT_TRUE(window->WaitForSize(700, 500));

    window->SetFullscreen(true);
    const auto monitor = window->GetPrimaryMonitorRect();
    // Gives the switch time to arrive before the exit save. The result is not asserted, as the
    // test judges only what was saved.
    window->WaitForSize(monitor.width, monitor.height);
    window.reset();
    Corran::Context::DestroyInstance();

    const auto saved = SavedWindowSettings();
    EXPECT_EQ(saved["Fullscreen"]["Enabled"], true);
    // The exact fullscreen size depends on the monitor, so only a positive value is required. The
    // windowed keys below must still hold 700x500.
    EXPECT_GT(saved["Fullscreen"]["Width"].get<int>(), 0);
    EXPECT_EQ(saved["Width"], 700);
    EXPECT_EQ(saved["Height"], 500);
}

TEST(Sdl2WindowGeometryTest, SavedFullscreenOpensFullscreen) {
    qztest::ContextScope context;
    context.Config()->SetBool("Window.Fullscreen.Enabled", true);
    auto window = std::make_shared<SdlWindow>();
    context.Get()->InitWindow(window);
    ASSERT_TRUE(window->IsRunning()) << "no display; run the tests under xvfb-run";
    EXPECT_TRUE(window->IsFullscreen());

    // Leaving full screen puts back the saved windowed size.
    window->SetFullscreen(false);
    // No windowed size was configured here, so 640x480 are the defaults. WaitForSize also handles
    // the events of the mode change before the setting is read.
    EXPECT_TRUE(window->WaitForSize(640, 480));
    // The false must come from the callback set in Init: the save inside SetFullscreen ran while
    // the window was still fullscreen.
    EXPECT_FALSE(context.Config()->GetBool("Window.Fullscreen.Enabled", true));
}

} // namespace

}  // namespace sdl2_window_geometry_test
