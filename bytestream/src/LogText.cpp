/*
 * Makes arbitrary bytes fit for one log line. EscapeForLog walks the text piece by piece: Shown
 * turns the piece at the front into what is printed and says how many input bytes it used.
 * Printable ASCII and well-formed UTF-8 pass unchanged, while control characters and malformed
 * bytes become escapes.
 */
#include "bytestream/LogText.h"

#include <algorithm>

namespace Bytestream {
namespace {

std::string HexEscape(unsigned char byte) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    return { '\\', 'x', kDigits[byte >> 4], kDigits[byte & 0xF] };
}

// The length of the well-formed UTF-8 sequence at the start of text, or 0 when its
// first byte starts none (a stray continuation byte, an overlong or cut sequence).
size_t Utf8SequenceLength(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0 and C1 could only start overlong forms, and leads above F4 only code points past
    // U+10FFFF, so neither starts a sequence.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // Only the second byte has a narrower range: after E0 it rules out overlong forms, after
        // ED the surrogates (ED A0 80 gives 0). F0 and F4 below do the same for overlong forms and
        // for values past U+10FFFF.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (size_t i = 1; i < length; i++) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < (i == 1 ? low : 0x80) || byte > (i == 1 ? high : 0xBF)) {
            return 0;
        }
    }
    // The C1 control characters (U+0080 to U+009F) steer terminals as the C0 ones do.
    if (length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[1]) < 0xA0) {
        return 0;
    }
    return length;
}

std::string Shown(std::string_view text, size_t& consumed) {
    const auto byte = static_cast<unsigned char>(text[0]);
    consumed = 1;
    switch (byte) {
        case '\n':
            return "\\n";
        case '\r':
            return "\\r";
        case '\t':
            return "\\t";
        default:
            break;
    }
    if (byte < 0x20 || byte == 0x7F) {
        return HexEscape(byte);
    }
    if (byte < 0x80) {
        return std::string(1, text[0]);
    }
    const size_t length = Utf8SequenceLength(text);
    // Only the first byte is escaped and consumed; the next is judged afresh. C2 85 thus comes out
    // as \xC2\x85.
    if (length == 0) {
        return HexEscape(byte);
    }
    consumed = length;
    return std::string(text.substr(0, length));
}

} // namespace

// The limit counts escaped bytes and not the closing note, which comes on top. With limit 4, "ab",
// a line feed and "cd" give ab\n... (5 bytes): the escape fills the limit and "c" no longer fits.
// An escape or UTF-8 sequence is never cut in half.
std::string EscapeForLog(std::string_view text, size_t limit) {
    std::string escaped;
    escaped.reserve(std::min(text.size(), limit));
    size_t at = 0;
    while (at < text.size()) {
        size_t consumed = 0;
        const std::string shown = Shown(text.substr(at), consumed);
        if (escaped.size() + shown.size() > limit) {
            escaped += "... (" + std::to_string(text.size()) + " bytes)";
            break;
        }
        escaped += shown;
        at += consumed;
    }
    return escaped;
}

} // namespace Bytestream
