#pragma once
// Combine modes for the combiner tests, written as the console's selector values.
#include <cstdint>

namespace qztest {

// One cycle's selectors: (a - b) * c + d for the colour and for the alpha.
struct CombineCycle {
    uint8_t a, b, c, d;
    uint8_t alphaA, alphaB, alphaC, alphaD;
};

// Console selector values used by the tests.
namespace cc {
constexpr uint8_t kCombined = 0;
constexpr uint8_t kTexel0 = 1;
constexpr uint8_t kTexel1 = 2;
constexpr uint8_t kPrimitive = 3;
constexpr uint8_t kShade = 4;
constexpr uint8_t kEnvironment = 5;
// Colour: 1 in a and d, key centre in b, key scale in c. Alpha: 1 in a, b, d; primitive LOD fraction in c.
constexpr uint8_t kSix = 6;
// Colour: noise in a, K4 in b, combined alpha in c, 0 in d. Alpha: 0.
constexpr uint8_t kSeven = 7;
constexpr uint8_t kTexel0Alpha = 8;
constexpr uint8_t kShadeAlpha = 11;
constexpr uint8_t kLodFraction = 13;
constexpr uint8_t kK5 = 15;
// Zero in colour a and b.
constexpr uint8_t kZeroAB = 15;
// Zero in colour c.
constexpr uint8_t kZeroC = 31;
} // namespace cc

// Shade alone in colour and alpha.
constexpr CombineCycle kShadeOnly { cc::kZeroAB, cc::kZeroAB, cc::kZeroC, cc::kShade,
                                    cc::kSeven,  cc::kSeven,  cc::kSeven, cc::kShade };

// The interpreter's combine mode: cycle 0 in bits 0-27, cycle 1 in bits 28-55.
constexpr uint64_t PackCycle(const CombineCycle& c) {
    return uint64_t { c.a } | uint64_t { c.b } << 4 | uint64_t { c.c } << 8 | uint64_t { c.d } << 13 |
           uint64_t { c.alphaA } << 16 | uint64_t { c.alphaB } << 19 | uint64_t { c.alphaC } << 22 |
           uint64_t { c.alphaD } << 25;
}

constexpr uint64_t CombineMode(const CombineCycle& cycle0, const CombineCycle& cycle1) {
    return PackCycle(cycle0) | PackCycle(cycle1) << 28;
}

// The G_SETCOMBINE command words for two cycles, as the console packs them.
struct CombineWords {
    uint64_t w0;
    uint64_t w1;
};

constexpr CombineWords SetCombineWords(const CombineCycle& c0, const CombineCycle& c1) {
    const uint64_t w0 = uint64_t { 0xFC } << 24 | uint64_t { c0.a } << 20 | uint64_t { c0.c } << 15 |
                        uint64_t { c0.alphaA } << 12 | uint64_t { c0.alphaC } << 9 | uint64_t { c1.a } << 5 |
                        uint64_t { c1.c };
    const uint64_t w1 = uint64_t { c0.b } << 28 | uint64_t { c1.b } << 24 | uint64_t { c1.alphaA } << 21 |
                        uint64_t { c1.alphaC } << 18 | uint64_t { c0.d } << 15 | uint64_t { c0.alphaB } << 12 |
                        uint64_t { c0.alphaD } << 9 | uint64_t { c1.d } << 6 | uint64_t { c1.alphaB } << 3 |
                        uint64_t { c1.alphaD };
    return { w0, w1 };
}

} // namespace qztest
