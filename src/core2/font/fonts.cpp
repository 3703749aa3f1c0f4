// The game's fonts: sprite assets whose frames are the glyphs, their glyph tables
// (32-bit colour fonts recoloured by the map's colour texture), the large font's
// character map and kerning, and the large letters loaded on demand.
#include "core2/model/assetfetch.h"
#include "core2/font/font_internal.h"
#include "core2/map/gsworld.h"
#include "core2/sprite/spritedraw.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/Resource/Alt/AltBoldFont.h"
#include "port/RetiredTextures.h"
#include "port/ResourceHelpers.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace {

// Loads font sprites into slots, makes a glyph record of each frame, and answers the lookups and
// width sums that printing needs. Glyphs of 32-bit fonts are copied and recoloured by the map's
// texture; other kinds point straight into the sprite. The slots, character map, current texture
// and drawing state are shared, and the drawing mode decides which slot a lookup reads. Large
// letters are loaded by the first lookup that needs them and dropped after some ticks without use.
// font_init must run before characters are looked up, since it fills the map.
constexpr const char* kSource = "src/core2/font/print";
constexpr int32_t kLetterBuiltLine = 354;
constexpr int32_t kResetLine = 416;
constexpr int32_t kResolveSlotLine = 539;

constexpr int32_t kSmallFontAsset = 1771;
constexpr int32_t kLargeFontAsset = 1773;
constexpr int32_t kExtendedFontAsset = 1770;
constexpr int32_t kLettersAsset = 1772;
constexpr int32_t kDefaultColourTexture = 1800;
// Large-font indices above this are letters and signs, drawn from the large letters.
constexpr int32_t kLastDigitIndex = 9;
constexpr int32_t kLettersLifetime = 5;
constexpr uint8_t kNoIndex = 255;

// A character's place here is its large-font index: '9' is 9, ':' is 10 and 'A' is 11. The order
// must match the frames of the sprites.
constexpr char kLargeCharacters[] = "0123456789:ABCDEFGHIJKLMNOPQRSTUVWXYZ@%?()<>\".;-!/'";

constexpr size_t kFrameHeaderBytes = 20;
constexpr size_t kFrameChunkCount = 8;
constexpr size_t kChunkHeaderBytes = 8;
constexpr size_t kRgba32Bytes = 4;
// A colour texture is a 16-bit colour sprite.
constexpr int32_t kColourTextureKind = 0x0400;

constexpr KerningPair kKerning[] = {
    { 'A', 'V', -3, 0 }, { 'W', 'A', -3, 0 },  { 'V', 'A', -3, 0 }, { 'Y', 'A', -2, 0 }, { 'M', 'O', -1, 0 },
    { 'D', 'A', -1, 0 }, { 'R', 'O', -2, 0 },  { 'T', 'A', -2, 0 }, { 'S', 'T', -1, 0 }, { 'A', 'M', -1, 0 },
    { 'C', 'O', -1, 0 }, { 'O', 'V', -1, 0 },  { 'L', 'O', -1, 0 }, { 'M', 'U', -1, 0 }, { 'U', 'M', -1, 0 },
    { 'M', 'A', -2, 0 }, { 'M', '0', -1, 0 },  { 'N', 'S', 1, 0 },  { 'H', 'I', 1, 0 },  { 'I', 'P', 1, 0 },
    { 'I', '\'', 2, 0 }, { 'A', '\'', -1, 0 }, { 'N', '\'', 3, 0 }, { 'E', 'E', 0, -1 }, { 'Z', 'E', 0, 1 },
};

// Maps coloured by a texture of their own; every other map takes the default.
struct MapTextureRange {
    int32_t first;
    int32_t last;
    int32_t texture;
};
// Both ends belong to a range: map 42 falls in 40 to 46 and takes 1775, while map 39 is in none
// and takes 1800.
constexpr MapTextureRange kMapTextures[] = {
    { 1, 1, 1776 },   { 5, 5, 1776 },   { 7, 7, 1776 },   { 10, 10, 1776 }, { 18, 18, 1776 },  { 51, 51, 1776 },
    { 2, 2, 1775 },   { 12, 12, 1775 }, { 14, 14, 1775 }, { 27, 27, 1775 }, { 40, 46, 1775 },  { 3, 4, 1774 },
    { 6, 6, 1774 },   { 8, 9, 1774 },   { 11, 11, 1774 }, { 13, 13, 1774 }, { 15, 17, 1774 },  { 19, 26, 1774 },
    { 33, 38, 1774 }, { 47, 50, 1774 }, { 52, 63, 1774 }, { 65, 92, 1774 }, { 94, 104, 1774 },
};

