#include "Resource/AssetIdText.h"

int AssetIdText_HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::optional<uint32_t> AssetIdText_LeadingHex(std::string_view text) {
    uint64_t value = 0;
    size_t digits = 0;
    for (; digits < text.size() && AssetIdText_HexDigit(text[digits]) >= 0; digits++) {
        value = value * 16 + static_cast<uint64_t>(AssetIdText_HexDigit(text[digits]));
        if (value > UINT32_MAX) {
            return std::nullopt;
        }
    }
    if (digits == 0) {
        return std::nullopt;
    }
    return static_cast<uint32_t>(value);
}
