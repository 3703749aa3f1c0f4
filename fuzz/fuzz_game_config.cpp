// A romhack's game-config entry parsed and applied to a fresh configuration state, and
// the input taken as a setup path for its asset id.
// fuzz-links: qzgame quillon_bridge kindrel
#include "factories/qz64/AssetNames.h"
#include "factories/qz64/GameConfig.h"
#include "port/Romhack/GameConfigState.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path(reinterpret_cast<const char*>(data), size);
    std::set<uint32_t> setupIds;
    if (const std::optional<uint32_t> id = QZ64::AssetNames::AssetIdOf(path)) {
        setupIds.insert(*id);
    }
    const std::vector<uint8_t> blob(data, data + size);
    QZ64::GameConfigData config;
    std::string error;
    if (QZ64::ReadGameConfig(blob, config, error)) {
        GameConfigState state;
        GameConfig_Apply(state, config, setupIds);
    }
    return 0;
}
