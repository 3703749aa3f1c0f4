#pragma once
// The arithmetic of player colours: the block hash, HSV conversion and the recolouring
// of one colour toward a chosen colour, keeping the painted part's shading.
#include "port/Enhancements/Cosmetics/PlayerColors.h"

#include <array>
#include <cstdint>

namespace PlayerColorMath {

struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

// One row of the part table.
struct PartRule {
    Rgb reference;
    float minSaturation;
    float hueMin;
    float hueMax;
};

// The parts in index order (fur, shorts, feathers, beak and legs, backpack, skin).
const std::array<PartRule, PLAYER_COLOR_PARTS>& PartRules();

// 64-bit FNV-1a over the block's 24 bytes.
uint64_t HashBlock(const PlayerColorBlock& block);

// Hue in degrees [0, 360), saturation and value in [0, 1].
void ToHsv(float r, float g, float b, float* h, float* s, float* v);
void FromHsv(float h, float s, float v, float* r, float* g, float* b);

// The source colour of a part painted in reference, moved toward chosen.
Rgb Recolor(Rgb source, Rgb reference, Rgb chosen);

// Whether a palette colour belongs to the part: saturation above 0 and at least the
// part's minimum, hue inside its range.
bool PaletteColorMatches(Rgb colour, const PartRule& rule);

// A big-endian RGBA 5551 entry recoloured for the part (alpha bit kept), or the entry
// itself when the colour does not belong to the part.
uint16_t RecolorPaletteEntry(uint16_t entry, const PartRule& rule, Rgb chosen);

} // namespace PlayerColorMath
