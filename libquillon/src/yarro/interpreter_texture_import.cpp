// Texture import: the texels a tile reads become an RGBA texture of the rendering
// back-end, converted once per distinct texture (the cache decides), with mip levels
// and the masks of blended textures.
#include "yarro/interpreter.h"

#include "interpreter_log.h"
#include "yarro/backends/gfx_rendering_api.h"
#include "yarro/interpreter_texture_units.h"
#include "yarro/resource/type/Texture.h"
#include "yarro/texture_conversion.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace Yarro {

namespace {

constexpr const char* kImportFunction = "Yarro::Interpreter::ImportTexture";
// Marks a length that cannot be checked. Users compare against it first and then skip their bounds
// test.
constexpr uint64_t kUnknownLength = std::numeric_limits<uint64_t>::max();

// Bytes from address to the end of the slot's texture resource; unknown for images in
// memory and for replacement images.
uint64_t BytesAvailable(const TmemSlot& slot, const uint8_t* address, bool replacement) {
    const Texture* texture = slot.Info.Texture.get();
    // An address below the image does not point into this resource, so nothing can be said about
    // its length. For an address inside, the rest of the image counts: 1024 bytes into a 4096-byte
    // image leaves 3072.
    if (replacement || texture == nullptr || texture->ImageData == nullptr || address < texture->ImageData) {
        return kUnknownLength;
    }
    const uint8_t* end = texture->ImageData + texture->ImageDataSize;
    return address < end ? static_cast<uint64_t>(end - address) : 0;
}

// Sizes are counted in half bytes so that 4-bit texels stay whole numbers. A 64-byte line then
// holds 64 * 2 / 1 = 128 texels of I4 or 64 * 2 / 4 = 32 of Rgba16.
uint32_t HalfBytesPerTexel(TexelLayout layout) {
    switch (layout) {
        case TexelLayout::IA4:
        case TexelLayout::I4:
        case TexelLayout::Ci4:
            return 1;
        case TexelLayout::IA8:
        case TexelLayout::I8:
        case TexelLayout::Ci8:
            return 2;
        case TexelLayout::Rgba16:
        case TexelLayout::IA16:
            return 4;
        case TexelLayout::Rgba32:
            return 8;
    }
    return 2;
}

bool IsColourIndexed(TexelLayout layout) {
    return layout == TexelLayout::Ci4 || layout == TexelLayout::Ci8;
}

} // namespace

// Corners are in quarter texels and the lower right one is inclusive, hence the added 4: corners 0
// and 124 give 32 texels. Equal or reversed corners give 0, which LimitToTile takes as no clamp
// limit.
uint32_t TileTexels(float upperLeft, float lowerRight) {
    return lowerRight > upperLeft ? static_cast<uint32_t>(std::lroundf((lowerRight - upperLeft + 4) * 0.25f)) : 0;
}

// Only ever shrinks width and height. The mask limits come first, then the tile size where the
// axis clamps or the caller found a mismatch.
void LimitToTile(const TileDescriptor& tile, uint32_t tileWidth, uint32_t tileHeight, bool mismatch, uint32_t& width,
                 uint32_t& height) {
    // A mask of 5 repeats the texture every 32 texels, so texels past that are not needed. A
    // period smaller than the tile is ignored, and the test against 32 keeps the shift defined.
    if (tile.MaskS != 0 && tile.MaskS < 32 && (1u << tile.MaskS) >= tileWidth) {
        width = std::min(width, 1u << tile.MaskS);
    }
    if (tile.MaskT != 0 && tile.MaskT < 32 && (1u << tile.MaskT) >= tileHeight) {
        height = std::min(height, 1u << tile.MaskT);
    }
    if ((mismatch || (tile.ClampS & G_TX_CLAMP) != 0) && tileWidth != 0) {
        width = std::min(width, tileWidth);
    }
    if ((mismatch || (tile.ClampT & G_TX_CLAMP) != 0) && tileHeight != 0) {
        height = std::min(height, tileHeight);
    }
}

// The texels an import reads: the slot's loaded bytes or the blended replacement.
static const uint8_t* ImportSource(const Interpreter& interpreter, const TmemSlot& slot, bool replacement) {
    // With a replacement asked for, a slot without a texture resource still falls through to its
    // loaded bytes, while a texture with no registered replacement gives null.
    if (replacement && slot.Info.Texture != nullptr) {
        const BlendedTextureEntry* entry = interpreter.FindBlendedTexture(slot.Info.Texture);
        return entry != nullptr ? entry->Replacement : nullptr;
    }
    return slot.Address;
}

