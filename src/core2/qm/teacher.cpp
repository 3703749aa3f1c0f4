// The move teacher of the starting area: he rises out of his hill when the player
// comes near (first meeting, farewell) or talks to him, teaches the lesson of his
// spawn number (1 to 8) and sinks again. On the first meeting he asks whether the
// player wants the tutorial; skipping it grants every starting move at once.
#include "core1/joy.h"
#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/anim/animctrl.h"
#include "core2/ch/creaturekit.h"
#include "core2/ch/shared_actors.h"
#include "core2/ch/spawnqueue.h"
#include "core2/gc/dialog.h"
#include "core2/qm/startarea.h"
#include "core2/qm/startarea_internal.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/util/rand.h"
#include "core2/world/cubegrid.h"
#include "core2/zv/player.h"
#include "core2/zv/playerinput.h"
#include "core2/zv/playerpredicates.h"
#include "core2/zv/playerquery.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Network/KelstoGame.h"

#include <initializer_list>

using namespace startarea;

namespace {

// Runs the teacher as a machine of five states. Each update does the one-time setup, queues the
// hill, reads the buttons and hands control to the step of the present state. State changes mostly
// go through overlay11_teacher_set_state, which runs Leave for the old state and Enter for the new
// one, so that player lock, sound slot and push bit are taken and given back in pairs. Talking
// picks a text by lesson number and starts a dialog, and the callback for its closing moves the
// state on. Map flags carry what has been said, learned and asked for between the teachers and the
// lessons.
enum State {
    kHidden = 1,
    kRising = 2,
    kUp = 3,
    kSinking = 4,
    kTalkingInside = 5,
};

struct Lesson {
    int16_t firstText;
    int16_t repeatText;
    uint8_t camera;
    uint8_t ability;
};

constexpr uint8_t kNoAbility = 255;
// Row n - 1 belongs to lesson n. Rows 1 and 8 hold kNoAbility and have their own cases in
// overlay11_teacher_talk, because overlay11_teacher_lesson_text tests the ability without looking
// for 255. The -1 of lessons 4 and 6 is not reached as a text: their abilities 11 and 8 are among
// those AllKnown demands first, so the first text is passed over.
constexpr Lesson kLessons[] = {
    { 3571, 3592, 1, kNoAbility }, { 3572, 3573, 3, 3 }, { 3579, 3582, 5, 15 }, { -1, 3584, 6, 11 },
    { 3588, 3590, 8, 0 },          { -1, 3578, 4, 8 },   { 3585, 3587, 7, 5 },  { 3600, 3601, 17, kNoAbility },
};
constexpr int32_t kLessonCount = 8;

// Behaviour ids the port may answer.
constexpr int32_t kHookTextClosed = 35;
constexpr int32_t kHookText = 36;
constexpr int32_t kHookMeeting = 70;
constexpr int32_t kHookLesson = 71;

constexpr int32_t kFirstTextAfterSkip = 3594;
constexpr int32_t kSkipTexts = 5;
constexpr int32_t kQuestionText = 3615;
constexpr int32_t kReminderText = 3613;
constexpr int32_t kLockHeld = 2;
constexpr int32_t kCircleNode = 841;
constexpr int32_t kHillActor = 300;
constexpr int32_t kHillMarker = 184;
constexpr uint16_t kPropCollisionActive = 0x1000u;

// Local words: home point (0-2), talk radius (3), wait timer (4), bits (5).
constexpr int32_t kHome = 0;
constexpr int32_t kRadius = 3;
constexpr int32_t kWait = 4;
constexpr int32_t kBits = 5;
// Set when the question text closes and cleared by the answer; only while it is set does UpStep
// read the buttons.
constexpr uint32_t kQuestionPending = 0x1u;
constexpr uint32_t kReminderShown = 0x2u;
// Set on leaving kHidden and cleared on leaving kSinking or kTalkingInside, so the player is
// pushed off the spot for as long as the teacher is out or talking.
constexpr uint32_t kPushPlayer = 0x4u;
constexpr uint32_t kInitialised = 0x8u;
constexpr uint32_t kHillQueued = 0x10u;

// Texts said after the tutorial was skipped, counted over the whole run.
int32_t sSkipCounter = 0;

int32_t LessonNumber(const ActorRecord* actor) {
    return SpawnNumber(actor);
}

const Lesson& LessonOf(const ActorRecord* actor) {
    // The index is not checked here. overlay11_teacher_update turns away numbers outside 1 to 8
    // before any step runs; other callers must hold to the same range.
    return kLessons[LessonNumber(actor) - 1];
}

bool Bit(const ActorRecord* actor, uint32_t bit) {
    return (actor->local[kBits] & bit) != 0;
}

void BitSet(ActorRecord* actor, uint32_t bit, bool on) {
    actor->local[kBits] = on ? actor->local[kBits] | bit : actor->local[kBits] & ~bit;
}

Vec3f Home(const ActorRecord* actor) {
    return creature::LocalVec(actor, kHome);
}

// Successive calls return 3594, 3595, 3596, 3597 and 3598, and from the sixth on 3599, because the
// counter stops at 5. One counter serves all the teachers, so the texts run on from one to the
// next.
int32_t NextSkipText() {
    const int32_t text = kFirstTextAfterSkip + sSkipCounter;
    sSkipCounter = sSkipCounter + 1 < kSkipTexts ? sSkipCounter + 1 : kSkipTexts;
    return text;
}

void SoundRelease(ActorRecord* actor) {
    const uint8_t slot = creature::Slot(actor);
    if (slot != 0) {
        sfx_slot_release(slot);
        // Clearing the slot bits makes a second release do nothing, which lets Leave, SoundStart
        // and the free callback all call this without asking first.
        actor->idWord &= ~ACTOR_SOUND_SLOT_MASK;
    }
}

// Gives back a slot still held before taking a new one. If none is free the id word stays without
// a slot, and SoundKeep then does nothing.
void SoundStart(ActorRecord* actor) {
    SoundRelease(actor);
    const uint8_t slot = sfx_slot_alloc();
    if (slot == 0) {
        return;
    }
    sfx_slot_set_sound(slot, 1017);
    sfx_slot_set_mode(slot, 2);
    sfx_slot_set_pitch(slot, 1.4f);
    sfx_slot_set_volume(slot, 26000);
    actor->idWord = (actor->idWord & ~ACTOR_SOUND_SLOT_MASK) | slot;
}

void SoundKeep(const ActorRecord* actor) {
    if (creature::Slot(actor) != 0) {
        sfx_slot_play(creature::Slot(actor));
    }
}

// Passes the teacher's movement on to the hill. The hill comes through the spawn queue, so the
// owner may still be null, and the marker kind is checked so that no other owner gets a hill
// state.
void Companion(ActorRecord* actor, int32_t state) {
    if (actor->ownerMarker == nullptr || marker_kind_get(actor->ownerMarker) != kHillMarker) {
        return;
    }
    if (ActorRecord* hill = marker_get_actor(actor->ownerMarker)) {
        actor_state_set(hill, state);
    }
}

// Undoes what the present state holds, so it must run before the state number changes. It reads
// the state from the actor; called after Restart it would clean up for the wrong one.
void Leave(ActorRecord* actor) {
    switch (actor_state_get(actor)) {
        case kHidden:
            BitSet(actor, kPushPlayer, true);
            break;
        case kRising:
            SoundRelease(actor);
            break;
        case kSinking:
            BitSet(actor, kPushPlayer, false);
            SoundRelease(actor);
            break;
        case kTalkingInside:
            BitSet(actor, kPushPlayer, false);
            player_lock_push_or_pop(0);
            break;
        default:
            break;
    }
}

void Restart(ActorRecord* actor, int32_t state) {
    actor_state_play_at(actor, state, 0.0001f, 1);
}

void PushLock(ActorRecord* actor) {
    player_lock_push_at(kLockHeld, &actor->position);
}

// Does the entry work of a state. A rise takes the player lock that the sinking gives back, while
// kTalkingInside takes one that Leave gives back.
void Enter(ActorRecord* actor, int32_t state) {
    Restart(actor, state);
    switch (state) {
        case kHidden:
            if (actor->animator != nullptr) {
                anim_controller_blend_set(actor->animator, 0);
            }
            break;
        case kRising:
            Companion(actor, 2);
            if (actor->animator != nullptr) {
                anim_controller_blend_set(actor->animator, 1);
            }
            actor_anim_mode_once(actor);
            SoundStart(actor);
            // Must come before the talk, which sets kMetTeacher: on the first meeting this call
            // still picks camera 18.
            overlay11_teacher_camera(actor);
            PushLock(actor);
            break;
        case kUp:
            actor_anim_mode_loop(actor);
            break;
        case kSinking:
            Companion(actor, 3);
            actor_anim_mode_once(actor);
            SoundStart(actor);
            player_lock_push_or_pop(0);
            break;
        case kTalkingInside:
            overlay11_teacher_camera(actor);
            PushLock(actor);
            overlay11_teacher_talk(actor);
            break;
        default:
            break;
    }
}

// Straight to looping in state 3, without the leave and enter actions.
void Up(ActorRecord* actor) {
    Restart(actor, kUp);
    actor_anim_mode_loop(actor);
}

void FacePlayer(ActorRecord* actor) {
    actor_target_yaw_set(actor, actor_yaw_to_player_xz(actor));
    actor_yaw_approach(actor, 4.0f);
}

void Say(ActorRecord* actor, int32_t text, int32_t flags, DialogEventCallback onEvent) {
    dialog_start(text, flags, &actor->position.x, actor->marker, overlay11_teacher_text_closed, onEvent);
}

void GrantAbilities() {
    for (int32_t ability : kStartAbilities) {
        Learn(ability);
    }
}

// One-time setup, guarded by kInitialised. It fixes the talk circle and brings the map flags into
// line with abilities the player already has.
void FirstFrame(ActorRecord* actor) {
    actor->marker->prop->flags &= static_cast<uint16_t>(~kPropCollisionActive);
    marker_collidable_clear(actor);
    BitSet(actor, kInitialised, true);
    marker_free_callback_set(actor->marker, overlay11_teacher_free);
    const int32_t lesson = LessonNumber(actor);
    // Only lessons 1 and 8 start by the player coming near, so only they look for a circle placed
    // in the map. Without one, the teacher's own position and a radius of 300 serve.
    NodeProp* circle = lesson == 1 || lesson == kLessonCount ? nodeprop_find_near_actor(kCircleNode, actor) : nullptr;
    if (circle != nullptr) {
        creature::LocalVecSet(
            actor, kHome,
            { static_cast<float>(circle->x), static_cast<float>(circle->y), static_cast<float>(circle->z) });
        // The low nine bits of the node's flags are the radius, 0 to 511.
        creature::LocalFloatSet(actor, kRadius, static_cast<float>(circle->flags & 0x1FFu));
    } else {
        creature::LocalVecSet(actor, kHome, actor->position);
        creature::LocalFloatSet(actor, kRadius, 300.0f);
    }
    // With either global flag set, the first teacher begins in the up state. Leave is called by
    // hand because Up does no exit work.
    if (lesson == 1 && (flags_global_get(1) || flags_global_get(31))) {
        Leave(actor);
        Up(actor);
    }
    // One known starting ability is enough to count the first meeting as done; the farewell and
    // free vegetable flags also need moves_all_learned.
    if (overlay11_has_start_abilities()) {
        MapFlagSet(kMetTeacher);
        if (moves_all_learned()) {
            for (int32_t flag : { kAllMovesLearned, kFarewellTalked, kVegetablesFree, kFarewellRewarded }) {
                MapFlagSet(flag);
            }
        }
    }
}

// True while a teacher should come up unasked. Lesson 8 can do so twice: once for the first
// farewell, and again when all moves are learned but kFarewellRewarded is not yet set.
bool Waiting(int32_t lesson) {
    return (lesson == 1 && !MapFlag(kMetTeacher)) || (lesson == kLessonCount && !MapFlag(kFarewellTalked)) ||
           (lesson == kLessonCount && MapFlag(kAllMovesLearned) && !MapFlag(kFarewellRewarded));
}

void Rise(ActorRecord* actor) {
    // Breaks off what the player is doing when he stands within 150 units of the spot where the
    // teacher comes up.
    if (actor_player_within(actor, 150.0f)) {
        player_interrupt_point35(9, &actor->position);
    }
    overlay11_teacher_set_state(actor, kRising);
}

bool InTalkCircle(const ActorRecord* actor) {
    Vec3f player;
    player_pos_get(&player);
    const Vec3f home = Home(actor);
    const float dx = player.x - home.x;
    const float dy = player.y - home.y;
    const float dz = player.z - home.z;
    const float radius = creature::LocalFloat(actor, kRadius);
    // Compares squares, which avoids a root. Height counts too, so a player far above the circle
    // is outside it.
    return dx * dx + dy * dy + dz * dz < radius * radius;
}

// Chooses between coming up unasked, talking from inside the hill and rising to teach. Each early
// return leaves the teacher hidden for this frame.
void HiddenStep(ActorRecord* actor, const int32_t* buttons) {
    FacePlayer(actor);
    const int32_t lesson = LessonNumber(actor);
    // Lessons 1 and 8 never ask this hook, as the earlier tests end the condition. For the others,
    // an answer of false keeps the teacher hidden.
    if (lesson != 1 && lesson != kLessonCount && !PortEnhancements_VanillaBehavior(kHookLesson, true, actor)) {
        return;
    }
    if (Waiting(lesson)) {
        // kWalkingBack stands in for both being in the circle and having landed.
        if ((InTalkCircle(actor) && player_landed()) || MapFlag(kWalkingBack)) {
            if (lesson == 1 && !PortEnhancements_VanillaBehavior(kHookMeeting, true, actor)) {
                // When the hook answers false, the meeting is marked as done without a rise, so
                // Waiting is false from the next frame on.
                MapFlagSet(kMetTeacher);
                return;
            }
            Rise(actor);
        }
        return;
    }
    if (!actor_player_within_active(actor, 250.0f) || player_movement_class() != 0 || !player_landed() ||
        player_locked()) {
        return;
    }
    const Lesson& row = LessonOf(actor);
    const bool known = row.ability != kNoAbility && Known(row.ability);
    if (lesson == kLessonCount && flags_progress_get(kGameBeaten)) {
        return;
    }
    if (!player_request9_test() || buttons[1] != 1) {
        return;
    }
    // Someone who has nothing new to teach stays inside and only talks; a lesson whose ability is
    // still unknown makes him rise.
    if (known || lesson == 1 || lesson == kLessonCount) {
        Leave(actor);
        overlay11_teacher_camera(actor);
        PushLock(actor);
        overlay11_teacher_talk(actor);
        Restart(actor, kTalkingInside);
        return;
    }
    Rise(actor);
}

void RisingStep(ActorRecord* actor) {
    FacePlayer(actor);
    const float phase = creature::Phase(actor);
    if (phase > 0.0f && phase < 0.16f) {
        SoundKeep(actor);
    }
    if (actor_anim_crossed(actor, 0.9999f)) {
        // Before the first meeting he speaks only when fully up. Once kMetTeacher is set, the
        // branch at 0.35 starts the text during the rise instead.
        if (!MapFlag(kMetTeacher)) {
            overlay11_teacher_talk(actor);
        }
        Leave(actor);
        Up(actor);
        return;
    }
    if (actor_anim_crossed(actor, 0.14f)) {
        creature::PlayPackedAt(actor, 198, 24000 / 32, 1227, 1250, 2500);
    } else if (actor_anim_crossed(actor, 0.4f)) {
        creature::PlayPackedAt(actor, 44, 24000 / 32, 1227, 1250, 2500);
    } else if (actor_anim_crossed(actor, 0.75f)) {
        creature::PlayPackedAt(actor, 197, 32000 / 32, 1023, 1250, 2500);
    } else if (actor_anim_crossed(actor, 0.35f) && MapFlag(kMetTeacher)) {
        overlay11_teacher_talk(actor);
    }
}

// Stores the choice, says the matching text and, on a skip, hands out everything the lessons would
// have taught. Clearing kQuestionPending stops a later press from answering again.
void AnswerQuestion(ActorRecord* actor, bool skip) {
    PuzzleStep_AddBits(15, 1);
    flags_progress_set(kSkippedTutorial, skip ? 1 : 0);
    Say(actor, skip ? 3593 : 3591, 14, overlay11_teacher_text_event);
    if (skip) {
        GrantAbilities();
        overlay11_grant_tutorial_moves();
        // Set before text 3593 closes, so overlay11_teacher_text_closed does not put text 3602 in
        // between and goes straight to sinking.
        MapFlagSet(kAllMovesLearned);
        overlay11_attack_lesson_finish();
    }
    BitSet(actor, kQuestionPending, false);
}

void UpStep(ActorRecord* actor, const int32_t* buttons) {
    FacePlayer(actor);
    bool reversed = false;
    for (float turn : { 0.37f, 0.66f, 0.85f }) {
        // At each of three points in the loop there is a one in five chance of playing the
        // animation the other way. The reversed flag allows one turn a frame; two would cancel
        // out. A frame that turns also skips the beat sounds.
        if (!reversed && actor_anim_crossed(actor, turn) && rand_unit() < 0.2f && actor->animator != nullptr) {
            anim_controller_direction_set(actor->animator, 1 - anim_controller_direction_get(actor->animator));
            reversed = true;
        }
    }
    if (!reversed) {
        for (float beat : { 0.25f, 0.28f, 0.31f }) {
            if (actor_anim_crossed(actor, beat)) {
                sfx_play_at(111, rand_range(1.4f, 1.55f), 16000, &actor->position, 1250.0f, 2500.0f);
            }
        }
        for (float beat : { 0.45f, 0.48f, 0.51f, 0.7f, 0.73f, 0.76f }) {
            if (actor_anim_crossed(actor, beat)) {
                sfx_play_at(111, rand_range(1.35f, 1.5f), 6000, &actor->position, 1250.0f, 2500.0f);
            }
        }
    }
    if (MapFlag(kLessonFinished)) {
        // The flag is a message for one use: left set, it would send the teacher down again after
        // his next rise.
        MapFlagSet(kLessonFinished, 0);
        overlay11_teacher_set_state(actor, kSinking);
    }
    if (!Bit(actor, kQuestionPending)) {
        return;
    }
    creature::LocalFloatSet(actor, kWait, creature::LocalFloat(actor, kWait) + frametime_delta());
    // Presses are ignored while the reminder is open, so closing it cannot answer the question by
    // accident.
    const bool reminderOpen = dialog_current_id() == kReminderText;
    if (!reminderOpen && buttons[0] == 1) {
        AnswerQuestion(actor, false);
    } else if (!reminderOpen && buttons[1] == 1) {
        AnswerQuestion(actor, PortEnhancements_VanillaBehavior(kHookMeeting, true, actor));
    } else if (!Bit(actor, kReminderShown) && creature::LocalFloat(actor, kWait) > 5.0f) {
        dialog_start(kReminderText, 134, &actor->position.x, actor->marker, overlay11_teacher_text_closed, nullptr);
        BitSet(actor, kReminderShown, true);
    }
}

void SinkingStep(ActorRecord* actor) {
    const float phase = creature::Phase(actor);
    if (phase > 0.35f && phase < 0.9f) {
        SoundKeep(actor);
    } else if (actor_anim_crossed(actor, 0.9999f)) {
        overlay11_teacher_set_state(actor, kHidden);
    }
}

} // namespace

