#pragma once
// Hexadecimal text: written for symbols and messages, read a digit at a time.
#include <cstdint>
#include <string>

namespace QZ64 {

// Upper-case hexadecimal digits without prefix or leading zeros (0 gives "0").
std::string FormatHex(uint32_t value);

// The value of a hexadecimal digit of either case; -1 for any other character.
int HexDigitValue(char c);

} // namespace QZ64