// Finds the source bytes of a tile, selects a texture for them on the unit and, on a cache miss,
// converts and uploads them. The CurrentImport fields set on the way are read by the converters
// and by UploadTextureMip, so they must be set before the dispatch. The upload goes to the texture
// that TextureCacheLookup has just selected.
void Interpreter::ImportTexture(int unit, int tileIndex, bool replacement, uint32_t mipLevels) {
    CurrentImportTile = tileIndex & 7;
    const TileDescriptor& tile = Qdp.Tiles[CurrentImportTile];
    uint8_t slotIndex = tile.Slot;
    const uint8_t* address = ImportSource(*this, Qdp.TmemSlots[slotIndex], replacement);

    if (address != nullptr && !replacement) {
        // An address registered as a framebuffer has no texels to convert; the framebuffer is
        // bound directly and the cache is left out.
        const auto framebuffer = FramebufferTextureAddresses.find(reinterpret_cast<uintptr_t>(address));
        if (framebuffer != FramebufferTextureAddresses.end()) {
            // Pending triangles go out before the binding changes, as they belong to the texture
            // bound until now.
            Flush();
            RenderingApi->SelectTextureFb(framebuffer->second);
            // The framebuffer replaces unit 0's cached texture (see gfx_set_timg_fb_handler_custom).
            CurrentTexture[0] = nullptr;
            // The changed flags are touched for units 0 and 1 only; higher unit numbers skip them.
            if (unit < 2) {
                Qdp.TexturesChanged[unit] = false;
            }
            return;
        }
    }
    if (address == nullptr) {
        const uint8_t empty = slotIndex;
        // There are two slots, so 1 minus the index is the other one: 0 becomes 1 and 1 becomes 0.
        slotIndex = 1 - slotIndex;
        address = Qdp.TmemSlots[slotIndex].Address;
        if (address == nullptr) {
            QZ_GFX_LOG(spdlog::level::warn, kImportFunction,
                       "ImportTexture: null texture address for tile {} (both TMEM slots empty)", CurrentImportTile);
            return;
        }
        QZ_GFX_LOG(spdlog::level::warn, kImportFunction, "ImportTexture: tile {} TMEM slot {} empty, falling back to slot {}",
                   CurrentImportTile, empty, slotIndex);
    }
    // Records the slot really used, which after the fallback differs from tile.Slot.
    CurrentImportSlot = slotIndex;
    // Only unit 0 gets mip levels. Each level is read from the tile after the previous one, so
    // there can be no more levels than tiles following the first.
    CurrentImportMipLevels = unit == 0 ? static_cast<uint8_t>(std::min<uint32_t>(mipLevels, kTileCount - 1)) : 0;
    const TmemSlot& slot = Qdp.TmemSlots[slotIndex];

    // The key gathers what the converted pixels depend on, so that a change in any of it leads to
    // a new conversion and not to a stale hit.
    TextureKey key;
    key.Address = address;
    if (tile.Format == G_IM_FMT_CI) {
        // A 4-bit texture reads a single bank, chosen by bit 3 of its palette number: palette 9
        // uses bank 1, palette 3 bank 0. Leaving the other bank out of the key keeps the entry
        // valid when that one is reloaded. An 8-bit index can reach both.
        if (tile.Size == G_IM_SIZ_4b) {
            key.PaletteSources[tile.Palette >> 3 & 1] = Qdp.PaletteSource[tile.Palette >> 3 & 1];
        } else {
            key.PaletteSources[0] = Qdp.PaletteSource[0];
            key.PaletteSources[1] = Qdp.PaletteSource[1];
        }
    }
    key.Format = tile.Format;
    key.Size = tile.Size;
    key.Palette = tile.Palette;
    key.Bytes = slot.UnscaledSize;
    key.MipLevels = CurrentImportMipLevels;
    if (TextureCacheLookup(unit, key)) {
        return;
    }
    // The lookup has already stored the entry, so each return from here on leaves a cached texture
    // without an image, and the same key is a hit until the entry is evicted or invalidated.
    if (tile.LineSize == 0 || slot.Size == 0) {
        return;
    }

    // The load flags win over the tile's format: image loads first, then raw loads, and the format
    // switch only for loads with neither flag.
    if ((slot.Flags & TEX_FLAG_LOAD_AS_IMG) != 0) {
        ImportTextureImg(CurrentImportTile, replacement);
        return;
    }
    if ((slot.Flags & TEX_FLAG_LOAD_AS_RAW) != 0) {
        ImportTextureRaw(CurrentImportTile, replacement);
        return;
    }
    switch (tile.Format) {
        case G_IM_FMT_RGBA:
            if (tile.Size == G_IM_SIZ_16b) {
                ImportTextureRgba16(CurrentImportTile, replacement);
            } else if (tile.Size == G_IM_SIZ_32b) {
                ImportTextureRgba32(CurrentImportTile, replacement);
            } else {
                QZ_GFX_LOG(spdlog::level::err, kImportFunction, "RGBA Texture that isn't 16 or 32 bit. Size = {}",
                           tile.Size);
            }
            break;
        case G_IM_FMT_YUV:
            QZ_GFX_LOG(spdlog::level::err, kImportFunction, "YUV Textures not supported");
            break;
        case G_IM_FMT_CI:
            if (tile.Size == G_IM_SIZ_4b) {
                ImportTextureCi4(CurrentImportTile, replacement);
            } else if (tile.Size == G_IM_SIZ_8b) {
                ImportTextureCi8(CurrentImportTile, replacement);
            } else if (tile.Size == G_IM_SIZ_16b) {
                // Texels of 16 and 32 bits carry their colour themselves, so under the CI format
                // they convert as RGBA and the palette is not read.
                ImportTextureRgba16(CurrentImportTile, replacement);
            } else if (tile.Size == G_IM_SIZ_32b) {
                ImportTextureRgba32(CurrentImportTile, replacement);
            } else {
                QZ_GFX_LOG(spdlog::level::err, kImportFunction, "CI Texture with unexpected size = {}", tile.Size);
            }
            break;
        case G_IM_FMT_IA:
            if (tile.Size == G_IM_SIZ_4b) {
                ImportTextureIA4(CurrentImportTile, replacement);
            } else if (tile.Size == G_IM_SIZ_8b) {
                ImportTextureIA8(CurrentImportTile, replacement);
            } else if (tile.Size == G_IM_SIZ_16b) {
                ImportTextureIA16(CurrentImportTile, replacement);
            } else {
                QZ_GFX_LOG(spdlog::level::err, kImportFunction, "IA Texture that isn't 4, 8, or 16 bit. Size = {}",
                           tile.Size);
            }
            break;
        case G_IM_FMT_I:
            if (tile.Size == G_IM_SIZ_4b) {
                ImportTextureI4(CurrentImportTile, replacement);
            } else if (tile.Size == G_IM_SIZ_8b) {
                ImportTextureI8(CurrentImportTile, replacement);
            } else {
                QZ_GFX_LOG(spdlog::level::err, kImportFunction, "I Texture that isn't 4 or 8 bit. Size = {}",
                           tile.Size);
            }
            break;
        default:
            QZ_GFX_LOG(spdlog::level::err, kImportFunction, "Invalid texture format. Fmt = {}", tile.Format);
            break;
    }
}

