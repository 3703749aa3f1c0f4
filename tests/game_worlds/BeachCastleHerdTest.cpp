// The sandcastle's herd (map 10, actor 242) played by the pad. While the castle floor's
// puzzle is unsolved the herd sleeps: its filter refuses the player, so his rolls pass
// through a member. Once the player has pounded out the floor's word in the game's own
// letters, the herd wakes in that same visit: a roll stuns a member (its marker kind
// 221 becomes 222) and a roll at the stunned member defeats it.
#include "LetterFloorTiles.h"
#include "PadPlay.h"
#include "WorldRun.h"

#include "core2/actor/abilityprogress.h"
#include "core2/actor/markers.h"
#include "core2/hud/plinketscore.h"
#include "core2/jqc/letterfloor.h"
#include "core2/level/levelspecificflags.h"
#include "core2/map/gsworld.h"
#include "core2/state/gameloop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace beach_castle_herd_test {

namespace {

using worldtest::WorldRun;

constexpr int32_t kSandcastleMap = 10;
constexpr int32_t kFloorPiece = 16;
// Level flag the beach's egg receiver sets when it opens the way into the castle.
constexpr int32_t kCastleEntered = 2;
constexpr int32_t kMember = 242;
constexpr int32_t kAwakeKind = 221;
constexpr int32_t kStunnedKind = 222;

std::shared_ptr<qztest::WorldKitMap> Castle() {
    auto kit = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    worldtest::LayLetterTiles(*kit);
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, 1800 }));
    kit->Spawn(kMember, { 0, 0, 1000 });
    return kit;
}

// Boots and walks into the castle as a save that has opened its way and never solved
// its floor has it, with the game's own letters, every move learned with its first-use
// hint seen; false when the castle did not come back with its member.
bool EnterCastle(WorldRun& world) {
    if (!world.Boot()) {
        return false;
    }
    world.game.OnGameThread([] {
        cheat_entry_text_set(nullptr);
        puzzlepiece_set(kFloorPiece, 0);
        flags_level_set(kCastleEntered, 1);
        ability_learn_all();
        ability_hints_show_all();
        gameloop_map_change_request(kSandcastleMap, 1, 0);
    });
    return world.Step(40) && map_current_id() == kSandcastleMap && worldtest::LiveActors(kMember).size() == 1;
}

std::optional<Vec3f> MemberAt() {
    const auto live = worldtest::LiveActors(kMember);
    return live.empty() ? std::nullopt : std::optional<Vec3f>(live[0]->position);
}

// The member's marker kind; -1 once it is gone.
int32_t MemberKind() {
    const auto live = worldtest::LiveActors(kMember);
    return live.empty() ? -1 : marker_kind_get(live[0]->marker);
}

} // namespace

TEST(CastleHerdTest, RollsPassThroughAMemberOfTheSleepingHerd) {
    WorldRun world(Castle(), kSandcastleMap);
    ASSERT_TRUE(EnterCastle(world));
    ASSERT_FALSE(cheat_entry_is_active());
    worldtest::PadPlay pad(world);
    EXPECT_FALSE(pad.RollInto(MemberAt, [] { return MemberKind() != kAwakeKind; }));
    EXPECT_EQ(MemberKind(), kAwakeKind) << "a roll stunned or defeated a sleeping member";
}

// The floor's word pounded tile by tile, each from the gap beside it, then the herd
// rolled into before the castle is left.
TEST(CastleHerdTest, PoundingTheFloorsWordWakesTheHerdForTheRollsOfTheSameVisit) {
    WorldRun world(Castle(), kSandcastleMap);
    ASSERT_TRUE(EnterCastle(world));
    ASSERT_EQ(cheat_entry_puzzle_state(), LETTER_PUZZLE_UNSOLVED);
    const std::vector<int32_t> tiles =
        worldtest::TilesSpelling(cheat_entry_default_text()->puzzleWords[0], *cheat_entry_default_text());
    ASSERT_FALSE(tiles.empty()) << "the puzzle word cannot be spelled on the floor's tiles";

    worldtest::PadPlay pad(world);
    for (const int32_t tile : tiles) {
        SCOPED_TRACE(tile);
        ASSERT_FALSE(cheat_entry_is_active()) << "the floor rose before its word was spelled";
        const Vec3f centre = worldtest::LetterTileCentre(tile);
        ASSERT_TRUE(pad.WalkTo({ centre.x, 0.0f, centre.z + 250.0f }, 25.0f));
        ASSERT_TRUE(pad.Idle(4));
        ASSERT_TRUE(pad.PoundOnto(centre));
        ASSERT_TRUE(pad.Idle(4));
    }
    ASSERT_TRUE(cheat_entry_is_active()) << "the floor stands unsolved (state " << cheat_entry_puzzle_state() << ")";
    ASSERT_FALSE(puzzlepiece_is_collected(kFloorPiece));

    ASSERT_TRUE(pad.RollInto(MemberAt, [] { return MemberKind() != kAwakeKind; })) << "the woken herd's member stands";
    ASSERT_EQ(MemberKind(), kStunnedKind);
    world.ClearTrace();
    ASSERT_TRUE(pad.RollInto(MemberAt, [] { return MemberKind() == -1; })) << "the stunned member stands";
    const auto spawns = world.TraceOf("spawn");
    EXPECT_TRUE(std::any_of(spawns.begin(), spawns.end(), [](const std::string& line) {
        return line.rfind("spawn(76,", 0) == 0;
    })) << "no burst where it stood";
    EXPECT_EQ(map_current_id(), kSandcastleMap) << "the visit ended";
}

} // namespace beach_castle_herd_test
