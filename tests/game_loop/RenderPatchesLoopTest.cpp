// The rendering patches through the game's own frames: each logic frame counts one
// paced frame, and the picture modes draw into the small grab picture and keep their
// broken first frames after a map load off the screen.
#include "port/Enhancements/PortFeature.h"
#include "port/Patches/FramePacingPatches.h"
#include "support/GameLoopHarness.h"
#include "yarro/interpreter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace render_patches_loop_test {

namespace {

TEST(RenderPatchesLoopTest, EachGameFrameCountsOnePacedFrame) {
    qztest::GameLoopHarness game;
    game.Boot();
    ASSERT_TRUE(game.RunTurns(2));
    const uint32_t before = FramePacing_GetFrameCounter();
    const int turns = game.Turns();
    ASSERT_TRUE(game.RunTurns(6));
    EXPECT_EQ(FramePacing_GetFrameCounter() - before, static_cast<uint32_t>(game.Turns() - turns));
    EXPECT_LE(FramePacingPatches_GetGameDivisor(), 15);
    game.Shutdown();
}

struct DroppedFrame {
    int sinceLoad;
    int commands;
};

std::vector<DroppedFrame> DroppedFrames(const qztest::LogCapture& log) {
    std::vector<DroppedFrame> frames;
    for (const std::string& text : log.Texts()) {
        DroppedFrame frame {};
        if (std::sscanf(text.c_str(), "[pictureDiag] dropped frame (sinceLoad=%d, gfxCount=%d)", &frame.sinceLoad,
                        &frame.commands) == 2) {
            frames.push_back(frame);
        }
    }
    return frames;
}

TEST(RenderPatchesLoopTest, APictureModeDrawsIntoTheGrabPictureAndDropsItsFirstFrames) {
    qztest::GameLoopHarness game;
    game.Boot();
    ASSERT_TRUE(game.RunTurns(2));
    game.OnGameThread([] {
        PortFeature_RunStartup();
        qztest::Seams().gameMode = 8;
    });
    const int submitted = qztest::Seams().framesSubmitted.load();
    ASSERT_TRUE(game.RunTurns(8));

    const std::vector<DroppedFrame> dropped = DroppedFrames(game.log);
    ASSERT_GE(dropped.size(), 3u) << game.log.Text();
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(dropped[static_cast<size_t>(i)].sinceLoad, i + 1);
    }
    for (const DroppedFrame& frame : dropped) {
        EXPECT_TRUE(frame.sinceLoad <= 3 || frame.commands < 100) << "frame " << frame.sinceLoad;
    }
    EXPECT_EQ(qztest::Seams().framesSubmitted.load() - submitted, 8 - static_cast<int>(dropped.size()));

    // The grab picture: 160 by 128 for the render size of its time (here the game's own
    // frame), following later render sizes.
    bool grab = false;
    for (const auto& [id, framebuffer] : Yarro::Interpreter::GetInstance()->Framebuffers) {
        grab = grab || (framebuffer.RequestedWidth == 160 && framebuffer.RequestedHeight == 128 &&
                        framebuffer.NativeWidth == 292 && framebuffer.NativeHeight == 216 &&
                        framebuffer.ResizeWithWindow && framebuffer.NoAspectCorrection);
    }
    EXPECT_TRUE(grab);
    game.OnGameThread([] { qztest::Seams().gameMode.reset(); });
    game.Shutdown();
}

} // namespace

}  // namespace render_patches_loop_test