// The steps every texel converter shares: line bytes, rows, width and stride from the
// load, the tile limits where asked, then a row-by-row conversion into the upload
// buffer and the upload. Reads stay inside a texture resource's image and writes
// inside the upload buffer.
static void ConvertTile(Interpreter& in, uint8_t tileIndex, bool replacement, TexelLayout layout, bool limited,
                        const char* nullMessage, const char* function) {
    const TileDescriptor& tile = in.Qdp.Tiles[tileIndex & 7];
    // The slot comes from CurrentImportSlot and not from the tile, since ImportTexture may have
    // fallen back to the other slot.
    const TmemSlot& slot = in.Qdp.TmemSlots[in.CurrentImportSlot];
    const uint8_t* source = ImportSource(in, slot, replacement);
    if (source == nullptr) {
        QZ_GFX_LOG(spdlog::level::err, function, fmt::runtime(nullMessage), tileIndex);
        return;
    }
    const uint32_t halfBytes = HalfBytesPerTexel(layout);
    uint32_t lineBytes;
    // When the line, the image line and the whole load have the same size, the load was one block
    // that says nothing about rows, so the tile's line is used. A 2048-byte block with a tile line
    // of 64 bytes gives 32 rows. For Rgba32 the tile's line counts half the bytes and is doubled.
    if (slot.LineSize != 0 && (slot.LineSize != slot.Size || slot.ImageLineSize != slot.Size)) {
        lineBytes = slot.LineSize;
    } else {
        lineBytes = layout == TexelLayout::Rgba32 ? tile.LineSize * 2 : tile.LineSize;
    }
    if (IsColourIndexed(layout) && slot.Info.LineScale != 1.0f) {
        const float scaled = static_cast<float>(lineBytes) * slot.Info.LineScale;
        // Converting a negative float to an unsigned integer is undefined, so such a scale gives
        // an empty line, which ends in the early return below.
        lineBytes = scaled > 0.0f ? static_cast<uint32_t>(scaled) : 0;
    }
    uint32_t rows = lineBytes != 0 ? slot.Size / lineBytes : 0;
    uint32_t width = lineBytes * 2 / halfBytes;
    // Rounds up to whole bytes: five 4-bit texels take (5 * 1 + 1) / 2 = 3 bytes.
    const auto rowBytes = [halfBytes](uint32_t texels) { return (static_cast<uint64_t>(texels) * halfBytes + 1) / 2; };
    // When the image's lines differ from the load size, the rows lie that far apart in the source,
    // as when a part of a wider image was loaded. Otherwise they follow each other directly.
    uint64_t stride = slot.ImageLineSize != slot.Size ? slot.ImageLineSize : rowBytes(width);

    if (limited) {
        const uint32_t tileWidth = TileTexels(tile.Uls, tile.Lrs);
        const uint32_t tileHeight = TileTexels(tile.Ult, tile.Lrt);
        const bool mismatch = Interpreter::IsTextureSizeMismatch(width, rows, tileWidth, tileHeight,
                                                                 slot.Info.LineScale, slot.Info.RowScale);
        LimitToTile(tile, tileWidth, tileHeight, mismatch, width, rows);
        // Limiting may have narrowed the rows. Direct-colour rows without an image line of their
        // own are then stepped by the narrowed width, while colour-indexed ones keep the stride of
        // the full line.
        if (!IsColourIndexed(layout) && slot.ImageLineSize == slot.Size) {
            stride = rowBytes(width);
        }
    }

    // An empty texture stays without an image.
    const uint64_t bufferTexels = in.TextureUploadBufferSize / 4;
    if (width == 0 || rows == 0 || bufferTexels == 0) {
        return;
    }
    if (static_cast<uint64_t>(width) * rows > bufferTexels) {
        SPDLOG_WARN("Texture of tile {} ({} x {} texels) exceeds the upload buffer, cut to fit", tileIndex, width,
                    rows);
        // Width is cut first, so it is at most bufferTexels and the division leaves at least one
        // row. With room for 1000000 texels, 2000 x 1000 becomes 2000 x 500.
        width = static_cast<uint32_t>(std::min<uint64_t>(width, bufferTexels));
        rows = static_cast<uint32_t>(std::min<uint64_t>(rows, bufferTexels / width));
    }
    const uint64_t available = BytesAvailable(slot, source, replacement);
    const uint64_t firstRow = rowBytes(width);
    // The last row needs only its own bytes, not a full stride. With 32 rows, a stride and row of
    // 64 bytes and 1000 bytes left, (1000 - 64) / 64 + 1 = 15 rows fit and use 960 bytes. A stride
    // of 0 reads the same row each time, so all rows fit once one does.
    if (available != kUnknownLength && (rows - 1) * stride + firstRow > available) {
        const uint32_t fitting =
            available < firstRow ? 0 : static_cast<uint32_t>(stride != 0 ? (available - firstRow) / stride + 1 : rows);
        SPDLOG_WARN("Texture of tile {} reads past the end of its image ({} bytes left), {} of {} rows converted",
                    tileIndex, available, std::min(fitting, rows), rows);
        rows = std::min(fitting, rows);
    }

    const TexelPalette palette { { in.Qdp.PaletteBank[0], in.Qdp.PaletteBank[1] }, tile.Palette };
    uint8_t* destination = in.TextureUploadBuffer.get();
    ConvertTexelRows(layout, source, stride, width, rows, palette, destination);
    in.UploadTextureMip(destination, width, rows);
}

