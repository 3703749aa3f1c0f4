// The player through whole updates on world-kit maps, as far as the map's box lets it:
// running off a ledge into a long fall that lands hard and hurts, dying of such a fall
// in a booted game and coming back in at the level's entrance once the player has
// closed the first death's dialog, and a pole grabbed from a jump.
#include "MapActors.h"
#include "core1/joy.h"
#include "core2/actor/abilityprogress.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_record.h"
#include "core2/ch/sharedkinds.h"
#include "core2/gc/dialog.h"
#include "core2/map/gsworld.h"
#include "core2/state/flags_bitfield.h"
#include "core2/world/cubegrid.h"
#include "core2/state/gamestate.h"
#include "core2/zv/fallslide.h"
#include "core2/zv/movestate.h"
#include "core2/zv/player.h"
#include "support/CachedAssets.h"
#include "support/GameLoopHarness.h"
#include "support/TextBankBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace player_journey_test {

namespace {

using qztest::SeamLog;
using qztest::WorldKitMap;

constexpr float kDrop = 2400.0f;
constexpr MoveStateId kLongFall = 61;
constexpr MoveStateId kHardLanding = 114;
constexpr MoveStateId kDeath = 65;
constexpr MoveStateId kPoleCling = 79;
constexpr int32_t kFirstDeathShown = 168;
constexpr int32_t kClimbAbility = 5;
// The pole's top marker: a spawn point of actor id 39 above its base.
constexpr int32_t kPoleTopId = 39;
constexpr Vec3i kPoleBase = { 0, 0, 40 };
constexpr int32_t kPoleTop = 600;
constexpr uint32_t kPoleRadius = 30;

// A plateau 600 across at height 0, the entrance at its middle, above ground 2400
// lower that reaches the map's edges.
WorldKitMap LedgeMap(int32_t entrance = 1) {
    WorldKitMap map({ -2, -3, -2 }, { 1, 0, 1 });
    map.Floor(-300, -300, 300, 300, 0);
    map.Floor(-2000, -2000, 2000, 2000, -kDrop);
    map.Node(playertest::EntryPoint(map_entrance_nodeprop_id(entrance), { 0, 0, 0 }));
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

// The fall takes the last health in a booted game: the death runs out, the first death's
// dialog opens and waits for the player; his press closes it and the game itself
// restarts him at the entrance of the level's first map, with his health refilled.
TEST(PlayerJourneyRunTest, DyingOfTheFallRestartsTheLevelOnceThePlayerClosesTheFirstDeathsDialog) {
    constexpr int32_t kClosingText = 3969;
    constexpr int32_t kLedgeMap = 31;
    // World 1's first map and the entrance a death in the world restarts at.
    constexpr int32_t kLevelStartMap = 2;
    constexpr int32_t kLevelStartEntrance = 5;
    qztest::GameLoopHarness game;
    qztest::Seams().kitMaps[kLedgeMap] = std::make_shared<WorldKitMap>(LedgeMap());
    qztest::Seams().kitMaps[kLevelStartMap] = std::make_shared<WorldKitMap>(LedgeMap(kLevelStartEntrance));
    game.Boot();
    game.OnGameThread([] {
        qztest::CacheAsset(kClosingText, qztest::OneLineTextBank("A FALL TOO FAR"));
        gamestate_item_set(ITEM_LIVES, 3);
        gamestate_item_set(ITEM_HEALTH_MAX, 8);
        gamestate_item_set(ITEM_HEALTH, 1);
    });
    ASSERT_TRUE(game.RunTurns(3));
    MoveStateId state = 0;
    // Turns until done answers true on the game thread, the pad set by pad(turn) before
    // each turn.
    const auto until = [&](const std::function<bool()>& done, int turns,
                           const std::function<void(int)>& pad = [](int) {}) {
        bool reached = false;
        for (int turn = 0; turn < turns && !reached; turn++) {
            pad(turn);
            EXPECT_TRUE(game.RunTurns(1));
            game.OnGameThread([&] {
                state = movestate_current();
                reached = done();
            });
        }
        return reached;
    };
    game.deck->SetPad(0, 0, 0, 80);
    ASSERT_TRUE(until([] { return movestate_current() == kDeath; }, 200)) << "state " << state;
    game.deck->SetPad(0, 0);
    ASSERT_TRUE(until([] { return dialog_is_open() && dialog_current_id() == kClosingText; }, 150))
        << "the first death's dialog never opened (state " << state << ")";
    // Left alone, the dialog stays and the map with it.
    ASSERT_TRUE(game.RunTurns(60));
    game.OnGameThread([&] {
        EXPECT_TRUE(dialog_is_open());
        EXPECT_EQ(map_current_id(), kLedgeMap);
    });
    const auto tapA = [&](int turn) { game.deck->SetPad(0, turn % 10 < 3 ? PAD_BIT_A : 0); };
    ASSERT_TRUE(until([] { return !dialog_is_open(); }, 600, tapA)) << "the dialog never closed";
    game.deck->SetPad(0, 0);
    ASSERT_TRUE(until([] { return map_current_id() == kLevelStartMap && movestate_current() == 1; }, 200))
        << "the game did not restart the level (map " << map_current_id() << ", state " << state << ")";
    ASSERT_TRUE(game.RunTurns(10));
    game.OnGameThread([&] {
        EXPECT_EQ(map_current_entrance(), kLevelStartEntrance);
        EXPECT_EQ(movestate_current(), 1);
        Vec3f at;
        player_pos_get(&at);
        EXPECT_NEAR(at.x, 0.0f, 0.01f);
        EXPECT_NEAR(at.y, 0.0f, 0.01f);
        EXPECT_NEAR(at.z, 0.0f, 0.01f);
        EXPECT_GT(gamestate_item_get(ITEM_HEALTH), 0);
        EXPECT_TRUE(flags_progress_get(kFirstDeathShown));
    });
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

}  // namespace player_journey_test
