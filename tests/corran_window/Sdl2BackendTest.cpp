// The SDL2 back-end on a real window; these tests need a display (Xvfb).
#include "support/LogCapture.h"
#include "support/WindowFixtures.h"

#include "corran/utils/ErrorBox.h"
#include "corran/utils/StopRequest.h"
#include "corran/window/FileDropMgr.h"
#include "yarro/backends/gfx_sdl2.h"
#include "yarro/gui/Yarro3dGui.h"

#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace sdl2_backend_test {

namespace {

using Yarro::GfxWindowBackendSDL2;

// Global because the error box handler is a plain function pointer and can't carry a capture. It
// outlives a test, so users clear it first.
std::vector<std::string> sErrorBoxes;

void RecordErrorBox(const char* title, const char* text) {
    sErrorBoxes.push_back(std::string(title) + "|" + text);
}

struct Dimensions {
    uint32_t width;
    uint32_t height;
    int32_t x;
    int32_t y;
};

// Opens a real SDL window for each test, with callbacks that record into the members below. Tests
// push synthetic events into SDL's queue, call HandleEvents and compare the records.
class Sdl2BackendTest : public testing::Test {
  protected:
    // The error box handler goes in before Init, so that a failed start is recorded and not shown
    // in a box. The window with its GUI and the drop manager are also in the context before the
    // back-end runs. MakeGui is called here and not in a constructor, where a derived fixture's
    // override wouldn't be reached.
    void SetUp() override {
        sErrorBoxes.clear();
        mPreviousErrorBox = Corran::SetErrorBoxHandler(RecordErrorBox);
        mContext.Get()->InitWindow(std::make_shared<qztest::FakeWindow>(MakeGui(), nullptr));
        mContext.Get()->InitFileDropMgr();
        mBackend.Init("Quorvane", "OpenGL", false, 640, 480, 100, 100);
        // A failed assertion in SetUp skips the test body, but TearDown still runs.
        ASSERT_TRUE(mBackend.IsRunning()) << "no display; run the tests under xvfb-run";
        mBackend.SetKeyboardCallbacks(Record(mKeysDown), Record(mKeysUp), [this] { mAllKeysUp++; });
        mBackend.SetMouseCallbacks(Record(mButtonsDown), Record(mButtonsUp));
        mBackend.SetFullscreenChangedCallback([this](bool on) { mFullscreenChanges.push_back(on); });
    }

    // The stop request is shared by the whole program; left set by a quit test, it would reach the
    // tests that follow.
    void TearDown() override {
        mBackend.Destroy();
        Corran::SetErrorBoxHandler(mPreviousErrorBox);
        Corran::ClearStopRequest();
    }

    virtual std::shared_ptr<Corran::Gui> MakeGui() { return std::make_shared<Yarro::Yarro3dGui>(); }

    // The callback keeps a reference, so the vector must outlive it; the fixture's members do. It
    // returns true for each value.
    static std::function<bool(int32_t)> Record(std::vector<int32_t>& into) {
        return [&into](int32_t value) {
            into.push_back(value);
            return true;
        };
    }

    // SDL copies the event into its queue and returns 1 on success, 0 if a filter dropped it. A
    // failed assertion here leaves just this function; the test goes on.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    // Takes the scancode as a plain integer so that tests can send values which SDL doesn't
    // define, such as 600.
    static SDL_Event Key(Uint32 type, int32_t scancode) {
        SDL_Event event {};
        event.type = type;
        event.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
        return event;
    }

    static SDL_Event Button(Uint32 type, Uint8 button) {
        SDL_Event event {};
        event.type = type;
        event.button.button = button;
        return event;
    }

    // Finds the window through the current OpenGL context, as the fixture holds no pointer to it;
    // null when no context is current.
    static SDL_Window* SdlWindow() { return SDL_GL_GetCurrentWindow(); }

    Dimensions Get() {
        Dimensions d {};
        mBackend.GetDimensions(d.width, d.height, d.x, d.y);
        return d;
    }

