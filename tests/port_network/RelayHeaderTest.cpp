// The test server's quick read of a packet's routing fields must agree with the full parse
// it stands in for, or the load figures would measure a server that routes differently.
#include "support/KelstoRelayHeader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace qztest {
namespace relay_header_test {

namespace {

using json = nlohmann::json;

struct HeaderCase {
    // Ends the test's name, so it must be unique in the list and hold only letters, digits and
    // underscores.
    const char* name;
    // Must be JSON the full parse takes; a text to be refused belongs in the refusal test below.
    std::string text;
};

// A string of the length at which the reader checks strings itself, with the text
// given at its middle.
std::string Long(const std::string& middle = "") {
    // At least 400 characters in all, with 200 plain ones on either side of the middle. The middle
    // goes in as raw JSON text, so the caller writes its escapes, or its faults, itself.
    const std::string half(200, 'x');
    return half + middle + half;
}

class RelayHeaderTest : public testing::TestWithParam<HeaderCase> {};

TEST_P(RelayHeaderTest, AgreesWithTheFullParse) {
    const std::string text = GetParam().text;
    // The expected fields are worked out from this parse, so a new row needs only a name and a
    // text.
    const json packet = json::parse(text);
    const std::optional<KelstoRelayHeader> header = KelstoRelayHeader_Read(text, 64);
    ASSERT_TRUE(header.has_value());

    // Answers end() for a missing key, so each use compares with end() before it looks at the
    // value.
    const auto field = [&](const char* key) { return packet.find(key); };
    EXPECT_EQ(header->type, field("type") != packet.end() && field("type")->is_string() ? *field("type") : json(""));
    EXPECT_EQ(header->targetTeamId, field("targetTeamId") != packet.end() && field("targetTeamId")->is_string()
                                        ? field("targetTeamId")->get<std::string>()
                                        : "");
    // Only the boolean counts: the library holds the number 1 unequal to true.
    EXPECT_EQ(header->addToQueue, packet.contains("addToQueue") && packet["addToQueue"] == true);
    // The parser stores a whole number without a minus sign as unsigned, so 3 names a target,
    // while -3, 3.0 and "3" name none.
    const bool targeted = packet.contains("targetClientId") && packet["targetClientId"].is_number_unsigned();
    ASSERT_EQ(header->targetClientId.has_value(), targeted);
    if (targeted) {
        EXPECT_EQ(*header->targetClientId, packet["targetClientId"].get<uint32_t>());
    }
    // Negative integers count here, unlike for the target: -5 is a time.
    const bool timed = packet.contains("sentNs") && packet["sentNs"].is_number_integer();
    ASSERT_EQ(header->sentNs.has_value(), timed);
    if (timed) {
        EXPECT_EQ(*header->sentNs, packet["sentNs"].get<int64_t>());
    }
    EXPECT_EQ(header->hasClientId, packet.contains("clientId"));

    // Both sides are compared parsed, so the new key may stand anywhere, but the text must stay
    // valid: {} has to become {"clientId":7}, and a stray comma would make the parse throw.
    if (!header->hasClientId) {
        json expected = packet;
        expected["clientId"] = 7;
        EXPECT_EQ(json::parse(KelstoRelayHeader_WithClientId(text, *header, 7)), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Packets, RelayHeaderTest,
    testing::Values(
        HeaderCase { "Empty", "{}" },
        HeaderCase { "EmptyWithSpaces", " { } \n" },
        HeaderCase { "Targeted", R"({"type":"PLAYER_UPDATE","targetClientId":3,"sentNs":123456789,"x":1.5})" },
        HeaderCase { "NegativeTargetIsBroadcast", R"({"type":"A","targetClientId":-3})" },
        HeaderCase { "FloatTargetIsBroadcast", R"({"type":"A","targetClientId":3.0})" },
        HeaderCase { "StringTargetIsBroadcast", R"({"type":"A","targetClientId":"3"})" },
        HeaderCase { "NegativeSentNs", R"({"type":"A","sentNs":-5})" },
        HeaderCase { "TeamQueued", R"({"type":"SET_FLAG","targetTeamId":"red","addToQueue":true})" },
        HeaderCase { "QueueNotTrue", R"({"type":"SET_FLAG","addToQueue":1})" },
        HeaderCase { "NestedFieldsDoNotCount",
                     R"({"data":{"type":"X","targetClientId":9,"addToQueue":true},"list":[{"sentNs":1}]})" },
        HeaderCase { "RepeatedKeyLastCounts", R"({"type":"A","targetClientId":2,"type":"B","targetClientId":{}})" },
        HeaderCase { "TypeNotAString", R"({"type":5})" },
        HeaderCase { "OwnClientId", R"({"type":"A","clientId":99})" },
        HeaderCase { "Unicode", R"({"type":"NAME","name":"Ünï \u00e9"})" },
        HeaderCase { "LongFiller", R"({"type":"SET_FLAG","flag":5,"zfiller":")" + std::string(1 << 16, 'x') + "\"}" },
        HeaderCase { "LongRoutingValues", R"({"type":")" + Long() + R"(","targetTeamId":")" + Long() + "\"}" },
        HeaderCase { "RepeatedKeyLongLastCounts",
                     R"({"targetTeamId":")" + Long() + R"(","targetTeamId":"red","type":"A","type":")" + Long() +
                         "\"}" },
        HeaderCase { "EscapedKeyNamesTheTeam", R"({"targetTeam\u0049d":")" + Long() + "\"}" },
        HeaderCase { "FieldsAfterALongKey", "{\"" + Long() + R"(":1,"sentNs":5,"type":"A"})" },
        HeaderCase { "FieldsAfterNestedLongStrings",
                     R"({"data":{")" + Long() + R"(":")" + Long() + R"("},"list":[")" + Long() + R"(",")" + Long() +
                         R"("],"targetClientId":4,"type":"A"})" },
        HeaderCase { "LongTeamAfterAnotherKey", R"({"flag":5,"targetTeamId":")" + Long() + "\"}" },
        HeaderCase { "EscapedQuotesInALongString",
                     R"({"s":"\")" + Long(R"(\",\"type\":\"B\\\n\/)") + R"(","type":"A"})" },
        HeaderCase { "LongUnicode", R"({"name":")" + Long("Ü\\u00e9") + R"(","type":"A"})" }),
    [](const testing::TestParamInfo<HeaderCase>& info) { return std::string(info.param.name); });

