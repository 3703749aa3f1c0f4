/*
 * Turns YAML nodes into range-checked numbers, and game text into and out of its escaped form. The
 * number readers take a node's text through ParseWholeNumber and then apply their own range, so
 * signs, prefixes and leftover characters are treated alike. The keyed readers look for the key
 * first and then read its value with the key added to the context, and the failures they detect
 * leave through ThrowModdingError. No state is kept between calls.
 */
#include "factories/qz64/ModdingYaml.h"

#include <algorithm>
#include <cctype>
#include <fmt/format.h>
#include <optional>
#include <stdexcept>

namespace QZ64 {

void ThrowModdingError(const std::string& context, const std::string& message) {
    throw std::runtime_error(context + ": " + message);
}

namespace {

// strtol-style conversion of the whole text: white space, a sign, then a number in
// the base its prefix gives. Empty when no digit is read, when characters are left
// or when the magnitude passes limit.
struct ParsedNumber {
    bool negative;
    uint64_t magnitude;
};

// "0x1F" skips the prefix, then 1 and 1 * 16 + 15 give 31; "010" gives 8; "09" fails, as 9 is no
// octal digit and stays unread.
std::optional<ParsedNumber> ParseWholeNumber(const std::string& text, uint64_t limit) {
    size_t pos = 0;
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) {
        pos++;
    }
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        pos++;
    }
    unsigned base = 10;
    // The prefix counts only with a hex digit behind it. A bare "0x" falls to the octal case,
    // reads the 0 and fails on the x left over.
    if (pos + 2 < text.size() && text[pos] == '0' && (text[pos + 1] == 'x' || text[pos + 1] == 'X') &&
        std::isxdigit(static_cast<unsigned char>(text[pos + 2]))) {
        base = 16;
        pos += 2;
    } else if (pos < text.size() && text[pos] == '0') {
        base = 8;
    }
    uint64_t magnitude = 0;
    size_t digits = 0;
    for (; pos < text.size(); pos++, digits++) {
        const unsigned char c = static_cast<unsigned char>(text[pos]);
        unsigned digit;
        if (std::isdigit(c)) {
            digit = c - '0';
        } else if (std::isxdigit(c)) {
            digit = std::tolower(c) - 'a' + 10;
        } else {
            break;
        }
        if (digit >= base) {
            break;
        }
        magnitude = magnitude * base + digit;
        // Checking after each digit keeps magnitude within limit before the next multiplication,
        // so with the 32-bit limits passed here 64 bits can't overflow.
        if (magnitude > limit) {
            return std::nullopt;
        }
    }
    // Trailing white space is left over too, and so refused.
    if (digits == 0 || pos != text.size()) {
        return std::nullopt;
    }
    return ParsedNumber { negative, magnitude };
}

[[noreturn]] void ThrowNotANumber(const std::string& context, const std::string& text) {
    ThrowModdingError(context, "\"" + text + "\" isn't a number");
}

bool HasEntry(const YAML::Node& map, const std::string& key) {
    // The type is tested first because indexing a scalar by key throws in the YAML library. A key
    // whose value is null still counts as present.
    if (!map.IsMap()) {
        return false;
    }
    const YAML::Node entry = map[key];
    return entry.IsDefined();
}

} // namespace

uint32_t ReadYamlUnsigned(const YAML::Node& node, const std::string& context, uint32_t max) {
    const std::string text = node.as<std::string>();
    const auto number = ParseWholeNumber(text, 0xFFFFFFFFull);
    if (!number) {
        ThrowNotANumber(context, text);
    }
    uint32_t value = static_cast<uint32_t>(number->magnitude);
    if (number->negative) {
        // -1 becomes 0xFFFFFFFF. The test against max comes after this, so with a max of 255 it is
        // refused as being over.
        value = 0u - value;
    }
    if (value > max) {
        ThrowModdingError(context, fmt::format("{} is over {}", text, max));
    }
    return value;
}

int32_t ReadYamlInt32(const YAML::Node& node, const std::string& context) {
    const std::string text = node.as<std::string>();
    // A signed 32-bit conversion: up to 2^31 below zero, 2^31 - 1 above.
    const auto number = ParseWholeNumber(text, 0x80000000ull);
    // The limit has to admit 2^31 for the negative side, so a positive 2147483648 is turned away
    // here.
    if (!number || (!number->negative && number->magnitude > 0x7FFFFFFFull)) {
        ThrowNotANumber(context, text);
    }
    // Negating in 64 bits lets a magnitude of 2^31 become -2147483648 without passing through an
    // int32_t that can't hold it.
    return static_cast<int32_t>(number->negative ? -static_cast<int64_t>(number->magnitude)
                                                 : static_cast<int64_t>(number->magnitude));
}

