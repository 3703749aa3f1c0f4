#pragma once
// What the texture commands leave in the display-processor state: the pending texture
// image, the eight tile descriptors, the two texture-memory slots, the palette banks
// and the ring of recent texture-memory loads. No texel is copied into texture
// memory: a load records where its bytes lie so that the import can read them there.
#include <cstdint>
#include <memory>

namespace Yarro {

class Texture;

// Format codes of tiles and images.
constexpr uint8_t G_IM_FMT_RGBA = 0;
constexpr uint8_t G_IM_FMT_YUV = 1;
constexpr uint8_t G_IM_FMT_CI = 2;
constexpr uint8_t G_IM_FMT_IA = 3;
constexpr uint8_t G_IM_FMT_I = 4;
// Size codes.
constexpr uint8_t G_IM_SIZ_4b = 0;
constexpr uint8_t G_IM_SIZ_8b = 1;
constexpr uint8_t G_IM_SIZ_16b = 2;
constexpr uint8_t G_IM_SIZ_32b = 3;
// Clamp and mirror bits of a tile.
constexpr uint8_t G_TX_MIRROR = 1;
constexpr uint8_t G_TX_CLAMP = 2;

constexpr int kTileCount = 8;
constexpr int kTmemSlotCount = 2;
constexpr int kTmemLoadRecordCount = 32;
// Texture memory in 64-bit words; palettes live from kTmemPaletteWord on.
constexpr uint32_t kTmemWords = 512;
constexpr uint32_t kTmemPaletteWord = 256;
constexpr uint32_t kPaletteBankBytes = 256;

// What a texture resource tells about its image; the default for an image in memory.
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

// The image the next load reads from (G_SETTIMG and its variants).
struct PendingTextureImage {
    const uint8_t* Address = nullptr;
    uint8_t Size = 0;
    uint32_t Width = 0;
    // The texture resource's flags (TEX_FLAG_LOAD_AS_RAW, TEX_FLAG_LOAD_AS_IMG); 0 in memory.
    uint32_t Flags = 0;
    TextureImageInfo Info;
};

struct TileDescriptor {
    uint8_t Format = 0;
    uint8_t Size = 0;
    uint8_t ClampS = 0;
    uint8_t ClampT = 0;
    uint8_t MaskS = 0;
    uint8_t MaskT = 0;
    uint8_t ShiftS = 0;
    uint8_t ShiftT = 0;
    // Quarter texels, kept as floats of the fixed-point values.
    float Uls = 0.0f;
    float Ult = 0.0f;
    float Lrs = 0.0f;
    float Lrt = 0.0f;
    uint16_t Tmem = 0;
    uint32_t LineSize = 0;
    uint8_t Palette = 0;
    // The TMEM slot the tile reads: 0 when Tmem is 0, else 1.
    uint8_t Slot = 0;
};

// What the last load into a texture-memory slot left.
struct TmemSlot {
    const uint8_t* Address = nullptr;
    uint32_t UnscaledSize = 0;
    uint32_t Size = 0;
    uint32_t ImageLineSize = 0;
    uint32_t LineSize = 0;
    uint32_t Flags = 0;
    TextureImageInfo Info;
    // The texture has a blended-texture entry, and that entry a replacement image.
    bool Masked = false;
    bool Blended = false;
};

struct TmemLoadRecord {
    uint16_t Tmem = 0;
    uint16_t Words = 0;
    // Null: the record is unused.
    const uint8_t* Address = nullptr;
    // Clamped to the end of the texture resource the bytes came from.
    uint32_t Bytes = 0;
    bool WholeLines = false;
    bool Scaled = false;
};

// The texture part of the display-processor state (QdpState derives from it).
struct TextureLoadState {
    PendingTextureImage TextureImage;
    TileDescriptor Tiles[kTileCount];
    TmemSlot TmemSlots[kTmemSlotCount];
    // 256 bytes each: 128 big-endian RGBA 5-5-5-1 entries; bank 0 is the lower half of
    // the palette area. Null until a palette load.
    const uint8_t* PaletteBank[2] = { nullptr, nullptr };
    // The memory each bank was loaded from.
    const uint8_t* PaletteSource[2] = { nullptr, nullptr };
    uint8_t PaletteBuffer[2][kPaletteBankBytes] = {};
    TmemLoadRecord TmemLoads[kTmemLoadRecordCount];
    uint8_t NextTmemLoad = 0;
};

// Bytes per texel of a size code, times two (4-bit texels are half a byte).
constexpr uint32_t TexelHalfBytes(uint8_t size) {
    return size == G_IM_SIZ_4b ? 1 : size == G_IM_SIZ_8b ? 2 : size == G_IM_SIZ_16b ? 4 : 8;
}

} // namespace Yarro
