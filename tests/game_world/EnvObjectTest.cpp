/*
 * Checks how a mesh id selects a vertex effect, how actor effects advance frame by frame, and how
 * mesh group lists are searched. An id yields an effect and a parameter, the effect yields a kind,
 * and actorfx_add turns that kind into a list entry with its own state. Each actorfx_update_all
 * then advances the entries by the global frame step, so a test sets the step before it updates.
 * The step, the random seed, the process clock and the callback log are shared between tests and
 * have to be put back.
 */
#include "core1/heap.h"
#include "core2/world/envobj.h"
#include "core2/world/envobj_effects.h"
#include "core2/state/frametime.h"
#include "core2/util/rand.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace env_object_test {

namespace {

TEST(VertexEffectChoice, MeshIdRangesSelectEffectsAndParameters) {
    struct Case {
        int32_t meshId;
        VertexEffect effect;
        int32_t parameter;
        int32_t envKind;
        int32_t actorKind;
    };
    // From 101 to 1099 the hundreds select the effect and the last two digits are the parameter:
    // 350 gives the animated effect with 50. The 400s and 600s both give movers. Ids outside that
    // range, 100 and 1100 included, give no effect, parameter 0 and kind -1.
    for (const Case& c : {
             Case { 100, VERTEXFX_NONE, 0, -1, -1 },
             Case { 101, VERTEXFX_SCROLL, 1, 1, 2 },
             Case { 199, VERTEXFX_SCROLL, 99, 1, 2 },
             Case { 200, VERTEXFX_FLICKER, 0, 0, 0 },
             Case { 350, VERTEXFX_ANIMATED, 50, 3, 4 },
             Case { 401, VERTEXFX_MOVER, 1, 2, 3 },
             Case { 512, VERTEXFX_PULSE, 12, 4, 5 },
             Case { 699, VERTEXFX_MOVER, 99, 2, 3 },
             Case { 705, VERTEXFX_WATER, 5, 5, 6 },
             Case { 800, VERTEXFX_BLINK, 0, 6, 7 },
             Case { 901, VERTEXFX_LIGHT_FLASH, 1, 8, 8 },
             Case { 1000, VERTEXFX_GLOW, 0, 7, -1 },
             Case { 1099, VERTEXFX_GLOW, 99, 7, -1 },
             Case { 1100, VERTEXFX_NONE, 0, -1, -1 },
             Case { -5, VERTEXFX_NONE, 0, -1, -1 },
         }) {
        // Starting at -1 shows that the parameter is written as 0 even when no effect is chosen.
        int32_t parameter = -1;
        EXPECT_EQ(vertexfx_choose(c.meshId, &parameter), c.effect) << c.meshId;
        EXPECT_EQ(parameter, c.parameter) << c.meshId;
        EXPECT_EQ(vertexfx_env_kind(c.effect), c.envKind) << c.meshId;
        EXPECT_EQ(vertexfx_actor_kind(c.effect, false), c.actorKind) << c.meshId;
    }
    // The flag swaps the flicker's kind 0 for kind 1, the variant driven by the console clock.
    EXPECT_EQ(vertexfx_actor_kind(VERTEXFX_FLICKER, true), 1);
}

// An actor list without a model: the effects keep their timing and state.
class ActorFxTest : public testing::Test {
  protected:
    void SetUp() override {
        frametime_reset();
        rand_seed_reset();
        mList = vararray_new(sizeof(ActorVertexFx), 0);
        sCalls.clear();
    }
    void TearDown() override {
        actorfx_free_all(&mList);
        frametime_reset();
    }

    ActorVertexFx* Fx(int32_t i) { return static_cast<ActorVertexFx*>(vararray_at(mList, i)); }
    // The state is untyped storage, so the caller must name the type that belongs to the effect at
    // i. The local structs in the tests below repeat those layouts and must change along with
    // them.
    template <typename T> T* State(int32_t i) { return reinterpret_cast<T*>(Fx(i)->state); }

    EnvMover* AddMover(int32_t meshId = 400) {
        actorfx_add(&mList, nullptr, meshId, 3, 0);
        EnvMover* mover = actorfx_find_kind3(mList, meshId);
        // A lambda without captures can become a plain function pointer, which is why the log it
        // writes to is static.
        envobj_motion_callback_set(mover, [](EnvMover*, int32_t state) { sCalls.push_back(state); });
        return mover;
    }

