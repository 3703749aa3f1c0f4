// The flag name tables: their shape, and the numbers the names carry.
#include "port/DevTools/FlagNameTables.h"
#include "port/DevTools/FlagTracer.h"

#include <gtest/gtest.h>

#include <map>
#include <span>
#include <string>

namespace flag_name_tables_test {

namespace {

// The hexadecimal number after the name's prefix, or -1 when it carries none.
int32_t NumberInName(const std::string& name) {
    static const std::string kPrefixes[] = { "FILEPROG_", "VOLATILE_FLAG_", "LEVEL_FLAG_" };
    size_t start = std::string::npos;
    for (const std::string& prefix : kPrefixes) {
        if (name.starts_with(prefix)) {
            start = prefix.size();
        }
    }
    // Map flag names begin with the map's own short name, so this marker is searched for anywhere
    // in the name rather than at its start.
    const size_t map = name.find("_SPECIFIC_FLAG_");
    if (map != std::string::npos) {
        start = map + std::string("_SPECIFIC_FLAG_").size();
    }
    if (start == std::string::npos) {
        return -1;
    }
    // The digits run to the next underscore, or to the end of the name.
    // "FILEPROG_122_SANDCASTLE_OPEN_ZZW" gives "122", which is read as 0x122 = 290.
    const size_t end = name.find('_', start);
    const std::string digits = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Words such as "NUM" in "VOLATILE_FLAG_NUM_FLAGS" end here as -1; without this check
    // std::stol would throw on them. Only upper-case hexadecimal digits count.
    if (digits.empty() || digits.find_first_not_of("0123456789ABCDEF") != std::string::npos) {
        return -1;
    }
    return static_cast<int32_t>(std::stol(digits, nullptr, 16));
}

// Checks that the flags rise strictly from row to row, so a duplicate fails as well as a swapped
// pair, and that each equals the number in its name. A name found in the unnumbered map is
// compared with the value given there instead.
void ExpectOrderedAndNumbered(std::span<const FlagNameRow> rows, const std::map<std::string, int32_t>& unnumbered,
                              const char* table) {
    // Starts below zero so that flag 0 is accepted as a table's first row.
    int32_t previous = -1;
    for (const FlagNameRow& row : rows) {
        EXPECT_GT(row.flag, previous) << table << " " << row.name;
        previous = row.flag;
        const auto fixed = unnumbered.find(row.name);
        const int32_t expected = fixed != unnumbered.end() ? fixed->second : NumberInName(row.name);
        EXPECT_EQ(row.flag, expected) << table << " " << row.name;
    }
}

TEST(FlagNameTables, HaveTheirRowCountsAndLevels) {
    EXPECT_EQ(std::size(kFileProgressFlagNames), 241u);
    EXPECT_EQ(std::size(kVolatileFlagNames), 135u);
    EXPECT_EQ(std::size(kLevelFlagNames), 53u);
    // The index has one entry per map, not per level, so levels 9 and 8 each stand twice.
    const int32_t levels[] = { 11, 1, 2, 4, 5, 10, 9, 9, 8, 8, 6 };
    const int32_t counts[] = { 13, 9, 6, 18, 14, 8, 6, 1, 2, 2, 2 };
    ASSERT_EQ(std::size(kMapFlagNameIndex), std::size(levels));
    for (size_t i = 0; i < std::size(levels); i++) {
        EXPECT_EQ(kMapFlagNameIndex[i].level, levels[i]) << i;
        EXPECT_EQ(kMapFlagNameIndex[i].count, counts[i]) << i;
    }
    // Index 240 is the last of the 241 rows; its flag 291 is 0x123. The two lines below check the
    // ends of their tables in the same way.
    EXPECT_EQ(kFileProgressFlagNames[240].flag, 291);
    EXPECT_EQ(kVolatileFlagNames[134].flag, 198);
    EXPECT_EQ(kLevelFlagNames[52].flag, 63);
}

TEST(FlagNameTables, EveryNameCarriesItsFlagNumberButTheFourListed) {
    ExpectOrderedAndNumbered(kFileProgressFlagNames, {}, "file progress");
    ExpectOrderedAndNumbered(kVolatileFlagNames, { { "VOLATILE_FLAG_NUM_FLAGS", 198 } }, "volatile");
    ExpectOrderedAndNumbered(kLevelFlagNames, {}, "level");
    // One list serves all the map tables. This works because entries are matched by full name, and
    // the two TAMKOO names differ in their map prefix.
    const std::map<std::string, int32_t> mapUnnumbered = { { "ZM_SPECIFIC_FLAG_TAMKOO_WARNED_BLOCKS", 6 },
                                                           { "ZWM_SPECIFIC_FLAG_ROLLIK_BROKEN", 1 },
                                                           { "ZWM_SPECIFIC_FLAG_TAMKOO_WARNED_BLOCKS", 6 } };
    for (const MapFlagNameIndex& index : kMapFlagNameIndex) {
        ExpectOrderedAndNumbered({ index.rows, static_cast<size_t>(index.count) }, mapUnnumbered, "map");
    }
}

TEST(FlagNameTables, LookupGivesTheRowsNameOrNothing) {
    struct Case {
        int32_t space;
        int32_t flag;
        const char* name;
    };
    // Cases with an empty name are lookups that find no row: a number the table skips, the rando
    // space, or a space number that doesn't exist.
    for (const Case& c : {
             Case { FLAG_TRACE_FILE_PROGRESS, 0x122, "FILEPROG_122_SANDCASTLE_OPEN_ZZW" },
             Case { FLAG_TRACE_FILE_PROGRESS, 0x14, "FILEPROG_14_HAS_TOUCHED_ZP_ICY_WATER" },
             Case { FLAG_TRACE_FILE_PROGRESS, 1, "" },
             Case { FLAG_TRACE_FILE_PROGRESS, 0x123, "FILEPROG_123_CHEAT_ENTERED" },
             Case { FLAG_TRACE_VOLATILE, 198, "VOLATILE_FLAG_NUM_FLAGS" },
             Case { FLAG_TRACE_VOLATILE, 0x95, "VOLATILE_FLAG_95_SANDCASTLE_INFINTE_ZORBLE_TOKENS" },
             Case { FLAG_TRACE_LEVEL, 0x3F, "LEVEL_FLAG_3F_LAIR_JELVY_DOOR_OPEN" },
             Case { FLAG_TRACE_LEVEL, 7, "" },
             Case { FLAG_TRACE_RANDO, 0, "" },
             Case { 9, 0, "" },
         }) {
        EXPECT_EQ(FlagTracer_LookupName(c.space, c.flag), c.name) << c.space << " " << c.flag;
    }
}

} // namespace

}  // namespace flag_name_tables_test
