/*
 * Unpacks a two-word shader key into the flags that describe a combiner shader. The four-bit input
 * selectors come from the first word, the options and the custom id from the second. Texture use
 * and the input count are then derived from the selectors, and the mask and blend flags come last
 * because they depend on which textures are used.
 */
#include "yarro/ShaderIds.h"

namespace Yarro {

namespace {

bool Bit(uint64_t word, int bit) {
    return ((word >> bit) & 1) != 0;
}

} // namespace

void gfx_cc_get_features(uint64_t shaderId0, uint64_t shaderId1, CCFeatures* features) {
    CCFeatures& f = *features;
    for (int cycle = 0; cycle < 2; cycle++) {
        for (int channel = 0; channel < 2; channel++) {
            for (int input = 0; input < 4; input++) {
                // A cycle takes 32 bits, a channel 16 and an input 4. Cycle 1, channel 1, input 2
                // gives 4 * (8 + 2) + 16 = 56, so bits 56 to 59.
                const int shift = 4 * (8 * cycle + input) + 16 * channel;
                f.Inputs[cycle][channel][input] = static_cast<int32_t>((shaderId0 >> shift) & 0xF);
            }
        }
    }

    f.OptAlpha = Bit(shaderId1, 0);
    f.OptFog = Bit(shaderId1, 1);
    f.OptTextureEdge = Bit(shaderId1, 2);
    f.OptNoise = Bit(shaderId1, 3);
    f.Opt2Cycle = Bit(shaderId1, 4);
    f.OptAlphaThreshold = Bit(shaderId1, 5);
    f.OptInvisible = Bit(shaderId1, 6);
    f.OptGrayscale = Bit(shaderId1, 7);
    f.OptPrimDepth = Bit(shaderId1, 16);
    f.OptMipLod = Bit(shaderId1, 17);
    for (int texture = 0; texture < 2; texture++) {
        // Texture 0 has bits 8 and 9, texture 1 bits 10 and 11.
        f.Clamp[texture][0] = Bit(shaderId1, 8 + 2 * texture);
        f.Clamp[texture][1] = Bit(shaderId1, 9 + 2 * texture);
    }

    f.UsedTextures[0] = f.UsedTextures[1] = false;
    f.NumInputs = 0;
    for (const auto& cycle : f.Inputs) {
        for (const auto& channel : cycle) {
            for (const int32_t code : channel) {
                // NumInputs ends as the highest input code found, not as a tally: a key that uses
                // SHADER_INPUT_3 alone still stores that code.
                if (code >= SHADER_INPUT_1 && code <= SHADER_INPUT_7 && code > f.NumInputs) {
                    f.NumInputs = code;
                }
                // In two-cycle mode the second cycle reads the other texture under the same code.
                if (code == SHADER_TEXEL0 || code == SHADER_TEXEL0A) {
                    f.UsedTextures[0] = true;
                    f.UsedTextures[1] = f.UsedTextures[1] || f.Opt2Cycle;
                }
                if (code == SHADER_TEXEL1 || code == SHADER_TEXEL1A) {
                    f.UsedTextures[1] = true;
                    f.UsedTextures[0] = f.UsedTextures[0] || f.Opt2Cycle;
                }
            }
        }
    }
    // Mip-mapped sampling reads every level from texture 0.
    if (f.OptMipLod) {
        // Has to follow the scan, whose result it overrides.
        f.UsedTextures[0] = true;
        f.UsedTextures[1] = false;
    }

    for (int cycle = 0; cycle < 2; cycle++) {
        for (int channel = 0; channel < 2; channel++) {
            const int32_t* in = f.Inputs[cycle][channel];
            // The shortcuts fit a formula (a - b) * c + d over the four inputs: a zero c leaves d,
            // zero b and d leave a * c, and equal b and d make a blend between a and b.
            f.DoSingle[cycle][channel] = in[2] == SHADER_0;
            f.DoMultiply[cycle][channel] = in[1] == SHADER_0 && in[3] == SHADER_0;
            f.DoMix[cycle][channel] = in[1] == in[3];
        }
        // Cycle 0 compares bits 0 to 15 with 16 to 31, cycle 1 bits 32 to 47 with 48 to 63.
        f.ColorAlphaSame[cycle] = ((shaderId0 >> (32 * cycle)) & 0xFFFF) == ((shaderId0 >> (32 * cycle + 16)) & 0xFFFF);
    }

    for (int texture = 0; texture < 2; texture++) {
        // Texture 1 reads its mask from bit 13 and its blend from bit 15; both are ignored for an
        // unused texture.
        f.UsedMasks[texture] = f.UsedTextures[texture] && Bit(shaderId1, 12 + texture);
        f.UsedBlend[texture] = f.UsedTextures[texture] && Bit(shaderId1, 14 + texture);
    }
    // The step through uint16_t keeps 16 bits, and the signed result turns 0xFFFF into -1.
    f.ShaderId = static_cast<int16_t>(static_cast<uint16_t>(shaderId1 >> kShaderCustomIdShift));
}

} // namespace Yarro