// Glyph records point into the sprite or into the copies, so they must be cleared or rebuilt when
// either goes.
struct Font {
    void* sprite = nullptr;
    int32_t kind = 0;
    // One record per frame and a last empty one.
    std::vector<FontGlyph> glyphs;
    // The recoloured copies of a 32-bit colour font's glyphs, on 8-byte boundaries.
    // Display lists name their texels: a copy let go of is retired, not freed.
    std::vector<std::unique_ptr<uint64_t[]>> copies;
};

struct Fonts {
    std::array<Font, FONT_SLOTS> slots;
    std::array<uint8_t, 128> characterMap {};
    // Remembered so that letters loaded later take the same colours as the rest.
    int32_t mapTexture = kDefaultColourTexture;
    int32_t lettersLifetime = 0;
    FontDrawState draw;
};

Fonts sFonts;

// An address already on a boundary stays as it is; 20 becomes 24.
const uint8_t* AlignUp8(const uint8_t* at) {
    return reinterpret_cast<const uint8_t*>((reinterpret_cast<uintptr_t>(at) + 7) & ~uintptr_t { 7 });
}

int16_t Read16(const uint8_t* at) {
    int16_t value;
    std::memcpy(&value, at, sizeof(value));
    return value;
}

// The first chunk of a sprite frame as the port lays the frame out: the 20-byte frame
// header, the palette of colour-indexed formats on the next 8-byte boundary, then the
// chunks. Null for a frame without chunks.
const uint8_t* FirstChunk(const void* frame, int32_t kind, const uint8_t** palette) {
    *palette = nullptr;
    const auto* at = static_cast<const uint8_t*>(frame);
    if (at == nullptr || Read16(at + kFrameChunkCount) <= 0) {
        return nullptr;
    }
    const uint8_t* cursor = at + kFrameHeaderBytes;
    if (kind == FONT_IMAGE_CI8) {
        *palette = AlignUp8(cursor);
        // The palette holds 256 two-byte entries. Counted from an aligned frame, it starts at byte
        // 24 and the chunk follows at 536.
        cursor = *palette + 256 * sizeof(uint16_t);
    }
    // For the other kinds the chunk header sits at byte 20 of the frame, and font_glyph_texels
    // rounds up from its end to texels at 32.
    return cursor;
}

int32_t SpriteKind(const void* sprite) {
    uint16_t format;
    std::memcpy(&format, static_cast<const uint8_t*>(sprite) + 2, sizeof(format));
    return format;
}

// The colour texture's first chunk: its size and big-endian 5-5-5-1 texels.
struct ColourTexture {
    const void* chunk = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    const uint8_t* texels = nullptr;
};

ColourTexture ColourTextureOf(const void* sprite) {
    const uint8_t* palette = nullptr;
    const uint8_t* chunk =
        sprite != nullptr ? FirstChunk(sprite_get_frame(sprite, 0), SpriteKind(sprite), &palette) : nullptr;
    // An empty result makes RecolouredCopy keep the glyph's own colours.
    if (chunk == nullptr || SpriteKind(sprite) != kColourTextureKind) {
        return {};
    }
    const FontGlyph view { chunk, nullptr };
    return { chunk, font_glyph_width(view), font_glyph_height(view), font_glyph_texels(view) };
}

