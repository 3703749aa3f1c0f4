// The window and graphics exports for plain code.
#include "GameWindowFixture.h"

#include "libquillon/bridge/windowbridge.h"
#include "support/WindowFixtures.h"
#include "yarro/interpreter.h"

#include <gtest/gtest.h>

namespace qztest {
namespace window_exports_test {

namespace {

class WindowExportsTest : public ContextTest {};

TEST_F(WindowExportsTest, TheWindowFunctionsAnswerFromTheContextsWindow) {
    auto window = std::make_shared<FakeWindow>(std::make_shared<TestGui>(), nullptr);
    window->width = 800;
    window->height = 400;
    window->posX = -20;
    window->posY = 30;
    window->fullscreen = true;
    mContext.Get()->InitWindow(window);
    EXPECT_EQ(WindowGetWidth(), 800u);
    EXPECT_EQ(WindowGetHeight(), 400u);
    // Width over height: 800 / 400.
    EXPECT_FLOAT_EQ(WindowGetAspectRatio(), 2.0f);
    EXPECT_EQ(WindowGetPosX(), -20);
    EXPECT_EQ(WindowGetPosY(), 30);
    EXPECT_TRUE(WindowIsFullscreen());
    EXPECT_TRUE(WindowIsRunning());
    // Closing the window is enough for the running state to change, with no other call in between.
    window->Close();
    EXPECT_FALSE(WindowIsRunning());
}

TEST_F(WindowExportsTest, DepthAndNativeSizeNeedTheGameWindow) {
    // A window that is not the game window is in place here, so the graphics exports must cope
    // with its type, not just with its absence.
    mContext.Get()->InitWindow(std::make_shared<FakeWindow>(std::make_shared<TestGui>(), nullptr));
    GfxGetPixelDepthPrepare(10.0f, 10.0f);
    EXPECT_EQ(GfxGetPixelDepth(10.0f, 10.0f), 0);
    // Nothing is compared after this call; the test asks only that it returns.
    GfxSetNativeDimensions(292, 216);
}

TEST(WindowExportsWithoutWindowTest, AnswerNothingBeforeThereIsAWindow) {
    // The context comes from a local scope and is given no window, so the exports must answer zero
    // or false.
    ContextScope context;
    EXPECT_EQ(WindowGetWidth(), 0u);
    EXPECT_FALSE(WindowIsRunning());
    EXPECT_FALSE(WindowIsFullscreen());
    EXPECT_EQ(GfxGetPixelDepth(1.0f, 1.0f), 0);
}

TEST_F(GameWindowTest, TheGraphicsFunctionsReachTheGameWindowsInterpreter) {
    RecordingGameWindow& window = Open();
    GfxSetNativeDimensions(292, 216);
    // Locking the weak pointer keeps the interpreter alive for the checks below.
    const auto interpreter = window.GetInterpreterWeak().lock();
    EXPECT_EQ(interpreter->Native.Width, 292u);
    EXPECT_EQ(interpreter->Native.Height, 216u);

    window.Api().depthElsewhere = 0x1234;
    // Preparing queues the read, seen as one pending entry. The query for the same point then
    // returns the depth set on the fake renderer.
    GfxGetPixelDepthPrepare(20.0f, 30.0f);
    EXPECT_EQ(interpreter->PendingDepthReads.size(), 1u);
    EXPECT_EQ(GfxGetPixelDepth(20.0f, 30.0f), 0x1234);
}

TEST_F(GameWindowTest, TheWindowFunctionsSeeTheCloseOfTheGameWindow) {
    RecordingGameWindow& window = Open();
    // The size is changed after opening, so the exports must report the backend's current values.
    window.Backend().width = 1000;
    window.Backend().height = 500;
    EXPECT_EQ(WindowGetWidth(), 1000u);
    EXPECT_FLOAT_EQ(WindowGetAspectRatio(), 2.0f);
    EXPECT_TRUE(WindowIsRunning());
    window.Close();
    EXPECT_FALSE(WindowIsRunning());
}

} // namespace

}  // namespace window_exports_test
} // namespace qztest
