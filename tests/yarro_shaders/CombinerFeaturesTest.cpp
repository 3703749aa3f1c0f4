/*
 * Checks how gfx_cc_get_features unpacks a pair of shader ids into a CCFeatures record. The first
 * id packs the combiner inputs as four-bit codes, the second holds option bits and a custom shader
 * id. The tests build ids with ShaderId0Equation, SameBoth and the option constants, pass them
 * through Decode and compare single fields; the first test pins the bit layout that the others
 * build on. They share no state, so their order does not matter.
 */
#include "yarro/ShaderIds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace combiner_features_test {

namespace {

using namespace Yarro;

CCFeatures Decode(uint64_t id0, uint64_t id1) {
    CCFeatures features;
    // Garbage first, so that a field the decoder forgets shows.
    std::memset(&features, 0xA5, sizeof(features));
    gfx_cc_get_features(id0, id1, &features);
    return features;
}

// Takes the arrays by reference so that N is deduced and sizeof(a) covers the whole array, not a
// pointer. Nested arrays such as Inputs pass with their outer length as N.
template <typename T, size_t N> bool Same(const T (&a)[N], const T (&b)[N]) {
    return std::memcmp(a, b, sizeof(a)) == 0;
}

// Goes field by field because ShaderId must be left out. A field added to CCFeatures takes part in
// the comparison only once it is listed here.
bool SameExceptShaderId(const CCFeatures& a, const CCFeatures& b) {
    return Same(a.Inputs, b.Inputs) && a.OptAlpha == b.OptAlpha && a.OptFog == b.OptFog &&
           a.OptTextureEdge == b.OptTextureEdge && a.OptNoise == b.OptNoise && a.Opt2Cycle == b.Opt2Cycle &&
           a.OptAlphaThreshold == b.OptAlphaThreshold && a.OptInvisible == b.OptInvisible &&
           a.OptGrayscale == b.OptGrayscale && a.OptPrimDepth == b.OptPrimDepth && a.OptMipLod == b.OptMipLod &&
           Same(a.UsedTextures, b.UsedTextures) && Same(a.UsedMasks, b.UsedMasks) && Same(a.UsedBlend, b.UsedBlend) &&
           Same(a.Clamp, b.Clamp) && a.NumInputs == b.NumInputs && Same(a.DoSingle, b.DoSingle) &&
           Same(a.DoMultiply, b.DoMultiply) && Same(a.DoMix, b.DoMix) && Same(a.ColorAlphaSame, b.ColorAlphaSame);
}

// One cycle whose colour and alpha read the same inputs.
uint64_t SameBoth(int cycle, uint64_t a, uint64_t b, uint64_t c, uint64_t d) {
    // The two halves never overlap, since alpha sits 16 bits above colour: cycle 0 with codes 1,
    // 2, 3, 4 gives 0x43214321.
    return ShaderId0Equation(cycle, 0, a, b, c, d) | ShaderId0Equation(cycle, 1, a, b, c, d);
}

TEST(ShaderIdEncoding, PlacesEachInputAtItsNibble) {
    // Input j of channel ch in cycle k lies at bit 4 * (8k + j) + 16 * ch.
    EXPECT_EQ(ShaderId0Equation(0, 0, 1, 2, 3, 4), 0x4321ull);
    EXPECT_EQ(ShaderId0Equation(0, 1, 1, 2, 3, 4), 0x4321ull << 16);
    EXPECT_EQ(ShaderId0Equation(1, 0, 0xF, 0, 0, 0), 0xFull << 32);
    // Cycle 1, alpha, input 3: 4 * (8 + 3) + 16 = 60, the topmost nibble of the id.
    EXPECT_EQ(ShaderId0Equation(1, 1, 0, 0, 0, 0xD), 0xDull << 60);
}

// The equation is (a - b) * c + d with only d set, so the result is input 1 itself in both
// channels.
TEST(CombinerFeatures, ShadeOnlyReadsInputOneAlone) {
    const CCFeatures f = Decode(SameBoth(0, SHADER_0, SHADER_0, SHADER_0, SHADER_INPUT_1), kShaderNoCustomShader);

    for (int channel = 0; channel < 2; channel++) {
        EXPECT_EQ(f.Inputs[0][channel][0], SHADER_0);
        EXPECT_EQ(f.Inputs[0][channel][3], SHADER_INPUT_1);
        EXPECT_TRUE(f.DoSingle[0][channel]);
        EXPECT_FALSE(f.DoMultiply[0][channel]);
        EXPECT_FALSE(f.DoMix[0][channel]);
        // An empty second cycle is all zero codes: single, multiply and mix at once.
        EXPECT_TRUE(f.DoSingle[1][channel]);
        EXPECT_TRUE(f.DoMultiply[1][channel]);
        EXPECT_TRUE(f.DoMix[1][channel]);
    }
    EXPECT_TRUE(f.ColorAlphaSame[0]);
    EXPECT_TRUE(f.ColorAlphaSame[1]);
    EXPECT_EQ(f.NumInputs, 1);
    EXPECT_FALSE(f.UsedTextures[0]);
    EXPECT_FALSE(f.UsedTextures[1]);
    EXPECT_EQ(f.ShaderId, -1);
}

// Sets one bit at a time and reads all ten flags, so both a flag tied to the wrong bit and a bit
// that raises two flags show up.
TEST(CombinerFeatures, DecodesEveryOptionBit) {
    struct Case {
        uint64_t bit;
        bool CCFeatures::*flag;
    };
    const std::vector<Case> cases = {
        { SHADER_OPT_ALPHA, &CCFeatures::OptAlpha },
        { SHADER_OPT_FOG, &CCFeatures::OptFog },
        { SHADER_OPT_TEXTURE_EDGE, &CCFeatures::OptTextureEdge },
        { SHADER_OPT_NOISE, &CCFeatures::OptNoise },
        { SHADER_OPT_2CYC, &CCFeatures::Opt2Cycle },
        { SHADER_OPT_ALPHA_THRESHOLD, &CCFeatures::OptAlphaThreshold },
        { SHADER_OPT_INVISIBLE, &CCFeatures::OptInvisible },
        { SHADER_OPT_GRAYSCALE, &CCFeatures::OptGrayscale },
        { SHADER_OPT_PRIM_DEPTH, &CCFeatures::OptPrimDepth },
        { SHADER_OPT_MIP_LOD, &CCFeatures::OptMipLod },
    };
    for (const Case& set : cases) {
        const CCFeatures f = Decode(0, set.bit);
        for (const Case& other : cases) {
            EXPECT_EQ(f.*(other.flag), other.bit == set.bit) << "bit " << set.bit << " flag of bit " << other.bit;
        }
    }
}

// id0 is 0, so clamp flags are expected even though the equation reads no texture. The first index
// is the texture, the second the axis, S before T.
TEST(CombinerFeatures, ClampBitsGoToTextureAndAxis) {
    const CCFeatures f = Decode(0, SHADER_OPT_TEXEL0_CLAMP_T | SHADER_OPT_TEXEL1_CLAMP_S);
    EXPECT_FALSE(f.Clamp[0][0]);
    EXPECT_TRUE(f.Clamp[0][1]);
    EXPECT_TRUE(f.Clamp[1][0]);
    EXPECT_FALSE(f.Clamp[1][1]);
}

TEST(CombinerFeatures, TextureUse) {
    struct Case {
        const char* name;
        uint64_t id0;
        uint64_t id1;
        bool texture0;
        bool texture1;
    };
    // Only the alpha channel reads texel 1, and only through d, so the row that uses it fails if
    // the decoder looks at colour alone.
    const uint64_t texel1Alpha = ShaderId0Equation(0, 1, SHADER_0, SHADER_0, SHADER_0, SHADER_TEXEL1A);
    const std::vector<Case> cases = {
        { "texel 0, one cycle", SameBoth(0, SHADER_TEXEL0, 0, SHADER_INPUT_1, 0), 0, true, false },
        { "texel 0 alpha, one cycle", ShaderId0Equation(0, 0, SHADER_TEXEL0A, 0, 0, 0), 0, true, false },
        { "texel 1 alpha, one cycle", texel1Alpha, 0, false, true },
        // A second cycle reads the other texture under the same code, so two cycles mark both.
        { "texel 0, two cycles", SameBoth(0, SHADER_TEXEL0, 0, SHADER_INPUT_1, 0), SHADER_OPT_2CYC, true, true },
        { "texel 1, two cycles", SameBoth(1, SHADER_TEXEL1, 0, SHADER_1, 0), SHADER_OPT_2CYC, true, true },
        // Mip-mapped sampling reads every level from texture 0.
        { "mip levels", SameBoth(0, SHADER_TEXEL1, SHADER_TEXEL0, SHADER_LOD_FRAC, SHADER_TEXEL0),
          SHADER_OPT_2CYC | SHADER_OPT_MIP_LOD, true, false },
        { "mip levels without texels", 0, SHADER_OPT_MIP_LOD, true, false },
        { "inputs only", SameBoth(0, SHADER_INPUT_1, SHADER_INPUT_2, SHADER_NOISE, SHADER_1), SHADER_OPT_2CYC, false,
          false },
    };
    for (const Case& c : cases) {
        const CCFeatures f = Decode(c.id0, c.id1);
        EXPECT_EQ(f.UsedTextures[0], c.texture0) << c.name;
        EXPECT_EQ(f.UsedTextures[1], c.texture1) << c.name;
    }
}

TEST(CombinerFeatures, MasksAndBlendsCountOnlyForUsedTextures) {
    const uint64_t all =
        SHADER_OPT_TEXEL0_MASK | SHADER_OPT_TEXEL1_MASK | SHADER_OPT_TEXEL0_BLEND | SHADER_OPT_TEXEL1_BLEND;
    // All four bits are set while the one-cycle equation reads only texel 0, so those of texture 1
    // must be dropped.
    const CCFeatures f = Decode(SameBoth(0, SHADER_TEXEL0, 0, SHADER_INPUT_1, 0), all);
    EXPECT_TRUE(f.UsedMasks[0]);
    EXPECT_TRUE(f.UsedBlend[0]);
    EXPECT_FALSE(f.UsedMasks[1]);
    EXPECT_FALSE(f.UsedBlend[1]);

    // Blend and mask are independent: blend alone must not switch on the mask.
    const CCFeatures blendOnly = Decode(SameBoth(0, SHADER_TEXEL1, 0, SHADER_INPUT_1, 0), SHADER_OPT_TEXEL1_BLEND);
    EXPECT_FALSE(blendOnly.UsedMasks[1]);
    EXPECT_TRUE(blendOnly.UsedBlend[1]);
}

// The largest code counts, not how many inputs are read: INPUT_7 alone gives 7, and INPUT_4 with
// INPUT_3 gives 4. The INPUT_7 row sits in cycle 1 without the two-cycle option and is counted all
// the same.
TEST(CombinerFeatures, NumInputsIsTheHighestInputCode) {
    struct Case {
        uint64_t id0;
        int32_t expected;
    };
    const std::vector<Case> cases = {
        { 0, 0 },
        // Primitive and shade: inputs 1 and 2.
        { SameBoth(0, SHADER_INPUT_1, SHADER_INPUT_2, SHADER_TEXEL0, SHADER_INPUT_2), 2 },
        { ShaderId0Equation(1, 1, 0, 0, 0, SHADER_INPUT_7), 7 },
        { ShaderId0Equation(0, 0, SHADER_INPUT_4, 0, 0, 0) | ShaderId0Equation(1, 0, SHADER_INPUT_3, 0, 0, 0), 4 },
        // Codes above 7 are no inputs.
        { SameBoth(0, SHADER_TEXEL0, SHADER_COMBINED, SHADER_LOD_FRAC, SHADER_NOISE), 0 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Decode(c.id0, 0).NumInputs, c.expected) << std::hex << c.id0;
    }
}

TEST(CombinerFeatures, EquationShapes) {
    // (TEXEL0 - SHADE) * ENV + SHADE mixes; TEXEL0 * SHADE multiplies; c = 0 is single.
    const uint64_t id0 = ShaderId0Equation(0, 0, SHADER_TEXEL0, SHADER_INPUT_1, SHADER_INPUT_2, SHADER_INPUT_1) |
                         ShaderId0Equation(0, 1, SHADER_TEXEL0, SHADER_0, SHADER_INPUT_1, SHADER_0) |
                         ShaderId0Equation(1, 0, SHADER_TEXEL1, SHADER_0, SHADER_0, SHADER_COMBINED);
    const CCFeatures f = Decode(id0, SHADER_OPT_2CYC);
    EXPECT_TRUE(f.DoMix[0][0]);
    EXPECT_FALSE(f.DoMultiply[0][0]);
    EXPECT_FALSE(f.DoSingle[0][0]);
    EXPECT_TRUE(f.DoMultiply[0][1]);
    // b and d are both 0 here, so the multiply form also satisfies the mix form, in which b equals
    // d.
    EXPECT_TRUE(f.DoMix[0][1]);
    EXPECT_TRUE(f.DoSingle[1][0]);
    EXPECT_FALSE(f.ColorAlphaSame[0]);
    // Cycle 1 sets only colour; its alpha codes are all 0, hence not the same.
    EXPECT_FALSE(f.ColorAlphaSame[1]);
}

// The sixteen bits are read as a signed number, so all ones mean -1, no custom shader, and a plain
// 0 means shader 0. In the last row 0x12345 loses its top digit to bit 34 and leaves 0x2345.
TEST(CombinerFeatures, CustomShaderIdIsBits18To33) {
    struct Case {
        uint64_t id1;
        int16_t expected;
    };
    const std::vector<Case> cases = {
        { kShaderNoCustomShader, -1 },
        { kShaderNoCustomShader | SHADER_OPT_ALPHA, -1 },
        { 0, 0 },
        { 5ull << kShaderCustomIdShift, 5 },
        { 0x7FFFull << kShaderCustomIdShift, 0x7FFF },
        // Bits 34 and up are not part of it.
        { 0x12345ull << kShaderCustomIdShift, 0x2345 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Decode(0, c.id1).ShaderId, c.expected) << std::hex << c.id1;
    }
}

TEST(CombinerFeatures, OptionsThatDifferOnlyInTheCustomShaderKeepEverythingElse) {
    const uint64_t id0 = SameBoth(0, SHADER_TEXEL0, 0, SHADER_INPUT_1, 0);
    const uint64_t options = SHADER_OPT_ALPHA | SHADER_OPT_FOG;
    CCFeatures none = Decode(id0, options | kShaderNoCustomShader);
    CCFeatures custom = Decode(id0, options | (3ull << kShaderCustomIdShift));
    EXPECT_EQ(none.ShaderId, -1);
    EXPECT_EQ(custom.ShaderId, 3);
    EXPECT_TRUE(SameExceptShaderId(none, custom));
}

TEST(CombinerFeatures, NoCustomShaderHasNoName) {
    // -1 is the ShaderId that Decode gives for kShaderNoCustomShader, so that value has to map to
    // an empty result, not to a string.
    EXPECT_EQ(gfx_get_custom_shader_name(-1), std::nullopt);
}

} // namespace

}  // namespace combiner_features_test
