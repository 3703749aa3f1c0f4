// Engine helpers: the picture's edges at the window's aspect, the audio hold and the
// buffers freed at shutdown.
#include "port/EngineHelpers.h"
#include "support/ContextFixture.h"
#include "support/HeadlessGameWindow.h"

#include "corran/window/gui/Gui.h"
#include "yarro/YarroMouseStateManager.h"
#include "yarro/interpreter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace engine_helpers_test {

namespace {

// A window without a screen that hands out a real interpreter. The window owns it and callers get
// a weak pointer, so it lasts as long as the window does.
class InterpreterWindow : public qztest::HeadlessGameWindow {
  public:
    InterpreterWindow()
        : HeadlessGameWindow(std::make_shared<Corran::Gui>(), std::make_shared<Yarro::YarroMouseStateManager>()) {}
    std::weak_ptr<Yarro::Interpreter> GetInterpreterWeak() override { return interpreter; }

    std::shared_ptr<Yarro::Interpreter> interpreter = std::make_shared<Yarro::Interpreter>();
};

class EngineHelpersTest : public qztest::ContextTest {
  protected:
    void SetUp() override {
        // The helpers find the interpreter through the context's window, so the window goes in
        // before any picture is set or read.
        mContext.Get()->InitWindow(mWindow);
        Picture(640, 480, 4.0f / 3.0f);
    }

    // Writes the interpreter's fields directly, with nothing drawn. The aspect is given separately
    // and not worked out from the size, so a test may pair 1280 by 720 with 4:3.
    void Picture(uint32_t width, uint32_t height, float aspect) {
        Yarro::Interpreter& interpreter = *mWindow->interpreter;
        interpreter.Native = { 292, 216 };
        interpreter.CurDimensions.Width = width;
        interpreter.CurDimensions.Height = height;
        interpreter.CurDimensions.AspectRatio = aspect;
    }

    std::shared_ptr<InterpreterWindow> mWindow = std::make_shared<InterpreterWindow>();
};

TEST_F(EngineHelpersTest, RenderSizeAndAspectComeFromTheInterpreter) {
    // Differs from the picture made in SetUp, so a size or aspect remembered from there would
    // fail.
    Picture(1920, 1080, 16.0f / 9.0f);
    EXPECT_EQ(GameEngine_GetRenderWidth(), 1920);
    EXPECT_EQ(GameEngine_GetRenderHeight(), 1080);
    EXPECT_FLOAT_EQ(GameEngine_GetAspectRatio(), 16.0f / 9.0f);
}

struct EdgeCase {
    float aspect;
    float x;
    int left;
    int right;
};

class EdgeAdjustment : public EngineHelpersTest, public testing::WithParamInterface<EdgeCase> {};

TEST_P(EdgeAdjustment, KeepsTheDistanceFromTheEdge) {
    const EdgeCase& c = GetParam();
    // The size stays the same in all rows, so the expected positions follow from the aspect and x
    // alone.
    Picture(1280, 720, c.aspect);
    EXPECT_EQ(GameEngine_AdjustLeftX(c.x), c.left);
    EXPECT_EQ(GameEngine_AdjustRightX(c.x), c.right);
}

// The left edge rounds down and the right edge rounds up: 10.5 gives 10 and 11, and -3.25 gives -4
// and -3. At 16:9 the 292 units widen by 4/3 to 389.33, which is 48.67 more on each side. So x 0
// gives -49 and 49, and x 292 gives 243 and 341.
INSTANTIATE_TEST_SUITE_P(Aspects, EdgeAdjustment,
                         testing::Values(
                             // The console's own aspect leaves positions where they are.
                             EdgeCase { 4.0f / 3.0f, 0.0f, 0, 0 }, EdgeCase { 4.0f / 3.0f, 10.5f, 10, 11 },
                             EdgeCase { 4.0f / 3.0f, 292.0f, 292, 292 }, EdgeCase { 4.0f / 3.0f, -3.25f, -4, -3 },
                             // A wide picture reaches past both edges of the console's.
                             EdgeCase { 16.0f / 9.0f, 0.0f, -49, 49 }, EdgeCase { 16.0f / 9.0f, 292.0f, 243, 341 }));

// Without a window the size is 0 and the aspect falls back to 4:3, so positions are just rounded:
// 12.5 gives 12 and 13.
TEST(EngineHelpersWithoutWindow, AnswerTheConsolePicture) {
    EXPECT_EQ(GameEngine_GetRenderWidth(), 0);
    EXPECT_EQ(GameEngine_GetRenderHeight(), 0);
    EXPECT_FLOAT_EQ(GameEngine_GetAspectRatio(), 4.0f / 3.0f);
    EXPECT_EQ(GameEngine_AdjustLeftX(12.5f), 12);
    EXPECT_EQ(GameEngine_AdjustRightX(12.5f), 13);
}

TEST(AudioHold, LastsTwoDrawnFrames) {
    EXPECT_FALSE(port_audioHeld());
    GameEngine_HoldAudio();
    EXPECT_TRUE(port_audioHeld());
    GameEngine_StepAudioHold();
    EXPECT_TRUE(port_audioHeld());
    GameEngine_StepAudioHold();
    EXPECT_FALSE(port_audioHeld());
    // A step with no hold left must do nothing; the count may not run below zero and start holding
    // again.
    GameEngine_StepAudioHold();
    EXPECT_FALSE(port_audioHeld());
}

TEST(AudioHold, RestartsWhenHeldAgain) {
    GameEngine_HoldAudio();
    GameEngine_StepAudioHold();
    // Holding again sets the count back to two instead of adding to it. After one step and a new
    // hold, two more steps end it; adding would make three, and the last check would still find
    // the audio held.
    GameEngine_HoldAudio();
    GameEngine_StepAudioHold();
    EXPECT_TRUE(port_audioHeld());
    GameEngine_StepAudioHold();
    EXPECT_FALSE(port_audioHeld());
}

// The leak checker fails the test if a tracked buffer outlives the shutdown call.
TEST(TrackedAlloc, BuffersAreUsableUntilFreedAtShutdown) {
    char* first = static_cast<char*>(GameEngine_TrackedAlloc(64));
    char* second = static_cast<char*>(GameEngine_TrackedAlloc(4096));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Both buffers are filled to their full size, so a block smaller than asked for would show
    // under a memory checker.
    std::memset(first, 0xAB, 64);
    std::memset(second, 0xCD, 4096);
    GameEngine_FreeTrackedAllocs();
    // The second call finds nothing left to free and must not release the same buffers twice.
    GameEngine_FreeTrackedAllocs();
}

} // namespace

}  // namespace engine_helpers_test
