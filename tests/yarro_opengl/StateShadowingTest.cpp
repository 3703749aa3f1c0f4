// The OpenGL back-end skips device calls for state the device already has, and
// makes every call with its shadow copies switched off.
#include "GlFixture.h"

#include <functional>

namespace state_shadowing_test {

namespace {

using namespace Yarro;
using qztest::GlCallCount;
using qztest::GlCallCounterReset;
using qztest::kNoOptions;
using qztest::SameColorAndAlpha;

// kShade reads one vertex input and no texture; kTexture samples one texture and reads no vertex
// input. Either way the program uses the position array plus one more, which is why the unload
// test expects two arrays each time.
const uint64_t kShade = SameColorAndAlpha(SHADER_0, SHADER_0, SHADER_0, SHADER_INPUT_1);
const uint64_t kTexture = SameColorAndAlpha(SHADER_0, SHADER_0, SHADER_0, SHADER_TEXEL0);

// The name is trace text and also picks the expected count: the tests compare it with "program",
// so renaming that entry means changing those comparisons too.
struct Request {
    const char* name;
    std::function<void(GfxRenderingAPIOGL&)> make;
};

class StateShadowing : public qztest::GlTest {
  protected:
    // Calls made by the request the second time in a row.
    uint64_t CallsOnRepeat(const Request& request) {
        // The first run brings the device into the requested state, whatever earlier requests left
        // behind. Resetting the counter after it leaves only the second run's calls counted.
        request.make(*mApi);
        GlCallCounterReset();
        request.make(*mApi);
        return GlCallCount();
    }

