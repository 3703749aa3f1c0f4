/*
 * Rewrites text so that it stays on one log line: bytes below 0x20 and 0x7F become visible
 * escapes, while a backslash and bytes from 0x80 up pass unchanged.
 */
#include "corran/utils/LogText.h"

#include <fmt/format.h>

namespace Corran {

std::string EscapeForLog(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            escaped += "\\n";
        } else if (c == '\r') {
            escaped += "\\r";
        } else if (c == '\t') {
            escaped += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            // The byte 0x1B becomes the four characters \x1B.
            escaped += fmt::format("\\x{:02X}", byte);
        } else {
            escaped += c;
        }
    }
    return escaped;
}

} // namespace Corran
