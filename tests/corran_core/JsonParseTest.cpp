// A watched parse builds the document the library's plain parse builds and shows its
// watcher the steps, with their levels, that the library's callback parse shows its
// callback; what the library refuses it refuses, and a watcher's throw ends it.
#include "corran/utils/JsonParse.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace json_parse_test {

namespace {

using json = nlohmann::json;
using Event = json::parse_event_t;
using Step = std::tuple<int, Event, std::string>;

// The steps the library's own callback parse shows, a key's text with its key step.
std::vector<Step> LibrarysSteps(const std::string& text) {
    std::vector<Step> steps;
    json::parse(text, [&](int depth, Event event, json& parsed) {
        steps.emplace_back(depth, event, event == Event::key ? parsed.get<std::string>() : "");
        return true;
    });
    return steps;
}

const char* const kDocuments[] = {
    "5",
    "-7.25e3",
    "18446744073709551615",
    "\"a\\\"b\\u00e9\"",
    "null",
    "[]",
    "{}",
    "[[], {}, [[1]], {\"a\": {}}]",
    "{\"a\": 1, \"b\": [true, false, null], \"c\": {\"d\": {\"e\": \"f\"}}}",
    "{\"same\": 1, \"same\": 2}",
    "{\"\": [\"\"], \"k\\\\ey\": -1}",
    "  [ {\"x\": [ {}, {} ]}, 3 ]  ",
};

TEST(JsonParseTest, BuildsTheLibrarysDocumentAndShowsTheLibrarysSteps) {
    for (const std::string text : kDocuments) {
        std::vector<Step> steps;
        const json parsed = Corran::ParseJsonWatched(
            text, [&](int depth, Event event, const std::string& key) { steps.emplace_back(depth, event, key); });
        EXPECT_EQ(parsed, json::parse(text)) << text;
        EXPECT_EQ(steps, LibrarysSteps(text)) << text;
    }
}

TEST(JsonParseTest, RefusesWhatTheLibraryRefuses) {
    for (const std::string text : { "", "{", "[1,]", "{\"a\" 1}", "1 2", "// note\n1", "/* note */ {}", "[\"\t\"]" }) {
        EXPECT_THROW(json::parse(text), json::parse_error) << text;
        EXPECT_THROW(Corran::ParseJsonWatched(text, [](int, Event, const std::string&) {}), json::parse_error) << text;
    }
}

TEST(JsonParseTest, AWatchersThrowEndsTheParse) {
    int valuesSeen = 0;
    const auto refuseSecondValue = [&](int, Event event, const std::string&) {
        if (event == Event::value && ++valuesSeen == 2) {
            throw std::runtime_error("second value");
        }
    };
    EXPECT_THROW(Corran::ParseJsonWatched("[1, 2, 3, 4]", refuseSecondValue), std::runtime_error);
    EXPECT_EQ(valuesSeen, 2);
}

// A container of many small objects: every member kept, each opening seen once.
TEST(JsonParseTest, KeepsEveryObjectOfALargeArray) {
    std::string text = "[";
    for (int i = 0; i < 20000; i++) {
        text += i == 0 ? "{}" : ",{}";
    }
    text += "]";
    int openings = 0;
    const json parsed = Corran::ParseJsonWatched(text, [&](int depth, Event event, const std::string&) {
        openings += event == Event::object_start && depth == 1 ? 1 : 0;
    });
    ASSERT_TRUE(parsed.is_array());
    EXPECT_EQ(parsed.size(), 20000u);
    EXPECT_EQ(openings, 20000);
}

} // namespace

} // namespace json_parse_test