void Interpreter::ImportTextureRgba16(uint8_t tile, bool replacement) {
    ConvertTile(*this, tile, replacement, TexelLayout::Rgba16, true,
                "ImportTextureRgba16: null texture address for tile {}", "Yarro::Interpreter::ImportTextureRgba16");
}

void Interpreter::ImportTextureRgba32(uint8_t tile, bool replacement) {
    ConvertTile(*this, tile, replacement, TexelLayout::Rgba32, true,
                "ImportTextureRgba32: null texture address for tile {}", "Yarro::Interpreter::ImportTextureRgba32");
}

void Interpreter::ImportTextureIA4(uint8_t tile, bool replacement) {
    ConvertTile(*this, tile, replacement, TexelLayout::IA4, false, "ImportTextureIA4: null texture address for tile {}",
                "Yarro::Interpreter::ImportTextureIA4");
}

void Interpreter::ImportTextureIA8(uint8_t tile, bool replacement) {
    ConvertTile(*this, tile, replacement, TexelLayout::IA8, false, "ImportTextureIA8: null texture address for tile {}",
                "Yarro::Interpreter::ImportTextureIA8");
}

void Interpreter::ImportTextureIA16(uint8_t tile, bool replacement) {
    ConvertTile(*this, tile, replacement, TexelLayout::IA16, false,
                "ImportTextureIA16: null texture address for tile {}", "Yarro::Interpreter::ImportTextureIA16");
}

