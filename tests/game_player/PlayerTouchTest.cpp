// The player's marker in the running game: its sweeps touch a Plinket actor and a
// flight pad prop of a world-kit map.
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actors.h"
#include "core2/state/gamestate.h"
#include "core2/nc/camera_dynamic.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playermodule.h"
#include "support/GameLoopHarness.h"
#include "support/WorldKit.h"

#include <gtest/gtest.h>

#include <atomic>

namespace player_touch_test {

namespace {

constexpr int32_t kPlinketKind = 1001;
constexpr int32_t kPlinketMarkerKind = 82;
constexpr int32_t kPiecesRefused = 14;
constexpr int32_t kFlightPadProp = 744 - 721;

// Drawn as a model (of the ids the sweeps test; the seams answer an empty one).
constexpr int32_t kPlinketModel = 900;

const ActorDescriptor kPlinketDescriptor = {
    kPlinketMarkerKind, kPlinketKind, kPlinketModel, 1, nullptr, nullptr, nullptr, nullptr, 0, 0, 0.0f, 0
};

std::atomic<int> sPieceInterrupts;

void RefusePieces() {
    if (movestate_interrupt_id() == 9) {
        sPieceInterrupts++;
        movestate_interrupt_result_set(MOVESTATE_REFUSED);
    }
}

// The player in play at point, in a state that refuses interrupt 9, with the camera
// behind it: the touch points follow the model's nodes only while the model is drawn.
void PlacePlayer(const Vec3f& point) {
    player_pos_and_prev_set(&point);
    player_visible_set();
    camera_place_behind_player();
    movestate_interrupt_fn_set(movestate_current(), RefusePieces);
}

TEST(PlayerTouchTest, APlinketTouchedWhileTheStateRefusesItsInterruptStillCounts) {
    qztest::GameLoopHarness game;
    qztest::Seams().kitMaps[31] = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    qztest::Seams().extraKinds = { { &kPlinketDescriptor, actor_new, 0 } };
    sPieceInterrupts = 0;
    game.Boot();
    game.OnGameThread([] {
        gamestate_item_set(kPiecesRefused, 0);
        PlacePlayer({ 100.0f, 0.0f, 100.0f });
        const Vec3f at = { 100.0f, 40.0f, 110.0f };
        actor_spawn_at(kPlinketKind, &at, 0);
    });
    ASSERT_TRUE(game.RunTurns(3));
    int32_t refused = -1;
    int32_t left = -1;
    game.OnGameThread([&] {
        refused = gamestate_item_get(kPiecesRefused);
        left = actor_count_by_id(kPlinketKind);
    });
    ASSERT_TRUE(game.RunTurns(1));
    EXPECT_EQ(sPieceInterrupts.load(), 1);
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(left, 0);
}

TEST(PlayerTouchTest, AFlightPadSetsItsFlagOnlyWhileTouched) {
    qztest::GameLoopHarness game;
    auto map = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    map->Prop(qztest::KitModelProp(kFlightPadProp, { 100, 0, 100 }));
    qztest::Seams().kitMaps[31] = map;
    game.Boot();
    game.OnGameThread([] { PlacePlayer({ 100.0f, 0.0f, 100.0f }); });
    ASSERT_TRUE(game.RunTurns(2));
    bool onPad = false;
    game.OnGameThread([&] {
        onPad = player_flag_test(1);
        PlacePlayer({ 900.0f, 0.0f, 900.0f });
    });
    ASSERT_TRUE(game.RunTurns(2));
    bool away = true;
    game.OnGameThread([&] { away = player_flag_test(1); });
    ASSERT_TRUE(game.RunTurns(1));
    EXPECT_TRUE(onPad);
    EXPECT_FALSE(away);
}

// Collectibles the player's own reactions take: the item counter each raises, and the
// actor leaves.
struct CollectCase {
    int16_t markerKind;
    int32_t item;
};

class PlayerCollectTest : public testing::TestWithParam<CollectCase> {};

TEST_P(PlayerCollectTest, ATouchedCollectibleCountsAndLeaves) {
    static ActorDescriptor descriptor;
    descriptor = kPlinketDescriptor;
    descriptor.markerKind = GetParam().markerKind;
    qztest::GameLoopHarness game;
    qztest::Seams().kitMaps[31] = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    qztest::Seams().extraKinds = { { &descriptor, actor_new, 0 } };
    game.Boot();
    int32_t before = -1;
    game.OnGameThread([&] {
        gamestate_item_set(GetParam().item, 0);
        before = gamestate_item_get(GetParam().item);
        PlacePlayer({ 100.0f, 0.0f, 100.0f });
        const Vec3f at = { 100.0f, 40.0f, 110.0f };
        actor_spawn_at(kPlinketKind, &at, 0);
    });
    ASSERT_TRUE(game.RunTurns(3));
    int32_t after = -1;
    int32_t left = -1;
    game.OnGameThread([&] {
        after = gamestate_item_get(GetParam().item);
        left = actor_count_by_id(kPlinketKind);
    });
    ASSERT_TRUE(game.RunTurns(1));
    EXPECT_EQ(after, before + 1);
    EXPECT_EQ(left, 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlayerCollectTest,
                         testing::Values(CollectCase { 95, 12 }, CollectCase { 97, 22 }, CollectCase { 85, 20 }));

} // namespace

}  // namespace player_touch_test
