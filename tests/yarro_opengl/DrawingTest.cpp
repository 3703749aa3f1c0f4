// Pictures drawn through the OpenGL back-end's rendering calls on Mesa's software
// rasteriser, checked at sampled pixels.
#include "GlFixture.h"

#include "corran/config/ConsoleVariable.h"

#include <GL/glew.h>
#include <array>

namespace drawing_test {

namespace {

using namespace Yarro;
using qztest::kNoOptions;
using qztest::PushShadeVertex;
using qztest::SameColorAndAlpha;

constexpr float kRed[3] = { 1.0f, 0.0f, 0.0f };
constexpr float kGreen[3] = { 0.0f, 1.0f, 0.0f };
constexpr float kBlue[3] = { 0.0f, 0.0f, 1.0f };

const uint64_t kShade = SameColorAndAlpha(SHADER_0, SHADER_0, SHADER_0, SHADER_INPUT_1);
const uint64_t kTexture = SameColorAndAlpha(SHADER_0, SHADER_0, SHADER_0, SHADER_TEXEL0);

class Drawing : public qztest::GlTest {
  protected:
    // The triangle over the bottom-left half of the framebuffer at depth z, in one colour.
    void DrawLowerLeft(const float* color, float z = 0.0f, uint64_t options = kNoOptions, float alpha = 1.0f) {
        const bool withAlpha = (options & SHADER_OPT_ALPHA) != 0;
        const float rgba[4] = { color[0], color[1], color[2], alpha };
        std::vector<float> vertices;
        for (const auto& [x, y] : { std::pair { -1.0f, -1.0f }, { 1.0f, -1.0f }, { -1.0f, 1.0f } }) {
            PushShadeVertex(vertices, x, y, z, rgba, withAlpha ? 4 : 3);
        }
        Use(kShade, options);
        mApi->DrawTriangles(vertices.data(), vertices.size(), 1);
    }

    // A quad over the whole framebuffer with texture coordinates from s0 to s1 and
    // t0 to t1 (left to right, bottom to top).
    void DrawTexturedQuad(float s0, float s1, float t0, float t1) {
        const std::array<std::array<float, 6>, 4> corners = { {
            { -1, -1, 0, 1, s0, t0 },
            { 1, -1, 0, 1, s1, t0 },
            { 1, 1, 0, 1, s1, t1 },
            { -1, 1, 0, 1, s0, t1 },
        } };
        std::vector<float> vertices;
        for (int index : { 0, 1, 2, 0, 2, 3 }) {
            vertices.insert(vertices.end(), corners[index].begin(), corners[index].end());
        }
        Use(kTexture, kNoOptions);
        mApi->DrawTriangles(vertices.data(), vertices.size(), 2);
    }

    // Makes the program of the pair current the way the interpreter does.
    void Use(uint64_t id0, uint64_t id1) {
        ShaderProgram* program = mApi->LookupShader(id0, id1);
        if (program == nullptr) {
            program = mApi->CreateAndLoadNewShader(id0, id1);
        } else {
            mApi->LoadShader(program);
        }
        ASSERT_NE(program, nullptr);
    }

