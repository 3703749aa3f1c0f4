#pragma once
// Colour combiners: what a combine mode and a set of shader options become for the
// rendering back-end (a shader id pair, the textures sampled and which colour
// register feeds which per-vertex shader input), cached per key by the interpreter.
#include <compare>
#include <cstdint>

namespace Yarro {

struct ShaderProgram;

// Colour selector values as a combiner's input mapping names them (the console's
// selector numbers, with the key and conversion selectors moved out of the way).
enum CombinerSource : uint8_t {
    CC_SOURCE_PRIMITIVE = 3,
    CC_SOURCE_SHADE = 4,
    CC_SOURCE_ENVIRONMENT = 5,
    // Alpha only: the primitive level-of-detail fraction.
    CC_SOURCE_PRIM_LOD_FRAC_ALPHA = 6,
    CC_SOURCE_PRIMITIVE_ALPHA = 10,
    CC_SOURCE_ENV_ALPHA = 12,
    CC_SOURCE_LOD_FRACTION = 13,
    CC_SOURCE_PRIM_LOD_FRAC = 14,
    CC_SOURCE_KEY_CENTER = 20,
    CC_SOURCE_KEY_SCALE = 21,
    CC_SOURCE_K4 = 22,
    CC_SOURCE_K5 = 23,
};

constexpr int kCombinerMaxInputs = 7;
// One program per combination of the four shader-clamp bits.
constexpr int kCombinerProgramCount = 16;

// Keys are ordered by the combine mode, then the options.
struct ColorCombinerKey {
    uint64_t CombineMode;
    uint64_t ShaderOptions;

    auto operator<=>(const ColorCombinerKey&) const = default;
};

struct ColorCombiner {
    uint64_t ShaderId0;
    // The key's shader options (no shader-clamp bits).
    uint64_t ShaderId1;
    bool UsedTextures[2];
    // Owned by the rendering back-end; null until the triangle code first needs one.
    ShaderProgram* Programs[kCombinerProgramCount];
    // [0 colour, 1 alpha][shader input 1-7]: the source feeding that input, 0 if unused.
    uint8_t InputMapping[2][kCombinerMaxInputs];
};

} // namespace Yarro
