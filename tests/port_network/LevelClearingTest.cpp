// The team forgets a level's broken objects, egg tolls and carried objects once no one
// is on that level, as the own map loads tell: entering the hub's level or the file
// select forgets nothing, entering another level forgets every level no one is on.
#include "TeamFixture.h"
#include "port/Enhancements/Retention/WormSync.h"

namespace qztest {
namespace level_clearing_test {

namespace {

// Level 9's first map holds the remembered state; the teammate is on map 7's level.
constexpr int32_t kStoredLevel = 9;
constexpr int32_t kHubLevel = 13;
constexpr int32_t kOtherLevel = 5;
constexpr int32_t kFileSelect = 145;
constexpr int32_t kCarriedKind = 10;

int32_t FirstMapOfLevel(int32_t level) {
    for (int32_t map = 1; map <= 153; map++) {
        if (Kelsto_GetLevelOfMap(map) == level) {
            return map;
        }
    }
    return 0;
}

class LevelClearingTest : public TeamTest {
  protected:
    // The game's own map load of map, from the map the player was on.
    void Enter(int32_t map) {
        MapLoadArgs load = { false, mGame.map, map, 0 };
        mGame.map = map;
        EventSystemCallEvent(PortEventIds::OnMapLoaded, &load, __FILE__, __LINE__, "LevelClearingTest");
    }

    // The carried objects the team remembers on map.
    static size_t CarriedOn(int32_t map) {
        const std::vector<int32_t> entries = WormSync_ToVector();
        size_t count = 0;
        for (size_t at = 0; at + 2 < entries.size(); at += 3) {
            count += entries[at + 1] == map ? 1 : 0;
        }
        return count;
    }
};

TEST_F(LevelClearingTest, TheHubAndTheFileSelectForgetNothingAndAnotherLevelForgetsTheLevelsNoOneIsOn) {
    const int32_t stored = FirstMapOfLevel(kStoredLevel);
    const int32_t hub = FirstMapOfLevel(kHubLevel);
    const int32_t other = FirstMapOfLevel(kOtherLevel);
    ASSERT_NE(stored, 0);
    ASSERT_NE(hub, 0);
    ASSERT_NE(other, 0);
    for (const int32_t level : { kStoredLevel, kHubLevel, kOtherLevel }) {
        ASSERT_NE(Kelsto_GetLevelOfMap(kMap), level);
    }
    for (const int32_t map : { stored, kMap }) {
        Deliver({ { "type", "BREAK_OBJECT" }, { "marker", 9 }, { "x", 1 }, { "y", 2 }, { "z", 3 }, { "map", map } });
        Deliver({ { "type", "EGG_TOLL" }, { "sec", 2 }, { "stage", 3 }, { "map", map } });
        WormSync_OnCollected(kCarriedKind, map, 77, false);
    }
    const auto remembered = [](int32_t map) {
        return BreakObject_IsBroken(map, 9, 1, 2, 3) && EggToll_GetStage(map, 2) == 3 && CarriedOn(map) == 1;
    };
    ASSERT_TRUE(remembered(stored));
    ASSERT_TRUE(remembered(kMap));

    for (const int32_t map : { hub, kFileSelect, hub }) {
        Enter(map);
        EXPECT_TRUE(remembered(stored)) << "map " << map;
    }

    Enter(other);
    EXPECT_FALSE(BreakObject_IsBroken(stored, 9, 1, 2, 3));
    EXPECT_EQ(EggToll_GetStage(stored, 2), 0);
    EXPECT_EQ(CarriedOn(stored), 0u);
    EXPECT_TRUE(remembered(kMap)) << "the teammate is on that level";
}

} // namespace

}  // namespace level_clearing_test
} // namespace qztest
