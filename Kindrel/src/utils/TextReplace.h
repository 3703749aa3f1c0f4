#pragma once
// Replacing placeholders in names read from asset descriptions.
#include <string>

namespace QZ64 {

// Replaces every occurrence of pattern in text, left to right; a replacement is not
// searched again.
void ReplaceAll(std::string& text, const std::string& pattern, const std::string& replacement);

} // namespace QZ64
