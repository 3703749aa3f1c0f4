// The frame cut into a transition model's textures, drawn as a cut-out texture in front
// of a green quad: every texel comes out opaque, so black frame pixels show black (not
// the green behind) and a colour without its coverage bit still shows.
#include "GoldenFixture.h"
#include "GoldenScene.h"

#include "core1/framebuffer.h"
#include "core1/vimgr.h"
#include "core2/gc/framebuffer_grab.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace qztest {
namespace transition_picture_test {

namespace {

using namespace cc;

constexpr CombineCycle kTexel0Only { kZeroAB, kZeroAB, kZeroC, kTexel0, kSeven, kSeven, kSeven, kTexel0 };
constexpr int16_t kTextures = 80;
constexpr size_t kHeader = 48;

// A model whose texture block holds the transition's 80 textures of 32 x 32 texels.
std::vector<uint8_t> TransitionModel() {
    std::vector<uint8_t> model(kHeader + 8 + 16 * kTextures + 2048 * kTextures, 0);
    const int16_t at = kHeader;
    std::memcpy(&model[8], &at, sizeof(at));
    std::memcpy(&model[kHeader + 4], &kTextures, sizeof(kTextures));
    return model;
}

const uint8_t* TextureData(const std::vector<uint8_t>& model, int texture) {
    return model.data() + kHeader + 8 + 16 * kTextures + 2048 * texture;
}

// The texture over the clip-space square -0.5..0.5, texel (0, 0) at the top left.
std::vector<ShadeVertex> TextureQuad() {
    constexpr int16_t kFull = 32 * 32;
    return { { -0.5f, 0.5f, 0.0f, 255, 255, 255, 255, 0, 0 },
             { -0.5f, -0.5f, 0.0f, 255, 255, 255, 255, 0, kFull },
             { 0.5f, -0.5f, 0.0f, 255, 255, 255, 255, kFull, kFull },
             { 0.5f, 0.5f, 0.0f, 255, 255, 255, 255, kFull, 0 } };
}

std::vector<ShadeVertex> GreenBehind() {
    return { { -0.9f, 0.9f, 0.5f, 0, 255, 0, 255 },
             { -0.9f, -0.9f, 0.5f, 0, 255, 0, 255 },
             { 0.9f, -0.9f, 0.5f, 0, 255, 0, 255 },
             { 0.9f, 0.9f, 0.5f, 0, 255, 0, 255 } };
}

class TransitionPictureTest : public GoldenTest {};

TEST_F(TransitionPictureTest, BlackFramePixelsBecomeOpaqueBlackTexels) {
    // Texture 11 (row 1, column 1) holds frame pixels x 18..49, y 12..43: its left half
    // black, its right half red written without the coverage bit.
    uint16_t* frame = framebuffer_pixels(vimgr_fb_index());
    std::fill(frame, frame + FRAMEBUFFER_PIXELS, 0x0000);
    for (int y = 12; y < 44; y++) {
        for (int x = 34; x < 50; x++) {
            frame[y * 292 + x] = Texel5551(31, 0, 0, 0);
        }
    }
    std::vector<uint8_t> model = TransitionModel();
    framebuffer_transition_build(model.data());

    Scene scene;
    scene.LoadImageByBlock(TextureData(model, 11), 32, 32)
        .TextureOn()
        .GeometryMode(0, kGeometryZBuffer)
        .OtherModeL(kCoverageTimesAlpha | kDepthCompare | kDepthUpdate)
        .Combine(kTexel0Only)
        .Vertices(TextureQuad())
        .Quad(0, 1, 2, 3)
        .OtherModeL(kDepthCompare | kDepthUpdate)
        .Combine(kShadeOnly)
        .Vertices(GreenBehind())
        .Quad(0, 1, 2, 3);
    Draw(scene.Finish());

    // The square spans pixels 80..239 across and 60..179 down.
    for (const auto& [x, y] : { std::pair { 100, 80 }, { 140, 160 } }) {
        SCOPED_TRACE(testing::Message() << x << ", " << y);
        EXPECT_PIXEL_NEAR(Pixel(x, y), 0, 0, 0);
    }
    for (const auto& [x, y] : { std::pair { 180, 80 }, { 220, 160 } }) {
        SCOPED_TRACE(testing::Message() << x << ", " << y);
        EXPECT_PIXEL_NEAR(Pixel(x, y), 255, 0, 0);
    }
    EXPECT_PIXEL_NEAR(Pixel(40, 120), 0, 255, 0);
}

} // namespace

}  // namespace transition_picture_test
} // namespace qztest
