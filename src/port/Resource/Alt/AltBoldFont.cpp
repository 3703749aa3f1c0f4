/*
 * Builds HD bold-font letters by colouring a mask texture with a colour texture, and answers the
 * game's request for a letter's HD path. A built event maps the letter buffer to a pooled path,
 * composing and caching the texture first if neither an earlier build nor a pack supplies it. A
 * resolve event looks the buffer up, and a reset event forgets the buffers. One mutex guards both
 * the map and the set of finished keys.
 */
#include "Resource/Alt/AltBoldFont.h"

#include "Enhancements/Events/PortEvents.h"
#include "InitRegistry.h"
#include "Resource/Alt/AltAssets.h"
#include "Resource/ContextResources.h"
#include "Resource/SpriteResource.h"

#include "corran/resource/ResourceManager.h"
#include "libquillon/bridge/eventbridge.h"
#include "yarro/resource/type/Texture.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr int32_t kListenerPriority = 1;
constexpr const char* kSource = "src/port/Resource/Alt/AltBoldFont.cpp";
constexpr const char* kLetterDirectory = "assets/boldfont/";
constexpr const char* kColourIdMark = "ASSET_";
constexpr size_t kTexelBytes = 4;
constexpr int32_t kMinimumScale = 2;

// Guards sLetters and sBuilt. The path pool's mutex may be taken while this one is held, not the
// other way round.
std::mutex sMutex;
// Letter buffer → pooled "__VRK__" path; keys of the HD letters available.
std::unordered_map<const void*, const char*> sLetters;
// Keys already composed or found in a pack. A reset does not empty it, so a letter built again in
// a new buffer is mapped without being composed again.
std::unordered_set<std::string> sBuilt;

RegisterInitFunc sInit(AltBoldFont_Register, {});

// How many times the texture is taller than the chunk; 0 unless a whole multiple of 2
// or more.
int32_t ScaleAgainst(const std::shared_ptr<Yarro::Texture>& texture, const GameSpriteChunkHeader& chunk) {
    // A texture 64 high on a chunk 32 high gives 2; one 48 high gives 0 as it is no whole
    // multiple, and one 32 high gives 0 as it is no larger. The height test also keeps the
    // division from a zero divisor.
    if (texture == nullptr || chunk.height <= 0 || texture->Height % chunk.height != 0) {
        return 0;
    }
    const int32_t scale = texture->Height / chunk.height;
    return scale >= kMinimumScale ? scale : 0;
}

// Byte i of the texel at index, or 0 past the image.
uint8_t TexelByte(const Yarro::Texture& texture, size_t texel, size_t bytesPerTexel, size_t i) {
    const size_t at = texel * bytesPerTexel + i;
    return at < texture.ImageDataSize ? texture.ImageData[at] : 0;
}

// The letter of width × height texels: the mask's intensity in eighths of the colour
// texel centred under it, the mask's alpha.
std::vector<uint8_t> ComposeLetter(const Yarro::Texture& mask, const Yarro::Texture& colour, int32_t width,
                                   int32_t height) {
    std::vector<uint8_t> texels(static_cast<size_t>(width) * static_cast<size_t>(height) * kTexelBytes, 0);
    // Half the size difference centres the letter on the colour image: with a colour 64 wide and a
    // letter 48 wide, column 0 reads colour column 8. A smaller colour image gives a negative
    // offset, which the clamp below takes care of.
    const int32_t offsetX = (colour.Width - width) >> 1;
    const int32_t offsetY = (colour.Height - height) >> 1;
    const bool colour16 = colour.Type == static_cast<uint32_t>(Yarro::TextureType::RGBA16bpp);
    for (int32_t y = 0; y < height; y++) {
        for (int32_t x = 0; x < width; x++) {
            uint8_t intensity = 0;
            uint8_t alpha = 0;
            // The letter's width comes from the chunk header, so the mask may be narrower; texels
            // beyond it stay black with alpha 0.
            if (x < mask.Width && y < mask.Height) {
                const size_t texel = static_cast<size_t>(y) * mask.Width + static_cast<size_t>(x);
                intensity = TexelByte(mask, texel, kTexelBytes, 2);
                alpha = TexelByte(mask, texel, kTexelBytes, 3);
            }
            // Repeats the edge of a colour image that is smaller than the letter: 32 wide under 48
            // gives offset -8, so columns 0 to 8 all read colour column 0. The image must not be
            // empty, or the upper bound would lie below the lower one.
            const int32_t cx = std::clamp(offsetX + x, 0, colour.Width - 1);
            const int32_t cy = std::clamp(offsetY + y, 0, colour.Height - 1);
            const size_t texel = static_cast<size_t>(cy) * colour.Width + static_cast<size_t>(cx);
            uint32_t red, green, blue;
            if (colour16) {
                // High byte first, with five bits per colour and the lowest bit unused here: bytes
                // F8 01 give red 31, green 0 and blue 0.
                const uint32_t value = TexelByte(colour, texel, 2, 0) << 8 | TexelByte(colour, texel, 2, 1);
                red = value >> 11;
                green = (value >> 6) & 31;
                blue = (value >> 1) & 31;
            } else {
                // Drops to five bits so that both colour formats share the 0 to 31 range the
                // scaling below expects.
                red = TexelByte(colour, texel, kTexelBytes, 0) >> 3;
                green = TexelByte(colour, texel, kTexelBytes, 1) >> 3;
                blue = TexelByte(colour, texel, kTexelBytes, 2) >> 3;
            }
            // Intensity 255 gives 8, 128 gives 4 and anything under 31 gives 0. Red 31 at 4
            // eighths becomes 124, and the largest product, 31 times 8, is 248, so the byte cannot
            // overflow.
            const uint32_t eighths = intensity / 31u;
            uint8_t* out =
                &texels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * kTexelBytes];
            out[0] = static_cast<uint8_t>(red * eighths);
            out[1] = static_cast<uint8_t>(green * eighths);
            out[2] = static_cast<uint8_t>(blue * eighths);
            out[3] = alpha;
        }
    }
    return texels;
}

