// The parade tables of a language with its own parade texts.
#include "port/Localization/LocalizedParade.h"

#include <gtest/gtest.h>

#include <string>

namespace parade_test {

namespace {

// The names are all added before any pointer is taken, because growing the vector can move its
// strings. The entries point into names, so the caller reserves room for every group up front and
// keeps the vector alive.
std::vector<ParadeEntry> Group(int32_t count, uint32_t base, std::vector<std::string>& names) {
    std::vector<ParadeEntry> entries;
    for (int32_t i = 0; i < count; i++) {
        names.push_back("CAST " + std::to_string(base + i));
    }
    for (int32_t i = 0; i < count; i++) {
        entries.push_back(
            { base + static_cast<uint32_t>(i), names[names.size() - count + i].c_str(), static_cast<uint8_t>(i & 1) });
    }
    return entries;
}

// One entry is inserted at index 20 of the first table and index 39 is removed from the second, so
// 27 and 58 entries become 28 and 57. Later entries shift by one: first[21] holds 100 + 20, and
// second[39] holds 200 + 40.
TEST(ParadeTables, TheGhostMovesFromTheEndingIntoTheFirstParade) {
    std::vector<std::string> names;
    names.reserve(100);
    const auto first = Group(27, 100, names);
    const auto second = Group(58, 200, names);
    ParadeTables tables;
    ASSERT_TRUE(LocalizedParade_Build(first.data(), 27, second.data(), 58, tables));
    ASSERT_EQ(tables.first.size(), 28u);
    ASSERT_EQ(tables.second.size(), 57u);
    EXPECT_EQ(tables.first[19].packed, 119u);
    EXPECT_EQ(tables.first[20].packed, 0x5A051Cu);
    EXPECT_STREQ(tables.first[20].name, "CROMBLE");
    EXPECT_EQ(tables.first[20].flags, 0);
    EXPECT_EQ(tables.first[21].packed, 120u);
    EXPECT_EQ(tables.first[27].packed, 126u);
    EXPECT_EQ(tables.second[38].packed, 238u);
    EXPECT_EQ(tables.second[39].packed, 240u) << "the ending's entry 39 is gone";
    EXPECT_EQ(tables.second[56].packed, 257u);
}

// A wrong length or a null table makes the build fail, and both output tables stay empty.
TEST(ParadeTables, TablesOfOtherLengthsAreLeftAlone) {
    std::vector<std::string> names;
    names.reserve(100);
    const auto first = Group(27, 0, names);
    const auto second = Group(40, 100, names);
    ParadeTables tables;
    EXPECT_FALSE(LocalizedParade_Build(first.data(), 27, second.data(), 40, tables));
    EXPECT_FALSE(LocalizedParade_Build(nullptr, 27, second.data(), 58, tables));
    EXPECT_TRUE(tables.first.empty());
    EXPECT_TRUE(tables.second.empty());
}

} // namespace

}  // namespace parade_test
