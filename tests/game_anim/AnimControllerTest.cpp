/*
 * Checks how an animation controller moves its phase, starts and blends animations, and reports
 * the phases it has passed. Each test gets a fresh controller and a fixed frame time, so an update
 * moves the phase by frame time over duration, forward or backward by the direction. The mode then
 * decides whether the phase wraps, stops or stays. Starting an animation sets the phase and asks
 * the controller's state for a direct or a blended change, and later updates carry the blend on.
 * The crossing checks depend on the previous phase, which a start or an update leaves behind.
 */
#include "core2/anim/animctrl.h"
#include "core2/anim/bonepose.h"
#include "core2/state/frametime.h"

#include <gtest/gtest.h>

namespace anim_controller_test {

namespace {

constexpr float kFrame = 0.05f;

class AnimControllerTest : public testing::Test {
  protected:
    void SetUp() override {
        // The pose cache is shared by all controllers, so it is reset before one is created, and
        // again only after that one has been freed.
        anim_pose_cache_reset();
        frametime_set_step(kFrame);
        mCtl = anim_controller_new();
        ASSERT_NE(mCtl, nullptr);
    }
    void TearDown() override {
        anim_controller_free(mCtl);
        anim_pose_cache_reset();
        frametime_reset();
    }

    // One update whose phase step is step (negative runs backward) from phase.
    void StepFrom(float phase, float step) {
        anim_controller_direction_set(mCtl, step < 0.0f ? 0 : 1);
        // The duration is chosen to give the wanted step: for 0.1 it is 0.05 / 0.1 = 0.5 s. It is
        // always positive, since the direction carries the sign, and step must not be zero.
        anim_controller_duration_set(mCtl, kFrame / std::abs(step));
        anim_controller_phase_set(mCtl, phase);
        anim_controller_update(mCtl);
    }

