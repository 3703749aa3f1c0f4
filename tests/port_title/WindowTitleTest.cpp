// The title status on a real SDL window (needs a display: run under Xvfb).
#include "port/GameStatus.h"
#include "support/ContextFixture.h"

#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "yarro/Yarro3dWindow.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace window_title_test {

namespace {

// Checks that the game's status text ends up as the title of a real SDL window. The base fixture
// opens a hidden window, and its tests set the title directly and read it back from SDL. The
// map-load fixture adds the event system and registers the event, which must happen before the
// listener is registered and a map load is raised. The last test swaps the plain window for the
// program's own.
const std::string kFileSelectTitle = "Quorvane - FILE SELECT | Notes: -- | Plinkets: -- | Honeycombs: -- | Time: --";

class WindowTitleTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        mWindow = OpenWindow();
        ASSERT_NE(mWindow, nullptr) << SDL_GetError();
    }
    // GoogleTest calls this even when an assertion in SetUp failed, and some tests destroy the
    // window themselves, so the pointer may be null. The window has to go before the video
    // subsystem does.
    void TearDown() override {
        if (mWindow != nullptr) {
            SDL_DestroyWindow(mWindow);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    static SDL_Window* OpenWindow() {
        return SDL_CreateWindow("Quorvane", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 320, 240,
                                SDL_WINDOW_HIDDEN);
    }

    // The "OnMapLoad" record: the map being loaded is the 32-bit field at byte 8.
    static void RaiseMapLoad(int32_t map) {
        // The map takes bytes 8 to 11 and the rest stays zero. Copying the bytes avoids writing an
        // int32_t through a char array that may not be aligned for it.
        char record[16] = {};
        std::memcpy(record + 8, &map, sizeof(map));
        EventSystemCallEvent(PortEventIds::OnMapLoad, record, "map.c", 1, "map.c:1");
    }

    SDL_Window* mWindow = nullptr;
};

TEST_F(WindowTitleTest, UpdateSetsTheStatusOnTheGameWindow) {
    GameStatus_UpdateTitle(145);
    EXPECT_EQ(std::string(SDL_GetWindowTitle(mWindow)), kFileSelectTitle);
}

TEST_F(WindowTitleTest, ANewWindowIsFoundWhenTheOldOneIsGone) {
    // This call lets the title code find the first window, so the second call shows that it does
    // not hold on to a destroyed one.
    EXPECT_TRUE(GameStatus_SetWindowTitle("first"));
    SDL_DestroyWindow(mWindow);
    mWindow = OpenWindow();
    ASSERT_NE(mWindow, nullptr);
    EXPECT_TRUE(GameStatus_SetWindowTitle("second"));
    EXPECT_STREQ(SDL_GetWindowTitle(mWindow), "second");
}

TEST_F(WindowTitleTest, NoWindowLeavesTheTitleUnset) {
    SDL_DestroyWindow(mWindow);
    // Cleared so that TearDown does not destroy the same window twice.
    mWindow = nullptr;
    EXPECT_FALSE(GameStatus_SetWindowTitle("nowhere"));
}

class MapLoadTitleTest : public WindowTitleTest {
  protected:
    void SetUp() override {
        WindowTitleTest::SetUp();
        mContext.Get()->InitEventSystem();
        PortEventIds::OnMapLoad = EventSystemRegisterEvent("OnMapLoad");
    }
    void TearDown() override {
        // The id is static and outlives the fixture, so it is reset rather than left pointing into
        // an event system that is gone.
        PortEventIds::OnMapLoad = EVENT_ID_NONE;
        WindowTitleTest::TearDown();
    }

    qztest::ContextScope mContext;
};

TEST_F(MapLoadTitleTest, AMapLoadUpdatesTheTitle) {
    GameStatus_RegisterListener();
    RaiseMapLoad(145);
    EXPECT_EQ(std::string(SDL_GetWindowTitle(mWindow)), kFileSelectTitle);
}

TEST_F(MapLoadTitleTest, ReRegisteringKeepsTheTitleUpdated) {
    GameStatus_RegisterListener();
    GameStatus_RegisterListener();
    // A known other title, so the expected text can only come from the event raised after it.
    SDL_SetWindowTitle(mWindow, "before");
    RaiseMapLoad(145);
    EXPECT_EQ(std::string(SDL_GetWindowTitle(mWindow)), kFileSelectTitle);
    // The last loaded map is what a later refresh shows.
    SDL_SetWindowTitle(mWindow, "between");
    // No map is passed here: the title has to come from the 145 remembered from the last event.
    GameStatus_UpdateTitleForMap();
    EXPECT_EQ(std::string(SDL_GetWindowTitle(mWindow)), kFileSelectTitle);
}

// The program's own game window: its SDL window is the one the title goes to.
TEST(GameWindowTitle, TheRealGameWindowShowsTheStatus) {
    qztest::ContextScope context;
    const auto window = Yarro::Yarro3dWindow::Create({});
    ASSERT_NE(window, nullptr);
    context.Get()->InitWindow(window);
    ASSERT_TRUE(window->IsRunning()) << "no display; run the tests under xvfb-run";
    SDL_Window* sdlWindow = SDL_GL_GetCurrentWindow();
    ASSERT_NE(sdlWindow, nullptr);

    GameStatus_UpdateTitle(145);
    EXPECT_EQ(std::string(SDL_GetWindowTitle(sdlWindow)), kFileSelectTitle);
    window->Close();
}

} // namespace

}  // namespace window_title_test