bool overlay11_has_start_abilities(void) {
    for (int32_t ability : kStartAbilities) {
        if (Known(ability)) {
            return true;
        }
    }
    return false;
}

// Learns ability 3, which is not among the starting abilities, and marks the listed hints as shown
// so that they count as seen.
void overlay11_grant_tutorial_moves(void) {
    Learn(3);
    for (int32_t hint : { 0, 1, 2, 3, 4, 5, 11, 12, 10 }) {
        ability_hint_shown_mark(hint);
    }
}

void overlay11_grant_start_abilities(void) {
    GrantAbilities();
    overlay11_grant_tutorial_moves();
    MapFlagSet(kAllMovesLearned);
    overlay11_attack_lesson_finish();
}

// Sets flags only and teaches no ability, unlike overlay11_grant_start_abilities.
void overlay11_set_tutorial_flags(void) {
    for (int32_t flag : { kMetTeacher, kAllMovesLearned, kFarewellTalked, kVegetablesFree, kFarewellRewarded }) {
        MapFlagSet(flag);
    }
    overlay11_attack_lesson_finish();
}

void overlay11_teacher_set_state(ActorRecord* actor, int32_t state) {
    Leave(actor);
    Enter(actor, state);
}

void overlay11_teacher_camera(ActorRecord* actor) {
    if (LessonNumber(actor) == 1 && !MapFlag(kMetTeacher)) {
        delay_static_camera(0.0f, 18);
    } else {
        delay_static_camera(0.0f, LessonOf(actor).camera);
    }
}

