// The pause menu's picture titles: on a world page the world's name is a picture
// (sprite asset 5632 + page) that grows in over ten frames. A 32-bit title takes the
// colours of a font texture, the pause font on the current world's page and the map's
// font elsewhere, in a copy of its own; a copy let go of is retired, not freed, since
// display lists already sent may still name its texels.
#include "port/Patches/SpritePatches.h"

#include "core1/screen.h"
#include "core2/font/print.h"
#include "core2/gc/pausemenu.h"
#include "core2/map/world_reset.h"
#include "core2/model/assetfetch.h"
#include "core2/sprite/spritedraw.h"
#include "port/RetiredTextures.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kLastPage = 11;
constexpr int32_t kTitleAssetBase = 5632;
constexpr int32_t kPauseFontTexture = 1767;
constexpr int32_t kDefaultFontTexture = 1800;
constexpr int32_t kDefaultFontStandIn = 5644;
constexpr int32_t kGrowthStep = 10;
constexpr int32_t kFullGrowth = 100;
constexpr float kWidestShare = 0.92f;

constexpr uint16_t kFormatRgba16 = 0x0400;
constexpr uint16_t kFormatRgba32 = 0x0800;
constexpr size_t kSpriteHeaderBytes = 16;
constexpr size_t kFrameHeaderBytes = 20;
constexpr size_t kChunkHeaderBytes = 8;
constexpr size_t kRgba32Bytes = 4;
// Bounds of what a title copy reads: frames, chunks per frame and texels per chunk.
constexpr int32_t kMaxFrames = 64;
constexpr int32_t kMaxChunks = 1024;
constexpr int32_t kMaxChunkTexels = 1 << 20;

struct WorldTitle {
    int32_t page = -1;
    const void* sprite = nullptr;
    // The recoloured copy the sprite points into, when one was made.
    std::shared_ptr<const void> copy;
    std::vector<const void*> copyTexels;
    int32_t growth = 0;
};

WorldTitle sTitle;

int16_t Read16(const uint8_t* at) {
    int16_t value;
    std::memcpy(&value, at, sizeof(value));
    return value;
}

uint16_t FormatOf(const void* sprite) {
    uint16_t format;
    std::memcpy(&format, static_cast<const uint8_t*>(sprite) + 2, sizeof(format));
    return format;
}

uintptr_t AlignUp8(uintptr_t at) {
    return (at + 7) & ~uintptr_t { 7 };
}

const uint8_t* ChunkTexels(const uint8_t* chunk) {
    return reinterpret_cast<const uint8_t*>(AlignUp8(reinterpret_cast<uintptr_t>(chunk + kChunkHeaderBytes)));
}

int32_t ChunkTexelCount(const uint8_t* chunk) {
    const int32_t width = std::max<int16_t>(Read16(chunk + 4), 0);
    const int32_t height = std::max<int16_t>(Read16(chunk + 6), 0);
    return width * height;
}

// A font texture: the first chunk of frame 0 of a 16-bit colour sprite.
struct FontTexture {
    int32_t width = 0;
    int32_t height = 0;
    const uint8_t* texels = nullptr;
};

FontTexture FontTextureOf(const void* sprite) {
    const auto* frame = sprite != nullptr ? static_cast<const uint8_t*>(sprite_get_frame(sprite, 0)) : nullptr;
    if (frame == nullptr || FormatOf(sprite) != kFormatRgba16 || Read16(frame + 8) <= 0) {
        return {};
    }
    const uint8_t* chunk = frame + kFrameHeaderBytes;
    return { Read16(chunk + 4), Read16(chunk + 6), ChunkTexels(chunk) };
}

const void* LoadFont(int32_t texture) {
    if (texture == kDefaultFontTexture) {
        if (const void* standIn = asset_fetch(kDefaultFontStandIn)) {
            return standIn;
        }
    }
    return asset_fetch(texture);
}

// Each pixel takes the font texel over it (the texture centred at half scale on the
// chunk, clamped at its edges), scaled by the pixel's blue byte in steps of 31.
void Recolour(uint8_t* chunk, uint8_t* texels, const FontTexture& font) {
    const int32_t x = Read16(chunk);
    const int32_t y = Read16(chunk + 2);
    const int32_t width = std::max<int16_t>(Read16(chunk + 4), 0);
    const int32_t height = std::max<int16_t>(Read16(chunk + 6), 0);
    for (int32_t row = 0; row < height; row++) {
        const int32_t fontRow = std::max(std::min(y + row, font.height - 1), 0);
        for (int32_t column = 0; column < width; column++) {
            const int32_t fontColumn =
                std::clamp((font.width - width / 2) / 2 + (x + column) / 2, 0, font.width - 1);
            const uint8_t* texel = font.texels + 2 * (static_cast<size_t>(fontRow) * font.width + fontColumn);
            const uint32_t colour = static_cast<uint32_t>(texel[0]) << 8 | texel[1];
            uint8_t* pixel = texels + kRgba32Bytes * (static_cast<size_t>(row) * width + column);
            const uint32_t k = pixel[2] / 31u;
            pixel[0] = static_cast<uint8_t>(k * (colour >> 11));
            pixel[1] = static_cast<uint8_t>(k * ((colour >> 6) & 31));
            pixel[2] = static_cast<uint8_t>(k * ((colour >> 1) & 31));
        }
    }
}

