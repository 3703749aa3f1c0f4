#pragma once
// Asset data put straight into the port's asset cache under an id, as if the port had
// loaded it; the cache keeps it until the port's resource state is reset.
#include <cstdint>
#include <vector>

namespace qztest {

// The cached copy's data; a model asset answers true to the port's model test.
const void* CacheAsset(uint32_t id, const std::vector<uint8_t>& bytes, bool model = false);
// Caches a model asset under id and fetches it as the game does (asset_fetch_model):
// the cached copy, admitted to drawing, or null when the model check refuses it.
void* CacheModel(uint32_t id, const std::vector<uint8_t>& bytes);
// A model the model check refuses: its geometry list lies past its 64 bytes.
std::vector<uint8_t> RefusedModelBytes();
// Forgets every cached asset.
void ClearCachedAssets();

} // namespace qztest