// The caller holds sMutex. A buffer used again for another letter gets its new path in place of
// the old one.
void MapLetter(const void* letter, const std::string& key) {
    sLetters[letter] = HdPathPool_Intern(kAltPathPointerPrefix + key);
}

} // namespace

void AltBoldFont_Register() {
    // Until the port's events are registered nothing raises them.
    if (PortEventIds::OnBoldFontLetterBuilt == EVENT_ID_NONE) {
        return;
    }
    EventSystemRegisterListener(PortEventIds::OnBoldFontLetterBuilt, AltBoldFont_OnLetterBuilt, kListenerPriority,
                                kSource, __LINE__);
    EventSystemRegisterListener(PortEventIds::ResolveBoldFontHd, AltBoldFont_OnResolveHd, kListenerPriority, kSource,
                                __LINE__);
    EventSystemRegisterListener(PortEventIds::OnBoldFontReset, AltBoldFont_OnReset, kListenerPriority, kSource,
                                __LINE__);
}

void AltBoldFont_OnLetterBuilt(void* event) {
    const auto* args = static_cast<BoldFontLetterBuiltArgs*>(event);
    AltBoldFont_BuildLetter(args->glyph, args->frame, args->chunk);
}

void AltBoldFont_OnResolveHd(void* event) {
    const auto* args = static_cast<ResolveBoldFontHdArgs*>(event);
    AltBoldFont_ResolveHd(args->letter, args->hdTexture);
}

// Empties the map because its keys are plain buffer addresses, which could later belong to other
// letters.
void AltBoldFont_OnReset(void*) {
    std::lock_guard lock(sMutex);
    sLetters.clear();
}

std::string AltBoldFont_StripPathPrefix(const std::string& text) {
    // sizeof counts the closing zero, so one is taken off to drop exactly the seven characters of
    // the mark.
    return text.starts_with(kAltPathPointerPrefix) ? text.substr(sizeof(kAltPathPointerPrefix) - 1) : text;
}

// Joins the mask's file name and the colour's id: mask "fonts/a_0" and colour "x/ASSET_12_b" give
// "assets/boldfont/a_0_12". Two buffers with the same mask and colour thus share one key and one
// texture.
std::string AltBoldFont_LetterKey(const std::string& maskChunkName, const std::string& colourChunkName) {
    const std::string mask = AltBoldFont_StripPathPrefix(maskChunkName);
    const std::string colour = AltBoldFont_StripPathPrefix(colourChunkName);
    const size_t slash = mask.find_last_of("/\\");
    const std::string file = slash == std::string::npos ? mask : mask.substr(slash + 1);
    std::string id;
    if (const size_t mark = colour.find(kColourIdMark); mark != std::string::npos) {
        const size_t start = mark + std::char_traits<char>::length(kColourIdMark);
        // Without an underscore after the id, the rest of the text is taken; without the mark, the
        // id stays empty and the key ends in an underscore.
        id = colour.substr(start, colour.find('_', start) - start);
    }
    return kLetterDirectory + file + "_" + id;
}

