// Known hacks' kind patches in the running game: a hack registered before the boot
// makes the mansion's kinds with its own marker kinds and updates.
#include "MansionWorld.h"

#include "core1/joy.h"
#include "core2/actor/markers.h"
#include "core2/ch/touchtable.h"
#include "core2/zv/appearance.h"
#include "port/Romhack/HackRegistrations.h"
#include "port/Romhack/HackShared.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace hack_kinds_test {

namespace {

using mansiontest::kMansionMap;

// The kit's flat mansion map with the actors spawned around the player's entrance.
std::shared_ptr<qztest::WorldKitMap> MansionWith(std::initializer_list<int32_t> actorIds) {
    auto kit = mansiontest::Flat();
    int32_t x = -600;
    for (const int32_t id : actorIds) {
        kit->Spawn(id, { x, 0, 900 });
        x += 400;
    }
    return kit;
}

int32_t MarkerKindOf(int32_t actorId) {
    const ActorRecord* actor = actor_find_by_id(actorId);
    return actor != nullptr ? marker_kind_get(actor->marker) : -1;
}

TEST(HackKindsTest, TickmarrowsSecretItemPropIsMadeWithMarkerKind84) {
    worldtest::WorldRun world(MansionWith({ 401, 745 }), kMansionMap);
    Tickmarrow_Register();
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    int32_t patched = -1;
    int32_t other = -1;
    world.game.OnGameThread([&] {
        patched = MarkerKindOf(401);
        other = MarkerKindOf(745);
    });
    EXPECT_EQ(patched, 84);
    EXPECT_EQ(other, 498);
    HackShared_Reset();
}

TEST(HackKindsTest, YorewicksKindsWriteTheirTouchWordsAsTheyUpdate) {
    worldtest::WorldRun world(MansionWith({ 267, 745 }), kMansionMap);
    Yorewick64_Register();
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    uint16_t minionWord = 0;
    uint16_t givenWord = 0;
    world.game.OnGameThread([&] {
        const TouchInteraction* minion = actor_touch_row(497);
        minionWord = minion != nullptr ? minion->cell[TOUCH_TABLE_COLUMNS - 1] : 0;
        const TouchInteraction* given = actor_touch_row(154);
        givenWord = given != nullptr ? given->common : 0;
    });
    EXPECT_EQ(minionWord, 0x7000);
    EXPECT_EQ(givenWord, 2052);
    HackShared_Reset();
}

// The highest the player rises while A is held for the frames.
float HighestWhileHoldingA(worldtest::WorldRun& world, int frames) {
    float highest = -1e9f;
    for (int i = 0; i < frames; i++) {
        world.game.deck->SetPad(0, PAD_BIT_A);
        EXPECT_TRUE(world.Step());
        world.game.OnGameThread([&] {
            Vec3f at;
            player_pos_get(&at);
            highest = std::max(highest, at.y);
        });
    }
    world.game.deck->SetPad(0, 0);
    return highest;
}

TEST(HackKindsTest, BrindlemoorsTurbosKeepThePlayerRisingWhileAIsHeld) {
    worldtest::WorldRun world(MansionWith({ 267 }), kMansionMap);
    Brindlemoor_Register();
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(10));
    const float jump = HighestWhileHoldingA(world, 90);
    ASSERT_TRUE(world.Step(90));
    world.game.OnGameThread([] { player_ripsy_turbos_set(1); });
    const float boosted = HighestWhileHoldingA(world, 90);
    // About 440 a second for a second and a half: far above a plain jump.
    EXPECT_GT(boosted, jump + 300.0f) << jump;
    HackShared_Reset();
}

} // namespace

}  // namespace hack_kinds_test
