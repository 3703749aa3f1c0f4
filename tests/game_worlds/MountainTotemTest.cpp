// The totem on the mountain: eggs the player throws at its trigger knock its segments
// out one by one from the bottom, the stack spins faster the fewer are left, and the
// last knock pays piece 4.
#include "CoopFake.h"
#include "MountainWorld.h"
#include "PadPlay.h"

#include "core2/zm/mountain.h"
#include "core2/actor/abilityprogress.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/fx/projectile.h"
#include "core2/hud/text_menus_hud.h"
#include "core2/map/gsworld.h"
#include "core2/state/gameloop.h"
#include "core2/state/gamestate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace mountain_totem_test {

namespace {

using mountaintest::kMountainMap;
using mountaintest::Logged;
using worldtest::CountOf;

constexpr int32_t kControllerId = 17;
constexpr int32_t kSegmentId = 89;
constexpr int32_t kEggAbility = 6;
constexpr Vec3i kTotemAt = { 0, 0, 0 };
constexpr Vec3i kTriggerAt = { 0, 80, 0 };

std::shared_ptr<qztest::WorldKitMap> TotemMap() {
    auto kit = mountaintest::Flat();
    // Map actors carry the id of their spawn node, which a reload matches them by.
    NodeProp controller = qztest::KitSpawn(kControllerId, kTotemAt);
    controller.linkWord = 5;
    kit->Node(controller);
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, -600 }, 0));
    kit->Node(mountaintest::TotemTrigger(kTriggerAt, 150));
    return kit;
}

// The segment records, lowest first (they are spawned bottom up).
std::vector<ActorRecord*> Segments() {
    std::vector<ActorRecord*> segments = worldtest::LiveActors(kSegmentId);
    std::sort(segments.begin(), segments.end(),
              [](const ActorRecord* a, const ActorRecord* b) { return a->position.y < b->position.y; });
    return segments;
}

int32_t SegmentState(const ActorRecord* segment) {
    return static_cast<int32_t>(segment->local[0]);
}

TEST(MountainTotemTest, EggsFromTheFrontKnockTheFourSegmentsAndThePiecePays) {
    worldtest::WorldRun world(TotemMap(), kMountainMap);
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] {
        ability_set_optional_event(kEggAbility, 1, 0);
        ability_hints_show_all();
        gamestate_item_set(ITEM_EGGS, 100);
    });
    ASSERT_TRUE(world.Step(5));
    ASSERT_EQ(Segments().size(), 4u);

    // The stack is watched every frame; the log is read only after the last knock, as
    // reading it costs its length each time.
    int32_t lastKnockTurn = -1;
    int32_t pieceTurn = -1;
    // The player crouches (Z held) and shoots eggs forward with C-up until the last knock.
    worldtest::PadPlay pad(world);
    for (int32_t turn = 0; turn < 3000 && pieceTurn < 0; turn++) {
        ASSERT_TRUE(pad.Hold(lastKnockTurn < 0 ? worldtest::EggVolleyButtons(turn) : 0, 1));
        const auto segments = Segments();
        const auto gone = std::count_if(segments.begin(), segments.end(),
                                        [](const ActorRecord* s) { return SegmentState(s) == 2; });
        const auto flying = std::count_if(segments.begin(), segments.end(),
                                          [](const ActorRecord* s) { return SegmentState(s) == 5; });
        if (lastKnockTurn < 0 && gone == 3 && flying == 1) {
            lastKnockTurn = turn;
        }
        if (lastKnockTurn >= 0 && CountOf(Logged("piece("), "piece(4)") > 0) {
            pieceTurn = turn;
        }
    }
    // The knocks' tracks; the piece brings its own jingle after them.
    std::vector<std::string> knocks = world.TraceOf("track");
    knocks.erase(std::remove_if(knocks.begin(), knocks.end(),
                                [](const std::string& t) { return t != "track(43)" && t != "track(45)"; }),
                 knocks.end());
    EXPECT_EQ(knocks, (std::vector<std::string> { "track(43)", "track(43)", "track(43)", "track(45)" }));
    ASSERT_GE(lastKnockTurn, 0) << "the fourth segment was never knocked";
    ASSERT_GE(pieceTurn, 0) << "piece 4 never came";
    // 1.25 s at 30 frames a second.
    EXPECT_NEAR(pieceTurn - lastKnockTurn, 38, 1);
    ASSERT_TRUE(world.Step(30));
    EXPECT_EQ(actor_find_by_id(kControllerId), nullptr);
    EXPECT_TRUE(Segments().empty());
}

