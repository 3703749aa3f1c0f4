/*
 * Builds a fresh window, context and back-end for each test and takes them down again in reverse.
 * Setting up goes strictly in order: context, resources, back-end, then the call counter, as each
 * step relies on the one before. A test then usually calls StartOffscreen, draws, and checks
 * single pixels, which are read back as 16-bit words and widened to 8 bits per channel.
 */
#include "GlFixture.h"
#include "support/ProjectPaths.h"

#include <SDL2/SDL.h>
#include <cstdlib>
#include <cstring>

namespace qztest {

Rgba DecodeRgba5551(uint16_t word) {
    // Repeats the top three bits at the bottom so that the ends of the range are exact: 31 gives
    // 248 | 7 = 255, 16 gives 128 | 4 = 132 and 0 stays 0.
    const auto widen = [](int five) { return (five << 3) | (five >> 2); };
    return { widen((word >> 11) & 31), widen((word >> 6) & 31), widen((word >> 1) & 31), (word & 1) ? 255 : 0 };
}

uint64_t SameColorAndAlpha(uint64_t a, uint64_t b, uint64_t c, uint64_t d) {
    return Yarro::ShaderId0Equation(0, 0, a, b, c, d) | Yarro::ShaderId0Equation(0, 1, a, b, c, d);
}

void PushShadeVertex(std::vector<float>& out, float x, float y, float z, const float* color, int colorFloats) {
    // A w of 1 leaves x, y and z unchanged by the perspective divide, so they are given directly
    // in the range -1 to 1.
    out.insert(out.end(), { x, y, z, 1.0f });
    out.insert(out.end(), color, color + colorFloats);
}

Yarro::GfxRenderingAPIOGL::TemplateReader GlTest::TemplateReader() {
    return nullptr;
}

void GlTest::SetUp() {
    // Mesa's software rasteriser, whatever the machine has.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError() << "; run the tests under xvfb-run";
    // The attributes have to be set before the window is created, as SDL picks the pixel format
    // then.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    mWindow = SDL_CreateWindow("gl test", 0, 0, kSize, kSize, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(mWindow, nullptr) << SDL_GetError();
    mGlContext = SDL_GL_CreateContext(mWindow);
    ASSERT_NE(mGlContext, nullptr) << SDL_GetError();
    ASSERT_EQ(SDL_GL_MakeCurrent(mWindow, mGlContext), 0) << SDL_GetError();

    mContext.Get()->InitResourceManager({ qztest::BuildPath("src/y3d.v2k") }, {}, 3, true);
    mApi = std::make_unique<Yarro::GfxRenderingAPIOGL>(TemplateReader(), OwnTemplateReader());
    mApi->Init();
    GlCallCounterInstall();
    // Drops the calls made by the start-up, so a test counts from zero.
    GlCallCounterReset();
}

void GlTest::TearDown() {
    // Runs even when an assertion stopped SetUp halfway, hence the null checks. The back-end goes
    // first, while its context still exists.
    mApi.reset();
    if (mGlContext != nullptr) {
        SDL_GL_DeleteContext(mGlContext);
    }
    if (mWindow != nullptr) {
        SDL_DestroyWindow(mWindow);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int GlTest::StartOffscreen(bool flipY, uint32_t msaa) {
    const int fb = mApi->CreateFramebuffer();
    mApi->UpdateFramebufferParameters(fb, kSize, kSize, msaa, flipY, true, true, true);
    mApi->StartFrame();
    mApi->StartDrawToFramebuffer(fb, 1.0f);
    mApi->SetViewport(0, 0, kSize, kSize);
    mApi->SetScissor(0, 0, kSize, kSize);
    mApi->ClearFramebuffer(true, true);
    return fb;
}

void GlTest::DrawRedTriangle() {
    std::vector<float> vertices;
    const float red[3] = { 1, 0, 0 };
    PushShadeVertex(vertices, -1, -1, 0, red, 3);
    PushShadeVertex(vertices, 1, -1, 0, red, 3);
    PushShadeVertex(vertices, -1, 1, 0, red, 3);
    mApi->DrawTriangles(vertices.data(), vertices.size(), 1);
}

Rgba GlTest::Pixel(int fbId, int x, int y) {
    std::vector<uint16_t> pixels(kSize * kSize);
    mApi->ReadFramebufferToCPU(fbId, kSize, kSize, pixels.data());
    // Rows start at the bottom and are 64 pixels long, so (8, 8) is element 520. A framebuffer of
    // another size has to be read by the test itself.
    return DecodeRgba5551(pixels[static_cast<size_t>(y) * kSize + x]);
}

} // namespace qztest
