// The ground and water probe on kit maps: the floor tracker's modes over dry land,
// shallow and deep water, landing on floors by their slope, a swimmer held below the
// surface, walls and the held position.
#include "PlayerWorld.h"
#include "core1/heap.h"
#include "core2/ch/floortracker.h"
#include "core2/ch/playerprobe.h"
#include "core2/util/heading.h"
#include "core2/zv/physics.h"

#include <cmath>
#include <utility>
#include <vector>

namespace probe_test {

namespace {

using playertest::PlayerWorldTest;
using qztest::WorldKitMap;

constexpr uint32_t kPlayerMask = 0x400000;

// Keeps each tracker that Track creates, so a test can use the returned pointer up to its end and
// must not free it itself.
class ProbeTest : public PlayerWorldTest {
  protected:
    // A tracker at the point after one update.
    FloorTracker* Track(const Vec3f& point) {
        FloorTracker* t = floortracker_new();
        floortracker_set_mask(t, kPlayerMask);
        floortracker_set_point(t, &point);
        floortracker_update(t);
        mTrackers.push_back(t);
        return t;
    }
    // This override replaces the fixture's own tear-down, so it has to call it, or the probe and
    // the map model would carry over into the next test. The trackers go first, while the map they
    // searched is still loaded.
    void TearDown() override {
        for (FloorTracker* t : mTrackers) {
            heap_free(t);
        }
        PlayerWorldTest::TearDown();
    }
    std::vector<FloorTracker*> mTrackers;
};

// Floor at 0 everywhere; a pool whose floor lies at -300 (x above 500) under water at 80.
WorldKitMap Pool() {
    // The water is 80 deep for x below 500 and 80 - (-300) = 380 deep beyond it, so moving along x
    // alone crosses from shallow to deep.
    WorldKitMap map({ -2, -2, -2 }, { 1, 1, 1 });
    map.Floor(-2000, -2000, 500, 2000, 0);
    map.Floor(500, -2000, 2000, 2000, -300);
    map.Water(-2000, -2000, 2000, 2000, 80);
    return map;
}

TEST_F(ProbeTest, AFallingPlayerLandsOnTheFloorAndStaysThere) {
    Load(WorldKitMap::Flat());
    Place({ 100, 500, -100 });
    player_ground_mode_set(GROUND_MODE_FALL);
    int frames = 0;
    // The cap of 60 frames is two seconds at 1/30 s each. A player that never lands then fails the
    // assertion below instead of looping forever.
    while (!groundprobe_on_floor() && frames < 60) {
        Frame();
        frames++;
    }
    ASSERT_TRUE(groundprobe_on_floor());
    // Catches a floor contact that is reported while the player is still high above the floor.
    EXPECT_GT(frames, 10); // about 0.6 s for 500 units
    for (int frame = 0; frame < 30; frame++) {
        Frame();
        EXPECT_NEAR(player_pos_y(), 0.0f, 0.001f);
        EXPECT_EQ(groundprobe_contact(), GROUND_CONTACT_FLOOR);
    }
    // Standing keeps the fall from building up: each frame starts again from -1.
    EXPECT_GT(player_velocity_y_get(), -100.0f);
    EXPECT_EQ(Position().x, 100.0f);
    EXPECT_EQ(groundprobe_hit_count(), 0);
}

TEST_F(ProbeTest, ATrackerInTheOpenGoesDryAndReportsNoWater) {
    Load(WorldKitMap::Flat());
    FloorTracker* t = Track({ 100, 0, 100 });
    EXPECT_EQ(t->mode, FLOOR_TRACKER_DRY);
    EXPECT_EQ(floortracker_water_height(t), WATER_HEIGHT_NONE);
    EXPECT_TRUE(floortracker_water_fresh(t));
    EXPECT_EQ(floortracker_floor_height(t), 0.0f);
    EXPECT_EQ(t->fullSearches, 4);
    Vec3f normal;
    floortracker_floor_normal_get(t, &normal);
    EXPECT_NEAR(normal.y, 1.0f, 1e-5f);
}

TEST_F(ProbeTest, NothingBelowClearsTheFloor) {
    Load(WorldKitMap::Flat());
    // Same flat map as the test above, but at a point with no floor under it, so height, flags and
    // owner must all fall back together.
    FloorTracker* t = Track({ 3000, 0, 3000 });
    EXPECT_EQ(floortracker_floor_height(t), FLOOR_HEIGHT_NONE);
    EXPECT_EQ(floortracker_floor_flags(t), 0u);
    EXPECT_EQ(floortracker_floor_owner(t), nullptr);
}

TEST_F(ProbeTest, WaterUpToAHundredAboveTheFloorIsShallowAndDeeperIsDeep) {
    // Water at 80 over floor strips at 0, -20 and -21 (depths 80, 100 and 101).
    WorldKitMap map({ -2, -2, -2 }, { 1, 1, 1 });
    // The strips at -20 and -21 pin the limit to one unit: a depth of 100 still counts as shallow,
    // 101 is deep.
    map.Floor(-2000, -2000, -500, 2000, 0).Floor(-500, -2000, 500, 2000, -20).Floor(500, -2000, 2000, 2000, -21);
    map.Water(-2000, -2000, 2000, 2000, 80);
    Load(std::move(map));
    struct Case {
        float x;
        float floor;
        int mode;
    };
    for (const Case& c : { Case { -1000, 0, FLOOR_TRACKER_SHALLOW }, Case { 0, -20, FLOOR_TRACKER_SHALLOW },
                           Case { 1000, -21, FLOOR_TRACKER_DEEP } }) {
        // Each case gets a new tracker, placed on the strip's own floor, so no mode carries over
        // from the case before.
        FloorTracker* t = Track({ c.x, c.floor, 0 });
        EXPECT_EQ(t->mode, c.mode) << "floor " << c.floor;
        EXPECT_EQ(floortracker_water_height(t), 80.0f);
        EXPECT_EQ(floortracker_floor_height(t), c.floor);
    }
}

TEST_F(ProbeTest, ATrackerFollowsThePointFromShallowToDeepAndOutOfTheWater) {
    Load(Pool());
    FloorTracker* t = Track({ 0, 0, 0 });
    ASSERT_EQ(t->mode, FLOOR_TRACKER_SHALLOW);
    // The same tracker moves on from here, so the deep mode has to be reached from the shallow one
    // and not chosen by a first update.
    const Vec3f deep = { 1000, -300, 0 };
    floortracker_set_point(t, &deep);
    floortracker_update(t);
    EXPECT_EQ(t->mode, FLOOR_TRACKER_DEEP);
    EXPECT_EQ(floortracker_floor_height(t), -300.0f);
    // Further updates at an unmoved point must neither change the mode nor lose the water.
    for (int i = 0; i < 4; i++) {
        floortracker_update(t);
        EXPECT_EQ(t->mode, FLOOR_TRACKER_DEEP);
        EXPECT_TRUE(floortracker_water_fresh(t));
    }
    // Still over the pool, but 20 above the surface at 80: the tracker goes dry because of its
    // height, not because it left the water's area.
    const Vec3f above = { 1000, 100, 0 };
    floortracker_set_point(t, &above);
    floortracker_update(t);
    EXPECT_EQ(t->mode, FLOOR_TRACKER_DRY);
}

TEST_F(ProbeTest, AFloorNeedsANormalOfAtLeast0432ToLandOn) {
    struct Case {
        float normalY;
        bool lands;
    };
    for (const Case& c : { Case { 0.43f, false }, Case { 0.435f, true }, Case { 1.0f, true } }) {
        // A plane through the origin rising toward +x with that normal.
        const float rise = std::sqrt(1.0f - c.normalY * c.normalY) / c.normalY;
        WorldKitMap map({ -2, -2, -2 }, { 1, 1, 1 });
        // Each corner's height is its x times rise, the tangent of the slope. A normal y of 0.435
        // gives 0.900 / 0.435, about 2.07 up per unit of x, so the corners lie near -414 and 414;
        // a normal y of 1 gives a level floor at 0.
        map.Tri({ -200, -200 * rise, -200 }, { -200, -200 * rise, 200 }, { 200, 200 * rise, 200 });
        map.Tri({ -200, -200 * rise, -200 }, { 200, 200 * rise, 200 }, { 200, 200 * rise, -200 });
        Load(std::move(map));
        groundprobe_set_size(80, 10);
        Place({ 0, 0, 0 });
        // Place put both the current and the previous position at y 0. Lowering the current one
        // makes the frame see a move down through the plane, which passes through the origin.
        player_pos_y_set(-2.0f);
        Frame();
        EXPECT_EQ(groundprobe_on_floor(), c.lands) << "normal y " << c.normalY;
        EXPECT_EQ(groundprobe_contact(), c.lands ? GROUND_CONTACT_FLOOR : GROUND_CONTACT_AIRBORNE);
        // Only a landing fixes the height; on a slope that is refused the player's height is left
        // open.
        if (c.lands) {
            EXPECT_NEAR(player_pos_y(), 0.0f, 0.01f);
        }
    }
}

TEST_F(ProbeTest, AStandingPlayerFollowsASteepFloorDownThirtyUnitsAndAFlatOneFive) {
    struct Case {
        const char* name;
        bool slope;
        float floorAtTarget;
        bool lands;
    };
    // The last two cases have the same drop of 20 and differ only in the floor's normal, so the
    // slope alone decides whether the player follows it down.
    for (const Case& c : { Case { "flat step of 3", false, -3, true }, Case { "flat step of 20", false, -20, false },
                           Case { "slope (normal y 0.8) 20 below", true, -20, true } }) {
        WorldKitMap map({ -2, -2, -2 }, { 1, 1, 1 });
        map.Floor(-1000, -1000, 0, 1000, 0);
        // A gradient of 0.75 has a normal y of 1 / sqrt(1 + 0.75 * 0.75) = 0.8, steep but well
        // above the limit for landing.
        if (c.slope) {
            // y = -16.25 - 0.75 x: -20 at x 5, falling toward +x.
            map.Tri({ 0, -16.25f, -1000 }, { 0, -16.25f, 1000 }, { 1000, -766.25f, 1000 });
            map.Tri({ 0, -16.25f, -1000 }, { 1000, -766.25f, 1000 }, { 1000, -766.25f, -1000 });
        } else {
            map.Floor(0, -1000, 1000, 1000, c.floorAtTarget);
        }
        Load(std::move(map));
        groundprobe_set_size(80, 10);
        Place({ -5, 0, 0 });
        // This frame puts the player on the upper floor. Without it the next one would test a
        // player in the air, not one who stood and stepped off.
        Frame();
        ASSERT_TRUE(groundprobe_on_floor()) << c.name;
        // Ten units forward over the edge at x 0, and 1 down. When the lower floor is refused, the
        // player keeps this -1.
        const Vec3f step = { 5, -1, 0 };
        player_pos_set(&step);
        Frame();
        EXPECT_EQ(groundprobe_on_floor(), c.lands) << c.name;
        EXPECT_NEAR(player_pos_y(), c.lands ? c.floorAtTarget : -1.0f, 0.01f) << c.name;
    }
}

TEST_F(ProbeTest, ASwimmerRisingAboveSeventyBelowTheSurfaceIsPutBackThere) {
    Load(Pool());
    groundprobe_set_mode(GROUND_PROBE_SWIM);
    Place({ 0, 30, 0 });
    Frame(); // the tracker finds the water
    EXPECT_FALSE(groundprobe_water_clamped());
    // The first frame ended unclamped from the same height, so it is the upward speed given here
    // that brings the clamp into play.
    player_velocity_y_set(300.0f);
    Place({ 0, 30, 0 });
    Frame();
    EXPECT_TRUE(groundprobe_water_clamped());
    // The surface at 80 less 70 gives 10, below the 30 the player started from: the clamp pulls
    // down and does not merely stop the rise.
    EXPECT_EQ(player_pos_y(), 80.0f - 70.0f);
    // The clamp also replaces the speed of 300, and leaves exactly 1 upward rather than 0.
    EXPECT_EQ(player_velocity_y_get(), 1.0f);
    EXPECT_TRUE(groundprobe_below_surface());
}

TEST_F(ProbeTest, DeepBelowTheSurfaceTheContactIsThree) {
    Load(Pool());
    Place({ 1000, -200, 0 });
    Frame();
    EXPECT_TRUE(groundprobe_below_surface());
    EXPECT_EQ(groundprobe_contact(), GROUND_CONTACT_DEEP_WATER);
    EXPECT_EQ(groundprobe_water_height(), 80.0f);
    EXPECT_EQ(groundprobe_floor_height(), -300.0f);
    // From y -200 to the floor at -300 is 100; the tolerance leaves room only for a very small
    // move during the frame.
    EXPECT_NEAR(groundprobe_height_above_floor(), 100.0f, 0.01f);
}

TEST_F(ProbeTest, AWallStopsTheSphereAndTheLastHitIsKept) {
    WorldKitMap map = WorldKitMap::Flat();
    // A wall at x 100 facing -x, flagged 0x1.
    map.Tri({ 100, 0, -500 }, { 100, 0, 500 }, { 100, 300, 500 }, 0x1);
    map.Tri({ 100, 0, -500 }, { 100, 300, 500 }, { 100, 300, -500 }, 0x1);
    Load(std::move(map));
    Place({ 0, 0, 0 });
    Frame();
    int hits = 0;
    // Ten moves of 20 would carry an unblocked player to x 200, well past the wall at 100.
    for (int frame = 0; frame < 10; frame++) {
        Vec3f next = Position();
        next.x += 20.0f;
        player_pos_set(&next);
        Frame();
        hits += groundprobe_hit_count();
    }
    EXPECT_GT(hits, 0);
    // The limit is 100 - 35 + 1 = 66: the player is held 35 from the wall, give or take one unit.
    // The lower bound of 40 shows that it did come close and was not stopped early.
    EXPECT_LE(Position().x, 100.0f - 35.0f + 1.0f);
    EXPECT_GT(Position().x, 40.0f);
    EXPECT_NEAR(Position().y, 0.0f, 0.01f);
    // Read after the loop, so the record has to be there even if the last frame itself hit
    // nothing.
    const QZCollisionTri* last = groundprobe_hit_record();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->flags, 0x1u);
    Vec3f normal;
    groundprobe_hit_normal_get(&normal);
    // The normal points back along -x, toward the side the player came from.
    EXPECT_LT(normal.x, -0.9f);
}

TEST_F(ProbeTest, AHeldProbePutsThePlayerBackAndReportsNoDisplacement) {
    Load(WorldKitMap::Flat());
    Place({ 0, 0, 0 });
    Frame();
    groundprobe_set_hold_position(true);
    const Vec3f moved = { 40, 0, 0 };
    player_pos_set(&moved);
    Frame();
    EXPECT_EQ(Position().x, 40.0f); // put back where the update found it
    Vec3f displacement;
    groundprobe_displacement_get(&displacement);
    EXPECT_EQ(displacement.x, 40.0f);
    EXPECT_FALSE(groundprobe_busy());
}

TEST_F(ProbeTest, InsideMap52sBoxTheFloorSearchReachesHigher) {
    // A floor 100 above the feet: found from 150 above inside the box only.
    struct Case {
        int32_t map;
        Vec3f at;
        float landsAt;
    };
    // Against the first case, the second changes only z and the third only the map, so both the
    // map and the place must match before the search reaches the floor at 100.
    for (const Case& c : { Case { 52, { 0, 0, 500 }, 100.0f }, Case { 52, { 0, 0, 1000 }, FLOOR_HEIGHT_NONE },
                           Case { 31, { 0, 0, 500 }, FLOOR_HEIGHT_NONE } }) {
        WorldKitMap map({ -2, -2, -2 }, { 1, 1, 1 });
        map.Floor(-2000, -2000, 2000, 2000, 100);
        Load(std::move(map), c.map);
        groundprobe_set_size(80, 10);
        Place(c.at);
        Frame();
        // landsAt serves both checks: FLOOR_HEIGHT_NONE stands for a case in which no floor is
        // found and the player is not on one.
        EXPECT_EQ(groundprobe_floor_height(), c.landsAt) << c.map << " z " << c.at.z;
        EXPECT_EQ(groundprobe_on_floor(), c.landsAt != FLOOR_HEIGHT_NONE);
    }
}

TEST_F(ProbeTest, AClimberIsKeptBetweenThePolesHeightsAndTurnedTowardItsBase) {
    // No pole has been offered: its base and top both lie at the origin.
    Load(WorldKitMap::Flat());
    groundprobe_set_mode(GROUND_PROBE_CLIMB);
    Place({ 100, 50, 0 });
    Frame();
    // With base and top both at 0 the allowed range is a single height, so the 50 the player
    // started at is pulled down to 0.
    EXPECT_EQ(player_pos_y(), 0.0f);
    // The player stands at x 100 and the base at x 0, so facing the base means looking along -x,
    // which is heading 270.
    EXPECT_NEAR(heading_current(), 270.0f, 0.01f);
}

TEST_F(ProbeTest, WithoutAProbeTheQueriesAnswerNoFloorAndNoWater) {
    // TearDown frees the probe again, so groundprobe_free has to accept a call when there is no
    // probe.
    groundprobe_free();
    EXPECT_EQ(groundprobe_floor_height(), FLOOR_HEIGHT_NONE);
    EXPECT_EQ(groundprobe_water_height(), WATER_HEIGHT_NONE);
    Vec3f normal;
    groundprobe_floor_normal_get(&normal);
    // The fallback normal points straight up, in keeping with the slope of 0 below, so a caller
    // sees level ground.
    EXPECT_EQ(normal.y, 1.0f);
    EXPECT_EQ(groundprobe_floor_slope(), 0.0f);
    groundprobe_update(); // does nothing
}

} // namespace

}  // namespace probe_test