    std::vector<Request> Requests() {
        // Created once and captured by value, so both runs select the same texture and the closure
        // stays valid after this function returns.
        const uint32_t texture = mApi->NewTexture();
        return {
            { "texture selection", [texture](GfxRenderingAPIOGL& api) { api.SelectTexture(3, texture); } },
            { "blending on", [](GfxRenderingAPIOGL& api) { api.SetUseAlpha(true); } },
            { "blending off", [](GfxRenderingAPIOGL& api) { api.SetUseAlpha(false); } },
            { "program", [](GfxRenderingAPIOGL& api) {
                 // Looking the program up first lets the second run find the one the first run
                 // left and only load it; creating it again would add the calls that build a
                 // program to the count.
                 ShaderProgram* program = api.LookupShader(kShade, kNoOptions);
                 api.LoadShader(program != nullptr ? program : api.CreateAndLoadNewShader(kShade, kNoOptions));
             } },
        };
    }
};

TEST_F(StateShadowing, RepeatedRequestsCostNoCall) {
    for (const Request& request : Requests()) {
        SCOPED_TRACE(request.name);
        EXPECT_EQ(CallsOnRepeat(request), request.name == std::string("program") ? 2u : 0u)
            << "only the per-load uniforms frame_count and noise_scale are set again";
    }
}

TEST_F(StateShadowing, WithoutShadowingEveryRequestReachesTheDevice) {
    mApi->SetStateShadowing(false);
    for (const Request& request : Requests()) {
        SCOPED_TRACE(request.name);
        // A shadowed repeat of the program request already makes two calls, so only a count above
        // two shows that the rest of the load is repeated.
        EXPECT_GT(CallsOnRepeat(request), request.name == std::string("program") ? 2u : 0u);
    }
}

TEST_F(StateShadowing, DepthStateIsProgrammedOnceUntilItChanges) {
    StartOffscreen();
    const float red[3] = { 1, 0, 0 };
    std::vector<float> vertices;
    qztest::PushShadeVertex(vertices, -1, -1, 0, red, 3);
    qztest::PushShadeVertex(vertices, 1, -1, 0, red, 3);
    qztest::PushShadeVertex(vertices, -1, 1, 0, red, 3);
    mApi->CreateAndLoadNewShader(kShade, kNoOptions);
    mApi->SetDepthTestAndMask(true, true);

    const auto depthCalls = [] {
        return GlCallCount("glEnable") + GlCallCount("glDisable") + GlCallCount("glDepthMask") +
               GlCallCount("glDepthFunc") + GlCallCount("glPolygonOffset");
    };
    // The reset follows SetDepthTestAndMask, so the five calls counted below come from the draw:
    // depth state requested earlier is applied when triangles are drawn.
    GlCallCounterReset();
    mApi->DrawTriangles(vertices.data(), vertices.size(), 1);
    // The first draw programs the depth test, writes, function and the decal offset.
    EXPECT_EQ(depthCalls(), 5u);
    GlCallCounterReset();
    mApi->DrawTriangles(vertices.data(), vertices.size(), 1);
    EXPECT_EQ(depthCalls(), 0u);

    mApi->SetDepthTestAndMask(false, false);
    GlCallCounterReset();
    mApi->DrawTriangles(vertices.data(), vertices.size(), 1);
    // One glDisable is the whole cost of turning both off. The write mask needs no call, since
    // OpenGL writes no depth while the depth test is disabled.
    EXPECT_EQ(GlCallCount("glDisable"), 1u);
    EXPECT_EQ(depthCalls(), 1u);
}

TEST_F(StateShadowing, UnloadingAProgramMakesTheNextLoadSetItUp) {
    ShaderProgram* program = mApi->CreateAndLoadNewShader(kTexture, kNoOptions);
    mApi->UnloadShader(program);
    GlCallCounterReset();
    mApi->LoadShader(program);
    EXPECT_EQ(GlCallCount("glUseProgram"), 1u);
    // Position and texture coordinates.
    EXPECT_EQ(GlCallCount("glEnableVertexAttribArray"), 2u);
    EXPECT_EQ(GlCallCount("glVertexAttribPointer"), 2u);

    // Unloading a program that is not the enabled one does nothing.
    ShaderProgram* other = mApi->CreateAndLoadNewShader(kShade, kNoOptions);
    GlCallCounterReset();
    mApi->UnloadShader(program);
    EXPECT_EQ(GlCallCount(), 0u);
    mApi->UnloadShader(other);
    EXPECT_EQ(GlCallCount("glDisableVertexAttribArray"), 2u);
}

TEST_F(StateShadowing, EmptyUploadsChangeNothing) {
    const uint32_t texture = mApi->NewTexture();
    mApi->SelectTexture(0, texture);
    const uint8_t texel[4] = { 1, 2, 3, 4 };
    // The texel pointer is valid, so the zero size alone has to stop each upload.
    GlCallCounterReset();
    mApi->UploadTexture(texel, 0, 1);
    mApi->UploadTexture(texel, 1, 0);
    mApi->UploadTextureMipLevel(texel, 0, 0, 0, 1);
    EXPECT_EQ(GlCallCount(), 0u);
}

TEST_F(StateShadowing, ProgramInfoAndLookup) {
    const uint64_t twoInputs = SameColorAndAlpha(SHADER_INPUT_1, SHADER_0, SHADER_INPUT_2, SHADER_TEXEL0);
    EXPECT_EQ(mApi->LookupShader(twoInputs, kNoOptions), nullptr);
    ShaderProgram* program = mApi->CreateAndLoadNewShader(twoInputs, kNoOptions);
    EXPECT_EQ(mApi->LookupShader(twoInputs, kNoOptions), program);
    // The outputs start at values the test does not expect, 0 for 2 and {false, true} for {true,
    // false}, so anything ShaderGetInfo leaves unwritten fails.
    uint8_t inputs = 0;
    bool textures[2] = { false, true };
    mApi->ShaderGetInfo(program, &inputs, textures);
    EXPECT_EQ(inputs, 2);
    EXPECT_TRUE(textures[0]);
    EXPECT_FALSE(textures[1]);
    // Position 4, coordinates 2, two inputs of 3.
    EXPECT_EQ(static_cast<ShaderProgramOGL*>(program)->float_count, 12);

    mApi->ClearShaderCache();
    EXPECT_EQ(mApi->LookupShader(twoInputs, kNoOptions), nullptr);
}

// 0xFFFF and 0x7FFF differ in bit 15 of the id, which sits at bit 33 of the options, so the id
// starts at bit 18. In a key cut to 32 bits the two options would be equal and the second lookup
// would return the first program.
TEST_F(StateShadowing, ShaderIdsThatDifferAboveBit31KeepTheirOwnPrograms) {
    // Custom shader id 0x7FFF differs from "no custom shader" (0xFFFF) only in bit 33.
    const uint64_t customId = kNoOptions & ~(uint64_t { 1 } << 33);
    ShaderProgram* plain = mApi->CreateAndLoadNewShader(kShade, kNoOptions);
    EXPECT_EQ(mApi->LookupShader(kShade, customId), nullptr);
    ShaderProgram* custom = mApi->CreateAndLoadNewShader(kShade, customId);
    EXPECT_NE(custom, plain);
    EXPECT_EQ(mApi->LookupShader(kShade, kNoOptions), plain);
    EXPECT_EQ(mApi->LookupShader(kShade, customId), custom);
}

} // namespace

}  // namespace state_shadowing_test
