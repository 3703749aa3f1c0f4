// The normal form in deep water: the surface states and their water physics, the dive
// under the surface and back, the swim strokes, the sink after a fall and the surf.
#include "core2/zk/waterstates.h"
#include "PlayerMap.h"
#include "Seams.h"
#include "core2/actor/abilityprogress.h"
#include "core2/ch/playerprobe.h"
#include "core2/state/gamestate.h"
#include "core2/util/heading.h"
#include "core2/zv/playerpredicates.h"
#include "core2/zv/fallslide.h"
#include "core2/zv/movestate.h"
#include "core2/zv/movestate_queries.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "core2/zv/playerinput.h"
#include "support/GameLoopHarness.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

namespace water_states_test {

namespace {

using playertest::EntryPoint;
using qztest::WorldKitMap;

constexpr int32_t kDiveAbility = 15;
constexpr float kSurface = 0.0f;

class WaterStatesTest : public playertest::PlayerMapTest {
  protected:
    // Water 1500 deep and 8000 across over a floor, the player entering just under the surface; the
    // player is left treading water (45).
    void EnterWater() {
        WorldKitMap map({ -4, -2, -4 }, { 3, 0, 3 });
        map.Floor(-4000, -4000, 4000, 4000, -1500);
        map.Water(-4000, -4000, 4000, 4000, kSurface);
        map.Node(EntryPoint(1, { 0, -70, 0 }));
        Enter(map, 1);
        ability_set_optional_event(kDiveAbility, 1, 0);
        for (int frame = 0; frame < 120 && movestate_current() != 45; frame++) {
            Tick();
        }
        ASSERT_EQ(movestate_current(), 45);
    }
    static void Buttons(int32_t a, int32_t b) {
        qztest::Seams().faceButtons = std::array<int32_t, 6> { a, b, 0, 0, 0, 0 };
    }
    static void Stick(float x, float y) { qztest::Seams().stick = std::array<float, 2> { x, y }; }
    // Ticks until the state changes from the current one, up to frames; answers it.
    MoveStateId TickUntilChange(int frames, int32_t holdA = 0, int32_t holdB = 0) {
        const MoveStateId from = movestate_current();
        for (int frame = 0; frame < frames && movestate_current() == from; frame++) {
            Buttons(holdA == 0 ? 0 : holdA + frame, holdB == 0 ? 0 : holdB + frame);
            Tick();
        }
        return movestate_current();
    }
};

// Treading water keeps the surface physics: upward gravity, the lowest vertical speed
// and the probe's swim mode; leaving to the stand gives the land physics back.
TEST_F(WaterStatesTest, TheSurfaceStatesSwitchTheWaterPhysicsOnAndOff) {
    EnterWater();
    EXPECT_FLOAT_EQ(player_gravity_get(), 100.0f);
    EXPECT_TRUE(player_anim_is(87) || player_anim_is(88));
    Stick(0.0f, 1.0f);
    EXPECT_EQ(TickUntilChange(10), 46);
    EXPECT_FLOAT_EQ(player_gravity_get(), 100.0f);
    Stick(0.0f, 0.0f);
    EXPECT_EQ(TickUntilChange(60), 45);
    movestate_set(1);
    EXPECT_FLOAT_EQ(player_gravity_get(), PLAYER_GRAVITY_DEFAULT);
}

// A dive: B at the surface dives (48), the push carries the player down and it glides
// (43); B held paddles (44). Kicking up to the surface treads water again, and for
// 0.7 s after surfacing B does not dive.
TEST_F(WaterStatesTest, ADiveGoesDownAndTheSurfaceLocksTheNextDiveOut) {
    EnterWater();
    std::vector<MoveStateId> seen = { movestate_current() };
    Buttons(0, 1);
    Tick();
    seen.push_back(movestate_current());
    ASSERT_EQ(movestate_current(), 48);
    Buttons(0, 0);
    seen.push_back(TickUntilChange(90));
    EXPECT_LT(Position().y, kSurface - 130.0f);
    seen.push_back(TickUntilChange(10, 0, 1));
    EXPECT_EQ(seen, (std::vector<MoveStateId> { 45, 48, 43, 44 }));
    EXPECT_TRUE(movestate_is_underwater(movestate_current()));

    // Kick upward (the stick pulled back) until the surface is near.
    Stick(0.0f, -1.0f);
    for (int frame = 0; frame < 300 && movestate_current() != 45; frame++) {
        Buttons(frame + 1, 0);
        Tick();
    }
    ASSERT_EQ(movestate_current(), 45);
    Stick(0.0f, 0.0f);
    Buttons(0, 0);
    Tick();
    // 0.6 s after surfacing B still does nothing.
    for (int frame = 0; frame < 17; frame++) {
        Buttons(0, frame % 2 == 0 ? 1 : 0);
        Tick();
        ASSERT_EQ(movestate_current(), 45) << "frame " << frame;
    }
    for (int frame = 0; frame < 5; frame++) {
        Buttons(0, 0);
        Tick();
    }
    Buttons(0, 1);
    Tick();
    EXPECT_EQ(movestate_current(), 48);
}

// A stroke pushes at phase 0.1 with 600 and loses 10 a frame.
TEST_F(WaterStatesTest, AStrokePushesWith600AndSlowsByTenAFrame) {
    EnterWater();
    player_pos_y_set(-600.0f);
    movestate_set(43);
    Tick();
    ASSERT_EQ(movestate_current(), 43);
    Buttons(0, 1);
    Tick();
    ASSERT_EQ(movestate_current(), 44);
    float last = 0.0f;
    for (int frame = 0; frame < 30 && last == 0.0f; frame++) {
        Buttons(0, frame + 2);
        Tick();
        last = swim_stroke_speed_get();
    }
    EXPECT_FLOAT_EQ(last, 600.0f);
    Buttons(0, 40);
    Tick();
    EXPECT_FLOAT_EQ(swim_stroke_speed_get(), 590.0f);
}

// The surfacing gasp is louder the less air was left; from drowning it is full.
struct GaspCase {
    const char* name;
    int32_t air;
    MoveStateId from;
    int32_t volume;
};

class GaspTest : public WaterStatesTest, public testing::WithParamInterface<GaspCase> {};

TEST_P(GaspTest, TheGaspOfSurfacingFollowsTheAirLeft) {
    const GaspCase& c = GetParam();
    EnterWater();
    movestate_set(c.from);
    gamestate_item_set(ITEM_AIR, c.air);
    qztest::SeamLog::Clear();
    movestate_set(45);
    int32_t volume = -1;
    for (const std::string& call : qztest::SeamLog::Calls({ "player_sound_slot_a_play" })) {
        std::sscanf(call.c_str(), "player_sound_slot_a_play(175, %*f, %d)", &volume);
    }
    EXPECT_EQ(volume, c.volume);
}

INSTANTIATE_TEST_SUITE_P(Surfacing, GaspTest,
                         testing::Values(GaspCase { "FullAir", 3600, 43, 8000 }, GaspCase { "NoAir", 0, 43, 30000 },
                                         GaspCase { "HalfAir", 1800, 44, 19000 },
                                         GaspCase { "FromDrowning", 3600, 84, 30000 }),
                         [](const testing::TestParamInfo<GaspCase>& info) { return info.param.name; });

// The surf lasts while interrupt 13 arrives every frame; a frame without it ends in the
// stand, unless A was pressed while it was armed.
TEST_F(WaterStatesTest, TheSurfNeedsItsInterruptEveryFrame) {
    EnterWater();
    movestate_set(82);
    for (int frame = 0; frame < 3; frame++) {
        EXPECT_EQ(movestate_interrupt(13), MOVESTATE_HANDLED);
        Tick();
        EXPECT_EQ(movestate_current(), 82);
    }
    Tick();
    EXPECT_EQ(movestate_current(), 1);
    movestate_set(82);
    Buttons(1, 0);
    Tick();
    EXPECT_EQ(movestate_current(), 5);
}

// A fall into deep water sinks (76): from high up in the held animation 79, from just
// above in the treading animation 87; the sink ends treading water.
struct SinkCase {
    const char* name;
    float height;
    int32_t anim;
};

class SinkTest : public WaterStatesTest, public testing::WithParamInterface<SinkCase> {};

TEST_P(SinkTest, AFallIntoDeepWaterSinksAndSurfaces) {
    const SinkCase& c = GetParam();
    EnterWater();
    player_pos_y_set(c.height);
    player_save_takeoff_pos();
    movestate_set(47);
    for (int frame = 0; frame < 90 && movestate_current() == 47; frame++) {
        Tick();
    }
    ASSERT_EQ(movestate_current(), 76);
    EXPECT_TRUE(player_anim_is(c.anim));
    EXPECT_FLOAT_EQ(player_gravity_get(), 0.0f);
    for (int frame = 0; frame < 120 && movestate_current() == 76; frame++) {
        Tick();
    }
    EXPECT_EQ(movestate_current(), 45);
    EXPECT_FLOAT_EQ(player_gravity_get(), 100.0f);
}

INSTANTIATE_TEST_SUITE_P(Heights, SinkTest,
                         testing::Values(SinkCase { "High", 600.0f, 79 }, SinkCase { "Low", 60.0f, 87 }),
                         [](const testing::TestParamInfo<SinkCase>& info) { return info.param.name; });

// Drowning near the surface rises to it within 1.8 s, except in level 9.
TEST_F(WaterStatesTest, ADrowningPlayerNearTheSurfaceMayRise) {
    EnterWater();
    player_pos_y_set(-250.0f);
    movestate_set(43);
    movestate_set(84);
    for (int frame = 0; frame < 54 && movestate_current() == 84; frame++) {
        Tick();
    }
    EXPECT_EQ(movestate_current(), 45);
}

TEST_F(WaterStatesTest, InLevel9TheDrowningPlayerDoesNotRise) {
    EnterWater();
    qztest::Seams().currentLevel = 9;
    player_pos_y_set(-250.0f);
    movestate_set(43);
    movestate_set(84);
    for (int frame = 0; frame < 50; frame++) {
        Tick();
    }
    EXPECT_EQ(movestate_current(), 84);
}

// Swimming up into an overhang more than 90 below the surface dives when the dive is
// learned; without it the swimmer stays at the overhang.
class OverhangTest : public WaterStatesTest, public testing::WithParamInterface<bool> {};

TEST_P(OverhangTest, AnOverhangDeepDownStartsADive) {
    const bool learned = GetParam();
    WorldKitMap map({ -4, -2, -4 }, { 3, 0, 3 });
    map.Floor(-4000, -4000, 4000, 4000, -1500);
    map.Water(-4000, -4000, 4000, 4000, kSurface);
    // A ceiling facing down at 150 below the surface.
    map.Tri({ -1000.0f, -150.0f, -1000.0f }, { 1000.0f, -150.0f, -1000.0f }, { 1000.0f, -150.0f, 1000.0f });
    map.Tri({ -1000.0f, -150.0f, -1000.0f }, { 1000.0f, -150.0f, 1000.0f }, { -1000.0f, -150.0f, 1000.0f });
    map.Node(EntryPoint(1, { 0, -400, 0 }));
    Enter(map, 1);
    ability_set_optional_event(kDiveAbility, learned ? 1 : 0, 0);
    Tick();
    movestate_set(45);
    movestate_set(46);
    Stick(0.0f, 1.0f);
    bool dived = false;
    for (int frame = 0; frame < 90 && !dived; frame++) {
        Tick();
        dived = movestate_current() == 48;
    }
    EXPECT_EQ(dived, learned);
    EXPECT_LT(Position().y, -150.0f);
}

INSTANTIATE_TEST_SUITE_P(DiveLearned, OverhangTest, testing::Bool());

// A ground pound into the water sinks as from at least 600 units: the held animation 79
// and a sink speed of 600 mapped from 40..1000 onto -300..-1200.
TEST_F(WaterStatesTest, AGroundPoundSinksAsFromSixHundred) {
    EnterWater();
    player_pos_y_set(20.0f);
    player_save_takeoff_pos();
    movestate_set(15);
    movestate_set(76);
    EXPECT_TRUE(player_anim_is(79));
    EXPECT_NEAR(player_velocity_y_get(), -825.0f, 0.01f);
}

// Under water the stick turns the heading by a step a frame: 3.1 at rest down to 2.4 at
// speed, and 4.3 at any speed while R is held.
struct TurnCase {
    const char* name;
    bool holdR;
    float speed;
    float step;
};

class TurnTest : public WaterStatesTest, public testing::WithParamInterface<TurnCase> {};

TEST_P(TurnTest, TheStickTurnsByTheStep) {
    const TurnCase& c = GetParam();
    EnterWater();
    player_pos_y_set(-600.0f);
    movestate_set(43);
    playertest::ShoulderButtons() = std::array<int32_t, 3> { 0, 0, c.holdR ? 5 : 0 };
    Stick(-1.0f, 0.0f);
    const Vec3f velocity = { 0.0f, 0.0f, c.speed };
    player_velocity_set(&velocity);
    const float before = heading_target();
    Tick();
    float turned = heading_target() - before;
    if (turned < 0.0f) {
        turned += 360.0f;
    }
    EXPECT_NEAR(turned, c.step, 0.001f);
}

INSTANTIATE_TEST_SUITE_P(Steps, TurnTest,
                         testing::Values(TurnCase { "AtRest", false, 0.0f, 3.1f },
                                         TurnCase { "AtSpeed", false, 200.0f, 2.4f },
                                         TurnCase { "HeldAtRest", true, 0.0f, 4.3f },
                                         TurnCase { "HeldAtSpeed", true, 200.0f, 4.3f }),
                         [](const testing::TestParamInfo<TurnCase>& info) { return info.param.name; });

} // namespace

}  // namespace water_states_test
