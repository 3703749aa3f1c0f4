/*
 * Answers the segment, compression and address queries with "none" or zero, and converts required
 * YAML values to the four types instantiated at the end.
 */
#include "Companion.h"

namespace QZ64 {

// Starts null, so code reaching the object through it must test it first.
Companion* Companion::Instance = nullptr;

std::optional<uint32_t> Companion::FindSegment(uint8_t) {
    return std::nullopt;
}

std::optional<std::pair<uint32_t, uint32_t>> Companion::GetSegmentOffset(uint8_t) {
    return std::nullopt;
}

uint32_t Companion::GetCompressionType() {
    return 0;
}

std::optional<uint32_t> Companion::GetCompressedSize() {
    return std::nullopt;
}

std::optional<std::pair<uint32_t, uint32_t>> Companion::GetVramTranslation() {
    return std::nullopt;
}

bool Companion::IsDebug() {
    return false;
}

// The bare conversion, without the missing-key text.
template <typename T> T GetRequiredYamlValue(YAML::Node& node, const std::string& key) {
    // yaml-cpp throws from as when the key is absent or its value doesn't convert.
    return node[key].as<T>();
}

// The template's body is visible only here, so a further type needs its own line or it won't link.
template uint32_t GetRequiredYamlValue<uint32_t>(YAML::Node&, const std::string&);
template int32_t GetRequiredYamlValue<int32_t>(YAML::Node&, const std::string&);
template uint64_t GetRequiredYamlValue<uint64_t>(YAML::Node&, const std::string&);
template std::string GetRequiredYamlValue<std::string>(YAML::Node&, const std::string&);

} // namespace QZ64
