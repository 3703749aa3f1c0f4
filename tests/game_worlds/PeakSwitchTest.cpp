// Map 39's two piece events: the three switches give piece 45 at the NodeProp of actor
// id 350, the beaten throwers give piece 49 at the NodeProp of actor id 296; a
// partner's presses and beaten throwers count here too.
#include "CoopFake.h"
#include "PadPlay.h"
#include "PeakWorld.h"

#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace peak_switch_test {

namespace {

using worldtest::IndexOf;
using namespace peaktest;

// Builds kits with switches, throwers and the nodes where the pieces go, then drives the two
// events either by playing the pad or by putting a partner's steps into CoopFake before the boot.
// Results come from two separate records: the world's trace and the seam log, each with its own
// clear. The piece follows its event only after a count of frames, so the tests that expect no
// piece first run long enough for one to have come.
constexpr int32_t kSwitch = 278;
constexpr int32_t kThrower = 292;
constexpr int32_t kSwitchPuzzle = 12;
constexpr int32_t kThrowerPuzzle = 13;
// A switch's place is also its identity: the kit spawns it here, StepHash turns the same
// coordinates into a partner's step, and SwitchAt finds the actor by them.
const Vec3i kSwitches[] = { { -1200, 0, 1200 }, { 0, 0, 1800 }, { 1200, 0, 1200 } };
// The expected "spawn(76, 0, 100, 2400)" lines below spell out these numbers and must change with
// them.
const Vec3i kPiecePoint = { 0, 100, 2400 };
const Vec3i kThrowerAt = { 2000, 0, 3000 };

// With piecePoint false the three switches are still there and only the node of actor id 350 is
// left out, so the event can run but has no place for its piece.
std::shared_ptr<qztest::WorldKitMap> SwitchKit(bool piecePoint) {
    Course course;
    course.gates = {};
    course.racer = false;
    auto kit = CourseKit(course);
    for (const Vec3i& at : kSwitches) {
        kit->Spawn(kSwitch, at);
    }
    if (piecePoint) {
        kit->Node(qztest::KitNode(6, 350, kPiecePoint));
    }
    return kit;
}

// Marks every switch pressed by a partner.
void PartnerPressedAll(worldtest::CoopFake& coop) {
    // Steps are stored under the pair of map and puzzle, one hash for each switch. The tests call
    // this before Boot, so the presses are already there when the map starts.
    for (const Vec3i& at : kSwitches) {
        coop.puzzleSteps[{ kPeakMap, kSwitchPuzzle }].insert(worldtest::CoopFake::StepHash(at.x, at.y, at.z));
    }
}

TEST(PeakSwitchTest, UnitNinesSetUpHooksRunInOrderAfterThePlayerIsCreated) {
    worldtest::WorldRun world(SwitchKit(true), kPeakMap);
    ASSERT_TRUE(world.Boot());
    const auto calls = qztest::SeamLog::Calls();
    const size_t player = IndexOf(calls, "player_map_start");
    const size_t b = IndexOf(calls, "overlay9_collect_event_b_init");
    const size_t a = IndexOf(calls, "overlay9_collect_event_a_init");
    const size_t race = IndexOf(calls, "overlay9_map39_init");
    const size_t map127 = IndexOf(calls, "overlay9_map127_init");
    // One bound is enough: the comparisons below put the other four indices under map127, so they
    // are entries of the log too.
    ASSERT_LT(map127, calls.size());
    EXPECT_LT(player, b);
    EXPECT_LT(b, a);
    EXPECT_LT(a, race);
    EXPECT_LT(race, map127);
}

ActorRecord* SwitchAt(const Vec3i& at) {
    for (int32_t slot = 0; slot < actor_array_count(); slot++) {
        ActorRecord* actor = actor_array_at(slot);
        // Casting cuts the fraction off, so 1200.4 still matches 1200 while 1199.9 does not. The
        // height is not compared, so a switch is found wherever it stands vertically.
        if (actor != nullptr && actor_id_of(actor) == kSwitch && static_cast<int32_t>(actor->position.x) == at.x &&
            static_cast<int32_t>(actor->position.z) == at.z) {
            return actor;
        }
    }
    return nullptr;
}

// The player walks up to the switch from in front of it (clear of the others), pounds
// beside it and stands again.
bool Hit(worldtest::WorldRun& world, const Vec3i& at) {
    const Vec3f before { static_cast<float>(at.x), 0.0f, static_cast<float>(at.z) - 90.0f };
    worldtest::PadPlay pad(world);
    // The first walk ends 300 further back on the same x, so the last stretch runs straight along
    // z: for the switch at (-1200, 0, 1200) the targets are z 810, then z 1110. The first step
    // that fails ends the chain and makes the result false.
    return pad.WalkTo({ before.x, 0.0f, before.z - 300.0f }, 40.0f, 900) && pad.WalkTo(before, 30.0f) &&
           pad.Idle(15) && pad.Pound() && pad.Idle(90);
}

TEST(PeakSwitchTest, ThePlayerPoundsTheThreeSwitchesAndPieceFortyFiveAppears) {
    worldtest::WorldRun world(SwitchKit(true), kPeakMap);
    ASSERT_TRUE(world.Boot());
    worldtest::LearnEveryMove(world);
    ASSERT_TRUE(world.Step(2));
    // Both records are emptied after the set-up, so the counts of track(43) below hold only what
    // the player's own hits cause.
    world.ClearTrace();
    qztest::SeamLog::Clear();
    for (const Vec3i& at : kSwitches) {
        ASSERT_TRUE(Hit(world, at));
    }
    for (const Vec3i& at : kSwitches) {
        ASSERT_NE(SwitchAt(at), nullptr);
        // Any state but 1 passes here; the partner test below expects exactly 3.
        EXPECT_NE(actor_state_get(SwitchAt(at)), 1) << "pressed";
    }
    // A copy taken before the extra hit: the later check for track(45) reads this one, so the
    // music must have come from the three presses alone.
    const auto tracks = qztest::SeamLog::Calls({ "track" });
    EXPECT_EQ(std::count(tracks.begin(), tracks.end(), "track(43)"), 3) << "one press each";
    // A second hit on a pressed switch does nothing.
    ASSERT_TRUE(Hit(world, kSwitches[0]));
    const auto again = qztest::SeamLog::Calls({ "track" });
    // The log was not cleared in between, so a fourth press would make this 4.
    EXPECT_EQ(std::count(again.begin(), again.end(), "track(43)"), 3);
    EXPECT_TRUE(Seen(tracks, "track(45)"));
    ASSERT_TRUE(world.Step(35));
    EXPECT_TRUE(Seen(qztest::SeamLog::Calls({ "piece" }), "piece(45)"));
}

TEST(PeakSwitchTest, ThreeSwitchesPressedByAPartnerPlaceThePieceAfterTheCount) {
    // Declared before the world, so it is destroyed after it and outlives the whole run.
    worldtest::CoopFake coop;
    PartnerPressedAll(coop);
    worldtest::WorldRun world(SwitchKit(true), kPeakMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    EXPECT_TRUE(Seen(world.TraceOf("track"), "track(45)")) << "stage 2 plays the piece's music";
    // Only 2 frames have run here and 37 by the next check, so the count has to end between the
    // two.
    EXPECT_FALSE(Seen(qztest::SeamLog::Calls({ "piece" }), "piece(45)")) << "not before the count";
    ASSERT_TRUE(world.Step(35));
    EXPECT_TRUE(Seen(qztest::SeamLog::Calls({ "piece" }), "piece(45)"));
    EXPECT_TRUE(Seen(qztest::SeamLog::Calls({ "script" }), "script(17)"));
    EXPECT_TRUE(Seen(world.TraceOf("spawn"), "spawn(76, 0, 100, 2400)"));
    for (int32_t slot = 0; slot < actor_array_count(); slot++) {
        const ActorRecord* actor = actor_array_at(slot);
        if (actor != nullptr && actor_id_of(actor) == kSwitch) {
            EXPECT_EQ(actor_state_get(actor), 3) << "pressed down";
        }
    }
    // No thrower on the map: event b never leaves its wait.
    EXPECT_FALSE(Seen(qztest::SeamLog::Calls({ "piece" }), "piece(49)"));
    EXPECT_FALSE(Seen(qztest::SeamLog::Calls({ "script" }), "script(18)"));
}

TEST(PeakSwitchTest, WithoutThePiecePointTheEventPlaysItsMusicButPlacesNothing) {
    worldtest::CoopFake coop;
    PartnerPressedAll(coop);
    worldtest::WorldRun world(SwitchKit(false), kPeakMap);
    ASSERT_TRUE(world.Boot());
    // Longer than the 37 frames within which the piece appears when its node is there, so its
    // absence is not a matter of being early.
    ASSERT_TRUE(world.Step(40));
    EXPECT_TRUE(Seen(world.TraceOf("track"), "track(45)"));
    EXPECT_FALSE(Seen(qztest::SeamLog::Calls({ "piece" }), "piece(45)"));
    EXPECT_FALSE(Seen(qztest::SeamLog::Calls({ "script" }), "script(17)"));
    EXPECT_FALSE(Seen(world.TraceOf("spawn"), "spawn(76, 0, 100, 2400)"));
}

TEST(PeakSwitchTest, TwoPressesAreNotEnough) {
    worldtest::CoopFake coop;
    // The first two switches only; with all three, the music is heard within 2 frames of the boot,
    // so 40 frames leave ample time for a wrong start.
    for (int i = 0; i < 2; i++) {
        const Vec3i& at = kSwitches[i];
        coop.puzzleSteps[{ kPeakMap, kSwitchPuzzle }].insert(worldtest::CoopFake::StepHash(at.x, at.y, at.z));
    }
    worldtest::WorldRun world(SwitchKit(true), kPeakMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(40));
    EXPECT_FALSE(Seen(world.TraceOf("track"), "track(45)"));
    EXPECT_FALSE(Seen(qztest::SeamLog::Calls({ "piece" }), "piece(45)"));
}

// The player rolls into each of two throwers standing near his entrance (within 500,
// where they throw nothing): the first beaten leaves the piece out, the second places
// piece 49 at the NodeProp of actor id 296 once the count has run.
TEST(PeakSwitchTest, ThePlayerBeatsBothThrowersAndPieceFortyNineAppears) {
    const Vec3i throwers[] = { { 300, 0, 0 }, { 900, 0, 0 } };
    Course course;
    course.gates = {};
    course.racer = false;
    // Taken from CourseKit directly, so there are no switches here and the only piece point is the
    // one for the throwers.
    auto kit = CourseKit(course);
    for (const Vec3i& at : throwers) {
        kit->Spawn(kThrower, at);
    }
    kit->Node(qztest::KitNode(6, 296, { 500, 50, 500 }));
    worldtest::WorldRun world(kit, kPeakMap);
    ASSERT_TRUE(world.Boot());
    worldtest::LearnEveryMove(world);
    ASSERT_TRUE(world.Step(2));
    // The loop below measures progress by the number of live throwers, so it has to start from
    // exactly two.
    ASSERT_EQ(worldtest::LiveActors(kThrower).size(), 2u);
    qztest::SeamLog::Clear();
    worldtest::PadPlay pad(world);
    for (size_t beaten = 1; beaten <= std::size(throwers); beaten++) {
        const Vec3i& at = throwers[beaten - 1];
        const Vec3f target { static_cast<float>(at.x), 0.0f, static_cast<float>(at.z) };
        // The number that must be left after this round: 1 after the first, 0 after the second. It
        // does not matter to the check which of them fell.
        const size_t standing = std::size(throwers) - beaten;
        const auto down = [standing] { return worldtest::LiveActors(kThrower).size() == standing; };
        // Up to three tries for each thrower. Every try takes a new run-up worked out from where
        // the player is now, and no further one starts once the thrower is down.
        for (int32_t roll = 0; roll < 3 && !down(); roll++) {
            ASSERT_TRUE(pad.WalkTo(worldtest::ShortOf(target, worldtest::PadPlay::Position(), 350.0f), 40.0f));
            ASSERT_TRUE(pad.Roll(target, 300.0f, down));
            ASSERT_TRUE(pad.Idle(10));
        }
        ASSERT_TRUE(down()) << "thrower " << beaten << " still stands";
        if (beaten < std::size(throwers)) {
            // As many frames as the wait for the piece after the second thrower, so a piece given
            // too early would be seen here.
            ASSERT_TRUE(world.Step(90));
            EXPECT_FALSE(Seen(qztest::SeamLog::Calls({ "piece" }), "piece(49)")) << "one thrower still stands";
        }
    }
    ASSERT_TRUE(worldtest::StepUntil(world, 90, [] { return Seen(qztest::SeamLog::Calls({ "piece" }), "piece(49)"); }));
    EXPECT_TRUE(Seen(qztest::SeamLog::Calls({ "script" }), "script(18)"));
    // The wait above stops on the frame the piece call is seen; the spawn is read from the other
    // record, two frames later.
    ASSERT_TRUE(world.Step(2));
    EXPECT_TRUE(Seen(world.TraceOf("spawn"), "spawn(76, 500, 50, 500)"));
}

TEST(PeakSwitchTest, AThrowerAPartnerBeatCountsAsBeatenAndPlacesPieceFortyNine) {
    worldtest::CoopFake coop;
    // The hash is made from the same place the thrower is spawned at. As it is the only thrower on
    // the map, this one step covers all of them.
    coop.puzzleSteps[{ kPeakMap, kThrowerPuzzle }].insert(
        worldtest::CoopFake::StepHash(kThrowerAt.x, kThrowerAt.y, kThrowerAt.z));
    auto kit = SwitchKit(true);
    kit->Spawn(kThrower, kThrowerAt);
    // Stands beside the node of actor id 350 that SwitchKit adds; the expected spawn at (500, 50,
    // 500) shows that the event picked this one.
    kit->Node(qztest::KitNode(6, 296, { 500, 50, 500 }));
    worldtest::WorldRun world(kit, kPeakMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(85));
    EXPECT_TRUE(Seen(qztest::SeamLog::Calls({ "piece" }), "piece(49)"));
    EXPECT_TRUE(Seen(qztest::SeamLog::Calls({ "script" }), "script(18)"));
    EXPECT_TRUE(Seen(world.TraceOf("spawn"), "spawn(76, 500, 50, 500)"));
}

} // namespace

}  // namespace peak_switch_test
