#pragma once
// Asset ids written in the names of archive entries, as hexadecimal numbers.
#include <cstdint>
#include <optional>
#include <string_view>

// The hexadecimal number that text begins with, read up to its first character that
// is not a digit; nothing when text begins with no digit or the number exceeds 32 bits.
std::optional<uint32_t> AssetIdText_LeadingHex(std::string_view text);
