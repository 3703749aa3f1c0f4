// The colour combiner: a combine mode and the triangle code's shader options become a
// shader id pair, the texture units sampled and the sources of the per-vertex shader
// inputs. Combiners are cached per key until ResetShaders.
#include "yarro/ShaderIds.h"
#include "yarro/interpreter.h"

#include <spdlog/spdlog.h>

#include <cstdio>

namespace Yarro {

namespace {

// Selector values after simplification: a colour input that reads nothing, an alpha one.
constexpr uint8_t kColorNone = 31;
// Unlike the colour value, this is itself a raw three-bit selector, so SimplifyCycle needs no
// replacement step for alpha inputs.
constexpr uint8_t kAlphaNone = 7;

// The channel constants also index InputMapping; the input constants give the position within (a -
// b) * c + d.
constexpr int kColor = 0;
constexpr int kAlpha = 1;
constexpr int kInputA = 0;
constexpr int kInputB = 1;
constexpr int kInputC = 2;
constexpr int kInputD = 3;

// [cycle][colour, alpha][a, b, c, d]
using Selectors = uint8_t[2][2][4];

// Each cycle takes 28 bits, 16 for colour (4 + 4 + 5 + 3) and 12 for alpha (four times 3). Colour
// c of cycle 1 thus starts at bit 28 + 8 = 36, where gfx_set_combine_handler_qdp puts it; the two
// layouts must change together.
void DecodeCycle(uint64_t combineMode, int cycle, uint8_t colour[4], uint8_t alpha[4]) {
    const uint64_t f = combineMode >> (28 * cycle);
    colour[kInputA] = static_cast<uint8_t>(f & 0xF);
    colour[kInputB] = static_cast<uint8_t>((f >> 4) & 0xF);
    colour[kInputC] = static_cast<uint8_t>((f >> 8) & 0x1F);
    colour[kInputD] = static_cast<uint8_t>((f >> 13) & 0x7);
    alpha[kInputA] = static_cast<uint8_t>((f >> 16) & 0x7);
    alpha[kInputB] = static_cast<uint8_t>((f >> 19) & 0x7);
    alpha[kInputC] = static_cast<uint8_t>((f >> 22) & 0x7);
    alpha[kInputD] = static_cast<uint8_t>((f >> 25) & 0x7);
}

// Selectors that read zero become the "none" value; a term (a - b) * c that is zero
// leaves d alone.
void SimplifyCycle(uint8_t colour[4], uint8_t alpha[4]) {
    // The limits differ by input because the fields do: a and b are four bits wide, c is five and
    // still has sources from 8 to 15, and d has three bits with only 7 empty.
    if (colour[kInputA] >= 8) {
        colour[kInputA] = kColorNone;
    }
    if (colour[kInputB] >= 8) {
        colour[kInputB] = kColorNone;
    }
    if (colour[kInputC] >= 16) {
        colour[kInputC] = kColorNone;
    }
    if (colour[kInputD] == 7) {
        colour[kInputD] = kColorNone;
    }
    // Has to follow the replacements above: a = 8 and b = 15 differ as raw selectors, but both
    // have become 31 by now, so the term is dropped.
    if (colour[kInputA] == colour[kInputB] || colour[kInputC] == kColorNone) {
        colour[kInputA] = colour[kInputB] = colour[kInputC] = kColorNone;
    }
    if (alpha[kInputA] == alpha[kInputB] || alpha[kInputC] == kAlphaNone) {
        alpha[kInputA] = alpha[kInputB] = alpha[kInputC] = kAlphaNone;
    }
}

// Selector 0 is the combined value except in alpha c, where AlphaCode takes it as the LOD
// fraction; callers pass includeC as false for alpha.
bool ReadsCombined(const uint8_t inputs[4], bool includeC) {
    return inputs[kInputA] == 0 || inputs[kInputB] == 0 || (includeC && inputs[kInputC] == 0) || inputs[kInputD] == 0;
}

void Fill(uint8_t inputs[4], uint8_t value) {
    for (int j = 0; j < 4; j++) {
        inputs[j] = value;
    }
}

// Hands out shader input numbers 1-7 to distinct sources of one channel.
class InputAllocator {
  public:
    // Keeps a reference, so handing out a number also fills the combiner's InputMapping. The array
    // must outlive the allocator.
    explicit InputAllocator(uint8_t (&sources)[kCombinerMaxInputs]) : mSources(sources) {}

