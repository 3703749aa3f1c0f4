// The crocodile form on the flat map: its walk speed with and without the running
// shoes, the three lunges of the bite, eating and the reaction it can lead to, and the
// dying state's bounce and respawn.
#include "FormMap.h"
#include "core2/actor/actor_motioncurve.h"
#include "core2/anim/animctrl.h"
#include "core2/state/gamestate.h"
#include "core2/state/timerslot.h"
#include "core2/zk/formstates.h"
#include "core2/zv/appearance.h"
#include "core2/zv/fallslide.h"
#include "core2/zv/movestate_queries.h"
#include "core2/zv/playeranim.h"
#include "corran/Context.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "support/NullPortHooks.h"

#include <string>
#include <vector>

namespace croc_state_test {

namespace {

using qztest::SeamLog;

constexpr MoveStateId kIdle = 94;
constexpr MoveStateId kWalk = 95;
constexpr MoveStateId kBite = 110;
constexpr MoveStateId kReaction = 111;
constexpr MoveStateId kEating = 112;
constexpr MoveStateId kDying = 100;
constexpr int32_t kShoeTimer = 3;
constexpr int32_t kEatInterrupt = 23;
constexpr int32_t kReactionInterrupt = 24;

class CrocStateTest : public playertest::FormMapTest {
  protected:
    void SetUp() override {
        FormMapTest::SetUp();
        EnterForm(5, kIdle);
    }
};

struct WalkCase {
    const char* name;
    bool shoes;
    float top;
};

class CrocWalkTest : public CrocStateTest, public testing::WithParamInterface<WalkCase> {};

// Full stick walks at 375; with the running shoes' timer running, at 500.
TEST_P(CrocWalkTest, FullStickWalksAtTheFormsTopSpeed) {
    if (GetParam().shoes) {
        timer_slot_start(kShoeTimer, 30.0f);
    }
    Stick(0.0f, 1.0f);
    TickFor(2.0f);
    EXPECT_EQ(movestate_current(), kWalk);
    EXPECT_NEAR(player_horizontal_speed(), GetParam().top, 5.0f);
    EXPECT_NEAR(player_target_speed_get(), GetParam().top, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Shoes, CrocWalkTest,
                         testing::Values(WalkCase { "Barefoot", false, 375.0f }, WalkCase { "Shoes", true, 500.0f }),
                         [](const testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

// The port's behaviour 130 gets a pointer to the top speed and the form's own 375; a
// listener that raises 375 to 450 makes the walk top out there.
void RaiseTheCrocodilesSpeed(void* record) {
    auto* args = static_cast<VanillaBehaviorArgs*>(record);
    if (args->behaviourId == 130 && PortEnhancements_ExtraDouble(args, 1) == 375.0) {
        *static_cast<float*>(PortEnhancements_ExtraPointer(args, 0)) = 450.0f;
    }
}

TEST_F(CrocStateTest, ThePortsBehaviourSetsTheTopSpeed) {
    Corran::Context::CreateUninitializedInstance("Quorvane", "qz", "quorvane.cfg.json")->InitEventSystem();
    qztest::RegisterPortEvents();
    EventSystemRegisterListener(PortEventIds::VanillaBehavior, RaiseTheCrocodilesSpeed, EVENT_PRIORITY_NORMAL, __FILE__,
                                __LINE__);
    Stick(0.0f, 1.0f);
    TickFor(2.0f);
    EXPECT_EQ(movestate_current(), kWalk);
    EXPECT_NEAR(player_target_speed_get(), 450.0f, 0.5f);
}

// The flag of a touched trot pad starts the shoes' timer with the pad's value and shows
// the turbos, which the last hundredth of the countdown hides again.
TEST_F(CrocStateTest, ThePadsFlagStartsTheShoesUntilTheyRunOut) {
    player_trot_pad_value_set(0.5f);
    player_flag_set(16);
    Tick();
    EXPECT_FALSE(player_flag_test(16));
    EXPECT_TRUE(timer_slot_running(kShoeTimer));
    EXPECT_EQ(player_ripsy_turbos_get(), 1);
    TickFor(0.6f);
    EXPECT_FALSE(timer_slot_running(kShoeTimer));
    EXPECT_EQ(player_ripsy_turbos_get(), 0);
}

// B bites: a lunge at the start and at the first two ends of the cycle, then, after the
// third cycle, the walk. The bite counts as an attack only while it runs.
TEST_F(CrocStateTest, TheBiteLungesThreeTimesAndEnds) {
    PressB();
    Tick();
    ReleaseButtons();
    ASSERT_EQ(movestate_current(), kBite);
    EXPECT_TRUE(croc_bite_active());
    int lunges = 0;
    float last = 0.0f;
    for (int frame = 0; frame < 60 && movestate_current() == kBite; frame++) {
        Tick();
        const float vy = player_velocity_y_get();
        if (vy > last + 100.0f) {
            lunges++;
        }
        last = vy;
    }
    // The first lunge came with the enter, before the loop watched.
    EXPECT_EQ(lunges + 1, 3);
    EXPECT_EQ(movestate_current(), kWalk);
    EXPECT_FALSE(croc_bite_active());
}

// Interrupt 23 eats the object whose model it names: it shrinks by 0.05 a frame and
// never below a tenth; interrupt 24 meanwhile leads to the reaction, else the idle.
TEST_F(CrocStateTest, EatingShrinksTheObjectAndEndsAsTheReactionFlagSays) {
    for (const bool react : { false, true }) {
        motioncurve_hit_arg_set(0);
        movestate_set(kIdle);
        Tick();
        EXPECT_EQ(movestate_interrupt(kEatInterrupt), MOVESTATE_HANDLED);
        ASSERT_EQ(movestate_current(), kEating);
        Tick();
        EXPECT_NEAR(croc_eaten_scale_get(), 0.95f, 1e-5f);
        Ticks(3);
        EXPECT_NEAR(croc_eaten_scale_get(), 0.8f, 1e-5f);
        if (react) {
            movestate_interrupt(kReactionInterrupt);
            EXPECT_TRUE(croc_reaction_flag_get());
        }
        Ticks(20);
        EXPECT_FLOAT_EQ(croc_eaten_scale_get(), 0.1f);
        EXPECT_TRUE(TickUntil(react ? kReaction : kIdle, 60)) << react;
        EXPECT_FALSE(croc_reaction_flag_get());
    }
}

// Dying throws the crocodile up at 420, bounces it once at 400, and the respawn (the
// first death's dialog here) comes 2.9 s after it began.
TEST_F(CrocStateTest, DyingBouncesOnceAndRespawnsAfterItsTimer) {
    gamestate_item_set(ITEM_LIVES, 3);
    const Vec3f origin = { 0.0f, 0.0f, 100.0f };
    player_hurt_origin_set(&origin);
    SeamLog::Clear();
    movestate_set(kDying);
    EXPECT_FLOAT_EQ(player_velocity_y_get(), 420.0f);
    int bounces = 0;
    float last = player_velocity_y_get();
    for (int frame = 0; frame < 86; frame++) {
        Tick();
        const float vy = player_velocity_y_get();
        if (vy > 350.0f && last < 100.0f) {
            bounces++;
        }
        last = vy;
        ASSERT_EQ(movestate_current(), kDying);
    }
    EXPECT_EQ(bounces, 1);
    EXPECT_TRUE(SeamLog::Calls({ "dialog_start" }).empty());
    Ticks(2);
    EXPECT_EQ(SeamLog::Calls({ "dialog_start" }), std::vector<std::string> { "dialog_start(3969, 7)" });
}

} // namespace

}  // namespace croc_state_test
