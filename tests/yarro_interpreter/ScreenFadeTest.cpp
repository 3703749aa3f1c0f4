// The game's screen fade run through the interpreter: one blended rectangle of the
// fade's colour and opacity from the picture's left edge to its right edge.
#include "InterpreterFixture.h"
#include "core1/screen.h"
#include "core2/state/gamestate.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace qztest {
namespace screen_fade_test {

namespace {

class ScreenFadeTest : public InterpreterTest {
  protected:
    ScreenFadeTest() {
        Open();
        interpreter->SetNativeDimensions(292, 216);
        screen_reset_rect();
        screenfade_reset();
    }
    ~ScreenFadeTest() override { screenfade_reset(); }

    // Appends the fade to a list, runs it and returns the floats drawn.
    std::vector<float> DrawFade() {
        Gfx list[8] {};
        Gfx* end = list;
        screenfade_draw(&end);
        EXPECT_EQ(end - list, 5);
        end->w0 = uint64_t { 0xB8 } << 24; // G_ENDDL
        Yarro::gfx_set_ucode(Yarro::UCODE_Y3DEX);
        interpreter->StartFrame();
        interpreter->Run(list, nullptr);
        interpreter->Flush();
        EXPECT_EQ(gfx.api.draws.size(), 1u);
        return gfx.api.draws.empty() ? std::vector<float> {} : gfx.api.draws.back().Buffer;
    }
};

TEST_F(ScreenFadeTest, DrawsTheWholePictureInTheFadesColourAndOpacity) {
    screenfade_color_set(51, 102, 204);
    screenfade_alpha_set(153);
    const std::vector<float> buffer = DrawFade();
    // Two triangles of position (4 floats) and the primitive colour with alpha (4 floats).
    ASSERT_EQ(buffer.size(), 6u * 8);
    float left = 1.0f, right = -1.0f, top = -1.0f, bottom = 1.0f;
    for (size_t v = 0; v < 6; v++) {
        const float* vertex = &buffer[v * 8];
        left = std::min(left, vertex[0]);
        right = std::max(right, vertex[0]);
        bottom = std::min(bottom, vertex[1]);
        top = std::max(top, vertex[1]);
        EXPECT_FLOAT_EQ(vertex[4], 0.2f);
        EXPECT_FLOAT_EQ(vertex[5], 0.4f);
        EXPECT_FLOAT_EQ(vertex[6], 0.8f);
        EXPECT_FLOAT_EQ(vertex[7], 0.6f);
    }
    EXPECT_FLOAT_EQ(left, -1.0f);
    EXPECT_FLOAT_EQ(right, 1.0f);
    EXPECT_FLOAT_EQ(top, 1.0f);
    EXPECT_FLOAT_EQ(bottom, -1.0f);
    // Blended over the picture, without depth.
    EXPECT_THAT(gfx.log.Calls({ "SetUseAlpha" }), testing::ElementsAre("SetUseAlpha(true)"));
    EXPECT_THAT(gfx.log.Calls({ "SetDepthTestAndMask" }), testing::Each("SetDepthTestAndMask(false, false)"));
}

TEST_F(ScreenFadeTest, OpacityIsClampedAndAResetFadeIsTransparentBlack) {
    screenfade_color_set(255, 255, 255);
    screenfade_alpha_set(400);
    std::vector<float> buffer = DrawFade();
    ASSERT_EQ(buffer.size(), 6u * 8);
    EXPECT_FLOAT_EQ(buffer[7], 1.0f);

    gfx.api.draws.clear();
    screenfade_alpha_set(-5);
    buffer = DrawFade();
    ASSERT_EQ(buffer.size(), 6u * 8);
    EXPECT_FLOAT_EQ(buffer[7], 0.0f);

    gfx.api.draws.clear();
    screenfade_reset();
    buffer = DrawFade();
    ASSERT_EQ(buffer.size(), 6u * 8);
    EXPECT_FLOAT_EQ(buffer[4], 0.0f);
    EXPECT_FLOAT_EQ(buffer[7], 0.0f);
}

} // namespace

}  // namespace screen_fade_test
} // namespace qztest
