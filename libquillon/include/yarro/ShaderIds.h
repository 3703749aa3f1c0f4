#pragma once
// The shader id pair under which the rendering back-ends build, cache and look up
// their programs, and the feature record they decode from it.
//
// Shader id 0 holds sixteen 4-bit shader input codes: input j (0 a, 1 b, 2 c, 3 d) of
// the equation (a - b) * c + d of channel ch (0 colour, 1 alpha) in cycle k lies at
// bit 4 * (8k + j) + 16 * ch. Shader id 1 holds the option bits below and, from bit
// 18 up, the custom shader id (all ones when no custom shader is pushed).
#include <cstdint>
#include <optional>
#include <string>

namespace Yarro {

// The shader input codes of shader id 0, under these names in the shader templates.
enum ShaderInput : int32_t {
    SHADER_0 = 0,
    SHADER_INPUT_1 = 1,
    SHADER_INPUT_2 = 2,
    SHADER_INPUT_3 = 3,
    SHADER_INPUT_4 = 4,
    SHADER_INPUT_5 = 5,
    SHADER_INPUT_6 = 6,
    SHADER_INPUT_7 = 7,
    SHADER_TEXEL0 = 8,
    SHADER_TEXEL0A = 9,
    SHADER_TEXEL1 = 10,
    SHADER_TEXEL1A = 11,
    SHADER_1 = 12,
    SHADER_COMBINED = 13,
    SHADER_NOISE = 14,
    SHADER_LOD_FRAC = 15,
};

// The option bits of shader id 1.
enum ShaderOption : uint64_t {
    SHADER_OPT_ALPHA = 1ull << 0,
    SHADER_OPT_FOG = 1ull << 1,
    SHADER_OPT_TEXTURE_EDGE = 1ull << 2,
    SHADER_OPT_NOISE = 1ull << 3,
    SHADER_OPT_2CYC = 1ull << 4,
    SHADER_OPT_ALPHA_THRESHOLD = 1ull << 5,
    SHADER_OPT_INVISIBLE = 1ull << 6,
    SHADER_OPT_GRAYSCALE = 1ull << 7,
    // Shader-side clamping of texture 0 and 1 in s and t; added by the triangle code
    // when it looks a program up, never part of a combiner's own id.
    SHADER_OPT_TEXEL0_CLAMP_S = 1ull << 8,
    SHADER_OPT_TEXEL0_CLAMP_T = 1ull << 9,
    SHADER_OPT_TEXEL1_CLAMP_S = 1ull << 10,
    SHADER_OPT_TEXEL1_CLAMP_T = 1ull << 11,
    SHADER_OPT_TEXEL0_MASK = 1ull << 12,
    SHADER_OPT_TEXEL1_MASK = 1ull << 13,
    SHADER_OPT_TEXEL0_BLEND = 1ull << 14,
    SHADER_OPT_TEXEL1_BLEND = 1ull << 15,
    SHADER_OPT_PRIM_DEPTH = 1ull << 16,
    SHADER_OPT_MIP_LOD = 1ull << 17,
};

// The custom shader id sits in shader id 1 from this bit up.
constexpr int kShaderCustomIdShift = 18;
// Shader id 1's custom shader bits when no custom shader is pushed.
constexpr uint64_t kShaderNoCustomShader = ~0ull << kShaderCustomIdShift;

// The bits of shader id 0 that hold one equation: codes a, b, c and d of channel
// (0 colour, 1 alpha) in cycle (0 or 1).
constexpr uint64_t ShaderId0Equation(int cycle, int channel, uint64_t a, uint64_t b, uint64_t c, uint64_t d) {
    const int shift = 32 * cycle + 16 * channel;
    return ((a & 0xF) | (b & 0xF) << 4 | (c & 0xF) << 8 | (d & 0xF) << 12) << shift;
}

// What a shader for a pair of ids computes, decoded by gfx_cc_get_features.
struct CCFeatures {
    // [cycle][0 colour, 1 alpha][a, b, c, d]: the sixteen codes of shader id 0.
    int32_t Inputs[2][2][4];
    // Shader id 1 bits 0 to 7 in this order.
    bool OptAlpha;
    bool OptFog;
    bool OptTextureEdge;
    bool OptNoise;
    bool Opt2Cycle;
    bool OptAlphaThreshold;
    bool OptInvisible;
    bool OptGrayscale;
    // Bit 16.
    bool OptPrimDepth;
    // Bit 17.
    bool OptMipLod;
    // Texture 0 and 1 are sampled.
    bool UsedTextures[2];
    // Texture i is sampled and has a mask (bit 12 + i) or a blended replacement (bit 14 + i).
    bool UsedMasks[2];
    bool UsedBlend[2];
    // [texture][0 s, 1 t]: shader-side clamping, bits 8 to 11.
    bool Clamp[2][2];
    // The highest per-vertex shader input (1 to 7) any code names; 0 for none.
    int32_t NumInputs;
    // [cycle][channel]: input c is SHADER_0 (the result is d alone).
    bool DoSingle[2][2];
    // [cycle][channel]: inputs b and d are both SHADER_0 (the result is a * c).
    bool DoMultiply[2][2];
    // [cycle][channel]: input b equals input d (the result blends b towards a by c).
    bool DoMix[2][2];
    // [cycle]: the colour codes equal the alpha codes.
    bool ColorAlphaSame[2];
    // Shader id 1 bits 18 to 33: the custom shader id, -1 when none is pushed.
    int16_t ShaderId;
};

// Decodes a pair of shader ids into a feature record, every field filled. Reads no
// shared state and never fails.
void gfx_cc_get_features(uint64_t shaderId0, uint64_t shaderId1, CCFeatures* features);

// The resource name registered by G_PUSH_SHADER for a custom shader id (the id
// widened with its sign), or nothing for an unknown id (-1, no custom shader, is
// never known) and when no interpreter exists. Runs on the thread that runs display lists.
std::optional<std::string> gfx_get_custom_shader_name(int16_t id);

} // namespace Yarro
