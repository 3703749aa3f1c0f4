#include "MessageFraming.h"

#include <cstring>

bool MessageFramer::Append(const uint8_t* bytes, size_t count) {
    if (mRefused) {
        return false;
    }
    // Whole messages already taken are dropped before the buffer grows.
    if (mStart > 0 && (mStart == mBuffer.size() || mStart >= mBuffer.size() / 2)) {
        mBuffer.erase(0, mStart);
        mScanned -= mStart;
        mOpenFrom -= mStart;
        mStart = 0;
    }
    // The cap applies to the message still open: the bytes after the last NUL, which
    // only the new bytes can move.
    for (size_t i = count; i > 0; i--) {
        if (bytes[i - 1] == 0) {
            mOpenFrom = mBuffer.size() + i;
            break;
        }
    }
    mBuffer.append(reinterpret_cast<const char*>(bytes), count);
    if (mBuffer.size() - mOpenFrom > kMaxMessageBytes) {
        Clear();
        mRefused = true;
        return false;
    }
    return true;
}

bool MessageFramer::Next(std::string& message) {
    const size_t end = mBuffer.find('\0', mScanned);
    if (end == std::string::npos) {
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
    // The callback sees each opening at the depth of the levels around it.
    const auto limitDepth = [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        const bool opens =
            event == nlohmann::json::parse_event_t::object_start || event == nlohmann::json::parse_event_t::array_start;
        if (opens && depth >= kMaxMessageDepth) {
            throw nlohmann::json::out_of_range::create(
                406, "message nests deeper than " + std::to_string(kMaxMessageDepth) + " levels", nullptr);
        }
        return true;
    };
    return nlohmann::json::parse(text, limitDepth, true, false);
}
