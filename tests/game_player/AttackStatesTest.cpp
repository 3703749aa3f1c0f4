// The rush (19), the mid-air peck (17) and the egg shots (9, 10) on the flat map.
#include "PlayerMap.h"
#include "Seams.h"
#include "core2/actor/abilityprogress.h"
#include "core2/state/gamestate.h"
#include "core2/zv/movestate.h"
#include "core2/zv/movestate_queries.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "support/GameLoopHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace attack_states_test {

namespace {

constexpr int32_t kEggAbility = 6;

class AttackStatesTest : public playertest::PlayerMapTest {
  protected:
    void EnterFlat() {
        EnterFlatMap();
        Tick();
    }
    static void Face(int32_t index, int32_t frames) {
        std::array<int32_t, 6> buttons = {};
        buttons[static_cast<size_t>(index)] = frames;
        qztest::Seams().faceButtons = buttons;
    }
    static void NoFace() { qztest::Seams().faceButtons = std::array<int32_t, 6> {}; }

    // The rush's target speed on each frame, with B held through it or let go at once.
    std::vector<float> RushSpeeds(bool held) {
        EnterFlat();
        Face(1, 5);
        movestate_set(19);
        if (!held) {
            NoFace();
        }
        std::vector<float> speeds;
        for (int frame = 0; frame < 120 && movestate_current() == 19; frame++) {
            Tick();
            speeds.push_back(player_target_speed_get());
        }
        return speeds;
    }
};

size_t FramesAt(const std::vector<float>& speeds, float speed) {
    return static_cast<size_t>(std::count(speeds.begin(), speeds.end(), speed));
}

// B held through the wind-up gives the 850 rush, which keeps its speed 0.1 s past the
// dash; let go, the 500 rush slows by 80 a frame as soon as the dash ends.
TEST_F(AttackStatesTest, HoldingBThroughTheWindUpChargesTheRush) {
    const std::vector<float> charged = RushSpeeds(true);
    EXPECT_FLOAT_EQ(*std::max_element(charged.begin(), charged.end()), 850.0f);
    EXPECT_EQ(FramesAt(charged, 770.0f), 1u);
}

TEST_F(AttackStatesTest, LettingBGoGivesThePlainRush) {
    const std::vector<float> plain = RushSpeeds(false);
    ASSERT_FALSE(plain.empty());
    EXPECT_FLOAT_EQ(*std::max_element(plain.begin(), plain.end()), 500.0f);
    const auto last = std::find(plain.rbegin(), plain.rend(), 500.0f);
    ASSERT_NE(last, plain.rend());
    ASSERT_NE(last, plain.rbegin());
    EXPECT_FLOAT_EQ(*(last - 1), 420.0f);
    EXPECT_EQ(movestate_current(), 32);
}

// The rush hits from the dash on, as attack kind 2, and stops hitting when it ends.
TEST_F(AttackStatesTest, TheRushHitsFromTheDashOn) {
    EnterFlat();
    Face(1, 5);
    movestate_set(19);
    EXPECT_FALSE(rush_hit_active());
    bool hit = false;
    for (int frame = 0; frame < 40 && movestate_current() == 19; frame++) {
        Tick();
        hit = hit || rush_hit_active();
        if (rush_hit_active()) {
            EXPECT_EQ(player_attack_kind(nullptr), 2);
        }
    }
    EXPECT_TRUE(hit);
    movestate_set(1);
    EXPECT_FALSE(rush_hit_active());
}

// Two more presses of C-up during the shot fire three eggs; a fourth press is ignored.
TEST_F(AttackStatesTest, PressesDuringTheShotFireUpToThreeEggs) {
    EnterFlat();
    ability_set_optional_event(kEggAbility, 1, 0);
    gamestate_item_set(ITEM_EGGS, 10);
    movestate_set(9);
    for (int frame = 0; frame < 90 && movestate_current() == 9; frame++) {
        if (frame == 2 || frame == 4 || frame == 6) {
            Face(4, 1);
        } else {
            NoFace();
        }
        Tick();
    }
    EXPECT_EQ(movestate_current(), 1);
    EXPECT_EQ(gamestate_item_get(ITEM_EGGS), 7);
}

// With no eggs the backward shot still plays its animation but fires nothing.
TEST_F(AttackStatesTest, WithoutEggsTheShotFiresNothing) {
    EnterFlat();
    ability_set_optional_event(kEggAbility, 1, 0);
    gamestate_item_set(ITEM_EGGS, 0);
    movestate_set(10);
    EXPECT_TRUE(player_anim_is(43));
    qztest::SeamLog::Clear();
    for (int frame = 0; frame < 90 && movestate_current() == 10; frame++) {
        Face(3, frame == 3 ? 1 : 0);
        Tick();
    }
    EXPECT_EQ(movestate_current(), 1);
    EXPECT_EQ(gamestate_item_get(ITEM_EGGS), 0);
    EXPECT_TRUE(qztest::SeamLog::Calls({ "sfx_play_id_pitch_volume_no_water" }).empty());
}

// A peck begun from the trot jump keeps a tenth of the walk speed the stick asks for.
TEST_F(AttackStatesTest, APeckFromTheTrotJumpKeepsATenthOfTheSpeed) {
    EnterFlat();
    player_pos_y_set(600.0f);
    qztest::Seams().stick = std::array<float, 2> { 0.0f, 1.0f };
    movestate_set(8);
    movestate_set(17);
    Tick();
    ASSERT_EQ(movestate_current(), 17);
    EXPECT_TRUE(peck_active());
    EXPECT_FLOAT_EQ(player_target_speed_get(), 50.0f);
    movestate_set(47);
    EXPECT_FALSE(peck_active());
}

} // namespace

}  // namespace attack_states_test
