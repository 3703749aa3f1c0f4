/*
 * Checks the helpers that read typed values out of YAML nodes, and at the end the hex formatter.
 * Lookups that must fail with a message run inside Error(), which turns the exception into text to
 * compare in full, while failed conversions are expected as the library's own YAML::BadConversion.
 * Two tables drive parameterized tests, one of which holds the helper and the library's as<>() to
 * the same result. Nodes share their data in yaml-cpp, so several tests look at the parent node
 * again after a read or a write.
 */
#include "utils/YamlValues.h"
#include "utils/HexFormat.h"

#include <functional>
#include <optional>
#include <gtest/gtest.h>

namespace yaml_values_test {

namespace {

// An action that returns normally gives the text "no error", so a missing exception shows up in
// EXPECT_EQ as a readable mismatch. Something thrown that doesn't derive from std::exception
// passes through uncaught.
std::string Error(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "no error";
}

TEST(RequiredYamlValue, AMissingKeyNamesTheKeyTheSymbolAndTheNode) {
    YAML::Node node = YAML::Load("{type: TEXTURE, symbol: tex_sky}");
    EXPECT_EQ(Error([&] { QZ64::GetRequiredYamlValue<uint32_t>(node, "offset"); }),
              "Yaml asset missing the 'offset' node for 'tex_sky'\nProblematic YAML:\n" + YAML::Dump(node));
}

TEST(RequiredYamlValue, WithoutSymbolTheTextNamesOnlyTheKey) {
    YAML::Node node = YAML::Load("{type: TEXTURE}");
    EXPECT_EQ(Error([&] { QZ64::GetRequiredYamlValue<std::string>(node, "symbol"); }),
              "Yaml asset missing the 'symbol' node\nProblematic YAML:\n" + YAML::Dump(node));
}

TEST(RequiredYamlValue, ANodeThatIsNoMapHasNoKeys) {
    // A bare scalar can't be indexed by key, yet the expected text is the ordinary missing-key
    // message and not a subscript error of the library. ReadNodeTypeUpper asks for 'type' itself,
    // so the test passes no key.
    YAML::Node node = YAML::Load("just text");
    EXPECT_EQ(Error([&] { QZ64::ReadNodeTypeUpper(node); }),
              "Yaml asset missing the 'type' node\nProblematic YAML:\njust text");
}

struct Number {
    const char* text;
    uint32_t value;
};

class RequiredYamlNumber : public testing::TestWithParam<Number> {};

TEST_P(RequiredYamlNumber, FollowsTheBasePrefix) {
    YAML::Node node;
    node["offset"] = YAML::Load(GetParam().text);
    EXPECT_EQ(QZ64::GetRequiredYamlValue<uint32_t>(node, "offset"), GetParam().value);
}

// The leading 0 of "010" means octal, so the value is 8 and not 10, while "0" alone is still zero.
INSTANTIATE_TEST_SUITE_P(Prefixes, RequiredYamlNumber,
                         testing::Values(Number { "0x5A0", 0x5A0 }, Number { "0X10", 0x10 }, Number { "010", 8 },
                                         Number { "1440", 1440 }, Number { "0", 0 }));

// Plain forms are read directly, the rest by the library: either way the value (or the
// refusal) is the library's.
struct NumberText {
    const char* text;
    std::optional<uint32_t> value;
};

class YamlNumbers : public testing::TestWithParam<NumberText> {};

TEST_P(YamlNumbers, ReadAsTheLibraryReadsThem) {
    // The single quotes keep blanks that a plain scalar would lose, so "12 " and " 12" reach the
    // conversion as written. The trailing blank is accepted, the leading one refused.
    const YAML::Node node = YAML::Load(std::string("'") + GetParam().text + "'");
    if (GetParam().value) {
        EXPECT_EQ(QZ64::ReadYamlNumber<uint32_t>(node), *GetParam().value);
        EXPECT_EQ(node.as<uint32_t>(), *GetParam().value);
    } else {
        EXPECT_THROW(QZ64::ReadYamlNumber<uint32_t>(node), YAML::BadConversion);
        EXPECT_THROW(node.as<uint32_t>(), YAML::BadConversion);
    }
}

// 4294967295 is the largest uint32_t; 4294967296 and 0x100000000 are the same number, one past it,
// in two bases. "-1" must be refused and not wrapped round to 4294967295.
INSTANTIATE_TEST_SUITE_P(
    Texts, YamlNumbers,
    testing::Values(NumberText { "1440", 1440 }, NumberText { "0", 0 }, NumberText { "0x5a0", 0x5A0 },
                    NumberText { "0XFFFFFFFF", 0xFFFFFFFF }, NumberText { "4294967295", 4294967295u },
                    NumberText { "017", 15 }, NumberText { "12 ", 12 }, NumberText { "4294967296", std::nullopt },
                    NumberText { "0x100000000", std::nullopt }, NumberText { "-1", std::nullopt },
                    NumberText { " 12", std::nullopt }, NumberText { "12ab", std::nullopt }, NumberText { "", std::nullopt }));

// The template argument sets the range: 70000 is over the 65535 of uint16_t, while 0x100000000
// needs 33 bits and so fits uint64_t.
TEST(YamlNumber, ANumberTooLargeForTheTypeIsRefused) {
    EXPECT_EQ(QZ64::ReadYamlNumber<uint16_t>(YAML::Load("0xFFFF")), 0xFFFFu);
    EXPECT_THROW(QZ64::ReadYamlNumber<uint16_t>(YAML::Load("70000")), YAML::BadConversion);
    EXPECT_EQ(QZ64::ReadYamlNumber<uint64_t>(YAML::Load("0x100000000")), 0x100000000u);
}

TEST(YamlEntry, FindsPresentKeysAndAddsNothingForAbsentOnes) {
    YAML::Node node = YAML::Load("{offset: 0x10, symbol: sky, empty: ~}");
    ASSERT_TRUE(QZ64::FindYamlEntry(node, "symbol"));
    EXPECT_EQ(QZ64::FindYamlEntry(node, "symbol")->as<std::string>(), "sky");
    // The value ~ is YAML's null. The key is there all the same, so presence must not be judged by
    // the value.
    EXPECT_TRUE(QZ64::HasYamlEntry(node, "empty"));
    EXPECT_FALSE(QZ64::FindYamlEntry(node, "size"));
    EXPECT_FALSE(QZ64::HasYamlEntry(node, "size"));
    EXPECT_FALSE(QZ64::GetYamlEntry(node, "size").IsDefined());
    // Here "offset" is an element of a sequence, not a key.
    EXPECT_FALSE(QZ64::HasYamlEntry(YAML::Load("[offset, size]"), "offset"));
    // Indexing a non-const node can create the key it asks for, so the size and the dump are
    // compared after the failed lookups.
    EXPECT_EQ(node.size(), 3u);
    EXPECT_EQ(YAML::Dump(node), YAML::Dump(YAML::Load("{offset: 0x10, symbol: sky, empty: ~}")));
}

TEST(YamlEntry, SharesItsDataWithTheNode) {
    YAML::Node node = YAML::Load("{offset: 0x10}");
    YAML::Node entry = *QZ64::FindYamlEntry(node, "offset");
    // Assigning to the entry writes into the data it shares with the parent; a copy would leave
    // the parent at 0x10.
    entry = "0x20";
    EXPECT_EQ(node["offset"].as<std::string>(), "0x20");
}

TEST(RequiredYamlValue, ConversionsFailWithTheLibraryError) {
    YAML::Node node = YAML::Load("{offset: -4, flag: maybe, name: [1, 2]}");
    // The same -4 is refused for an unsigned type and read for a signed one, so it never turns
    // into 4294967292.
    EXPECT_THROW(QZ64::GetRequiredYamlValue<uint32_t>(node, "offset"), YAML::BadConversion);
    EXPECT_EQ(QZ64::GetRequiredYamlValue<int32_t>(node, "offset"), -4);
    EXPECT_THROW(QZ64::GetRequiredYamlValue<bool>(node, "flag"), YAML::BadConversion);
    EXPECT_THROW(QZ64::GetRequiredYamlValue<std::string>(node, "name"), YAML::BadConversion);
}

TEST(RequiredYamlValue, TheSubNodeSharesItsDataWithTheNode) {
    YAML::Node node = YAML::Load("{extracted: {Code: false}}");
    YAML::Node extracted = QZ64::GetRequiredYamlValue<YAML::Node>(node, "extracted");
    extracted["Code"] = true;
    EXPECT_TRUE(node["extracted"]["Code"].as<bool>());
}

TEST(YamlValueOr, GivesTheFallbackOnlyForAnAbsentKey) {
    YAML::Node node = YAML::Load("{count: 0x20, symbol: '', negative: -3, on: true}");
    // An empty string is a value, so the fallback stays unused.
    EXPECT_EQ(QZ64::GetYamlValueOr(node, "symbol", "entry/name"), "");
    EXPECT_EQ(QZ64::GetYamlValueOr(node, "comment", "entry/name"), "entry/name");
    EXPECT_EQ(QZ64::GetYamlValueOr<uint32_t>(node, "count", 7), 0x20u);
    EXPECT_EQ(QZ64::GetYamlValueOr<uint32_t>(node, "size", 7), 7u);
    EXPECT_EQ(QZ64::GetYamlValueOr<int32_t>(node, "negative", 0), -3);
    EXPECT_TRUE(QZ64::GetYamlValueOr(node, "on", false));
    EXPECT_FALSE(QZ64::GetYamlValueOr(node, "off", false));
    // Reading an absent key adds nothing to the node.
    EXPECT_EQ(node.size(), 4u);
}

TEST(OptionalYamlValue, IsEmptyForAnAbsentKey) {
    YAML::Node node = YAML::Load("{symbol: sky}");
    EXPECT_EQ(QZ64::GetOptionalYamlValue<std::string>(node, "symbol"), "sky");
    EXPECT_EQ(QZ64::GetOptionalYamlValue<std::string>(node, "path"), std::nullopt);
}

TEST(ReadNodeTypeUpper, UpperCasesEveryCharacter) {
    YAML::Node node = YAML::Load("{type: qz64:Anim}");
    EXPECT_EQ(QZ64::ReadNodeTypeUpper(node), "QZ64:ANIM");
}

TEST(FormatHex, WritesUpperCaseDigitsWithoutLeadingZeros) {
    EXPECT_EQ(QZ64::FormatHex(0x5A0), "5A0");
    EXPECT_EQ(QZ64::FormatHex(0), "0");
    EXPECT_EQ(QZ64::FormatHex(0x0000BEEF), "BEEF");
    EXPECT_EQ(QZ64::FormatHex(0xFFFFFFFF), "FFFFFFFF");
}

} // namespace

}  // namespace yaml_values_test
