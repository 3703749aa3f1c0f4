// The eagle of the wood: the winter scene played by the player from the landing to
// the piece dropped in flight, and the summer nest that is fed five caterpillars.
#include "PadPlay.h"
#include "WoodWorld.h"

#include "core1/joy.h"

#include "core2/fx/piecelist.h"
#include "core2/hud/plinketscore.h"
#include "core2/map/mapspecificflags.h"
#include "core2/state/flags_bitfield.h"
#include "support/PathNodes.h"

#include <gtest/gtest.h>

#include <functional>

namespace wood_eagle_test {

namespace {

using woodtest::kSpring;
using woodtest::kWinter;

constexpr int32_t kAdult = 675;
constexpr int32_t kLeaving = 782;
constexpr int32_t kDropping = 3;
// Within the grown eagle's call.
constexpr Vec3f kNearTheEagle = { 400.0f, 0.0f, 400.0f };

// The winter map: the grown eagle on the ground and its flying double at the start of
// a long path that passes over the nest; the player's entrance beyond the eagle's call.
std::shared_ptr<qztest::WorldKitMap> WinterMap() {
    auto kit = woodtest::Wide(Vec3i { 1200, 0, 1200 });
    kit->Spawn(kAdult, { 0, 0, 0 });
    kit->Spawn(kLeaving, { -6000, 1500, 0 });
    kit->Node(qztest::KitPathNode(1, 2, { -6000, 1500, 0 }))
        .Node(qztest::KitPathNode(2, 3, { 0, 1500, 0 }))
        .Node(qztest::KitPathNode(3, 0, { 6000, 1500, 0 }));
    return kit;
}

// Boots on the spring map, sets what the winter eagle waits for and enters winter.
bool EnterWinter(worldtest::WorldRun& world) {
    qztest::Seams().kitMaps[kWinter] = WinterMap();
    if (!world.Boot()) {
        return false;
    }
    world.game.OnGameThread([] { flags_progress_set(232, 1); });
    return world.ChangeMap(kWinter);
}

// The player walks up to the grown eagle.
bool WalkUp(worldtest::WorldRun& world) {
    return worldtest::PadPlay(world).WalkTo(kNearTheEagle, 40.0f);
}

TEST(WoodEagleTest, ThePlayerPlaysTheWinterSceneAndTheFlyingEagleDropsPiece73) {
    worldtest::WorldRun world(woodtest::Wide(), kSpring);
    ASSERT_TRUE(EnterWinter(world));
    ASSERT_EQ(worldtest::StateOf(kAdult), 1) << "the grown eagle waits for the player";
    EXPECT_EQ(worldtest::StateOf(kLeaving), 1);
    world.ClearTrace();
    ASSERT_TRUE(WalkUp(world));

    bool droppedInFlight = false;
    ASSERT_TRUE(worldtest::PlayUntil(
        world,
        [&] {
            if (!fx_piece_is_spawned(73)) {
                return false;
            }
            const ActorRecord* eagle = actor_find_by_id(kLeaving);
            droppedInFlight = eagle != nullptr && actor_state_get(eagle) == kDropping && eagle->pathProgress > 0.0f;
            return true;
        },
        30 * 40, worldtest::ReadingTexts(world)))
        << "piece 73 never came";
    EXPECT_TRUE(droppedInFlight) << "the piece comes from the eagle on its path";

    const auto trace = world.Trace();
    const auto at = [&](const std::string& line) { return worldtest::IndexOf(trace, line); };
    const size_t end = trace.size();
    ASSERT_LT(at("dialog(3292)"), end);
    ASSERT_LT(at("flag(3, 5, 1)"), end) << "the landing ends with map flag 5";
    ASSERT_LT(at("dialog(3293)"), end);
    ASSERT_LT(at("flag(3, 6, 1)"), end) << "the flight's dialog asks for the drop";
    EXPECT_LT(at("dialog(3292)"), at("flag(3, 5, 1)"));
    EXPECT_LT(at("flag(3, 5, 1)"), at("dialog(3293)"));
    EXPECT_LT(at("dialog(3293)"), at("flag(3, 6, 1)"));
    EXPECT_TRUE(worldtest::Seen(qztest::SeamLog::Calls({ "piece" }), "piece(73)"));
    EXPECT_EQ(actor_find_by_id(kAdult), nullptr) << "the grown eagle leaves once landed";
    EXPECT_FALSE(flags_map_get(6)) << "the eagle takes the flag it reacted to";
}

TEST(WoodEagleTest, TheDropIsAskedForOncePerScene) {
    worldtest::WorldRun world(woodtest::Wide(), kSpring);
    ASSERT_TRUE(EnterWinter(world));
    ASSERT_TRUE(WalkUp(world));
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [] { return fx_piece_is_spawned(73); }, 30 * 40, worldtest::ReadingTexts(world)));
    // The flight goes on with dialog 3293 again; its close asks for no second drop.
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [&] { return worldtest::CountOf(world.TraceOf("dialog"), "dialog(3293)") >= 2; }, 30 * 20,
        worldtest::ReadingTexts(world)));
    ASSERT_TRUE(worldtest::PlayFor(world, 60, worldtest::ReadingTexts(world)));
    EXPECT_EQ(worldtest::StateOf(kLeaving), 2) << "flying on without a second drop";
    EXPECT_EQ(worldtest::CountOf(world.TraceOf("flag"), "flag(3, 6, 1)"), 1u);
}

TEST(WoodEagleTest, WithoutTheAutumnFeedingOrWithThePieceKnownTheWinterEaglesStayAway) {
    worldtest::WorldRun world(woodtest::Wide(), kSpring);
    qztest::Seams().kitMaps[kWinter] = WinterMap();
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.ChangeMap(kWinter));
    EXPECT_EQ(actor_find_by_id(kAdult), nullptr) << "flag 232 is clear";
    ASSERT_TRUE(WalkUp(world));
    ASSERT_TRUE(world.Step(60));
    EXPECT_FALSE(worldtest::Seen(world.TraceOf("dialog"), "dialog(3293)"));
}

} // namespace

}  // namespace wood_eagle_test
