#include "KelstoRelayHeader.h"

#include <nlohmann/json.hpp>

#include <string_view>

namespace qztest {
namespace {

using json = nlohmann::json;

class HeaderReader : public json::json_sax_t {
public:
    HeaderReader(KelstoRelayHeader& header, int maxDepth) : mHeader(header), mMaxDepth(maxDepth) {}

    bool isObject() const { return mTopIsObject; }

    bool null() override { return true; }
    bool boolean(bool value) override {
        if (AtTop() && mKey == "addToQueue") {
            mHeader.addToQueue = value;
        }
        return true;
    }
    bool number_integer(number_integer_t value) override {
        if (AtTop() && mKey == "sentNs") {
            mHeader.sentNs = value;
        }
        return true;
    }
    bool number_unsigned(number_unsigned_t value) override {
        if (AtTop() && mKey == "sentNs") {
            mHeader.sentNs = static_cast<int64_t>(value);
        } else if (AtTop() && mKey == "targetClientId") {
            mHeader.targetClientId = static_cast<uint32_t>(value);
        }
        return true;
    }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t& value) override {
        if (AtTop() && mKey == "type") {
            mHeader.type = value;
        } else if (AtTop() && mKey == "targetTeamId") {
            mHeader.targetTeamId = value;
        }
        return true;
    }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return Open(true); }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(false); }
    bool end_array() override { return Close(); }
    bool key(string_t& key) override {
        if (AtTop()) {
            mKey = key;
            mHeader.keys++;
            mHeader.hasClientId = mHeader.hasClientId || key == "clientId";
            Forget();
        }
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    // Values read while the depth is 1 belong to the top level's keys.
    bool AtTop() const { return mDepth == 1; }

    // A repeated key's earlier value is forgotten before its new one is read.
    void Forget() {
        if (mKey == "type") {
            mHeader.type.clear();
        } else if (mKey == "targetClientId") {
            mHeader.targetClientId.reset();
        } else if (mKey == "targetTeamId") {
            mHeader.targetTeamId.clear();
        } else if (mKey == "addToQueue") {
            mHeader.addToQueue = false;
        } else if (mKey == "sentNs") {
            mHeader.sentNs.reset();
        }
    }
    bool Open(bool object) {
        if (mDepth == 0) {
            mTopIsObject = object;
        }
        return ++mDepth <= mMaxDepth;
    }
    bool Close() {
        mDepth--;
        return true;
    }

    KelstoRelayHeader& mHeader;
    const int mMaxDepth;
    int mDepth = 0;
    bool mTopIsObject = false;
    std::string mKey;
};

// Plain strings at least this long are checked here and emptied before the library reads the text.
constexpr size_t kLongStringBytes = 256;

// The index of the quote that closes the string opened at `open` (npos when none does),
// an escape's two bytes taken together; and whether the string holds only printable
// ASCII and the escapes \" \\ \/ \b \f \n \r \t, which the library takes as they stand.
size_t StringEnd(const char* text, size_t size, size_t open, bool& plain) {
    plain = true;
    for (size_t at = open + 1; at < size; at++) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if (c == '"') {
            return at;
        }
        if (c == '\\') {
            plain = plain && at + 1 < size && std::string_view("\"\\/bfnrt").find(text[at + 1]) != std::string_view::npos;
            at++;
        } else if (c < 0x20 || c > 0x7e) {
            plain = false;
        }
    }
    return std::string::npos;
}

// The text with every long plain string emptied but the top level's "type" and
// "targetTeamId" values; nothing when none was. An emptied string was one the library
// takes, so the text is JSON exactly when the original is, with the same header. The
// library's lexer is slow for each byte: in the sanitized build a 4 MiB string took it
// over a second, longer than a client's full parse, which held the relay to a client's pace.
std::optional<std::string> EmptyLongStrings(const std::string& text) {
    const char* bytes = text.data();
    const size_t size = text.size();
    std::string shorter;
    size_t copied = 0;
    int depth = 0;
    bool keyNext = false;
    std::string_view topKey;
    for (size_t at = 0; at < size; at++) {
        const char c = bytes[at];
        if (c == '{' || c == '[') {
            depth++;
            keyNext = c == '{';
        } else if (c == '}' || c == ']') {
            depth--;
        } else if (c == ',') {
            keyNext = depth == 1;
        } else if (c == '"') {
            bool plain = false;
            const size_t end = StringEnd(bytes, size, at, plain);
            if (end == std::string::npos) {
                break;
            }
            const bool isTopKey = depth == 1 && keyNext;
            // A key written with escapes may name either.
            const bool routes = depth == 1 && !keyNext &&
                                (topKey == "type" || topKey == "targetTeamId" || topKey.find('\\') != topKey.npos);
            if (isTopKey) {
                topKey = std::string_view(bytes + at + 1, end - at - 1);
            }
            if (plain && !routes && end - at - 1 >= kLongStringBytes) {
                shorter.append(bytes + copied, at + 1 - copied);
                copied = end;
            }
            keyNext = false;
            at = end;
        }
    }
    if (copied == 0) {
        return std::nullopt;
    }
    shorter.append(bytes + copied, size - copied);
    return shorter;
}

} // namespace

std::optional<KelstoRelayHeader> KelstoRelayHeader_Read(const std::string& text, int maxDepth) {
    KelstoRelayHeader header;
    HeaderReader reader(header, maxDepth);
    const std::optional<std::string> shorter = EmptyLongStrings(text);
    if (!json::sax_parse(shorter ? *shorter : text, &reader, json::input_format_t::json, true, false) ||
        !reader.isObject()) {
        return std::nullopt;
    }
    return header;
}

std::string KelstoRelayHeader_WithClientId(const std::string& text, const KelstoRelayHeader& header,
                                           uint32_t clientId) {
    const size_t close = text.find_last_of('}');
    const std::string field = (header.keys > 0 ? ",\"clientId\":" : "\"clientId\":") + std::to_string(clientId);
    std::string out;
    out.reserve(text.size() + field.size());
    out.append(text, 0, close).append(field).append(text, close, std::string::npos);
    return out;
}

} // namespace qztest
