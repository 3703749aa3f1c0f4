// The hub's note doors: a door opens for a player with enough notes who comes up to
// it, dissolving over 37 updates; a cheat flag or its own flag keeps it away at load;
// a teammate's opening dissolves it without setting the flag again.
#include "HubWorld.h"

#include "core2/actor/abilityprogress.h"
#include "core2/lair/lair.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "core2/zv/player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace hub_note_door_test {

namespace {

using hubtest::kHubMap;
using hubtest::kNoteDoorId;
using worldtest::Seen;

constexpr int32_t kNoteDoorAbility = 19;

// Door n stands 100 in front of where the player enters (off screen: the door's own
// point with a radius of 290 counts).
std::shared_ptr<qztest::WorldKitMap> WithDoor(int32_t n, Vec3i at = { 0, 0, -500 }) {
    auto kit = hubtest::Floor();
    kit->Node(hubtest::Numbered(kNoteDoorId, at, n));
    return kit;
}

struct NotesCase {
    int32_t notes;
    bool opens;
};

class HubNoteDoorNotesTest : public testing::TestWithParam<NotesCase> {};

TEST_P(HubNoteDoorNotesTest, DoorOneOpensWithFiftyNotesAndShowsNoHintBelow) {
    const NotesCase& c = GetParam();
    worldtest::WorldRun world(WithDoor(1), kHubMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    world.ClearTrace();
    world.game.OnGameThread([&c] {
        ability_set(kNoteDoorAbility, 1);
        gamestate_level_score_record(1, c.notes);
    });
    int32_t firstFade = -1;
    int32_t gone = -1;
    for (int32_t turn = 0; turn < 90 && gone < 0; turn++) {
        ASSERT_TRUE(world.Step());
        const auto doors = worldtest::LiveActors(kNoteDoorId);
        if (firstFade < 0 && (doors.empty() || doors[0]->local[3] != 255)) {
            firstFade = turn;
        }
        if (doors.empty()) {
            gone = turn;
        }
    }
    const auto flags = world.TraceOf("flag");
    EXPECT_EQ(Seen(flags, "flag(0, 58, 1)"), c.opens);
    EXPECT_TRUE(world.TraceOf("dialog").empty());
    if (!c.opens) {
        EXPECT_EQ(gone, -1);
        return;
    }
    ASSERT_GE(gone, 0);
    EXPECT_EQ(firstFade, 0) << "the player stands within 290 of the door";
    EXPECT_EQ(gone - firstFade, 36);
    EXPECT_TRUE(Seen(world.TraceOf("track"), "track(67)"));
    EXPECT_EQ(player_lock_kind_get(), 0) << "the door's lock is popped at its end";
}

INSTANTIATE_TEST_SUITE_P(Notes, HubNoteDoorNotesTest, testing::Values(NotesCase { 50, true }, NotesCase { 49, false }),
                         [](const testing::TestParamInfo<NotesCase>& info) {
                             return std::to_string(info.param.notes);
                         });

// Seen on screen, the door measures from the middle of its nodes 5 and 6 (the door's
// own point on a model without them) with 140: the player 200 away waits, off screen
// he would be near enough.
TEST(HubNoteDoorTest, OnScreenTheDoorOpensOnlyWithin140OfItsNodes) {
    auto kit = WithDoor(1, { 0, 0, -400 });
    kit->Draw(1169);
    worldtest::WorldRun world(kit, kHubMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    world.game.OnGameThread([] {
        ability_set(kNoteDoorAbility, 1);
        gamestate_level_score_record(1, 50);
    });
    ASSERT_TRUE(world.Step(30));
    const auto doors = worldtest::LiveActors(kNoteDoorId);
    ASSERT_EQ(doors.size(), 1u);
    ASSERT_NE(doors[0]->marker->kindWord & MARKER_SEEN, 0u) << "the door is not on screen";
    EXPECT_EQ(doors[0]->local[3], 255u);
}

// Door 2 short of notes shows its hint once the player is within 290 of it.
TEST(HubNoteDoorTest, ALaterDoorShortOfNotesShowsItsHint) {
    worldtest::WorldRun world(WithDoor(2), kHubMap);
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] {
        ability_set(kNoteDoorAbility, 1);
        gamestate_level_score_record(1, 179);
    });
    ASSERT_TRUE(world.Step(30));
    EXPECT_EQ(worldtest::LiveActors(kNoteDoorId).size(), 1u);
    EXPECT_TRUE(flags_global_get(176));
}

TEST(HubNoteDoorTest, TheCheatFlagOfDoorFourRemovesItAtLoadWithoutItsFlag) {
    worldtest::WorldRun world(hubtest::Floor(), kHubMap);
    qztest::Seams().kitMaps[106] = WithDoor(4);
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] { flags_global_set(104, 1); });
    ASSERT_TRUE(world.Step());
    world.ClearTrace();
    ASSERT_TRUE(world.ChangeMap(106));
    ASSERT_TRUE(world.Step(3));
    EXPECT_TRUE(worldtest::LiveActors(kNoteDoorId).empty());
    EXPECT_FALSE(flags_progress_get(61));
    for (const std::string& line : world.TraceOf("flag")) {
        EXPECT_EQ(line.find("flag(0, 61"), std::string::npos) << line;
    }
    world.game.OnGameThread([] { flags_global_set(104, 0); });
}

// A teammate opened door 3: far from the player and without notes it dissolves, the
// player keeps his freedom and the flag the teammate set is not set again.
TEST(HubNoteDoorTest, ATeammatesOpeningDissolvesTheDoorWithoutSettingItsFlag) {
    worldtest::WorldRun world(WithDoor(3, { 1500, 0, 1500 }), kHubMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    ASSERT_EQ(worldtest::LiveActors(kNoteDoorId).size(), 1u);
    world.ClearTrace();
    world.game.OnGameThread([] { hub_open_door_by_flag(60); });
    int32_t gone = -1;
    for (int32_t turn = 0; turn < 60 && gone < 0; turn++) {
        ASSERT_TRUE(world.Step());
        EXPECT_EQ(player_lock_kind_get(), 0);
        if (worldtest::LiveActors(kNoteDoorId).empty()) {
            gone = turn;
        }
    }
    // 255 falls by 7 for 36 updates to 3, then to 0 on the 37th.
    EXPECT_EQ(gone, 36);
    EXPECT_FALSE(Seen(world.TraceOf("flag"), "flag(0, 60, 1)"));
    EXPECT_TRUE(Seen(world.TraceOf("track"), "track(67)"));
}

} // namespace

}  // namespace hub_note_door_test
