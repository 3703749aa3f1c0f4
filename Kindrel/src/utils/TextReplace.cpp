/*
 * Edits text in place and resumes each search after the inserted text, so turning "a" into "aa"
 * ends.
 */
#include "utils/TextReplace.h"

namespace QZ64 {

void ReplaceAll(std::string& text, const std::string& pattern, const std::string& replacement) {
    for (size_t at = text.find(pattern); at != std::string::npos; at = text.find(pattern, at + replacement.size())) {
        text.replace(at, pattern.size(), replacement);
    }
}

} // namespace QZ64