// A copy of a 32-bit glyph whose red, green and blue take the colour texture's texel
// over the same pixel (the texture centred on the glyph, clamped at its edges),
// scaled by the glyph's blue byte in steps of 31.
const void* RecolouredCopy(Font& font, const FontGlyph& source, const ColourTexture& texture) {
    const int32_t width = std::max<int16_t>(font_glyph_width(source), 0);
    const int32_t height = std::max<int16_t>(font_glyph_height(source), 0);
    const size_t texelBytes = static_cast<size_t>(width) * static_cast<size_t>(height) * kRgba32Bytes;
    // Rounded up to whole 8-byte words: a 3 by 1 glyph needs 20 bytes and gets 24. The word type
    // also aligns the buffer, so the copy's texels begin right after its header, where
    // font_glyph_texels looks for them.
    auto copy = std::make_unique<uint64_t[]>((kChunkHeaderBytes + texelBytes + 7) / 8);
    auto* bytes = reinterpret_cast<uint8_t*>(copy.get());
    std::memcpy(bytes, source.image, kChunkHeaderBytes);
    std::memcpy(bytes + kChunkHeaderBytes, font_glyph_texels(source), texelBytes);
    if (texture.texels != nullptr && texture.width > 0 && texture.height > 0) {
        for (int32_t i = 0; i < height; i++) {
            // A glyph of 16 rows under a texture of 32 starts at texture row 8. When the glyph is
            // the larger one, the offset is negative and the clamp repeats the edge texels.
            const int32_t row = std::clamp(i + (texture.height - height) / 2, 0, texture.height - 1);
            for (int32_t j = 0; j < width; j++) {
                const int32_t column = std::clamp(j + (texture.width - width) / 2, 0, texture.width - 1);
                const uint8_t* texel = texture.texels + 2 * (static_cast<size_t>(row) * texture.width + column);
                const uint32_t colour = static_cast<uint32_t>(texel[0]) << 8 | texel[1];
                uint8_t* pixel = bytes + kChunkHeaderBytes + kRgba32Bytes * (static_cast<size_t>(i) * width + j);
                // Must be read before pixel[2] is overwritten below. Blue 255 gives k = 8, so a
                // full channel of 31 becomes 248 and fits its byte; blue under 31 gives black.
                // Alpha is left alone.
                const uint32_t k = pixel[2] / 31u;
                pixel[0] = static_cast<uint8_t>(k * (colour >> 11));
                pixel[1] = static_cast<uint8_t>(k * ((colour >> 6) & 31));
                pixel[2] = static_cast<uint8_t>(k * ((colour >> 1) & 31));
            }
        }
    }
    font.copies.push_back(std::move(copy));
    return bytes;
}

// Hands the glyph copies over to be freed once no frame in flight can draw them.
void RetireCopies(Font& font) {
    for (std::unique_ptr<uint64_t[]>& copy : font.copies) {
        // Taken before the move, which leaves copy empty.
        const void* texels = font_glyph_texels(FontGlyph { copy.get(), nullptr });
        RetiredTextures_Keep(std::shared_ptr<const void>(std::move(copy)), texels);
    }
    font.copies.clear();
}

void BuildGlyphs(Font& font, const void* colourSprite) {
    // The records go first, as they may point into the copies retired next.
    font.glyphs.clear();
    RetireCopies(font);
    if (font.sprite == nullptr) {
        return;
    }
    font.kind = SpriteKind(font.sprite);
    const int32_t frames = std::max(sprite_frame_count(font.sprite), 0);
    font.glyphs.assign(static_cast<size_t>(frames) + 1, FontGlyph {});
    const ColourTexture texture = ColourTextureOf(colourSprite);
    for (int32_t i = 0; i < frames; i++) {
        const uint8_t* palette = nullptr;
        const uint8_t* chunk = FirstChunk(sprite_get_frame(font.sprite, i), font.kind, &palette);
        // A frame without chunks keeps its empty record, so glyph numbers still equal frame
        // numbers.
        if (chunk == nullptr) {
            continue;
        }
        FontGlyph& glyph = font.glyphs[static_cast<size_t>(i)];
        glyph = { chunk, palette };
        if (font.kind == FONT_IMAGE_RGBA32) {
            glyph.image = RecolouredCopy(font, glyph, texture);
            BoldFontLetterBuiltArgs args = {};
            args.glyph = glyph.image;
            args.frame = chunk;
            args.chunk = texture.chunk;
            // Raised after recolouring, so listeners get the finished copy along with the chunk it
            // came from and the colour chunk.
            EventSystemCallEvent(PortEventIds::OnBoldFontLetterBuilt, &args, kSource, kLetterBuiltLine, "src/core2/font/print:354");
        }
    }
}

void FreeFont(Font& font) {
    // Must come before the reset, which would free the copies at once while display lists may
    // still name them.
    RetireCopies(font);
    font = Font {};
}

// The slot is used unchecked, so callers must pass a valid one; SlotAt is the checked way in.
void LoadFont(int32_t slot, int32_t asset, const void* colourSprite) {
    Font& font = sFonts.slots[static_cast<size_t>(slot)];
    font.sprite = asset_fetch(asset);
    BuildGlyphs(font, colourSprite);
}

Font* SlotAt(int32_t slot) {
    return slot >= 0 && slot < FONT_SLOTS ? &sFonts.slots[static_cast<size_t>(slot)] : nullptr;
}