void Interpreter::ImportTextureI4(uint8_t tile, bool replacement) {
    ConvertTile(*this, tile, replacement, TexelLayout::I4, false, "ImportTextureI4: null texture address for tile {}",
                "Yarro::Interpreter::ImportTextureI4");
}

void Interpreter::ImportTextureI8(uint8_t tile, bool replacement) {
    ConvertTile(*this, tile, replacement, TexelLayout::I8, false, "ImportTextureI8: null texture address for tile {}",
                "Yarro::Interpreter::ImportTextureI8");
}

void Interpreter::ImportTextureCi4(uint8_t tile, bool replacement) {
    const uint8_t palette = Qdp.Tiles[tile & 7].Palette;
    // The palette is checked only when there is a source, so that a missing source is reported by
    // ConvertTile and not mistaken for a palette problem. Only the bank this palette lies in has
    // to be loaded.
    if (ImportSource(*this, Qdp.TmemSlots[CurrentImportSlot], replacement) != nullptr &&
        Qdp.PaletteBank[palette >> 3 & 1] == nullptr) {
        QZ_GFX_LOG(spdlog::level::warn, "Yarro::Interpreter::ImportTextureCi4", "CI4: null palette slot {} for palIdx={}",
                   palette >> 3, palette);
        return;
    }
    ConvertTile(*this, tile, replacement, TexelLayout::Ci4, true, "ImportTextureCi4: null texture address for tile {}",
                "Yarro::Interpreter::ImportTextureCi4");
}

void Interpreter::ImportTextureCi8(uint8_t tile, bool replacement) {
    // An 8-bit index can fall into either bank, so both must be loaded before any texel is
    // converted.
    if (ImportSource(*this, Qdp.TmemSlots[CurrentImportSlot], replacement) != nullptr &&
        (Qdp.PaletteBank[0] == nullptr || Qdp.PaletteBank[1] == nullptr)) {
        QZ_GFX_LOG(spdlog::level::warn, "Yarro::Interpreter::ImportTextureCi8", "CI8: null palette (pal0={}, pal1={})",
                   fmt::ptr(Qdp.PaletteBank[0]), fmt::ptr(Qdp.PaletteBank[1]));
        return;
    }
    ConvertTile(*this, tile, replacement, TexelLayout::Ci8, true, "ImportTextureCi8: null texture address for tile {}",
                "Yarro::Interpreter::ImportTextureCi8");
}

// The pixels are handed to the back-end as they are, four bytes each, without conversion or the
// upload buffer. An image shorter than its stated size is not uploaded at all: 64 x 32 needs 8192
// bytes.
void Interpreter::ImportTextureImg(uint8_t tile, bool replacement) {
    const TmemSlot& slot = Qdp.TmemSlots[CurrentImportSlot];
    const uint8_t* source = ImportSource(*this, slot, replacement);
    if (source == nullptr) {
        QZ_GFX_LOG(spdlog::level::err, "Yarro::Interpreter::ImportTextureImg",
                   "ImportTextureImg: null texture address for tile {}", tile);
        return;
    }
    const uint64_t bytes = static_cast<uint64_t>(slot.Info.Width) * slot.Info.Height * 4;
    const uint64_t available = BytesAvailable(slot, source, replacement);
    if (available != kUnknownLength && bytes > available) {
        SPDLOG_WARN("Image texture of tile {} needs {} bytes, its image holds {}; not uploaded", tile, bytes,
                    available);
        return;
    }
    UploadTextureMip(source, slot.Info.Width, slot.Info.Height);
}

