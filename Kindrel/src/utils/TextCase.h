#pragma once
// ASCII letter case of names read from asset descriptions ("rgba16", "RGBA16").
#include <string>

namespace QZ64 {

std::string ToUpperAscii(std::string text);
std::string ToLowerAscii(std::string text);

} // namespace QZ64