// With three frames the table has four records: index 2 passes and 3 is refused. An empty table
// refuses every index, and a frame without an image also gives null.
const FontGlyph* GlyphOf(const Font& font, int32_t index) {
    // The table's last record is the empty one.
    if (index < 0 || static_cast<size_t>(index) + 1 >= font.glyphs.size()) {
        return nullptr;
    }
    const FontGlyph& glyph = font.glyphs[static_cast<size_t>(index)];
    return glyph.image != nullptr ? &glyph : nullptr;
}

void RaiseReset() {
    BoldFontResetArgs args = {};
    EventSystemCallEvent(PortEventIds::OnBoldFontReset, &args, kSource, kResetLine, "src/core2/font/print:416");
}

// Rebuilds the large font, and the large letters when loaded, with a colour texture.
void RebuildLarge(int32_t texture) {
    RaiseReset();
    const void* colour = asset_fetch(texture);
    LoadFont(FONT_LARGE, kLargeFontAsset, colour);
    // Letters not loaded now need no work here, because font_glyph_get loads them later with the
    // mapTexture set below.
    if (sFonts.slots[FONT_LETTERS].sprite != nullptr) {
        LoadFont(FONT_LETTERS, kLettersAsset, colour);
    }
    sFonts.mapTexture = texture;
}

} // namespace

FontDrawState& font_draw_state() {
    return sFonts.draw;
}

const KerningPair* font_kerning_find(uint8_t previous, uint8_t character) {
    for (const KerningPair& pair : kKerning) {
        if (pair.previous == previous && pair.character == character) {
            return &pair;
        }
    }
    return nullptr;
}

bool font_language_pack_active() {
    return ResourceHelpers_IsLanguageOverrideActive();
}

int32_t font_map_texture_for(int32_t map) {
    for (const MapTextureRange& range : kMapTextures) {
        if (map >= range.first && map <= range.last) {
            return range.texture;
        }
    }
    return kDefaultColourTexture;
}

int32_t font_map_texture_id(void) {
    return sFonts.mapTexture;
}

uint8_t font_char_index(uint8_t character) {
    return character < sFonts.characterMap.size() ? sFonts.characterMap[character] : kNoIndex;
}

void font_init(void) {
    sFonts.draw = FontDrawState {};
    const int32_t texture = font_map_texture_for(map_current_id());
    Font& colour = sFonts.slots[FONT_COLOUR];
    // This slot holds the texture only while the fonts are built; it is emptied further down.
    colour.sprite = asset_fetch(texture);
    LoadFont(FONT_SMALL, kSmallFontAsset, colour.sprite);
    LoadFont(FONT_LARGE, kLargeFontAsset, colour.sprite);
    AltBoldFont_PrepareMask();
    if (font_language_pack_active()) {
        LoadFont(FONT_EXTENDED, kExtendedFontAsset, colour.sprite);
    }
    font_print_buffer_clear();
    sFonts.characterMap.fill(kNoIndex);
    // Goes from the last character to the first, leaving out the ending null, so a character
    // listed twice would keep its lower index.
    for (size_t i = sizeof(kLargeCharacters) - 1; i-- > 0;) {
        sFonts.characterMap[static_cast<uint8_t>(kLargeCharacters[i])] = static_cast<uint8_t>(i);
    }
    FreeFont(colour);
    sFonts.mapTexture = texture;
}

void font_free_all(void) {
    for (Font& font : sFonts.slots) {
        FreeFont(font);
    }
    sFonts.lettersLifetime = 0;
    font_print_buffer_clear();
}

void font_load_for_map(void) {
    RebuildLarge(font_map_texture_for(map_current_id()));
    font_print_buffer_clear();
}

void font_load_pause_texture(int32_t texture) {
    RebuildLarge(texture);
}

void font_map_texture_tick(void) {
    if (sFonts.slots[FONT_LETTERS].sprite == nullptr) {
        return;
    }
    // A lookup sets the count to 5, so the fifth tick without another lookup frees the letters.
    if (--sFonts.lettersLifetime <= 0) {
        font_free_map_texture();
    }
}

// Lets go of the large letters. The number in mapTexture stays, so the next lookup can load them
// again in the same colours.
void font_free_map_texture(void) {
    FreeFont(sFonts.slots[FONT_LETTERS]);
    sFonts.lettersLifetime = 0;
}

void font_relocate(void) {}

