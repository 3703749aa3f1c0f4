// What the player answers the rest of the game: the floor under it, the ground that
// carries it, whether it stands on a floor, the dive refused in harmful water, the
// camera's near pull and its C-up check, and the map's loop sound restarted.
#include "PlayerMap.h"
#include "PlayerWorld.h"
#include "Seams.h"
#include "core2/actor/abilityprogress.h"
#include "core2/zv/hazard.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "core2/zv/playermodel.h"
#include "core2/zv/playerpredicates.h"
#include "core2/zv/playersound.h"
#include "support/GameLoopHarness.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace player_answers_test {

namespace {

using playertest::PlayerMapTest;
using playertest::PlayerWorldTest;
using qztest::SeamLog;
using qztest::WorldKitMap;

constexpr float kFloor = 200.0f;
constexpr int32_t kDiveAbility = 15;
constexpr int32_t kTrotAbility = 16;
// A floor whose flags name surface kind 3 (value 5 in bits 8 to 12 with bit 31 set):
// the ground probe's contact status 4 on it.
constexpr uint32_t kKindThreeFloor = 0x80000500u;

class PlayerGroundAnswersTest : public PlayerWorldTest {
  protected:
    void LoadRaisedFloor() {
        WorldKitMap map({ -2, -2, -2 }, { 1, 1, 1 });
        map.Floor(-2000, -2000, 2000, 2000, kFloor);
        Load(std::move(map));
    }
    void Stand(const Vec3f& at) {
        Place(at);
        player_ground_mode_set(GROUND_MODE_FALL);
        player_velocity_y_set(-10.0f);
        Frame();
        player_water_update();
    }
};

TEST_F(PlayerGroundAnswersTest, TheFloorHeightIsTheProbesFloorUnderThePlayerOnItAndAboveIt) {
    LoadRaisedFloor();
    Stand({ 0, kFloor, 0 });
    EXPECT_FLOAT_EQ(player_floor_height_get(), kFloor);
    Stand({ 300, kFloor + 500, 300 });
    EXPECT_GT(Position().y, kFloor + 400);
    EXPECT_FLOAT_EQ(player_floor_height_get(), kFloor);
}

// The contact word is 1 on a floor and 0 in the air; standing on ground is the word
// unless the player sinks (the probe's floor byte with a downward speed).
TEST_F(PlayerGroundAnswersTest, TheContactWordIsSetOnlyWhileTheProbeHasThePlayerOnAFloor) {
    LoadRaisedFloor();
    uint32_t word = 7;
    Stand({ 0, kFloor, 0 });
    player_wall_info_get(&word);
    EXPECT_EQ(word, 1u);
    EXPECT_FALSE(player_on_ground());
    player_velocity_y_set(0.0f);
    EXPECT_TRUE(player_on_ground());
    Stand({ 0, kFloor + 500, 0 });
    player_wall_info_get(&word);
    EXPECT_EQ(word, 0u);
    EXPECT_FALSE(player_on_ground());
}

TEST_F(PlayerGroundAnswersTest, TheCarryingGroundIsOfKindFourOnAFloorOfSurfaceKindThree) {
    struct Case {
        uint32_t flags;
        bool kindFour;
    };
    for (const Case& c : { Case { kKindThreeFloor, true }, Case { qztest::kWorldKitSolid, false } }) {
        WorldKitMap map({ -2, -2, -2 }, { 1, 1, 1 });
        map.Floor(-2000, -2000, 2000, 2000, 0, c.flags);
        Load(std::move(map));
        Stand({ 0, 0, 0 });
        EXPECT_EQ(player_is_carry_kind(4), c.kindFour) << c.flags;
        EXPECT_EQ(player_state_bit4(), c.kindFour) << c.flags;
        EXPECT_EQ(player_is_carry_kind(2), !c.kindFour) << c.flags;
    }
}

// Deep water allows the dive, except where the map's water hurts (map 39 under its
// surface): there the player may not dive.
TEST_F(PlayerGroundAnswersTest, TheDiveIsRefusedWhereTheMapsWaterHurts) {
    ability_set_optional_event(kDiveAbility, 1, 0);
    struct Case {
        int32_t map;
        bool hurts;
    };
    for (const Case& c : { Case { 39, true }, Case { 31, false } }) {
        WorldKitMap map({ -2, -4, -2 }, { 1, 1, 1 });
        map.Floor(-2000, -2000, 2000, 2000, -2000);
        map.Water(-2000, -2000, 2000, 2000, 0);
        Load(std::move(map), c.map);
        player_water_state_reset();
        Place({ 0, -100, 0 });
        Frame();
        player_water_update();
        EXPECT_EQ(player_can_stand_here(), c.hurts) << c.map;
        EXPECT_EQ(ability_can_dive() != 0, !c.hurts) << c.map;
    }
}

class PlayerMapAnswersTest : public PlayerMapTest {
  protected:
    static void PressCUp(int32_t frames) {
        qztest::Seams().faceButtons = std::array<int32_t, 6> { 0, 0, 0, 0, frames, 0 };
    }
};

TEST_F(PlayerMapAnswersTest, TheCameraPullsItsNearDistanceInWhileThePlayersModelIsShown) {
    EnterFlatMap();
    Tick();
    EXPECT_TRUE(player_flag_2964_get());
    player_model_mode_set(0);
    EXPECT_FALSE(player_flag_2964_get());
    player_model_mode_set(1);
    EXPECT_TRUE(player_flag_2964_get());
}

// C-up counts on the frame it goes down, where the first-person look is allowed.
TEST_F(PlayerMapAnswersTest, CUpPressedOnTheGroundIsTheCameraButtonThatEndsTheStickCamera) {
    EnterFlatMap();
    for (int frame = 0; frame < 5; frame++) {
        Tick();
    }
    PressCUp(1);
    Tick();
    EXPECT_TRUE(player_button_ability12());
    PressCUp(2);
    Tick();
    EXPECT_FALSE(player_button_ability12());
    PressCUp(0);
    Tick();
    EXPECT_FALSE(player_button_ability12());
}

class TrotOnGroundTest : public PlayerMapAnswersTest, public testing::WithParamInterface<uint32_t> {};

// On slippery ground (contact status 4) the trot's legs run faster while the speed lags
// behind the target: the duration scale is 0.6 + 0.3 x speed / target; elsewhere 1.
TEST_P(TrotOnGroundTest, OnKindFourGroundTheTrotsAnimationRunsFasterWhileTheSpeedLags) {
    const uint32_t flags = GetParam();
    WorldKitMap map({ -2, -1, -2 }, { 1, 0, 1 });
    map.Floor(-2000, -2000, 2000, 2000, 0, flags);
    map.Node(playertest::EntryPoint(1, { 0, 0, 0 }));
    Enter(map, 1);
    Tick();
    ability_set_optional_event(kTrotAbility, 1, 0);
    playertest::ShoulderButtons() = std::array<int32_t, 3> { 5, 0, 0 };
    movestate_set(21);
    qztest::Seams().stick = std::array<float, 2> { 0.0f, 1.0f };
    for (int frame = 0; frame < 4; frame++) {
        Tick();
    }
    ASSERT_EQ(movestate_current(), 22);
    const float speed = player_horizontal_speed();
    const float target = player_target_speed_get();
    if (flags == kKindThreeFloor) {
        // The update scaled by the speed it began with, which this frame's step raised.
        ASSERT_LT(speed, target);
        EXPECT_GT(player_anim_duration_scale_get(), 0.6f);
        EXPECT_LE(player_anim_duration_scale_get(), 0.6f + 0.3f * speed / target);
    } else {
        EXPECT_FLOAT_EQ(player_anim_duration_scale_get(), 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Floors, TrotOnGroundTest, testing::Values(kKindThreeFloor, qztest::kWorldKitSolid),
                         [](const testing::TestParamInfo<uint32_t>& info) {
                             return std::string(info.param == kKindThreeFloor ? "SurfaceKindThree" : "Plain");
                         });

TEST(PlayerLoopSoundTest, TheSoundSourceRestartsTheMapsLoopSound) {
    qztest::Seams().logSounds = true;
    player_sound_source_play(); // before the map opened it: nothing
    EXPECT_TRUE(SeamLog::Calls({ "sfx_slot_play" }).empty());
    player_loop_sound_open();
    const auto allocated = SeamLog::Calls({ "sfx_slot_alloc" });
    ASSERT_EQ(allocated.size(), 1u);
    const std::string slot = allocated[0].substr(allocated[0].rfind(' ') + 1);
    EXPECT_EQ(SeamLog::Calls({ "sfx_slot_set_sound" }),
              std::vector<std::string> { "sfx_slot_set_sound(" + slot + ", 33)" });
    SeamLog::Clear();
    player_sound_source_play();
    player_sound_source_play();
    const std::string play = "sfx_slot_play(" + slot + ")";
    EXPECT_EQ(SeamLog::Calls({ "sfx_slot_play" }), (std::vector<std::string> { play, play }));
    player_loop_sound_close();
    SeamLog::Clear();
    player_sound_source_play();
    EXPECT_TRUE(SeamLog::Calls({ "sfx_slot_play" }).empty());
}

} // namespace

}  // namespace player_answers_test