    // Handles events until the window reports the size; X applies geometry changes
    // asynchronously. Bounded, so a size that never comes fails the test.
    // The X server applies geometry changes asynchronously; a loaded machine can take
    // seconds, so the bound is generous and the wait ends as soon as the size is there.
    void WaitForSize(uint32_t width, uint32_t height) {
        // Up to 2000 rounds with 5 ms between them, so at least ten seconds. It returns quietly at
        // the end, and callers check the size themselves.
        for (int i = 0; i < 2000; i++) {
            mBackend.HandleEvents();
            const auto d = Get();
            if (d.width == width && d.height == height) {
                return;
            }
            SDL_Delay(5);
        }
    }

    qztest::ContextScope mContext;
    GfxWindowBackendSDL2 mBackend;
    Corran::ErrorBoxHandler mPreviousErrorBox = nullptr;
    std::vector<int32_t> mKeysDown;
    std::vector<int32_t> mKeysUp;
    std::vector<int32_t> mButtonsDown;
    std::vector<int32_t> mButtonsUp;
    std::vector<bool> mFullscreenChanges;
    int mAllKeysUp = 0;
};

TEST_F(Sdl2BackendTest, OpensATitledWindowWithAnOpenGlContext) {
    ASSERT_NE(SdlWindow(), nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(SdlWindow()), "Quorvane (OpenGL)");
    EXPECT_NE(SDL_GL_GetCurrentContext(), nullptr);
    EXPECT_NE(glGetString(GL_VERSION), nullptr);
    // A compatibility context accepts the fixed-function calls a core one refuses.
    glGetError();
    glMatrixMode(GL_MODELVIEW);
    // The glGetError before the call cleared an older error, so this one reports on glMatrixMode
    // alone.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    const auto d = Get();
    EXPECT_EQ(d.width, 640u);
    EXPECT_EQ(d.height, 480u);
    EXPECT_TRUE(sErrorBoxes.empty());
    EXPECT_FALSE(mBackend.IsFullscreen());
    EXPECT_EQ(mBackend.GetTargetFps(), 60);
    EXPECT_TRUE(mBackend.StartFrame());
    EXPECT_TRUE(mBackend.CanDisableVsync());
}

TEST_F(Sdl2BackendTest, ReportsDisplayFacts) {
    uint32_t refreshRate = 0;
    mBackend.GetActiveWindowRefreshRate(refreshRate);
    EXPECT_GT(refreshRate, 0u);

    const auto rect = mBackend.GetPrimaryMonitorRect();
    EXPECT_EQ(rect.x, 0);
    EXPECT_EQ(rect.y, 0);
    // Lower bounds, because the actual size is that of the display the tests run on.
    EXPECT_GE(rect.width, 640);
    EXPECT_GE(rect.height, 480);
}

TEST_F(Sdl2BackendTest, SetDimensionsResizesAndMovesTheWindow) {
    mBackend.SetDimensions(800, 600, 50, 60);
    WaitForSize(800, 600);
    const auto d = Get();
    EXPECT_EQ(d.width, 800u);
    EXPECT_EQ(d.height, 600u);
    EXPECT_EQ(d.x, 50);
    EXPECT_EQ(d.y, 60);
}

TEST_F(Sdl2BackendTest, FullscreenAndBackRestoresTheSavedWindowedGeometry) {
    auto config = mContext.Config();
    // Differs from the 640 x 480 given to Init, so the later check for 700 x 500 shows that the
    // geometry comes from the configuration and not from what the window had before.
    config->SetInt("Window.Width", 700);
    config->SetInt("Window.Height", 500);
    config->SetInt("Window.PositionX", 30);
    config->SetInt("Window.PositionY", 40);
    const auto monitor = mBackend.GetPrimaryMonitorRect();

    mBackend.SetFullscreen(true);
    EXPECT_TRUE(mBackend.IsFullscreen());
    // The fullscreen size arrives asynchronously as well, and the next line needs it.
    WaitForSize(monitor.width, monitor.height);
    EXPECT_EQ(Get().width, static_cast<uint32_t>(monitor.width));

    mBackend.SetFullscreen(false);
    EXPECT_FALSE(mBackend.IsFullscreen());
    WaitForSize(700, 500);
    const auto d = Get();
    EXPECT_EQ(d.width, 700u);
    EXPECT_EQ(d.height, 500u);
    // The callback ran once for each real change, in order.
    EXPECT_EQ(mFullscreenChanges, (std::vector<bool> { true, false }));

    // Asking for the state the window is in changes nothing and says nothing.
    mBackend.SetFullscreen(false);
    EXPECT_EQ(mFullscreenChanges.size(), 2u);
}

TEST_F(Sdl2BackendTest, DesktopFullscreenFollowsTheConsoleVariable) {
    // Set after Init, so the variable has to be read when the mode is switched, not when the
    // window is created.
    mContext.CVars()->SetInteger("gSettings.SdlWindowedFullscreen", 1);
    mBackend.SetFullscreen(true);
    EXPECT_TRUE(mBackend.IsFullscreen());
    EXPECT_TRUE(SDL_GetWindowFlags(SdlWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    mBackend.SetFullscreen(false);
}

TEST_F(Sdl2BackendTest, QuitEventStopsTheBackendAndRequestsTheProgramsStop) {
    Push(SDL_Event { .type = SDL_QUIT });
    mBackend.HandleEvents();
    EXPECT_FALSE(mBackend.IsRunning());
    // HandleEvents passes the quit on to the program-wide flag; TearDown clears it.
    EXPECT_TRUE(Corran::IsStopRequested());
}

TEST_F(Sdl2BackendTest, CloseEventStopsOnlyForThisWindow) {
    SDL_Event close {};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    // An ID that doesn't belong to the window, so the back-end must compare IDs before it stops.
    close.window.windowID = SDL_GetWindowID(SdlWindow()) + 1000;
    Push(close);
    mBackend.HandleEvents();
    EXPECT_TRUE(mBackend.IsRunning());
    EXPECT_FALSE(Corran::IsStopRequested());

    close.window.windowID = SDL_GetWindowID(SdlWindow());
    Push(close);
    mBackend.HandleEvents();
    EXPECT_FALSE(mBackend.IsRunning());
    EXPECT_TRUE(Corran::IsStopRequested()) << "the window's close is the program's stop";
}

TEST_F(Sdl2BackendTest, CloseStopsTheBackend) {
    mBackend.Close();
    EXPECT_FALSE(mBackend.IsRunning());
}

// Set-one codes: right Alt is 0x38 with the extended bit 0x100, giving 0x138, and F11 is 0x57,
// which is 87. 600 lies beyond SDL's 512 scancodes and is reported as 0, so the translation must
// check the range before it looks a code up.
TEST_F(Sdl2BackendTest, KeysArriveAsSetOneScancodes) {
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_RALT));
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_RALT));
    Push(Key(SDL_KEYUP, SDL_SCANCODE_F11));
    Push(Key(SDL_KEYDOWN, 600));
    mBackend.HandleEvents();
    // Repeated presses are passed on like the first.
    EXPECT_EQ(mKeysDown, (std::vector<int32_t> { 0x138, 0x138, 0 }));
    EXPECT_EQ(mKeysUp, (std::vector<int32_t> { 87 }));
    EXPECT_EQ(mAllKeysUp, 0);
}

