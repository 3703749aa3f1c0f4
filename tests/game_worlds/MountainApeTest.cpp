// The ape on the mountain, struck by the player's eggs: hits count only once the player
// has entered his arena, and the third counted hit defeats him; piece 10 comes nine
// frames after his defeat dialog closes. An orange he throws at a player outside his
// arena brings its text once. The orange tiles: the last one broken starts the camera script of its
// spawn node and pays piece 8 after 0.6 s.
#include "MountainWorld.h"
#include "PadPlay.h"

#include "core2/zm/mountain.h"
#include "core2/actor/abilityprogress.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/gc/dialog.h"
#include "core2/map/mapspecificflags.h"
#include "core2/state/gamestate.h"
#include "core2/zv/player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace mountain_ape_test {

namespace {

using mountaintest::kMountainMap;
using mountaintest::Logged;

constexpr int32_t kApeId = 8;
constexpr int32_t kArenaNode = 336;
constexpr int32_t kDefeated = 3;
constexpr int32_t kDefeat = 8;

constexpr int32_t kApeModel = 860;
constexpr int32_t kOrangeModel = 722;
constexpr int32_t kOrangeText = 2874;
constexpr int32_t kOrangeFlag = 8;

NodeProp ArenaNode(Vec3i at, int32_t radius) {
    NodeProp node = qztest::KitNode(6, kArenaNode, at, radius);
    node.flags |= NODEPROP_FLAG_ACTIVE;
    return node;
}

// The perch the ape throws back at, where the player enters facing the ape.
constexpr Vec3i kPerch = { -5011, 400, 5029 };

// Ground with the raised perch; the ape in his tree 400 ahead of the perch, level with
// it, his arena around arena. Both his model and his oranges' are drawn with the kit's
// model of radius 100.
std::shared_ptr<qztest::WorldKitMap> ApeMap(Vec3i arena) {
    auto kit = std::make_shared<qztest::WorldKitMap>(Vec3i { -7, -1, 3 }, Vec3i { -3, 1, 7 });
    kit->Floor(-7000.0f, 3000.0f, -3000.0f, 7000.0f, 0.0f);
    kit->Floor(-5300.0f, 4800.0f, -4700.0f, 5300.0f, static_cast<float>(kPerch.y));
    kit->Spawn(kApeId, { kPerch.x, kPerch.y, kPerch.z - 400 });
    kit->Draw(kApeModel);
    kit->Draw(kOrangeModel);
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

using worldtest::Seen;

// The player's moves learned and a full supply of eggs.
void Learned(worldtest::WorldRun& world) {
    world.game.OnGameThread([] {
        ability_learn_all();
        gamestate_item_set(ITEM_EGGS, 100);
    });
}

// Crouched, the player shoots eggs ahead for frames turns and reads every text away with
// A; a step toward the ape first turns him to face him. A struck ape owes the player on
// the perch as many throws back as he has hits before the next hit counts.
Defeat ShootFor(worldtest::WorldRun& world, int32_t frames) {
    const ActorRecord* ape = actor_find_by_id(kApeId);
    EXPECT_NE(ape, nullptr);
    if (ape == nullptr) {
        return {};
    }
    EXPECT_TRUE(worldtest::PadPlay(world).Face(ape->position));
    Defeat defeat;
    int32_t shot = 0;
    for (int32_t turn = 0; turn < frames && defeat.piece < 0; turn++) {
        if (dialog_is_open()) {
            world.game.deck->SetPad(0, turn % 6 < 2 ? PAD_BIT_A : 0);
        } else {
            world.game.deck->SetPad(0, PAD_BIT_Z | (shot++ % 20 < 3 ? PAD_BIT_C_UP : 0));
        }
        EXPECT_TRUE(world.Step());
        if (gamestate_item_get(ITEM_EGGS) < 10) {
            world.game.OnGameThread([] { gamestate_item_set(ITEM_EGGS, 100); });
        }
        // The log is read only once he lies defeated: reading it every frame would
        // cost the length of the log each time.
        ape = actor_find_by_id(kApeId);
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
    world.game.deck->SetPad(0, 0);
    return defeat;
}

TEST(MountainApeTest, EggsFromInsideHisArenaStrikeHimThreeTimesAndThePieceFollowsHisDialog) {
    worldtest::WorldRun world(ApeMap(kPerch), kMountainMap);
    ASSERT_TRUE(world.Boot());
    Learned(world);
    const Defeat defeat = ShootFor(world, 4000);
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

TEST(MountainApeTest, EggsFromOutsideHisArenaOnlyMakeHimFlinch) {
    worldtest::WorldRun world(ApeMap({ -3500, 0, 3500 }), kMountainMap);
    ASSERT_TRUE(world.Boot());
    Learned(world);
    const Defeat defeat = ShootFor(world, 900);
    EXPECT_LT(defeat.dialogClosed, 0);
    EXPECT_LT(defeat.piece, 0);
    EXPECT_FALSE(flags_map_get(10));
    EXPECT_TRUE(Seen(world.TraceOf("sound"), "sound(36)")) << "struck, he flinched";
    EXPECT_NE(actor_state_get(actor_find_by_id(kApeId)), kDefeat);
    const auto dialogs = world.TraceOf("dialog");
    EXPECT_FALSE(Seen(dialogs, "dialog(2873)"));
    EXPECT_FALSE(Seen(dialogs, "dialog(2872)"));
}

// Standing outside his arena within his reach, the player is hit by an orange thrown at him:
// its text opens and map flag 8 keeps it from opening again.
TEST(MountainApeTest, AnOrangeHittingThePlayerBringsItsTextOnce) {
    worldtest::WorldRun world(ApeMap({ -3500, 0, 3500 }), kMountainMap);
    ASSERT_TRUE(world.Boot());
    int32_t texts = 0;
    const auto hit = [] { return flags_map_get(kOrangeFlag) != 0; };
    ASSERT_TRUE(worldtest::PlayUntil(world, hit, 900, [&world](int32_t turn) {
        // The ape's greeting is read away; the orange's own text waits for the end.
        const bool reading = dialog_is_open() && dialog_current_id() != kOrangeText;
        world.game.deck->SetPad(0, reading && turn % 6 < 2 ? PAD_BIT_A : 0);
    })) << "no orange reached the player";
    EXPECT_TRUE(Seen(world.TraceOf("dialog"), "dialog(2874)"));
    ASSERT_TRUE(worldtest::PlayFor(world, 600, [&world](int32_t turn) {
        world.game.deck->SetPad(0, dialog_is_open() && turn % 6 < 2 ? PAD_BIT_A : 0);
    }));
    for (const std::string& line : world.TraceOf("dialog")) {
        texts += line == "dialog(2874)" ? 1 : 0;
    }
    EXPECT_EQ(texts, 1) << "later oranges bring no text";
}

} // namespace

}  // namespace mountain_ape_test
