/*
 * Reads typed values out of YAML map nodes. The getters look an entry up through FindYamlEntry and
 * differ in how they treat an absent one: throw, return a fallback or return nothing. An entry to
 * be converted goes to Read, which tries a direct parse for unsigned integers and leaves the rest
 * to the library. The templates are defined here, so callers can link only against the types
 * instantiated explicitly below.
 */
#include "utils/YamlValues.h"

#include <cctype>
#include <charconv>
#include <stdexcept>
#include <type_traits>

namespace QZ64 {
namespace {

// A map key as the library looks it up. The library cannot write this type to a
// stream, so an absent key costs no text stream (it names the key in the error of a
// later conversion, and these look-ups convert only present entries).
struct KeyText {
    // Borrowed, not copied: the characters must stay alive for the whole look-up.
    std::string_view text;
    bool operator==(const KeyText&) const = default;
};

} // namespace
} // namespace QZ64

// Lets the library turn each candidate map key into a KeyText and compare it with the wanted one;
// a key that is itself a list or map yields false and cannot match. The specialisation has to
// stand in a namespace that encloses YAML, which is why QZ64 is closed and reopened around it.
template <> struct YAML::convert<QZ64::KeyText> {
    static bool decode(const Node& node, QZ64::KeyText& key) {
        if (!node.IsScalar()) {
            return false;
        }
        // The text stays with the key's node, which outlives the look-up.
        key.text = node.Scalar();
        return true;
    }
};

namespace QZ64 {

namespace {

// The value of text when the library would read it as this number: decimal digits
// without a leading zero, or 0x (0X) and hexadecimal digits, in T's range.
template <typename T> std::optional<T> PlainUnsigned(const std::string& text) {
    std::string_view digits = text;
    int base = 10;
    // More than two characters are required so that a digit can follow the prefix. A bare "0x"
    // drops to the next branch and is left to the library, as is "010", which the library reads as
    // octal 8; a lone "0" is parsed here.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        digits.remove_prefix(2);
        base = 16;
    } else if (digits.empty() || (digits[0] == '0' && digits.size() > 1)) {
        return std::nullopt;
    }
    T value {};
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    // Both checks are needed: 70000 as uint16_t reports a range error, while "12ab" parses as 12
    // without an error but stops before the end. A sign is refused too, since from_chars takes
    // none for unsigned types.
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

template <typename T> T Read(const YAML::Node& value) {
    // bool counts as unsigned in the type traits, so it is excluded by name; its words, such as
    // "true", need the library's conversion.
    if constexpr (std::is_unsigned_v<T> && !std::is_same_v<T, bool>) {
        return ReadYamlNumber<T>(value);
    } else {
        return value.as<T>();
    }
}

[[noreturn]] void ThrowMissing(const YAML::Node& node, const std::string& key) {
    std::string text = "Yaml asset missing the '" + key + "' node";
    // Looked up as optional, because the required getter would come straight back here when the
    // symbol is absent as well.
    if (const auto symbol = FindYamlEntry(node, "symbol")) {
        text += " for '" + symbol->as<std::string>() + "'";
    }
    text += "\nProblematic YAML:\n" + YAML::Dump(node);
    throw std::runtime_error(text);
}

YAML::Node RequiredEntry(const YAML::Node& node, const std::string& key) {
    std::optional<YAML::Node> entry = FindYamlEntry(node, key);
    if (!entry) {
        ThrowMissing(node, key);
    }
    return std::move(*entry);
}

} // namespace

template <typename T> T ReadYamlNumber(const YAML::Node& node) {
    if (node.IsScalar()) {
        if (const auto value = PlainUnsigned<T>(node.Scalar())) {
            return *value;
        }
    }
    // Whatever the direct parse declined comes here, so the library decides whether to convert it
    // or to throw its own error.
    return node.as<T>();
}

template uint16_t ReadYamlNumber<uint16_t>(const YAML::Node&);
template uint32_t ReadYamlNumber<uint32_t>(const YAML::Node&);
template uint64_t ReadYamlNumber<uint64_t>(const YAML::Node&);

std::optional<YAML::Node> FindYamlEntry(const YAML::Node& node, std::string_view key) {
    // Checked before indexing, since the library throws when a scalar is indexed by key.
    if (!node.IsMap()) {
        return std::nullopt;
    }
    // node is const, which selects the look-up that adds nothing to the map. For an absent key it
    // returns a node on which IsDefined may be asked but most other calls throw.
    YAML::Node entry = node[KeyText { key }];
    if (!entry.IsDefined()) {
        return std::nullopt;
    }
    return entry;
}

YAML::Node GetYamlEntry(const YAML::Node& node, std::string_view key) {
    std::optional<YAML::Node> entry = FindYamlEntry(node, key);
    return entry ? std::move(*entry) : YAML::Node(YAML::NodeType::Undefined);
}

bool HasYamlEntry(const YAML::Node& node, std::string_view key) {
    return node.IsMap() && node[KeyText { key }].IsDefined();
}

template <typename T> T GetRequiredYamlValue(YAML::Node& node, const std::string& key) {
    return Read<T>(RequiredEntry(node, key));
}

template <> YAML::Node GetRequiredYamlValue<YAML::Node>(YAML::Node& node, const std::string& key) {
    return RequiredEntry(node, key);
}

template uint32_t GetRequiredYamlValue<uint32_t>(YAML::Node&, const std::string&);
template int32_t GetRequiredYamlValue<int32_t>(YAML::Node&, const std::string&);
template uint64_t GetRequiredYamlValue<uint64_t>(YAML::Node&, const std::string&);
template bool GetRequiredYamlValue<bool>(YAML::Node&, const std::string&);
template std::string GetRequiredYamlValue<std::string>(YAML::Node&, const std::string&);
template int16_t GetRequiredYamlValue<int16_t>(YAML::Node&, const std::string&);
template uint16_t GetRequiredYamlValue<uint16_t>(YAML::Node&, const std::string&);

// The fallback covers absence alone: a present value that does not convert still throws, and a key
// with nothing after its colon counts as present.
template <typename T> T GetYamlValueOr(YAML::Node& node, const std::string& key, T fallback) {
    const std::optional<YAML::Node> entry = FindYamlEntry(node, key);
    return entry ? Read<T>(*entry) : fallback;
}

template int32_t GetYamlValueOr<int32_t>(YAML::Node&, const std::string&, int32_t);
template uint32_t GetYamlValueOr<uint32_t>(YAML::Node&, const std::string&, uint32_t);
template bool GetYamlValueOr<bool>(YAML::Node&, const std::string&, bool);
template std::string GetYamlValueOr<std::string>(YAML::Node&, const std::string&, std::string);
template int16_t GetYamlValueOr<int16_t>(YAML::Node&, const std::string&, int16_t);

// Takes string literals, for which the template would deduce const char* and find no instance to
// link. The fallback must not be null, as it is made into a std::string.
std::string GetYamlValueOr(YAML::Node& node, const std::string& key, const char* fallback) {
    return GetYamlValueOr<std::string>(node, key, std::string(fallback));
}

template <typename T> std::optional<T> GetOptionalYamlValue(YAML::Node& node, const std::string& key) {
    const std::optional<YAML::Node> entry = FindYamlEntry(node, key);
    if (!entry) {
        return std::nullopt;
    }
    return Read<T>(*entry);
}

template std::optional<std::string> GetOptionalYamlValue<std::string>(YAML::Node&, const std::string&);

std::string ReadNodeTypeUpper(YAML::Node& node) {
    std::string type = GetRequiredYamlValue<std::string>(node, "type");
    for (char& c : type) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return type;
}

} // namespace QZ64
