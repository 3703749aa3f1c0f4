// The move teacher: B beside his hill calls him up without the player taking the press;
// the lesson text teaches its move, a listener of behaviour 36 may choose another text
// that teaches nothing, and which moves complete a world.
#include "SharedActorWorld.h"

#include "core2/actor/abilityprogress.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/anim/animctrl.h"
#include "core2/ch/mole.h"
#include "core2/ch/sharedkinds.h"
#include "core2/gc/dialog.h"
#include "core2/ch/playerprobe_internal.h"
#include "core2/ch/shared_actors.h"
#include "core2/zv/physics.h"
#include "core2/zv/playerinput.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <gtest/gtest.h>

namespace mole_test {

namespace {

class MoleTest : public playertest::SharedActorWorld {
  protected:
    void SetUp() override {
        SharedActorWorld::SetUp();
        ability_reset();
    }
    // A mole of the lesson already out of his hill, about to speak.
    static ActorRecord* Popping(uint32_t lesson) {
        ActorRecord* mole = Make(&gSharedKind890, { 0.0f, 0.0f, 500.0f });
        mole->optionWord |= lesson << ACTOR_OPTION_RADIUS_SHIFT;
        mole_update(mole);
        actor_state_play_at(mole, 2, 0.3f, 1);
        mole->prevAnimPhase = 0.3f;
        anim_controller_phase_set(mole->animator, 0.36f);
        return mole;
    }
    static void ChooseText5000(void* record) {
        auto* args = static_cast<VanillaBehaviorArgs*>(record);
        if (args->behaviourId != 36) {
            return;
        }
        *static_cast<int32_t*>(PortEnhancements_ExtraPointer(args, 1)) = 5000;
        *static_cast<int32_t*>(PortEnhancements_ExtraPointer(args, 2)) = 14;
        *args->result = true;
    }
};

TEST_F(MoleTest, TheLessonTextTeachesItsMove) {
    mole_update(Popping(13));
    EXPECT_EQ(ability_test_bit(13), 1);
    EXPECT_EQ(dialog_current_id(), 2591);
}

TEST_F(MoleTest, AListenerOfBehaviour36ChoosesATextThatTeachesNothing) {
    EventSystemRegisterListener(PortEventIds::VanillaBehavior, ChooseText5000, EVENT_PRIORITY_NORMAL, __FILE__,
                                __LINE__);
    mole_update(Popping(13));
    EXPECT_EQ(ability_test_bit(13), 0);
    EXPECT_EQ(dialog_current_id(), 5000);
}

// The player stands by the hill, then presses B: each frame of standing claims B, so the
// player's own update, which reads the controllers after him, never sees the press, and
// the press calls him up the frame after.
TEST_F(MoleTest, BPressedBesideTheHillCallsHimUpAndTheTeacherKeepsThePress) {
    ActorRecord* mole = Make(&gSharedKind890, { 0.0f, 0.0f, 500.0f });
    mole->optionWord |= 10u << ACTOR_OPTION_RADIUS_SHIFT;
    PlacePlayer({ 0.0f, 0.0f, 350.0f });
    // Standing: on the floor, pressed down onto it.
    gGroundProbe.onFloor = 1;
    const Vec3f resting = { 0.0f, -1.0f, 0.0f };
    player_velocity_set(&resting);
    for (int32_t frame = 0; frame < 5; frame++) {
        mole_update(mole);
        player_buttons_update();
    }
    const int32_t hidden = actor_state_get(mole);
    // The frame of the press, in the game's order: the teacher, then the player's update,
    // which reads the press.
    mole_update(mole);
    PressB();
    player_buttons_update();
    EXPECT_EQ(player_button_state(PLAYER_BUTTON_B), 0) << "the player took the press as its own";
    // The next frame the teacher sees it.
    mole_update(mole);
    EXPECT_NE(actor_state_get(mole), hidden) << "he stayed in his hill";
}

TEST_F(MoleTest, AKnownMoveGetsItsReminder) {
    ability_set(16, 1);
    mole_update(Popping(12));
    EXPECT_EQ(dialog_current_id(), 2890);
}

TEST_F(MoleTest, AWorldsLessonsAreCompleteOnceItsMovesAreKnown) {
    EXPECT_FALSE(moves_learned_for_lesson(1));
    for (int32_t ability : { 6, 2 }) {
        ability_set(ability, 1);
    }
    EXPECT_FALSE(moves_learned_for_lesson(1));
    ability_set(16, 1);
    EXPECT_TRUE(moves_learned_for_lesson(1));
    EXPECT_FALSE(moves_learned_for_lesson(6));
}

TEST_F(MoleTest, TheStartingAreaMovesAreAllKnownOrAListenerSaysSo) {
    EXPECT_FALSE(moves_all_learned());
    for (int32_t ability : { 15, 4, 12, 11, 0, 10, 7, 8, 5 }) {
        ability_set(ability, 1);
    }
    EXPECT_TRUE(moves_all_learned());
    EventSystemRegisterListener(
        PortEventIds::OnCheckQuendleMountainAbilities,
        [](void* record) {
            auto* args = static_cast<AbilitiesQueryArgs*>(record);
            args->handled = true;
            args->result = 0;
        },
        EVENT_PRIORITY_NORMAL, __FILE__, __LINE__);
    EXPECT_FALSE(moves_all_learned());
}

} // namespace

}  // namespace mole_test
