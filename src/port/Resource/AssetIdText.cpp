/*
 * Reads a leading hexadecimal number: "6EB_X" gives 1771.
 */
#include "Resource/AssetIdText.h"

#include "utils/HexFormat.h"

std::optional<uint32_t> AssetIdText_LeadingHex(std::string_view text) {
    uint64_t value = 0;
    size_t digits = 0;
    for (; digits < text.size() && QZ64::HexDigitValue(text[digits]) >= 0; digits++) {
        value = value * 16 + static_cast<uint64_t>(QZ64::HexDigitValue(text[digits]));
        // Checked after each digit, so the 64-bit value stays below 36 bits and cannot wrap.
        if (value > UINT32_MAX) {
            return std::nullopt;
        }
    }
    if (digits == 0) {
        return std::nullopt;
    }
    return static_cast<uint32_t>(value);
}
