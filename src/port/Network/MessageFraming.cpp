/*
 * Cuts the received byte stream into messages and turns their text into JSON or log excerpts.
 * Append adds a block to one buffer and Next takes messages from its front, both steering by three
 * offsets with mStart never past mScanned or mOpenFrom. An oversized message empties the framer
 * and makes Append refuse until Clear is called.
 */
#include "MessageFraming.h"

#include "corran/utils/JsonParse.h"
#include "corran/utils/LogText.h"

#include <cstring>

bool MessageFramer::Append(const uint8_t* bytes, size_t count) {
    if (mRefused) {
        return false;
    }
    // Whole messages already taken are dropped before the buffer grows.
    if (mStart > 0 && (mStart == mBuffer.size() || mStart >= mBuffer.size() / 2)) {
        // Erasing only when at least half the buffer is taken keeps the moving of bytes rare. The
        // three offsets count from the buffer's front, so they shift together.
        mBuffer.erase(0, mStart);
        mScanned -= mStart;
        mOpenFrom -= mStart;
        mStart = 0;
    }
    // Every message is held to the cap, the one still open included; only the new
    // bytes are looked at.
    size_t openBytes = mBuffer.size() - mOpenFrom;
    // With 10 bytes open, a block of 5 bytes, a NUL and 3 more tests 15 against the cap, then 3.
    const uint8_t* at = bytes;
    const uint8_t* const end = bytes + count;
    for (;;) {
        const auto* nul = static_cast<const uint8_t*>(std::memchr(at, 0, static_cast<size_t>(end - at)));
        if (openBytes + static_cast<size_t>((nul != nullptr ? nul : end) - at) > kMaxReceivedMessageBytes) {
            Clear();
            // Set after Clear, which resets it.
            mRefused = true;
            return false;
        }
        if (nul == nullptr) {
            break;
        }
        openBytes = 0;
        at = nul + 1;
        mOpenFrom = mBuffer.size() + static_cast<size_t>(at - bytes);
    }
    mBuffer.append(reinterpret_cast<const char*>(bytes), count);
    return true;
}

bool MessageFramer::Next(std::string& message) {
    const size_t end = mBuffer.find('\0', mScanned);
    if (end == std::string::npos) {
        // The next search starts at the bytes still to come.
        mScanned = mBuffer.size();
        return false;
    }
    message.assign(mBuffer, mStart, end - mStart);
    mStart = end + 1;
    mScanned = mStart;
    return true;
}

void MessageFramer::Clear() {
    mBuffer.clear();
    mStart = 0;
    mScanned = 0;
    mOpenFrom = 0;
    mRefused = false;
}

nlohmann::json Message_Parse(const std::string& text) {
    // The watcher sees each opening at the depth of the levels around it.
    const auto limitDepth = [](int depth, nlohmann::json::parse_event_t event, const std::string&) {
        const bool opens =
            event == nlohmann::json::parse_event_t::object_start || event == nlohmann::json::parse_event_t::array_start;
        // The outermost level opens at depth 0, so the 64th passes at depth 63 and the 65th
        // throws.
        if (opens && depth >= kMaxMessageDepth) {
            throw nlohmann::json::out_of_range::create(
                406, "message nests deeper than " + std::to_string(kMaxMessageDepth) + " levels", nullptr);
        }
    };
    return Corran::ParseJsonWatched(text, limitDepth);
}

std::string Message_LogExcerpt(std::string_view text) {
    return Corran::EscapeForLog(text, kMaxLoggedMessageBytes);
}
