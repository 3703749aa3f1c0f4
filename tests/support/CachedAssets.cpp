#include "support/CachedAssets.h"

#include "port/Patches/SpritePatches.h"
#include "ResourceHelpersState.h"
#include "corran/resource/ResourceInitData.h"
#include "corran/resource/type/Blob.h"
#include "archive/ResourceHeader.h"

#include <memory>

namespace qztest {

const void* CacheAsset(uint32_t id, const std::vector<uint8_t>& bytes, bool model) {
    auto initData = std::make_shared<Corran::ResourceInitData>();
    if (model) {
        initData->Type = static_cast<uint32_t>(QZ64::ResourceType::Model);
    }
    auto blob = std::make_shared<Corran::Blob>(initData);
    blob->Data = bytes;
    AssetState& state = ResourceHelpers_State();
    std::lock_guard lock(state.mutex);
    state.cache[id] = blob;
    return blob->GetRawPointer();
}

void ClearCachedAssets() {
    // The prepared sprites were built from the assets that go now.
    SpritePatches_ClearTextureCache();
    ResourceHelpers_ResetState();
}

} // namespace qztest
