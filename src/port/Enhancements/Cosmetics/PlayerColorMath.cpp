// The arithmetic of player colours.
#include "port/Enhancements/Cosmetics/PlayerColorMath.h"

#include <algorithm>
#include <cmath>

namespace PlayerColorMath {

namespace {

// Turns the colours of a painted part into shades of a chosen colour. Recolor does the work in
// HSV: it carries over the source's hue and saturation relative to the part's reference colour,
// then scales the result to a matching luminance. Palette entries are first unpacked and tested
// against the part's rule, while vertex colours reach Recolor directly from the caller. The block
// hash is separate and lets the cache notice changed settings. The functions keep no state beyond
// the constant rule table.
constexpr uint64_t kHashBasis = 0x14650fb0739d0383ull;
constexpr uint64_t kHashPrime = 0x100000001b3ull;
constexpr float kHueSpan = 45.0f;
constexpr float kSqueezedHue = 8.0f;

// Brings a hue difference to the short way round the circle: 350 becomes -10. Both -180 and 180
// are left as they are.
float Wrap180(float degrees) {
    while (degrees > 180.0f) {
        degrees -= 360.0f;
    }
    while (degrees < -180.0f) {
        degrees += 360.0f;
    }
    return degrees;
}

// The weights add up to 1, so white gives 1 and a grey gives its own level.
float Luminance(float r, float g, float b) {
    return 0.299f * r + 0.587f * g + 0.114f * b;
}

// Clamping comes first so the cast cannot wrap. Rounding is to nearest: 0.5 gives 127.5 and then
// 128.
uint8_t ToByte(float channel) {
    return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

} // namespace

const std::array<PartRule, PLAYER_COLOR_PARTS>& PartRules() {
    // Columns are reference colour, least saturation, lowest hue and highest hue. A range does not
    // wrap through 0, so a hue of 350 belongs to no part.
    static const std::array<PartRule, PLAYER_COLOR_PARTS> rules = { {
        { { 131, 50, 3 }, 0.5f, 5.0f, 50.0f },
        { { 255, 246, 32 }, 0.5f, 0.0f, 70.0f },
        { { 246, 16, 0 }, 0.5f, 0.0f, 70.0f },
        { { 254, 161, 49 }, 0.12f, 0.0f, 70.0f },
        { { 0, 74, 224 }, 0.35f, 190.0f, 250.0f },
        { { 235, 131, 109 }, 0.15f, 0.0f, 60.0f },
    } };
    return rules;
}

// The switch byte and colour of disabled parts are hashed too, so editing a disabled part's colour
// also changes the hash.
uint64_t HashBlock(const PlayerColorBlock& block) {
    uint64_t hash = kHashBasis;
    for (const auto& part : block.parts) {
        for (const uint8_t byte : part) {
            hash ^= byte;
            hash *= kHashPrime;
        }
    }
    return hash;
}

void ToHsv(float r, float g, float b, float* h, float* s, float* v) {
    const float high = std::max({ r, g, b });
    const float low = std::min({ r, g, b });
    const float span = high - low;
    *v = high;
    *s = high > 0.0f ? span / high : 0.0f;
    // Greys and black have no hue; returning 0 here avoids dividing by a zero span.
    if (span <= 0.0f) {
        *h = 0.0f;
        return;
    }
    float hue;
    if (high == r) {
        // std::fmod keeps the sign, so reds leaning to blue come out negative and are lifted by
        // 360 at the end: (1, 0, 0.5) gives -30, then 330.
        hue = 60.0f * std::fmod((g - b) / span, 6.0f);
    } else if (high == g) {
        hue = 60.0f * ((b - r) / span + 2.0f);
    } else {
        hue = 60.0f * ((r - g) / span + 4.0f);
    }
    *h = hue < 0.0f ? hue + 360.0f : hue;
}

// The strongest channel gets c, the middle one x and the weakest 0, then m lifts all three to the
// wanted value. For hue 30 at full saturation and value, sector is 0.5 and x is 0.5, giving (1,
// 0.5, 0).
void FromHsv(float h, float s, float v, float* r, float* g, float* b) {
    const float c = v * s;
    const float sector = std::fmod(h / 60.0f, 6.0f);
    const float x = c * (1.0f - std::fabs(std::fmod(sector, 2.0f) - 1.0f));
    const float m = v - c;
    float rr = 0.0f;
    float gg = 0.0f;
    float bb = 0.0f;
    switch (std::clamp(static_cast<int>(sector), 0, 5)) {
        case 0:
            rr = c, gg = x;
            break;
        case 1:
            rr = x, gg = c;
            break;
        case 2:
            gg = c, bb = x;
            break;
        case 3:
            gg = x, bb = c;
            break;
        case 4:
            rr = x, bb = c;
            break;
        default:
            rr = c, bb = x;
            break;
    }
    *r = rr + m;
    *g = gg + m;
    *b = bb + m;
}

// A source equal to the reference comes out as the chosen colour; other sources keep their offset
// from the reference as a lighter, darker or shifted shade.
Rgb Recolor(Rgb source, Rgb reference, Rgb chosen) {
    const auto unit = [](Rgb c, float out[3]) {
        out[0] = c.r / 255.0f;
        out[1] = c.g / 255.0f;
        out[2] = c.b / 255.0f;
    };
    float s[3], r[3], c[3];
    unit(source, s);
    unit(reference, r);
    unit(chosen, c);
    float hs, ss, vs, hr, sr, vr, hc, sc, vc;
    ToHsv(s[0], s[1], s[2], &hs, &ss, &vs);
    ToHsv(r[0], r[1], r[2], &hr, &sr, &vr);
    ToHsv(c[0], c[1], c[2], &hc, &sc, &vc);

    const float d = Wrap180(hs - hr);
    const float e = Wrap180(hc - hr);
    // Falls from 1 when the chosen hue equals the reference hue to 0 at 45 degrees or more away.
    const float w = std::clamp(1.0f - std::fabs(e) / kHueSpan, 0.0f, 1.0f);
    // Near the reference hue the source's own hue offset is kept whole; far from it the offset is
    // limited to 45 degrees and squeezed to at most 8. With w at 0, an offset of 20 becomes about
    // 3.6.
    float hue = hc + w * d + (1.0f - w) * std::clamp(d, -kHueSpan, kHueSpan) * kSqueezedHue / kHueSpan;
    hue = std::fmod(hue, 360.0f);
    if (hue < 0.0f) {
        hue += 360.0f;
    }
    // Scales by the source's saturation relative to the reference; a nearly grey reference would
    // make the division meaningless, so the chosen saturation is used as it is.
    const float saturation = std::clamp(sr > 0.001f ? sc * ss / sr : sc, 0.0f, 1.0f);
    float out[3];
    FromHsv(hue, saturation, vc, &out[0], &out[1], &out[2]);

    const float lum = Luminance(out[0], out[1], out[2]);
    const float lumReference = Luminance(r[0], r[1], r[2]);
    // A black result, as from a chosen black, has no luminance to scale and stays black.
    if (lum > 0.001f && lumReference > 0.0f) {
        const float target = Luminance(c[0], c[1], c[2]) * Luminance(s[0], s[1], s[2]) / lumReference;
        for (float& channel : out) {
            channel *= target / lum;
        }
        // Dividing by the highest channel keeps the hue but loses brightness, which a blend toward
        // white restores. With target 0.6 and lum2 0.2, t is 0.5 and the luminance is 0.6 again.
        const float highest = std::max({ out[0], out[1], out[2] });
        if (highest > 1.0f) {
            for (float& channel : out) {
                channel /= highest;
            }
            const float lum2 = Luminance(out[0], out[1], out[2]);
            if (lum2 < 1.0f) {
                const float t = std::clamp((target - lum2) / (1.0f - lum2), 0.0f, 1.0f);
                for (float& channel : out) {
                    channel += (1.0f - channel) * t;
                }
            }
        }
    }
    return { ToByte(out[0]), ToByte(out[1]), ToByte(out[2]) };
}

bool PaletteColorMatches(Rgb colour, const PartRule& rule) {
    float h, s, v;
    ToHsv(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, &h, &s, &v);
    // ToHsv reports hue 0 for greys, which lies inside the ranges that begin at 0; the saturation
    // tests keep greys out.
    return s > 0.0f && s >= rule.minSaturation && h >= rule.hueMin && h <= rule.hueMax;
}

uint16_t RecolorPaletteEntry(uint16_t entry, const PartRule& rule, Rgb chosen) {
    const auto expand = [](uint32_t five) { return static_cast<uint8_t>(five * 255 / 31); };
    const Rgb colour = { expand((entry >> 11) & 31), expand((entry >> 6) & 31), expand((entry >> 1) & 31) };
    // Returning the entry itself spares colours outside the part the trip through 8 bits and back,
    // whose truncation can change them.
    if (!PaletteColorMatches(colour, rule)) {
        return entry;
    }
    const Rgb recoloured = Recolor(colour, rule.reference, chosen);
    const auto pack = [](uint8_t eight) { return static_cast<uint16_t>(eight * 31 / 255); };
    return static_cast<uint16_t>(pack(recoloured.r) << 11 | pack(recoloured.g) << 6 | pack(recoloured.b) << 1 |
                                 (entry & 1));
}

} // namespace PlayerColorMath
