// Framebuffers of the OpenGL back-end: copies, flips, multisampling, clears and
// colour read-back.
#include "GlFixture.h"

#include <GL/glew.h>

namespace framebuffer_test {

namespace {

using namespace Yarro;
using qztest::kNoOptions;
using qztest::SameColorAndAlpha;

// With a, b and c at zero, (a - b) * c + d leaves input 1, so a triangle shows its vertex colour
// unchanged.
const uint64_t kShade = SameColorAndAlpha(SHADER_0, SHADER_0, SHADER_0, SHADER_INPUT_1);

class Framebuffers : public qztest::GlTest {
  protected:
    // A red triangle over the bottom-left half of the current framebuffer.
    void DrawLowerLeftRed() {
        // Three vertices of seven floats each (x, y, z, w, then rgb) make 21 floats. The long edge
        // runs from the bottom-right to the top-left corner, so a pixel of a 64 x 64 target is red
        // when x + y is well below 64: (8, 8) is red and (56, 56) keeps the clear colour.
        std::vector<float> vertices;
        const float red[3] = { 1.0f, 0.0f, 0.0f };
        qztest::PushShadeVertex(vertices, -1, -1, 0, red, 3);
        qztest::PushShadeVertex(vertices, 1, -1, 0, red, 3);
        qztest::PushShadeVertex(vertices, -1, 1, 0, red, 3);
        // The program is built only when the lookup finds none, so a second call in the same test
        // reuses it.
        ShaderProgram* program = mApi->LookupShader(kShade, kNoOptions);
        program != nullptr ? mApi->LoadShader(program) : (void)mApi->CreateAndLoadNewShader(kShade, kNoOptions);
        mApi->DrawTriangles(vertices.data(), vertices.size(), 1);
    }