    AnimController* mCtl = nullptr;
};

TEST_F(AnimControllerTest, NewControllerHoldsItsDefaultsAndThreePoseSlots) {
    EXPECT_EQ(anim_controller_mode_get(mCtl), ANIM_MODE_NONE);
    EXPECT_EQ(anim_controller_direction_get(mCtl), 1);
    EXPECT_EQ(anim_controller_blend_get(mCtl), 1);
    EXPECT_FLOAT_EQ(anim_controller_duration_get(mCtl), 2.0f);
    EXPECT_FLOAT_EQ(mCtl->blendTime, 0.2f);
    // Starting from -1 shows that both values are really written, since neither default is
    // negative.
    float start = -1.0f, end = -1.0f;
    anim_controller_range_get(mCtl, &start, &end);
    EXPECT_EQ(start, 0.0f);
    EXPECT_EQ(end, 1.0f);
    const AnimState* state = anim_controller_state_get(mCtl);
    EXPECT_EQ(state, &mCtl->embedded);
    EXPECT_TRUE(state->fresh);
    EXPECT_NE(state->slots[0], state->slots[1]);
    EXPECT_NE(state->scratch, state->slots[0]);
    EXPECT_NE(state->scratch, -1);
    // A fresh controller does not move until a mode is set.
    anim_controller_update(mCtl);
    EXPECT_EQ(anim_controller_phase_get(mCtl), 0.0f);
}

// The mode is expected separately because a run-once animation changes its own mode to stopped
// when it reaches its end.
struct StepCase {
    const char* name;
    int32_t mode;
    float rangeStart, rangeEnd;
    float from, step;
    float expected;
    int32_t modeAfter;
};

TEST_F(AnimControllerTest, StepsThePhaseByMode) {
    const StepCase cases[] = {
        { "loop forward wraps", ANIM_MODE_LOOP, 0.0f, 1.0f, 0.95f, 0.1f, 0.05f, ANIM_MODE_LOOP },
        { "loop backward wraps", ANIM_MODE_LOOP, 0.0f, 1.0f, 0.05f, -0.1f, 0.95f, ANIM_MODE_LOOP },
        { "loop in range wraps into it", ANIM_MODE_LOOP_RANGE, 0.25f, 0.75f, 0.7f, 0.1f, 0.3f, ANIM_MODE_LOOP_RANGE },
        { "loop in range inside", ANIM_MODE_LOOP_RANGE, 0.25f, 0.75f, 0.4f, 0.1f, 0.5f, ANIM_MODE_LOOP_RANGE },
        { "once stops at the range end", ANIM_MODE_ONCE, 0.0f, 0.5f, 0.45f, 0.1f, 0.5f, ANIM_MODE_STOPPED },
        { "once stops below the top", ANIM_MODE_ONCE, 0.0f, 1.0f, 0.95f, 0.1f, ANIM_PHASE_END, ANIM_MODE_STOPPED },
        { "once backward stops at 0", ANIM_MODE_ONCE, 0.0f, 1.0f, 0.05f, -0.1f, 0.0f, ANIM_MODE_STOPPED },
        { "once runs on", ANIM_MODE_ONCE, 0.0f, 1.0f, 0.2f, 0.1f, 0.3f, ANIM_MODE_ONCE },
        { "stopped stays", ANIM_MODE_STOPPED, 0.0f, 1.0f, 0.2f, 0.1f, 0.2f, ANIM_MODE_STOPPED },
        { "none stays", ANIM_MODE_NONE, 0.0f, 1.0f, 0.2f, 0.1f, 0.2f, ANIM_MODE_NONE },
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one controller, and an earlier one may have left it stopped or with a
        // narrower range, so mode and range are set anew each time.
        anim_controller_mode_set(mCtl, c.mode);
        anim_controller_range_set(mCtl, c.rangeStart, c.rangeEnd);
        StepFrom(c.from, c.step);
        EXPECT_NEAR(anim_controller_phase_get(mCtl), c.expected, 1e-5f);
        EXPECT_EQ(anim_controller_mode_get(mCtl), c.modeAfter);
    }
}

TEST_F(AnimControllerTest, OnceForwardEndsExactlyAtTheStopPhase) {
    anim_controller_mode_set(mCtl, ANIM_MODE_ONCE);
    StepFrom(0.95f, 0.1f);
    // Compared exactly, because the tolerance of 1e-5 in the table above would also accept 1.0.
    // The stop phase has to stay below 1.
    EXPECT_EQ(anim_controller_phase_get(mCtl), 0.99999899f);
    EXPECT_TRUE(anim_controller_stopped(mCtl));
}

TEST_F(AnimControllerTest, StartPhaseAndRangeSettersTransformTheirInput) {
    anim_controller_start_phase_set(mCtl, 1.0f);
    EXPECT_EQ(mCtl->startPhase, 0.99999899f);
    // Giving a start phase also turns off the start at the direction's end; otherwise the next
    // start would ignore the given phase.
    EXPECT_EQ(mCtl->startAtDirectionEnd, 0);
    anim_controller_start(mCtl);
    EXPECT_EQ(anim_controller_phase_get(mCtl), 0.99999899f);

    float start = 0.0f, end = 0.0f;
    // Values above 1 lose their whole part, so 1.25 becomes 0.25 and 1.75 becomes 0.75. An end of
    // exactly 1 stays 1; wrapped to 0 it would leave no room after the start.
    anim_controller_range_set(mCtl, 1.25f, 1.0f);
    anim_controller_range_get(mCtl, &start, &end);
    EXPECT_FLOAT_EQ(start, 0.25f);
    EXPECT_EQ(end, 1.0f);
    anim_controller_range_set(mCtl, 0.5f, 1.75f);
    anim_controller_range_get(mCtl, &start, &end);
    EXPECT_FLOAT_EQ(start, 0.5f);
    EXPECT_FLOAT_EQ(end, 0.75f);
}

TEST_F(AnimControllerTest, StartsAtTheDirectionsEndByDefault) {
    anim_controller_anim_id_set(mCtl, 7);
    anim_controller_direction_set(mCtl, 0);
    anim_controller_start(mCtl);
    EXPECT_EQ(anim_controller_phase_get(mCtl), 0.99999899f);
    // The previous phase moves along with the start, so the jump to the new place does not count
    // as passing the phases in between.
    EXPECT_EQ(mCtl->previousPhase, 0.99999899f);
    anim_controller_direction_set(mCtl, 1);
    anim_controller_start(mCtl);
    EXPECT_EQ(anim_controller_phase_get(mCtl), 0.0f);
}

TEST_F(AnimControllerTest, FirstStartIsDirectAndLaterStartsBlend) {
    AnimState* state = anim_controller_state_get(mCtl);
    anim_controller_anim_id_set(mCtl, 12);
    anim_controller_start(mCtl);
    // Nothing has been shown yet, so there is no pose to blend from: the first start is direct,
    // with the blend already complete at 1.
    EXPECT_EQ(state->request, ANIM_REQUEST_DIRECT);
    EXPECT_EQ(anim_state_blend_get(state), 1.0f);
    EXPECT_EQ(anim_controller_anim_id_get(mCtl), 12);

    anim_controller_anim_id_set(mCtl, 13);
    anim_controller_start(mCtl);
    EXPECT_EQ(state->request, ANIM_REQUEST_BLEND);
    EXPECT_EQ(anim_state_blend_get(state), 0.0f);
    EXPECT_EQ(anim_controller_anim_id_get(mCtl), 13);

    // 0.05 s of a 0.2 s blend per update, also while stopped.
    anim_controller_mode_set(mCtl, ANIM_MODE_STOPPED);
    anim_controller_update(mCtl);
    // One update adds 0.05 / 0.2 = 0.25. Five more would bring it to 1.5, so the later check for
    // exactly 1 shows that the blend stops there.
    EXPECT_FLOAT_EQ(anim_state_blend_get(state), 0.25f);
    for (int i = 0; i < 5; i++) {
        anim_controller_update(mCtl);
    }
    EXPECT_EQ(anim_state_blend_get(state), 1.0f);

    anim_controller_blend_set(mCtl, 0);
    anim_controller_start(mCtl);
    EXPECT_EQ(state->request, ANIM_REQUEST_DIRECT);
}

TEST_F(AnimControllerTest, CrossingFollowsDirectionAndWrap) {
    anim_controller_mode_set(mCtl, ANIM_MODE_LOOP);
    StepFrom(0.95f, 0.1f);
    // The step runs from 0.95 over the top to 0.05, so it passes 0.97 and 0 but not 0.5.
    EXPECT_TRUE(anim_controller_crossed(mCtl, 0.0f));
    EXPECT_TRUE(anim_controller_crossed(mCtl, 0.97f));
    EXPECT_FALSE(anim_controller_crossed(mCtl, 0.5f));

    StepFrom(0.3f, 0.1f);
    // The phase a step leaves counts as crossed and the one it arrives at does not. The next step
    // then reports that phase, so a phase where two steps meet is reported once and not twice.
    EXPECT_TRUE(anim_controller_crossed(mCtl, 0.3f));
    EXPECT_FALSE(anim_controller_crossed(mCtl, anim_controller_phase_get(mCtl)));

    StepFrom(0.55f, -0.1f);
    // Going backward the same rule holds from the other side: 0.55, where the step begins, counts,
    // and 0.45, where it ends, does not.
    EXPECT_TRUE(anim_controller_crossed(mCtl, 0.5f));
    EXPECT_TRUE(anim_controller_crossed(mCtl, 0.55f));
    EXPECT_FALSE(anim_controller_crossed(mCtl, 0.45f));

    StepFrom(0.05f, -0.1f);
    EXPECT_TRUE(anim_controller_crossed(mCtl, 0.0f));
    EXPECT_TRUE(anim_controller_crossed(mCtl, 0.99f));

    // No step, no crossing.
    anim_controller_mode_set(mCtl, ANIM_MODE_STOPPED);
    StepFrom(0.4f, 0.1f);
    // Sets the previous phase equal to the current one, so that the step is empty and even its own
    // starting phase is not crossed.
    anim_controller_prev_phase_set(mCtl, 0.4f);
    EXPECT_FALSE(anim_controller_crossed(mCtl, 0.4f));
}

TEST_F(AnimControllerTest, ResetKeepsTheAnimationAndRestoresTheRest) {
    anim_controller_anim_id_set(mCtl, 40);
    anim_controller_duration_set(mCtl, 9.0f);
    anim_controller_blend_time_set(mCtl, 1.0f);
    anim_controller_start_phase_set(mCtl, 0.3f);
    anim_controller_direction_set(mCtl, 0);
    anim_controller_reset(mCtl);
    // A reset leaves the controller looping, unlike a new one, whose mode is none and which does
    // not move.
    EXPECT_EQ(anim_controller_mode_get(mCtl), ANIM_MODE_LOOP);
    EXPECT_EQ(mCtl->animId, 40u);
    EXPECT_FLOAT_EQ(anim_controller_duration_get(mCtl), 2.0f);
    EXPECT_FLOAT_EQ(mCtl->blendTime, 0.2f);
    // Setting the start phase had cleared this; after the reset the next start again begins at the
    // end that fits the direction.
    EXPECT_EQ(mCtl->startAtDirectionEnd, 1);
    EXPECT_EQ(anim_controller_direction_get(mCtl), 1);
}

} // namespace

}  // namespace anim_controller_test
