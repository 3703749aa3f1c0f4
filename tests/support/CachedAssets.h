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
// Hands the game bytes as the model asset id the way the port does: through the asset
// cache, where the game's fetch and its model check find them. Caches a copy unless
// the id's cached copy is the one made for the same bytes, or was put there otherwise
// (CacheAsset); answers the cached copy. A test double serves its models this way.
const void* ServeModel(uint32_t id, const std::vector<uint8_t>& bytes);
// A model the model check refuses: its geometry list lies past its 64 bytes.
std::vector<uint8_t> RefusedModelBytes();
// Forgets every cached asset and the sprites prepared from them.
void ClearCachedAssets();

} // namespace qztest
