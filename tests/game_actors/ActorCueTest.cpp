/*
 * Checks how an actor's cue list follows its animation. The fixture swaps a small script table in
 * for kind 172, and its builder functions note their runs in sBuilds. A refresh finds the builder
 * for the playing animation and lets it fill the list. Cues name their actor by its marker, passed
 * as an integer, and change its options or its fade.
 */
#include "ActorFixture.h"

#include "core2/anim/animcue.h"
#include "core2/anim/bonepose.h"

#include <gtest/gtest.h>

namespace qztest {
namespace actor_cue_test {

namespace {

std::vector<int32_t> sBuilds;

// Adds one cue where Build447 adds none, so the length of a list shows which builder filled it
// last.
void Build446(AnimCueList* list, ActorMarker*) {
    sBuilds.push_back(446);
    anim_cue_add0(list, 0.5f, nullptr);
}
void Build447(AnimCueList* list, ActorMarker*) {
    sBuilds.push_back(447);
}

// The row with id 0 and no builder ends the table.
const AnimCueScript kScripts[] = { { 446, Build446 }, { 447, Build447 }, { 0, nullptr } };

class ActorCueTest : public ActorTest {
  protected:
    void SetUp() override {
        ActorTest::SetUp();
        anim_pose_cache_reset();
        sBuilds.clear();
        // The call returns the table it replaces, which is kept so that TearDown can put it back.
        mOwnScripts = actor_cue_scripts_set(172, kScripts);
        ASSERT_NE(mOwnScripts, nullptr);
    }
    void TearDown() override {
        actor_cue_scripts_set(172, mOwnScripts);
        ActorTest::TearDown();
        anim_pose_cache_reset();
    }

    const AnimCueScript* mOwnScripts = nullptr;

    ActorRecord* Animated(int32_t actorId) {
        ActorRecord* actor = Spawn(actorId);
        actor->animator = anim_controller_new();
        actor_cue_list_setup(actor);
        return actor;
    }

    static void Play(ActorRecord* actor, int32_t animId) {
        anim_controller_anim_id_set(actor->animator, animId);
        anim_controller_start(actor->animator);
    }
};

TEST_F(ActorCueTest, KindsOutsideTheTableGetNoLists) {
    EXPECT_EQ(actor_cue_scripts_set(300, kScripts), nullptr);
    ActorRecord* actor = Animated(300);
    EXPECT_EQ(actor->cueList, nullptr);
    EXPECT_EQ(actor->cueOptions, nullptr);
    // Both calls have to cope with an actor that has no list.
    actor_cue_list_refresh(actor);
    actor_cue_list_run(actor);
}

TEST_F(ActorCueTest, ListIsRebuiltOnceForEachAnimationChange) {
    ActorRecord* actor = Animated(172);
    ASSERT_NE(actor->cueList, nullptr);
    ASSERT_NE(actor->cueOptions, nullptr);
    for (int n = 0; n < 16; n++) {
        EXPECT_EQ(actor->cueOptions[n], 255);
    }
    Play(actor, 446);
    actor_cue_list_refresh(actor);
    actor_cue_list_refresh(actor);
    EXPECT_EQ(sBuilds, std::vector<int32_t>({ 446 }));
    EXPECT_EQ(anim_cue_count(actor->cueList), 1);
    Play(actor, 447);
    actor_cue_list_refresh(actor);
    actor_cue_list_refresh(actor);
    EXPECT_EQ(sBuilds, std::vector<int32_t>({ 446, 447 }));
    // Build447 adds nothing, so 0 shows that the old cue was cleared before the rebuild.
    EXPECT_EQ(anim_cue_count(actor->cueList), 0);
    actor_cue_list_free(actor);
    EXPECT_EQ(actor->cueList, nullptr);
}

TEST_F(ActorCueTest, SelectorAndFadeCuesActOnTheActor) {
    ActorRecord* actor = Animated(172);
    const uint64_t marker = reinterpret_cast<uintptr_t>(actor->marker);
    // Selectors count from 1 to 16, so selector 3 is cueOptions[2], while 17 and 0 fall outside
    // and are ignored. Clearing a selector puts 255 back.
    anim_cue_selector_set(marker, 3, 9);
    EXPECT_EQ(actor->cueOptions[2], 9);
    anim_cue_selector_set(marker, 17, 9);
    anim_cue_selector_set(marker, 0, 9);
    anim_cue_selector_clear(marker, 3, 0);
    for (int n = 0; n < 16; n++) {
        EXPECT_EQ(actor->cueOptions[n], 255) << n;
    }
    actor->fadeElapsed = 3.0f;
    anim_cue_fade(marker, anim_cue_float_arg(1.5f), ACTOR_FADE_OUT);
    EXPECT_EQ((actor->fadeWord >> ACTOR_FADE_MODE_SHIFT) & ACTOR_FADE_MODE_MASK, static_cast<uint32_t>(ACTOR_FADE_OUT));
    EXPECT_EQ(actor->fadeDuration, 1.5f);
    EXPECT_EQ(actor->fadeElapsed, 0.0f);
    actor_cue_list_free(actor);
}

} // namespace

}  // namespace actor_cue_test
} // namespace qztest
