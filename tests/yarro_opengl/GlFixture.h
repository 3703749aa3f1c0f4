#pragma once
// A hidden SDL window with an OpenGL 3 compatibility context made current, the
// OpenGL back-end started on it with the call counter installed, and helpers that
// draw through the back-end and read pixels back. Needs a display (Xvfb with Mesa).
#include "GlCallCounter.h"

#include "support/ContextFixture.h"
#include "yarro/ShaderIds.h"
#include "yarro/backends/gfx_opengl.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

struct SDL_Window;

namespace qztest {

struct Rgba {
    int r;
    int g;
    int b;
    int a;
};

// A pixel read back as 5-5-5-1 and widened to 0..255 per channel.
Rgba DecodeRgba5551(uint16_t word);

class GlTest : public testing::Test {
  protected:
    static constexpr int kSize = 64;

    void SetUp() override;
    void TearDown() override;

    // The template reader the back-end is made with; null reads the resources.
    virtual Yarro::GfxRenderingAPIOGL::TemplateReader TemplateReader();
    // The reader of the second try when TemplateReader is not null.
    virtual Yarro::GfxRenderingAPIOGL::TemplateReader OwnTemplateReader() { return nullptr; }

    // An offscreen framebuffer of kSize x kSize (depth buffer, single-sampled,
    // not flipped), cleared and drawn into, with viewport and scissor over it all.
    int StartOffscreen(bool flipY = false, uint32_t msaa = 1);
    // The colour of one pixel of a framebuffer of kSize x kSize, origin bottom left.
    Rgba Pixel(int fbId, int x, int y);
    // Draws a red triangle over the bottom-left half with the current shade program.
    void DrawRedTriangle();

    std::unique_ptr<Yarro::GfxRenderingAPIOGL> mApi;
    SDL_Window* mWindow = nullptr;
    void* mGlContext = nullptr;
    // The shader templates come from the framework archive through the context.
    ContextScope mContext;
};

// The shader id pair of a one-cycle combiner that gives a, b, c, d for colour and
// alpha alike, with no custom shader.
uint64_t SameColorAndAlpha(uint64_t a, uint64_t b, uint64_t c, uint64_t d);
constexpr uint64_t kNoOptions = Yarro::kShaderNoCustomShader;

// Vertices of a shade-only program (position, then the input as rgb or rgba).
void PushShadeVertex(std::vector<float>& out, float x, float y, float z, const float* color, int colorFloats);

} // namespace qztest

// Pixels agree within the rounding of 5-bit channels and software rasterisation.
#define EXPECT_COLOR_NEAR(actual, er, eg, eb)                                                                      \
    do {                                                                                                            \
        const qztest::Rgba px_ = (actual);                                                                          \
        EXPECT_NEAR(px_.r, (er), 12) << "red";                                                                      \
        EXPECT_NEAR(px_.g, (eg), 12) << "green";                                                                    \
        EXPECT_NEAR(px_.b, (eb), 12) << "blue";                                                                     \
    } while (0)
