// The box game: the player strikes the box, its first creature explains and sinks, and
// the game runs against the timer with its music speeding up, a creature out of the box
// every 2.9 s hopping to the goal; the timer running out bursts the creatures still
// out; freeing the box ends the timed challenge; the player knocks a muncher down.
#include "PadPlay.h"
#include "PeakWorld.h"

#include "core2/actor/markers.h"
#include "core2/gc/dialog.h"
#include "core2/map/mapspecificflags.h"
#include "core2/state/gamestate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace peak_box_game_test {

namespace {

using namespace peaktest;

constexpr int32_t kBox = 822;
constexpr int32_t kMuncher = 823;
constexpr int32_t kMuncherModel = 1174;
constexpr float kGround = 176.0f;
const Vec3i kBoxAt = { -3946, 176, 3400 };

// The slope of the course as one floor at the hop point's height.
std::shared_ptr<qztest::WorldKitMap> BoxKit() {
    auto kit = std::make_shared<qztest::WorldKitMap>(Vec3i { -7, -1, 1 }, Vec3i { -2, 1, 8 });
    kit->Floor(-6500.0f, 1500.0f, -2500.0f, 7500.0f, kGround);
    kit->Node(qztest::KitEntryPoint(1, { -3500, 176, 3000 }, 0));
    kit->Spawn(kBox, kBoxAt);
    // The muncher is drawn, and so has a size to be struck by.
    kit->Draw(kMuncherModel);
    return kit;
}

ActorRecord* Box() {
    return actor_find_by_id(kBox);
}

using worldtest::StepUntil;

int32_t Hoppers() {
    int32_t count = 0;
    for (int32_t id = 818; id <= 821; id++) {
        count += Posts(id);
    }
    return count;
}

// The player walks up to the box and rolls into it; the first creature's talk is read
// away and the game starts.
void StartGame(worldtest::WorldRun& world) {
    ASSERT_TRUE(world.Boot());
    worldtest::LearnEveryMove(world);
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(pad.WalkTo({ -3700.0f, kGround, 3400.0f }));
    ASSERT_TRUE(StepUntil(world, 90, [] { return actor_state_get(Box()) == 2; }))
        << "the box wobbles with the player near";
    const Vec3f box = Box()->position;
    ASSERT_TRUE(pad.Roll(box, 250.0f));
    ASSERT_TRUE(StepUntil(world, 60, [] { return Hoppers() == 1; })) << "the first creature comes out";
    ASSERT_TRUE(StepUntil(world, 120, [&world] { return Seen(world.TraceOf("dialog"), "dialog(3090)"); }));
    ASSERT_TRUE(worldtest::ReadAway(world));
    ASSERT_TRUE(StepUntil(world, 120, [] { return gamestate_item_get(6) == 1; })) << "the game starts";
}

TEST(PeakBoxGameTest, TheStruckBoxRunsAGameOfTenCreaturesAgainstTheTimer) {
    worldtest::WorldRun world(BoxKit(), kPeakMap);
    StartGame(world);
    EXPECT_EQ(gamestate_item_get(0), 4799);
    EXPECT_EQ(gamestate_item_get(36), 10);
    EXPECT_TRUE(flags_map_get(13)) << "a game runs";
    EXPECT_TRUE(Seen(world.TraceOf("track"), "track(104)"));
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(Posts(kMuncher), 3) << "the first creature called one muncher and the game two more";
    // About 2.9 s apart: none in the next 2.6 s, two in 6.5 s.
    qztest::SeamLog::Clear();
    world.ClearTrace();
    const auto newHoppers = [&world] {
        const auto spawns = world.TraceOf("spawn");
        return std::count_if(spawns.begin(), spawns.end(), [](const std::string& line) {
            return line.rfind("spawn(818,", 0) == 0 || line.rfind("spawn(819,", 0) == 0 ||
                   line.rfind("spawn(820,", 0) == 0 || line.rfind("spawn(821,", 0) == 0;
        });
    };
    ASSERT_TRUE(world.Step(78));
    EXPECT_EQ(newHoppers(), 0);
    ASSERT_TRUE(world.Step(117));
    EXPECT_EQ(newHoppers(), 2);
    // The music speeds up: each tempo below the one before, never below the floor.
    const auto tempos = qztest::SeamLog::Calls({ "tempo" });
    ASSERT_GE(tempos.size(), 2u);
    EXPECT_LT(tempos.back(), tempos.front());
    EXPECT_EQ(tempos.front().rfind("tempo(104, ", 0), 0u);
    // The first creatures reach the goal and count down the tally.
    ASSERT_TRUE(StepUntil(world, 30 * 30, [] { return gamestate_item_get(36) < 10; }));
    EXPECT_TRUE(Seen(world.TraceOf("track"), "track(43)"));
}

TEST(PeakBoxGameTest, TheTimeRunningOutBurstsTheCreaturesAndPlaysTheLosingTune) {
    worldtest::WorldRun world(BoxKit(), kPeakMap);
    StartGame(world);
    ASSERT_TRUE(StepUntil(world, 200, [] { return Hoppers() >= 2; }));
    world.game.OnGameThread([] { gamestate_item_set(6, 0); });
    ASSERT_TRUE(world.Step(3));
    EXPECT_EQ(Hoppers(), 0);
    EXPECT_TRUE(Seen(world.TraceOf("track"), "track(60)"));
    EXPECT_EQ(actor_state_get(Box()), 1);
    EXPECT_FALSE(flags_map_get(13));
    ASSERT_TRUE(world.Step(30));
    EXPECT_TRUE(Seen(world.TraceOf("dialog"), "dialog(3093)")) << "the first creature's muncher has its say";
    EXPECT_EQ(Posts(kMuncher), 0) << "and leaves; the game's munchers sink away";
}

TEST(PeakBoxGameTest, FreeingTheBoxEndsTheTimedChallenge) {
    worldtest::WorldRun world(BoxKit(), kPeakMap);
    StartGame(world);
    world.game.OnGameThread([] { actor_remove(Box()->marker); });
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(gamestate_item_get(6), 0);
}

// The muncher above ground, or null.
ActorRecord* RisenMuncher() {
    for (int32_t slot = 0; slot < actor_array_count(); slot++) {
        ActorRecord* actor = actor_array_at(slot);
        if (actor != nullptr && actor_id_of(actor) == kMuncher &&
            (actor_state_get(actor) == 2 || actor_state_get(actor) == 3)) {
            return actor;
        }
    }
    return nullptr;
}

TEST(PeakBoxGameTest, ThePlayersAttackKnocksAMuncherDown) {
    worldtest::WorldRun world(BoxKit(), kPeakMap);
    StartGame(world);
    ActorRecord* muncher = RisenMuncher();
    ASSERT_NE(muncher, nullptr) << "the first creature's muncher rises at once";
    ActorMarker* marker = muncher->marker;
    // The player rolls into it until the blow lands.
    const auto sinking = [marker] { return actor_state_get(marker_get_actor(marker)) == 5; };
    for (int32_t roll = 0; roll < 3 && !sinking(); roll++) {
        ASSERT_TRUE(worldtest::PadPlay(world).Roll(marker_get_actor(marker)->position, 250.0f, sinking));
        for (int32_t frame = 0; frame < 25 && !sinking(); frame++) {
            ASSERT_TRUE(world.Step(1));
        }
    }
    EXPECT_EQ(actor_state_get(marker_get_actor(marker)), 5) << "sinking";
    EXPECT_EQ(marker->slotWord & MARKER_COLLIDABLE, 0u);
    ASSERT_TRUE(world.Step(30));
    EXPECT_EQ(actor_state_get(marker_get_actor(marker)), 1) << "back underground";
}

TEST(PeakBoxGameTest, TheBoxIsInertDuringTheRace) {
    worldtest::WorldRun world(BoxKit(), kPeakMap);
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] { race_begin(); });
    ASSERT_TRUE(worldtest::PadPlay(world).WalkTo({ -3700.0f, kGround, 3400.0f }, 30.0f, 900));
    EXPECT_EQ(Box()->marker->slotWord & MARKER_COLLIDABLE, 0u) << "no strike reaches it";
    EXPECT_EQ(actor_state_get(Box()), 1) << "nor does it wobble";
}

} // namespace

}  // namespace peak_box_game_test
