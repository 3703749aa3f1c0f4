// Sections: every map's level, the levels' start maps and entrances, and the section
// entry's event.
#include "core2/gc/section.h"
#include "core2/hud/text_menus_hud.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "support/GameStateFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace qztest {
namespace section_test {

namespace {

// Checks the map-to-level lookup against a table, the start map and entrance of each level, and
// the level carried by the event that section_enter raises. The table is keyed by level, so the
// first test turns it round to map and level before comparing. The event fixture gathers levels in
// a static vector, which its listener fills and its SetUp empties.
const std::map<int32_t, std::vector<int32_t>> kMapsOfLevel = {
    { 1, { 2, 12, 14 } },
    { 2, { 5, 6, 7, 143, 10 } },
    { 3, { 11, 33, 34, 35 } },
    { 4, { 13, 16, 17, 71 } },
    { 5, { 83, 65, 39, 72, 127 } },
    { 6, { 105, 106, 107, 108, 109, 112, 113, 114, 110, 111, 116, 117, 122, 118, 119, 120, 121, 128, 142, 147 } },
    { 7, { 18, 19, 20, 21, 22, 26, 146 } },
    { 8, { 64, 67, 68, 69, 70, 74, 75, 76, 77, 90, 91, 92, 94, 95, 96, 97, 98, 99, 100, 101, 102, 103, 104 } },
    { 9, { 49, 139, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63 } },
    { 10, { 27, 28, 29, 36, 37, 38, 40, 41, 42, 43, 44, 45, 46, 47, 48, 141 } },
    { 11, { 1, 140, 145 } },
    { 12, { 144 } },
    { 13, { 30, 31, 32, 123, 129, 130, 131, 132, 124, 137, 138, 125, 126, 133, 134, 135, 136, 148, 149, 152, 153,
            150, 151 } },
};

TEST(Sections, EveryListedMapBelongsToItsLevelAndNoOtherMapToAny) {
    std::map<int32_t, int32_t> expected;
    for (const auto& [level, maps] : kMapsOfLevel) {
        for (int32_t map : maps) {
            expected[map] = level;
        }
    }
    // The range runs past both ends of the table, whose highest map is 153, so negative ids, gaps
    // such as 50 and ids beyond the end must all give 0.
    for (int32_t map = -1; map <= 160; map++) {
        const auto it = expected.find(map);
        EXPECT_EQ(map_level_of(map), it == expected.end() ? 0 : it->second) << "map " << map;
    }
}

TEST(Sections, TheQuizRoomIsInTheHubAndTheBattlementsAreALevelOfTheirOwn) {
    EXPECT_EQ(map_level_of(142), 6);
    EXPECT_EQ(map_level_of(144), 12);
    EXPECT_EQ(map_level_of(0), 0);
    EXPECT_EQ(map_level_of(50), 0);
}

TEST(Sections, LevelStartsGiveMapAndEntranceAndUnlistedLevelsGiveZero) {
    struct Start {
        int32_t level, map, entrance;
    };
    // Levels 6, 12 and 13 have a start map but entrance 0. Levels 0 and 14 lie just outside 1 to
    // 13 and give 0 for both.
    const Start starts[] = { { 1, 2, 5 },   { 2, 7, 4 },   { 3, 11, 5 },  { 4, 13, 2 },   { 5, 39, 1 },
                             { 7, 18, 8 },  { 8, 64, 7 },  { 9, 49, 16 }, { 10, 27, 20 }, { 11, 1, 18 },
                             { 13, 123, 0 }, { 6, 105, 0 }, { 12, 144, 0 }, { 0, 0, 0 },   { 14, 0, 0 } };
    for (const Start& start : starts) {
        // The names run against the usual order: param2 yields the map and param the entrance.
        EXPECT_EQ(section_level_param2(start.level), start.map) << "level " << start.level;
        EXPECT_EQ(section_level_param(start.level), start.entrance) << "level " << start.level;
    }
}

class SectionEntryTest : public GameStateTest {
  protected:
    static inline std::vector<int32_t> sLevels;
    // The listener is a plain function that receives only the event's arguments, so what it
    // records has to live in static storage.
    static void Record(void* record) {
        sLevels.push_back(static_cast<SetPlinketListArgs*>(record)->level);
    }
    void SetUp() override {
        GameStateTest::SetUp();
        sLevels.clear();
        EventSystemRegisterListener(PortEventIds::OnSetPlinketList, Record, EVENT_PRIORITY_NORMAL, __FILE__, __LINE__);
    }
};

TEST_F(SectionEntryTest, EnteringAMapRaisesItsLevelAndZeroForAMapOfNone) {
    section_enter(142);
    section_enter(30);
    section_enter(50);
    // The table puts 142 in level 6 and 30 in level 13, while 50 is in none. The whole vector is
    // compared, so each call must raise exactly one event, in call order, even when the level is
    // 0.
    EXPECT_EQ(sLevels, (std::vector<int32_t> { 6, 13, 0 }));
}

} // namespace

}  // namespace section_test
} // namespace qztest
