#pragma once
// The converted-texture cache: for every distinct loaded texture the rendering
// back-end texture it was converted into, bounded by a least-recently-used eviction
// that recycles texture ids. And the blended textures: per texture resource a mask and
// an optional replacement image that the shaders mix in.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <unordered_map>

namespace Yarro {

constexpr size_t kTextureCacheCapacity = 1024;
// Texture units: 0 and 1 the combiner's textures, 2 and 3 their masks, 4 and 5 their
// blended replacements.
constexpr int kTextureUnitCount = 6;

struct TextureKey {
    const uint8_t* Address = nullptr;
    const uint8_t* PaletteSources[2] = { nullptr, nullptr };
    uint8_t Format = 0;
    uint8_t Size = 0;
    uint8_t Palette = 0;
    uint32_t Bytes = 0;
    uint8_t MipLevels = 0;

    bool operator==(const TextureKey& other) const {
        return Address == other.Address && PaletteSources[0] == other.PaletteSources[0] &&
               PaletteSources[1] == other.PaletteSources[1] && Format == other.Format && Size == other.Size &&
               Palette == other.Palette && Bytes == other.Bytes && MipLevels == other.MipLevels;
    }
};

// Only the address is hashed: keys of one texel source share a bucket.
struct TextureKeyHash {
    size_t operator()(const TextureKey& key) const {
        const uintptr_t address = reinterpret_cast<uintptr_t>(key.Address);
        return static_cast<size_t>(address ^ (address >> 5));
    }
};

struct CachedTexture {
    TextureKey Key;
    uint32_t TextureId = 0;
    // Sampler state last set for this texture.
    uint8_t SamplerClampS = 0;
    uint8_t SamplerClampT = 0;
    bool SamplerLinear = false;
};

// Entries least recently used first; their addresses stay stable while they are held.
using TextureRecencyList = std::list<CachedTexture>;
using TextureCacheMap = std::unordered_map<TextureKey, TextureRecencyList::iterator, TextureKeyHash>;

struct BlendedTextureEntry {
    // One byte per texel, non-zero where the replacement covers the texture. Owned by
    // the registering code.
    const uint8_t* Mask = nullptr;
    // An RGBA 32-bit image of the texture's size, or null.
    const uint8_t* Replacement = nullptr;
};

// Keyed by the texture's resource path without "__VRK__".
using BlendedTextureMap = std::map<std::string, BlendedTextureEntry, std::less<>>;

} // namespace Yarro