// Paletted images go through the CI converters; the others are taken as four bytes per texel. A
// load that covers the whole image is uploaded straight from the resource. A partial one is first
// gathered line by line in the upload buffer, and its width and height are worked out afterwards.
void Interpreter::ImportTextureRaw(uint8_t tileIndex, bool replacement) {
    const TileDescriptor& tile = Qdp.Tiles[tileIndex & 7];
    const TmemSlot& slot = Qdp.TmemSlots[CurrentImportSlot];
    const TextureImageInfo& info = slot.Info;
    if (info.Type == static_cast<uint32_t>(TextureType::Palette4bpp)) {
        ImportTextureCi4(tileIndex, replacement);
        return;
    }
    if (info.Type == static_cast<uint32_t>(TextureType::Palette8bpp)) {
        ImportTextureCi8(tileIndex, replacement);
        return;
    }
    const uint8_t* source = ImportSource(*this, slot, replacement);
    if (source == nullptr) {
        QZ_GFX_LOG(spdlog::level::err, "Yarro::Interpreter::ImportTextureRaw",
                   "ImportTextureRaw: null texture address for tile {}", tileIndex);
        return;
    }
    if (info.Texture == nullptr) {
        return;
    }
    const uint32_t tileLine = tile.Size == G_IM_SIZ_32b ? tile.LineSize * 2 : tile.LineSize;
    // The tile describes the unscaled texture, and the scales carry its line and rows over to the
    // image. A tile line of 64 bytes with scale 4 gives 256, the line of an image 64 texels wide.
    // The lower bound of 0 keeps the conversion to unsigned defined.
    const uint32_t scaledLine = static_cast<uint32_t>(std::max(0.0f, static_cast<float>(tileLine) * info.LineScale));
    const uint32_t tileRows = tileLine != 0 ? slot.UnscaledSize / tileLine : 0;
    const uint32_t scaledRows = static_cast<uint32_t>(std::max(0.0f, static_cast<float>(tileRows) * info.RowScale));
    const uint64_t available = BytesAvailable(slot, source, replacement);

    if (scaledLine == static_cast<uint32_t>(info.Width) * 4 && scaledRows == info.Height) {
        const uint64_t whole = static_cast<uint64_t>(info.Width) * info.Height * 4;
        if (available != kUnknownLength && whole > available) {
            SPDLOG_WARN("Raw texture of tile {} needs {} bytes, its image holds {}; not uploaded", tileIndex, whole,
                        available);
            return;
        }
        UploadTextureMip(source, info.Width, info.Height);
        return;
    }

    const uint32_t imageBytes = info.Texture->ImageDataSize;
    uint32_t size = slot.Size;
    uint32_t line = slot.LineSize;
    uint32_t imageLine = slot.ImageLineSize;
    if (size > imageBytes) {
        // A load larger than the image is treated as a single line holding the whole image. The
        // loop below then copies once, and the rest of the load is filled with zeros.
        size = line = imageLine = imageBytes;
    }
    // The limit has to cover slot.Size as well, because the zero fill after the copy writes up to
    // that many bytes.
    if (std::max<uint64_t>(size, slot.Size) > TextureUploadBufferSize) {
        SPDLOG_WARN("Raw texture of tile {} ({} bytes) exceeds the upload buffer; not uploaded", tileIndex,
                    std::max(size, slot.Size));
        return;
    }
    uint8_t* buffer = TextureUploadBuffer.get();
    // A line of 0 would never advance the loop.
    if (line != 0) {
        uint64_t from = 0;
        for (uint32_t to = 0; to < size; to += line, from += imageLine) {
            const uint64_t bytes = std::min<uint64_t>(line, size - to);
            if (available != kUnknownLength && from + bytes > available) {
                SPDLOG_WARN("Raw texture of tile {} reads past the end of its image, rows from byte {} left empty",
                            tileIndex, to);
                // Clears the remainder, since the buffer still holds texels of earlier imports.
                std::memset(buffer + to, 0, size - to);
                break;
            }
            std::memcpy(buffer + to, source + from, static_cast<size_t>(bytes));
        }
    }
    if (slot.Size > imageBytes) {
        std::memset(buffer + imageBytes, 0, slot.Size - imageBytes);
    }
    uint32_t width = line / 4;
    uint32_t height = line != 0 ? size / line : 0;
    // A block load looks like one very long row, and a row may also exceed what the back-end
    // accepts; in both cases the line does not give the shape. For a 64 x 32 image loaded as one
    // block of 8192 bytes the line suggests 2048 x 1. As the byte count equals 32 * 64 * 4, the
    // image's own size is used; otherwise the scaled tile decides.
    if (width > static_cast<uint32_t>(std::max(RenderingApi->GetMaxTextureSize(), 0)) ||
        (height <= 1 && scaledLine > 0 && scaledLine < line)) {
        if (size == static_cast<uint32_t>(info.Height) * info.Width * 4) {
            width = info.Width;
            height = info.Height;
        } else {
            width = scaledLine / 4;
            height = scaledRows;
        }
    }
    // The shape chosen above may cover more bytes than were copied, so it is checked against the
    // buffer again before the back-end reads it.
    if (static_cast<uint64_t>(width) * height * 4 > TextureUploadBufferSize) {
        SPDLOG_WARN("Raw texture of tile {} ({} x {} texels) exceeds the upload buffer; not uploaded", tileIndex, width,
                    height);
        return;
    }
    UploadTextureMip(buffer, width, height);
}

