#include "support/CachedAssets.h"

#include "ResourceHelpersState.h"
#include "corran/resource/ResourceInitData.h"
#include "corran/resource/type/Blob.h"
#include "archive/ResourceHeader.h"
#include "core2/model/assetfetch.h"

#include <cstring>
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

void* CacheModel(uint32_t id, const std::vector<uint8_t>& bytes) {
    CacheAsset(id, bytes, true);
    return asset_fetch_model(static_cast<int32_t>(id));
}

std::vector<uint8_t> RefusedModelBytes() {
    std::vector<uint8_t> bytes(64, 0);
    const int32_t geometry = 0x40000;
    std::memcpy(bytes.data() + 4, &geometry, sizeof(geometry));
    return bytes;
}

void ClearCachedAssets() {
    ResourceHelpers_ResetState();
}

} // namespace qztest
