// Hazard water and the map bounds: which maps' water or ground hurts and when, and
// the return of a player who left the map's box.
#include "core2/zv/hazard.h"
#include "PlayerWorld.h"
#include "core2/ch/playerprobe.h"
#include "core2/zv/playerpredicates.h"
#include "core2/zv/physics.h"

#include <utility>

namespace hazard_test {

namespace {

using playertest::PlayerWorldTest;
using qztest::WorldKitMap;

// Or'ed with the solid bit for the ground that should hurt; a floor given no bits of its own
// serves as the harmless one.
constexpr uint32_t kSwampFloor = 0x2000;

class HazardTest : public PlayerWorldTest {
  protected:
    void SetUp() override {
        PlayerWorldTest::SetUp();
        player_water_state_reset();
    }
    // Needs a loaded map. The downward speed is set before the frame because swamp ground hurts
    // only a landed player, and a player at rest does not count as landed. The water update
    // follows the frame and comes before any query.
    void Stand(const Vec3f& at) {
        Place(at);
        player_velocity_y_set(-10.0f);
        Frame();
        player_water_update();
    }
};

// A set of conditions that does hurt, so a case that changes one field tests that field alone.
// Zeroed fields mean no protection, except slot2Stopped: left false it would mean a running
// countdown, which protects, so it is set here.
HazardConditions Hurting() {
    HazardConditions c = {};
    c.map = 13;
    c.inHazard = true;
    c.transform = 1;
    c.slot2Stopped = true;
    return c;
}

TEST_F(HazardTest, TheHazardHurtsOnlyTheUnprotectedNormalFormOnAHazardMap) {
    const HazardConditions base = Hurting();
    EXPECT_TRUE(player_hazard_hurts(&base));
    struct Case {
        const char* name;
        void (*change)(HazardConditions&);
    };
    const Case cases[] = {
        { "map without hazard", [](HazardConditions& c) { c.map = 1; } },
        { "not in the hazard", [](HazardConditions& c) { c.inHazard = false; } },
        { "transformed", [](HazardConditions& c) { c.transform = 2; } },
        { "countdown slot 2 running", [](HazardConditions& c) { c.slot2Stopped = false; } },
        { "movement class 3", [](HazardConditions& c) { c.movementClass = 3; } },
        { "movement class 9", [](HazardConditions& c) { c.movementClass = 9; } },
        { "flag 14", [](HazardConditions& c) { c.flag14 = true; } },
        { "state 37", [](HazardConditions& c) { c.state = 37; } },
        { "state 61", [](HazardConditions& c) { c.state = 61; } },
        { "state 65", [](HazardConditions& c) { c.state = 65; } },
        { "under water", [](HazardConditions& c) { c.waterMode = 2; } },
        { "locked", [](HazardConditions& c) { c.locked = true; } },
        { "hurt immunity 3", [](HazardConditions& c) { c.hurtImmunity = 3; } },
    };
    // Each case starts from a fresh copy, so no change carries over into the next one.
    for (const Case& k : cases) {
        HazardConditions c = Hurting();
        k.change(c);
        EXPECT_FALSE(player_hazard_hurts(&c)) << k.name;
    }
    // With map 13 from the base conditions these make twelve hazard maps. inHazard is already
    // true, so only the map number is tested here.
    for (int32_t map : { 18, 27, 39, 49, 60, 67, 70, 110, 114, 127, 142 }) {
        HazardConditions c = Hurting();
        c.map = map;
        EXPECT_TRUE(player_hazard_hurts(&c)) << map;
    }
}

TEST_F(HazardTest, OnASwampMapTheGroundHurtsALandedPlayerOnItsFloorBits) {
    WorldKitMap map({ -2, -2, -2 }, { 1, 1, 1 });
    // Two floors meet at x = 0 at the same height: the swamp lies on the negative side, plain
    // ground on the positive. Standing at -500 and then at 500 changes only the floor bits.
    map.Floor(-2000, -2000, 0, 2000, 0, qztest::kWorldKitSolid | kSwampFloor).Floor(0, -2000, 2000, 2000, 0);
    Load(std::move(map), 13);
    Stand({ -500, 0, 0 });
    EXPECT_TRUE(player_in_hazard_water());
    player_velocity_y_set(0.0f); // on the floor but not moving down: not landed
    EXPECT_FALSE(player_in_hazard_water());
    // Stand sets the speed back to -10, so the answer comes from the plain floor and not from the
    // zero speed set above.
    Stand({ 500, 0, 0 });
    EXPECT_FALSE(player_in_hazard_water());
}

TEST_F(HazardTest, TheSameSwampIsHarmlessOnAMapWithoutHazard) {
    WorldKitMap map({ -2, -2, -2 }, { 1, 1, 1 });
    map.Floor(-2000, -2000, 2000, 2000, 0, qztest::kWorldKitSolid | kSwampFloor);
    Load(std::move(map), 31);
    Stand({ 0, 0, 0 });
    EXPECT_FALSE(player_in_hazard_water());
}

// Under water means the head 52 below the surface: 30 below it does not hurt yet.
TEST_F(HazardTest, OnAWaterMapTheWaterHurtsOnlyUnderItsSurfaceAndOnMap49OnlyInItsBox) {
    struct Case {
        int32_t map;
        Vec3f at;
        bool hurts;
    };
    // The surface is at 0, so y -100 is deeper than 52 and y -30 is not. On map 49 both points are
    // 1000 deep, and only their x and z decide.
    for (const Case& c : { Case { 39, { 0, -100, 0 }, true }, Case { 39, { 0, -30, 0 }, false },
                           Case { 49, { -8000, -1000, -2000 }, true }, Case { 49, { 0, -1000, 0 }, false } }) {
        WorldKitMap map({ -10, -4, -4 }, { 1, 1, 1 });
        map.Floor(-9500, -4000, 1000, 1000, -2000);
        map.Water(-9500, -4000, 1000, 1000, 0);
        Load(std::move(map), c.map);
        Place(c.at);
        Frame();
        player_water_update();
        EXPECT_EQ(player_in_hazard_water(), c.hurts) << "map " << c.map << " y " << c.at.y;
        // True in all four cases: being below the surface is a weaker condition than being hurt by
        // the water.
        EXPECT_TRUE(player_below_water_surface());
    }
}

TEST_F(HazardTest, AboveTheSurfaceThePlayerIsNotBelowIt) {
    WorldKitMap map({ -2, -2, -2 }, { 1, 1, 1 });
    map.Floor(-2000, -2000, 2000, 2000, 200);
    map.Water(-2000, -2000, 2000, 2000, 80);
    Load(std::move(map));
    Stand({ 0, 200, 0 });
    EXPECT_FALSE(player_below_water_surface());
}

TEST_F(HazardTest, LeavingTheMapsBoxSendsThePlayerBackOnceAndThenFreezesIt) {
    Load(WorldKitMap::Flat());
    player_bounds_init();
    player_ground_mode_set(GROUND_MODE_FALL);
    Place({ 0, -7990, 0 }); // the box reaches down to -8000
    player_bounds_check();
    EXPECT_EQ(player_ground_mode_get(), GROUND_MODE_FALL);
    Place({ 0, -8001, 0 });
    player_bounds_check(); // the return
    EXPECT_EQ(player_ground_mode_get(), GROUND_MODE_FALL);
    // No new placement comes between the two checks: the first leaves the ground mode alone, the
    // second freezes.
    player_bounds_check();
    EXPECT_EQ(player_ground_mode_get(), GROUND_MODE_FROZEN);
    // The box is 400 wider than the model on x and z.
    player_bounds_init();
    // The checks above left the mode frozen, which would fail the loop's expectation.
    player_ground_mode_set(GROUND_MODE_FALL);
    for (float x : { 399.0f, -399.0f }) {
        Place({ x, 0, x });
        // One check would prove nothing, since a first departure also keeps the fall mode; only a
        // second would freeze a player outside. 399 is one unit within the margin.
        player_bounds_check();
        player_bounds_check();
        EXPECT_EQ(player_ground_mode_get(), GROUND_MODE_FALL) << x;
    }
}

} // namespace

}  // namespace hazard_test
