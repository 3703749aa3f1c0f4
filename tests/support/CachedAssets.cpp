/*
 * Puts byte vectors into the port's shared resource cache as blobs, all through CacheAsset, and
 * hands out pointers to the cached data. ServeModel also remembers what it cached, so that
 * repeated requests for the same bytes keep answering the same address.
 */
#include "support/CachedAssets.h"

#include "port/Patches/SpritePatches.h"
#include "ResourceHelpersState.h"
#include "corran/resource/ResourceInitData.h"
#include "corran/resource/type/Blob.h"
#include "archive/ResourceHeader.h"
#include "core2/model/assetfetch.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace qztest {

const void* CacheAsset(uint32_t id, const std::vector<uint8_t>& bytes, bool model) {
    auto initData = std::make_shared<Corran::ResourceInitData>();
    if (model) {
        // The resource type is what marks the blob as a model; otherwise it keeps the default of
        // its init data.
        initData->Type = static_cast<uint32_t>(QZ64::ResourceType::Model);
    }
    auto blob = std::make_shared<Corran::Blob>(initData);
    blob->Data = bytes;
    AssetState& state = ResourceHelpers_State();
    std::lock_guard lock(state.mutex);
    // An asset already under this id is replaced, and the cache's reference to it dropped, so a
    // pointer handed out earlier for the id may no longer be valid.
    state.cache[id] = blob;
    return blob->GetRawPointer();
}

void* CacheModel(uint32_t id, const std::vector<uint8_t>& bytes) {
    CacheAsset(id, bytes, true);
    return asset_fetch_model(static_cast<int32_t>(id));
}

const void* ServeModel(uint32_t id, const std::vector<uint8_t>& bytes) {
    struct Served {
        std::vector<uint8_t> bytes;
        const void* copy;
    };
    static std::mutex sMutex;
    // This record outlives ClearCachedAssets, so an entry here doesn't prove that its copy is
    // still cached; the pointer comparison below decides that.
    static std::map<uint32_t, Served> sServed;
    std::lock_guard lock(sMutex);
    const std::shared_ptr<const void> cached = ResourceHelpers_HoldCachedAsset(id);
    const auto served = sServed.find(id);
    const bool ours = served != sServed.end() && cached.get() == served->second.copy;
    // Keeps an asset that was cached by other means, or our own copy if the bytes match. An empty
    // cache slot or changed bytes fall through to a new copy.
    if (cached != nullptr && (!ours || served->second.bytes == bytes)) {
        return cached.get();
    }
    const void* copy = CacheAsset(id, bytes, true);
    sServed.insert_or_assign(id, Served { bytes, copy });
    return copy;
}

std::vector<uint8_t> RefusedModelBytes() {
    std::vector<uint8_t> bytes(64, 0);
    // 0x40000 is 262144, far beyond the 64 bytes allocated. It goes in at offset 4 in the host's
    // byte order.
    const int32_t geometry = 0x40000;
    std::memcpy(bytes.data() + 4, &geometry, sizeof(geometry));
    return bytes;
}

void ClearCachedAssets() {
    // The prepared sprites were built from the assets that go now.
    SpritePatches_ClearTextureCache();
    ResourceHelpers_ResetState();
}

} // namespace qztest
