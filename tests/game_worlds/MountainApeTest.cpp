// The ape on the mountain: hits count only once the player has entered his arena, and
// the third counted hit defeats him; piece 10 comes nine frames after his defeat
// dialog closes. The orange tiles: the last one broken starts the camera script of its
// spawn node and pays piece 8 after 0.6 s.
#include "MountainWorld.h"

#include "core2/zm/mountain.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/gc/dialog.h"
#include "core2/map/mapspecificflags.h"
#include "core2/zv/player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using mountaintest::kMountainMap;
using mountaintest::Logged;

constexpr int32_t kApeId = 8;
constexpr int32_t kArenaNode = 336;
constexpr int32_t kDefeated = 3;
constexpr int32_t kDefeat = 8;
// The perch the ape throws back at, where the player stands.
constexpr Vec3i kPerch = { -5011, 400, 5029 };

NodeProp ArenaNode(Vec3i at, int32_t radius) {
    NodeProp node = qztest::KitNode(6, kArenaNode, at, radius);
    node.flags |= NODEPROP_FLAG_ACTIVE;
    return node;
}

std::shared_ptr<qztest::WorldKitMap> ApeMap(Vec3i arena) {
    auto kit = std::make_shared<qztest::WorldKitMap>(Vec3i { -7, -1, 3 }, Vec3i { -3, 1, 7 });
    kit->Floor(-7000.0f, 3000.0f, -3000.0f, 7000.0f, 0.0f);
    kit->Floor(-5300.0f, 4800.0f, -4700.0f, 5300.0f, static_cast<float>(kPerch.y));
    kit->Spawn(kApeId, { kPerch.x, 0, kPerch.z - 700 });
    kit->Node(ArenaNode(arena, 300));
    kit->Node(qztest::KitEntryPoint(1, kPerch, 180));
    return kit;
}

// The turns at which the ape's defeat dialog closed (its close takes static camera 17)
// and piece 10 came, or -1.
struct Defeat {
    int32_t dialogClosed = -1;
    int32_t piece = -1;
};

bool Seen(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Hits the ape every frame for frames turns, as the player reads every dialog away.
Defeat HitFor(worldtest::WorldRun& world, int32_t frames) {
    Defeat defeat;
    for (int32_t turn = 0; turn < frames && defeat.piece < 0; turn++) {
        world.game.OnGameThread([] {
            if (dialog_is_open()) {
                dialog_close();
            }
            if (ActorRecord* ape = actor_find_by_id(kApeId)) {
                tamkoo_struck(ape->marker, player_marker_get(), 0);
            }
        });
        EXPECT_TRUE(world.Step());
        // The log is read only once he lies defeated: reading it every frame would
        // cost the length of the log each time.
        const ActorRecord* ape = actor_find_by_id(kApeId);
        if (ape == nullptr || actor_state_get(ape) != kDefeated) {
            continue;
        }
        const auto calls = qztest::SeamLog::Calls();
        if (defeat.dialogClosed < 0 && Seen(calls, "camera(17)")) {
            defeat.dialogClosed = turn;
        }
        if (defeat.piece < 0 && Seen(calls, "piece(10)")) {
            defeat.piece = turn;
        }
    }
    return defeat;
}

TEST(MountainApeTest, InsideHisArenaTheThirdCountedHitDefeatsHimAndThePieceFollowsHisDialog) {
    worldtest::WorldRun world(ApeMap(kPerch), kMountainMap);
    ASSERT_TRUE(world.Boot());
    const Defeat defeat = HitFor(world, 3000);
    EXPECT_TRUE(flags_map_get(10)) << "entering the arena is what lets hits count";
    const auto dialogs = world.TraceOf("dialog");
    EXPECT_TRUE(Seen(dialogs, "dialog(2871)"));
    EXPECT_TRUE(Seen(dialogs, "dialog(2873)")) << "the first counted hit";
    EXPECT_TRUE(Seen(dialogs, "dialog(2872)")) << "the defeat";
    EXPECT_TRUE(Seen(world.TraceOf("camera"), "camera(16)"));
    ASSERT_GE(defeat.dialogClosed, 0) << "the defeat dialog's close was not seen";
    ASSERT_GE(defeat.piece, 0) << "piece 10 never came";
    EXPECT_NEAR(defeat.piece - defeat.dialogClosed, 9, 1);
    EXPECT_EQ(actor_state_get(actor_find_by_id(kApeId)), kDefeated);
}

TEST(MountainApeTest, OutsideHisArenaHitsOnlyMakeHimFlinch) {
    worldtest::WorldRun world(ApeMap({ -3500, 0, 3500 }), kMountainMap);
    ASSERT_TRUE(world.Boot());
    const Defeat defeat = HitFor(world, 600);
    EXPECT_LT(defeat.dialogClosed, 0);
    EXPECT_LT(defeat.piece, 0);
    EXPECT_FALSE(flags_map_get(10));
    EXPECT_NE(actor_state_get(actor_find_by_id(kApeId)), kDefeat);
    const auto dialogs = world.TraceOf("dialog");
    EXPECT_EQ(std::find(dialogs.begin(), dialogs.end(), "dialog(2873)"), dialogs.end());
    EXPECT_EQ(std::find(dialogs.begin(), dialogs.end(), "dialog(2872)"), dialogs.end());
}

} // namespace
