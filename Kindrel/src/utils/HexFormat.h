#pragma once
// Hexadecimal text for symbols and messages.
#include <cstdint>
#include <string>

namespace QZ64 {

// Upper-case hexadecimal digits without prefix or leading zeros (0 gives "0").
std::string FormatHex(uint32_t value);

} // namespace QZ64
