// The converted-texture cache with its least-recently-used eviction and recycled
// texture ids, and the table of blended textures.
#include "yarro/interpreter.h"

#include "interpreter_log.h"
#include "interpreter_resources.h"
#include "yarro/backends/gfx_rendering_api.h"
#include "yarro/interpreter_handlers.h"
#include "yarro/resource/type/Texture.h"

#include <string_view>

namespace Yarro {

namespace {

constexpr std::string_view kResourcePrefix = "__VRK__";

// Removes one leading prefix at most. Registering and unregistering both go through here, so
// "__VRK__a" and "a" name the same entry.
std::string WithoutResourcePrefix(std::string_view name) {
    if (name.starts_with(kResourcePrefix)) {
        name.remove_prefix(kResourcePrefix.size());
    }
    return std::string(name);
}

} // namespace

// Selects the texture for key on the unit and tells whether it was cached. On false a new entry
// and texture id are already in place and selected, and the caller has to upload the pixels.
bool Interpreter::TextureCacheLookup(int unit, const TextureKey& key) {
    const auto found = TextureCache.find(key);
    if (found != TextureCache.end()) {
        RenderingApi->SelectTexture(unit, found->second->TextureId);
        CurrentTexture[unit] = &*found->second;
        // The list runs from least to most recently used. Splicing relinks the node without moving
        // it, so the iterators in the map and the pointers in CurrentTexture stay valid.
        TextureRecency.splice(TextureRecency.end(), TextureRecency, found->second);
        return true;
    }
    // Evicting before the insertion below keeps the cache within its capacity.
    if (TextureCache.size() >= kTextureCacheCapacity) {
        const auto oldest = TextureRecency.begin();
        FreeTextureIds.push_back(oldest->TextureId);
        // More than one unit may point at the evicted entry; each such pointer is cleared before
        // the node is freed.
        for (CachedTexture*& current : CurrentTexture) {
            if (current == &*oldest) {
                current = nullptr;
            }
        }
        // The map goes first, because the key passed to it lives in the list node that the next
        // line destroys.
        TextureCache.erase(oldest->Key);
        TextureRecency.erase(oldest);
    }
    uint32_t id;
    if (!FreeTextureIds.empty()) {
        id = FreeTextureIds.back();
        FreeTextureIds.pop_back();
    } else {
        id = RenderingApi->NewTexture();
    }
    CachedTexture entry;
    entry.Key = key;
    entry.TextureId = id;
    const auto inserted = TextureRecency.insert(TextureRecency.end(), entry);
    TextureCache.emplace(key, inserted);
    RenderingApi->SelectTexture(unit, id);
    // A recycled id can still carry the sampler settings of its former texture, so they are set
    // anew.
    RenderingApi->SetSamplerParameters(unit, false, 0, 0);
    CurrentTexture[unit] = &*inserted;
    return false;
}

// The back-end textures are not deleted: their ids go to the free list and are handed out again by
// later lookups.
void Interpreter::ClearTextureCache() {
    for (const auto& [key, entry] : TextureCache) {
        FreeTextureIds.push_back(entry->TextureId);
    }
    TextureCache.clear();
    TextureRecency.clear();
    ClearTexturePathCache();
    ReserveTextureCache(kTextureCacheCapacity);
    for (CachedTexture*& current : CurrentTexture) {
        current = nullptr;
    }
}

void Interpreter::ReserveTextureCache(size_t entries) {
    TextureCache.reserve(entries);
}

// One address can be cached several times, with different formats, sizes or palettes, so the walk
// covers the whole list and does not stop at the first match.
void Interpreter::InvalidateTextureCacheEntry(const uint8_t* address) {
    for (auto it = TextureRecency.begin(); it != TextureRecency.end();) {
        if (it->Key.Address != address) {
            ++it;
            continue;
        }
        for (CachedTexture*& current : CurrentTexture) {
            if (current == &*it) {
                current = nullptr;
            }
        }
        FreeTextureIds.push_back(it->TextureId);
        TextureCache.erase(it->Key);
        it = TextureRecency.erase(it);
    }
}

// A replacement given as a resource path is loaded and swapped for its image data, or for null
// when that fails. The table stores bare pointers and owns neither picture; registering a name
// again overwrites its entry.
void Interpreter::RegisterBlendedTexture(const std::string& name, const uint8_t* mask, const uint8_t* replacement) {
    if (replacement != nullptr && gfx_is_resource_path(reinterpret_cast<uintptr_t>(replacement))) {
        const auto texture = gfx_load_texture(reinterpret_cast<const char*>(replacement));
        replacement = texture != nullptr ? texture->ImageData : nullptr;
    }
    BlendedTextures[WithoutResourcePrefix(name)] = { mask, replacement };
}

void Interpreter::UnregisterBlendedTexture(const std::string& name) {
    BlendedTextures.erase(WithoutResourcePrefix(name));
}

bool gfx_invalidate_tex_cache_handler_custom(Gfx**, Gfx* cmd) {
    if (const auto interpreter = Interpreter::GetInstance()) {
        if (cmd->w1 == 0) {
            interpreter->ClearTextureCache();
        } else {
            interpreter->InvalidateTextureCacheEntry(reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(cmd->w1)));
        }
    }
    return false;
}

bool gfx_register_blended_texture_handler_custom(Gfx** cmd0, Gfx* cmd) {
    const auto interpreter = Interpreter::GetInstance();
    if (interpreter != nullptr) {
        interpreter->Flush();
    }
    *cmd0 += 1;
    // The command occupies two slots. The list pointer moves on before any return below, so the
    // second slot is not taken for a command even when the registration is refused.
    const Gfx* second = *cmd0;
    if (interpreter == nullptr) {
        return false;
    }
    // The name and both pictures are read through.
    for (const uint64_t word : { cmd->w1, second->w0, second->w1 }) {
        // Zero words pass: a null mask asks for removal, and a null replacement means there is
        // none.
        if (word != 0 && !gfx_may_read_host_address(word)) {
            return false;
        }
    }
    if (!gfx_is_resource_path(cmd->w1)) {
        QZ_GFX_LOG(spdlog::level::err, "Yarro::gfx_register_blended_texture_handler_custom",
                   "VRK_G_REGBLENDEDTEX: Texture is not a valid VRK resource name, unable to register blended texture");
        return false;
    }
    const std::string name = reinterpret_cast<const char*>(static_cast<uintptr_t>(cmd->w1));
    const auto* mask = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(second->w0));
    const auto* replacement = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(second->w1));
    if (mask != nullptr) {
        interpreter->RegisterBlendedTexture(name, mask, replacement);
    } else {
        interpreter->UnregisterBlendedTexture(name);
    }
    return false;
}

void gfx_texture_cache_clear() {
    if (const auto interpreter = Interpreter::GetInstance()) {
        interpreter->ClearTextureCache();
    }
}

} // namespace Yarro