// A recoloured copy of a 32-bit sprite, laid out as the sprite draw reads it: the
// header, the frame table, then each frame's header and chunks. False when the sprite
// is out of the copy's bounds.
bool RecolouredCopy(const void* sprite, const FontTexture& font, WorldTitle& title) {
    const int32_t frames = sprite_frame_count(sprite);
    if (frames <= 0 || frames > kMaxFrames) {
        return false;
    }
    size_t bytes = kSpriteHeaderBytes + sizeof(void*) * static_cast<size_t>(frames);
    for (int32_t f = 0; f < frames; f++) {
        const auto* frame = static_cast<const uint8_t*>(sprite_get_frame(sprite, f));
        const int32_t chunks = frame != nullptr ? Read16(frame + 8) : 0;
        if (frame == nullptr || chunks < 0 || chunks > kMaxChunks) {
            return false;
        }
        bytes = AlignUp8(bytes) + kFrameHeaderBytes;
        const uint8_t* chunk = frame + kFrameHeaderBytes;
        for (int32_t c = 0; c < chunks; c++) {
            const int32_t texels = ChunkTexelCount(chunk);
            if (texels > kMaxChunkTexels) {
                return false;
            }
            bytes = AlignUp8(bytes + kChunkHeaderBytes) + kRgba32Bytes * static_cast<size_t>(texels);
            chunk = ChunkTexels(chunk) + kRgba32Bytes * static_cast<size_t>(texels);
        }
    }
    const size_t words = (bytes + 7) / 8;
    auto* block = new uint64_t[words]();
    std::shared_ptr<const void> copy(block, [](const void* p) { delete[] static_cast<const uint64_t*>(p); });
    auto* base = reinterpret_cast<uint8_t*>(block);
    std::memcpy(base, sprite, kSpriteHeaderBytes);
    uint8_t* at = base + kSpriteHeaderBytes + sizeof(void*) * static_cast<size_t>(frames);
    std::vector<const void*> copyTexels;
    for (int32_t f = 0; f < frames; f++) {
        const auto* frame = static_cast<const uint8_t*>(sprite_get_frame(sprite, f));
        at = reinterpret_cast<uint8_t*>(AlignUp8(reinterpret_cast<uintptr_t>(at)));
        void* frameCopy = at;
        std::memcpy(base + kSpriteHeaderBytes + sizeof(void*) * static_cast<size_t>(f), &frameCopy, sizeof(void*));
        std::memcpy(at, frame, kFrameHeaderBytes);
        at += kFrameHeaderBytes;
        const uint8_t* chunk = frame + kFrameHeaderBytes;
        for (int32_t c = 0; c < Read16(frame + 8); c++) {
            const size_t texelBytes = kRgba32Bytes * static_cast<size_t>(ChunkTexelCount(chunk));
            uint8_t* chunkCopy = at;
            std::memcpy(chunkCopy, chunk, kChunkHeaderBytes);
            auto* texels = const_cast<uint8_t*>(ChunkTexels(chunkCopy));
            std::memcpy(texels, ChunkTexels(chunk), texelBytes);
            Recolour(chunkCopy, texels, font);
            copyTexels.push_back(texels);
            at = texels + texelBytes;
            chunk = ChunkTexels(chunk) + texelBytes;
        }
    }
    title.sprite = base;
    title.copy = std::move(copy);
    title.copyTexels = std::move(copyTexels);
    return true;
}

void Drop() {
    if (sTitle.copy != nullptr && sTitle.copyTexels.empty()) {
        RetiredTextures_Keep(sTitle.copy, nullptr);
    }
    for (const void* texels : sTitle.copyTexels) {
        RetiredTextures_Keep(sTitle.copy, texels);
    }
    sTitle = WorldTitle {};
}

void Build(int32_t page) {
    const void* sprite = asset_fetch(kTitleAssetBase + page);
    if (sprite == nullptr) {
        return;
    }
    sTitle.sprite = sprite;
    if (FormatOf(sprite) != kFormatRgba32) {
        return;
    }
    const bool currentWorld = page != 0 && pausemenu_world_index(map_current_level()) == page;
    const FontTexture font = FontTextureOf(LoadFont(currentWorld ? kPauseFontTexture : font_map_texture_id()));
    if (font.texels != nullptr && font.width > 0 && font.height > 0) {
        RecolouredCopy(sprite, font, sTitle);
    }
}

} // namespace

bool SpritePatches_AdvanceWorldTitle(int32_t page) {
    if (page > kLastPage) {
        page = -1;
    }
    if (page != sTitle.page) {
        Drop();
        sTitle.page = page;
        if (page >= 0) {
            Build(page);
        }
    }
    if (sTitle.growth != kFullGrowth) {
        sTitle.growth = std::min(sTitle.growth + kGrowthStep, kFullGrowth);
    }
    return sTitle.sprite != nullptr;
}

const void* SpritePatches_GetWorldTitle(float centreY, float* x, float* y, float* width, float* height) {
    const auto* frame = sTitle.sprite != nullptr ? static_cast<const uint8_t*>(sprite_get_frame(sTitle.sprite, 0))
                                                 : nullptr;
    if (frame == nullptr) {
        return nullptr;
    }
    const float screen = static_cast<float>(screen_width());
    float w = static_cast<float>(Read16(frame + 4)) * static_cast<float>(sTitle.growth) / kFullGrowth;
    float h = static_cast<float>(Read16(frame + 6)) * static_cast<float>(sTitle.growth) / kFullGrowth;
    if (w > kWidestShare * screen) {
        h *= kWidestShare * screen / w;
        w = kWidestShare * screen;
    }
    *x = screen / 2.0f - w / 2.0f;
    *y = centreY - h / 2.0f;
    *width = w;
    *height = h;
    return sTitle.sprite;
}

void SpritePatches_ResetWorldTitle(void) {
    Drop();
}
