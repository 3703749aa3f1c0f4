// The default shader templates, generated for a range of combiner feature sets and
// checked with the reference compiler glslangValidator (Debian package glslang-tools):
// the GLSL vertex and fragment shaders are compiled and linked together, the HLSL
// source is compiled as the vertex shader the Direct3D back-end cuts from it and as
// the pixel shader.
#include "support/Files.h"
#include "support/ProjectPaths.h"
#include "support/TempDir.h"
#include "yarro/backends/gfx_direct3d_common.h"
#include "yarro/backends/gfx_opengl_shaders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace default_templates_test {

namespace {

using namespace Yarro;

const std::filesystem::path kAssets = std::filesystem::path(qztest::SourcePath()) / "libquillon" / "assets";

// Handed to the three builders as their loader. An empty text counts as no file, so a builder gets
// nullopt instead of an empty template.
std::optional<std::string> ReadFromSources(const std::string& path) {
    const std::string text = qztest::ReadFile(kAssets / path);
    return text.empty() ? std::nullopt : std::optional(text);
}

uint64_t SameBoth(int cycle, uint64_t a, uint64_t b, uint64_t c, uint64_t d) {
    return ShaderId0Equation(cycle, 0, a, b, c, d) | ShaderId0Equation(cycle, 1, a, b, c, d);
}

struct Case {
    const char* name;
    uint64_t id0;
    uint64_t id1;
    // The GLSL builder gets the mode itself, the HLSL builder only whether it is three-point, so
    // linear and none look the same to the latter.
    FilteringMode filter = FILTER_THREE_POINT;
    bool srgb = false;
};

const uint64_t kShade = SameBoth(0, SHADER_0, SHADER_0, SHADER_0, SHADER_INPUT_1);
const uint64_t kTextureTimesShade = SameBoth(0, SHADER_TEXEL0, SHADER_0, SHADER_INPUT_1, SHADER_0);
// The second cycle is (0 - 0) * 0 + COMBINED and passes the first result on, which is what yields
// the line "texel = texel;" expected further down.
const uint64_t kTwoCycleFog = kTextureTimesShade | SameBoth(1, SHADER_0, SHADER_0, SHADER_0, SHADER_COMBINED);
const uint64_t kNoise = ShaderId0Equation(0, 0, SHADER_NOISE, SHADER_0, SHADER_INPUT_1, SHADER_0) |
                        ShaderId0Equation(0, 1, SHADER_0, SHADER_0, SHADER_0, SHADER_INPUT_1);
// Uses each input code from 1 to 7 in one cycle, the widest vertex of the table: with alpha 4 + 7
// * 4 = 32 floats, without it 4 + 7 * 3 = 25.
const uint64_t kSevenInputs = ShaderId0Equation(0, 0, SHADER_INPUT_1, SHADER_INPUT_2, SHADER_INPUT_3, SHADER_INPUT_4) |
                              ShaderId0Equation(0, 1, SHADER_INPUT_5, SHADER_INPUT_6, SHADER_INPUT_7, SHADER_INPUT_1);
const uint64_t kTwoTextures = ShaderId0Equation(0, 0, SHADER_TEXEL0, SHADER_TEXEL1, SHADER_TEXEL0A, SHADER_TEXEL1) |
                              ShaderId0Equation(0, 1, SHADER_TEXEL0, SHADER_0, SHADER_TEXEL1, SHADER_0) |
                              ShaderId0Equation(1, 0, SHADER_COMBINED, SHADER_INPUT_2, SHADER_TEXEL1A, SHADER_INPUT_2) |
                              ShaderId0Equation(1, 1, SHADER_COMBINED, SHADER_0, SHADER_INPUT_1, SHADER_0);
// Blends between two mip levels with (TEXEL1 - TEXEL0) * LOD_FRAC + TEXEL0, then multiplies the
// result by input 1.
const uint64_t kMipLevels = SameBoth(0, SHADER_TEXEL1, SHADER_TEXEL0, SHADER_LOD_FRAC, SHADER_TEXEL0) |
                            SameBoth(1, SHADER_COMBINED, SHADER_0, SHADER_INPUT_1, SHADER_0);
const uint64_t kAllTextureOptions = SHADER_OPT_TEXEL0_CLAMP_S | SHADER_OPT_TEXEL0_CLAMP_T | SHADER_OPT_TEXEL1_CLAMP_S |
                                    SHADER_OPT_TEXEL1_CLAMP_T | SHADER_OPT_TEXEL0_MASK | SHADER_OPT_TEXEL1_MASK |
                                    SHADER_OPT_TEXEL0_BLEND | SHADER_OPT_TEXEL1_BLEND;

// Order matters: the expression tests pick rows 0 to 6 by index, so new rows belong after those.
// Names become test names and file names and therefore must be unique and made of letters, digits
// and underscores.
const std::vector<Case> kCases = {
    { "shade", kShade, 0 },
    { "shade_alpha", kShade, SHADER_OPT_ALPHA, FILTER_LINEAR },
    { "texture_times_shade", kTextureTimesShade, SHADER_OPT_ALPHA },
    { "texture_times_shade_linear", kTextureTimesShade, 0, FILTER_LINEAR, true },
    { "two_cycle_fog", kTwoCycleFog, SHADER_OPT_2CYC | SHADER_OPT_FOG | SHADER_OPT_ALPHA },
    { "alpha_test", kTextureTimesShade, SHADER_OPT_ALPHA | SHADER_OPT_TEXTURE_EDGE | SHADER_OPT_ALPHA_THRESHOLD },
    { "noise", kNoise, SHADER_OPT_ALPHA | SHADER_OPT_NOISE, FILTER_NONE },
    { "seven_inputs", kSevenInputs, SHADER_OPT_ALPHA },
    { "seven_inputs_opaque", kSevenInputs, 0, FILTER_NONE, true },
    { "two_textures", kTwoTextures, SHADER_OPT_2CYC | SHADER_OPT_ALPHA | kAllTextureOptions },
    { "two_textures_linear", kTwoTextures, SHADER_OPT_2CYC | kAllTextureOptions, FILTER_LINEAR },
    { "blend_without_mask", kTextureTimesShade, SHADER_OPT_TEXEL0_BLEND | SHADER_OPT_TEXEL0_CLAMP_T },
    { "mip_levels", kMipLevels, SHADER_OPT_2CYC | SHADER_OPT_MIP_LOD | SHADER_OPT_ALPHA },
    { "grayscale_invisible_depth", kTextureTimesShade,
      SHADER_OPT_ALPHA | SHADER_OPT_GRAYSCALE | SHADER_OPT_INVISIBLE | SHADER_OPT_PRIM_DEPTH | SHADER_OPT_FOG,
      FILTER_LINEAR, true },
    { "texel1_one_cycle", SameBoth(0, SHADER_TEXEL1, SHADER_0, SHADER_INPUT_1, SHADER_INPUT_2), SHADER_OPT_ALPHA },
    { "empty", 0, kShaderNoCustomShader },
};

// The three sources of one case.
struct Sources {
    std::string fragment;
    std::string vertex;
    int32_t vertexFloats = 0;
    std::string hlsl;
    size_t hlslFloats = 0;
};

// Decodes the ids first, since the builders read features, and hands the features back to the
// caller. A builder that returns no source leaves an empty string, which the tests can check for.
Sources Generate(const Case& c, CCFeatures& features) {
    gfx_cc_get_features(c.id0, c.id1, &features);
    Sources sources;
    sources.fragment = BuildFsShader(features, c.filter, c.srgb, std::nullopt, &ReadFromSources).value_or("");
    sources.vertex = BuildVsShader(features, std::nullopt, &ReadFromSources).value_or("");
    // Takes no argument and so depends on the build just before it; keep it right after
    // BuildVsShader.
    sources.vertexFloats = GetVsShaderFloatCount();
    sources.hlsl = gfx_direct3d_common_build_shader(sources.hlslFloats, features, false, c.filter == FILTER_THREE_POINT,
                                                    c.srgb, std::nullopt, &ReadFromSources)
                       .value_or("");
    return sources;
}

// Floats per vertex as the back-ends lay vertices out for these features.
int32_t LayoutFloats(const CCFeatures& f) {
    // Starts with the four floats of the position. For two_cycle_fog the sum is 4, plus 2 for each
    // of two textures, plus 4 for fog, plus one input of 4: 16. Both textures count because the
    // two-cycle option marks both as used.
    int32_t floats = 4;
    for (int i = 0; i < 2; i++) {
        if (f.UsedTextures[i]) {
            floats += 2 + (f.Clamp[i][0] ? 1 : 0) + (f.Clamp[i][1] ? 1 : 0);
        }
    }
    floats += (f.OptFog ? 4 : 0) + (f.OptGrayscale ? 4 : 0);
    // NumInputs is the highest code, so unused codes below it take up space too. An input has a
    // fourth float only with alpha on.
    return floats + f.NumInputs * (f.OptAlpha ? 4 : 3);
}

// The vertex shader the Direct3D back-end compiles: the source up to the end of VSMain's body.
std::string CutVertexShader(const std::string& source) {
    const size_t name = source.find("VSMain(");
    // npos is passed on, so that a source without VSMain skips the loop and comes back whole.
    const size_t open = name == std::string::npos ? name : source.find('{', name);
    int depth = 0;
    for (size_t i = open; open != std::string::npos && i < source.size(); i++) {
        // The scan starts on the opening brace, so depth is 1 after the first step and returns to
        // 0 only at its partner: "{ a { b } }" runs 1, 2, 1, 0. Braces in comments would count as
        // well.
        depth += source[i] == '{' ? 1 : (source[i] == '}' ? -1 : 0);
        if (depth == 0) {
            return source.substr(0, i + 1);
        }
    }
    return source;
}

// Runs glslangValidator; the failure message holds its output.
testing::AssertionResult Validate(const std::string& arguments) {
    // The shell writes both output streams to validator.txt in the current directory. Each run
    // overwrites it, so it has to be read before the next call.
    const int status = std::system(("glslangValidator " + arguments + " > validator.txt 2>&1").c_str());
    // A process ended by a signal has no exit code and is mapped to -1, which counts as a failure.
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == 0) {
        return testing::AssertionSuccess();
    }
    const std::string output = qztest::ReadFile("validator.txt");
    // 127 is the shell's status for a command it cannot find; telling it apart keeps an absent
    // tool from looking like a bad shader.
    if (code == 127) {
        return testing::AssertionFailure() << "glslangValidator not found (Debian package glslang-tools): " << output;
    }
    return testing::AssertionFailure() << "glslangValidator " << arguments << " exited with " << code << ":\n"
                                       << output;
}

