// The player through whole updates on world-kit maps, as far as the map's box lets it:
// running off a ledge into a long fall that lands hard and hurts, dying of such a fall
// and coming back in at the entrance once the first death's dialog has closed, and a
// pole grabbed from a jump.
#include "MapActors.h"
#include "core2/actor/abilityprogress.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_record.h"
#include "core2/ch/sharedkinds.h"
#include "core2/gc/dialog.h"
#include "core2/state/gamestate.h"
#include "core2/zv/fallslide.h"
#include "core2/zv/movestate.h"
#include "core2/zv/player.h"
#include "support/GameLoopHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

using qztest::SeamLog;
using qztest::WorldKitMap;

constexpr float kDrop = 2400.0f;
constexpr MoveStateId kLongFall = 61;
constexpr MoveStateId kHardLanding = 114;
constexpr MoveStateId kDeath = 65;
constexpr MoveStateId kPoleCling = 79;
constexpr int32_t kClimbAbility = 5;
// The pole's top marker: a spawn point of actor id 39 above its base.
constexpr int32_t kPoleTopId = 39;
constexpr Vec3i kPoleBase = { 0, 0, 40 };
constexpr int32_t kPoleTop = 600;
constexpr uint32_t kPoleRadius = 30;

// A plateau 600 across at height 0, the entrance at its middle, above ground 2400
// lower that reaches the map's edges.
WorldKitMap LedgeMap() {
    WorldKitMap map({ -2, -3, -2 }, { 1, 0, 1 });
    map.Floor(-300, -300, 300, 300, 0);
    map.Floor(-2000, -2000, 2000, 2000, -kDrop);
    map.Node(playertest::EntryPoint(1, { 0, 0, 0 }));
    return map;
}

class PlayerJourneyTest : public playertest::MapActorsTest {
  protected:
    void EnterLedge(int32_t health) {
        Enter(LedgeMap(), 1);
        Tick();
        gamestate_item_set(ITEM_LIVES, 3);
        gamestate_item_set(ITEM_HEALTH_MAX, 8);
        gamestate_item_set(ITEM_HEALTH, health);
        SeamLog::Clear();
    }
    static void Stick(float x, float y) { qztest::Seams().stick = std::array<float, 2> { x, y }; }
    static void PressA(int32_t frames) {
        qztest::Seams().faceButtons = std::array<int32_t, 6> { frames, 0, 0, 0, 0, 0 };
    }
    // Runs off the plateau with a full stick until the landing is hard or fatal; the
    // states passed on the way, in order.
    std::vector<MoveStateId> RunOffTheLedge() {
        Stick(0.0f, 1.0f);
        std::vector<MoveStateId> states;
        for (int frame = 0; frame < 200; frame++) {
            Tick();
            const MoveStateId state = movestate_current();
            if (states.empty() || states.back() != state) {
                states.push_back(state);
            }
            if (state == kHardLanding || state == kDeath) {
                break;
            }
        }
        Stick(0.0f, 0.0f);
        return states;
    }
    static int32_t FallDamage() {
        int32_t damage = 0;
        fall_damage_for_drop(static_cast<int32_t>(kDrop), &damage);
        return damage;
    }
};

TEST_F(PlayerJourneyTest, RunningOffALedgeFallsLongLandsHardAndTakesTheFallsDamage) {
    EnterLedge(8);
    const int32_t damage = FallDamage();
    ASSERT_GT(damage, 0);
    ASSERT_LT(damage, 8);
    const std::vector<MoveStateId> states = RunOffTheLedge();
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.back(), kHardLanding) << testing::PrintToString(states) << " at y " << Position().y;
    EXPECT_NE(std::find(states.begin(), states.end(), kLongFall), states.end());
    EXPECT_NEAR(Position().y, -kDrop, 1.0f);
    EXPECT_EQ(gamestate_item_get(ITEM_HEALTH), 8 - damage);
    // Far below the plateau and out over the lower ground, still inside the map's box.
    EXPECT_GT(std::max(std::abs(Position().x), std::abs(Position().z)), 300.0f);
    EXPECT_TRUE(SeamLog::Calls({ "gameloop_map_change_request", "gameloop_map_change_request_keep" }).empty());
}

// The fall takes the last health: the death runs out, the first death's dialog opens,
// and its closing asks for the map again through the entrance the player came in by,
// where the player stands once more.
TEST_F(PlayerJourneyTest, DyingOfTheFallComesBackInAtTheEntranceOnceTheFirstDeathsDialogCloses) {
    EnterLedge(1);
    ASSERT_EQ(RunOffTheLedge().back(), kDeath);
    EXPECT_EQ(gamestate_item_get(ITEM_HEALTH), 0);
    for (int frame = 0; frame < 120 && SeamLog::Calls({ "dialog_start" }).empty(); frame++) {
        Tick();
    }
    ASSERT_EQ(SeamLog::Calls({ "dialog_start" }), std::vector<std::string> { "dialog_start(3969, 7)" });
    EXPECT_TRUE(SeamLog::Calls({ "gameloop_map_change_request_keep" }).empty());
    dialog_close();
    const auto requests = SeamLog::Calls({ "gameloop_map_change_request_keep" });
    ASSERT_EQ(requests, std::vector<std::string> { "gameloop_map_change_request_keep(31, 1, 0)" });

    // The world layer loads the map again and starts the player at that entrance.
    Leave();
    Enter(LedgeMap(), 1);
    for (int frame = 0; frame < 10; frame++) {
        Tick();
    }
    EXPECT_EQ(movestate_current(), 1);
    EXPECT_NEAR(Position().x, 0.0f, 0.01f);
    EXPECT_NEAR(Position().y, 0.0f, 0.01f);
    EXPECT_NEAR(Position().z, 0.0f, 0.01f);
}

// The pole offers itself once the jump lifts the player above its base within its
// reach; the jump takes the offer and the player clings to the pole.
TEST_F(PlayerJourneyTest, APoleBesideThePlayerIsGrabbedFromAJump) {
    WorldKitMap map = WorldKitMap::Flat();
    map.Node(playertest::EntryPoint(1, { 0, 0, 0 }));
    map.Node(qztest::KitSpawn(kPoleTopId, { kPoleBase.x, kPoleTop, kPoleBase.z }));
    Enter(map, 1);
    Tick();
    ability_set_optional_event(kClimbAbility, 1, 0);
    ActorRecord* pole = actor_new(&kPoleBase, 0, &gSharedKind38, 0);
    ASSERT_NE(pole, nullptr);
    pole->optionWord |= kPoleRadius << ACTOR_OPTION_RADIUS_SHIFT;
    // Standing at the pole's foot is not at the pole: no climb.
    for (int frame = 0; frame < 5; frame++) {
        actor_array_update();
        Tick();
    }
    ASSERT_EQ(movestate_current(), 1);
    PressA(1);
    std::vector<MoveStateId> states;
    for (int frame = 0; frame < 30 && movestate_current() != kPoleCling; frame++) {
        actor_array_update();
        Tick();
        PressA(frame + 2);
        states.push_back(movestate_current());
    }
    ASSERT_EQ(movestate_current(), kPoleCling);
    EXPECT_EQ(states.front(), 5) << "the jump";
    EXPECT_GT(Position().y, 0.0f);
    EXPECT_LE(Position().y, static_cast<float>(kPoleTop));
}

} // namespace