    static inline std::vector<int32_t> sCalls;
    VarArray* mList = nullptr;
};

TEST_F(ActorFxTest, AMoverStartedWithDurationZeroFinishesOnItsNextUpdate) {
    EnvMover* mover = AddMover();
    const Vec3f from = { 0, 0, 0 }, to = { 0, 100, 0 };
    // The start itself reports state 0. A duration of zero is raised to 0.00001, so the next frame
    // step passes it and the mover reports its final state 7.
    envobj_move_start(mover, &from, &to, 0.0f, 7);
    EXPECT_EQ(sCalls, (std::vector<int32_t> { 0 }));
    EXPECT_EQ(envobj_motion_state_get(mover), 0);
    EXPECT_FLOAT_EQ(mover->duration, 0.00001f);
    actorfx_update_all(mList);
    EXPECT_EQ(envobj_motion_state_get(mover), 7);
    EXPECT_EQ(mover->mode, ENV_MOVER_IDLE);
    EXPECT_EQ(sCalls, (std::vector<int32_t> { 0, 7 }));
}

TEST_F(ActorFxTest, TweenSetThenOneUpdateHoldsTheHeightWithState1) {
    EnvMover* mover = AddMover();
    // Setting a height is a tween whose start and end are equal, and it ends in state 1.
    envobj_tween_set(mover, 42.0f);
    actorfx_update_all(mList);
    EXPECT_EQ(envobj_motion_state_get(mover), 1);
    EXPECT_FLOAT_EQ(mover->tweenStart, 42.0f);
    EXPECT_FLOAT_EQ(mover->tweenEnd, 42.0f);
}

TEST_F(ActorFxTest, AMotionRunsItsDurationBeforeEnding) {
    EnvMover* mover = AddMover();
    // Steps of 0.02 bring the elapsed time to 0.02 and 0.04, still short of 0.05. The third would
    // reach 0.06, is held at 0.05 and ends the motion with state 3.
    envobj_tween_start(mover, 0.0f, 10.0f, 0.05f, 3);
    frametime_set_step(0.02f);
    actorfx_update_all(mList);
    actorfx_update_all(mList);
    EXPECT_EQ(envobj_motion_state_get(mover), 0);
    EXPECT_EQ(mover->mode, ENV_MOVER_HEIGHT);
    actorfx_update_all(mList);
    EXPECT_FLOAT_EQ(mover->elapsed, mover->duration);
    EXPECT_EQ(envobj_motion_state_get(mover), 3);
}

TEST_F(ActorFxTest, AColourTweenAppliesItsEndOnTwoFramesThenStops) {
    EnvMover* mover = AddMover();
    const float start[4] = { 1, 1, 1, 1 }, end[4] = { 0, 0, 0, 0 };
    envobj_color_tween_start(mover, start, end, 0.02f);
    frametime_set_step(0.01f);
    actorfx_update_all(mList); // halfway
    EXPECT_GT(mover->color1Duration, 0.0f);
    actorfx_update_all(mList); // reaches the end: first frame of the end values
    EXPECT_GT(mover->color1Duration, 0.0f);
    EXPECT_FLOAT_EQ(mover->color1Elapsed, 0.02f);
    actorfx_update_all(mList); // second frame of the end values, then it stops
    // The duration doubles as the running mark: 0 means that no colour tween is active.
    EXPECT_EQ(mover->color1Duration, 0.0f);
}

TEST_F(ActorFxTest, ColourTweenDurationsOfZeroOrLessOrNotANumberBecomeAThousandth) {
    EnvMover* mover = AddMover();
    const float start[4] = {}, end[4] = {};
    // A duration of 0 would read as a stopped tween, so it is replaced. NaN is tried as well
    // because every ordered comparison with it is false, so a plain test for "zero or less" would
    // let it through.
    for (float duration : { 0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN() }) {
        envobj_color_tween_start(mover, start, end, duration);
        EXPECT_FLOAT_EQ(mover->color1Duration, 0.001f);
    }
    envobj_color_tween_reset(mover, 128.0f);
    EXPECT_EQ(mover->mode, ENV_MOVER_OPACITY);
    EXPECT_FLOAT_EQ(mover->color2Duration, 0.001f);
}

TEST_F(ActorFxTest, APulseStaysBetweenPointThreeAndOne) {
    actorfx_add(&mList, nullptr, 599, 5, 99); // speed 1.0 per second
    // The way from 1 to 0.3 takes about 14 updates of 0.05, so 200 updates meet both limits
    // several times. The exact values expected below require the pulse to be held at its limits,
    // not to overshoot them.
    frametime_set_step(0.05f);
    float lowest = 1.0f, highest = 0.0f;
    for (int i = 0; i < 200; i++) {
        actorfx_update_all(mList);
        float value = *State<float>(0);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    EXPECT_FLOAT_EQ(lowest, 0.3f);
    EXPECT_FLOAT_EQ(highest, 1.0f);
}

// The time flicker follows the console OS clock: each update takes 0.04 off and adds
// the clock's low five tick bits / 387.5.
TEST_F(ActorFxTest, TheTimeFlickerReadsTheConsoleClock) {
    // 2,048,000 ns are 96,000 ticks, a multiple of 32; one tick is 64/3 ns.
    const auto clock = std::make_shared<qztest::ManualClock>(2'048'000);
    // The clock is set for the whole process, so the last line of this test puts the steady clock
    // back.
    HostOs::SetProcessClock(clock);
    actorfx_add(&mList, nullptr, 200, vertexfx_actor_kind(VERTEXFX_FLICKER, true), 0);
    actorfx_update_all(mList);
    // 96,000 is 3000 x 32, so the low five bits are 0 and the update only subtracts: 1 - 0.04 =
    // 0.96.
    EXPECT_FLOAT_EQ(*State<float>(0), 0.96f);
    actorfx_update_all(mList);
    EXPECT_FLOAT_EQ(*State<float>(0), 0.92f);
    // 31 ticks later the low bits add 31 / 387.5 = 0.08.
    ASSERT_TRUE(clock->Advance(31 * 64 / 3 + 1, 0));
    // 31 x 64 / 3 is 661 in integers, and the extra 1 makes 662 ns, just past tick 31 (661.3 ns)
    // and before tick 32 (682.7 ns), where the bits would return to 0. The value goes 0.92 - 0.04
    // + 0.08 = 0.96.
    actorfx_update_all(mList);
    EXPECT_FLOAT_EQ(*State<float>(0), 0.96f);
    HostOs::SetProcessClock(HostOs::SteadyClock());
}

TEST_F(ActorFxTest, ABlinkWaitsOneSecondAtZeroBetweenCycles) {
    struct BlinkState {
        int32_t phase;
        float value;
        float speed;
        float wait;
    };
    actorfx_add(&mList, nullptr, 899, 7, 99); // speed 1.0 per second
    frametime_set_step(0.05f);
    int frames = 0;
    // Phase 1 is the running blink and phase 2 the wait. The limit of 100 frames ends the loop if
    // the phase never changes, and the assertion after it then reports that.
    while (State<BlinkState>(0)->phase == 1 && frames < 100) {
        actorfx_update_all(mList);
        frames++;
    }
    ASSERT_EQ(State<BlinkState>(0)->phase, 2);
    EXPECT_EQ(State<BlinkState>(0)->value, 0.0f);
    int waiting = 0;
    while (State<BlinkState>(0)->phase == 2 && waiting < 100) {
        actorfx_update_all(mList);
        EXPECT_EQ(State<BlinkState>(0)->value, 0.0f);
        waiting++;
    }
    // Repeated float additions of 0.05 may cross one second a frame early or late, hence the
    // tolerance of 1.
    EXPECT_NEAR(waiting, 20, 1); // 1 s at 0.05 s per frame
}

TEST_F(ActorFxTest, AScrollWrapsPastSixteenThousandAndGlowsAreNotActorEffects) {
    struct ScrollState {
        float position;
        float speed;
    };
    actorfx_add(&mList, nullptr, 199, 2, 99);
    EXPECT_FLOAT_EQ(State<ScrollState>(0)->speed, 99.0f);
    State<ScrollState>(0)->position = 16384.0f;
    frametime_set_step(0.01f);
    actorfx_update_all(mList);
    // One step moves 0.01 x 99 x 64 = 63.36, and that distance survives the wrap instead of being
    // lost in a reset to 0.
    EXPECT_NEAR(State<ScrollState>(0)->position, 0.01f * 99 * 64, 1e-2);
    actorfx_add(&mList, nullptr, 1000, vertexfx_actor_kind(VERTEXFX_GLOW, false), 0);
    // A glow has actor kind -1, so adding it leaves only the scroll in the list.
    EXPECT_EQ(vararray_count(mList), 1);
}

TEST(MeshListLookups, FindSizeAndTriangleMembership) {
    // Two entries: id 301 with vertices 4, 9; id 150 with vertex 2.
    const int16_t list[] = { 2, 301, 2, 4, 9, 150, 1, 2 };
    // The list starts with the number of groups; each group is an id, a vertex count and its
    // vertices. The first group takes 2 + 2 elements after the leading count, so id 150 stands at
    // 1 + 4 = 5, and the result points at the id itself.
    EXPECT_EQ(collision_group_find(list, 150), list + 5);
    EXPECT_EQ(collision_group_find(list, 999), nullptr);
    // The size is the sum of the vertex counts, 2 + 1, not the number of groups.
    EXPECT_EQ(collision_groups_size(list), 3);
    QZCollisionTri tri = { { 9, 0, 0 }, 0, 0 };
    // One shared vertex is enough: 9 belongs to group 301, while vertex 0 is in neither group.
    EXPECT_TRUE(collision_group_has_triangle(list, 301, &tri));
    EXPECT_FALSE(collision_group_has_triangle(list, 150, &tri));
    // Each count leads to the next group, so a negative one would send the walk backwards; the
    // size is 0 instead.
    const int16_t corrupt[] = { 3, 301, -4, 1 };
    EXPECT_EQ(collision_groups_size(corrupt), 0);
    EXPECT_EQ(collision_group_find(nullptr, 1), nullptr);
}

TEST(EnvObjects, AnEmptyListFindsNothingAndFreesCleanly) {
    envobj_init();
    EXPECT_TRUE(envobj_enabled());
    envobj_enable(false);
    EXPECT_FALSE(envobj_enabled());
    EXPECT_EQ(envobj_find_mover(400), nullptr);
    QZCollisionTri tri = {};
    EXPECT_EQ(envobj_find_by_triangle(&tri), nullptr);
    envobj_update_all();
    envobj_free_all();
    EXPECT_EQ(envobj_list_get(), nullptr);
}

} // namespace

}  // namespace env_object_test