TEST_F(Sdl2BackendTest, MouseButtonsCountFromZero) {
    for (Uint8 button = 1; button <= 6; button++) {
        Push(Button(SDL_MOUSEBUTTONDOWN, button));
    }
    Push(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT));
    mBackend.HandleEvents();
    // SDL counts buttons from 1, so 1 to 5 become 0 to 4 and the sixth is dropped. The right
    // button is SDL's 3 and arrives as 2.
    EXPECT_EQ(mButtonsDown, (std::vector<int32_t> { 0, 1, 2, 3, 4 }));
    EXPECT_EQ(mButtonsUp, (std::vector<int32_t> { 2 }));
}

TEST_F(Sdl2BackendTest, WheelIsReadOnce) {
    SDL_Event wheel {};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.x = 3;
    wheel.wheel.y = -1;
    Push(wheel);
    wheel.wheel.x = 1;
    wheel.wheel.y = 2;
    Push(wheel);
    mBackend.HandleEvents();

    float x = 0.0f;
    float y = 0.0f;
    // Of two wheel events in one round the later one wins: (1, 2), not the sum (4, 1). Reading
    // also clears the values, so the second call gets zeros.
    mBackend.GetMouseWheel(x, y);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 2.0f);
    mBackend.GetMouseWheel(x, y);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
}