TEST(RelayHeaderRefusalTest, TextTheFullPathMustTakeIsRefused) {
    // Some of these are valid JSON, as [1,2] and null are, but no objects.
    for (const char* text : { "", "[1,2]", "\"type\"", "{\"type\":", "{} {}", "{\"a\":1}x", "null" }) {
        EXPECT_FALSE(KelstoRelayHeader_Read(text, 64).has_value()) << text;
    }
    // What the library refuses within a string the reader checks itself.
    for (const char* middle : { "\t", "\x01", "\xff", "\xc3", "\\x", "\\u12G4", "\"" }) {
        // In turn: two raw control characters, a byte UTF-8 never uses, a lead byte followed by a
        // plain x, an unknown escape, a wrong hex digit, and a quote that ends the string early.
        const std::string text = R"({"type":"A","s":")" + Long(middle) + "\"}";
        EXPECT_FALSE(KelstoRelayHeader_Read(text, 64).has_value()) << middle;
        // Shows that the text itself is at fault, so the refusal agrees with the library.
        EXPECT_FALSE(json::accept(text)) << middle;
    }
    // A long string that never ends, then text after the object, then a missing comma between two
    // members.
    EXPECT_FALSE(KelstoRelayHeader_Read(R"({"type":"A","s":")" + Long(), 64).has_value());
    EXPECT_FALSE(KelstoRelayHeader_Read(R"({"s":")" + Long() + R"("} x)", 64).has_value());
    EXPECT_FALSE(KelstoRelayHeader_Read(R"({"s":")" + Long() + R"(" "t":1})", 64).has_value());
    // Balanced brackets, so only the depth can be the reason: 70 arrays are refused where 10 are
    // taken.
    const std::string deep = std::string(70, '[') + std::string(70, ']');
    EXPECT_FALSE(KelstoRelayHeader_Read("{\"a\":" + deep + "}", 64).has_value());
    EXPECT_TRUE(KelstoRelayHeader_Read("{\"a\":" + std::string(10, '[') + std::string(10, ']') + "}", 64));
}

} // namespace

}  // namespace relay_header_test
} // namespace qztest
