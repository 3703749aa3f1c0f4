/*
 * Holds the QZ64 YAML helpers to exact results: reading numbers and number lists, escaping and
 * unescaping text, finding ids by name, and picking the asset node out of a document. Most
 * behaviour sits in tables of cases, which a parameterized test runs one by one. Inputs pass
 * through the real YAML library first, so quoting, null and broken syntax behave as they would in
 * a real document. Failures are compared as full message texts that begin with the caller's
 * context, so changing a helper's wording means changing the expectations here too.
 */
#include "factories/qz64/ModdingYaml.h"
#include "factories/qz64/GameNames.h"

#include <gtest/gtest.h>

namespace modding_yaml_test {

namespace {

using QZ64::ReadYamlSigned;
using QZ64::ReadYamlUnsigned;

// The text of the error that action throws, or "no error".
template <typename Action> std::string ErrorOf(Action action) {
    // YAML library exceptions derive from std::runtime_error as well, so their messages are
    // returned too. An exception of another type passes through and fails the test.
    try {
        action();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    // A throw that fails to happen shows up as a plain text mismatch in the caller's EXPECT_EQ.
    return "no error";
}

// Quotes inside yamlText matter: "\" 12\"" loads as a space and 12, while the same text unquoted
// would lose the space before the reader saw it.
YAML::Node Scalar(const std::string& yamlText) {
    return YAML::Load(yamlText);
}

// A set value means the read must succeed and error is ignored; std::nullopt means the read must
// throw exactly error.
struct UnsignedCase {
    std::string yaml;
    uint32_t max;
    std::optional<uint32_t> value;
    std::string error;
};

class UnsignedNumbers : public testing::TestWithParam<UnsignedCase> {};

TEST_P(UnsignedNumbers, ReadOrGiveTheirMessage) {
    const UnsignedCase& c = GetParam();
    if (c.value) {
        EXPECT_EQ(ReadYamlUnsigned(Scalar(c.yaml), "ctx", c.max), *c.value);
    } else {
        EXPECT_EQ(ErrorOf([&] { ReadYamlUnsigned(Scalar(c.yaml), "ctx", c.max); }), c.error);
    }
}

// The prefix picks the base: 0x10 is 16, 010 is octal 8, and 09 fails because 9 is no octal digit.
// -1 wraps to 4294967295 before the limit is checked, so it passes with max 0xFFFFFFFF and fails
// with 0xFFFFFFFE. A value beyond 32 bits "isn't a number" rather than "over" the limit. Leading
// space is accepted, trailing space is not, and ~ is reported as "null".
INSTANTIATE_TEST_SUITE_P(
    Table, UnsignedNumbers,
    testing::Values(UnsignedCase { "0x10", 0xFFFFFFFF, 16, "" }, UnsignedCase { "0X1f", 0xFFFFFFFF, 31, "" },
                    UnsignedCase { "010", 0xFFFFFFFF, 8, "" }, UnsignedCase { "12", 0xFFFFFFFF, 12, "" },
                    UnsignedCase { "0", 0, 0, "" }, UnsignedCase { "\" 12\"", 0xFFFFFFFF, 12, "" },
                    UnsignedCase { "\"12 \"", 0xFFFFFFFF, std::nullopt, "ctx: \"12 \" isn't a number" },
                    UnsignedCase { "-1", 0xFFFFFFFF, 0xFFFFFFFF, "" },
                    UnsignedCase { "-1", 0xFFFFFFFE, std::nullopt, "ctx: -1 is over 4294967294" },
                    UnsignedCase { "255", 255, 255, "" },
                    UnsignedCase { "256", 255, std::nullopt, "ctx: 256 is over 255" },
                    UnsignedCase { "4294967295", 0xFFFFFFFF, 0xFFFFFFFF, "" },
                    UnsignedCase { "4294967296", 0xFFFFFFFF, std::nullopt, "ctx: \"4294967296\" isn't a number" },
                    UnsignedCase { "0x100000000", 0xFFFFFFFF, std::nullopt, "ctx: \"0x100000000\" isn't a number" },
                    UnsignedCase { "null", 0xFFFFFFFF, std::nullopt, "ctx: \"null\" isn't a number" },
                    UnsignedCase { "~", 0xFFFFFFFF, std::nullopt, "ctx: \"null\" isn't a number" },
                    UnsignedCase { "09", 0xFFFFFFFF, std::nullopt, "ctx: \"09\" isn't a number" },
                    UnsignedCase { "0x", 0xFFFFFFFF, std::nullopt, "ctx: \"0x\" isn't a number" },
                    UnsignedCase { "\"\"", 0xFFFFFFFF, std::nullopt, "ctx: \"\" isn't a number" },
                    UnsignedCase { "Pivot", 0xFFFFFFFF, std::nullopt, "ctx: \"Pivot\" isn't a number" },
                    UnsignedCase { "1.5", 0xFFFFFFFF, std::nullopt, "ctx: \"1.5\" isn't a number" }));

// No max here: the limits are those of int16_t, -32768 to 32767.
struct SignedCase {
    std::string yaml;
    std::optional<int16_t> value;
    std::string error;
};

class SignedNumbers : public testing::TestWithParam<SignedCase> {};

TEST_P(SignedNumbers, ReadOrGiveTheirMessage) {
    const SignedCase& c = GetParam();
    if (c.value) {
        EXPECT_EQ(ReadYamlSigned(Scalar(c.yaml), "ctx"), *c.value);
    } else {
        EXPECT_EQ(ErrorOf([&] { ReadYamlSigned(Scalar(c.yaml), "ctx"); }), c.error);
    }
}

// Two failures are told apart by size. 32768 fits 32 bits but not 16, so it is "out of range";
// 2147483648 is one past the largest signed 32-bit value, so it "isn't a number". -2147483648
// still fits 32 bits and falls in the first group.
INSTANTIATE_TEST_SUITE_P(Table, SignedNumbers,
                         testing::Values(SignedCase { "32767", 32767, "" }, SignedCase { "-32768", -32768, "" },
                                         SignedCase { "-0x8000", -32768, "" }, SignedCase { "-010", -8, "" },
                                         SignedCase { "32768", std::nullopt, "ctx: 32768 is out of range" },
                                         SignedCase { "-32769", std::nullopt, "ctx: -32769 is out of range" },
                                         SignedCase { "2147483648", std::nullopt,
                                                      "ctx: \"2147483648\" isn't a number" },
                                         SignedCase { "-2147483648", std::nullopt, "ctx: -2147483648 is out of range" },
                                         SignedCase { "null", std::nullopt, "ctx: \"null\" isn't a number" }));

// A node that is no scalar fails in the library's conversion to a string, so the error carries
// neither the context nor a message of the helpers.
TEST(ModdingNumbers, ListsAndMapsRaiseTheLibrarysConversionError) {
    EXPECT_THROW(ReadYamlUnsigned(Scalar("[1, 2]"), "ctx", 10), YAML::TypedBadConversion<std::string>);
    EXPECT_THROW(ReadYamlSigned(Scalar("{a: 1}"), "ctx"), YAML::TypedBadConversion<std::string>);
}

// When the key exists, its name joins the context ("Warps[2] Exit: ..."); when it is absent, the
// context stands alone and the message names the key ("Warps[2]: needs Door"). Exit is 300 so that
// it breaks the unsigned limit of 255 yet reads as a signed number.
TEST(ModdingNumbers, RequiredFieldsNameTheKeyInTheirContext) {
    const YAML::Node warp = YAML::Load("{Exit: 300, Map: 0x10, Bad: ten}");
    EXPECT_EQ(QZ64::RequireYamlUnsigned(warp, "Map", "Warps[2]", 0xFF), 16u);
    EXPECT_EQ(ErrorOf([&] { QZ64::RequireYamlUnsigned(warp, "Exit", "Warps[2]", 255); }),
              "Warps[2] Exit: 300 is over 255");
    EXPECT_EQ(ErrorOf([&] { QZ64::RequireYamlUnsigned(warp, "Door", "Warps[2]", 255); }), "Warps[2]: needs Door");
    EXPECT_EQ(QZ64::RequireYamlSigned(warp, "Exit", "Warps[2]"), 300);
    EXPECT_EQ(ErrorOf([&] { QZ64::RequireYamlSigned(warp, "Bad", "Warps[2]"); }),
              "Warps[2] Bad: \"ten\" isn't a number");
    EXPECT_EQ(ErrorOf([&] { QZ64::RequireYamlSigned(warp, "Door", "Warps[2]"); }), "Warps[2]: needs Door");
}

TEST(ModdingNumbers, NumberListsNeedExactlyTheirCount) {
    const YAML::Node node = YAML::Load("{Three: [1, -2, 0x3], Two: [1, 2], One: 5, Bad: [1, 40000, 3]}");
    // The nines mark elements that were not written.
    int16_t out[3] = { 9, 9, 9 };
    QZ64::RequireYamlNumberList(node, "Three", out, 3, "Nodes[0]");
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], -2);
    EXPECT_EQ(out[2], 3);
    // A list of the wrong length and a lone scalar give the same message; an absent key gives
    // "needs a" and the key.
    EXPECT_EQ(ErrorOf([&] { QZ64::RequireYamlNumberList(node, "Two", out, 3, "Nodes[0]"); }),
              "Nodes[0] Two: needs 3 numbers");
    EXPECT_EQ(ErrorOf([&] { QZ64::RequireYamlNumberList(node, "One", out, 3, "Nodes[0]"); }),
              "Nodes[0] One: needs 3 numbers");
    EXPECT_EQ(ErrorOf([&] { QZ64::RequireYamlNumberList(node, "Position", out, 3, "Nodes[0]"); }),
              "Nodes[0]: needs a Position");
    int16_t partial[3] = { 9, 9, 9 };
    EXPECT_EQ(ErrorOf([&] { QZ64::RequireYamlNumberList(node, "Bad", partial, 3, "Nodes[0]"); }),
              "Nodes[0] Bad: 40000 is out of range");
    EXPECT_EQ(partial[0], 1); // read before the bad element
    // Elements are stored as they are read, so after an error the array is partly overwritten and
    // a caller can't count on its old contents.
    EXPECT_EQ(partial[2], 9);
}

struct UnescapeCase {
    std::string text;
    std::string bytes;
};

class Unescaping : public testing::TestWithParam<UnescapeCase> {};

TEST_P(Unescaping, GivesTheGameBytes) {
    EXPECT_EQ(QZ64::UnescapeText(GetParam().text), GetParam().bytes);
}

// An escape needs a backslash, x or X and two hex digits; anything short of that stays as it
// stands. Exactly two digits are taken, so the b behind \x00 is plain text. A double backslash is
// consumed as a pair, which is why the last case yields \x41 and not A. The zero byte needs the
// explicit length 3, or the string would end at it.
INSTANTIATE_TEST_SUITE_P(Table, Unescaping,
                         testing::Values(UnescapeCase { "\\x41", "A" }, UnescapeCase { "\\X4a", "J" },
                                         UnescapeCase { "\\\\", "\\" }, UnescapeCase { "\\x4", "\\x4" },
                                         UnescapeCase { "\\xZZ", "\\xZZ" }, UnescapeCase { "a\\", "a\\" },
                                         UnescapeCase { "\\q", "\\q" },
                                         UnescapeCase { "\\xff\\x00b", std::string("\xFF\0b", 3) },
                                         UnescapeCase { "\\\\x41", "\\x41" }));

std::string Escaped(const std::string& text) {
    YAML::Emitter emitter;
    QZ64::EscapeText(emitter, text);
    return emitter.c_str();
}

// The newline becomes four characters and the backslash two. Single quotes keep YAML from decoding
// the backslashes itself, which leaves them for UnescapeText.
TEST(Escaping, NewlineAndBackslashBecomeSixCharactersSingleQuoted) {
    EXPECT_EQ(Escaped("\n\\"), "'\\x0A\\\\'");
}

TEST(Escaping, PlainTextIsDoubleQuotedUnchanged) {
    EXPECT_EQ(Escaped("Hello there"), "\"Hello there\"");
}

TEST(Escaping, BytesOutsidePrintableAsciiAreEscaped) {
    EXPECT_EQ(Escaped("a\x7F\x80\xFF"), "'a\\x7F\\x80\\xFF'");
}

TEST(Escaping, TextEndsAtItsFirstZeroByte) {
    EXPECT_EQ(Escaped(std::string("\0abc", 4)), "\"\"");
    // The newline behind the zero byte has no say in the quoting either: the result stays
    // double-quoted.
    EXPECT_EQ(Escaped(std::string("ab\0\n", 4)), "\"ab\"");
}

TEST(Escaping, EveryByteComesBackThroughTheYamlLibraryAndUnescaping) {
    std::string all;
    // Starts at 1 because a zero byte would end the text.
    for (int byte = 1; byte < 256; byte++) {
        all += static_cast<char>(byte);
    }
    // The second text holds a literal \x41, which must come back as four characters and not as A,
    // and an apostrophe, which has to survive the single quotes.
    for (const std::string& text : { all, std::string("it's \\x41 \"quoted\""), std::string("plain") }) {
        YAML::Emitter emitter;
        emitter << YAML::BeginMap << YAML::Key << "Text" << YAML::Value;
        QZ64::EscapeText(emitter, text);
        emitter << YAML::EndMap;
        const YAML::Node node = YAML::Load(emitter.c_str());
        EXPECT_EQ(QZ64::UnescapeText(node["Text"].as<std::string>()), text) << emitter.c_str();
    }
}

struct NameCase {
    std::string name;
    std::optional<uint16_t> world;
    std::optional<uint16_t> map;
};

class GameNameLookup : public testing::TestWithParam<NameCase> {};

TEST_P(GameNameLookup, FindsTheFirstMatchingId) {
    EXPECT_EQ(QZ64::WorldIdFromName(GetParam().name), GetParam().world);
    EXPECT_EQ(QZ64::MapIdFromName(GetParam().name), GetParam().map);
}

// Names may carry a prefix: LEVEL_ with or without a number for worlds, MAP_ with any text before
// the name for maps. The prefix alone finds nothing, nor do NONE and NIL, and lower case doesn't
// match.
INSTANTIATE_TEST_SUITE_P(
    Table, GameNameLookup,
    testing::Values(
        NameCase { "QUASBIS_VALLEY", 7, std::nullopt }, NameCase { "LEVEL_7_QUASBIS_VALLEY", 7, std::nullopt },
        NameCase { "LEVEL_QUASBIS_VALLEY", 7, std::nullopt }, NameCase { "LEVEL_", std::nullopt, std::nullopt },
        NameCase { "BOSS", 12, std::nullopt }, NameCase { "CUTSCENE", 13, std::nullopt },
        NameCase { "NONE", std::nullopt, std::nullopt }, NameCase { "NIL", std::nullopt, std::nullopt },
        NameCase { "UNUSED", std::nullopt, 154 }, NameCase { "QM_QUENDLE_MOUNTAIN", std::nullopt, 1 },
        NameCase { "MAP_01_QM_QUENDLE_MOUNTAIN", std::nullopt, 1 },
        NameCase { "MAP_anything at all_QM_QUENDLE_MOUNTAIN", std::nullopt, 1 },
        NameCase { "MAP_QM_QUENDLE_MOUNTAIN", std::nullopt, 1 },
        NameCase { "CS_END_QUENDLE_MOUNTAIN_2", std::nullopt, 153 }, NameCase { "ZWM_ZORBLES_SKULL", std::nullopt, 48 },
        NameCase { "FILE_SELECT", std::nullopt, 145 }, NameCase { "quasbis_valley", std::nullopt, std::nullopt }));

// Fails if two ids share a name, since a lookup can return just one of them.
TEST(GameNameLookup, EveryMapNameFindsItsOwnId) {
    for (uint16_t id = 1; id <= 154; id++) {
        EXPECT_EQ(QZ64::MapIdFromName(QZ64::MapNames[id]), id) << QZ64::MapNames[id];
    }
    for (uint16_t id = 1; id <= 13; id++) {
        EXPECT_EQ(QZ64::WorldIdFromName(QZ64::WorldNames[id]), id) << QZ64::WorldNames[id];
    }
}

std::vector<uint8_t> Bytes(const std::string& text) {
    return { text.begin(), text.end() };
}

// The top-level key is not compared with the symbol: other_name is accepted for map_sym.
TEST(ModdingDocuments, TheNodeUnderTheOneTopLevelKeyIsTheAsset) {
    const YAML::Node asset = QZ64::LoadModdingAssetNode(Bytes("other_name:\n  Bounds: 3\n"), "map_sym");
    EXPECT_EQ(asset["Bounds"].as<int>(), 3);
}

// Two keys, a list, an empty document and a bare scalar share one message.
TEST(ModdingDocuments, AnyOtherShapeNeedsOneTopLevelKey) {
    for (const std::string text : { "a: 1\nb: 2\n", "- a\n- b\n", "", "just text" }) {
        EXPECT_EQ(ErrorOf([&] { QZ64::LoadModdingAssetNode(Bytes(text), "map_sym"); }),
                  "map_sym: needs one top-level key, the asset's name")
            << text;
    }
}

TEST(ModdingDocuments, ABrokenDocumentGivesTheLibrarysMessageUnderTheContext) {
    const std::string error = ErrorOf([] { QZ64::LoadModdingAssetNode(Bytes("a: [1, 2\n"), "map_sym"); });
    // rfind with position 0 tests for the prefix. The rest is the library's wording, so it only
    // has to be non-empty.
    EXPECT_EQ(error.rfind("map_sym: ", 0), 0u) << error;
    EXPECT_GT(error.size(), std::string("map_sym: ").size());
}

} // namespace

}  // namespace modding_yaml_test