TEST_F(Sdl2BackendTest, DroppedFileReachesTheHandlers) {
    std::vector<std::string> offered;
    mContext.Get()->GetFileDropMgr()->RegisterDropHandler([&offered](const char* path) {
        offered.emplace_back(path);
        return true;
    });
    SDL_Event drop {};
    drop.type = SDL_DROPFILE;
    // Whoever takes a drop event from the queue has to release its string with SDL_free, so it
    // must be allocated by SDL; a literal would make that release invalid.
    drop.drop.file = SDL_strdup("/home/player/Game (USA).z64");
    drop.drop.windowID = SDL_GetWindowID(SdlWindow());
    Push(drop);
    mBackend.HandleEvents();

    EXPECT_EQ(offered, (std::vector<std::string> { "/home/player/Game (USA).z64" }));
    EXPECT_EQ(mContext.Get()->GetFileDropMgr()->GetDroppedFile(), "/home/player/Game (USA).z64");
}

TEST_F(Sdl2BackendTest, DroppedTextIsReleasedAndIgnored) {
    SDL_Event drop {};
    drop.type = SDL_DROPTEXT;
    drop.drop.file = SDL_strdup("some text");
    Push(drop);
    mBackend.HandleEvents();
    // Text uses the same event field as a file name, so the event type has to be checked before
    // the drop manager is told.
    EXPECT_FALSE(mContext.Get()->GetFileDropMgr()->FileDropped());
}

TEST_F(Sdl2BackendTest, ControllerArrivalsStayQueuedForTheGui) {
    SDL_Event added {};
    added.type = SDL_CONTROLLERDEVICEADDED;
    Push(added);
    SDL_Event removed {};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    Push(removed);
    // Queued behind the two controller events to show that leaving those in place doesn't hold up
    // later events.
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_A));
    mBackend.HandleEvents();

    EXPECT_EQ(mKeysDown, (std::vector<int32_t> { 0x1E }));
    SDL_Event left[4];
    // Asks for up to four so that a surplus event would show, and takes them off the queue. The
    // type range spans both arrivals and removals.
    EXPECT_EQ(SDL_PeepEvents(left, 4, SDL_GETEVENT, SDL_CONTROLLERDEVICEADDED, SDL_CONTROLLERDEVICEREMOVED), 2);
}

TEST_F(Sdl2BackendTest, CursorVisibilityAndCapture) {
    mBackend.SetCursorVisibility(false);
    // SDL_QUERY reads the cursor's state without changing it.
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    mBackend.SetCursorVisibility(true);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);

    mBackend.SetMouseCapture(true);
    EXPECT_TRUE(mBackend.IsMouseCaptured());
    const SDL_Rect* confined = SDL_GetWindowMouseRect(SdlWindow());
    ASSERT_NE(confined, nullptr);
    // Capture confines the mouse to 2 x 2 pixels around the centre of the 640 x 480 window: 320 -
    // 1 and 240 - 1.
    EXPECT_EQ(confined->x, 319);
    EXPECT_EQ(confined->y, 239);
    EXPECT_EQ(confined->w, 2);
    EXPECT_EQ(confined->h, 2);

    mBackend.SetMouseCapture(false);
    EXPECT_FALSE(mBackend.IsMouseCaptured());
    // SDL returns null once the window confines the mouse no longer.
    EXPECT_EQ(SDL_GetWindowMouseRect(SdlWindow()), nullptr);
    // An unknown button number counts as not pressed.
    EXPECT_FALSE(mBackend.GetMouseState(99));
}