// Degrees a segment turns in one second of game time.
float TurnInASecond(worldtest::WorldRun& world, ActorRecord* const* segment) {
    const float before = (*segment)->yaw;
    EXPECT_TRUE(world.Step(30));
    return std::fmod((*segment)->yaw - before + 720.0f, 360.0f);
}

struct SpinCase {
    int32_t knockedByTheTeam;
    float degreesPerSecond;
};

class MountainTotemSpinTest : public testing::TestWithParam<SpinCase> {};

TEST_P(MountainTotemSpinTest, TheStackSpinsFasterTheFewerSegmentsAreLeft) {
    const SpinCase& c = GetParam();
    worldtest::WorldRun world(TotemMap(), kMountainMap);
    worldtest::CoopFake team;
    team.puzzleBits[{ kMountainMap, 6 }] = (1 << c.knockedByTheTeam) - 1;
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(5));
    const auto segments = Segments();
    ASSERT_EQ(segments.size(), 4u);
    // The gone ones stay at the foot; the active one stands on them.
    for (int32_t i = 0; i < 4; i++) {
        EXPECT_EQ(SegmentState(segments[static_cast<size_t>(i)]), i < c.knockedByTheTeam ? 2 : 1) << i;
    }
    ActorRecord* active = segments.back();
    EXPECT_NEAR(TurnInASecond(world, &active), c.degreesPerSecond, 4.0f);
}

INSTANTIATE_TEST_SUITE_P(SegmentsLeft, MountainTotemSpinTest,
                         testing::Values(SpinCase { 0, 90.0f }, SpinCase { 2, 210.0f }, SpinCase { 3, 270.0f }));

// A projectile at the trigger counts only while the lowest segment faces the player;
// from behind it is ignored and the projectile flies on.
struct HitCase {
    const char* name;
    float turnFromFacing;
    bool knocks;
};

// The trigger's callback called by hand with an egg, for its face-angle rule alone; the
// eggs are shot by the pad in EggsFromTheFrontKnockTheFourSegmentsAndThePiecePays.
class MountainTotemHitTest : public testing::TestWithParam<HitCase> {};

TEST_P(MountainTotemHitTest, OnlyAHitOnTheFaceKnocks) {
    const HitCase& c = GetParam();
    worldtest::WorldRun world(TotemMap(), kMountainMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(5));
    ASSERT_EQ(Segments().size(), 4u);
    int32_t slot = -1;
    bool live = false;
    world.game.OnGameThread([&] {
        slot = fx_projectile_spawn(1, 1);
        ActorRecord* lowest = Segments().front();
        lowest->yaw = std::fmod(static_cast<float>(actor_yaw_to_player_xz(lowest)) + c.turnFromFacing + 360.0f, 360.0f);
        NodeProp trigger = mountaintest::TotemTrigger(kTriggerAt, 150);
        wubu_trigger_hit(&trigger, fx_projectile_current_marker());
        live = fx_projectile_is_live(slot) != 0;
    });
    ASSERT_TRUE(world.Step(2));
    ASSERT_GE(slot, 0);
    EXPECT_EQ(live, !c.knocks);
    EXPECT_EQ(world.TraceOf("track").size(), c.knocks ? 1u : 0u);
    EXPECT_EQ(actor_state_get(actor_find_by_id(kControllerId)), c.knocks ? 1 : 3);
}