    // A texture of width x height RGBA texels made by texel(x, y), on tile 0.
    template <typename Texel> uint32_t MakeTexture(int width, int height, Texel texel) {
        std::vector<uint8_t> pixels;
        for (int y = 0; y < height; y++) {
            for (int x = 0; x < width; x++) {
                const std::array<uint8_t, 4> rgba = texel(x, y);
                pixels.insert(pixels.end(), rgba.begin(), rgba.end());
            }
        }
        const uint32_t texture = mApi->NewTexture();
        mApi->SelectTexture(0, texture);
        mApi->UploadTexture(pixels.data(), width, height);
        return texture;
    }
};

TEST_F(Drawing, ShadeOnlyTriangleCoversItsHalf) {
    const int fb = StartOffscreen();
    DrawLowerLeft(kRed);
    mApi->EndFrame();

    EXPECT_COLOR_NEAR(Pixel(fb, 8, 8), 255, 0, 0);
    EXPECT_COLOR_NEAR(Pixel(fb, 4, 50), 255, 0, 0);
    EXPECT_COLOR_NEAR(Pixel(fb, 56, 56), 0, 0, 0);
    EXPECT_COLOR_NEAR(Pixel(fb, 60, 10), 0, 0, 0);
    EXPECT_EQ(Pixel(fb, 56, 56).a, 255) << "cleared to opaque black";
}

TEST_F(Drawing, CheckerboardTextureOnAQuad) {
    const int fb = StartOffscreen();
    MakeTexture(8, 8, [](int x, int y) {
        return (x + y) % 2 == 0 ? std::array<uint8_t, 4> { 255, 255, 255, 255 }
                                : std::array<uint8_t, 4> { 0, 0, 255, 255 };
    });
    mApi->SetSamplerParameters(0, false, 0, 0);
    DrawTexturedQuad(0, 1, 0, 1);

    // Each texel covers 8 x 8 pixels; texture row 0 is at the bottom.
    for (int cellY = 0; cellY < 8; cellY++) {
        for (int cellX = 0; cellX < 8; cellX++) {
            SCOPED_TRACE(testing::Message() << "cell " << cellX << ", " << cellY);
            const bool white = (cellX + cellY) % 2 == 0;
            EXPECT_COLOR_NEAR(Pixel(fb, cellX * 8 + 4, cellY * 8 + 4), white ? 255 : 0, white ? 255 : 0, 255);
        }
    }
}

TEST_F(Drawing, WrapModesOutsideTheTexture) {
    struct Case {
        uint32_t cms;
        int redLeft;
        int redRight;
    };
    // s runs from -1 to 2 over the framebuffer; pixel 12 samples s = -0.41, pixel 52
    // s = 1.46. Texel i of the 8 x 1 ramp has red 32 i.
    const Case cases[] = {
        { 0, 128, 96 }, // repeat: texels 4 and 3
        { 1, 96, 128 }, // mirrored repeat: texels 3 and 4
        { 2, 0, 224 },  // clamp: the edge texels
        { 3, 96, 224 }, // mirror once, then clamp
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cms " << c.cms);
        const int fb = StartOffscreen();
        MakeTexture(8, 1, [](int x, int) { return std::array<uint8_t, 4> { uint8_t(32 * x), 0, 0, 255 }; });
        mApi->SetSamplerParameters(0, false, c.cms, 0);
        DrawTexturedQuad(-1, 2, 0, 1);
        EXPECT_COLOR_NEAR(Pixel(fb, 12, 32), c.redLeft, 0, 0);
        EXPECT_COLOR_NEAR(Pixel(fb, 52, 32), c.redRight, 0, 0);
    }
}

TEST_F(Drawing, AlphaBlendsOnlyWhenSwitchedOn) {
    const float white[3] = { 1.0f, 1.0f, 1.0f };
    const int fb = StartOffscreen();
    mApi->SetUseAlpha(true);
    DrawLowerLeft(white, 0.0f, kNoOptions | SHADER_OPT_ALPHA, 0.5f);
    EXPECT_COLOR_NEAR(Pixel(fb, 8, 8), 128, 128, 128);

    mApi->ClearFramebuffer(true, true);
    mApi->SetUseAlpha(false);
    DrawLowerLeft(white, 0.0f, kNoOptions | SHADER_OPT_ALPHA, 0.5f);
    EXPECT_COLOR_NEAR(Pixel(fb, 8, 8), 255, 255, 255);
}

TEST_F(Drawing, DepthTestKeepsTheNearerTriangle) {
    const int fb = StartOffscreen();
    mApi->SetDepthTestAndMask(true, true);
    DrawLowerLeft(kRed, 0.0f);
    DrawLowerLeft(kGreen, 0.5f);
    EXPECT_COLOR_NEAR(Pixel(fb, 8, 8), 255, 0, 0);
    DrawLowerLeft(kBlue, -0.5f);
    EXPECT_COLOR_NEAR(Pixel(fb, 8, 8), 0, 0, 255);

    // Without the test the last one drawn wins.
    mApi->SetDepthTestAndMask(false, false);
    DrawLowerLeft(kGreen, 0.9f);
    EXPECT_COLOR_NEAR(Pixel(fb, 8, 8), 0, 255, 0);
}

TEST_F(Drawing, DepthWritesOffLeaveTheDepthBuffer) {
    const int fb = StartOffscreen();
    mApi->SetDepthTestAndMask(true, false);
    DrawLowerLeft(kRed, 0.0f);
    // Nothing was written, so a farther triangle still passes.
    DrawLowerLeft(kGreen, 0.5f);
    EXPECT_COLOR_NEAR(Pixel(fb, 8, 8), 0, 255, 0);
}

TEST_F(Drawing, PixelDepthOnBothReadPaths) {
    const int fb = StartOffscreen();
    mApi->SetDepthTestAndMask(true, true);
    DrawLowerLeft(kRed, 0.0f);

    const std::set<GfxPixelPosition> both = { { 8.0f, 8.0f }, { 56.0f, 56.0f } };
    const auto depths = mApi->GetPixelDepth(fb, both);
    ASSERT_EQ(depths.size(), 2u);
    // Depth 0.5 of the triangle and 1.0 of the clear, as the top 14 of 16 bits.
    EXPECT_NEAR(depths.at({ 8.0f, 8.0f }), 0x8000, 8);
    EXPECT_EQ(depths.at({ 56.0f, 56.0f }), 0xFFFC);

    const auto single = mApi->GetPixelDepth(fb, { { 8.5f, 8.5f } });
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single.at({ 8.5f, 8.5f }), depths.at({ 8.0f, 8.0f }));