    int MakeFramebuffer(uint32_t width, uint32_t height, uint32_t msaa, bool flipY) {
        // Makes and sizes the framebuffer without starting to draw to it; the tests below rely on
        // the draw target staying where it was.
        const int fb = mApi->CreateFramebuffer();
        mApi->UpdateFramebufferParameters(fb, width, height, msaa, flipY, true, true, true);
        return fb;
    }
};

TEST_F(Framebuffers, ReadBackPacksRgba5551BottomRowFirst) {
    const int fb = StartOffscreen();
    DrawLowerLeftRed();
    std::vector<uint16_t> pixels(kSize * kSize);
    mApi->ReadFramebufferToCPU(fb, kSize, kSize, pixels.data());
    // 0xF801 is 11111 00000 00000 1 in binary: red 31, green 0, blue 0, alpha 1. The first element
    // is the bottom-left pixel, inside the triangle, and the last is the top-right one, which
    // keeps the opaque black of the clear.
    EXPECT_EQ(pixels[0], 0xF801) << "red, opaque, bottom-left";
    EXPECT_EQ(pixels[kSize * kSize - 1], 0x0001) << "black, opaque, top-right";
}

TEST_F(Framebuffers, UnknownIdsAreIgnored) {
    const int fb = StartOffscreen();
    DrawLowerLeftRed();
    // The filler 0xABCD would change if a read with an unknown id wrote to the buffer.
    std::vector<uint16_t> pixels(4, 0xABCD);
    mApi->ReadFramebufferToCPU(99, 2, 2, pixels.data());
    mApi->ReadFramebufferToCPU(-1, 2, 2, pixels.data());
    EXPECT_EQ(pixels, std::vector<uint16_t>(4, 0xABCD));

    // The target id comes first and the source second, so this call has an unknown target and the
    // next an unknown source. The second could spoil fb itself, which is why a pixel of fb is
    // checked afterwards.
    mApi->CopyFramebuffer(99, fb, 0, 0, kSize, kSize, 0, 0, kSize, kSize);
    mApi->CopyFramebuffer(fb, -3, 0, 0, kSize, kSize, 0, 0, kSize, kSize);
    EXPECT_COLOR_NEAR(Pixel(fb, 8, 8), 255, 0, 0);
}

TEST_F(Framebuffers, CopyFlipsBetweenOppositeOrientations) {
    const int source = StartOffscreen();
    DrawLowerLeftRed();
    const int upright = MakeFramebuffer(kSize, kSize, 1, false);
    const int flipped = MakeFramebuffer(kSize, kSize, 1, true);

    // The source was made with flipY false, so this copy keeps the rows in order and the next one
    // reverses them.
    mApi->CopyFramebuffer(upright, source, 0, 0, kSize, kSize, 0, 0, kSize, kSize);
    mApi->CopyFramebuffer(flipped, source, 0, 0, kSize, kSize, 0, 0, kSize, kSize);

    EXPECT_COLOR_NEAR(Pixel(upright, 8, 8), 255, 0, 0);
    EXPECT_COLOR_NEAR(Pixel(upright, 4, 50), 255, 0, 0);
    EXPECT_COLOR_NEAR(Pixel(upright, 56, 56), 0, 0, 0);
    // Upside down: the red half is now at the top left.
    EXPECT_COLOR_NEAR(Pixel(flipped, 8, 56), 255, 0, 0);
    EXPECT_COLOR_NEAR(Pixel(flipped, 56, 8), 0, 0, 0);
    // Row y of the flipped copy comes from row 63 - y of the source: (20, 60) shows (20, 3), which
    // is red, and (40, 8) shows (40, 55), which is black. An unflipped copy would give the reverse
    // at both points, so these two tell the cases apart.
    EXPECT_COLOR_NEAR(Pixel(flipped, 20, 60), 255, 0, 0);
    EXPECT_COLOR_NEAR(Pixel(flipped, 40, 8), 0, 0, 0);

    // The draw target stays the source.
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    // The clear goes to whatever is bound for drawing. A copy that left its own target bound would
    // blacken that one and leave the source red.
    mApi->ClearFramebuffer(true, true);
    EXPECT_COLOR_NEAR(Pixel(source, 8, 8), 0, 0, 0);
    EXPECT_COLOR_NEAR(Pixel(upright, 8, 8), 255, 0, 0);
}

TEST_F(Framebuffers, MultisampledGameFrameResolvesForTheGui) {
    // The game drawn with MSAA, resolved into a single-sampled target whose
    // texture the GUI shows.
    const int game = StartOffscreen(false, 4);
    DrawLowerLeftRed();
    const int resolved = MakeFramebuffer(kSize, kSize, 1, false);
    mApi->ResolveMSAAColorBuffer(resolved, game);
    EXPECT_COLOR_NEAR(Pixel(resolved, 8, 8), 255, 0, 0);
    EXPECT_COLOR_NEAR(Pixel(resolved, 56, 56), 0, 0, 0);
    EXPECT_NE(mApi->GetFramebufferTextureId(resolved), nullptr);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
}

TEST_F(Framebuffers, SampleCountAboveTheDevicesIsLowered) {
    // Storage with more samples than the device has would fail and nothing would draw.
    const int game = StartOffscreen(false, 1000);
    DrawLowerLeftRed();
    const int resolved = MakeFramebuffer(kSize, kSize, 1, false);
    mApi->ResolveMSAAColorBuffer(resolved, game);
    EXPECT_COLOR_NEAR(Pixel(resolved, 8, 8), 255, 0, 0);
}

TEST_F(Framebuffers, MultisampledCopyToAnotherWidthIsResolvedFirst) {
    // Framebuffer 1 is the game's, 2 the resolve target at its size, 3 half as wide.
    const int game = StartOffscreen(false, 4);
    // The scenario depends on these ids, so the test stops here if they are handed out
    // differently.
    ASSERT_EQ(game, 1);
    const int resolve = MakeFramebuffer(kSize, kSize, 1, false);
    ASSERT_EQ(resolve, 2);
    const int narrow = MakeFramebuffer(kSize / 2, kSize, 1, false);
    DrawLowerLeftRed();

    // OpenGL refuses a blit from a multisampled framebuffer when the two rectangles differ in
    // size, so squeezing 64 columns into 32 needs a single-sampled copy in between.
    mApi->CopyFramebuffer(narrow, game, 0, 0, kSize, kSize, 0, 0, kSize / 2, kSize);
    // Pixel() reads kSize x kSize, so this narrower framebuffer is read directly with rows of 32
    // pixels.
    std::vector<uint16_t> pixels((kSize / 2) * kSize);
    mApi->ReadFramebufferToCPU(narrow, kSize / 2, kSize, pixels.data());
    // Index 8 * 32 + 4 is x 4, y 8, which shows about x 8 of the game; the next one, x 28, y 56,
    // shows about x 56.
    EXPECT_COLOR_NEAR(qztest::DecodeRgba5551(pixels[8 * (kSize / 2) + 4]), 255, 0, 0);
    EXPECT_COLOR_NEAR(qztest::DecodeRgba5551(pixels[56 * (kSize / 2) + 28]), 0, 0, 0);
}

TEST_F(Framebuffers, ResizingAnotherFramebufferKeepsTheDrawTarget) {
    const int game = StartOffscreen();
    const int other = mApi->CreateFramebuffer();
    // If this left the 32 x 32 framebuffer bound, the triangle would land there and the game's
    // pixel would stay black.
    mApi->UpdateFramebufferParameters(other, 32, 32, 1, false, true, true, true);
    DrawLowerLeftRed();
    EXPECT_COLOR_NEAR(Pixel(game, 8, 8), 255, 0, 0);
}

TEST_F(Framebuffers, ClearsLeaveTheScissorTestOn) {
    const int fb = StartOffscreen();
    DrawLowerLeftRed();
    mApi->ClearFramebuffer(true, false);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_COLOR_NEAR(Pixel(fb, 8, 8), 0, 0, 0);
}

TEST_F(Framebuffers, DepthRegionClearTouchesOnlyItsRectangle) {
    const int fb = StartOffscreen();
    // OpenGL writes no depth while the depth test is off, so both are switched on before the
    // triangle is drawn.
    mApi->SetDepthTestAndMask(true, true);
    DrawLowerLeftRed();
    // Turned off on purpose: the region clear has to restore the state it found, not simply leave
    // the test enabled.
    glDisable(GL_SCISSOR_TEST);
    mApi->ClearDepthRegion(0, 0, 16, 16);
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST)) << "the scissor test is put back as it was";
    // Both points lie inside the triangle, but only (8, 8) is in the cleared 16 x 16 corner. The
    // other keeps the depth of z = 0, which is 0.5 in the window and so about 0x8000 of a 16-bit
    // range.
    const auto depths = mApi->GetPixelDepth(fb, { { 8.0f, 8.0f }, { 8.0f, 30.0f } });
    EXPECT_EQ(depths.at({ 8.0f, 8.0f }), 0xFFFC);
    EXPECT_NEAR(depths.at({ 8.0f, 30.0f }), 0x8000, 8);
}

TEST_F(Framebuffers, ClipParametersFollowTheDrawTarget) {
    const int upright = MakeFramebuffer(kSize, kSize, 1, false);
    const int flipped = MakeFramebuffer(kSize, kSize, 1, true);
    mApi->StartDrawToFramebuffer(flipped, 1.0f);
    EXPECT_TRUE(mApi->GetClipParameters().flip_y);
    // OpenGL's clip space runs from -1 to 1 in z, whichever framebuffer is drawn to.
    EXPECT_FALSE(mApi->GetClipParameters().depth_zero_to_one);
    mApi->StartDrawToFramebuffer(upright, 1.0f);
    EXPECT_FALSE(mApi->GetClipParameters().flip_y);
}

} // namespace

}  // namespace framebuffer_test
