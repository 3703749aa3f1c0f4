// A frame copied into a framebuffer of its own and drawn back as an image rectangle
// over a later frame: the later frame shows the copied picture, the right way up.
#include "GoldenFixture.h"
#include "GoldenScene.h"

#include "yarro/interpreter.h"
#include "yarro/interpreter_handlers.h"

#include <utility>
#include <vector>

namespace qztest {
namespace framebuffer_copy_picture_test {

namespace {

using namespace cc;

// The upper-left quarter red, the rest of the screen blue.
void DrawRedCornerOnBlue(Scene& scene) {
    scene.Combine(kShadeOnly)
        .Vertices({ { -1.0f, 1.0f, 0.0f, 0, 0, 255, 255 },
                    { -1.0f, -1.0f, 0.0f, 0, 0, 255, 255 },
                    { 1.0f, -1.0f, 0.0f, 0, 0, 255, 255 },
                    { 1.0f, 1.0f, 0.0f, 0, 0, 255, 255 } })
        .Quad(0, 1, 2, 3)
        .Vertices({ { -1.0f, 1.0f, 0.0f, 255, 0, 0, 255 },
                    { -1.0f, 0.0f, 0.0f, 255, 0, 0, 255 },
                    { 0.0f, 0.0f, 0.0f, 255, 0, 0, 255 },
                    { 0.0f, 1.0f, 0.0f, 255, 0, 0, 255 } })
        .Quad(0, 1, 2, 3);
}

uint64_t Pair(uint32_t high, uint32_t low) {
    return (high & 0xFFFF) << 16 | (low & 0xFFFF);
}

// The commands that draw framebuffer fb over the whole screen: texel 0 straight through,
// in one cycle, then the image rectangle of the framebuffer's width x height texels.
void DrawFramebufferOverScreen(DisplayList& list, int fb, uint32_t width, uint32_t height) {
    list.Raw(0xE7000000, 0)
        .Raw(0xED000000, (320 * 4) << 12 | 240 * 4)
        .Raw(0xBA001402, 0)
        .Raw(0xFC157E2A, 0xFFFFF3F9)
        .Raw(0xFA000000, 0x000000FF)
        .Raw(0xBB000001, 0xFFFFFFFF)
        .Raw(0x23100000 | (320 - 1), static_cast<uint64_t>(fb))
        .Raw(0x3C000000, Pair(width, height))
        .Raw(Pair(0, 0), Pair(0, 0))
        .Raw(Pair(320 * 4, 240 * 4), Pair(width, height));
}

class FramebufferCopyPictureTest : public GoldenTest {};

TEST_F(FramebufferCopyPictureTest, CopiedFrameDrawsBackOverALaterFrame) {
    const int fb = mInterpreter->CreateFrameBuffer(kWidth, kHeight, kWidth, kHeight, false, false);
    ASSERT_GT(fb, 0);

    Scene first;
    DrawRedCornerOnBlue(first);
    first.List().Raw(0x3B000000u | static_cast<uint32_t>(fb) << 11, 0);
    Draw(first.Finish());
    EXPECT_PIXEL_NEAR(Pixel(40, 40), 255, 0, 0);

    // The later frame draws nothing of its own: all it shows comes from the copy.
    DisplayList later;
    later.Raw(0xDD000000u | Yarro::UCODE_Y3DEX, 0);
    DrawFramebufferOverScreen(later, fb, kWidth, kHeight);
    later.Raw(0xB8000000, 0);
    Draw(later);
    for (const auto& [x, y] : { std::pair { 40, 40 }, { 150, 110 } }) {
        SCOPED_TRACE(testing::Message() << x << ", " << y);
        EXPECT_PIXEL_NEAR(Pixel(x, y), 255, 0, 0);
    }
    for (const auto& [x, y] : { std::pair { 280, 40 }, { 40, 200 }, { 280, 200 }, { 170, 130 } }) {
        SCOPED_TRACE(testing::Message() << x << ", " << y);
        EXPECT_PIXEL_NEAR(Pixel(x, y), 0, 0, 255);
    }
}

} // namespace

}  // namespace framebuffer_copy_picture_test
} // namespace qztest
