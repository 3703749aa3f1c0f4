/*
 * Builds the named entries that a shader template reads while it is processed.
 * AppendFeatureEntries passes scalar options on one by one and wraps the fixed arrays of the
 * features as pointer-and-shape views; AppendShaderInputEntries adds the names for the input codes
 * that those arrays hold. Both append to the caller's list and clear nothing. The features must
 * stay alive and in place until processing is done.
 */
#include "yarro/backends/gfx_shader_context.h"

namespace Yarro {

namespace {

// The product of shape has to match the number of bools behind data: { 2, 2 } covers four.
tamsel::BoolArray View(const bool* data, std::vector<uint64_t> shape) {
    return tamsel::BoolArray { data, std::move(shape) };
}

} // namespace

void AppendFeatureEntries(std::vector<tamsel::ContextEntry>& entries, const CCFeatures& features) {
    // Laid out as cycle, channel, input, the innermost varying fastest: Inputs[1][0][2] lies at 1
    // * 8 + 0 * 4 + 2 = 10. BuildCombinerFormula takes one cycle of this.
    entries.emplace_back("o_c", tamsel::IntArray { &features.Inputs[0][0][0], { 2, 2, 4 } });
    entries.emplace_back("o_alpha", features.OptAlpha);
    entries.emplace_back("o_fog", features.OptFog);
    entries.emplace_back("o_texture_edge", features.OptTextureEdge);
    entries.emplace_back("o_noise", features.OptNoise);
    entries.emplace_back("o_2cyc", features.Opt2Cycle);
    entries.emplace_back("o_alpha_threshold", features.OptAlphaThreshold);
    entries.emplace_back("o_invisible", features.OptInvisible);
    entries.emplace_back("o_grayscale", features.OptGrayscale);
    entries.emplace_back("o_prim_depth", features.OptPrimDepth);
    entries.emplace_back("o_mip_lod", features.OptMipLod);
    entries.emplace_back("o_textures", View(features.UsedTextures, { 2 }));
    entries.emplace_back("o_masks", View(features.UsedMasks, { 2 }));
    entries.emplace_back("o_blend", View(features.UsedBlend, { 2 }));
    entries.emplace_back("o_clamp", View(&features.Clamp[0][0], { 2, 2 }));
    entries.emplace_back("o_inputs", features.NumInputs);
    entries.emplace_back("o_do_mix", View(&features.DoMix[0][0], { 2, 2 }));
    entries.emplace_back("o_do_single", View(&features.DoSingle[0][0], { 2, 2 }));
    entries.emplace_back("o_do_multiply", View(&features.DoMultiply[0][0], { 2, 2 }));
    entries.emplace_back("o_color_alpha_same", View(features.ColorAlphaSame, { 2 }));
}

void AppendShaderInputEntries(std::vector<tamsel::ContextEntry>& entries) {
    // The position in the table is the code, so reordering it would make templates compare against
    // the wrong input.
    static constexpr const char* kNames[] = {
        "SHADER_0",       "SHADER_INPUT_1",  "SHADER_INPUT_2", "SHADER_INPUT_3",  "SHADER_INPUT_4", "SHADER_INPUT_5",
        "SHADER_INPUT_6", "SHADER_INPUT_7",  "SHADER_TEXEL0",  "SHADER_TEXEL0A",  "SHADER_TEXEL1",  "SHADER_TEXEL1A",
        "SHADER_1",       "SHADER_COMBINED", "SHADER_NOISE",   "SHADER_LOD_FRAC",
    };
    for (int32_t code = 0; code < 16; code++) {
        entries.emplace_back(kNames[code], code);
    }
}

} // namespace Yarro