// Tells whether a load is somewhat larger than its tile: more than the tile's area but less than
// 13/8 of it. The scales are divided out first, so a scaled image is compared at its unscaled
// size. For a 64 x 32 tile, a load of 64 x 48 is a mismatch (24576 < 26624), while 64 x 64 is not
// (32768).
bool Interpreter::IsTextureSizeMismatch(uint32_t width, uint32_t height, uint32_t tileWidth, uint32_t tileHeight,
                                        float lineScale, float rowScale) {
    if (lineScale <= 0.0f) {
        lineScale = 1.0f;
    }
    if (rowScale <= 0.0f) {
        rowScale = 1.0f;
    }
    const uint32_t tileArea = tileWidth * tileHeight;
    // A tile without an area sets no size to compare with, so it is never a mismatch.
    if (tileArea == 0) {
        return false;
    }
    const uint32_t area = static_cast<uint32_t>(static_cast<float>(height) / rowScale) *
                          static_cast<uint32_t>(static_cast<float>(width) / lineScale);
    return area > tileArea && 8 * area < 13 * tileArea;
}

// Imports the mask of a blended texture into a unit of its own. Textures without a registered mask
// leave the unit untouched.
void Interpreter::ImportTextureMask(int unit, int tileIndex) {
    const TileDescriptor& tile = Qdp.Tiles[tileIndex & 7];
    const TmemSlot& slot = Qdp.TmemSlots[tile.Slot];
    if (slot.Info.Texture == nullptr) {
        return;
    }
    const BlendedTextureEntry* entry = FindBlendedTexture(slot.Info.Texture);
    if (entry == nullptr || entry->Mask == nullptr) {
        return;
    }
    // The address is the only field set, so tiles that share a mask share one cached texture
    // whatever their format.
    TextureKey key;
    key.Address = entry->Mask;
    // The lookup runs first in any case: on a miss it also creates and selects the texture that
    // the upload at the end fills.
    if (TextureCacheLookup(unit, key) || tile.LineSize == 0) {
        return;
    }
    // The mask has one byte per texel of the unscaled texture, so its size follows from the tile:
    // a 64-byte line of 16-bit texels gives 64 * 2 / 4 = 32 columns.
    const uint32_t width = tile.LineSize * 2 / (TexelHalfBytes(tile.Size));
    uint32_t rows = slot.UnscaledSize / tile.LineSize;
    const uint64_t bufferTexels = TextureUploadBufferSize / 4;
    if (width == 0 || width > bufferTexels) {
        return;
    }
    if (static_cast<uint64_t>(width) * rows > bufferTexels) {
        SPDLOG_WARN("Mask of tile {} ({} x {} texels) exceeds the upload buffer, cut to fit", tileIndex, width, rows);
        rows = static_cast<uint32_t>(bufferTexels / width);
    }
    uint8_t* out = TextureUploadBuffer.get();
    const size_t texels = static_cast<size_t>(width) * rows;
    for (size_t i = 0; i < texels; i++, out += 4) {
        out[0] = out[1] = out[2] = 0;
        // Any nonzero mask byte becomes an opaque black texel, and zero a fully transparent one.
        out[3] = entry->Mask[i] != 0 ? 255 : 0;
    }
    // Calls the back-end directly because UploadTextureMip would apply the mip count left by the
    // last ImportTexture.
    RenderingApi->UploadTexture(TextureUploadBuffer.get(), static_cast<int>(width), static_cast<int>(rows));
}

