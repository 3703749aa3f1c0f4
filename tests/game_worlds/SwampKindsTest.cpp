// The swamp's kinds: the twenty-nine kinds the world files at its map starts, in
// order, and the numbered-object markers each map start forgets.
#include "FiledKinds.h"
#include "SwampWorld.h"

#include "core2/actor/spawnable.h"
#include "core2/zv/player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace swamp_kinds_test {

namespace {

using swamptest::kContestMap;
using swamptest::kSwampMap;

// Each call builds a new kit, so the two maps in the last test do not share one. Entry point 1 is
// the lone node, so no actor is placed through the kit itself.
std::shared_ptr<qztest::WorldKitMap> Flat() {
    auto kit = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, 0 }, 0));
    return kit;
}

// {marker kind, actor id, initial state, spawn flags}, in filing order.
const std::vector<std::array<uint32_t, 4>> kRows = {
    { 252, 506, 1, 0x88 },       { 193, 307, 0, 0x20108A1 },  { 110, 91, 1, 0x400 },       { 214, 237, 1, 0x400 },
    { 215, 238, 1, 0x400 },      { 216, 239, 1, 0x400 },      { 217, 240, 1, 0x400 },      { 213, 12, 1, 0x0 },
    { 108, 232, 1, 0x4000548 },  { 109, 233, 1, 0x400042C },  { 109, 234, 1, 0x400042C },  { 109, 235, 1, 0x400042C },
    { 109, 236, 1, 0x400042C },  { 196, 310, 0, 0x81 },       { 197, 311, 0, 0x20108A1 },  { 198, 312, 0, 0x0 },
    { 199, 313, 0, 0x880 },      { 200, 314, 0, 0x9A2 },      { 410, 634, 0, 0x888 },      { 411, 635, 0, 0x9A8 },
    { 412, 636, 0, 0x9A8 },      { 413, 637, 0, 0x9A8 },      { 414, 638, 0, 0x9A8 },      { 415, 639, 0, 0x9A8 },
    { 416, 640, 0, 0x9A8 },      { 218, 241, 1, 0x4000 },     { 220, 246, 1, 0x580 },      { 245, 334, 1, 0x8 },
    { 253, 507, 1, 0x8 },
};

TEST(SwampKindsTest, TheTwentyNineKindsAreFiledInOrderAtEveryMapStartOfTheWorld) {
    worldtest::WorldRun world(Flat(), kSwampMap);
    ASSERT_TRUE(world.Boot());
    const auto filed = worldtest::FiledKinds();
    // The search runs backwards because the filed list may hold more than one row for actor 506;
    // the last one opens the latest filing.
    const auto first = std::find_if(filed.rbegin(), filed.rend(), [](const auto& row) { return row[1] == 506; });
    ASSERT_NE(first, filed.rend());
    // Turns the reverse position into a forward index. With 40 rows and the last 506 at index 11,
    // the reverse distance is 28 and 40 - 1 - 28 gives 11.
    const auto start = filed.size() - 1 - static_cast<size_t>(first - filed.rbegin());
    // Keeps filed[start + n] within the list in the loop below. Rows filed after the twenty-nine
    // are allowed and not compared.
    ASSERT_GE(filed.size() - start, kRows.size());
    for (size_t n = 0; n < kRows.size(); n++) {
        EXPECT_EQ(filed[start + n], kRows[n]) << "row " << n + 1;
    }
}

TEST(SwampKindsTest, ActorSixThreeSevenIsTheSingerOfMarkerKindFourThirteen) {
    worldtest::WorldRun world(Flat(), kSwampMap);
    ASSERT_TRUE(world.Boot());
    const ActorDescriptor* singer = nullptr;
    uint32_t flags = 0;
    // Starts as true, and singer as null, so that the checks fail if the job below never runs.
    bool strangerSpawned = true;
    world.game.OnGameThread([&] {
        const Vec3i at = { 900, 0, 900 };
        if (ActorRecord* actor = spawnable_spawn(637, &at, 0)) {
            // The descriptor and flags are taken out here, so the checks after the next step do
            // not touch the actor record again.
            singer = actor->descriptor;
            flags = actor->spawnFlags;
        }
        strangerSpawned = spawnable_spawn(652, &at, 0) != nullptr;
    });
    ASSERT_TRUE(world.Step());
    ASSERT_NE(singer, nullptr);
    EXPECT_EQ(singer->markerKind, 413);
    EXPECT_EQ(singer->modelId, 1017);
    EXPECT_EQ(singer->update, choir_singer_update);
    // The spawn passes 0 as its last argument, yet the actor carries the flags of its row in
    // kRows, { 413, 637, 0, 0x9A8 }.
    EXPECT_EQ(flags, 0x9A8u);
    EXPECT_FALSE(strangerSpawned) << "a kind of another world spawns nothing here";
}

TEST(SwampKindsTest, EveryMapStartForgetsTheNumberedObjects) {
    worldtest::WorldRun world(Flat(), kSwampMap);
    qztest::Seams().kitMaps[kContestMap] = Flat();
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] {
        for (int32_t n = 0; n < OVERLAY7_NUMBERED_OBJECTS; n++) {
            // Any marker that is not null will do; the player's is at hand, and all the slots may
            // hold the same one.
            overlay7_numbered_marker_set(n, player_marker_get());
        }
    });
    ASSERT_TRUE(world.Step());
    // Shows that the markers really were stored and outlived a frame. Without this, the null
    // checks after the map change would also pass if nothing had ever been set.
    EXPECT_NE(overlay7_numbered_marker_get(4), nullptr);
    ASSERT_TRUE(world.ChangeMap(kContestMap));
    for (int32_t n = 0; n < OVERLAY7_NUMBERED_OBJECTS; n++) {
        EXPECT_EQ(overlay7_numbered_marker_get(n), nullptr) << n;
    }
}

} // namespace

}  // namespace swamp_kinds_test
