#pragma once
// Asset data put straight into the port's asset cache under an id, as if the port had
// loaded it; the cache keeps it until the port's resource state is reset.
#include <cstdint>
#include <vector>

namespace qztest {

// The cached copy's data; a model asset answers true to the port's model test.
const void* CacheAsset(uint32_t id, const std::vector<uint8_t>& bytes, bool model = false);
// Forgets every cached asset and the sprites prepared from them.
void ClearCachedAssets();

} // namespace qztest
