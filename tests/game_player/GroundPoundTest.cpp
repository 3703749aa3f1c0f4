// The ground pound (15) on the flat map: one impact frame, the rebound's height by the
// soft-bounce request, the impact without a floor on a hazard, and the hard landing
// after a long fall.
#include "PlayerMap.h"
#include "Seams.h"
#include "core2/state/frametime.h"
#include "core2/zk/buster.h"
#include "core2/zv/fallslide.h"
#include "core2/zv/movestate.h"
#include "core2/zv/movestate_queries.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playerquery.h"
#include "support/GameLoopHarness.h"

#include <gtest/gtest.h>

#include <vector>

namespace ground_pound_test {

namespace {

constexpr float kFloor = -1500.0f;

class GroundPoundTest : public playertest::PlayerMapTest {
  protected:
    // A deep floor, so that a drop from inside the map's bounds can hurt.
    void PoundFrom(float height) {
        qztest::WorldKitMap map({ -2, -2, -2 }, { 1, 0, 1 });
        map.Floor(-2000, -2000, 2000, 2000, kFloor);
        map.Node(playertest::EntryPoint(1, { 0, static_cast<int32_t>(kFloor), 0 }));
        Enter(map, 1);
        Tick();
        player_pos_y_set(kFloor + height);
        movestate_set(15);
    }

    // Runs the pound until it leaves state 15; answers the frames whose impact flag was
    // set, numbered from 0.
    std::vector<int> ImpactFrames(int limit = 200) {
        std::vector<int> frames;
        for (int frame = 0; frame < limit && movestate_current() == 15; frame++) {
            Tick();
            if (buster_impact_get()) {
                frames.push_back(frame);
            }
        }
        return frames;
    }

    // Ticks until the rebound has started; answers the launch speed it was given (the
    // speed after the frame's gravity, taken back out).
    float ReboundLaunch() {
        for (int frame = 0; frame < 200 && movestate_current() == 15; frame++) {
            Tick();
            if (player_velocity_y_get() > 0.0f && player_gravity_get() != 0.0f && buster_slam_state_get() == 0) {
                return player_velocity_y_get() - player_gravity_get() * frametime_delta();
            }
        }
        return 0.0f;
    }
};

// The impact flag is set on exactly one frame of the pound, the frame the slam state
// reads 2; the pound then rebounds and lands in the stand after an animation.
TEST_F(GroundPoundTest, TheImpactFlagIsSetOnExactlyOneFrame) {
    PoundFrom(300.0f);
    std::vector<int> slamFrames;
    std::vector<int> impacts;
    for (int frame = 0; frame < 200 && movestate_current() == 15; frame++) {
        Tick();
        if (buster_impact_get()) {
            impacts.push_back(frame);
        }
        if (buster_slam_state_get() == 2) {
            slamFrames.push_back(frame);
        }
    }
    ASSERT_EQ(impacts.size(), 1u);
    EXPECT_EQ(slamFrames, impacts);
    EXPECT_EQ(movestate_current(), 32);
    EXPECT_FALSE(buster_impact_get());
    EXPECT_FLOAT_EQ(player_gravity_get(), PLAYER_GRAVITY_DEFAULT);
}

// The pound strikes (attack kind 1) from the first frame its slam drives the player down
// to the frame of its impact, high in the air as on the floor; not while it hangs
// before the slam, nor on the rebound after.
TEST_F(GroundPoundTest, ItStrikesAllTheWayDownItsSlam) {
    PoundFrom(600.0f);
    std::vector<int32_t> kinds;
    bool struckAboveTheFloor = false;
    for (int frame = 0; frame < 200 && movestate_current() == 15; frame++) {
        Tick();
        const int32_t kind = player_attack_kind(nullptr);
        if (kinds.empty() || kinds.back() != kind) {
            kinds.push_back(kind);
        }
        struckAboveTheFloor = struckAboveTheFloor || (kind == 1 && Position().y > kFloor + 300.0f);
    }
    EXPECT_EQ(kinds, (std::vector<int32_t> { 0, 1, 0 })) << "one strike, from the slam's start to its impact";
    EXPECT_TRUE(struckAboveTheFloor);
}

TEST_F(GroundPoundTest, TheReboundIs730WithoutASoftBounce) {
    PoundFrom(300.0f);
    EXPECT_NEAR(ReboundLaunch(), 730.0f, 0.01f);
    EXPECT_FLOAT_EQ(player_gravity_get(), -2110.0f);
}

// A soft-bounce request (a pound touch) made before the impact gives the 400 rebound.
TEST_F(GroundPoundTest, ASoftBounceRequestGivesThe400Rebound) {
    PoundFrom(300.0f);
    Tick();
    buster_soft_bounce_set(1);
    EXPECT_NEAR(ReboundLaunch(), 400.0f, 0.01f);
    EXPECT_FLOAT_EQ(player_gravity_get(), -800.0f);
}

// On a hazard (player flag 8) the slam stops at once, high above the floor.
TEST_F(GroundPoundTest, AHazardStopsTheSlamWithoutAFloor) {
    PoundFrom(800.0f);
    int frame = 0;
    while (buster_slam_state_get() != 1 && frame++ < 60) {
        Tick();
    }
    ASSERT_EQ(buster_slam_state_get(), 1);
    player_flag_set(8);
    Tick();
    EXPECT_TRUE(buster_impact_get());
    EXPECT_GT(Position().y, kFloor + 500.0f);
}

// A pound that ends a fall of more than 1000 units (from where the player last left
// its footing) lands hard (114) instead.
TEST_F(GroundPoundTest, APoundAfterALongFallLandsHard) {
    PoundFrom(1400.0f);
    player_save_takeoff_pos();
    movestate_enter_fn_set(114, nullptr);
    movestate_update_fn_set(114, nullptr);
    ImpactFrames();
    EXPECT_EQ(movestate_current(), 114);
}

} // namespace

}  // namespace ground_pound_test
