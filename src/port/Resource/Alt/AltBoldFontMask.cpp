// The HD copies of the bold font's alpha-mask chunks, found beside the chunk texture,
// under the asset's symbol path or under the region's language directory, and stored
// under "alt/" + the chunk's path at an exact multiple of the chunk's size.
#include "GameVersion/BaseGameVersion.h"
#include "Resource/Alt/AltAssets.h"
#include "Resource/Alt/AltBoldFont.h"
#include "ResourceHelpers.h"

#include "corran/resource/ResourceManager.h"
#include "factories/qz64/AssetNames.h"
#include "yarro/resource/type/Texture.h"

#include <cstring>
#include <unordered_set>

namespace {

// 1771 is 0x6EB, the number in the default path below.
constexpr uint32_t kAlphaMaskAssetId = 1771;
constexpr const char* kDefaultMaskSpritePath = "assets/sprite/ASSET_6EB_DIALOG_FONT_ALPHAMASK";
constexpr const char* kAssetsDirectory = "assets/";
constexpr int kMaxFrames = 64;
constexpr int kMaxChunks = 256;
constexpr size_t kTexelBytes = 4;

// Mask-sprite paths already prepared; the game thread alone uses it.
std::unordered_set<std::string> sPrepared;

std::string Alt(const std::string& path) {
    return Corran::ResourceManager::kAltAssetPrefix + path;
}

} // namespace

std::string AltBoldFont_MaskSpritePath(const std::string& path) {
    return path.empty() ? kDefaultMaskSpritePath : path;
}

std::string AltBoldFont_RegionPath(const std::string& path) {
    // Only what follows "assets/" goes through the language lookup: for "assets/sprite/X" that is
    // "sprite/X", and the directory is put back in front. The empty answer tells the caller there
    // is no region path to try.
    if (!path.starts_with(kAssetsDirectory)) {
        return "";
    }
    return kAssetsDirectory + QZ64::AssetNames::LanguageSymbol(BaseGameVersion_GetRegionName(),
                                                               path.substr(std::strlen(kAssetsDirectory)));
}

std::shared_ptr<Yarro::Texture> AltBoldFont_FindHdCandidate(const std::string& chunkPath,
                                                            const std::string& symbolChunkPath,
                                                            const std::shared_ptr<Yarro::Texture>& console,
                                                            bool* fallback) {
    *fallback = false;
    // A lookup that comes back with the console texture itself has found no replacement, so the
    // search goes on.
    if (auto own = AltBoldFont_LoadResource(chunkPath, false); own != nullptr && own != console) {
        return own;
    }
    // A differing symbol path settles the search: its result is returned even when null, and the
    // region path is not tried. The flag tells the caller that the texture came from another path.
    if (symbolChunkPath != chunkPath) {
        *fallback = true;
        return AltBoldFont_LoadResource(Alt(symbolChunkPath), true);
    }
    const std::string region = AltBoldFont_RegionPath(chunkPath);
    if (!region.empty() && region != chunkPath) {
        *fallback = true;
        return AltBoldFont_LoadResource(Alt(region), true);
    }
    return nullptr;
}

bool AltBoldFont_PrepareMaskChunk(const std::string& chunkPath, const std::string& symbolChunkPath) {
    const auto console = AltBoldFont_LoadResource(chunkPath, true);
    if (console == nullptr || console->Width == 0 || console->Height == 0) {
        return false;
    }
    bool fallback = false;
    const auto hd = AltBoldFont_FindHdCandidate(chunkPath, symbolChunkPath, console, &fallback);
    // Rows are copied raw at four bytes a texel, so other formats are refused, and the width must
    // divide evenly to give one whole scale for both directions.
    if (hd == nullptr || hd->Type != static_cast<uint32_t>(Yarro::TextureType::RGBA32bpp) ||
        (hd->Flags & Yarro::TEX_FLAG_LOAD_AS_RAW) == 0 || hd->Width == 0 || hd->Width % console->Width != 0) {
        return false;
    }
    const uint32_t scale = std::max(1, hd->Width / console->Width);
    const size_t width = hd->Width;
    const size_t height = size_t { scale } * console->Height;
    // A 16x12 chunk with an HD copy 64 wide has scale 4 and needs 48 rows. A copy found under its
    // own path with 48 rows is left as it is; one from a fallback path is stored regardless. The
    // cache takes 16-bit sizes, hence the upper limit.
    if ((height == hd->Height && !fallback) || height > UINT16_MAX) {
        return false;
    }
    // Bottom rows line up: a shorter candidate leaves zero rows at the top, a taller
    // one loses its top rows.
    const size_t rowBytes = width * kTexelBytes;
    std::vector<uint8_t> texels(rowBytes * height, 0);
    // For 48 wanted rows, a 40-row copy gives from 0 and to 8, a 50-row copy from 2 and to 0.
    const size_t rows = std::min<size_t>(height, hd->Height);
    const size_t from = hd->Height - rows;
    const size_t to = height - rows;
    // The size check ends the copy where the image data runs out; rows not reached stay zero.
    for (size_t row = 0; row < rows && (from + row + 1) * rowBytes <= hd->ImageDataSize; row++) {
        std::memcpy(&texels[(to + row) * rowBytes], hd->ImageData + (from + row) * rowBytes, rowBytes);
    }

    AltBoldFont_CacheTexture(Alt(chunkPath), static_cast<uint16_t>(width), static_cast<uint16_t>(height), hd->LineScale,
                             static_cast<float>(scale), texels);
    return true;
}

void AltBoldFont_PrepareMask() {
    if (!AltAssets_IsEnabled()) {
        return;
    }
    const std::string sprite = AltBoldFont_MaskSpritePath(ResourceHelpers_ResolveAssetPath(kAlphaMaskAssetId));
    if (sPrepared.contains(sprite)) {
        return;
    }
    const std::string symbol = AltBoldFont_MaskSpritePath(ResourceHelpers_GetSymbolPath(kAlphaMaskAssetId));
    bool found = false;
    for (int frame = 0; frame < kMaxFrames; frame++) {
        for (int chunk = 0; chunk < kMaxChunks; chunk++) {
            const std::string suffix = "_" + std::to_string(frame) + "_" + std::to_string(chunk);
            if (AltBoldFont_LoadResource(sprite + suffix, true) == nullptr) {
                if (chunk == 0) {
                    // A frame without chunk 0 marks the end of the sprite, so this ends the outer
                    // loop too; a gap at a later chunk ends only its frame.
                    frame = kMaxFrames;
                }
                break;
            }
            found = true;
            AltBoldFont_PrepareMaskChunk(sprite + suffix, symbol + suffix);
        }
    }
    // A sprite with no loadable chunk is not remembered, so a later call tries it again.
    if (found) {
        sPrepared.insert(sprite);
    }
}
