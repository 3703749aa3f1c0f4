/*
 * Changes case byte by byte in the function's own copy; the cast to unsigned char keeps bytes
 * above 0x7F inside the range std::toupper and std::tolower accept.
 */
#include "utils/TextCase.h"

#include <cctype>

namespace QZ64 {

std::string ToUpperAscii(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

std::string ToLowerAscii(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

} // namespace QZ64
