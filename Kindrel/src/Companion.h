#pragma once
// The extractor's driver: one per extraction, reached through Companion::Instance.
// Declared here are the operations that the byte layer reads; the driver itself
// (configuration, file processing, asset registry, export) joins them later.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <yaml-cpp/yaml.h>

namespace QZ64 {

class Companion {
  public:
    // The running driver; null when no extraction runs.
    static Companion* Instance;

    // The ROM offset at which a segment starts, from the driver's segment tables.
    std::optional<uint32_t> FindSegment(uint8_t segment);
    // The current file's range of a segment: {base, extra}; its data begins at base + extra.
    std::optional<std::pair<uint32_t, uint32_t>> GetSegmentOffset(uint8_t segment);
    // The current file's compression type (utils/Decompressor.h numbering).
    uint32_t GetCompressionType();
    // The compressed size of the current sub-file; present only while a compressed sub-file is parsed.
    std::optional<uint32_t> GetCompressedSize();
    // The current file's fixed-address mapping {address, ROM offset}.
    std::optional<std::pair<uint32_t, uint32_t>> GetVramTranslation();
    // Set for debug runs: the archive writer then also copies every entry below "debug/".
    bool IsDebug();
};

// node[key] converted to T; a missing key throws std::runtime_error naming the key
// and the node. Instances: uint32_t, int32_t, uint64_t, std::string.
template <typename T> T GetRequiredYamlValue(YAML::Node& node, const std::string& key);

} // namespace QZ64
