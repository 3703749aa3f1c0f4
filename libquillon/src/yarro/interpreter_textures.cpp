// Texture images, tiles and texture-memory loads: the commands that name an image,
// describe tiles and load texels or palettes, kept as the state the import reads.
#include "yarro/interpreter.h"

#include "interpreter_log.h"
#include "interpreter_resources.h"
#include "yarro/backends/gfx_rendering_api.h"
#include "yarro/interpreter_handlers.h"
#include "yarro/resource/type/Texture.h"
#include "yarro/texture_module_address.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace Yarro {

namespace {

// The handlers unpack command words and pass them to the interpreter, which keeps them as state in
// Qdp without decoding any texels. An image command fills Qdp.TextureImage, and a later block,
// tile or palette load reads it, so the image has to be named before the load. Block and tile
// loads describe their result in the slot chosen by the tile and add a record to a ring that
// FindTmemLoad searches. The TexturesChanged flags then tell the next draw which units to import
// again. Commands that span several slots also move the command cursor past their extra slots.
constexpr uintptr_t kLargestModuleTestedAddress = 0x0FFFFFFF;

// Takes count bits starting at bit first, where bit 0 is the lowest. count must stay below 64,
// because the mask is built by shifting a 64-bit one.
uint32_t Bits(uint64_t word, int first, int count) {
    return static_cast<uint32_t>((word >> first) & ((1ull << count) - 1));
}

// Reads the low 32 bits as the bit pattern of a float, without converting the number. Higher bits
// of the word are ignored.
float FloatOf(uint64_t word) {
    const uint32_t bits = static_cast<uint32_t>(word);
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

uint32_t TruncToUnsigned(float value) {
    return value <= 0.0f ? 0 : static_cast<uint32_t>(value);
}

// The result shares ownership of the texture, so its pixels stay alive while a pending image or a
// slot refers to them. The texture must not be null.
TextureImageInfo InfoOf(const std::shared_ptr<Texture>& texture) {
    return { texture->Width, texture->Height, texture->LineScale, texture->RowScale, texture, texture->Type };
}

// The bytes of the texture resource behind info from address on, or the largest
// count when the image lies in memory (its end is not known).
uint64_t BytesLeftInImage(const TextureImageInfo& info, const uint8_t* address) {
    // An address below the start of the pixels, null included, counts as memory outside the
    // resource and gets the largest count too. In a 4096-byte image, an address 3072 bytes in has
    // 1024 left, and one at or past the end has 0.
    if (info.Texture == nullptr || info.Texture->ImageData == nullptr || address < info.Texture->ImageData) {
        return std::numeric_limits<uint64_t>::max();
    }
    const uint8_t* end = info.Texture->ImageData + info.Texture->ImageDataSize;
    return address < end ? static_cast<uint64_t>(end - address) : 0;
}

// Sets both flags because either unit may be sampling the tile that changed.
void MarkTexturesChanged(QdpState& qdp) {
    qdp.TexturesChanged[0] = true;
    qdp.TexturesChanged[1] = true;
}

} // namespace

// Only remembers the image. Nothing is read until a load command, and the image stays pending
// afterwards, so several loads can take different parts of it.
void Interpreter::GfxDpSetTextureImage(uint8_t, uint8_t size, uint32_t width, const char*, uint32_t flags,
                                       const TextureImageInfo& info, const uint8_t* address) {
    Qdp.TextureImage.Address = address;
    Qdp.TextureImage.Size = size;
    Qdp.TextureImage.Width = width;
    Qdp.TextureImage.Flags = flags;
    Qdp.TextureImage.Info = info;
}

void Interpreter::GfxDpSetTile(uint8_t format, uint32_t size, uint32_t line, uint32_t tmem, uint8_t tile,
                               uint32_t palette, uint32_t cmt, uint32_t maskt, uint32_t shiftt, uint32_t cms,
                               uint32_t masks, uint32_t shifts) {
    // A mask of 0 gives no size to wrap at, so plain wrapping without a mask becomes clamping.
    // Mirroring without a mask keeps its mode.
    if (cms == 0 && masks == 0) {
        cms = G_TX_CLAMP;
    }
    if (cmt == 0 && maskt == 0) {
        cmt = G_TX_CLAMP;
    }
    TileDescriptor& t = Qdp.Tiles[tile & 7];
    t.Format = format;
    t.Size = static_cast<uint8_t>(size);
    t.ClampS = static_cast<uint8_t>(cms);
    t.ClampT = static_cast<uint8_t>(cmt);
    t.MaskS = static_cast<uint8_t>(masks);
    t.MaskT = static_cast<uint8_t>(maskt);
    t.ShiftS = static_cast<uint8_t>(shifts);
    t.ShiftT = static_cast<uint8_t>(shiftt);
    t.Tmem = static_cast<uint16_t>(tmem);
    // The command counts lines in 8-byte words and the descriptor keeps bytes, so a line of 8
    // becomes 64.
    t.LineSize = line * 8;
    t.Palette = static_cast<uint8_t>(palette);
    // The two slots stand for all of texture memory: a tile at word 0 uses slot 0, and a tile at
    // any other word uses slot 1. Loads and draws find each other through this index, so the tile
    // must be set before a load through it.
    t.Slot = tmem != 0 ? 1 : 0;
    StateGeneration++;
    MarkTexturesChanged(Qdp);
}

// The coordinates are in quarter texels and the lower right one is inclusive, so 0 to 124 spans 32
// texels. They are kept as floats because the interpolating commands store fractions in the same
// fields.
void Interpreter::GfxDpSetTileSize(uint8_t tile, uint32_t uls, uint32_t ult, uint32_t lrs, uint32_t lrt) {
    TileDescriptor& t = Qdp.Tiles[tile & 7];
    t.Uls = static_cast<float>(uls);
    t.Ult = static_cast<float>(ult);
    t.Lrs = static_cast<float>(lrs);
    t.Lrt = static_cast<float>(lrt);
    MarkTexturesChanged(Qdp);
    StateGeneration++;
}

// A path below "alt/" is looked up without that prefix, so "alt/a/b" finds the entry of "a/b". The
// result points into BlendedTextures and is null when there is no entry.
const BlendedTextureEntry* Interpreter::FindBlendedTexture(const std::shared_ptr<Texture>& texture) const {
    std::string_view name;
    if (texture != nullptr && texture->GetInitData() != nullptr) {
        name = texture->GetInitData()->Path;
        if (name.starts_with("alt/")) {
            name.remove_prefix(4);
        }
    }
    const auto found = BlendedTextures.find(name);
    return found != BlendedTextures.end() ? &found->second : nullptr;
}

// Marks a slot whose texture has a blended-texture entry.
static void MarkBlended(TmemSlot& slot, const BlendedTextureEntry* entry) {
    // Both flags are written on each load, so a slot that is used again does not keep the marks of
    // its previous texture. Any entry sets Masked, but only one with a replacement sets Blended.
    slot.Masked = entry != nullptr;
    slot.Blended = entry != nullptr && entry->Replacement != nullptr;
}

// The lrs argument is the index of the last texel, not a count. With 1023 and 16-bit texels the
// load is 1024 texels or 2048 bytes.
void Interpreter::GfxDpLoadBlock(uint8_t tile, uint32_t, uint32_t, uint32_t lrs, uint32_t) {
    const PendingTextureImage& image = Qdp.TextureImage;
    const TileDescriptor& t = Qdp.Tiles[tile & 7];
    // Widened before adding 1, because the wide command passes a full 32-bit index whose largest
    // value would wrap to 0.
    const uint64_t texels = static_cast<uint64_t>(lrs) + 1;
    const uint64_t bytes = texels * TexelHalfBytes(image.Size) / 2;
    if (bytes > std::numeric_limits<uint32_t>::max()) {
        SPDLOG_WARN("Block load of {} texels is larger than any image, load ignored", texels);
        return;
    }
    const uint32_t unscaled = static_cast<uint32_t>(bytes);
    uint32_t size = unscaled;
    if (image.Info.IsScaled()) {
        // The size is cut to a whole number after each factor. 2048 bytes with both scales at 2
        // become 8192.
        size = TruncToUnsigned(static_cast<float>(TruncToUnsigned(unscaled * image.Info.LineScale)) *
                               image.Info.RowScale);
    }
    // A block has no row length of its own. Unless one is found below, the line equals the whole
    // size, which tells PrepareTextureUnit to use the tile's line instead.
    uint32_t line = size;
    if (image.Width > 1) {
        const uint32_t rowBytes = image.Size == G_IM_SIZ_4b ? (image.Width + 1) / 2
                                                            : image.Width * TexelHalfBytes(image.Size) / 2;
        // A scaled image is split by its real height, since the width in the command describes the
        // unscaled one. Otherwise the row from the command is used if it divides the load evenly:
        // 32 texels of 16 bits are 64 bytes, which makes 32 rows of 2048 bytes.
        if (image.Info.IsScaled() && image.Info.Height != 0 && size % image.Info.Height == 0) {
            line = size / image.Info.Height;
        } else if (rowBytes != 0 && rowBytes < size && size % rowBytes == 0) {
            line = rowBytes;
        }
    }
    TmemSlot& slot = Qdp.TmemSlots[t.Slot];
    slot.UnscaledSize = unscaled;
    slot.Size = size;
    slot.ImageLineSize = line;
    slot.LineSize = line;
    slot.Flags = image.Flags;
    slot.Info = image.Info;
    slot.Address = image.Address;
    // Records the unscaled size, because tiles name positions in texture memory by the unscaled
    // layout.
    RecordTmemLoad(t.Tmem, unscaled, image.Address, true);
    StateGeneration++;
    MarkBlended(slot, FindBlendedTexture(slot.Info.Texture));
    Qdp.TexturesChanged[t.Slot] = true;
}

void Interpreter::GfxDpLoadTile(uint8_t tile, uint32_t uls, uint32_t ult, uint32_t lrs, uint32_t lrt) {
    // The differences below are unsigned, so a reversed rectangle would wrap to a huge size.
    if (lrs < uls || lrt < ult) {
        SPDLOG_WARN("Tile load from ({}, {}) to ({}, {}) has a negative size, load ignored", uls, ult, lrs, lrt);
        return;
    }
    const PendingTextureImage& image = Qdp.TextureImage;
    TileDescriptor& t = Qdp.Tiles[tile & 7];
    // This is the texel size in bytes as a shift: 1 for 16-bit, 2 for 32-bit and 0 for other
    // sizes, which count one byte per texel.
    const uint32_t shift = image.Size == G_IM_SIZ_16b ? 1 : image.Size == G_IM_SIZ_32b ? 2 : 0;
    const uint32_t x0 = uls / 4;
    const uint32_t y0 = ult / 4;
    // Coordinates are quarter texels and the last one is included, so 0 to 124 gives 124 / 4 + 1 =
    // 32 texels.
    const uint32_t w = (lrs - uls) / 4 + 1;
    const uint32_t h = (lrt - ult) / 4 + 1;
    uint32_t rowBytes = w << shift;
    uint32_t imageRow = image.Width << shift;
    const uint32_t unscaled = h * rowBytes;
    uint32_t start = imageRow * y0 + (x0 << shift);
    uint32_t size = unscaled;
    const TextureImageInfo& info = image.Info;
    if (info.IsScaled()) {
        // Has to run before imageRow is scaled below, because it applies LineScale itself. With
        // 128-byte rows, row 4, 16 bytes into the row and both scales at 2, start is (4 * 2 * 128
        // + 16) * 2 = 2080. Unscaled it would be 528.
        start = TruncToUnsigned((static_cast<float>(y0) * info.RowScale * static_cast<float>(imageRow) +
                                 static_cast<float>(x0 << shift)) *
                                info.LineScale);
        size = TruncToUnsigned(info.RowScale * info.LineScale * static_cast<float>(unscaled));
        imageRow = TruncToUnsigned(static_cast<float>(imageRow) * info.LineScale);
        rowBytes = TruncToUnsigned(static_cast<float>(rowBytes) * info.LineScale);
    }
    TmemSlot& slot = Qdp.TmemSlots[t.Slot];
    slot.UnscaledSize = unscaled;
    slot.Size = size;
    // ImageLineSize is the distance between rows in the source and LineSize the part of each row
    // that was loaded. They differ when the tile is narrower than its image.
    slot.ImageLineSize = imageRow;
    slot.LineSize = rowBytes;
    slot.Flags = image.Flags;
    slot.Info = info;
    slot.Address = image.Address != nullptr ? image.Address + start : nullptr;
    // Lines are whole only if the tile begins at column 0 and spans the image's width.
    // DetectMipLevels accepts no level from other loads, as their rows do not follow each other in
    // memory.
    RecordTmemLoad(t.Tmem, unscaled, slot.Address, x0 == 0 && w == image.Width);
    StateGeneration++;
    MarkBlended(slot, FindBlendedTexture(slot.Info.Texture));
    // A tile load also sets the tile's size, replacing what an earlier size command stored. A size
    // command after the load replaces it in turn.
    t.Uls = static_cast<float>(uls);
    t.Ult = static_cast<float>(ult);
    t.Lrs = static_cast<float>(lrs);
    t.Lrt = static_cast<float>(lrt);
    Qdp.TexturesChanged[t.Slot] = true;
}

// Adds the load to a ring in which the oldest record is overwritten. The pending image is read
// here too, so this must run while the image that address belongs to is still set.
void Interpreter::RecordTmemLoad(uint16_t tmem, uint32_t bytes, const uint8_t* address, bool wholeLines) {
    TmemLoadRecord& record = Qdp.TmemLoads[Qdp.NextTmemLoad];
    Qdp.NextTmemLoad = static_cast<uint8_t>((Qdp.NextTmemLoad + 1) % kTmemLoadRecordCount);
    // Words past the end of texture memory cannot be named by any tile.
    const uint64_t words = (static_cast<uint64_t>(bytes) + 7) / 8;
    const uint32_t wordsLeft = tmem < kTmemWords ? kTmemWords - tmem : 0;
    if (words > wordsLeft) {
        SPDLOG_DEBUG("Load of {} words at texture-memory word {} runs past texture memory, recorded as {} words",
                     words, tmem, wordsLeft);
    }
    record.Tmem = tmem;
    record.Words = static_cast<uint16_t>(std::min<uint64_t>(words, wordsLeft));
    record.Address = address;
    // Words tells how much texture memory the load covers, and Bytes how much of it the source
    // image can really supply. DetectMipLevels checks a level against both.
    record.Bytes = static_cast<uint32_t>(std::min<uint64_t>(bytes, BytesLeftInImage(Qdp.TextureImage.Info, address)));
    record.WholeLines = wholeLines;
    record.Scaled = Qdp.TextureImage.Info.IsScaled() ||
                    (Qdp.TextureImage.Flags & (TEX_FLAG_LOAD_AS_RAW | TEX_FLAG_LOAD_AS_IMG)) != 0;
}

// Searches from the newest record to the oldest, so where loads overlap the latest one wins.
// Records without an address are passed over, and those with no words match nothing. The pointer
// leads into the ring, so later loads may overwrite what it shows.
const TmemLoadRecord* Interpreter::FindTmemLoad(uint32_t tmem) const {
    for (int i = 1; i <= kTmemLoadRecordCount; i++) {
        const TmemLoadRecord& record =
            Qdp.TmemLoads[(Qdp.NextTmemLoad + kTmemLoadRecordCount - i) % kTmemLoadRecordCount];
        if (record.Address != nullptr && record.Tmem <= tmem && tmem < static_cast<uint32_t>(record.Tmem) + record.Words) {
            return &record;
        }
    }
    return nullptr;
}

// Below kTmemPaletteWord the load always goes to bank 1. Above it, the tile's position and the
// entry count decide which part of the two bank buffers is filled. PaletteSource keeps where the
// colours came from, even when PaletteBank points at a copy.
void Interpreter::GfxDpLoadTlut(uint8_t tile, uint32_t highIndex) {
    const uint8_t* source = Qdp.TextureImage.Address;
    const uint32_t tmem = Qdp.Tiles[tile & 7].Tmem;
    // Copies at most what the source image holds; the rest of the bank keeps its bytes.
    const auto copy = [this](uint8_t* destination, const uint8_t* from, uint32_t bytes) {
        const uint64_t available = BytesLeftInImage(Qdp.TextureImage.Info, from);
        if (bytes > available) {
            SPDLOG_WARN("Palette load of {} bytes runs past its image ({} bytes left), load shortened", bytes,
                        available);
            bytes = static_cast<uint32_t>(available);
        }
        std::memcpy(destination, from, bytes);
    };
    if (tmem < kTmemPaletteWord) {
        // Bank 1 is read whole: an image shorter than a bank is copied, not aliased.
        if (source != nullptr && BytesLeftInImage(Qdp.TextureImage.Info, source) < kPaletteBankBytes) {
            copy(Qdp.PaletteBuffer[1], source, kPaletteBankBytes);
            Qdp.PaletteBank[1] = Qdp.PaletteBuffer[1];
        } else {
            // Without a copy, the bank shows whatever the source memory holds when it is read. A
            // null source ends up here as well and leaves the bank null.
            Qdp.PaletteBank[1] = source;
        }
        Qdp.PaletteSource[1] = source;
        return;
    }
    if (source == nullptr) {
        SPDLOG_WARN("Palette load without a texture image, load ignored");
        return;
    }
    // Each palette entry has its own texture-memory word but takes 2 bytes in the buffer. Starting
    // 16 words into the palette area gives offset 32, and a highIndex of 15 gives a count of 32
    // bytes.
    const uint32_t offset = (tmem - kTmemPaletteWord) * 2;
    const uint32_t count = (highIndex + 1) * 2;
    // A full palette of 256 entries fills both banks. If the image ends after the first, the
    // second copy finds 0 bytes left and bank 1 keeps its old colours.
    if (highIndex == 255 && offset == 0) {
        copy(Qdp.PaletteBuffer[0], source, kPaletteBankBytes);
        copy(Qdp.PaletteBuffer[1], source + kPaletteBankBytes, kPaletteBankBytes);
        Qdp.PaletteBank[0] = Qdp.PaletteBuffer[0];
        Qdp.PaletteBank[1] = Qdp.PaletteBuffer[1];
        Qdp.PaletteSource[0] = source;
        Qdp.PaletteSource[1] = source + kPaletteBankBytes;
    } else if (offset < kPaletteBankBytes) {
        // A partial load stays within the bank it starts in: the count is cut at the end of that
        // bank and does not run on into the next.
        copy(Qdp.PaletteBuffer[0] + offset, source, std::min(count, kPaletteBankBytes - offset));
        Qdp.PaletteBank[0] = Qdp.PaletteBuffer[0];
        Qdp.PaletteSource[0] = source;
    } else {
        const uint32_t upper = offset - kPaletteBankBytes;
        copy(Qdp.PaletteBuffer[1] + upper, source, std::min(count, kPaletteBankBytes - upper));
        Qdp.PaletteBank[1] = Qdp.PaletteBuffer[1];
        Qdp.PaletteSource[1] = source;
    }
}

// Returns null for a null path or a failed load. Failures are not cached, so the next call for the
// same path tries again. With HashLookupCaching off, the cache is neither read nor filled.
std::shared_ptr<Texture> Interpreter::GetTextureByPath(const char* path) {
    if (path == nullptr) {
        return nullptr;
    }
    if (HashLookupCaching) {
        const auto cached = TexturePathCache.find(path);
        if (cached != TexturePathCache.end()) {
            return cached->second;
        }
    }
    auto texture = gfx_load_texture(path);
    if (texture != nullptr && HashLookupCaching) {
        TexturePathCache.emplace(path, texture);
    }
    return texture;
}

void Interpreter::ClearTexturePathCache() {
    TexturePathCache.clear();
}

// Drops the references held by the pending image, the slots and the path cache, so that textures
// without another owner can be freed.
void Interpreter::ReleaseTmemTextures() {
    Qdp.TextureImage.Info = {};
    for (TmemSlot& slot : Qdp.TmemSlots) {
        slot.Info = {};
    }
    ClearTexturePathCache();
}

bool gfx_set_timg_handler_qdp(Gfx** cmd0, Gfx* cmd) {
    const auto interpreter = Interpreter::GetInstance();
    if (interpreter == nullptr) {
        return false;
    }
    // A value with its lowest bit set skips this test and goes straight to SegAddr. When a command
    // is rejected, the image named before it stays pending.
    if ((cmd->w1 & 1) == 0 && !gfx_may_read_host_address(cmd->w1)) {
        return false;
    }
    const uintptr_t resolved = interpreter->SegAddr(cmd->w1);
    // Small addresses outside the program are console addresses no segment resolved;
    // they are tested before anything reads through them.
    if (resolved <= kLargestModuleTestedAddress && !gfx_address_in_loaded_module(resolved)) {
        return false;
    }
    const uint8_t* address = reinterpret_cast<const uint8_t*>(resolved);
    uint32_t flags = 0;
    TextureImageInfo info;
    // The address may name a resource by its path instead of pointing at texels. The pixels, flags
    // and scales of the loaded texture then take its place.
    if ((resolved & 1) == 0 && gfx_is_resource_path(resolved)) {
        const auto texture = interpreter->GetTextureByPath(reinterpret_cast<const char*>(resolved));
        if (texture == nullptr) {
            // The command after it goes with the image and is skipped as well.
            *cmd0 += 1;
            return false;
        }
        address = texture->ImageData;
        flags = texture->Flags;
        info = InfoOf(texture);
    }
    const uintptr_t value = reinterpret_cast<uintptr_t>(address);
    // Tested again only if the path lookup replaced the address, since the resolved one has
    // already passed the same test.
    if (value != resolved && value <= kLargestModuleTestedAddress && !gfx_address_in_loaded_module(value)) {
        return false;
    }
    // The width is stored less one in 12 bits, so a field of 31 means 32 texels.
    interpreter->GfxDpSetTextureImage(static_cast<uint8_t>(Bits(cmd->w0, 21, 3)), static_cast<uint8_t>(Bits(cmd->w0, 19, 2)),
                                      Bits(cmd->w0, 0, 12) + 1, nullptr, flags, info, address);
    return false;
}

// The command takes two slots, the second holding the hash. If the path or the texture cannot be
// found, one further command is skipped and the pending image stays as it was.
bool gfx_set_timg_vrk_hash_handler_custom(Gfx** cmd0, Gfx* cmd) {
    Gfx* first = cmd;
    *cmd0 += 1;
    const uint64_t hash = gfx_slot_hash(*cmd0);
    const char* path = gfx_path_of_hash(hash);
    if (path == nullptr) {
        *cmd0 += 1;
        return false;
    }
    const auto texture = gfx_load_texture(path);
    if (texture == nullptr) {
        QZ_GFX_LOG(spdlog::level::err, "Yarro::gfx_set_timg_vrk_hash_handler_custom",
                   "G_SETTIMG_VRK_HASH: Texture is null");
        *cmd0 += 1;
        return false;
    }
    if (texture->ImageData != nullptr) {
        // Writes the pixel address into the command list itself, even when there is no interpreter
        // to receive the image.
        first->w1 = reinterpret_cast<uintptr_t>(texture->ImageData);
        if (const auto interpreter = Interpreter::GetInstance()) {
            interpreter->GfxDpSetTextureImage(static_cast<uint8_t>(Bits(first->w0, 21, 3)),
                                              static_cast<uint8_t>(Bits(first->w0, 19, 2)),
                                              Bits(first->w0, 0, 12) + 1, nullptr, texture->Flags, InfoOf(texture),
                                              texture->ImageData);
        }
    }
    return false;
}

// Here w1 points at the path text itself. The texture is loaded directly, without the path cache
// of GetTextureByPath.
bool gfx_set_timg_vrk_filepath_handler_custom(Gfx**, Gfx* cmd) {
    const auto texture = gfx_load_texture(reinterpret_cast<const char*>(static_cast<uintptr_t>(cmd->w1)));
    if (texture == nullptr) {
        QZ_GFX_LOG(spdlog::level::err, "Yarro::gfx_set_timg_vrk_filepath_handler_custom",
                   "G_SETTIMG_VRK_FILEPATH: Texture is null");
        return false;
    }
    if (const auto interpreter = Interpreter::GetInstance()) {
        interpreter->GfxDpSetTextureImage(static_cast<uint8_t>(Bits(cmd->w0, 21, 3)), static_cast<uint8_t>(Bits(cmd->w0, 19, 2)),
                                          Bits(cmd->w0, 0, 12) + 1, nullptr, texture->Flags, InfoOf(texture),
                                          texture->ImageData);
    }
    return false;
}

bool gfx_set_timg_fb_handler_custom(Gfx**, Gfx* cmd) {
    const auto interpreter = Interpreter::GetInstance();
    if (interpreter == nullptr || interpreter->RenderingApi == nullptr) {
        return false;
    }
    // Queued triangles must be drawn with the textures they were set up for before the framebuffer
    // is selected.
    interpreter->Flush();
    interpreter->RenderingApi->SelectTextureFb(static_cast<int32_t>(static_cast<uint32_t>(cmd->w1)));
    // Unit 0 no longer holds a cached texture: the draws from the framebuffer must
    // neither set that texture's sampler nor import it again for its mip levels.
    interpreter->CurrentTexture[0] = nullptr;
    interpreter->Qdp.TexturesChanged[0] = false;
    // Tile commands set these flags again, and the next draw would then import a texture over the
    // framebuffer. The selection therefore has to come after the tiles are set up.
    interpreter->Qdp.TexturesChanged[1] = false;
    return false;
}

bool gfx_set_tile_handler_qdp(Gfx**, Gfx* cmd) {
    if (const auto interpreter = Interpreter::GetInstance()) {
        // The line and the texture-memory position are 9-bit counts of 8-byte words. In w1 the T
        // fields lie above the S fields, matching the order of the arguments.
        interpreter->GfxDpSetTile(static_cast<uint8_t>(Bits(cmd->w0, 21, 3)), Bits(cmd->w0, 19, 2), Bits(cmd->w0, 9, 9),
                                  Bits(cmd->w0, 0, 9), static_cast<uint8_t>(Bits(cmd->w1, 24, 3)), Bits(cmd->w1, 20, 4),
                                  Bits(cmd->w1, 18, 2), Bits(cmd->w1, 14, 4), Bits(cmd->w1, 10, 4), Bits(cmd->w1, 8, 2),
                                  Bits(cmd->w1, 4, 4), Bits(cmd->w1, 0, 4));
    }
    return false;
}

bool gfx_set_tile_size_handler_qdp(Gfx**, Gfx* cmd) {
    if (const auto interpreter = Interpreter::GetInstance()) {
        // Each coordinate has 12 bits in quarter texels, so the largest, 4095, is 1023.75 texels.
        interpreter->GfxDpSetTileSize(static_cast<uint8_t>(Bits(cmd->w1, 24, 3)), Bits(cmd->w0, 12, 12),
                                      Bits(cmd->w0, 0, 12), Bits(cmd->w1, 12, 12), Bits(cmd->w1, 0, 12));
    }
    return false;
}

// The command takes three slots: a plain size command and two slots of floats. It applies only
// while the current interpolation index is the target one, but the two extra slots are skipped
// either way so that they are not run as commands.
bool gfx_set_tile_size_interp_handler_custom(Gfx** cmd0, Gfx* cmd) {
    const auto interpreter = Interpreter::GetInstance();
    if (interpreter == nullptr || interpreter->CurrentInterpIndex != interpreter->TargetInterpIndex) {
        *cmd0 += 2;
        return false;
    }
    // Runs first because it marks the textures as changed and writes whole-number coordinates,
    // which the floats below then replace.
    gfx_set_tile_size_handler_qdp(cmd0, cmd);
    TileDescriptor& tile = interpreter->Qdp.Tiles[Bits(cmd->w1, 24, 3)];
    const Gfx* upperLeft = *cmd0 + 1;
    const Gfx* lowerRight = *cmd0 + 2;
    tile.Uls = FloatOf(upperLeft->w0);
    tile.Ult = FloatOf(upperLeft->w1);
    tile.Lrs = FloatOf(lowerRight->w0);
    tile.Lrt = FloatOf(lowerRight->w1);
    *cmd0 += 2;
    return false;
}

// Takes five slots: after the command itself, slots 1 and 2 hold the starting corners and slots 3
// and 4 the final ones. The cursor moves on before the interpreter is tested, so the data is
// skipped in any case.
bool gfx_set_tile_size_lerp_handler_custom(Gfx** cmd0, Gfx* cmd) {
    const Gfx* slots = *cmd0;
    *cmd0 += 4;
    const auto interpreter = Interpreter::GetInstance();
    if (interpreter == nullptr) {
        return false;
    }
    const float factor = interpreter->InterpFactor;
    // Factor 0 gives the start and factor 1 the end. From 0 to 8 with a factor of 0.25 the result
    // is 2.
    const auto lerp = [factor](uint64_t from, uint64_t to) {
        return (FloatOf(to) - FloatOf(from)) * factor + FloatOf(from);
    };
    TileDescriptor& tile = interpreter->Qdp.Tiles[Bits(cmd->w1, 24, 3)];
    tile.Uls = lerp(slots[1].w0, slots[3].w0);
    tile.Ult = lerp(slots[1].w1, slots[3].w1);
    tile.Lrs = lerp(slots[2].w0, slots[4].w0);
    tile.Lrt = lerp(slots[2].w1, slots[4].w1);
    interpreter->Qdp.TexturesChanged[0] = true;
    interpreter->Qdp.TexturesChanged[1] = true;
    return false;
}

bool gfx_set_target_interp_index_handler_custom(Gfx**, Gfx* cmd) {
    if (const auto interpreter = Interpreter::GetInstance()) {
        // The interpolated size command compares this with CurrentInterpIndex and does nothing
        // when they differ.
        interpreter->TargetInterpIndex = static_cast<uint32_t>(cmd->w1);
    }
    return false;
}

bool gfx_load_tlut_handler_qdp(Gfx**, Gfx* cmd) {
    if (const auto interpreter = Interpreter::GetInstance()) {
        // Starting at bit 14 leaves out the two fraction bits of the coordinate, so the field is
        // directly the index of the last palette entry.
        interpreter->GfxDpLoadTlut(static_cast<uint8_t>(Bits(cmd->w1, 24, 3)), Bits(cmd->w1, 14, 10));
    }
    return false;
}

bool gfx_load_block_handler_qdp(Gfx**, Gfx* cmd) {
    if (const auto interpreter = Interpreter::GetInstance()) {
        // The last texel index has 12 bits here, which limits a block to 4096 texels. The wide
        // command below carries larger ones.
        interpreter->GfxDpLoadBlock(static_cast<uint8_t>(Bits(cmd->w1, 24, 3)), Bits(cmd->w0, 12, 12),
                                    Bits(cmd->w0, 0, 12), Bits(cmd->w1, 12, 12), Bits(cmd->w1, 0, 12));
    }
    return false;
}

// Spreads a block load over two slots so that the last texel index can use all 32 bits of w1. The
// tile moves to the low bits of the first w0, and the start coordinates get 16 bits each in the
// second slot.
bool gfx_load_block_wide_handler_custom(Gfx** cmd0, Gfx* cmd) {
    *cmd0 += 1;
    const Gfx* second = *cmd0;
    if (const auto interpreter = Interpreter::GetInstance()) {
        interpreter->GfxDpLoadBlock(static_cast<uint8_t>(Bits(cmd->w0, 0, 3)), Bits(second->w0, 16, 16),
                                    Bits(second->w0, 0, 16), static_cast<uint32_t>(cmd->w1), Bits(second->w1, 0, 12));
    }
    return false;
}

bool gfx_load_tile_handler_qdp(Gfx**, Gfx* cmd) {
    if (const auto interpreter = Interpreter::GetInstance()) {
        // The four coordinates are passed on in quarter texels, and GfxDpLoadTile turns them into
        // whole texels.
        interpreter->GfxDpLoadTile(static_cast<uint8_t>(Bits(cmd->w1, 24, 3)), Bits(cmd->w0, 12, 12),
                                   Bits(cmd->w0, 0, 12), Bits(cmd->w1, 12, 12), Bits(cmd->w1, 0, 12));
    }
    return false;
}

} // namespace Yarro
