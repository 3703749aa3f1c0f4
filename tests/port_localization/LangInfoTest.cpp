// Reading a pack's "langinfo": languages, interface strings and damaged data.
#include "LanguagePacks.h"

#include "port/Localization/LangInfo.h"

#include <gtest/gtest.h>

namespace lang_info_test {

namespace {

using qztest::LangInfoBytes;

// Pointer and length are passed separately, so bytes after a zero still reach the parser; the cut
// and binary entries below depend on it.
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

// The only record carries index 2, so the index comes from the data and not from the record's
// position. The last argument leaves the string section out; `strings` is still dereferenced, so
// the table must exist and be empty, not null.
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
    // Versions 0 and 3 lie on either side of the readable 1 and 2. Four bytes hold a version
    // alone, and seven stop one byte short of the language count.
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
    // Eight bytes of version and count, twelve of index, script and name length, then the five
    // letters of "First": 25.
    const size_t firstRecordEnd = 8 + 12 + 5;
    // The cuts run from 25, where the second record is wholly absent, to 42, one byte short of its
    // end at 25 + 12 + 6 = 43. The count still says two languages throughout.
    for (size_t cut = firstRecordEnd; cut < firstRecordEnd + 12 + 6; cut++) {
        const LangInfo info = Parse(bytes.substr(0, cut));
        ASSERT_EQ(info.languages.size(), 1u) << cut;
        EXPECT_EQ(info.languages[0].name, "First");
        EXPECT_TRUE(info.strings->empty()) << cut;
    }
}

TEST(LangInfo, ACutPairKeepsThePairsBeforeIt) {
    const std::string bytes = LangInfoBytes(2, { { 0, 0, "X" } }, { { "ONE", "uno" }, { "TWO", "dos" } });
    // "dos" is left with two bytes against a declared length of three. The whole pair goes; a
    // shortened value is not kept.
    const std::string cut = bytes.substr(0, bytes.size() - 1);
    EXPECT_EQ(*Parse(cut).strings, (UiStringTable { { "ONE", "uno" } }));
}

TEST(LangInfo, HugeLengthsAreRefusedWithoutAllocating) {
    // The record starts at byte 8 with its index, then its script at 12 and its name length at 16
    // to 19.
    std::string bytes = LangInfoBytes(2, { { 0, 0, "X" } }, {}, false);
    // The name's length claims four gigabytes.
    bytes[16] = bytes[17] = bytes[18] = bytes[19] = '\xFF';
    EXPECT_TRUE(Parse(bytes).languages.empty());
    // So does a count of languages far beyond the data.
    std::string many = LangInfoBytes(2, {}, {}, false);
    many[4] = many[5] = many[6] = many[7] = '\xFF';
    EXPECT_TRUE(Parse(many).languages.empty());
}

TEST(LangInfo, CountsUpToTheirCapsAreReadAndOneMoreRefusesTheEntryWithItsReason) {
    const auto languages = [](uint32_t count) {
        std::vector<qztest::PackLanguage> list;
        for (uint32_t i = 0; i < count; i++) {
            list.push_back({ i, 0, "L" + std::to_string(i) });
        }
        return list;
    };
    const auto strings = [](uint32_t count) {
        std::vector<std::pair<std::string, std::string>> list;
        for (uint32_t i = 0; i < count; i++) {
            list.emplace_back("K" + std::to_string(i), "V");
        }
        return list;
    };
    const LangInfo full = Parse(LangInfoBytes(2, languages(kLangInfoMaxLanguages), strings(kLangInfoMaxStrings)));
    EXPECT_EQ(full.languages.size(), kLangInfoMaxLanguages);
    EXPECT_EQ(full.strings->size(), kLangInfoMaxStrings);
    EXPECT_TRUE(full.error.empty()) << full.error;

    const struct {
        uint32_t languages;
        uint32_t strings;
        std::string error;
    } overCaps[] = {
        { kLangInfoMaxLanguages + 1, 1, "it declares 65 languages, more than 64" },
        { 1, kLangInfoMaxStrings + 1, "it declares more than 16384 interface strings" },
    };
    for (const auto& over : overCaps) {
        // One section is over its cap while the other holds a single valid item, yet both come
        // back empty: a refusal drops the whole entry, whereas a cut keeps what was read before
        // it.
        const LangInfo info = Parse(LangInfoBytes(2, languages(over.languages), strings(over.strings)));
        EXPECT_TRUE(info.languages.empty()) << over.error;
        EXPECT_TRUE(info.strings->empty()) << over.error;
        EXPECT_EQ(info.error, over.error);
    }
    // A count over the cap is refused before anything is read: the data need not hold it.
    std::string huge = LangInfoBytes(2, { { 0, 0, "X" } }, {}, false);
    // The entry was built without a string section, so these bytes land where its count stands and
    // read as 0x7FFFFFFF, low byte first.
    huge += std::string("\xFF\xFF\xFF\x7F", 4);
    EXPECT_EQ(Parse(huge).error, "it declares more than 16384 interface strings");
}

TEST(LangInfo, ATextOverFourKilobytesEndsItsSection) {
    // One byte over the limit; 4096 is still accepted below. "THREE" is lost as well, though well
    // formed, because reading stops at the long value before it.
    const std::string longText(4097, 'a');
    const LangInfo info =
        Parse(LangInfoBytes(2, { { 0, 0, "X" } }, { { "ONE", "uno" }, { "TWO", longText }, { "THREE", "tres" } }));
    EXPECT_EQ(*info.strings, (UiStringTable { { "ONE", "uno" } }));
    EXPECT_TRUE(Parse(LangInfoBytes(2, { { 0, 0, longText } })).languages.empty());
    EXPECT_EQ(Parse(LangInfoBytes(2, { { 0, 0, "X" } }, { { "K", std::string(4096, 'b') } })).strings->size(), 1u);
}

TEST(LangInfo, BytesAreKeptRawIncludingZeroes) {
    // The explicit length is needed: built from the bare literal, the string would end at the zero
    // and hold only "Na".
    const std::string name("Na\0me", 5);
    const std::string value("\xFD\x6A\x00\x10", 4);
    const LangInfo info = Parse(LangInfoBytes(2, { { 0, 0, name } }, { { "GAME ", value } }));
    ASSERT_EQ(info.languages.size(), 1u);
    EXPECT_EQ(info.languages[0].name, name);
    EXPECT_EQ(info.strings->at("GAME "), value);
}

TEST(LangInfo, VersionIsTheFirstWord) {
    EXPECT_EQ(LangInfo_Version("\x01\0\0\0", 4), 1u);
    // Three bytes cannot hold the word. The 0 returned is also a version that LangInfo_Parse takes
    // nothing from.
    EXPECT_EQ(LangInfo_Version("\x01\0\0", 3), 0u);
}

} // namespace

}  // namespace lang_info_test