std::shared_ptr<Yarro::Texture> AltBoldFont_LoadTexture(const char* path) {
    // The null test has to come before the call, since building a std::string from a null pointer
    // is undefined.
    return path != nullptr ? AltBoldFont_LoadResource(path, false) : nullptr;
}

std::shared_ptr<Yarro::Texture> AltBoldFont_LoadResource(const std::string& path, bool exact) {
    return AltAssets_LoadTexture(path, exact);
}

// Puts the texels into the resource cache under path, so that a later load of the path can find
// them as if they came from an archive. Without a resource manager the new texture is simply
// dropped.
void AltBoldFont_CacheTexture(const std::string& path, uint16_t width, uint16_t height, float lineScale, float rowScale,
                              const std::vector<uint8_t>& texels) {
    auto initData = std::make_shared<Corran::ResourceInitData>();
    initData->Path = path;
    initData->ResourceVersion = 0;
    initData->Id = 0;
    auto texture = std::make_shared<Yarro::Texture>(initData);
    texture->Type = static_cast<uint32_t>(Yarro::TextureType::RGBA32bpp);
    texture->Width = width;
    texture->Height = height;
    texture->Flags = Yarro::TEX_FLAG_LOAD_AS_RAW;
    texture->LineScale = lineScale;
    texture->RowScale = rowScale;
    texture->ImageDataSize = static_cast<uint32_t>(texels.size());
    // The texture needs a buffer of its own, as the caller's vector is gone soon after the call.
    texture->ImageData = new uint8_t[texels.size()];
    std::copy(texels.begin(), texels.end(), texture->ImageData);
    if (const auto resources = ContextResources_Manager()) {
        resources->CacheResource(path, texture);
    }
}

// An early return adds no mapping for the letter. Both chunks need a registered name, because the
// key and the textures to load are found through those names.
void AltBoldFont_BuildLetter(const void* letter, const void* maskChunk, const void* colourChunk) {
    if (letter == nullptr || maskChunk == nullptr || colourChunk == nullptr || !AltAssets_IsEnabled()) {
        return;
    }
    const char* maskName = ChunkNameRegistry_Lookup(maskChunk);
    const char* colourName = ChunkNameRegistry_Lookup(colourChunk);
    if (maskName == nullptr || colourName == nullptr) {
        return;
    }
    const std::string key = AltBoldFont_LetterKey(maskName, colourName);
    {
        std::lock_guard lock(sMutex);
        // A letter supplied by a pack is put in sBuilt as well, so its file is looked for once and
        // no composed texture replaces it.
        if (sBuilt.contains(key) || AltAssets_HasAltFile(key)) {
            sBuilt.insert(key);
            MapLetter(letter, key);
            return;
        }
    }
    // Loading and composing run without sMutex, so a resolve on another thread does not have to
    // wait for them.
    const auto mask = AltBoldFont_LoadTexture(maskName);
    const auto colour = AltBoldFont_LoadTexture(colourName);
    const auto& maskHeader = *static_cast<const GameSpriteChunkHeader*>(maskChunk);
    const int32_t scale = ScaleAgainst(mask, maskHeader);
    // Both textures must be enlarged by the same factor, or mask and colour would not line up. A
    // scale that is not 0 also proves both textures loaded and have a height, and together with
    // the width test that meets the needs of the clamp in ComposeLetter.
    if (scale == 0 || scale != ScaleAgainst(colour, *static_cast<const GameSpriteChunkHeader*>(colourChunk)) ||
        maskHeader.width <= 0 || colour->Width == 0) {
        return;
    }
    const int32_t width = maskHeader.width * scale;
    const int32_t height = maskHeader.height * scale;
    // The height is the mask texture's own height again, but the width comes from the chunk header
    // and could exceed the 16 bits the texture takes.
    if (width > UINT16_MAX) {
        return;
    }
    std::vector<uint8_t> texels = ComposeLetter(*mask, *colour, width, height);

    AltBoldFont_CacheTexture(key, static_cast<uint16_t>(width), static_cast<uint16_t>(height),
                             static_cast<float>(scale), static_cast<float>(scale), texels);

    // Mapped only after the texture is cached, so a resolve cannot return a path whose texture
    // does not exist yet.
    std::lock_guard lock(sMutex);
    sBuilt.insert(key);
    MapLetter(letter, key);
}

void AltBoldFont_ResolveHd(const void* letter, const char** answer) {
    if (answer == nullptr || !AltAssets_IsEnabled()) {
        return;
    }
    std::lock_guard lock(sMutex);
    // For an unknown letter the answer keeps the value the caller put there.
    if (const auto found = sLetters.find(letter); found != sLetters.end()) {
        *answer = found->second;
    }
}
