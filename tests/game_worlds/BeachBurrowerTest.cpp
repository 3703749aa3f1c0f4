// The burrowing creature near the beach's egg receiver, destroyed by the way opening:
// two eggs shot into the receiver at the pad open the way, and a second after its text
// is read the opening's blow reaches the creature through its break callback, before
// the warp into the sandcastle.
#include "PadPlay.h"
#include "WorldRun.h"

#include "core2/actor/abilityprogress.h"
#include "core2/gc/dialog.h"
#include "core2/level/levelspecificflags.h"
#include "core2/map/gsworld.h"
#include "core2/state/gamestate.h"

#include <gtest/gtest.h>

#include <string>

namespace beach_burrower_test {

namespace {

using worldtest::CountOf;
using worldtest::Seen;
using worldtest::WorldRun;

constexpr int32_t kBeachMap = 7;
constexpr int32_t kReceiverId = 30;
constexpr int32_t kReceiverModel = 1306;
constexpr int32_t kBurrowerId = 86;
constexpr int32_t kWayOpen = 2;
constexpr Vec3f kReceiverAt = { 1500.0f, 0.0f, 1600.0f };

// A floor reaching the creature's burrow, within the opening's blow (2000 around
// (2500, 250, 4600)) and out of the player's notice (600) while he feeds the receiver.
std::shared_ptr<qztest::WorldKitMap> Beach() {
    auto kit = std::make_shared<qztest::WorldKitMap>(Vec3i { -2, -1, -2 }, Vec3i { 3, 0, 5 });
    kit->Floor(-2000.0f, -2000.0f, 4000.0f, 6000.0f, 0.0f);
    kit->Node(qztest::KitEntryPoint(1, { 1500, 0, 1000 }, 0));
    kit->Spawn(kReceiverId, { 1500, 0, 1600 });
    kit->Draw(kReceiverModel);
    kit->Spawn(kBurrowerId, { 2500, 0, 3000 });
    return kit;
}

TEST(BeachBurrowerTest, TwoEggsInTheReceiverOpenTheWayAndItsBlowDestroysTheBurrower) {
    WorldRun world(Beach(), kBeachMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(5));
    ASSERT_EQ(worldtest::LiveActors(kBurrowerId).size(), 1u);
    worldtest::LearnEveryMove(world);
    // The moves' first-use hints, whose jingle is the receiver's own, were seen before.
    world.game.OnGameThread([] {
        ability_hints_show_all();
        gamestate_item_set(ITEM_EGGS, 30);
    });
    world.ClearTrace();

    worldtest::PadPlay pad(world);
    ASSERT_TRUE(pad.WalkTo(worldtest::ShortOf(kReceiverAt, worldtest::PadPlay::Position(), 350.0f), 30.0f));
    ASSERT_TRUE(pad.TurnTo(kReceiverAt));
    // Eggs shot one at a time, each followed until it lands, until the receiver has
    // taken the given number (its jingle for each).
    const auto feed = [&](int32_t eggs) {
        const auto taken = [&] { return CountOf(world.TraceOf("track"), "track(43)") >= eggs; };
        for (int32_t shot = 0; shot < 20 && !taken(); shot++) {
            if (!pad.EggsForward(1)) {
                return false;
            }
            worldtest::StepUntil(world, 30, taken);
        }
        return taken();
    };
    ASSERT_TRUE(feed(1)) << "the receiver took an egg";
    ASSERT_TRUE(world.Step(45));
    EXPECT_EQ(worldtest::LiveActors(kBurrowerId).size(), 1u) << "one egg opens nothing";

    ASSERT_TRUE(feed(2));
    ASSERT_TRUE(flags_level_get(kWayOpen)) << "the second egg opens the way";
    EXPECT_TRUE(Seen(world.TraceOf("dialog"), "dialog(2600)"));
    ASSERT_EQ(worldtest::LiveActors(kBurrowerId).size(), 1u) << "the blow waits for the text";
    ASSERT_TRUE(worldtest::ReadAway(world));

    ASSERT_TRUE(worldtest::StepUntil(world, 45, [] { return worldtest::LiveActors(kBurrowerId).empty(); }))
        << "the opening's blow destroys the burrower";
    EXPECT_EQ(map_current_id(), kBeachMap) << "before the warp into the sandcastle";
    EXPECT_TRUE(Seen(world.TraceOf("remove"), "remove(86)"));
    bool splashed = false;
    for (const std::string& line : world.TraceOf("spawn")) {
        splashed = splashed || line.rfind("spawn(243,", 0) == 0;
    }
    EXPECT_TRUE(splashed) << "its burrow's splash";
}

} // namespace

}  // namespace beach_burrower_test
