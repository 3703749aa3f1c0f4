#pragma once
// The texture state of the display processor as the triangle code reads it: tile
// descriptors, the two texture-memory slots, load records and the texture cache's
// entries. Plain data; the texture stage fills it.
#include <cstdint>
#include <memory>
#include <utility>

namespace Yarro {

class Texture;

constexpr int kTileCount = 8;
constexpr int kTmemSlotCount = 2;
// Texture units: 0 and 1 the textures a combiner samples, 2 and 3 their masks, 4 and
// 5 their blended replacements.
constexpr int kTextureUnitCount = 6;

// Texel formats and sizes (the console's codes).
enum TextureFormat : uint8_t {
    G_IM_FMT_RGBA = 0,
    G_IM_FMT_YUV = 1,
    G_IM_FMT_CI = 2,
    G_IM_FMT_IA = 3,
    G_IM_FMT_I = 4,
};

enum TexelSize : uint8_t {
    G_IM_SIZ_4b = 0,
    G_IM_SIZ_8b = 1,
    G_IM_SIZ_16b = 2,
    G_IM_SIZ_32b = 3,
};

// Clamp/mirror bits of a tile axis.
constexpr uint8_t G_TX_MIRROR = 1;
constexpr uint8_t G_TX_CLAMP = 2;

// How a texture resource's image relates to the console texture it replaces.
struct TextureImageInfo {
    uint16_t Width = 0;
    uint16_t Height = 0;
    float LineScale = 1.0f;
    float RowScale = 1.0f;
    // Keeps the resource alive while its bytes are referenced.
    std::shared_ptr<Yarro::Texture> Texture;
    uint32_t Type = 0;

    bool IsScaled() const { return LineScale != 1.0f || RowScale != 1.0f; }
};

struct TileDescriptor {
    uint8_t Format;
    uint8_t Size;
    // G_TX_MIRROR and G_TX_CLAMP bits.
    uint8_t ClampS;
    uint8_t ClampT;
    // Wrap mask exponents; 0 for none.
    uint8_t MaskS;
    uint8_t MaskT;
    uint8_t ShiftS;
    uint8_t ShiftT;
    // Tile coordinates in 10.2 units (the integer value as a float, not divided by 4).
    float Uls;
    float Ult;
    float Lrs;
    float Lrt;
    // Texture-memory address in 64-bit words.
    uint16_t Tmem;
    // Bytes per tile line.
    uint32_t LineSize;
    uint8_t Palette;
    // Texture-memory slot: 0 when Tmem is 0, else 1.
    uint8_t Slot;
};

// What the last load into a texture-memory slot left.
struct TmemSlot {
    const uint8_t* Address = nullptr;
    // Bytes loaded as the command counts them, and after the image info's scales.
    uint32_t UnscaledSize = 0;
    uint32_t Size = 0;
    // Bytes from one image row to the next in the source, and per loaded row.
    uint32_t ImageLineSize = 0;
    uint32_t LineSize = 0;
    uint32_t Flags = 0;
    TextureImageInfo Info;
    // The loaded texture has a blended-texture entry, and that entry a replacement image.
    bool Masked = false;
    bool Blended = false;
};

// One load into texture memory.
struct TmemLoadRecord {
    uint16_t Tmem;
    uint16_t Words;
    // First source byte; null for an unused record.
    const uint8_t* Address;
    uint32_t Bytes;
    // The load copied whole image rows from the start of a row.
    bool WholeLines;
    bool Scaled;
};

// What identifies a converted texture.
struct TextureKey {
    const uint8_t* Address;
    const uint8_t* PaletteSources[2];
    uint8_t Format;
    uint8_t Size;
    uint8_t Palette;
    uint32_t Bytes;
    // Extra mip levels the texture was imported with.
    uint8_t MipLevels;

    bool operator==(const TextureKey&) const = default;
};

// A converted texture and the sampler state last set for it.
struct CachedTexture {
    uint32_t TextureId = 0;
    uint8_t SamplerClampS = 0;
    uint8_t SamplerClampT = 0;
    bool SamplerLinear = false;
};

using TextureCacheEntry = std::pair<const TextureKey, CachedTexture>;

} // namespace Yarro
