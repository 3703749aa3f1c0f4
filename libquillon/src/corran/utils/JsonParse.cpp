/*
 * Parses JSON text into a document while telling a watcher of each event and its nesting depth.
 * ParseJsonWatched runs the library's SAX parser over a WatchedBuilder, which calls the watcher
 * first and then passes the event to the library's document builder.
 */
#include "corran/utils/JsonParse.h"

namespace Corran {

namespace {

using json = nlohmann::json;
using Event = json::parse_event_t;

// The library's document builder, with the watcher called where the library's callback
// parse calls its callback.
class WatchedBuilder {
  public:
    // The true makes the builder throw on a syntax error. The watcher is held by reference and
    // must outlive the builder.
    WatchedBuilder(json& result, const JsonWatcher& watch) : mBuild(result, true), mWatch(watch) {}

    bool null() { return Value() && mBuild.null(); }
    bool boolean(bool value) { return Value() && mBuild.boolean(value); }
    bool number_integer(json::number_integer_t value) { return Value() && mBuild.number_integer(value); }
    bool number_unsigned(json::number_unsigned_t value) { return Value() && mBuild.number_unsigned(value); }
    bool number_float(json::number_float_t value, const json::string_t& text) {
        return Value() && mBuild.number_float(value, text);
    }
    bool string(json::string_t& value) { return Value() && mBuild.string(value); }
    bool binary(json::binary_t& value) { return Value() && mBuild.binary(value); }

    bool start_object(std::size_t size) { return Open(Event::object_start) && mBuild.start_object(size); }
    bool key(json::string_t& key) {
        mWatch(mDepth, Event::key, key);
        return mBuild.key(key);
    }
    bool end_object() { return Close(Event::object_end) && mBuild.end_object(); }
    bool start_array(std::size_t size) { return Open(Event::array_start) && mBuild.start_array(size); }
    bool end_array() { return Close(Event::array_end) && mBuild.end_array(); }

    template <class Exception> bool parse_error(std::size_t position, const std::string& token, const Exception& error) {
        return mBuild.parse_error(position, token, error);
    }

  private:
    // The result is always true, so a watcher can stop the parse only by throwing.
    bool Value() {
        mWatch(mDepth, Event::value, kNoKey);
        return true;
    }
    // The depth rises after this call and falls before the one in Close, so both ends of a
    // container report the same depth: {"a":[1]} gives object_start 0, key 1, array_start 1, value
    // 2, array_end 1, object_end 0.
    bool Open(Event event) {
        mWatch(mDepth, event, kNoKey);
        mDepth++;
        return true;
    }
    bool Close(Event event) {
        mDepth--;
        mWatch(mDepth, event, kNoKey);
        return true;
    }

    inline static const std::string kNoKey;
    nlohmann::detail::json_sax_dom_parser<json> mBuild;
    const JsonWatcher& mWatch;
    int mDepth = 0;
};

} // namespace

json ParseJsonWatched(std::string_view text, const JsonWatcher& watch) {
    json result;
    WatchedBuilder builder(result, watch);
    // The parse is strict, so text after the document is an error, and comments are not accepted.
    // Errors throw, so the returned flag is not looked at.
    json::sax_parse(text.begin(), text.end(), &builder, json::input_format_t::json, true, false);
    return result;
}

} // namespace Corran
