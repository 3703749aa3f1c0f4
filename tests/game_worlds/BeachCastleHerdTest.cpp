// The sandcastle's herd (map 10, actor 242) played by the pad. While the castle floor's
// puzzle is unsolved the herd sleeps: its filter refuses the player, so his rolls pass
// through a member. With the floor solved (its piece collected, so that the floor stands
// raised as the castle loads) the herd is awake: a roll stuns a member (its marker kind
// 221 becomes 222) and a roll at the stunned member defeats it.
#include "PadPlay.h"
#include "WorldRun.h"

#include "core2/actor/abilityprogress.h"
#include "core2/actor/markers.h"
#include "core2/hud/plinketscore.h"
#include "core2/jqc/letterfloor.h"
#include "core2/map/gsworld.h"
#include "core2/state/gameloop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

namespace beach_castle_herd_test {

namespace {

using worldtest::WorldRun;

constexpr int32_t kSandcastleMap = 10;
constexpr int32_t kFloorPiece = 16;
constexpr int32_t kMember = 242;
constexpr int32_t kAwakeKind = 221;
constexpr int32_t kStunnedKind = 222;

std::shared_ptr<qztest::WorldKitMap> Castle() {
    auto kit = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, 0 }));
    kit->Spawn(kMember, { 0, 0, -400 });
    return kit;
}

// Boots into the castle and loads it again with the floor's piece collected or not, as a
// save has it, every move learned with its first-use hint seen; false when the castle did
// not come back.
bool EnterCastle(WorldRun& world, bool floorSolved) {
    if (!world.Boot()) {
        return false;
    }
    world.game.OnGameThread([floorSolved] {
        puzzlepiece_set(kFloorPiece, floorSolved ? 1 : 0);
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
    ASSERT_TRUE(EnterCastle(world, false));
    ASSERT_FALSE(cheat_entry_is_active());
    worldtest::PadPlay pad(world);
    EXPECT_FALSE(pad.RollInto(MemberAt, [] { return MemberKind() != kAwakeKind; }));
    EXPECT_EQ(MemberKind(), kAwakeKind) << "a roll stunned or defeated a sleeping member";
}

TEST(CastleHerdTest, ARollStunsAMemberOfTheWokenHerdAndASecondDefeatsIt) {
    WorldRun world(Castle(), kSandcastleMap);
    ASSERT_TRUE(EnterCastle(world, true));
    ASSERT_TRUE(cheat_entry_is_active()) << "the floor stands unsolved (state " << cheat_entry_puzzle_state() << ")";
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(pad.RollInto(MemberAt, [] { return MemberKind() != kAwakeKind; }));
    ASSERT_EQ(MemberKind(), kStunnedKind);
    world.ClearTrace();
    ASSERT_TRUE(pad.RollInto(MemberAt, [] { return MemberKind() == -1; })) << "the stunned member stands";
    const auto spawns = world.TraceOf("spawn");
    EXPECT_TRUE(std::any_of(spawns.begin(), spawns.end(), [](const std::string& line) {
        return line.rfind("spawn(76,", 0) == 0;
    })) << "no burst where it stood";
}

} // namespace beach_castle_herd_test