    // The input number of source, or 0 when all seven are taken.
    int32_t InputFor(uint8_t source) {
        // A source seen before gets its old number again, even when the table is full. Slot i is
        // number i + 1, because 0 stands for SHADER_0: shade, environment, shade gives 1, 2, 1.
        for (int i = 0; i < mCount; i++) {
            if (mSources[i] == source) {
                return i + 1;
            }
        }
        if (mCount == kCombinerMaxInputs) {
            SPDLOG_ERROR("Colour combiner needs more than {} shader inputs; source {} reads zero",
                         kCombinerMaxInputs, source);
            return SHADER_0;
        }
        mSources[mCount++] = source;
        return mCount;
    }

  private:
    uint8_t (&mSources)[kCombinerMaxInputs];
    int mCount = 0;
};

int32_t ColorCode(uint8_t v, int input, bool mipLod, InputAllocator& inputs) {
    // Some selectors change meaning with the position, so they are renamed before the switch.
    // Otherwise b = 6 would come out as SHADER_1 instead of taking an input for
    // CC_SOURCE_KEY_CENTER.
    if (input == kInputB && (v == 6 || v == 7)) {
        v = v == 6 ? CC_SOURCE_KEY_CENTER : CC_SOURCE_K4;
    } else if (input == kInputC && (v == 6 || v == 15)) {
        v = v == 6 ? CC_SOURCE_KEY_SCALE : CC_SOURCE_K5;
    }
    switch (v) {
        case 0:
            return SHADER_COMBINED;
        case 1:
            return SHADER_TEXEL0;
        case 8:
            return SHADER_TEXEL0A;
        case 2:
            return SHADER_TEXEL1;
        case 9:
            return SHADER_TEXEL1A;
        case 6:
            return SHADER_1;
        case 7:
            return SHADER_NOISE;
        case CC_SOURCE_LOD_FRACTION:
            // With the mip option the fraction has a shader code of its own and uses up no input
            // number.
            return mipLod ? SHADER_LOD_FRAC : inputs.InputFor(v);
        case CC_SOURCE_PRIMITIVE:
        case CC_SOURCE_SHADE:
        case CC_SOURCE_ENVIRONMENT:
        case CC_SOURCE_PRIMITIVE_ALPHA:
        case CC_SOURCE_ENV_ALPHA:
        case CC_SOURCE_PRIM_LOD_FRAC:
        case CC_SOURCE_KEY_CENTER:
        case CC_SOURCE_KEY_SCALE:
        case CC_SOURCE_K4:
        case CC_SOURCE_K5:
            return inputs.InputFor(v);
        case kColorNone:
            return SHADER_0;
        default:
            std::fprintf(stderr, "Unsupported ccmux: %d\n", v);
            return SHADER_0;
    }
}

// Only c differs from the other positions: there 0 is the LOD fraction instead of the combined
// value, and 6 the primitive LOD fraction instead of one. The value kAlphaNone reaches the default
// case and reads zero.
int32_t AlphaCode(uint8_t v, int input, bool mipLod, InputAllocator& inputs) {
    switch (v) {
        case 0:
            if (input != kInputC) {
                return SHADER_COMBINED;
            }
            return mipLod ? SHADER_LOD_FRAC : inputs.InputFor(CC_SOURCE_LOD_FRACTION);
        case 1:
            return SHADER_TEXEL0;
        case 2:
            return SHADER_TEXEL1;
        case 6:
            return input == kInputC ? inputs.InputFor(CC_SOURCE_PRIM_LOD_FRAC_ALPHA) : SHADER_1;
        case 3:
        case 4:
        case 5:
            return inputs.InputFor(v);
        default:
            return SHADER_0;
    }
}

} // namespace

// Decodes and simplifies the selectors, removes what has no effect, then packs one four-bit code
// per input into ShaderId0. The options go into ShaderId1 unchanged.
void Interpreter::GenerateColorCombiner(ColorCombiner* combiner, const ColorCombinerKey& key) {
    const uint64_t options = key.ShaderOptions;
    const bool twoCycles = (options & SHADER_OPT_2CYC) != 0;
    const bool mipLod = (options & SHADER_OPT_MIP_LOD) != 0;

    Selectors sel {};
    DecodeCycle(key.CombineMode, 0, sel[0][kColor], sel[0][kAlpha]);
    SimplifyCycle(sel[0][kColor], sel[0][kAlpha]);
    if (twoCycles) {
        DecodeCycle(key.CombineMode, 1, sel[1][kColor], sel[1][kAlpha]);
        SimplifyCycle(sel[1][kColor], sel[1][kAlpha]);
        // A first-cycle result the second cycle never reads is dropped.
        if (!ReadsCombined(sel[1][kColor], true)) {
            // Besides shortening the shader, this keeps sources used only by the dropped cycle
            // from taking input numbers.
            Fill(sel[0][kColor], kColorNone);
        }
        // The first cycle's alpha is also kept when the second cycle's colour c is 7, so both
        // channels are tested before it is dropped.
        if (sel[1][kColor][kInputC] != 7 && !ReadsCombined(sel[1][kAlpha], false)) {
            Fill(sel[0][kAlpha], kAlphaNone);
        }
    } else {
        // The array starts as zeros, and 0 would mean the combined value. The alpha loop below
        // runs over both cycles even in one-cycle mode, so the unused one must hold the none
        // value.
        Fill(sel[1][kColor], kColorNone);
        Fill(sel[1][kAlpha], kAlphaNone);
        // One cycle samples unit 0 alone: texel 1 reads the same texture as texel 0.
        for (uint8_t& v : sel[0][kColor]) {
            // Selector 9 is the alpha of texel 1 and becomes 8, that of texel 0. After
            // SimplifyCycle these two can occur only in colour c.
            v = v == 2 ? 1 : v == 9 ? 8 : v;
        }
        for (uint8_t& v : sel[0][kAlpha]) {
            v = v == 2 ? 1 : v;
        }
    }

    *combiner = {};
    uint64_t shaderId0 = 0;
    // Must follow the reset above, which would wipe the mapping. Colour and alpha count
    // separately, so input 1 may have a different source in each.
    InputAllocator colourInputs(combiner->InputMapping[kColor]);
    for (int k = 0; k < (twoCycles ? 2 : 1); k++) {
        for (int j = 0; j < 4; j++) {
            const int32_t code = ColorCode(sel[k][kColor][j], j, mipLod, colourInputs);
            // Colour codes fill bits 0-15 and 32-47, alpha codes 16-31 and 48-63. For cycle 1,
            // input c, the shift is 4 * (8 + 2) = 40 for colour and 56 for alpha; the code is
            // widened first because such shifts exceed 32 bits.
            shaderId0 |= static_cast<uint64_t>(code) << (4 * (8 * k + j));
        }
    }
    InputAllocator alphaInputs(combiner->InputMapping[kAlpha]);
    for (int k = 0; k < 2; k++) {
        for (int j = 0; j < 4; j++) {
            const int32_t code = AlphaCode(sel[k][kAlpha][j], j, mipLod, alphaInputs);
            shaderId0 |= static_cast<uint64_t>(code) << (4 * (8 * k + j) + 16);
        }
    }
    combiner->ShaderId0 = shaderId0;
    combiner->ShaderId1 = options;
    // The units the program samples (in two cycles both, once any texel is read) are
    // the units the triangle code prepares.
    CCFeatures features {};
    gfx_cc_get_features(shaderId0, options, &features);
    combiner->UsedTextures[0] = features.UsedTextures[0];
    combiner->UsedTextures[1] = features.UsedTextures[1];
}

// Tries the last combiner, then the map, and generates one only when both miss.
ColorCombiner* Interpreter::LookupOrCreateColorCombiner(const ColorCombinerKey& key) {
    if (LastCombiner != nullptr && LastCombiner->first == key) {
        return &LastCombiner->second;
    }
    const auto found = ColorCombiners.find(key);
    if (found != ColorCombiners.end()) {
        LastCombiner = &*found;
        return &found->second;
    }
    // Reached only on a miss; both hits return without a flush.
    Flush();
    auto& entry = *ColorCombiners.emplace(key, ColorCombiner {}).first;
    LastCombiner = &entry;
    GenerateColorCombiner(&entry.second, key);
    return &entry.second;
}

void Interpreter::ClearColorCombiners() {
    ColorCombiners.clear();
    // LastCombiner points into the map just emptied; left set, the next lookup would compare
    // against a destroyed entry.
    LastCombiner = nullptr;
}

} // namespace Yarro
