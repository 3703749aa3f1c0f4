#include "KelstoRelayHeader.h"

#include <nlohmann/json.hpp>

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

} // namespace

std::optional<KelstoRelayHeader> KelstoRelayHeader_Read(const std::string& text, int maxDepth) {
    KelstoRelayHeader header;
    HeaderReader reader(header, maxDepth);
    if (!json::sax_parse(text, &reader, json::input_format_t::json, true, false) || !reader.isObject()) {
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
