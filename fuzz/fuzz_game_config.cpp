// A romhack's game-config entry parsed and applied to a fresh configuration state, and
// the input taken as a setup path for its asset id.
// fuzz-links: qzgame kindrel
#include "factories/qz64/GameConfig.h"
#include "port/Romhack/GameConfigState.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path(reinterpret_cast<const char*>(data), size);
    uint32_t id = 0;
    std::set<uint32_t> setupIds;
    if (GameConfig_ParseSetupId(path, id)) {
        setupIds.insert(id);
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