// Teaches at the first text: the ability is learned when the text is chosen, not when it closes.
// For lesson 3 the first call gives 3579 and learns ability 15; a later call gives a repeat text
// with flags 14 | 1 = 15.
void overlay11_teacher_lesson_text(ActorRecord* actor, int32_t* text, int32_t* flags) {
    const Lesson& row = LessonOf(actor);
    if (!Known(row.ability)) {
        *text = row.firstText;
        Learn(row.ability);
        return;
    }
    if (flags_progress_get(kSkippedTutorial)) {
        *text = NextSkipText();
        // The fifth skip text, 3598, is the one that goes out without flag bit 1.
        if (*text != kFirstTextAfterSkip + kSkipTexts - 1) {
            *flags |= 1;
        }
        return;
    }
    *flags |= 1;
    *text = row.repeatText == 3582 && !ability_hint_shown_test(3) ? 3581 : row.repeatText;
}

void overlay11_teacher_talk(ActorRecord* actor) {
    int32_t text = 0;
    int32_t flags = 14;
    // The hook gets pointers to text and flags. If it answers true the choice below is passed
    // over, and whatever stands in text is said, with 0 meaning silence.
    if (!PortEnhancements_VanillaBehavior(kHookText, false, actor, &text, &flags)) {
        const Lesson& row = LessonOf(actor);
        switch (LessonNumber(actor)) {
            case 1:
                if (MapFlag(kMetTeacher)) {
                    flags |= 1;
                    text = flags_progress_get(kSkippedTutorial) ? NextSkipText() : row.repeatText;
                } else {
                    text = row.firstText;
                    MapFlagSet(kMetTeacher);
                }
                break;
            case 4:
                if (AllKnown({ 4, 12, 11 })) {
                    overlay11_teacher_lesson_text(actor, &text, &flags);
                } else {
                    // No text is chosen here, so no dialog opens and no closing callback sends the
                    // teacher down. He stays up until the lesson sets kLessonFinished or another
                    // text moves him on.
                    MapFlagSet(kAttackLessonAsked);
                }
                break;
            case 6:
                if (AllKnown({ 10, 7, 8 })) {
                    overlay11_teacher_lesson_text(actor, &text, &flags);
                } else {
                    MapFlagSet(kJumpLessonAsked);
                }
                break;
            case kLessonCount:
                if (MapFlag(kAllMovesLearned)) {
                    if (flags_progress_get(166)) {
                        flags |= 1;
                        text = 3639;
                    } else if (MapFlag(kFarewellRewarded)) {
                        flags |= 1;
                        text = 3599;
                    } else {
                        overlay11_grant_tutorial_moves();
                        text = flags_progress_get(kSkippedTutorial) ? 3614 : 3603;
                        // Together with kFarewellTalked below, this makes Waiting false, so the
                        // reward talk is held once and later talks give 3599.
                        MapFlagSet(kFarewellRewarded);
                    }
                    MapFlagSet(kFarewellTalked);
                } else if (MapFlag(kFarewellTalked)) {
                    flags |= 1;
                    text = row.repeatText;
                } else {
                    text = row.firstText;
                    MapFlagSet(kFarewellTalked);
                }
                break;
            default:
                overlay11_teacher_lesson_text(actor, &text, &flags);
                break;
        }
    }
    if (text != 0) {
        Say(actor, text, flags, overlay11_teacher_text_event);
    }
}

