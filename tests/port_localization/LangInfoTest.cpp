// Reading a pack's "langinfo": languages, interface strings and damaged data.
#include "LanguagePacks.h"

#include "port/Localization/LangInfo.h"

#include <gtest/gtest.h>

namespace {

using qztest::LangInfoBytes;

LangInfo Parse(const std::string& bytes) {
    return LangInfo_Parse(bytes.data(), bytes.size());
}

TEST(LangInfo, ReadsLanguagesAndStrings) {
    const LangInfo info = Parse(LangInfoBytes(2, { { 0, 0, "Spanish" }, { 1, 1, "Japanese" } },
                                              { { "GAME ", "PARTIDA " }, { ": EMPTY", ": VACIA" } }));
    ASSERT_EQ(info.languages.size(), 2u);
    EXPECT_EQ(info.languages[0].name, "Spanish");
    EXPECT_EQ(info.languages[0].index, 0);
    EXPECT_EQ(info.languages[0].script, 0);
    EXPECT_EQ(info.languages[1].name, "Japanese");
    EXPECT_EQ(info.languages[1].index, 1);
    EXPECT_EQ(info.languages[1].script, 1);
    EXPECT_EQ(*info.strings, (UiStringTable { { "GAME ", "PARTIDA " }, { ": EMPTY", ": VACIA" } }));
}

TEST(LangInfo, VersionOneIsReadAndAStringSectionIsOptional) {
    const LangInfo info = Parse(LangInfoBytes(1, { { 2, 0, "German" } }, {}, false));
    ASSERT_EQ(info.languages.size(), 1u);
    EXPECT_EQ(info.languages[0].index, 2);
    EXPECT_TRUE(info.strings->empty());
}

TEST(LangInfo, ALaterPairOfTheSameKeyWins) {
    const LangInfo info = Parse(LangInfoBytes(2, { { 0, 0, "X" } }, { { "K", "first" }, { "K", "second" } }));
    EXPECT_EQ(info.strings->at("K"), "second");
}

TEST(LangInfo, UnknownVersionsAndShortDataGiveNothing) {
    for (const std::string& bytes :
         { LangInfoBytes(0, { { 0, 0, "X" } }, { { "K", "V" } }), LangInfoBytes(3, { { 0, 0, "X" } }, { { "K", "V" } }),
           std::string("\x02\0\0\0", 4), std::string("\x02\0\0\0\x01\0\0", 7), std::string() }) {
        const LangInfo info = Parse(bytes);
        EXPECT_TRUE(info.languages.empty()) << bytes.size();
        EXPECT_TRUE(info.strings->empty()) << bytes.size();
    }
}

TEST(LangInfo, ACutRecordEndsTheLanguagesAndNoStringsAreRead) {
    std::string bytes = LangInfoBytes(2, { { 0, 0, "First" }, { 1, 0, "Second" } }, { { "K", "V" } });
    const size_t firstRecordEnd = 8 + 12 + 5;
    for (size_t cut = firstRecordEnd; cut < firstRecordEnd + 12 + 6; cut++) {
        const LangInfo info = Parse(bytes.substr(0, cut));
        ASSERT_EQ(info.languages.size(), 1u) << cut;
        EXPECT_EQ(info.languages[0].name, "First");
        EXPECT_TRUE(info.strings->empty()) << cut;
    }
}

TEST(LangInfo, ACutPairKeepsThePairsBeforeIt) {
    const std::string bytes = LangInfoBytes(2, { { 0, 0, "X" } }, { { "ONE", "uno" }, { "TWO", "dos" } });
    const std::string cut = bytes.substr(0, bytes.size() - 1);
    EXPECT_EQ(*Parse(cut).strings, (UiStringTable { { "ONE", "uno" } }));
}

TEST(LangInfo, HugeLengthsAreRefusedWithoutAllocating) {
    std::string bytes = LangInfoBytes(2, { { 0, 0, "X" } }, {}, false);
    // The name's length claims four gigabytes.
    bytes[16] = bytes[17] = bytes[18] = bytes[19] = '\xFF';
    EXPECT_TRUE(Parse(bytes).languages.empty());
    // So does a count of languages far beyond the data.
    std::string many = LangInfoBytes(2, {}, {}, false);
    many[4] = many[5] = many[6] = many[7] = '\xFF';
    EXPECT_TRUE(Parse(many).languages.empty());
}

TEST(LangInfo, BytesAreKeptRawIncludingZeroes) {
    const std::string name("Na\0me", 5);
    const std::string value("\xFD\x6A\x00\x10", 4);
    const LangInfo info = Parse(LangInfoBytes(2, { { 0, 0, name } }, { { "GAME ", value } }));
    ASSERT_EQ(info.languages.size(), 1u);
    EXPECT_EQ(info.languages[0].name, name);
    EXPECT_EQ(info.strings->at("GAME "), value);
}

TEST(LangInfo, VersionIsTheFirstWord) {
    EXPECT_EQ(LangInfo_Version("\x01\0\0\0", 4), 1u);
    EXPECT_EQ(LangInfo_Version("\x01\0\0", 3), 0u);
}

} // namespace
