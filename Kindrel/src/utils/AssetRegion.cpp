/*
 * Checks that an asset's region is large enough and names the asset in the error when it is not.
 */
#include "utils/AssetRegion.h"

#include "utils/ExtractorLog.h"
#include "utils/YamlValues.h"

namespace QZ64 {

std::string AssetNameForLog(YAML::Node& node) {
    if (auto path = GetOptionalYamlValue<std::string>(node, "vpath")) {
        return *path;
    }
    return GetYamlValueOr(node, "symbol", "?");
}

bool RegionHolds(const DataChunk& chunk, size_t needed, YAML::Node& node, const std::string& kind) {
    if (chunk.size >= needed) {
        return true;
    }
    // The offset is only for the message and falls back to 0, so a node without one can still be
    // reported.
    KINDREL_LOG_ERROR("{} {} at 0x{:X} needs 0x{:X} bytes but its region holds 0x{:X}", kind, AssetNameForLog(node),
                      GetYamlValueOr(node, "offset", 0u), needed, chunk.size);
    return false;
}

} // namespace QZ64
