#pragma once
// The extractor's rule for assets of a fixed size: an asset whose region holds fewer
// bytes than it needs fails. The failure is logged once at error level, naming the
// asset and its address, and the factory answers without data, so that the driver
// counts the asset as failed and goes on with the file.
#include "utils/Decompressor.h"

#include <cstddef>
#include <string>
#include <yaml-cpp/yaml.h>

namespace QZ64 {

// True when chunk holds at least needed bytes; otherwise logs "<kind> <asset> at
// 0x<offset> needs 0x<needed> bytes but its region holds 0x<size>" and answers false.
// The asset is named by its entry path ("vpath"), else its "symbol".
bool RegionHolds(const DataChunk& chunk, size_t needed, YAML::Node& node, const std::string& kind);

// The asset's name for messages: its entry path ("vpath"), else its "symbol", else "?".
std::string AssetNameForLog(YAML::Node& node);

} // namespace QZ64
