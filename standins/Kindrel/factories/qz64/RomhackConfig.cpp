/*
 * No config is ever synthesized: the result is false and the node stays untouched.
 */
#include "factories/qz64/RomhackConfig.h"

namespace QZ64 {

bool TrySynthesizeRomConfig(YAML::Node&, const std::string&, const std::filesystem::path&,
                            const std::vector<uint8_t>&) {
    return false;
}

} // namespace QZ64
