// The zone presence of maps 7, 49 and 140, with the player placed by the test.
#include "SoundTest.h"
#include "core1/sfxplayer.h"

namespace soundtest {
namespace {

class ZonePresenceTest : public SoundTest {
  protected:
    void SetUp() override {
        SoundTest::SetUp();
        zone_presence_reset();
    }
};

TEST_F(ZonePresenceTest, OnMap7ASpecialMoveLowAndAwayFromBothRestingPlacesIsZone2) {
    struct Case {
        const char* what;
        bool special;
        bool flag193;
        Vec3f at;
        int32_t zone;
    };
    const Case cases[] = {
        { "special move in the open", true, false, { 5000.0f, 100.0f, -5000.0f }, 2 },
        { "flag 193 in the open", false, true, { 5000.0f, 100.0f, -5000.0f }, 2 },
        { "neither", false, false, { 5000.0f, 100.0f, -5000.0f }, 0 },
        { "at height 700", true, false, { 5000.0f, 700.0f, -5000.0f }, 0 },
        { "just below 600", true, false, { 5000.0f, 599.0f, -5000.0f }, 2 },
        { "near the first place", true, false, { 2478.0f + 1700.0f, 100.0f, 4586.0f }, 0 },
        { "near the second place", true, false, { -400.0f, 100.0f, 2315.0f - 1900.0f }, 0 },
        { "just past the second place", true, false, { -400.0f, 100.0f, 2315.0f - 2001.0f }, 2 },
    };
    World().map = 7;
    for (const Case& c : cases) {
        World().specialMove = c.special;
        World().globalFlags = c.flag193 ? std::set<int32_t> { 193 } : std::set<int32_t> {};
        World().player = c.at;
        World().zoneTimer.clear();
        zone_presence_update();
        EXPECT_EQ(zone_presence_get(), c.zone) << c.what;
        EXPECT_EQ(World().zoneTimer, std::vector<int32_t> { c.zone }) << c.what;
    }
}

TEST_F(ZonePresenceTest, OnMap49ASpecialMoveInsideTheMapModelIsZone1) {
    struct Case {
        bool special;
        bool hit;
        int32_t zone;
    };
    World().map = 49;
    for (const Case& c : { Case { true, true, 1 }, Case { true, false, 0 }, Case { false, true, 0 } }) {
        World().specialMove = c.special;
        World().referenceHit = c.hit;
        zone_presence_update();
        EXPECT_EQ(zone_presence_get(), c.zone) << c.special << c.hit;
    }
    EXPECT_EQ(World().zoneTimer, (std::vector<int32_t> { 1, 0, 0 }));
}

TEST_F(ZonePresenceTest, OtherMapsKeepTheStateAndLeaveTheTimerAlone) {
    World().map = 49;
    World().specialMove = true;
    World().referenceHit = true;
    zone_presence_update();
    World().zoneTimer.clear();
    World().map = 3;
    zone_presence_update();
    EXPECT_EQ(zone_presence_get(), 1);
    World().map = 140;
    zone_presence_update();
    EXPECT_EQ(zone_presence_get(), 0);
    EXPECT_TRUE(World().zoneTimer.empty());
    World().map = 49;
    zone_presence_update();
    zone_presence_reset();
    EXPECT_EQ(zone_presence_get(), 0);
}

TEST_F(ZonePresenceTest, NearnessIsHorizontalAndIncludesTheEdge) {
    World().player = { 300.0f, 5000.0f, 400.0f };
    EXPECT_TRUE(zone_player_near(0.0f, 0.0f, 500.0f));
    EXPECT_FALSE(zone_player_near(0.0f, 0.0f, 499.0f));
}

} // namespace
} // namespace soundtest
