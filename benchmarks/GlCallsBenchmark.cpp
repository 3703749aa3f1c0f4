// OpenGL calls per frame of a scene of many small batches drawn through the OpenGL
// back-end, with its state shadow copies on and off. Needs a display (run it under
// xvfb-run); the calls are counted by the tests' counting layer.
//
// The scene: 480 batches of two textured triangles into a 320 x 240 offscreen
// framebuffer. Each batch asks for its whole state, as a display list that sets up
// every model part does: depth test and writes, decal mode, blending, texture 0 with
// its sampler, and the program, then draws. Batches come in runs: a texture holds
// for 4 batches, a program for 16, blending for 48, and every 40th batch is a decal.
#include "yarro_opengl/GlCallCounter.h"

#include "yarro/ShaderIds.h"
#include "yarro/backends/gfx_opengl.h"

#include <SDL2/SDL.h>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Yarro;

constexpr int kBatches = 480;
constexpr int kTextures = 8;
constexpr int kWidth = 320;
constexpr int kHeight = 240;

// A template that gives texel 0 with the alpha cut-outs the options ask for.
std::optional<std::string> ReadTemplate(const std::string&) {
    return std::string("@tamsel(type=glsl, name=bench, description=bench)\n"
                       "@if(VERTEX_SHADER)\n#version 110\nattribute vec4 aVtxPos;\nattribute vec2 aTexCoord0;\n"
                       "varying vec2 vTexCoord0;\n@{update_floats(2)}\n"
                       "void main() { vTexCoord0 = aTexCoord0; gl_Position = aVtxPos; }\n"
                       "@else\n#version 130\nvarying vec2 vTexCoord0;\nuniform sampler2D uTex0;\n"
                       "void main() {\n    vec4 texel = texture2D(uTex0, vTexCoord0);\n"
                       "@if(o_texture_edge) if (texel.a < 0.5) discard;\n"
                       "@if(o_alpha_threshold) if (texel.a < 8.0 / 255.0) discard;\n"
                       "    gl_FragColor = texel;\n}\n@end\n");
}

class Scene {
  public:
    explicit Scene(bool shadowing) {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            return;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        mWindow = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        mContext = mWindow != nullptr ? SDL_GL_CreateContext(mWindow) : nullptr;
        if (mContext == nullptr) {
            return;
        }
        mApi = std::make_unique<GfxRenderingAPIOGL>(&ReadTemplate);
        mApi->Init();
        mApi->SetStateShadowing(shadowing);
        qztest::GlCallCounterInstall();

        mFramebuffer = mApi->CreateFramebuffer();
        mApi->UpdateFramebufferParameters(mFramebuffer, kWidth, kHeight, 1, false, true, true, true);
        for (int t = 0; t < kTextures; t++) {
            std::vector<uint8_t> texels(16 * 16 * 4, static_cast<uint8_t>(32 * t));
            mTextures[t] = mApi->NewTexture();
            mApi->SelectTexture(0, mTextures[t]);
            mApi->UploadTexture(texels.data(), 16, 16);
        }
        const uint64_t texel0 = ShaderId0Equation(0, 0, SHADER_0, SHADER_0, SHADER_0, SHADER_TEXEL0) |
                                ShaderId0Equation(0, 1, SHADER_0, SHADER_0, SHADER_0, SHADER_TEXEL0);
        const uint64_t options[4] = { 0, SHADER_OPT_TEXTURE_EDGE, SHADER_OPT_ALPHA_THRESHOLD,
                                      SHADER_OPT_TEXTURE_EDGE | SHADER_OPT_ALPHA_THRESHOLD };
        for (int p = 0; p < 4; p++) {
            mPrograms[p] = mApi->CreateAndLoadNewShader(texel0, kShaderNoCustomShader | options[p]);
        }
        // A small quad per batch, spread over the framebuffer.
        for (int b = 0; b < kBatches; b++) {
            const float x = -1.0f + 2.0f * static_cast<float>(b % 24) / 24.0f;
            const float y = -1.0f + 2.0f * static_cast<float>(b / 24) / 20.0f;
            const float w = 0.08f;
            const float corners[4][6] = { { x, y, 0, 1, 0, 0 },
                                          { x + w, y, 0, 1, 1, 0 },
                                          { x + w, y + w, 0, 1, 1, 1 },
                                          { x, y + w, 0, 1, 0, 1 } };
            for (int index : { 0, 1, 2, 0, 2, 3 }) {
                mVertices[b].insert(mVertices[b].end(), corners[index], corners[index] + 6);
            }
        }
    }

    ~Scene() {
        mApi.reset();
        if (mContext != nullptr) {
            SDL_GL_DeleteContext(mContext);
        }
        if (mWindow != nullptr) {
            SDL_DestroyWindow(mWindow);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool Ready() const { return mApi != nullptr; }

    void DrawFrame() {
        mApi->StartFrame();
        mApi->StartDrawToFramebuffer(mFramebuffer, 1.0f);
        mApi->SetViewport(0, 0, kWidth, kHeight);
        mApi->SetScissor(0, 0, kWidth, kHeight);
        mApi->ClearFramebuffer(true, true);
        for (int b = 0; b < kBatches; b++) {
            mApi->SetDepthTestAndMask(true, true);
            mApi->SetZmodeDecal(b % 40 == 39);
            mApi->SetUseAlpha((b / 48) % 2 == 1);
            mApi->SelectTexture(0, mTextures[(b / 4) % kTextures]);
            mApi->SetSamplerParameters(0, false, 0, 0);
            mApi->LoadShader(mPrograms[(b / 16) % 4]);
            mApi->DrawTriangles(mVertices[b].data(), mVertices[b].size(), 2);
        }
        mApi->EndFrame();
    }

  private:
    SDL_Window* mWindow = nullptr;
    SDL_GLContext mContext = nullptr;
    std::unique_ptr<GfxRenderingAPIOGL> mApi;
    int mFramebuffer = 0;
    std::array<uint32_t, kTextures> mTextures {};
    std::array<ShaderProgram*, 4> mPrograms {};
    std::array<std::vector<float>, kBatches> mVertices;
};

void BM_GlCallsPerFrame(benchmark::State& state) {
    const bool shadowing = state.range(0) != 0;
    Scene scene(shadowing);
    if (!scene.Ready()) {
        state.SkipWithError("no OpenGL context; run under xvfb-run");
        return;
    }
    scene.DrawFrame();
    qztest::GlCallCounterReset();
    for (auto _ : state) {
        scene.DrawFrame();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["gl_calls_per_frame"] = static_cast<double>(qztest::GlCallCount()) / frames;
    for (const auto& [name, count] : qztest::GlCallCounts()) {
        state.counters[name] = static_cast<double>(count) / frames;
    }
    state.SetLabel(shadowing ? "state shadowing on" : "state shadowing off");
}
BENCHMARK(BM_GlCallsPerFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