int16_t ReadYamlSigned(const YAML::Node& node, const std::string& context) {
    const int32_t value = ReadYamlInt32(node, context);
    // 40000 fails here as out of range; 3000000000 has already failed in ReadYamlInt32 as not a
    // number.
    if (value < -32768 || value > 32767) {
        ThrowModdingError(context, node.as<std::string>() + " is out of range");
    }
    return static_cast<int16_t>(value);
}

uint32_t RequireYamlUnsigned(const YAML::Node& map, const std::string& key, const std::string& context, uint32_t max) {
    // With context "Nodes[3]" and key "Id", an absent key gives "Nodes[3]: needs Id", while 300
    // with a max of 255 gives "Nodes[3] Id: 300 is over 255".
    if (!HasEntry(map, key)) {
        ThrowModdingError(context, "needs " + key);
    }
    return ReadYamlUnsigned(map[key], context + " " + key, max);
}

int16_t RequireYamlSigned(const YAML::Node& map, const std::string& key, const std::string& context) {
    if (!HasEntry(map, key)) {
        ThrowModdingError(context, "needs " + key);
    }
    return ReadYamlSigned(map[key], context + " " + key);
}

YAML::Node RequireYamlList(const YAML::Node& map, const std::string& key, size_t count, const std::string& context) {
    if (!HasEntry(map, key)) {
        ThrowModdingError(context, "needs a " + key);
    }
    const YAML::Node list = map[key];
    // A map with count entries has the same size, so the type is tested as well. The elements are
    // left for the caller to read.
    if (!list.IsSequence() || list.size() != count) {
        ThrowModdingError(context + " " + key, fmt::format("needs {} numbers", count));
    }
    return list;
}

void ReadYamlShortList(const YAML::Node& node, int16_t* out, size_t count, const std::string& context) {
    if (!node.IsSequence() || node.size() != count) {
        ThrowModdingError(context, fmt::format("needs {} numbers", count));
    }
    for (size_t i = 0; i < count; i++) {
        out[i] = ReadYamlSigned(node[i], context);
    }
}

void RequireYamlNumberList(const YAML::Node& map, const std::string& key, int16_t* out, size_t count,
                           const std::string& context) {
    if (!HasEntry(map, key)) {
        ThrowModdingError(context, "needs a " + key);
    }
    ReadYamlShortList(map[key], out, count, context + " " + key);
}

std::string UnescapeText(const std::string& text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (size_t i = 0; i < text.size(); i++) {
        // The doubled backslash is tested first and both are consumed, so \\x41 gives the text
        // \x41, while \x41 gives the letter A.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\\') {
            bytes += '\\';
            i++;
        } else if (text[i] == '\\' && i + 3 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
                   std::isxdigit(static_cast<unsigned char>(text[i + 2])) &&
                   std::isxdigit(static_cast<unsigned char>(text[i + 3]))) {
            bytes += static_cast<char>(std::stoi(text.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else {
            bytes += text[i];
        }
    }
    return bytes;
}

void EscapeText(YAML::Emitter& emitter, const std::string& text) {
    const std::string visible = text.substr(0, text.find('\0'));
    const auto plain = [](unsigned char c) { return c >= 0x20 && c <= 0x7E && c != '\\'; };
    if (std::all_of(visible.begin(), visible.end(), plain)) {
        emitter << YAML::DoubleQuoted << visible;
        return;
    }
    std::string escaped;
    for (const char byte : visible) {
        const unsigned char c = static_cast<unsigned char>(byte);
        if (c == '\\') {
            escaped += "\\\\";
        } else if (c < 0x20 || c > 0x7E) {
            escaped += fmt::format("\\x{:02X}", c);
        } else {
            escaped += byte;
        }
    }
    // Single quotes keep backslashes literal in YAML, so UnescapeText gets the escapes as written
    // here: a line feed arrives as \x0A.
    emitter << YAML::SingleQuoted << escaped;
}

YAML::Node LoadModdingAssetNode(const std::vector<uint8_t>& bytes, const std::string& context) {
    YAML::Node root;
    try {
        root = YAML::Load(std::string(bytes.begin(), bytes.end()));
    } catch (const YAML::ParserException& error) {
        ThrowModdingError(context, error.what());
    }
    // An empty document loads as a null node and is refused here too.
    if (!root.IsMap() || root.size() != 1) {
        ThrowModdingError(context, "needs one top-level key, the asset's name");
    }
    return root.begin()->second;
}

} // namespace QZ64