    // Drawing goes on into the same framebuffer afterwards.
    DrawLowerLeft(kBlue, -0.5f);
    EXPECT_COLOR_NEAR(Pixel(fb, 8, 8), 0, 0, 255);
}

TEST_F(Drawing, OnePixelDepthOfAMultisampledFramebuffer) {
    const int fb = StartOffscreen(false, 4);
    mApi->SetDepthTestAndMask(true, true);
    DrawLowerLeft(kRed, 0.0f);
    const auto depths = mApi->GetPixelDepth(fb, { { 8.0f, 8.0f } });
    ASSERT_EQ(depths.size(), 1u);
    EXPECT_NEAR(depths.at({ 8.0f, 8.0f }), 0x8000, 8);
}

TEST_F(Drawing, DecalOffsetFollowsTheZFightingSetting) {
    struct Case {
        int mode;
        float factor;
    };
    // The framebuffer is 64 pixels high.
    const Case cases[] = { { 0, -2.0f }, { 1, -64.0f / 120.0f }, { 2, -64.0f / 100.0f }, { 7, -2.0f } };
    StartOffscreen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        mContext.CVars()->SetInteger("gSettings.ZFightingMode", c.mode);
        mApi->SetZmodeDecal(true);
        DrawLowerLeft(kRed);
        GLfloat factor = 0;
        glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &factor);
        EXPECT_FLOAT_EQ(factor, c.factor);
        EXPECT_TRUE(glIsEnabled(GL_POLYGON_OFFSET_FILL));

        // A change of the setting waits for the next switch to decal mode.
        mContext.CVars()->SetInteger("gSettings.ZFightingMode", c.mode == 1 ? 2 : 1);
        DrawLowerLeft(kRed);
        glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &factor);
        EXPECT_FLOAT_EQ(factor, c.factor);

        mApi->SetZmodeDecal(false);
        DrawLowerLeft(kRed);
        EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
    }
}

TEST_F(Drawing, ADecalSwitchAloneChangesTheDepthComparison) {
    StartOffscreen();
    mApi->SetDepthTestAndMask(true, true);
    DrawLowerLeft(kRed);
    GLint function = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &function);
    EXPECT_EQ(function, GL_LESS);

    mApi->SetZmodeDecal(true);
    DrawLowerLeft(kRed);
    glGetIntegerv(GL_DEPTH_FUNC, &function);
    EXPECT_EQ(function, GL_LEQUAL);

    mApi->SetZmodeDecal(false);
    DrawLowerLeft(kRed);
    glGetIntegerv(GL_DEPTH_FUNC, &function);
    EXPECT_EQ(function, GL_LESS);
}

TEST_F(Drawing, NoiseScaleZeroKeepsThePreviousScale) {
    const uint64_t noise = SameColorAndAlpha(SHADER_NOISE, SHADER_0, SHADER_INPUT_1, SHADER_0);
    const int fb = StartOffscreen();
    mApi->StartDrawToFramebuffer(fb, 4.0f);
    auto* program = static_cast<ShaderProgramOGL*>(mApi->CreateAndLoadNewShader(noise, kNoOptions));
    ASSERT_TRUE(program->usable);
    const GLint location = glGetUniformLocation(program->program_object, "noise_scale");
    ASSERT_GE(location, 0);

    mApi->StartDrawToFramebuffer(fb, 0.0f);
    mApi->UnloadShader(program);
    mApi->LoadShader(program);
    GLfloat scale = 0;
    glGetUniformfv(program->program_object, location, &scale);
    EXPECT_FLOAT_EQ(scale, 0.25f);
}

} // namespace

}  // namespace drawing_test
