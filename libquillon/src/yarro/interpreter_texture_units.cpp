// Texture units of the triangle code: importing a unit's texture when it changed,
// the sizes that texture coordinates are normalised by, the choice between sampler
// and shader clamping, the sampler state, and the detection of mip-map levels.
#include "yarro/interpreter_texture_units.h"

#include "yarro/backends/gfx_rendering_api.h"
#include "yarro/interpreter.h"

#include <algorithm>
#include <cmath>

namespace Yarro {

namespace {

// Before a draw, PrepareTextureUnit brings one unit's textures and sampler up to date and returns
// the clamp bits that the shader has to take over, while DetectMipLevels walks the tiles after the
// base tile to count further levels. Both read the tiles, slots and load records that the texture
// commands left in Qdp. The level count has to be known first, because PrepareTextureUnit takes it
// as an argument and imports unit 0 again when it differs from the bound texture's.
constexpr uint64_t kOtherModeTwoCycles = kCycleTypeTwoCycles << kOtherModeCycleTypeShift;
constexpr uint64_t kOtherModeCycleTypeMask = uint64_t { 3 } << kOtherModeCycleTypeShift;
// Bytes a texture-memory slot's load may lie past its base image and still be a mip level.
constexpr uintptr_t kMipAddressRange = 8192;

uint32_t RoundToUint(double value) {
    return value <= 0.0 ? 0 : static_cast<uint32_t>(std::lround(value));
}

float ScaleOrOne(float scale) {
    return scale > 0.0f ? scale : 1.0f;
}

} // namespace

// Shifts from 11 to 15 multiply by two to the power of 16 minus the shift, so 11 gives 32 and 15
// gives 2. Shift 0 leaves the coordinate as it is.
float ApplyTileShift(float coordinate, uint8_t shift) {
    if (shift >= 1 && shift <= 10) {
        return coordinate / static_cast<float>(1u << shift);
    }
    if (shift > 10) {
        return coordinate * static_cast<float>(1u << ((16 - shift) & 31));
    }
    return coordinate;
}

uint32_t Interpreter::PrepareTextureUnit(int unit, uint32_t mipLevels, bool linear, TextureUnitSizes* sizes) {
    const int tileIndex = TextureUnitTile(unit, Qdp.TextureTile);
    const TileDescriptor& tile = Qdp.Tiles[tileIndex];
    const TmemSlot& unitSlot = Qdp.TmemSlots[unit];

    if (unit == 0 && CurrentTexture[0] != nullptr && CurrentTexture[0]->Key.MipLevels != mipLevels) {
        Qdp.TexturesChanged[0] = true;
    }
    if (Qdp.TexturesChanged[unit]) {
        // Triangles already queued belong to the old textures, so they are drawn before the import
        // replaces them. The mask goes to unit + 2 and the replacement to unit + 4, which for unit
        // 1 are 3 and 5.
        Flush();
        ImportTexture(unit, tileIndex, false, unit == 0 ? mipLevels : 0);
        if (unitSlot.Masked) {
            ImportTextureMask(unit + 2, tileIndex);
        }
        if (unitSlot.Blended) {
            ImportTexture(unit + 4, tileIndex, true, 0);
        }
        Qdp.TexturesChanged[unit] = false;
    }

    // This slot follows the tile, while unitSlot follows the unit. From texture tile 2 on, both
    // units share one tile and so measure the same load.
    const TmemSlot& data = Qdp.TmemSlots[tile.Slot & 1];
    uint32_t lineBytes = 0;
    uint32_t height = 0;
    bool scaled = false;
    // A block load that found no row length stores its whole size as both line sizes and takes the
    // other branch, where the tile's line gives the rows: 2048 bytes of 16-bit texels in 64-byte
    // lines are 32 by 32.
    if (data.LineSize != 0 && (data.LineSize != data.Size || data.ImageLineSize != data.Size)) {
        // Rows of an image rearranged by scaling.
        lineBytes = data.LineSize;
        height = data.Size / lineBytes;
        scaled = true;
    } else {
        // Texture memory splits 32-bit texels into two halves, so the tile's line counts half of
        // their row. The minimum of 1 keeps a tile without a line from causing a division by zero.
        lineBytes = std::max<uint32_t>(tile.Size == G_IM_SIZ_32b ? tile.LineSize * 2 : tile.LineSize, 1);
        height = data.UnscaledSize / lineBytes;
    }
    uint32_t width = lineBytes * 2 / TexelHalfBytes(tile.Size);
    const uint32_t tileWidth = TileTexels(tile.Uls, tile.Lrs);
    const uint32_t tileHeight = TileTexels(tile.Ult, tile.Lrt);
    if (scaled) {
        width = RoundToUint(width / ScaleOrOne(data.Info.LineScale));
        height = RoundToUint(height / ScaleOrOne(data.Info.RowScale));
    }

    const uint64_t textureArea = uint64_t { width } * height;
    const uint64_t tileArea = uint64_t { tileWidth } * tileHeight;
    // True when the texture has more texels than the tile but fewer than 13/8 as many. For a 32 by
    // 32 tile these are areas from 1025 to 1663.
    const bool nearMatch = tileArea != 0 && textureArea > tileArea && textureArea * 8 < tileArea * 13;

    LimitToTile(tile, tileWidth, tileHeight, nearMatch, width, height);

    uint32_t shaderClamp = 0;
    uint8_t clampS = tile.ClampS;
    uint8_t clampT = tile.ClampT;
    // A sampler clamps at the edge of the texture, not of the tile, so the clamp moves to the
    // shader when the two differ, or when mirroring is asked for as well. Unit 0 uses the values 1
    // and 2 for S and T, unit 1 uses 4 and 8.
    if ((clampS & G_TX_CLAMP) != 0 && ((clampS & G_TX_MIRROR) != 0 || width != tileWidth)) {
        shaderClamp |= 1u << (2 * unit);
        clampS &= static_cast<uint8_t>(~G_TX_CLAMP);
    }
    if ((clampT & G_TX_CLAMP) != 0 && ((clampT & G_TX_MIRROR) != 0 || height != tileHeight)) {
        shaderClamp |= 1u << (2 * unit + 1);
        clampT &= static_cast<uint8_t>(~G_TX_CLAMP);
    }
    *sizes = { width, height, tileWidth, tileHeight };

    // The pointer is null for unit 0 after a framebuffer was selected. The settings last applied
    // are kept with the cached texture, so a draw that repeats them causes no flush.
    if (CachedTexture* bound = CurrentTexture[unit]) {
        CachedTexture& cached = *bound;
        if (cached.SamplerLinear != linear || cached.SamplerClampS != clampS || cached.SamplerClampT != clampT) {
            Flush();
            if (unitSlot.Blended) {
                RenderingApi->SetSamplerParameters(unit + 4, linear, clampS, clampT);
            }
            RenderingApi->SetSamplerParameters(unit, linear, clampS, clampT);
            cached.SamplerLinear = linear;
            cached.SamplerClampS = clampS;
            cached.SamplerClampT = clampT;
        }
    }
    return shaderClamp;
}

// Returns how many levels follow the base, which is not counted itself. A tile that does not fit
// ends the walk, and the levels accepted before it still count.
uint32_t Interpreter::DetectMipLevels(int tileIndex) {
    if (Mipmaps == 0 || !RenderingApi->SupportsMipmaps() || (Qdp.OtherMode & kOtherModeTextureLod) == 0 ||
        (Qdp.OtherMode & kOtherModeCycleTypeMask) != kOtherModeTwoCycles || Qsp.TextureMipLevels == 0) {
        return 0;
    }
    const TileDescriptor& base = Qdp.Tiles[tileIndex];
    uint32_t levelWidth = TileTexels(base.Uls, base.Lrs);
    uint32_t levelHeight = TileTexels(base.Ult, base.Lrt);
    if (levelWidth == 0 || levelHeight == 0) {
        return 0;
    }
    const TmemLoadRecord* baseLoad = FindTmemLoad(base.Tmem);
    if (baseLoad == nullptr || baseLoad->Scaled) {
        return 0;
    }
    const auto baseAddress = reinterpret_cast<uintptr_t>(baseLoad->Address);

    uint32_t line = base.LineSize;
    uint16_t previousTmem = base.Tmem;
    uint32_t count = 0;
    for (int i = tileIndex + 1; i < kTileCount && i - tileIndex <= Qsp.TextureMipLevels; i++) {
        const TileDescriptor& level = Qdp.Tiles[i];
        if (level.Format != base.Format || level.Size != base.Size || level.LineSize == 0 ||
            level.Tmem <= previousTmem || (base.Format == G_IM_FMT_CI && level.Palette != base.Palette)) {
            break;
        }
        levelWidth = std::max<uint32_t>(levelWidth / 2, 1);
        levelHeight = std::max<uint32_t>(levelHeight / 2, 1);
        const uint32_t halfLine = std::max<uint32_t>(line / 2, 8);
        const bool exact = level.LineSize == line && TileTexels(level.Uls, level.Lrs) == levelWidth &&
                           TileTexels(level.Ult, level.Lrt) == levelHeight;
        // A line may be at most half the previous one, but one 8-byte word is accepted at the
        // small end. A line that did not shrink passes only if the tile has exactly the halved
        // size.
        if (level.LineSize > halfLine && !exact) {
            break;
        }
        const TmemLoadRecord* load = FindTmemLoad(level.Tmem);
        if (load == nullptr || !load->WholeLines || load->Scaled) {
            break;
        }
        const uint32_t offset = static_cast<uint32_t>(level.Tmem - load->Tmem) * 8;
        // A separate load that starts right at the level may come from any address. A level inside
        // a larger load, or in the base's own load, must lie from 0 to kMipAddressRange bytes
        // after the base image.
        if (load->Tmem != level.Tmem || load == baseLoad) {
            const uintptr_t address = reinterpret_cast<uintptr_t>(load->Address) + offset;
            if (address < baseAddress || address > baseAddress + kMipAddressRange) {
                break;
            }
        }
        // A 16-bit level with 32-byte lines and 16 rows, 2048 bytes into its load, needs 2560
        // bytes, so the load must cover 320 words.
        const uint64_t needed = uint64_t { base.Size == G_IM_SIZ_32b ? 2u : 1u } * level.LineSize * levelHeight + offset;
        if (needed > uint64_t { load->Words } * 8) {
            break;
        }
        // The load covers the level, but its source image ends too early. This gives up mip levels
        // altogether, including those already counted.
        if (needed > load->Bytes) {
            return 0;
        }
        count++;
        previousTmem = level.Tmem;
        line = level.LineSize;
    }
    return count;
}

} // namespace Yarro