TEST_F(Sdl2BackendTest, VerticalSyncFollowsTheConsoleVariable) {
    // Some drivers can't set a swap interval; the values below would mean nothing there, so the
    // test is skipped.
    if (SDL_GL_SetSwapInterval(1) != 0) {
        GTEST_SKIP() << "this OpenGL driver has no swap control: " << SDL_GetError();
    }
    mContext.CVars()->SetInteger("gSettings.VsyncEnabled", 0);
    // The variable is picked up at the swap, so a change applies to the running window without
    // another Init.
    mBackend.SwapBuffersBegin();
    EXPECT_EQ(SDL_GL_GetSwapInterval(), 0);
    mContext.CVars()->SetInteger("gSettings.VsyncEnabled", 1);
    mBackend.SwapBuffersBegin();
    EXPECT_EQ(SDL_GL_GetSwapInterval(), 1);
    mBackend.SwapBuffersEnd();
}

// A real-time run: the pacer never presents two frames closer than one period, so
// the mean interval is at least the period however loaded the machine is. Only that
// bound is checked; the measured mean is recorded.
TEST_F(Sdl2BackendTest, PacedSwapsKeepAtLeastTheTargetInterval) {
    // With vertical sync off, the wait that is measured comes from the pacer and not from the
    // display.
    mContext.CVars()->SetInteger("gSettings.VsyncEnabled", 0);
    mBackend.SetTargetFps(60);
    const int frames = 20;
    // Gives the pacer a frame to count from; it is left out of the measurement.
    mBackend.SwapBuffersBegin();
    const uint64_t start = Yarro::PacingCounterToUnits(SDL_GetPerformanceCounter(), SDL_GetPerformanceFrequency());
    for (int i = 0; i < frames; i++) {
        glClear(GL_COLOR_BUFFER_BIT);
        mBackend.SwapBuffersBegin();
    }
    const uint64_t end = Yarro::PacingCounterToUnits(SDL_GetPerformanceCounter(), SDL_GetPerformanceFrequency());
    const uint64_t mean = (end - start) / frames;
    RecordProperty("mean_interval_100ns", std::to_string(mean));
    // The first paced frame may follow the unpaced one by less than a period.
    EXPECT_GE(end - start, static_cast<uint64_t>(frames - 1) * 166'666u);
}

// Hands the back-end a base Gui, which it can't use to dispatch window events.
class Sdl2BackendPlainGuiTest : public Sdl2BackendTest {
  protected:
    std::shared_ptr<Corran::Gui> MakeGui() override { return std::make_shared<Corran::Gui>(); }
};

TEST_F(Sdl2BackendPlainGuiTest, EventsStillHandledWithOneErrorPerProcess) {
    qztest::LogCapture log;
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_B));
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_C));
    mBackend.HandleEvents();
    // Both keys arrive although neither event could go to the GUI. The error is logged for the
    // first and not repeated for the second, so another test with a plain GUI in this program
    // could use it up.
    EXPECT_EQ(mKeysDown, (std::vector<int32_t> { 0x30, 0x2E }));
    // No other test of this program hands the back-end a plain GUI.
    EXPECT_EQ(log.CountContaining(spdlog::level::err, "gfx_sdl2: Gui is not a Yarro3dGui; cannot dispatch window event"), 1u);
}

// Sets an environment variable for the scope, putting the old value back after.
class ScopedEnv {
  public:
    // Null as the value removes the variable. The old value is copied, because the pointer from
    // getenv may not survive the change.
    ScopedEnv(const char* name, const char* value) : mName(name) {
        if (const char* old = std::getenv(name); old != nullptr) {
            mOld = old;
        }
        value != nullptr ? setenv(name, value, 1) : unsetenv(name);
    }
    // An empty optional means that the variable wasn't set, which differs from set but empty, so
    // it is removed again.
    ~ScopedEnv() { mOld ? setenv(mName, mOld->c_str(), 1) : unsetenv(mName); }

  private:
    // Kept as a pointer and used again in the destructor, so the name must live as long as this
    // object; the callers pass literals.
    const char* mName;
    std::optional<std::string> mOld;
};

class Sdl2BackendNoDisplayTest : public testing::TestWithParam<const char*> {};