class DefaultTemplates : public testing::TestWithParam<Case> {
  protected:
    qztest::TempDir dir;
};

TEST_P(DefaultTemplates, GenerateShadersThatCompile) {
    const Case& c = GetParam();
    CCFeatures features;
    const Sources sources = Generate(c, features);
    ASSERT_FALSE(sources.fragment.empty());
    ASSERT_FALSE(sources.vertex.empty());
    ASSERT_FALSE(sources.hlsl.empty());

    const std::string name = c.name;
    qztest::WriteFile(name + ".vert", sources.vertex);
    qztest::WriteFile(name + ".frag", sources.fragment);
    // Linking both stages with -l also checks that the varyings match, which compiling them one by
    // one would not.
    EXPECT_TRUE(Validate("-l " + name + ".vert " + name + ".frag")) << sources.vertex << "\n" << sources.fragment;

    qztest::WriteFile(name + ".vs.hlsl", CutVertexShader(sources.hlsl));
    qztest::WriteFile(name + ".hlsl", sources.hlsl);
    // -D selects HLSL and -V SPIR-V output. The stage and entry point are named because the .hlsl
    // ending does not tell them; the .spv files are by-products that nothing here reads.
    EXPECT_TRUE(Validate("-D -V -e VSMain -S vert -o vs.spv " + name + ".vs.hlsl")) << sources.hlsl;
    EXPECT_TRUE(Validate("-D -V -e PSMain -S frag -o ps.spv " + name + ".hlsl")) << sources.hlsl;
}

