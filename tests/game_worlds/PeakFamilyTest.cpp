// The bear's children and their presents: the player carries a present to its child,
// who thanks him by the number of presents given; the third thanks' close gives piece
// 46; a partner's present makes its child happy without a dialog; the bear at home
// thanks once all three are served.
#include "CoopFake.h"
#include "PadPlay.h"
#include "PeakWorld.h"

#include "core2/gc/dialog.h"
#include "core2/level/levelspecificflags.h"
#include "core2/state/gamestate.h"

#include "core2/hud/plinketscore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace peak_family_test {

namespace {

using namespace peaktest;

constexpr int32_t kFirstChild = 490;
constexpr int32_t kFirstPresent = 493;
constexpr int32_t kFirstDropNode = 494;
constexpr int32_t kHome = 829;
constexpr int32_t kStepPuzzle = 11;
const Vec3i kChildAt = { 0, 0, 2000 };
const Vec3i kPresentAt = { 1500, 0, 0 };

std::shared_ptr<qztest::WorldKitMap> FamilyKit() {
    Course course;
    course.gates = {};
    course.racer = false;
    auto kit = CourseKit(course);
    kit->Spawn(kFirstChild, kChildAt);
    kit->Spawn(kFirstPresent, kPresentAt);
    kit->Node(qztest::KitNode(6, kFirstDropNode, { 0, 0, 1850 }));
    return kit;
}

ActorRecord* Child() {
    return actor_find_by_id(kFirstChild);
}

using worldtest::StepUntil;

// The player picks the present up and walks it to its child, who takes it; set down by
// hand and the texts closed (beside it, APresentWalkedToItsChildFromThePadCompletesTheThird
// plays the delivery with the pad).
void Deliver(worldtest::WorldRun& world) {
    worldtest::PutPlayer(world, { static_cast<float>(kPresentAt.x), 0.0f, static_cast<float>(kPresentAt.z) });
    ASSERT_TRUE(StepUntil(world, 30, [] { return gamestate_item_get(32) == 1; })) << "the present is picked up";
    ASSERT_TRUE(StepUntil(world, 30, [] { return dialog_current_id() == 3104; })) << "the present's own note";
    world.game.OnGameThread([] { dialog_close(); });
    ASSERT_TRUE(world.Step(2));
    worldtest::PutPlayer(world, { 0.0f, 0.0f, 1700.0f });
    ASSERT_TRUE(StepUntil(world, 200, [] { return flags_level_get(17) != 0; })) << "the present lands at the child";
}

// With two presents given (as a save holds them), the player walks to the third from
// the pad, reads its note away, carries it to its child, and reads the thanks away:
// piece 46 comes out.
TEST(PeakFamilyTest, APresentWalkedToItsChildFromThePadCompletesTheThird) {
    worldtest::WorldRun world(FamilyKit(), kPeakMap);
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] {
        flags_level_set(18, 1);
        flags_level_set(19, 1);
    });
    ASSERT_TRUE(world.Step(2));
    worldtest::PadPlay pad(world);
    const Vec3f present = { static_cast<float>(kPresentAt.x), 0.0f, static_cast<float>(kPresentAt.z) };
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [] { return gamestate_item_get(32) == 1; }, 600, [&pad, present](int32_t) { pad.SteerAt(present); }))
        << "the present is picked up";
    ASSERT_TRUE(StepUntil(world, 30, [] { return dialog_current_id() == 3104; })) << "the present's own note";
    ASSERT_TRUE(worldtest::ReadAway(world));
    // A text the child opens on the way is read away.
    const auto read = worldtest::ReadingTexts(world);
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [] { return flags_level_get(17) != 0; }, 900,
        [&pad, &read](int32_t frame) {
            if (dialog_is_open()) {
                read(frame);
            } else {
                pad.SteerAt({ 0.0f, 0.0f, 1850.0f });
            }
        }))
        << "the present reaches the child";
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [] { return Seen(qztest::SeamLog::Calls({ "piece" }), "piece(46)"); }, 600,
        worldtest::ReadingTexts(world)))
        << "the third thanks' close gives the piece";
    EXPECT_EQ(flags_level_get(17), 1);
    EXPECT_TRUE(Seen(world.TraceOf("dialog"), "dialog(3097)"));
    EXPECT_TRUE(Seen(world.TraceOf("track"), "track(45)"));
}