// Runs outside the fixture, whose SetUp demands a display. The environment is changed before Init,
// since SDL reads it when video starts, and comes back when the scope ends. A null parameter
// leaves the driver's choice to SDL.
TEST_P(Sdl2BackendNoDisplayTest, MissingDisplayIsReportedAndLeavesTheBackendClosed) {
    qztest::ContextScope context;
    ScopedEnv driver("SDL_VIDEODRIVER", GetParam());
    ScopedEnv display("DISPLAY", nullptr);
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    sErrorBoxes.clear();
    const auto previous = Corran::SetErrorBoxHandler(RecordErrorBox);
    qztest::LogCapture log;

    GfxWindowBackendSDL2 backend;
    backend.Init("Quorvane", "OpenGL", true, 640, 480, 100, 100);

    EXPECT_FALSE(backend.IsRunning());
    ASSERT_EQ(sErrorBoxes.size(), 1u);
    // rfind from position 0 matches at the very start or not at all, so this tests the prefix and
    // leaves the rest of the message open.
    EXPECT_EQ(sErrorBoxes[0].rfind("Quorvane|The game window could not be opened.", 0), 0u) << sErrorBoxes[0];
    EXPECT_EQ(log.CountContaining(spdlog::level::err, "gfx_sdl2: No display is available"), 1u);

    // Everything else stays harmless on the closed back-end.
    backend.HandleEvents();
    // Starts at 1 so that the zeros checked below must have been written by GetDimensions.
    uint32_t width = 1;
    uint32_t height = 1;
    int32_t x = 1;
    int32_t y = 1;
    backend.GetDimensions(width, height, x, y);
    EXPECT_EQ(width, 0u);
    EXPECT_EQ(height, 0u);
    backend.SetFullscreen(true);
    backend.SetDimensions(800, 600, 0, 0);
    backend.SetMouseCapture(true);
    backend.SetMousePos(1, 1);
    uint32_t refreshRate = 0;
    backend.GetActiveWindowRefreshRate(refreshRate);
    // Without a window to ask, the rate falls back to 60.
    EXPECT_EQ(refreshRate, 60u);
    backend.SetTargetFps(1000);
    backend.SwapBuffersBegin();
    backend.Destroy();
    // Put back by hand, as no TearDown does it here.
    Corran::SetErrorBoxHandler(previous);
}

// SDL's own choice, which falls back to a window nobody sees, and the X11 driver alone.
INSTANTIATE_TEST_SUITE_P(Drivers, Sdl2BackendNoDisplayTest, testing::Values(nullptr, "x11"));

// The driver SDL ended up with, the one asked for (null if none was), and whether the pair counts
// as having no display.
struct HeadlessCase {
    const char* driver;
    const char* requested;
    bool headless;
};

class Sdl2HeadlessDriverTest : public testing::TestWithParam<HeadlessCase> {};

// An invisible driver such as "offscreen" or "dummy" counts as no display unless the request names
// it. The request may be a list with commas, so "x11,offscreen" allows offscreen and "x11,wayland"
// doesn't, and case is ignored. An empty request is the same as none. Visible drivers never count,
// even when another was requested, and neither does a null driver.
TEST_P(Sdl2HeadlessDriverTest, OnlyUnrequestedInvisibleDriversCountAsNoDisplay) {
    EXPECT_EQ(GfxWindowBackendSDL2::IsUnrequestedHeadlessDriver(GetParam().driver, GetParam().requested),
              GetParam().headless);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Sdl2HeadlessDriverTest,
    testing::Values(HeadlessCase { "x11", nullptr, false }, HeadlessCase { "wayland", "x11", false },
                    HeadlessCase { "offscreen", nullptr, true }, HeadlessCase { "offscreen", "x11,wayland", true },
                    HeadlessCase { "offscreen", "x11,offscreen", false },
                    HeadlessCase { "offscreen", "OFFSCREEN", false }, HeadlessCase { "dummy", "", true },
                    HeadlessCase { "dummy", "dummy", false }, HeadlessCase { nullptr, nullptr, false }));

} // namespace

}  // namespace sdl2_backend_test