// The common end of the converters. The level count passed on includes the base image, so three
// mip levels are announced as four; the base goes up as level 0 before the smaller ones are made.
void Interpreter::UploadTextureMip(const uint8_t* pixels, uint32_t width, uint32_t height) {
    if (CurrentImportMipLevels == 0) {
        RenderingApi->UploadTexture(pixels, static_cast<int>(width), static_cast<int>(height));
        return;
    }
    RenderingApi->UploadTextureMipLevel(pixels, static_cast<int>(width), static_cast<int>(height), 0,
                                        CurrentImportMipLevels + 1);
    ImportTextureMipmaps(CurrentImportTile, width, height);
}

// Fills level n from the n-th tile after the base. Two sizes are halved side by side: the tile's,
// at which the texels are stored, and the uploaded image's, which the back-end expects. With a 32
// x 32 tile and a 128 x 128 upload, level 2 is converted at 8 x 8 and resampled to 32 x 32.
void Interpreter::ImportTextureMipmaps(uint8_t tileIndex, uint32_t width, uint32_t height) {
    const TileDescriptor& base = Qdp.Tiles[tileIndex & 7];
    uint32_t levelWidth = TileTexels(base.Uls, base.Lrs);
    uint32_t levelHeight = TileTexels(base.Ult, base.Lrt);
    for (uint32_t level = 1; level <= CurrentImportMipLevels && tileIndex + level < kTileCount; level++) {
        const TileDescriptor& tile = Qdp.Tiles[tileIndex + level];
        const TmemLoadRecord* record = FindTmemLoad(tile.Tmem);
        // Without a recorded load for its address a level has no source, and the walk ends there;
        // the levels uploaded so far remain.
        if (record == nullptr) {
            return;
        }
        levelWidth = std::max(1u, levelWidth / 2);
        levelHeight = std::max(1u, levelHeight / 2);
        const uint32_t uploadWidth = std::max(1u, width >> level);
        const uint32_t uploadHeight = std::max(1u, height >> level);
        // Tmem addresses count 8-byte words: a tile at 260 in a load recorded at 256 starts 32
        // bytes into it.
        const uint32_t offset = (tile.Tmem - record->Tmem) * 8u;
        const uint32_t line = tile.Size == G_IM_SIZ_32b ? tile.LineSize * 2 : tile.LineSize;
        // Rows past the bytes the load recorded stay transparent.
        uint32_t rows = levelHeight;
        const uint64_t rowBytes = (static_cast<uint64_t>(levelWidth) * TexelHalfBytes(tile.Size) + 1) / 2;
        if (offset >= record->Bytes) {
            // This branch also keeps the subtraction of offset from Bytes in the next one from
            // wrapping below zero.
            rows = 0;
        } else if (line != 0 && (rows - 1) * static_cast<uint64_t>(line) + rowBytes > record->Bytes - offset) {
            const uint64_t left = record->Bytes - offset;
            // As in ConvertTile, the last row needs only its own bytes. With 64 bytes left and 16
            // for both line and row, (64 - 16) / 16 + 1 = 4 rows are converted.
            rows = left < rowBytes ? 0 : static_cast<uint32_t>(std::min<uint64_t>(rows, (left - rowBytes) / line + 1));
        }
        // The buffer is reused between levels, and assign clears it all, where resize would keep
        // old texels in the rows that are not converted.
        MipConvertBuffer.assign(static_cast<size_t>(levelWidth) * levelHeight * 4, 0);
        MipResampleBuffer.resize(static_cast<size_t>(uploadWidth) * uploadHeight * 4);
        // The format and size come from the level's own tile, but the palette number is the base
        // tile's for all levels.
        ConvertTexelsToRgba32(tile.Format, tile.Size, record->Address + offset, line, levelWidth, rows, Qdp,
                              base.Palette, MipConvertBuffer.data());
        ResampleTexture(MipConvertBuffer.data(), levelWidth, levelHeight, MipResampleBuffer.data(), uploadWidth,
                        uploadHeight);
        RenderingApi->UploadTextureMipLevel(MipResampleBuffer.data(), static_cast<int>(uploadWidth),
                                            static_cast<int>(uploadHeight), static_cast<int>(level),
                                            CurrentImportMipLevels + 1);
    }
}

} // namespace Yarro
