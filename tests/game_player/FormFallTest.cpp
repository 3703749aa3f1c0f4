// What every form's fall and dying state end in: a fall lands in the form's idle, or,
// with player flag 25 set, in the transformation sequence; a dying form respawns (the
// first death's dialog here) when its timer runs out and never leaves by itself.
#include "FormMap.h"
#include "core1/moverequest.h"
#include "core2/gamestate.h"
#include "core2/zk/statechoice.h"
#include "core2/zv/fallslide.h"

#include <string>
#include <vector>

namespace {

using qztest::SeamLog;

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

INSTANTIATE_TEST_SUITE_P(Forms, FormFallTest,
                         testing::Values(FormCase { "Ant", 2, 53, 56, 67, 2.9f },
                                         FormCase { "Pumpkin", 3, 72, 75, 78, 2.9f },
                                         FormCase { "Walrus", 4, 103, 106, 109, 1.5f },
                                         FormCase { "Crocodile", 5, 94, 97, 100, 2.9f },
                                         FormCase { "Bee", 6, 133, 136, 138, 2.9f }),
                         [](const testing::TestParamInfo<FormCase>& info) { return std::string(info.param.name); });

} // namespace
