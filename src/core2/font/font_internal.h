#pragma once
// What the font tables and the print buffer share: the drawing state that style
// commands change, the kerning table and the glyph record's fields.
#include "core2/font/print.h"

#include <cstdint>
#include <cstring>

struct FontDrawState {
    int32_t mode = FONT_MODE_SMALL;
    int32_t savedMode = FONT_MODE_SMALL;
    bool commandPending = false;
    // 0, or the glyph page (1 or 2) of the next byte.
    int32_t pagePrefix = 0;
    bool jitter = false;
    bool fixedSpacing = false;
    bool pointFilter = false;
    bool box = false;
    bool clip = false;
    bool gradient = false;
    // The previous large-font character, for kerning.
    uint8_t previous = 0;
    float firstOffset = 0.0f;
};

FontDrawState& font_draw_state();

struct KerningPair {
    uint8_t previous;
    uint8_t character;
    int8_t dx;
    int8_t dy;
};
// The pair's adjustment; null without one.
const KerningPair* font_kerning_find(uint8_t previous, uint8_t character);

// The advance of a glyph with fixed spacing, by mode.
constexpr int32_t kFontFixedAdvance[3] = { 8, 16, 16 };

// A language pack is active: the extended font is loaded and bytes 15, 253 and 54
// read differently.
bool font_language_pack_active();

// The small font's glyph count: its glyphs are the bytes from 33 on.
int32_t font_small_glyph_count();
// Frees every print request (the print buffer's own).
void font_print_buffer_clear();

// A glyph's size and texels (the image is a sprite chunk: x, y, width, height).
inline int16_t font_glyph_width(const FontGlyph& glyph) {
    int16_t value;
    std::memcpy(&value, static_cast<const uint8_t*>(glyph.image) + 4, sizeof(value));
    return value;
}
inline int16_t font_glyph_height(const FontGlyph& glyph) {
    int16_t value;
    std::memcpy(&value, static_cast<const uint8_t*>(glyph.image) + 6, sizeof(value));
    return value;
}
// Texels start at the first 8-byte boundary after the 8-byte header.
inline const uint8_t* font_glyph_texels(const FontGlyph& glyph) {
    const auto header = reinterpret_cast<uintptr_t>(glyph.image);
    return reinterpret_cast<const uint8_t*>((header + 8 + 7) & ~uintptr_t { 7 });
}
