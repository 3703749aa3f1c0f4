/*
 * Checks the values that three context builders hand to shader templates, by looking names up and
 * by rendering one-line templates. Features turns a pair of ids into a record, a builder turns
 * that record into a context, and Render prints the context's values as a template sees them. The
 * record has to outlive its context, because array entries are read from it only while rendering.
 */
#include "tamsel/Engine.h"
#include "yarro/backends/gfx_direct3d_common.h"
#include "yarro/backends/gfx_opengl_shaders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shader_context_test {

namespace {

using namespace Yarro;

CCFeatures Features(uint64_t id0, uint64_t id1) {
    CCFeatures features;
    gfx_cc_get_features(id0, id1, &features);
    return features;
}

// The engine is new on each call, so nothing set or loaded by one rendering reaches the next. The
// header line adds nothing to the result: expected strings hold the body's text alone.
std::string Render(const tamsel::Context& context, const std::string& body) {
    tamsel::Engine engine;
    engine.SetContext(context);
    engine.Load("@tamsel(type=test)\n" + body);
    return engine.Process();
}

// Names that the fragment and the DirectX context must both hold. The vertex context is smaller
// and is checked against a list of its own.
const std::vector<std::string> kSharedNames = {
    "o_c",
    "o_alpha",
    "o_fog",
    "o_texture_edge",
    "o_noise",
    "o_2cyc",
    "o_alpha_threshold",
    "o_invisible",
    "o_grayscale",
    "o_prim_depth",
    "o_mip_lod",
    "o_textures",
    "o_masks",
    "o_blend",
    "o_clamp",
    "o_inputs",
    "o_do_mix",
    "o_do_single",
    "o_do_multiply",
    "o_color_alpha_same",
    "SHADER_0",
    "SHADER_INPUT_1",
    "SHADER_INPUT_7",
    "SHADER_TEXEL0",
    "SHADER_TEXEL0A",
    "SHADER_TEXEL1",
    "SHADER_TEXEL1A",
    "SHADER_1",
    "SHADER_COMBINED",
    "SHADER_NOISE",
    "SHADER_LOD_FRAC",
    "srgb_mode",
    "o_three_point_filtering",
    "append_formula",
};

TEST(ShaderContexts, FragmentContextHoldsItsFortyNineEntries) {
    const CCFeatures features = Features(0, 0);
    const tamsel::Context context = MakeFragmentShaderContext(features, FILTER_LINEAR, false);
    // The exact count notices an added or dropped entry that the lookups below would miss.
    EXPECT_EQ(context.size(), 49u);
    for (const std::string& name : kSharedNames) {
        EXPECT_TRUE(context.contains(name)) << name;
    }
    EXPECT_EQ(Render(context, "@{VERTEX_SHADER} @{GLSL_VERSION} @{attr} @{texture} @{vOutColor}\n"),
              "0 #version 130 varying texture2D gl_FragColor\n");
    // These values hold for a build in which opengles and core_opengl are both 0.
    EXPECT_EQ(Render(context, "@{FILTER_THREE_POINT} @{FILTER_LINEAR} @{FILTER_NONE} @{opengles} @{core_opengl}\n"),
              "0 1 2 0 0\n");
    EXPECT_EQ(Render(context, "@{SHADER_0} @{SHADER_INPUT_5} @{SHADER_TEXEL1A} @{SHADER_LOD_FRAC}\n"), "0 5 11 15\n");
}

TEST(ShaderContexts, VertexContextHoldsItsTwelveEntries) {
    // The fog option goes into the second id and comes back as the final 1 of the rendered line.
    const CCFeatures features = Features(0, SHADER_OPT_FOG);
    const tamsel::Context context = MakeVertexShaderContext(features);
    EXPECT_EQ(context.size(), 12u);
    for (const char* name :
         { "o_textures", "o_clamp", "o_fog", "o_grayscale", "o_alpha", "o_inputs", "update_floats", "opengles" }) {
        EXPECT_TRUE(context.contains(name)) << name;
    }
    EXPECT_EQ(Render(context, "@{VERTEX_SHADER} @{GLSL_VERSION} @{attr} @{out} @{o_fog}\n"),
              "1 #version 110 attribute varying 1\n");
}

TEST(ShaderContexts, DirectXContextHoldsItsFortyOneEntries) {
    const CCFeatures features = Features(0, 0);
    const tamsel::Context context = MakeDirectXShaderContext(features, false, true, true);
    EXPECT_EQ(context.size(), 41u);
    for (const std::string& name : kSharedNames) {
        EXPECT_TRUE(context.contains(name)) << name;
    }
    EXPECT_TRUE(context.contains("update_floats"));
    EXPECT_TRUE(context.contains("o_root_signature"));
    EXPECT_FALSE(context.contains("VERTEX_SHADER"));
    EXPECT_FALSE(context.contains("FILTER_LINEAR"));
    EXPECT_EQ(Render(context, "@{o_root_signature} @{o_three_point_filtering} @{srgb_mode}\n"), "0 1 1\n");
}

TEST(ShaderContexts, FilterAndSrgbSettingsReachTheFragmentContext) {
    const CCFeatures features = Features(0, 0);
    EXPECT_EQ(Render(MakeFragmentShaderContext(features, FILTER_THREE_POINT, true),
                     "@{o_three_point_filtering} @{srgb_mode}\n"),
              "1 1\n");
    // Both settings are turned the other way, so neither value can be a constant.
    EXPECT_EQ(
        Render(MakeFragmentShaderContext(features, FILTER_NONE, false), "@{o_three_point_filtering} @{srgb_mode}\n"),
        "0 0\n");
}

TEST(ShaderContexts, FeatureArraysAreReadInPlace) {
    // The first two arguments place an equation: (1, 1) with SHADER_INPUT_3 last is read back as
    // o_c[1][1][3], which is 3. Inputs 1 and 3 are used and o_inputs is 3, the highest number and
    // not the count.
    CCFeatures features = Features(ShaderId0Equation(0, 0, SHADER_TEXEL0, SHADER_0, SHADER_INPUT_1, SHADER_0) |
                                       ShaderId0Equation(1, 1, SHADER_0, SHADER_0, SHADER_0, SHADER_INPUT_3),
                                   SHADER_OPT_2CYC | SHADER_OPT_TEXEL1_CLAMP_T);
    const tamsel::Context context = MakeFragmentShaderContext(features, FILTER_LINEAR, false);
    const std::string body = "@{o_c[0][0][0]} @{o_c[1][1][3]} @{o_textures[0]} @{o_textures[1]} @{o_clamp[1][1]} "
                             "@{o_inputs} @{o_do_multiply[0][0]} @{o_color_alpha_same[0]}\n";
    EXPECT_EQ(Render(context, body), "8 3 1 1 1 3 1 0\n");

    // The views point into the record, so a change to it shows.
    features.Inputs[0][0][0] = SHADER_NOISE;
    features.Clamp[1][1] = false;
    // The same context is rendered again without being rebuilt: the first value goes from 8 to 14,
    // the clamp from 1 to 0.
    EXPECT_EQ(Render(context, "@{o_c[0][0][0]} @{o_clamp[1][1]}\n"), "14 0\n");
}

} // namespace

}  // namespace shader_context_test
