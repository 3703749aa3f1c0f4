#include "utils/YamlValues.h"

#include <cctype>
#include <stdexcept>

namespace QZ64 {

namespace {

// The entry under key, read without turning the node into a map.
YAML::Node Entry(const YAML::Node& node, const std::string& key) {
    return node[key];
}

bool Present(const YAML::Node& node, const std::string& key) {
    return node.IsMap() && Entry(node, key).IsDefined();
}

[[noreturn]] void ThrowMissing(const YAML::Node& node, const std::string& key) {
    std::string text = "Yaml asset missing the '" + key + "' node";
    if (Present(node, "symbol")) {
        text += " for '" + Entry(node, "symbol").as<std::string>() + "'";
    }
    text += "\nProblematic YAML:\n" + YAML::Dump(node);
    throw std::runtime_error(text);
}

} // namespace

template <typename T> T GetRequiredYamlValue(YAML::Node& node, const std::string& key) {
    if (!Present(node, key)) {
        ThrowMissing(node, key);
    }
    return Entry(node, key).as<T>();
}

template <> YAML::Node GetRequiredYamlValue<YAML::Node>(YAML::Node& node, const std::string& key) {
    if (!Present(node, key)) {
        ThrowMissing(node, key);
    }
    return Entry(node, key);
}

template uint32_t GetRequiredYamlValue<uint32_t>(YAML::Node&, const std::string&);
template int32_t GetRequiredYamlValue<int32_t>(YAML::Node&, const std::string&);
template uint64_t GetRequiredYamlValue<uint64_t>(YAML::Node&, const std::string&);
template bool GetRequiredYamlValue<bool>(YAML::Node&, const std::string&);
template std::string GetRequiredYamlValue<std::string>(YAML::Node&, const std::string&);
template int16_t GetRequiredYamlValue<int16_t>(YAML::Node&, const std::string&);
template uint16_t GetRequiredYamlValue<uint16_t>(YAML::Node&, const std::string&);

template <typename T> T GetYamlValueOr(YAML::Node& node, const std::string& key, T fallback) {
    return Present(node, key) ? Entry(node, key).as<T>() : fallback;
}

template int32_t GetYamlValueOr<int32_t>(YAML::Node&, const std::string&, int32_t);
template uint32_t GetYamlValueOr<uint32_t>(YAML::Node&, const std::string&, uint32_t);
template bool GetYamlValueOr<bool>(YAML::Node&, const std::string&, bool);
template std::string GetYamlValueOr<std::string>(YAML::Node&, const std::string&, std::string);
template int16_t GetYamlValueOr<int16_t>(YAML::Node&, const std::string&, int16_t);

std::string GetYamlValueOr(YAML::Node& node, const std::string& key, const char* fallback) {
    return GetYamlValueOr<std::string>(node, key, std::string(fallback));
}

template <typename T> std::optional<T> GetOptionalYamlValue(YAML::Node& node, const std::string& key) {
    if (!Present(node, key)) {
        return std::nullopt;
    }
    return Entry(node, key).as<T>();
}

template std::optional<std::string> GetOptionalYamlValue<std::string>(YAML::Node&, const std::string&);

YAML::Node GetYamlEntry(const YAML::Node& node, const std::string& key) {
    return Present(node, key) ? Entry(node, key) : YAML::Node(YAML::NodeType::Undefined);
}

std::string ReadNodeTypeUpper(YAML::Node& node) {
    std::string type = GetRequiredYamlValue<std::string>(node, "type");
    for (char& c : type) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return type;
}

} // namespace QZ64
