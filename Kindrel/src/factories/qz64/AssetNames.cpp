/*
 * Builds slot asset names and takes them apart again; AssetIdOf recovers the id that SlotSymbol
 * put in, also when a folder or language prefix stands before it.
 */
#include "factories/qz64/AssetNames.h"

#include "utils/HexFormat.h"

#include <fmt/format.h>

namespace QZ64::AssetNames {

// The id is not padded with zeros: 1234 becomes "ASSET_4D2".
std::string SlotSymbol(std::string_view folder, std::string_view word, uint32_t id) {
    return fmt::format("{}/{}{:X}_{}", folder, kIdPrefix, id, word);
}

std::string LanguageSymbol(std::string_view region, std::string_view symbol) {
    return fmt::format("{}{}/{}", kLanguageFolder, region, symbol);
}

std::optional<uint32_t> AssetIdOf(std::string_view name) {
    const size_t prefix = name.find(kIdPrefix);
    if (prefix == std::string_view::npos) {
        return std::nullopt;
    }
    const size_t start = prefix + kIdPrefix.size();
    size_t end = start;
    uint32_t id = 0;
    for (; end < name.size() && HexDigitValue(name[end]) >= 0; end++) {
        // Eight digits fill the 32-bit id, so a ninth is refused before it could push the first
        // one out.
        if (end - start == 8) {
            return std::nullopt;
        }
        id = id << 4 | static_cast<uint32_t>(HexDigitValue(name[end]));
    }
    // Refuses a prefix without digits and digits that run into other text: "ASSET_4D2_DIALOG"
    // gives 1234, "ASSET_4D2X" nothing.
    if (end == start || (end < name.size() && name[end] != '_')) {
        return std::nullopt;
    }
    return id;
}

bool IsLanguageEntry(std::string_view path) {
    return path.starts_with(kLanguageEntryFolder);
}

} // namespace QZ64::AssetNames
