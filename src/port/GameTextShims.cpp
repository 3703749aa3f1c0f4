// Texts the port makes for display from the game's numbers and identifiers.
#include "GameShims.h"

#include "StartupTables.h"

#include <fmt/format.h>

#include <cctype>

namespace {

// The standard 32-bit FNV-1a offset basis and prime; changing either changes every hash.
constexpr uint32_t kFnvOffset = 0x811c9dc5u;
constexpr uint32_t kFnvPrime = 16777619u;

// Lower-casing comes first, so "HP", "Hp" and "hp" all match the special case. The unsigned char
// casts matter because the ctype functions are undefined for negative values.
std::string Capitalised(std::string word) {
    for (char& c : word) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (word == "hp") {
        return "HP";
    }
    if (!word.empty()) {
        word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
    }
    return word;
}

} // namespace

std::string port_formatPlayTime(uint64_t tenths) {
    const uint32_t seconds = static_cast<uint32_t>(tenths / 10);
    // Hours are not padded: 37255 tenths become 3725 seconds and "1:02:05".
    return fmt::format("{}:{:0>2}:{:0>2}", seconds / 3600, (seconds % 3600) / 60, seconds % 60);
}

int32_t port_fnv1a32String(std::string text) {
    uint32_t hash = kFnvOffset;
    for (const char c : text) {
        // Byte 0xE9 enters as 0xFFFFFFE9, so only texts with bytes above 0x7F hash differently
        // from plain FNV-1a.
        const uint32_t extended = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(c)));
        hash = (hash ^ extended) * kFnvPrime;
    }
    return static_cast<int32_t>(hash);
}

std::string port_humanizeIdentifier(const std::string& identifier) {
    std::string text = identifier;
    if (text.starts_with("RC_")) {
        text.erase(0, 3);
    }
    for (const std::string& abbreviation : StartupTables::kWorldAbbreviations) {
        if (text.starts_with(abbreviation + "_")) {
            text.erase(0, abbreviation.size() + 1);
            // At most one world prefix is dropped.
            break;
        }
    }
    std::string result;
    size_t start = 0;
    // Without a world prefix, "RC_MAX_HP" becomes "Max HP". An empty piece still adds its space,
    // so a double underscore yields two spaces.
    while (true) {
        const size_t end = text.find('_', start);
        if (start > 0) {
            result += ' ';
        }
        result += Capitalised(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return result;
}
