// What every form's fall and dying state end in: a fall lands in the form's idle, or,
// with player flag 25 set, in the transformation sequence; a dying form respawns (the
// first death's dialog here) when its timer runs out and never leaves by itself.
#include "FormMap.h"
#include "core1/moverequest.h"
#include "core2/state/gamestate.h"
#include "core2/zk/statechoice.h"
#include "core2/zv/fallslide.h"

#include <string>
#include <tuple>
#include <vector>

namespace form_fall_test {

namespace {

using qztest::SeamLog;
using qztest::WorldKitMap;

constexpr int32_t kHurtOnLandingFlag = 25;
constexpr int32_t kSequenceCommand = 4;

struct FormCase {
    const char* name;
    int32_t transform;
    MoveStateId idle;
    MoveStateId fall;
    MoveStateId dying;
    // The dying state's timer.
    float seconds;
};

const FormCase kForms[] = {
    { "Ant", 2, 53, 56, 67, 2.9f },        { "Pumpkin", 3, 72, 75, 78, 2.9f }, { "Walrus", 4, 103, 106, 109, 1.5f },
    { "Crocodile", 5, 94, 97, 100, 2.9f }, { "Bee", 6, 133, 136, 138, 2.9f },
};

class FormFallTest : public playertest::FormMapTest, public testing::WithParamInterface<FormCase> {
  protected:
    void SetUp() override {
        FormMapTest::SetUp();
        EnterForm(GetParam().transform, GetParam().idle);
    }
    // Falls from 300 until the fall state is left.
    void FallAndLand(bool flagged) {
        PlaceAt({ 0.0f, 300.0f, 0.0f });
        if (flagged) {
            player_flag_set(kHurtOnLandingFlag);
        }
        movestate_set(GetParam().fall);
        for (int frame = 0; frame < 120 && movestate_current() == GetParam().fall; frame++) {
            Tick();
        }
    }
};

TEST_P(FormFallTest, AFallLandsInTheIdle) {
    FallAndLand(false);
    EXPECT_EQ(movestate_current(), GetParam().idle);
}

TEST_P(FormFallTest, AFlaggedFallLandsInTheTransformationSequence) {
    FallAndLand(true);
    EXPECT_EQ(movestate_current(), drone_state_for_form());
    EXPECT_EQ(player_interrupt_code_get(), kSequenceCommand);
    EXPECT_FALSE(player_flag_test(kHurtOnLandingFlag));
}

TEST_P(FormFallTest, DyingRespawnsWhenItsTimerRunsOut) {
    gamestate_item_set(ITEM_LIVES, 3);
    const Vec3f origin = { 0.0f, 0.0f, 100.0f };
    player_hurt_origin_set(&origin);
    SeamLog::Clear();
    movestate_set(GetParam().dying);
    const int frames = static_cast<int>(std::lround(GetParam().seconds * 30.0f));
    Ticks(frames - 1);
    EXPECT_EQ(movestate_current(), GetParam().dying);
    EXPECT_TRUE(SeamLog::Calls({ "dialog_start" }).empty());
    Ticks(2);
    EXPECT_EQ(SeamLog::Calls({ "dialog_start" }), std::vector<std::string> { "dialog_start(3969, 7)" });
    EXPECT_EQ(movestate_current(), GetParam().dying);
}

// A life's end plays the closing jingle, track 26.
TEST_P(FormFallTest, DyingPlaysTheClosingJingle) {
    const Vec3f origin = { 0.0f, 0.0f, 100.0f };
    player_hurt_origin_set(&origin);
    qztest::Seams().logSounds = true;
    SeamLog::Clear();
    movestate_set(GetParam().dying);
    EXPECT_EQ(SeamLog::Calls({ "music_track_play_default" }),
              std::vector<std::string> { "music_track_play_default(26)" });
}

INSTANTIATE_TEST_SUITE_P(Forms, FormFallTest, testing::ValuesIn(kForms),
                         [](const testing::TestParamInfo<FormCase>& info) { return std::string(info.param.name); });

// Standing over a floor far below, each form's idle state falls; on a raised floor it
// stays: the height that counts is the one above the floor the probe found.
struct FloorCase {
    const char* name;
    float floor;
    float start;
    bool falls;
};

class FormFloorTest : public playertest::FormMapTest,
                      public testing::WithParamInterface<std::tuple<FormCase, FloorCase>> {};

TEST_P(FormFloorTest, TheIdleFallsOnlyHighAboveTheFloor) {
    const FormCase& form = std::get<0>(GetParam());
    const FloorCase& floor = std::get<1>(GetParam());
    WorldKitMap map({ -2, -2, -2 }, { 1, 1, 1 });
    map.Floor(-2000.0f, -2000.0f, 2000.0f, 2000.0f, floor.floor);
    map.Node(playertest::EntryPoint(1, { 0, static_cast<int32_t>(floor.start), 0 }));
    Enter(map, 1);
    Tick();
    player_transform_set(form.transform);
    movestate_set(form.idle);
    Tick();
    EXPECT_EQ(movestate_current(), floor.falls ? form.fall : form.idle);
}

INSTANTIATE_TEST_SUITE_P(Forms, FormFloorTest,
                         testing::Combine(testing::ValuesIn(kForms),
                                          testing::Values(FloorCase { "FarBelow", -400.0f, 0.0f, true },
                                                          FloorCase { "Raised", 300.0f, 300.0f, false })),
                         [](const testing::TestParamInfo<std::tuple<FormCase, FloorCase>>& info) {
                             return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

} // namespace

}  // namespace form_fall_test