// LayoutFloats is worked out from the features alone, so it is an independent count to hold both
// generators against.
TEST_P(DefaultTemplates, DeclareTheVertexLayoutOfTheBackEnds) {
    CCFeatures features;
    const Sources sources = Generate(GetParam(), features);
    EXPECT_EQ(sources.vertexFloats, LayoutFloats(features));
    EXPECT_EQ(sources.hlslFloats, static_cast<size_t>(LayoutFloats(features)));
}

INSTANTIATE_TEST_SUITE_P(FeatureSets, DefaultTemplates, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The expressions that the combiners of the common cases generate.
TEST(DefaultTemplateExpressions, CommonCombiners) {
    struct Expectation {
        Case feature;
        std::vector<std::string> glsl;
        std::vector<std::string> hlsl;
    };
    const std::string glslNoise = "random(vec3(floor(gl_FragCoord.xy * noise_scale), float(frame_count)))";
    const std::string hlslNoise = "random(float3(floor(screenSpace.xy * noise_scale), noise_frame))";
    // Input 1 has three components when alpha is off, hence the vec4(..., 1.0) around it in row 0
    // and the bare vInput1 in row 1. The strings are searched for as fragments, so the noise lines
    // can leave their tail open.
    const std::vector<Expectation> expectations = {
        { kCases[0], { "texel = vec4(vInput1, 1.0);" }, { "texel = float4(input.input1, 1.0);" } },
        { kCases[1], { "texel = vInput1;" }, { "texel = input.input1;" } },
        { kCases[2],
          { "texel = texVal0 * vInput1;", "texVal0 = filterThreePoint(uTex0, texCoord0, texSize0);" },
          { "texel = texVal0 * input.input1;",
            "texVal0 = filterThreePoint(g_texture0, g_sampler0, texCoord0, texSize0);" } },
        { kCases[3],
          { "texel = vec4(texVal0.rgb * vInput1, 1.0);", "texVal0 = texture2D(uTex0, texCoord0);" },
          { "texel = float4(texVal0.rgb * input.input1, 1.0);",
            "texVal0 = g_texture0.Sample(g_sampler0, texCoord0);" } },
        { kCases[4],
          { "texel = texVal0 * vInput1;", "texel = texel;", "texel.rgb = mix(texel.rgb, vFog.rgb, vFog.a);" },
          { "texel = texVal0 * input.input1;", "texel = texel;",
            "texel.rgb = lerp(texel.rgb, input.fog.rgb, input.fog.a);" } },
        { kCases[5],
          { "if (texel.a < 0.5) discard;", "texel.a = 1.0;", "if (texel.a < 8.0 / 255.0) discard;" },
          { "if (texel.a < 0.5) discard;", "texel.a = 1.0;", "if (texel.a < 8.0 / 255.0) discard;" } },
        { kCases[6],
          { "texel = vec4(vec3(((" + glslNoise + " + 1.0) / 2.0)",
            "if (texel.a < ((" + glslNoise + " + 1.0) / 2.0)) discard;" },
          { "texel = float4(float3(((" + hlslNoise + " + 1.0) / 2.0)",
            "if (texel.a < ((" + hlslNoise + " + 1.0) / 2.0)) discard;" } },
    };
    for (const Expectation& e : expectations) {
        CCFeatures features;
        const Sources sources = Generate(e.feature, features);
        for (const std::string& line : e.glsl) {
            EXPECT_NE(sources.fragment.find(line), std::string::npos) << e.feature.name << ": " << line << "\n"
                                                                      << sources.fragment;
        }
        for (const std::string& line : e.hlsl) {
            EXPECT_NE(sources.hlsl.find(line), std::string::npos) << e.feature.name << ": " << line << "\n"
                                                                  << sources.hlsl;
        }
    }
}

TEST(DefaultTemplateExpressions, VertexInputsFollowTheFeatures) {
    CCFeatures features;
    const Sources sources = Generate(kCases[4], features);
    for (const char* line :
         { "#version 110", "attribute vec4 aVtxPos;", "attribute vec2 aTexCoord0;", "attribute vec4 aFog;",
           "attribute vec4 aInput1;", "vFog = aFog;", "gl_Position = aVtxPos;" }) {
        EXPECT_NE(sources.vertex.find(line), std::string::npos) << line << "\n" << sources.vertex;
    }
    // Two cycles read both textures.
    EXPECT_NE(sources.vertex.find("attribute vec2 aTexCoord1;"), std::string::npos);
    // One cycle of texel 0 leaves texture 1 unused, so its coordinate must not be declared. The
    // call overwrites features, which is not read after this.
    EXPECT_EQ(Generate(kCases[2], features).vertex.find("aTexCoord1"), std::string::npos);
    // rfind with position 0 can match only at the very start, where GLSL wants its #version line.
    EXPECT_EQ(sources.fragment.rfind("#version 130\n", 0), 0u) << sources.fragment;
    for (const char* line : { "float2 uv0 : TEXCOORD0;", "float4 fog : FOG;", "float4 input1 : INPUT0;" }) {
        EXPECT_NE(sources.hlsl.find(line), std::string::npos) << line << "\n" << sources.hlsl;
    }
    // The vertex shader the Direct3D back-end cuts out ends with VSMain's body.
    EXPECT_LT(sources.hlsl.find("VSMain("), sources.hlsl.find("PSMain("));
    EXPECT_EQ(CutVertexShader(sources.hlsl).find("PSMain"), std::string::npos);
}

} // namespace

}  // namespace default_templates_test