// Moves the teacher on when a text closes. The first meeting runs as a chain: 3571 opens 3615,
// 3615 sets kQuestionPending, and UpStep then waits for the answer.
void overlay11_teacher_text_closed(ActorMarker* marker, int32_t textId, int8_t) {
    ActorRecord* actor = marker_get_actor(marker);
    if (actor == nullptr || PortEnhancements_VanillaBehavior(kHookTextClosed, false, actor)) {
        return;
    }
    // Comes before the switch and returns, so the closed text's own action is dropped. When 3602
    // closes, the flag is already set and the teacher sinks.
    if (!MapFlag(kAllMovesLearned) && moves_all_learned()) {
        MapFlagSet(kAllMovesLearned);
        Say(actor, 3602, 14, nullptr);
        return;
    }
    // These three texts belong to the question, during which the camera has to stay on the
    // teacher.
    if (textId != 3571 && textId != kReminderText && textId != kQuestionText) {
        delay_camera_reset(0.0f);
    }
    switch (textId) {
        case 3384:
            break;
        case 3571:
            Say(actor, kQuestionText, 142, overlay11_teacher_text_event);
            break;
        case 3574:
        case 3583:
            // The player is let go while the teacher keeps his state, so he can move about during
            // the lesson.
            player_lock_push_or_pop(0);
            break;
        case 3593:
        case 3602:
            overlay11_teacher_set_state(actor, kSinking);
            break;
        case kReminderText:
            BitSet(actor, kReminderShown, false);
            creature::LocalFloatSet(actor, kWait, 0.0f);
            break;
        case kQuestionText:
            BitSet(actor, kQuestionPending, true);
            break;
        default: {
            // A teacher who spoke from inside goes straight back to hidden; one who is out has to
            // play the sinking first.
            const bool inside = actor_state_get(actor) == kTalkingInside;
            if (!inside) {
                dialog_start(3384, DIALOG_QUEUE, nullptr, nullptr, nullptr, nullptr);
            }
            overlay11_teacher_set_state(actor, inside ? kHidden : kSinking);
            break;
        }
    }
}

