#pragma once
// Reading asset nodes. A key is absent when the node has no defined entry under it.
// Present values are converted as the YAML library converts them: numbers take a
// leading 0x as hexadecimal and a leading 0 as octal, unsigned types refuse a leading
// '-', and a value that does not convert throws the library's conversion error.
// Keys are found without the library's look-up, which writes the key into a text
// stream for each absent one (and, on a node that is not const, adds an entry).
#include <optional>
#include <string>
#include <string_view>
#include <yaml-cpp/yaml.h>

namespace QZ64 {

// node[key] as T. An absent key throws std::runtime_error "Yaml asset missing the
// '<key>' node for '<symbol>'" (or without " for '<symbol>'" when the node has no
// "symbol"), then "\nProblematic YAML:\n" and the node written out as YAML.
// Instances: uint32_t, int32_t, uint64_t, int16_t, uint16_t, bool, std::string and
// YAML::Node (the entry itself, sharing its data with the node).
template <typename T> T GetRequiredYamlValue(YAML::Node& node, const std::string& key);
template <> YAML::Node GetRequiredYamlValue<YAML::Node>(YAML::Node& node, const std::string& key);

// node[key] as T, or fallback when the key is absent. Instances: int32_t, uint32_t,
// int16_t, bool and std::string.
template <typename T> T GetYamlValueOr(YAML::Node& node, const std::string& key, T fallback);
std::string GetYamlValueOr(YAML::Node& node, const std::string& key, const char* fallback);

// node[key] as T, or nothing when the key is absent. Instance: std::string.
template <typename T> std::optional<T> GetOptionalYamlValue(YAML::Node& node, const std::string& key);

// node[key] without changing node, or an undefined (but valid) node when node is no
// map or has no such key, so that its type can be asked safely.
YAML::Node GetYamlEntry(const YAML::Node& node, std::string_view key);

// node[key] without changing node, or nothing when node is no map or has no such key
// (which, unlike an undefined node, costs no allocation).
std::optional<YAML::Node> FindYamlEntry(const YAML::Node& node, std::string_view key);

// True when node is a map with a defined entry under key.
bool HasYamlEntry(const YAML::Node& node, std::string_view key);

// node.as<T>() for an unsigned T; the common forms (decimal without leading zeros, 0x
// and hexadecimal digits) are read directly, the others by the library. Instances:
// uint16_t, uint32_t and uint64_t.
template <typename T> T ReadYamlNumber(const YAML::Node& node);

// The node's required "type" in upper case ("qz64:anim" gives "QZ64:ANIM").
std::string ReadNodeTypeUpper(YAML::Node& node);

} // namespace QZ64
