/*
 * Reads typed fields out of a peer's JSON and throws on the first one that does not fit. The
 * number readers share Integer, which checks the range in 64 bits before they narrow the result,
 * so no value is silently truncated. Text passes through Cut, which shortens instead of refusing.
 */
#include "KelstoPeerRead.h"

#include <limits>
#include <stdexcept>

namespace KelstoRead {

namespace {

// Never returns, so callers go on as if the check had passed. A bad map reads: "map" is not a
// 32-bit number.
[[noreturn]] void Refuse(const char* key, const char* expected) {
    throw std::runtime_error(std::string("\"") + key + "\" is not " + expected);
}

// The integer under key within [low, high], or the fallback when the key is absent.
int64_t Integer(const nlohmann::json& object, const char* key, int64_t fallback, int64_t low, int64_t high,
                const char* expected) {
    // Only an absent key gives the fallback; one present with null is refused further down.
    const auto found = object.find(key);
    if (found == object.end()) {
        return fallback;
    }
    // Unsigned values are compared as uint64_t, because one above the int64_t range would turn
    // negative if read as signed. The lower bound needs no test here, as every caller passes 0 or
    // less.
    if (found->is_number_unsigned()) {
        const uint64_t value = found->get<uint64_t>();
        if (value > static_cast<uint64_t>(high)) {
            Refuse(key, expected);
        }
        return static_cast<int64_t>(value);
    }
    // Fractions and floats such as 1.0 are refused too, not rounded.
    if (!found->is_number_integer()) {
        Refuse(key, expected);
    }
    const int64_t value = found->get<int64_t>();
    if (value < low || value > high) {
        Refuse(key, expected);
    }
    return value;
}

} // namespace

// Call this before the keyed reads: find on a value that is not an object reports every key as
// absent, so they would quietly return their fallbacks.
const nlohmann::json& Object(const nlohmann::json& value, const char* what) {
    if (!value.is_object()) {
        Refuse(what, "an object");
    }
    return value;
}

// The reference points into the given object and is valid only as long as that object is.
const nlohmann::json& Required(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end()) {
        throw std::runtime_error(std::string("\"") + key + "\" is missing");
    }
    return *found;
}

bool Bool(const nlohmann::json& object, const char* key, bool fallback) {
    const auto found = object.find(key);
    if (found == object.end()) {
        return fallback;
    }
    if (!found->is_boolean()) {
        Refuse(key, "a bool");
    }
    return found->get<bool>();
}

uint32_t Unsigned(const nlohmann::json& object, const char* key, uint32_t fallback) {
    return static_cast<uint32_t>(
        Integer(object, key, fallback, 0, std::numeric_limits<uint32_t>::max(), "an unsigned 32-bit number"));
}

int32_t Signed(const nlohmann::json& object, const char* key, int32_t fallback) {
    return static_cast<int32_t>(Integer(object, key, fallback, std::numeric_limits<int32_t>::min(),
                                        std::numeric_limits<int32_t>::max(), "a 32-bit number"));
}

uint8_t Small(const nlohmann::json& object, const char* key, uint8_t fallback) {
    const auto found = object.find(key);
    // Handled before Integer, which would refuse a bool.
    if (found != object.end() && found->is_boolean()) {
        return found->get<bool>() ? 1 : 0;
    }
    return static_cast<uint8_t>(Integer(object, key, fallback, 0, 255, "a number from 0 to 255 or a bool"));
}

std::string Text(const nlohmann::json& object, const char* key, const char* fallback, size_t maxBytes) {
    const auto found = object.find(key);
    if (found == object.end()) {
        // The fallback is returned whole; the cap applies to received text only.
        return fallback;
    }
    if (!found->is_string()) {
        Refuse(key, "a string");
    }
    return Cut(found->get<std::string>(), maxBytes);
}

std::string Cut(std::string text, size_t maxBytes) {
    if (text.size() <= maxBytes) {
        return text;
    }
    // The text is longer than maxBytes, so text[end] exists. Cutting "aé" (bytes 61 C3 A9) to 2
    // finds A9, a continuation byte, and steps back to C3 at index 1, which leaves "a".
    size_t end = maxBytes;
    // Back up over continuation bytes to the start of the cut sequence.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        end--;
    }
    text.resize(end);
    return text;
}

} // namespace KelstoRead