INSTANTIATE_TEST_SUITE_P(Angles, MountainTotemHitTest,
                         testing::Values(HitCase { "Facing", 0.0f, true }, HitCase { "Aslant", 80.0f, true },
                                         HitCase { "Sideways", 90.0f, false }, HitCase { "Behind", 180.0f, false }),
                         [](const testing::TestParamInfo<HitCase>& info) { return std::string(info.param.name); });

// The controller keeps its count when its map is loaded again within the visit and
// builds the stack anew with the knocked segments gone.
TEST(MountainTotemTest, AReloadWithinTheVisitRebuildsTheStackWithTheKnockedSegmentsGone) {
    worldtest::WorldRun world(TotemMap(), kMountainMap);
    qztest::Seams().kitMaps[12] = mountaintest::Flat();
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(5));
    world.game.OnGameThread([] {
        ActorRecord* lowest = Segments().front();
        lowest->yaw = static_cast<float>(actor_yaw_to_player_xz(lowest));
        NodeProp trigger = mountaintest::TotemTrigger(kTriggerAt, 150);
        wubu_trigger_hit(&trigger, nullptr);
    });
    ASSERT_TRUE(world.Step(60));
    for (const int32_t map : { 12, kMountainMap }) {
        world.game.OnGameThread([map] { gameloop_map_change_request(map, 0, 0); });
        for (int frame = 0; frame < 60 && map_current_id() != map; frame++) {
            ASSERT_TRUE(world.Step());
        }
        ASSERT_EQ(map_current_id(), map);
    }
    ASSERT_TRUE(world.Step(5));
    EXPECT_EQ(actor_count_by_id(kControllerId), 1);
    const auto segments = Segments();
    ASSERT_EQ(segments.size(), 4u);
    std::vector<int32_t> states;
    for (const ActorRecord* segment : segments) {
        states.push_back(SegmentState(segment));
    }
    EXPECT_EQ(states, (std::vector<int32_t> { 2, 1, 1, 1 }));
}

// The last knock blocks the pause menu until its reward; a map change that drops the
// reward still lifts the block.
class MountainTotemPauseTest : public testing::TestWithParam<bool> {};

TEST_P(MountainTotemPauseTest, TheLastKnocksPauseBlockIsLiftedWithOrWithoutItsReward) {
    const bool leaveEarly = GetParam();
    worldtest::WorldRun world(TotemMap(), kMountainMap);
    qztest::Seams().kitMaps[12] = mountaintest::Flat();
    worldtest::CoopFake team;
    team.puzzleBits[{ kMountainMap, 6 }] = 0b111;
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(5));
    world.game.OnGameThread([] {
        ActorRecord* last = Segments().back();
        last->yaw = static_cast<float>(actor_yaw_to_player_xz(last));
        NodeProp trigger = mountaintest::TotemTrigger(kTriggerAt, 150);
        wubu_trigger_hit(&trigger, nullptr);
    });
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(world.TraceOf("track"), std::vector<std::string> { "track(45)" });
    EXPECT_FALSE(pausemenu_allowed());
    if (leaveEarly) {
        world.game.OnGameThread([] { gameloop_map_change_request(12, 0, 0); });
        for (int frame = 0; frame < 60 && map_current_id() != 12; frame++) {
            ASSERT_TRUE(world.Step());
        }
        ASSERT_EQ(map_current_id(), 12);
        ASSERT_TRUE(world.Step(2));
        EXPECT_TRUE(Logged("piece(4)").empty());
    } else {
        ASSERT_TRUE(world.Step(45));
        EXPECT_EQ(Logged("piece("), std::vector<std::string> { "piece(4)" });
    }
    EXPECT_TRUE(pausemenu_allowed());
}

INSTANTIATE_TEST_SUITE_P(MapChange, MountainTotemPauseTest, testing::Bool());

} // namespace

}  // namespace mountain_totem_test
