// The found egg's burst and its colour table.
#include "core2/fx/eggburst.h"

#include "core2/fx/pooled_effects.h"
#include "core2/state/delaycall.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

using Colour = uint8_t[3];

// The untouched defaults that fx_egg_colours_restore copies back. sColours starts with the same
// values, so a change to one list needs the same change in the other, or a restore would alter the
// starting colours.
constexpr Colour kGameColours[FX_EGG_COLOURS] = {
    { 255, 255, 255 }, { 255, 80, 80 }, { 80, 160, 255 }, { 255, 220, 60 },
    { 90, 220, 90 },   { 255, 150, 40 }, { 200, 110, 255 },
};
Colour sColours[FX_EGG_COLOURS] = {
    { 255, 255, 255 }, { 255, 80, 80 }, { 80, 160, 255 }, { 255, 220, 60 },
    { 90, 220, 90 },   { 255, 150, 40 }, { 200, 110, 255 },
};

// Debris index 1005: the sparkle sprite.
constexpr int32_t kDebris = 1005;
constexpr int32_t kColouredPieces = 35;
constexpr int32_t kWhitePieces = 14;
constexpr float kSpeed = 3.0f;
constexpr float kLifetime = 1.5f;
constexpr float kFirstScale = 0.9f;
constexpr float kScaleStep = 0.15f;
constexpr float kSmallestScale = 0.01f;
constexpr int32_t kFirstAlpha = 170;
constexpr int32_t kAlphaStep = 30;
// Each pair's start in frames (30 a second), and its spread: horizontal, then the
// lowest and highest upward throw.
constexpr int32_t kStartFrames[] = { 10, 60, 110, 160 };
constexpr float kFramesPerSecond = 30.0f;
constexpr Vec3f kFirstSpread = { 350.0f, 0.0f, 600.0f };
constexpr Vec3f kSpreadStep = { -50.0f, 0.0f, 260.0f };

// Travels as raw bytes through the delayed call, so it must stay plain data that memcpy can copy.
struct Pair {
    Vec3f position;
    int32_t variant;
    int32_t index;
};

// Sets off one pair when its delay has run out. The index alone shapes it: pair 0 has scale 0.9,
// alpha 170 and spread 350, 0, 600, while pair 3 has 0.45, 80 and 200, 0, 1380.
void Burst(void* payload) {
    Pair pair;
    std::memcpy(&pair, payload, sizeof pair);
    // The lower limit keeps the scale positive; it would first apply at index 6, where 0.9 - 6 *
    // 0.15 reaches zero.
    const float scale = std::max(kFirstScale - kScaleStep * static_cast<float>(pair.index), kSmallestScale);
    const int32_t alpha = kFirstAlpha - kAlphaStep * pair.index;
    const float steps = static_cast<float>(pair.index);
    const Vec3f spread = { kFirstSpread.x + kSpreadStep.x * steps, kFirstSpread.y + kSpreadStep.y * steps,
                           kFirstSpread.z + kSpreadStep.z * steps };
    // Starts white because the lookup leaves rgb alone for a variant outside the table.
    uint8_t rgb[3] = { 255, 255, 255 };
    fx_egg_colour_get(pair.variant, rgb);
    const int32_t coloured[4] = { rgb[0], rgb[1], rgb[2], alpha };
    const int32_t white[4] = { 255, 255, 255, alpha };
    fx_debris_burst(&pair.position, kDebris, kColouredPieces, scale, kSpeed, kLifetime, coloured, &spread);
    fx_debris_burst(&pair.position, kDebris, kWhitePieces, scale, kSpeed, kLifetime, white, &spread);
}

} // namespace

bool fx_egg_colour_get(int32_t index, uint8_t rgb[3]) {
    if (index < 0 || index >= FX_EGG_COLOURS) {
        return false;
    }
    std::copy(std::begin(sColours[index]), std::end(sColours[index]), rgb);
    return true;
}

void fx_egg_colour_set(int32_t index, uint8_t red, uint8_t green, uint8_t blue) {
    if (index >= 0 && index < FX_EGG_COLOURS) {
        sColours[index][0] = red;
        sColours[index][1] = green;
        sColours[index][2] = blue;
    }
}

void fx_egg_colours_restore(void) {
    for (int32_t i = 0; i < FX_EGG_COLOURS; i++) {
        std::copy(std::begin(kGameColours[i]), std::end(kGameColours[i]), std::begin(sColours[i]));
    }
}

void fx_egg_burst(const Vec3f* position, int32_t variant) {
    // The table's length sets the number of pairs. Alpha has no lower limit in Burst: a seventh
    // pair, index 6, would get 170 - 180 = -10.
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(kStartFrames)); i++) {
        // Holds the position by value, so the pair does not depend on the caller's vector.
        // position must not be null.
        const Pair pair = { *position, variant, i };
        // Frames become seconds: the pairs start after about 0.33, 2, 3.67 and 5.33 seconds.
        delay_call_payload(static_cast<float>(kStartFrames[i]) / kFramesPerSecond, Burst, &pair,
                           static_cast<int32_t>(sizeof pair));
    }
}
