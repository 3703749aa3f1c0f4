// Flight (36) high above a wide floor: flaps that climb at 400 per running flap and
// cost a feather each, the dive along the camera's look that ends in the recovery after
// 4000 units, and what the feathers being gone forbids.
#include "PlayerMap.h"
#include "Seams.h"
#include "core1/viewport.h"
#include "core2/actor/abilityprogress.h"
#include "core2/state/frametime.h"
#include "core2/state/gamestate.h"
#include "core2/zv/eyelids.h"
#include "core2/zv/movestate.h"
#include "core2/zv/movestate_queries.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "support/GameLoopHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <set>
#include <utility>

namespace flight_state_test {

namespace {

constexpr float kFloor = -2500.0f;
constexpr int32_t kDiveAbility = 1;
constexpr float kWallX = -1000.0f;

class FlightStateTest : public playertest::PlayerMapTest {
  protected:
    // Flying height above a floor that reaches far in every direction, with feathers.
    void Fly(int32_t feathers, float height = 100.0f, std::optional<uint32_t> wallFlags = std::nullopt) {
        qztest::WorldKitMap map({ -8, -3, -8 }, { 7, 0, 7 });
        map.Floor(-8000, -8000, 8000, 8000, kFloor);
        if (wallFlags) {
            // A wall across the level dive's way at x -1000, facing +x.
            const Vec3f a = { kWallX, kFloor, -2000.0f };
            const Vec3f b = { kWallX, kFloor, 2000.0f };
            const Vec3f c = { kWallX, kFloor + 2000.0f, 2000.0f };
            const Vec3f d = { kWallX, kFloor + 2000.0f, -2000.0f };
            map.Tri(a, c, b, *wallFlags);
            map.Tri(a, d, c, *wallFlags);
        }
        map.Node(playertest::EntryPoint(1, { 0, static_cast<int32_t>(kFloor), 0 }));
        Enter(map, 1);
        Tick();
        gamestate_item_set(ITEM_RED_FEATHERS, feathers);
        player_pos_y_set(kFloor + height);
        movestate_set(36);
    }
    static void Face(int32_t index, int32_t frames) {
        std::array<int32_t, 6> buttons = {};
        buttons[static_cast<size_t>(index)] = frames;
        qztest::Seams().faceButtons = buttons;
    }
    static void NoFace() { qztest::Seams().faceButtons = std::array<int32_t, 6> {}; }
    // The vertical speed this frame's update gave, before the physics' gravity.
    static float Launch() { return player_velocity_y_get() - player_gravity_get() * frametime_delta(); }
};

// Three flaps a quarter of a second apart each take a feather and run together: while
// they run the climb is 400 times the number of running flaps, up to 1200.
TEST_F(FlightStateTest, RunningFlapsClimbAt400Each) {
    Fly(10);
    Tick();
    std::set<int32_t> counts;
    for (int frame = 0; frame < 60; frame++) {
        if (frame == 0 || frame == 8 || frame == 16) {
            Face(0, 1);
        } else {
            NoFace();
        }
        const int32_t before = spaced_slots_count();
        Tick();
        ASSERT_EQ(movestate_current(), 36) << "frame " << frame;
        if (before > 0 && spaced_slots_count() == before) {
            EXPECT_NEAR(Launch(), 400.0f * static_cast<float>(before), 0.01f) << "frame " << frame;
            counts.insert(before);
        }
    }
    EXPECT_EQ(gamestate_item_get(ITEM_RED_FEATHERS), 7);
    EXPECT_TRUE(counts.count(3)) << "three flaps never ran together";
}

// Without feathers A queues no climb and B starts no dive.
TEST_F(FlightStateTest, WithoutFeathersNeitherFlapNorDive) {
    Fly(0, 300.0f);
    ability_set_optional_event(kDiveAbility, 1, 0);
    for (int frame = 0; frame < 40; frame++) {
        NoFace();
        Tick();
    }
    for (int frame = 0; frame < 12; frame++) {
        Face(frame % 2 == 0 ? 0 : 1, 1);
        Tick();
        EXPECT_EQ(spaced_slots_count(), 0);
        EXPECT_EQ(movestate_current(), 36);
    }
}

// A dive along a level look runs until it is 4000 units from where it began, then the
// recovery (87) takes over; the dive flag is set only while the dive rushes.
TEST_F(FlightStateTest, ADiveBeyond4000UnitsEndsInTheRecovery) {
    Fly(10, 300.0f);
    ability_set_optional_event(kDiveAbility, 1, 0);
    viewport_rotation_set_xyz(0.0f, 90.0f, 0.0f);
    viewport_update_frustum();
    for (int frame = 0; frame < 35; frame++) {
        Tick();
    }
    Face(1, 1);
    Tick();
    ASSERT_EQ(movestate_current(), 42);
    EXPECT_EQ(gamestate_item_get(ITEM_RED_FEATHERS), 9);
    NoFace();
    const Vec3f start = Position();
    bool rushed = false;
    float reach = 0.0f;
    for (int frame = 0; frame < 90 && movestate_current() == 42; frame++) {
        Tick();
        rushed = rushed || player_fly_value_get() != 0;
        const Vec3f at = Position();
        reach = std::sqrt((at.x - start.x) * (at.x - start.x) + (at.y - start.y) * (at.y - start.y) +
                          (at.z - start.z) * (at.z - start.z));
    }
    EXPECT_TRUE(rushed);
    EXPECT_EQ(movestate_current(), 87);
    EXPECT_GT(reach, 4000.0f);
    EXPECT_LT(reach, 4000.0f + 3.0f * 4200.0f / 30.0f) << reach;
    EXPECT_EQ(player_fly_value_get(), 0);
}

} // namespace

namespace {

class FlightWallTest : public FlightStateTest {
  protected:
    // Dives level along -x at the wall with health; answers the state the dive ends in.
    MoveStateId DiveIntoWall(uint32_t flags, int32_t health) {
        Fly(10, 300.0f, flags);
        gamestate_item_set(ITEM_HEALTH_MAX, 8);
        gamestate_item_set(ITEM_HEALTH, health);
        ability_set_optional_event(kDiveAbility, 1, 0);
        viewport_rotation_set_xyz(0.0f, 90.0f, 0.0f);
        viewport_update_frustum();
        for (int frame = 0; frame < 35; frame++) {
            Tick();
        }
        Face(1, 1);
        Tick();
        NoFace();
        EXPECT_EQ(movestate_current(), 42);
        for (int frame = 0; frame < 60 && movestate_current() == 42; frame++) {
            Tick();
        }
        return movestate_current();
    }
};

// A dive into a steep wall costs one health and throws the player back hurt (89); with
// the last health it is the death (65).
TEST_F(FlightWallTest, ADiveIntoASteepWallCostsOneHealth) {
    EXPECT_EQ(DiveIntoWall(qztest::kWorldKitSolid, 5), 89);
    EXPECT_EQ(gamestate_item_get(ITEM_HEALTH), 4);
}

TEST_F(FlightWallTest, WithTheLastHealthTheWallKills) {
    EXPECT_EQ(DiveIntoWall(qztest::kWorldKitSolid, 1), 65);
    EXPECT_EQ(gamestate_item_get(ITEM_HEALTH), 0);
}

// A wall whose triangles carry flag bit 7 bounces the dive back (24) without damage.
TEST_F(FlightWallTest, ABouncyWallBouncesTheDiveWithoutDamage) {
    EXPECT_EQ(DiveIntoWall(qztest::kWorldKitSolid | 0x80u, 5), 24);
    EXPECT_EQ(gamestate_item_get(ITEM_HEALTH), 5);
}

// A Plinket collected in flight (interrupt 9) is counted at once without the dance:
// handled, its pending flag taken by the award, still flying.
TEST_F(FlightStateTest, APlinketInFlightIsCountedAtOnce) {
    Fly(10, 300.0f);
    Tick();
    const int32_t before = gamestate_item_get(ITEM_PLINKETS_IN_LEVEL);
    EXPECT_EQ(player_interrupt(9), 2);
    EXPECT_EQ(gamestate_item_get(ITEM_PLINKETS_IN_LEVEL), before + 1);
    EXPECT_FALSE(player_flag_test(7));
    EXPECT_EQ(movestate_current(), 36);
}

} // namespace

}  // namespace flight_state_test