// Delivered by hand (Deliver); APresentWalkedToItsChildFromThePadCompletesTheThird plays
// a delivery with the pad.
TEST(PeakFamilyTest, APresentCarriedToItsChildIsThankedByTheNumberGiven) {
    worldtest::WorldRun world(FamilyKit(), kPeakMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    ASSERT_EQ(actor_state_get(Child()), 1);
    Deliver(world);
    ASSERT_TRUE(world.Step(2));
    EXPECT_TRUE(Seen(world.TraceOf("dialog"), "dialog(3095)"));
    EXPECT_EQ(actor_state_get(Child()), 2) << "happy";
    ASSERT_TRUE(world.Step(60));
    EXPECT_FALSE(Seen(qztest::SeamLog::Calls({ "piece" }), "piece(46)"));
}

// Delivered and the thanks closed by hand; APresentWalkedToItsChildFromThePadCompletesTheThird
// plays the same with the pad.
TEST(PeakFamilyTest, TheThirdPresentsThanksGivesPieceFortySixWhenItCloses) {
    worldtest::WorldRun world(FamilyKit(), kPeakMap);
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] {
        flags_level_set(18, 1);
        flags_level_set(19, 1);
    });
    ASSERT_TRUE(world.Step(2));
    Deliver(world);
    ASSERT_TRUE(world.Step(2));
    EXPECT_TRUE(Seen(world.TraceOf("dialog"), "dialog(3097)"));
    world.game.OnGameThread([] { dialog_close(); });
    ASSERT_TRUE(StepUntil(world, 60, [] { return Seen(qztest::SeamLog::Calls({ "piece" }), "piece(46)"); }));
    EXPECT_TRUE(Seen(qztest::SeamLog::Calls({ "script" }), "script(37)"));
    EXPECT_TRUE(Seen(qztest::SeamLog::Calls({ "piece" }), "piece(46)"));
    EXPECT_TRUE(Seen(world.TraceOf("track"), "track(45)"));
}

TEST(PeakFamilyTest, APartnersPresentMakesTheChildHappyWithoutADialogOrFlagEvent) {
    worldtest::CoopFake coop;
    coop.puzzleBits[{ kPeakMap, kStepPuzzle }] = 1;
    worldtest::WorldRun world(FamilyKit(), kPeakMap);
    ASSERT_TRUE(world.Boot());
    world.ClearTrace();
    ASSERT_TRUE(world.Step(3));
    EXPECT_EQ(actor_state_get(Child()), 2);
    EXPECT_EQ(flags_level_get(17), 1);
    EXPECT_FALSE(Seen(world.TraceOf("flag"), "flag(2, 17, 1)"));
    EXPECT_TRUE(world.TraceOf("dialog").empty());
}

// The first request, heard or not once the race's piece exists.
void FirstRequest(bool racePiece) {
    worldtest::WorldRun world(FamilyKit(), kPeakMap);
    ASSERT_TRUE(world.Boot());
    if (racePiece) {
        world.game.OnGameThread([] { puzzlepiece_visit_set(44, 1); });
    }
    worldtest::PutPlayer(world, { 0.0f, 0.0f, 1850.0f });
    ASSERT_TRUE(world.Step(5));
    world.game.OnGameThread([] { dialog_close(); });
    ASSERT_TRUE(world.Step(5));
    const auto dialogs = world.TraceOf("dialog");
    EXPECT_EQ(std::count(dialogs.begin(), dialogs.end(), "dialog(3098)"), racePiece ? 0 : 1);
    EXPECT_EQ(flags_level_get(25), racePiece ? 0 : 1);
}

TEST(PeakFamilyTest, TheFirstRequestIsHeardOnce) {
    FirstRequest(false);
}

TEST(PeakFamilyTest, TheFirstRequestIsNotHeardOnceTheRacePieceExists) {
    FirstRequest(true);
}

// The player walks up to the bear at home from the pad, reads his text away, walks off
// and back.
TEST(PeakFamilyTest, TheBearAtHomeThanksOnceWhenAllThreeAreServed) {
    auto kit = FamilyKit();
    kit->Spawn(kHome, { -2000, 0, 0 });
    worldtest::WorldRun world(kit, kPeakMap);
    worldtest::BehaviourAnswers home({ { 118, true } });
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] {
        for (int32_t flag = 17; flag <= 19; flag++) {
            flags_level_set(flag, 1);
        }
    });
    ASSERT_TRUE(world.Step(2));
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(worldtest::WalkReadingTexts(world, { -2000.0f, 0.0f, 150.0f })) << "up to the bear";
    ASSERT_TRUE(pad.Idle(5));
    ASSERT_TRUE(worldtest::WalkReadingTexts(world, { -2000.0f, 0.0f, 1000.0f })) << "away";
    ASSERT_TRUE(worldtest::WalkReadingTexts(world, { -2000.0f, 0.0f, 150.0f })) << "and back";
    ASSERT_TRUE(pad.Idle(5));
    const auto dialogs = world.TraceOf("dialog");
    EXPECT_EQ(std::count(dialogs.begin(), dialogs.end(), "dialog(3103)"), 1);
    EXPECT_EQ(std::count(dialogs.begin(), dialogs.end(), "dialog(3102)"), 0) << "greeted with the thanks";
}

} // namespace

}  // namespace peak_family_test
