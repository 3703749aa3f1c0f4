// The mansion's egg receivers: each takes one egg; the world's counter (reset to 5 when
// the player enters the world) counts the fills down, and the fill that empties it
// releases piece 99. A filled receiver lets eggs fly on, and a receiver a team mate
// filled shows as filled without counting.
#include "CoopFake.h"
#include "MansionWorld.h"
#include "PadPlay.h"

#include "core2/actor/abilityprogress.h"
#include "core2/actor/actor_ops.h"
#include "core2/level/levelspecificflags.h"
#include "core2/state/gamestate.h"
#include "core2/zwm/mansion.h"

#include <gtest/gtest.h>

namespace mansion_receiver_test {

namespace {

using mansiontest::kMansionMap;

constexpr int32_t kReceiver = 37;
constexpr int32_t kReceiverModel = 942;
constexpr int32_t kEmpty = 1;
constexpr int32_t kFilled = 2;

std::shared_ptr<qztest::WorldKitMap> FiveReceivers() {
    auto kit = mansiontest::Flat();
    for (int32_t n = 0; n < 5; n++) {
        kit->Spawn(kReceiver, { -1000 + 500 * n, 0, -1500 });
    }
    return kit;
}

// The receivers drawn with their model, whose size gives their markers the radius an
// egg's touch reaches.
std::shared_ptr<qztest::WorldKitMap> FiveDrawnReceivers() {
    auto kit = FiveReceivers();
    kit->Draw(kReceiverModel);
    return kit;
}

// The egg code's call for an egg that reached the receiver.
bool Egg(worldtest::WorldRun& world, ActorRecord* receiver) {
    bool taken = false;
    world.game.OnGameThread([&] { taken = overlay3_egg_receiver_take_egg(receiver->marker); });
    EXPECT_TRUE(world.Step());
    return taken;
}

// The player walks up to each receiver in turn and shoots eggs at it from the pad until
// it shows filled; the fifth fill releases the piece.
TEST(MansionReceiverTest, EggsShotFromThePadFillAllFiveAndReleasePiece99) {
    worldtest::WorldRun world(FiveDrawnReceivers(), kMansionMap);
    ASSERT_TRUE(world.Boot());
    worldtest::LearnEveryMove(world);
    world.game.OnGameThread([] {
        ability_hints_show_all();
        gamestate_item_set(ITEM_EGGS, 100);
    });
    ASSERT_TRUE(world.Step(2));
    const std::vector<ActorRecord*> receivers = worldtest::LiveActors(kReceiver);
    ASSERT_EQ(receivers.size(), 5u);
    worldtest::PadPlay pad(world);
    for (size_t n = 0; n < receivers.size(); n++) {
        const Vec3f at = receivers[n]->position;
        ASSERT_TRUE(pad.WalkTo({ at.x, at.y, at.z + 250.0f }, 20.0f, 900)) << n;
        ASSERT_TRUE(pad.TurnTo(at)) << n;
        for (int32_t shot = 0; shot < 12 && actor_state_get(receivers[n]) != kFilled; shot++) {
            ASSERT_TRUE(pad.EggsForward(1));
        }
        EXPECT_EQ(actor_state_get(receivers[n]), kFilled) << n;
        EXPECT_EQ(overlay3_receivers_left(), 4 - static_cast<int32_t>(n));
    }
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(worldtest::CountOf(world.TraceOf("track"), "track(43)"), 4u);
    EXPECT_EQ(worldtest::CountOf(world.TraceOf("track"), "track(45)"), 1u);
    EXPECT_EQ(qztest::SeamLog::Count("piece(99)"), 1u);
    EXPECT_LE(gamestate_item_get(ITEM_EGGS), 95) << "the player's own eggs";
}

// Beside EggsShotFromThePadFillAllFiveAndReleasePiece99, the fills call the egg's hook.
TEST(MansionReceiverTest, TheFifthDistinctFillReleasesPiece99AboveItsReceiver) {
    worldtest::WorldRun world(FiveReceivers(), kMansionMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(overlay3_receivers_left(), 5) << "the world reset at the world's entry";
    const std::vector<ActorRecord*> receivers = worldtest::LiveActors(kReceiver);
    ASSERT_EQ(receivers.size(), 5u);
    for (ActorRecord* receiver : receivers) {
        EXPECT_EQ(actor_state_get(receiver), kEmpty);
    }
    for (size_t n = 0; n < 4; n++) {
        world.ClearTrace();
        EXPECT_TRUE(Egg(world, receivers[n]));
        EXPECT_EQ(world.TraceOf("track"), std::vector<std::string> { "track(43)" }) << n;
        EXPECT_EQ(actor_state_get(receivers[n]), kFilled);
    }
    EXPECT_EQ(overlay3_receivers_left(), 1);
    world.ClearTrace();
    const size_t before = qztest::SeamLog::Calls().size();
    EXPECT_TRUE(Egg(world, receivers[4]));
    const auto trace = world.Trace();
    EXPECT_TRUE(worldtest::Seen(trace, "track(45)"));
    EXPECT_FALSE(worldtest::Seen(trace, "track(43)"));
    const auto calls = qztest::SeamLog::Calls();
    EXPECT_TRUE(worldtest::Seen({ calls.begin() + static_cast<std::ptrdiff_t>(before), calls.end() }, "piece(99)"));
    EXPECT_EQ(overlay3_receivers_left(), 0);
}

// Beside EggsShotFromThePadFillAllFiveAndReleasePiece99, the fills call the egg's hook.
TEST(MansionReceiverTest, AFilledReceiverLetsTheEggFlyOnAndAnEmptyCounterPaysNothing) {
    worldtest::WorldRun world(FiveReceivers(), kMansionMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    const std::vector<ActorRecord*> receivers = worldtest::LiveActors(kReceiver);
    ASSERT_EQ(receivers.size(), 5u);
    EXPECT_TRUE(Egg(world, receivers[0]));
    world.ClearTrace();
    EXPECT_FALSE(Egg(world, receivers[0])) << "a filled receiver takes no egg";
    EXPECT_TRUE(world.TraceOf("track").empty());
    EXPECT_EQ(overlay3_receivers_left(), 4);

    world.game.OnGameThread([] { flags_level_write_bits(57, 0, 3); });
    world.ClearTrace();
    EXPECT_TRUE(Egg(world, receivers[1]));
    EXPECT_EQ(actor_state_get(receivers[1]), kFilled);
    EXPECT_TRUE(world.TraceOf("track").empty());
    EXPECT_FALSE(worldtest::Seen(qztest::SeamLog::Calls(), "piece(99)"));
    EXPECT_EQ(overlay3_receivers_left(), 0);
}

// Beside EggsShotFromThePadFillAllFiveAndReleasePiece99, the fills call the egg's hook.
TEST(MansionReceiverTest, AFillIsReportedToTheTeamAndAPartnersFillShowsWithoutCounting) {
    worldtest::CoopFake coop;
    const Vec3i partnerFilled = { -500, 0, -1500 };
    coop.breaks.insert({ kMansionMap, 52, partnerFilled.x, partnerFilled.y, partnerFilled.z });
    worldtest::WorldRun world(FiveReceivers(), kMansionMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    const std::vector<ActorRecord*> receivers = worldtest::LiveActors(kReceiver);
    ASSERT_EQ(receivers.size(), 5u);
    EXPECT_EQ(actor_state_get(receivers[1]), kFilled) << "the partner's receiver";
    EXPECT_EQ(actor_state_get(receivers[0]), kEmpty);
    EXPECT_EQ(overlay3_receivers_left(), 5) << "a partner's fill leaves the counter";
    EXPECT_FALSE(Egg(world, receivers[1]));
    EXPECT_TRUE(Egg(world, receivers[0]));
    EXPECT_TRUE(worldtest::Seen(coop.sent, "BREAK_OBJECT(52, -1000, 0, -1500)")) << coop.sent.size();
}

// Beside EggsShotFromThePadFillAllFiveAndReleasePiece99, the fill calls the egg's hook.
TEST(MansionReceiverTest, TheCounterOutlivesTheWorldsMapsAndTheWorldEntryResetsIt) {
    worldtest::WorldRun world(FiveReceivers(), kMansionMap);
    qztest::Seams().kitMaps[mansiontest::kChurchMap] = mansiontest::Flat();
    qztest::Seams().kitMaps[mansiontest::kOtherWorldMap] = mansiontest::Flat();
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    EXPECT_TRUE(Egg(world, worldtest::LiveActors(kReceiver)[0]));
    ASSERT_TRUE(world.ChangeMap(mansiontest::kChurchMap));
    EXPECT_EQ(overlay3_receivers_left(), 4) << "a map of the same world";
    ASSERT_TRUE(world.ChangeMap(mansiontest::kOtherWorldMap));
    ASSERT_TRUE(world.ChangeMap(kMansionMap));
    EXPECT_EQ(overlay3_receivers_left(), 5);
}

} // namespace

}  // namespace mansion_receiver_test
