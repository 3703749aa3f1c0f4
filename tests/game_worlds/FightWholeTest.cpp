// The whole final battle on the battlements. The pad plays it from the opening: the
// game hands each phase over to the next itself. A script that hands its strikes to the
// hit callbacks itself and keeps the player's health full checks the callbacks'
// arithmetic through all five phases: the statues knocking her down, the charge
// machine's ten charges and the change to the ending map with the defeat saved.
#include "FightPad.h"
#include "FightWorld.h"

#include "core2/actor/actor_array.h"
#include "core2/map/gsworld.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"

#include <gtest/gtest.h>

#include <array>

namespace fight_whole_test {

namespace {

using fighttest::Fields;
using fighttest::kBattlements;
using fighttest::State;
using fighttest::Witch;

constexpr int32_t kCornerPillar = 930;
constexpr int32_t kCentralPillar = 937;
constexpr int32_t kFrames = 12000;

// One step of the script: a strike every few frames on whatever the phase offers.
class FightScript {
public:
    void Step() {
        if (++mFrame % 8 != 0) {
            return;
        }
        ActorRecord* witch = Witch();
        if (witch == nullptr) {
            return;
        }
        const fight::Boss& boss = fight::BossOf(witch);
        const int32_t state = actor_state_get(witch);
        switch (boss.phase) {
            case 1:
            case 3:
                if (boss.hitCount < 4 && state != fight::kHitP1 && state != fight::kHitP3) {
                    StrikeWitch(witch);
                }
                break;
            case 2:
                if (boss.hitCount < 4 && state != fight::kHitP2) {
                    StrikeWitch(witch);
                }
                break;
            case 4:
                StrikeCornerPillars();
                break;
            case 5:
                StrikeCentralPillar();
                break;
            default:
                break;
        }
    }

private:
    static void StrikeWitch(ActorRecord* witch) {
        finalbattle_boss_hit(witch->marker, player_marker_get(), 0);
    }

    static void StrikeCornerPillars() {
        for (ActorMarker* marker : fight::TheArena().slots) {
            ActorRecord* pillar = marker_get_actor(marker);
            if (pillar != nullptr && marker_kind_get(marker) == 634 && actor_state_get(pillar) == 2) {
                marker->collision1(marker, player_marker_get(), 0);
                return;
            }
        }
    }

    static void StrikeCentralPillar() {
        ActorRecord* pillar = actor_find_by_id(kCentralPillar);
        if (pillar == nullptr || actor_state_get(pillar) != 2) {
            return;
        }
        uint8_t counts[4];
        finalbattle_get_central_pillar_counts(counts);
        for (uint32_t part = 0; part < 4; part++) {
            if (counts[part] > 0) {
                pillar->marker->drawOptions = (pillar->marker->drawOptions & ~0xFu) | (part + 1);
                pillar->marker->collision1(pillar->marker, player_marker_get(), 0);
                return;
            }
        }
    }

    int32_t mFrame = 0;
};

// From the opening's close the pad plays the fight to its end without a phase set by
// hand: eggs at her rests end phase 1, eggs at her perches phase 2, dives from the
// flight pad phase 3, whose shield scene leaves the player flying; he glides down onto
// the battlements and breaks the corner pillars, whose statues knock her down into
// phase 5; between her volleys he breaks the central pillar, and the construct it frees
// charges her to her death. The eggs he carries in are all there are: no volley wastes
// any once its mark is struck.
TEST(FightWholeTest, ThePadPlaysFromTheOpeningToTheEndThroughTheGamesOwnHandOvers) {
    worldtest::WorldRun world(fighttest::PadBattlements(), kBattlements);
    ASSERT_TRUE(fighttest::BootPastOpening(world));
    fighttest::ReadyThePlayer(world);
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(fighttest::PlayPhaseOne(world, pad));
    ASSERT_TRUE(fighttest::PlayPhaseTwo(world, pad));
    ASSERT_TRUE(fighttest::PlayPhaseThree(world, pad));
    ASSERT_TRUE(fighttest::PlayPhaseFour(world, pad));
    ASSERT_NE(Witch(), nullptr);
    EXPECT_EQ(Fields().phase, 5);
    EXPECT_EQ(map_current_id(), kBattlements) << "still on the battlements";
    ASSERT_TRUE(fighttest::PlayPhaseFive(world, pad));
    EXPECT_EQ(worldtest::Logged("map_change("), std::vector<std::string>({ "map_change(135, 0, 1)" }));
    EXPECT_EQ(fight::TheArena().wimbitnatorHits, 10);
    EXPECT_TRUE(flags_progress_get(252));
}

TEST(FightWholeTest, AScriptedFightEndsOnTheEndingMapWithTheDefeatSaved) {
    worldtest::WorldRun world(fighttest::Battlements(), kBattlements);
    ASSERT_TRUE(fighttest::BootPastOpening(world));
    FightScript script;
    std::array<bool, 6> phases = {};
    // The script plays until she is gone; the map change follows her death.
    int32_t frame = 0;
    for (; frame < kFrames && Witch() != nullptr; frame++) {
        world.game.OnGameThread([&] {
            // The scripted player keeps their health through the witch's volleys.
            gamestate_item_set(ITEM_HEALTH, gamestate_item_get(ITEM_HEALTH_MAX));
            script.Step();
            if (ActorRecord* witch = Witch()) {
                phases[fight::BossOf(witch).phase] = true;
            }
        });
        ASSERT_TRUE(world.Step(1)) << "frame " << frame;
    }
    ASSERT_TRUE(worldtest::StepUntilLogged(world, "map_change(", 10, 30));
    EXPECT_EQ(worldtest::Logged("map_change("), std::vector<std::string>({ "map_change(135, 0, 1)" }))
        << "after " << frame << " frames, phase " << (Witch() ? Fields().phase : -1) << " state "
        << (Witch() ? State() : -1) << " charges " << int(fight::TheArena().wimbitnatorHits);
    for (int32_t phase = 1; phase <= 5; phase++) {
        EXPECT_TRUE(phases[phase]) << phase;
    }
    bool defeated = false;
    world.game.OnGameThread([&] { defeated = flags_progress_get(252) != 0; });
    EXPECT_TRUE(defeated);
    EXPECT_EQ(fight::TheArena().wimbitnatorHits, 10);
}

} // namespace

}  // namespace fight_whole_test
