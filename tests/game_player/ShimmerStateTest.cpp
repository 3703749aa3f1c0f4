// The Shimmerguard (26 to 30) on the flat map: started from the crouch with C-right and
// held with Z, it uses one of item counter 16 at the start and one every two seconds
// the move has run after its start animation.
#include "PlayerMap.h"
#include "Seams.h"
#include "core2/actor/abilityprogress.h"
#include "core2/state/gamestate.h"
#include "core2/zv/appearance.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "support/GameLoopHarness.h"

#include <gtest/gtest.h>

#include <array>

namespace shimmer_state_test {

namespace {

constexpr int32_t kShieldAbility = 18;
const char* const kFadeBack = "music_main_fade_request(-1, 4000, 13)";

class ShimmerStateTest : public playertest::PlayerMapTest {
  protected:
    // Crouches with Z held and presses C-right with items in counter 16.
    void StartWithItems(int32_t items, bool pool = false) {
        if (pool) {
            qztest::WorldKitMap map = qztest::WorldKitMap::Flat();
            map.Node(playertest::EntryPoint(1, { 0, 0, 0 }));
            map.Water(1000, -2000, 2000, 2000, 140);
            Enter(map, 1);
        } else {
            EnterFlatMap();
        }
        Tick();
        ability_set_optional_event(kShieldAbility, 1, 0);
        gamestate_item_set(ITEM_GOLD_FEATHERS, items);
        HoldZ(true);
        movestate_set(7);
        Tick();
        qztest::Seams().faceButtons = std::array<int32_t, 6> { 0, 0, 0, 0, 0, 1 };
        Tick();
        qztest::Seams().faceButtons = std::array<int32_t, 6> {};
    }
    static void HoldZ(bool held) { playertest::ShoulderButtons() = std::array<int32_t, 3> { held ? 5 : 0, 0, 0 }; }
};

// Held for 6.1 s from the press: one item at the start, then one a little over 2.5 s
// and one a little over 4.5 s after it.
TEST_F(ShimmerStateTest, HoldingTheMoveForSixSecondsUsesThreeItems) {
    StartWithItems(10);
    ASSERT_EQ(movestate_current(), 26);
    EXPECT_EQ(gamestate_item_get(ITEM_GOLD_FEATHERS), 9);
    int usedAt[2] = { -1, -1 };
    for (int frame = 2; frame <= 183; frame++) {
        const int32_t before = gamestate_item_get(ITEM_GOLD_FEATHERS);
        Tick();
        const int32_t used = before - gamestate_item_get(ITEM_GOLD_FEATHERS);
        if (used == 1 && usedAt[0] < 0) {
            usedAt[0] = frame;
        } else if (used == 1) {
            usedAt[1] = frame;
        }
    }
    EXPECT_EQ(movestate_current(), 27);
    EXPECT_EQ(gamestate_item_get(ITEM_GOLD_FEATHERS), 7);
    // At 30 frames a second: 2.5 s is frame 75, 4.5 s frame 135.
    EXPECT_GT(usedAt[0], 75);
    EXPECT_LE(usedAt[0], 78);
    EXPECT_GT(usedAt[1], 135);
    EXPECT_LE(usedAt[1], 141);
}

// With one item the start uses it, and the first check finds none: the move ends in 30.
TEST_F(ShimmerStateTest, TheLastItemEndsTheMoveAtTheFirstCheck) {
    StartWithItems(1);
    ASSERT_EQ(movestate_current(), 26);
    EXPECT_EQ(gamestate_item_get(ITEM_GOLD_FEATHERS), 0);
    int frame = 1;
    while (movestate_current() != 30 && frame < 200) {
        Tick();
        frame++;
    }
    EXPECT_EQ(movestate_current(), 30);
    EXPECT_GT(frame, 75);
    EXPECT_LE(frame, 78);
}

// Letting Z go ends the move through 30, animation 34 played backward, into the stand;
// the appearance is put back.
TEST_F(ShimmerStateTest, ReleasingZEndsTheMove) {
    StartWithItems(10);
    for (int frame = 0; frame < 20; frame++) {
        Tick();
    }
    ASSERT_EQ(movestate_current(), 27);
    EXPECT_EQ(player_ripsy_upper_get(), 1);
    HoldZ(false);
    Tick();
    EXPECT_EQ(movestate_current(), 30);
    EXPECT_TRUE(player_anim_is(34));
    for (int frame = 0; frame < 30 && movestate_current() == 30; frame++) {
        Tick();
    }
    EXPECT_EQ(movestate_current(), 1);
    EXPECT_EQ(player_ripsy_upper_get(), 0);
    EXPECT_EQ(gamestate_item_get(ITEM_GOLD_FEATHERS), 9);
}

// Deep water (a pool beside the start) ends the move in 76, and leaving the group fades
// the main music back.
TEST_F(ShimmerStateTest, DeepWaterEndsTheMoveAndItsMusic) {
    qztest::Seams().logSounds = true;
    StartWithItems(10, true);
    for (int frame = 0; frame < 20; frame++) {
        Tick();
    }
    ASSERT_EQ(movestate_current(), 27);
    EXPECT_EQ(qztest::SeamLog::Count("music_track_play(37, 28000)"), 1u);
    EXPECT_EQ(qztest::SeamLog::Count(kFadeBack), 0u);
    const Vec3f pool = { 1500.0f, 0.0f, 0.0f };
    player_pos_set(&pool);
    for (int frame = 0; frame < 30 && movestate_current() == 27; frame++) {
        Tick();
    }
    EXPECT_EQ(movestate_current(), 76);
    EXPECT_EQ(qztest::SeamLog::Count(kFadeBack), 1u);
}

} // namespace

}  // namespace shimmer_state_test
