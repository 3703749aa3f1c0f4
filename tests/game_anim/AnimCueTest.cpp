/*
 * Moves an animation controller one step at a time and checks which cues fire, and with what
 * words. RunFrom places the phase, updates the controller and runs the list, in that order, since
 * the list works from the step the update just made. The callbacks append to sCalls, a global that
 * SetUp empties so that no test sees another's calls.
 */
#include "core2/anim/animcue.h"
#include "core2/anim/bonepose.h"
#include "core2/state/frametime.h"

#include <gtest/gtest.h>

#include <vector>

namespace anim_cue_test {

namespace {

struct Call {
    uint64_t a, b, c;
};
std::vector<Call> sCalls;

void Record(uint64_t a, uint64_t b, uint64_t c) {
    sCalls.push_back({ a, b, c });
}

// Records the three words its first argument points at.
void RecordPointed(uint64_t pointer, uint64_t b, uint64_t c) {
    const auto* words = reinterpret_cast<const uint64_t*>(static_cast<uintptr_t>(pointer));
    sCalls.push_back({ words[0], words[1], words[2] });
}

class AnimCueTest : public testing::Test {
  protected:
    void SetUp() override {
        anim_pose_cache_reset();
        frametime_set_step(0.05f);
        mCtl = anim_controller_new();
        anim_controller_mode_set(mCtl, ANIM_MODE_LOOP);
        mList = anim_cue_list_new();
        sCalls.clear();
    }
    void TearDown() override {
        anim_cue_table_free(mList);
        anim_controller_free(mCtl);
        anim_pose_cache_reset();
        frametime_reset();
    }

    // One frame whose step is step (negative backward) from phase, then the list.
    void RunFrom(float phase, float step) {
        anim_controller_direction_set(mCtl, step < 0.0f ? 0 : 1);
        // A frame moves the phase by frame step over duration, so with the 0.05 from SetUp a step
        // of 0.1 needs a duration of 0.5. A step of zero has no finite duration.
        anim_controller_duration_set(mCtl, 0.05f / std::abs(step));
        anim_controller_phase_set(mCtl, phase);
        anim_controller_update(mCtl);
        anim_cue_list_run(mList, mCtl);
    }

    AnimController* mCtl = nullptr;
    AnimCueList* mList = nullptr;
};

TEST_F(AnimCueTest, CueAtZeroFiresOncePerLoopOnTheWrap) {
    anim_cue_add0(mList, 0.0f, Record);
    float phase = 0.05f;
    // RunFrom sets the phase anew, so the loop reads it back to keep the motion continuous.
    for (int frame = 0; frame < 25; frame++) {
        RunFrom(phase, 0.1f);
        phase = anim_controller_phase_get(mCtl);
    }
    // 25 steps of 0.1 from 0.05 wrap twice.
    EXPECT_EQ(sCalls.size(), 2u);
}

TEST_F(AnimCueTest, RepeatCountFiresOnTheNthCrossingOnly) {
    anim_cue_repeat_set(mList, 2);
    AnimCue* counted = anim_cue_add1(mList, 0.5f, Record, 7);
    ASSERT_NE(counted, nullptr);
    EXPECT_EQ(counted->repeat, 2);
    // The pending repeat applies to exactly one cue.
    EXPECT_EQ(anim_cue_add1(mList, 0.9f, Record, 9)->repeat, 0);
    // The passes cover 0.45 to 0.55, so the cue at 0.9 is not reached. Four crossings give one
    // call; a count that started over would give two.
    for (int pass = 0; pass < 4; pass++) {
        RunFrom(0.45f, 0.1f);
    }
    ASSERT_EQ(sCalls.size(), 1u);
    EXPECT_EQ(sCalls[0].a, 7u);
}

TEST_F(AnimCueTest, BackwardStepFiresThePassedCue) {
    anim_cue_add0(mList, 0.5f, Record);
    anim_cue_add0(mList, 0.6f, Record);
    // The step runs from 0.55 down to 0.45, across 0.5 but away from 0.6.
    RunFrom(0.55f, -0.1f);
    EXPECT_EQ(sCalls.size(), 1u);
}

TEST_F(AnimCueTest, ArgumentsPassByValueOrByPointer) {
    anim_cue_add3(mList, 0.5f, Record, 1, 2, 3);
    anim_cue_add2(mList, 0.5f, Record, 4, 5);
    AnimCue* byPointer = anim_cue_add3(mList, 0.5f, RecordPointed, 11, 12, 13);
    // Changed after the add, so 11, 12 and 13 are already stored in the cue; the callback now gets
    // their address as its first word.
    byPointer->argCount = ANIM_CUE_ARGS_BY_POINTER;
    RunFrom(0.45f, 0.1f);
    ASSERT_EQ(sCalls.size(), 3u);
    EXPECT_EQ(sCalls[0].a, 1u);
    EXPECT_EQ(sCalls[0].c, 3u);
    EXPECT_EQ(sCalls[1].b, 5u);
    // A word the cue was not given arrives as zero.
    EXPECT_EQ(sCalls[1].c, 0u);
    EXPECT_EQ(sCalls[2].a, 11u);
    EXPECT_EQ(sCalls[2].b, 12u);
    EXPECT_EQ(sCalls[2].c, 13u);
}

TEST_F(AnimCueTest, FloatArgumentsTravelAsBitPatterns) {
    EXPECT_EQ(anim_cue_arg_float(anim_cue_float_arg(-2.75f)), -2.75f);
    AnimCue* cue = anim_cue_add_shake_ramp(mList, 0.25f, 2, 1.5f, 0.5f);
    EXPECT_EQ(cue->callback, anim_cue_fn_shake_ramp);
    EXPECT_EQ(cue->argCount, 3);
    EXPECT_EQ(cue->args[0], 2u);
    EXPECT_EQ(anim_cue_arg_float(cue->args[1]), 1.5f);
    EXPECT_EQ(anim_cue_arg_float(cue->args[2]), 0.5f);
}

TEST_F(AnimCueTest, ClearEmptiesTheListAndCallbacksMayClearItWhileRunning) {
    // The callback is a plain function pointer, so its lambda cannot capture mList and reaches it
    // through a static.
    static AnimCueList* sList;
    sList = mList;
    anim_cue_add0(mList, 0.5f, [](uint64_t, uint64_t, uint64_t) { anim_cue_list_clear(sList); });
    anim_cue_add0(mList, 0.5f, Record);
    // Both cues lie on the step; once the first clears the list, the second must not fire.
    RunFrom(0.45f, 0.1f);
    EXPECT_TRUE(sCalls.empty());
    EXPECT_EQ(anim_cue_count(mList), 0);
}

} // namespace

}  // namespace anim_cue_test