void overlay11_teacher_text_event(ActorMarker* marker, int32_t, int8_t code) {
    ActorRecord* actor = marker_get_actor(marker);
    // The code arrives signed, so -1 becomes 255 and matches its case.
    switch (static_cast<uint8_t>(code)) {
        case 3:
            delay_static_camera(0.0f, 2);
            break;
        case 4:
            MapFlagSet(kAttackLessonAsked);
            break;
        case 5:
            delay_static_camera(0.0f, 18);
            break;
        case 6:
            music_track_play_default(43);
            break;
        case 255:
            if (actor != nullptr) {
                overlay11_teacher_camera(actor);
            }
            break;
        default:
            break;
    }
}

void overlay11_teacher_free(ActorRecord* actor) {
    SoundRelease(actor);
}

// Runs later from the spawn queue, by which time the teacher may be gone. That is why the marker
// travels through the queue and the actor is looked up again.
void overlay11_teacher_spawn_hill(uintptr_t markerWord) {
    ActorRecord* actor = marker_get_actor(reinterpret_cast<ActorMarker*>(markerWord));
    if (actor == nullptr) {
        return;
    }
    // The call takes the address of the actor pointer and may change it, so the owner is stored
    // through the pointer as it stands afterwards.
    ActorRecord* hill = actor_respawn_in_place(kHillActor, &actor);
    actor->ownerMarker = hill != nullptr ? hill->marker : nullptr;
}

void overlay11_teacher_update(ActorRecord* actor) {
    const int32_t lesson = LessonNumber(actor);
    // Lesson 0 has no row in the lesson table: such a teacher stays as still as one
    // of lesson 9 and above.
    if (lesson < 1 || lesson > kLessonCount) {
        return;
    }
    if (!Bit(actor, kInitialised)) {
        FirstFrame(actor);
    }
    // The bit is set before queueing, so one hill is asked for per teacher.
    if (!Bit(actor, kHillQueued)) {
        BitSet(actor, kHillQueued, true);
        spawnqueue_add1(overlay11_teacher_spawn_hill, reinterpret_cast<uintptr_t>(actor->marker));
    }
    if (Bit(actor, kPushPlayer)) {
        player_push_from(&actor->position, 180.0f, -40.0f, 120.0f);
    }
    int32_t buttons[6];
    pad_face_buttons_get(0, buttons);
    switch (actor_state_get(actor)) {
        case kHidden:
            HiddenStep(actor, buttons);
            break;
        case kRising:
            RisingStep(actor);
            break;
        case kUp:
            UpStep(actor, buttons);
            break;
        case kSinking:
            SinkingStep(actor);
            break;
        default:
            break;
    }
}