bool font_slot_has_sprite(int32_t slot) {
    const Font* font = SlotAt(slot);
    return font != nullptr && font->sprite != nullptr;
}

void font_slot_set_sprite(int32_t slot, void* sprite) {
    if (Font* font = SlotAt(slot)) {
        font->sprite = sprite;
    }
}

// The sprite stays, so font_build_glyphs can make the table again.
void font_slot_free_glyphs(int32_t slot) {
    if (Font* font = SlotAt(slot)) {
        font->glyphs.clear();
        RetireCopies(*font);
    }
}

void font_build_glyphs(int32_t slot, int32_t texture) {
    if (Font* font = SlotAt(slot)) {
        BuildGlyphs(*font, asset_fetch(texture));
    }
}

// The returned record lives in the slot's table and holds good only until that slot is rebuilt or
// freed.
const FontGlyph* font_glyph_get(int32_t index, int32_t* kind) {
    const FontDrawState& draw = sFonts.draw;
    if (draw.mode == FONT_MODE_LARGE && index > kLastDigitIndex) {
        Font& letters = sFonts.slots[FONT_LETTERS];
        if (letters.sprite == nullptr) {
            LoadFont(FONT_LETTERS, kLettersAsset, asset_fetch(sFonts.mapTexture));
        }
        sFonts.lettersLifetime = kLettersLifetime;
        if (kind != nullptr) {
            *kind = letters.kind;
        }
        // The letters count from 0 again: ':' with index 10 is glyph 0, and 'A' with 11 is glyph
        // 1.
        return GlyphOf(letters, index - kLastDigitIndex - 1);
    }
    int32_t slot = draw.mode;
    ResolveBoldFontSlotArgs args = {};
    args.fontSlot = &slot;
    args.character = &index;
    // Listeners get pointers to the local slot and index and can change both, so the range check
    // comes after the call.
    EventSystemCallEvent(PortEventIds::ResolveBoldFontSlot, &args, kSource, kResolveSlotLine, "src/core2/font/print:539");
    const Font* font = slot >= 0 && slot < FONT_COLOUR ? SlotAt(slot) : nullptr;
    if (font == nullptr) {
        return nullptr;
    }
    if (kind != nullptr) {
        *kind = font->kind;
    }
    return GlyphOf(*font, index);
}

int32_t font_small_glyph_count() {
    return std::max(sprite_frame_count(sFonts.slots[FONT_SMALL].sprite), 0);
}

// Returns where the character is drawn and moves the accumulator to where the next one begins. It
// also records the character for kerning, so it must be called once per character, in order.
float font_text_width(uint8_t character, float* accumulator, float scale) {
    FontDrawState& draw = sFonts.draw;
    const float at = *accumulator;
    if (draw.mode != FONT_MODE_LARGE) {
        return at;
    }
    const int32_t fixedAdvance = kFontFixedAdvance[FONT_MODE_LARGE];
    if (character == ' ') {
        // At scale 1 a space moves on by 8.8, or by 12 with fixed spacing.
        const float advance = draw.fixedSpacing ? fixedAdvance : fixedAdvance * 0.8f;
        *accumulator += (advance - 4.0f) * scale;
        return at;
    }
    const uint8_t index = font_char_index(character);
    const FontGlyph* glyph = index != kNoIndex ? font_glyph_get(index, nullptr) : nullptr;
    // A character without a glyph takes no room and leaves previous as it was.
    if (glyph == nullptr) {
        return at;
    }
    const KerningPair* pair = font_kerning_find(draw.previous, character);
    const int32_t dx = pair != nullptr ? pair->dx : 0;
    const int32_t advance = draw.fixedSpacing ? fixedAdvance : font_glyph_width(*glyph);
    *accumulator += static_cast<float>(dx - 4 + advance) * scale;
    draw.previous = character;
    return at + static_cast<float>(dx) * scale;
}

float font_text_measure(const char* text, float scale) {
    FontDrawState& draw = sFonts.draw;
    // The whole state is saved because font_text_width writes previous; putting it back lets a
    // measurement run in the middle of printing. The current fixed-spacing setting still counts.
    const FontDrawState saved = draw;
    draw.mode = FONT_MODE_LARGE;
    draw.previous = 0;
    float width = 0.0f;
    for (const char* at = text; *at != '\0'; at++) {
        font_text_width(static_cast<uint8_t>(*at), &width, scale);
    }
    draw = saved;
    return width;
}
