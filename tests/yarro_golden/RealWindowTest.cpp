// The game window on a real SDL window with OpenGL; needs a display (Xvfb).
#include "corran/utils/StopRequest.h"
#include "libquillon/bridge/windowbridge.h"
#include "libquillon/qln/ConsoleButtons.h"
#include "support/ConsoleDeck.h"
#include "support/ContextFixture.h"
#include "yarro/Yarro3dWindow.h"
#include "yarro/backends/gfx_rendering_api.h"
#include "yarro/interpreter.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace qztest {
namespace real_window_test {

namespace {

// The deck is installed in the constructor, before a test opens its window, so key events have a
// deck to reach. The stop request is state outside the fixture: the closing tests leave it set,
// and the destructor clears it so that the next test does not start already stopped.
class RealWindowTest : public testing::Test {
  protected:
    RealWindowTest() { InstallConsoleDeck(mContext); }
    ~RealWindowTest() override { Corran::ClearStopRequest(); }

    // Does not fail when no display is there; the caller has to assert that the window runs before
    // using it. The fixture keeps a shared pointer, so the returned reference holds for the whole
    // test.
    Yarro::Yarro3dWindow& OpenReal() {
        mReal = Yarro::Yarro3dWindow::Create({});
        mContext.Get()->InitWindow(mReal);
        return *mReal;
    }

    // SDL_PushEvent returns 1 only when the event was queued, 0 when a filter dropped it and a
    // negative number on error.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    ContextScope mContext;
    std::shared_ptr<Yarro::Yarro3dWindow> mReal;
};

TEST_F(RealWindowTest, OpensAnOpenGlWindowTitledWithTheApplicationAndTheApi) {
    Yarro::Yarro3dWindow& window = OpenReal();
    ASSERT_TRUE(window.IsRunning()) << "no display; run the tests under xvfb-run";
    EXPECT_STREQ(SDL_GetWindowTitle(SDL_GL_GetCurrentWindow()), "Quorvane (OpenGL)");
    EXPECT_EQ(window.GetWidth(), 640u);
    EXPECT_EQ(window.GetHeight(), 480u);
    EXPECT_STREQ(window.GetInterpreterWeak().lock()->GetCurrentRenderingAPI()->GetName(), "OpenGL");

    ASSERT_TRUE(window.StartFrame());
    window.SetupFrame();
    window.EndFrame();
    window.RenderClearedFrame();
    EXPECT_TRUE(window.IsRunning());
}

TEST_F(RealWindowTest, AKeyOfTheWindowReachesTheDeck) {
    Yarro::Yarro3dWindow& window = OpenReal();
    ASSERT_TRUE(window.IsRunning());
    SDL_Event key {};
    key.type = SDL_KEYDOWN;
    // Only the scancode is filled in. SDL numbers the X key 0x1B, the window reports it as 0x2D,
    // and the deck shows it as button A on port one.
    key.key.keysym.scancode = SDL_SCANCODE_X;
    Push(key);
    window.HandleEvents();
    EXPECT_EQ(window.GetLastScancode(), 0x2D);
    EXPECT_EQ(PortOneButtons(mContext), QLN::A);
}

class ClosingEventTest : public RealWindowTest, public testing::WithParamInterface<Uint32> {};

TEST_P(ClosingEventTest, EndsTheWindow) {
    Yarro::Yarro3dWindow& window = OpenReal();
    ASSERT_TRUE(WindowIsRunning());
    SDL_Event event {};
    event.type = GetParam();
    // A window event needs its subtype and the id of the window it belongs to; a quit event
    // carries neither.
    if (GetParam() == SDL_WINDOWEVENT) {
        event.window.event = SDL_WINDOWEVENT_CLOSE;
        event.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    }
    Push(event);
    window.HandleEvents();
    EXPECT_FALSE(WindowIsRunning());
    EXPECT_FALSE(window.StartFrame());
    EXPECT_TRUE(Corran::IsStopRequested());
}

// A quit request (what SDL makes of an interrupt or a termination signal) and the
// window's close button.
INSTANTIATE_TEST_SUITE_P(Events, ClosingEventTest, testing::Values(SDL_QUIT, SDL_WINDOWEVENT));

} // namespace

}  // namespace real_window_test
} // namespace qztest
