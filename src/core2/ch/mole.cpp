// The move teacher: hidden in his hill until the player talks to him, then up with
// the camera on him for the lesson, its move learned, and a summary of the world's
// moves before he goes down again. A move already known gets its short reminder
// without his coming out.
#include "core2/ch/mole.h"

#include "core1/joy.h"
#include "core1/sfxplayer.h"
#include "core2/actor/abilityprogress.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/anim/animctrl.h"
#include "core2/ch/playerprobe.h"
#include "core2/ch/sharedkinds.h"
#include "core2/ch/spawnqueue.h"
#include "core2/world/cubegrid.h"
#include "core2/state/delaycall.h"
#include "core2/state/gamestate.h"
#include "core2/gc/dialog.h"
#include "core2/hud/hudcounters.h"
#include "core2/level/levelspecificflags.h"
#include "core2/map/world_reset.h"
#include "core2/actor/markers.h"
#include "core2/model/modelrender.h"
#include "core2/util/rand.h"
#include "core2/ch/shared_actors.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playerinput.h"
#include "core2/zv/playerquery.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <cmath>
#include <initializer_list>

namespace {

constexpr const char* kSource = "mole";
constexpr int32_t kMovesLine = 494;

// The values pick rows of kMoleAnims. kReminding has no step in mole_update; the mole stays in it
// until CloseCallback hides him.
enum State {
    kHidden = 1,
    kPopping = 2,
    kTalking = 3,
    kGoingDown = 4,
    kReminding = 5,
};

// text is the full lesson for an ability not yet known and learnedText the reminder for a known
// one. CloseCallback recognises the lesson by text, so it must differ from the other ids that can
// reach it.
struct MoleLesson {
    int16_t text;
    int16_t learnedText;
    int8_t camera;
    int8_t ability;
};

constexpr int32_t kFirstLesson = 9;
constexpr int32_t kLastLesson = 18;
constexpr int32_t kCircleLesson = 18;
// Row 0 is lesson 9 and the last row lesson 18. A new row needs kLastLesson raised with it.
constexpr MoleLesson kLessons[] = {
    { 3107, 3108, 15, 1 },  { 2887, 2891, 22, 6 },  { 2888, 2892, 23, 2 },  { 2889, 2890, 24, 16 },
    { 2591, 2595, 12, 13 }, { 2592, 2594, 13, 9 },  { 3381, 3382, 1, 18 },  { 3208, 3209, 16, 14 },
    { 2692, 2693, 25, 17 }, { 3940, 3941, 14, 19 },
};

// Kept in optionWord, apart from the once flag: mole_update can find this bit set while the once
// flag is not, and then looks for the existing hill instead of making another.
constexpr uint32_t kHillMade = 0x400u;
// Tells that the three fade fields hold the knock point found by FirstUpdateEver. Without the bit
// they must not be read as a point.
constexpr uint32_t kHasKnockPoint = 0x80000000u;
constexpr uint32_t kHoldsGameLock = 0x80u;
constexpr uint16_t kPropCollisionActive = 0x1000u;
constexpr int32_t kHillActor = 0x12C;
constexpr int32_t kHillMarker = 0xB8;
constexpr int32_t kKnockNode = 882;
constexpr int32_t kCircleNode = 841;
// The node's radius is in the low nine bits of its flags, so it is at most 511.
constexpr uint16_t kNodeRadiusMask = 0x1FFu;

constexpr int32_t kHookLesson = 36;
constexpr int32_t kHealthText = 3385;
constexpr int32_t kLockHeld = 2;
constexpr int32_t kLessonFlag = 26;

uint32_t LessonNumber(const ActorRecord* actor) {
    return (actor->optionWord >> ACTOR_OPTION_RADIUS_SHIFT) & ACTOR_OPTION_RADIUS_MASK;
}

// The lesson's row. Lesson 8 has none: its mole makes its hill but never comes out.
const MoleLesson* Lesson(const ActorRecord* actor) {
    const uint32_t n = LessonNumber(actor);
    if (n < kFirstLesson || n > kLastLesson) {
        return nullptr;
    }
    return &kLessons[n - kFirstLesson];
}

bool Known(int32_t ability) {
    return ability_test_bit(ability) != 0;
}

// Stops at the first unknown ability. An empty list would count as all known.
bool AllKnown(std::initializer_list<int32_t> abilities) {
    for (int32_t ability : abilities) {
        if (!Known(ability)) {
            return false;
        }
    }
    return true;
}

uint8_t SoundSlot(const ActorRecord* actor) {
    return static_cast<uint8_t>(actor->idWord & ACTOR_SOUND_SLOT_MASK);
}

// Slot 0 means no sound. Clearing the bits makes a second call harmless, which matters because
// this is also the marker's free callback and may run after a normal release.
void SoundRelease(ActorRecord* actor) {
    if (SoundSlot(actor) != 0) {
        sfx_slot_release(SoundSlot(actor));
        actor->idWord &= ~ACTOR_SOUND_SLOT_MASK;
    }
}

// Releases any earlier slot first so that it is not lost. If none is free the bits stay zero, and
// SoundKeep and SoundRelease then do nothing.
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

void SoundKeep(ActorRecord* actor) {
    if (SoundSlot(actor) != 0) {
        sfx_slot_play(SoundSlot(actor));
    }
}

void Hill(ActorRecord* actor, int32_t state) {
    ActorRecord* hill = marker_get_actor(actor->ownerMarker);
    // The marker's kind is checked as well, so that a marker which is not a hill's does not have
    // its actor's state changed.
    if (actor->ownerMarker != nullptr && hill != nullptr && marker_kind_get(actor->ownerMarker) == kHillMarker) {
        actor_state_set(hill, state);
    }
}

void PlayFrom(ActorRecord* actor, int32_t state) {
    actor_state_play_at(actor, state, 0.0001f, 1);
    actor_anim_mode_once(actor);
}

// Undoes what Emerge switched on: the blend and the prop's collision. Both the reminder and the
// way down end here.
void Hide(ActorRecord* actor) {
    if (actor->animator != nullptr) {
        anim_controller_blend_set(actor->animator, false);
    }
    PlayFrom(actor, kHidden);
    actor->marker->prop->flags &= static_cast<uint16_t>(~kPropCollisionActive);
}

void FacePlayer(ActorRecord* actor) {
    actor_target_yaw_set(actor, actor_yaw_to_player_xz(actor));
    actor_yaw_approach(actor, 4.0f);
}

// Declared early because LessonDialog hands it to the dialog before its definition.
void CloseCallback(ActorMarker* marker, int32_t textId, int8_t answer);

void EventCallback(ActorMarker* marker, int32_t, int8_t event) {
    const MoleLesson* lesson = Lesson(marker_get_actor(marker));
    const int32_t camera = lesson != nullptr ? lesson->camera : 0;
    // The event arrives as a signed byte, so 255 comes in as -1; without the cast its case would
    // not match.
    switch (static_cast<uint8_t>(event)) {
        case 1:
            delay_static_camera(0.0f, 17);
            flags_level_set(kLessonFlag, 1);
            break;
        // Events 2 and 4 undo 1 and 3: they clear the flag and go back to the lesson's own camera.
        // Event 255 restores the camera alone and leaves the flag.
        case 2:
        case 4:
            flags_level_set(kLessonFlag, 0);
            delay_static_camera(0.0f, camera);
            break;
        case 3:
            delay_static_camera(0.0f, 41);
            flags_level_set(kLessonFlag, 1);
            break;
        case 5:
            gamestate_item_add(ITEM_EGGS, 50);
            break;
        case 6:
            gamestate_item_add(ITEM_RED_FEATHERS, 25);
            break;
        case 7:
            gamestate_item_add(ITEM_GOLD_FEATHERS, 5);
            break;
        case 8:
            gamestate_item_set(ITEM_HEALTH, gamestate_item_get(ITEM_HEALTH_MAX));
            break;
        case 255:
            delay_static_camera(0.0f, camera);
            break;
        default:
            break;
    }
}

void LessonDialog(ActorRecord* actor) {
    const MoleLesson* lesson = Lesson(actor);
    int32_t text = 0;
    int32_t flags = 14;
    // The hook gets the addresses of text and flags. When it returns true, its values are used as
    // they are and everything in this block is skipped, including the lock and the learning of the
    // move.
    if (!PortEnhancements_VanillaBehavior(kHookLesson, false, actor, &text, &flags) && lesson != nullptr) {
        if (Known(lesson->ability)) {
            flags = 15;
            text = lesson->learnedText;
        } else {
            // CloseCallback makes the matching call with 1. The flag bit remembers that it is
            // owed, as a reminder takes no lock and must not release one.
            gamestate_lock_adjust(0);
            actor->flagWord |= kHoldsGameLock;
            text = lesson->text;
            // The move is learned when the dialog starts, not when it ends. From here on Known is
            // true, which is why CloseCallback goes by the text id to tell a lesson from a
            // reminder.
            ability_set(lesson->ability, 1);
            if (lesson->ability == 9 || lesson->ability == 13) {
                sfx_play_id_pitch_volume(275, 0.9f, 32000);
            }
            if (lesson->ability == 19) {
                hud_counter_hide(12);
            }
        }
    }
    dialog_start(text, flags, &actor->position.x, actor->marker, CloseCallback, EventCallback);
}

// Runs after the move was learned, so it counts that one too. On level 2 with ability 13 known but
// 9 missing it returns 3384; with both, 2599; with all nine listed abilities, 2695 on every level.
int32_t SummaryText() {
    if (AllKnown({ 6, 2, 16, 13, 9, 18, 14, 1, 17 })) {
        return 2695;
    }
    switch (map_current_level()) {
        case 1:
            return AllKnown({ 6, 2, 16 }) ? 2894 : 3384;
        case 2:
            return AllKnown({ 13, 9 }) ? 2599 : 3384;
        case 3:
            return Known(18) ? 3383 : 3384;
        case 4:
            return Known(14) ? 3210 : 3384;
        case 5:
            return Known(1) ? 3114 : 3384;
        case 7:
            return Known(17) ? 3114 : 3384;
        default:
            return 3384;
    }
}

// Each closing dialog leads to the next: lesson, then the health text if health is below its
// maximum, then the summary, then the way down. A reminder's text matches neither test and goes
// straight to the end. The locks are held until the last dialog of the chain has closed.
void CloseCallback(ActorMarker* marker, int32_t textId, int8_t) {
    ActorRecord* actor = marker_get_actor(marker);
    const MoleLesson* lesson = Lesson(actor);
    const bool lessonText = lesson != nullptr && textId == lesson->text;
    if (lessonText && gamestate_item_get(ITEM_HEALTH) < gamestate_item_get(ITEM_HEALTH_MAX)) {
        dialog_start(kHealthText, 7, &actor->position.x, marker, CloseCallback, EventCallback);
        return;
    }
    if (lessonText || textId == kHealthText) {
        dialog_start(SummaryText(), 7, &actor->position.x, marker, CloseCallback, nullptr);
        return;
    }
    if ((actor->flagWord & kHoldsGameLock) != 0) {
        gamestate_lock_adjust(1);
        actor->flagWord &= ~kHoldsGameLock;
    }
    delay_camera_reset(0.0f);
    // In a reminder he never came out, so there is no hill to close and no animation or sound to
    // play. The player's lock is popped on both paths, matching the push in Emerge.
    if (actor_state_get(actor) == kReminding) {
        player_lock_push_or_pop(0);
        Hide(actor);
        return;
    }
    Hill(actor, 3);
    PlayFrom(actor, kGoingDown);
    SoundStart(actor);
    player_lock_push_or_pop(0);
}

void Emerge(ActorRecord* actor) {
    const MoleLesson* lesson = Lesson(actor);
    const int32_t camera = lesson != nullptr ? lesson->camera : 0;
    if (lesson == nullptr || Known(lesson->ability)) {
        // Set before the dialog starts, because CloseCallback uses this state to choose between
        // hiding at once and going down.
        actor_state_set(actor, kReminding);
        delay_static_camera(0.0f, camera);
        player_lock_push_at(kLockHeld, &actor->position);
        LessonDialog(actor);
        return;
    }
    // A player standing within 150 units is pushed off before he comes up, from the knock point if
    // there is one, otherwise from the mole's own position.
    if (actor_player_within(actor, 150.0f)) {
        if ((actor->animWord & kHasKnockPoint) != 0) {
            const Vec3f point = { actor->fadeDuration, actor->fadeElapsed, actor->fadeSpare };
            player_interrupt_bounce_speed(&point, 840.0f, -1500.0f);
        } else {
            player_interrupt_point35(9, &actor->position);
        }
    }
    Hill(actor, 2);
    actor->marker->prop->flags |= kPropCollisionActive;
    if (actor->animator != nullptr) {
        anim_controller_blend_set(actor->animator, true);
    }
    // The lesson does not start here; PoppingStep opens it when the animation reaches 0.35. The
    // player is already locked in the meantime.
    PlayFrom(actor, kPopping);
    SoundStart(actor);
    delay_static_camera(0.0f, camera);
    player_lock_push_at(kLockHeld, &actor->position);
}

// The vertical speed must be strictly negative, so a player on the floor with zero or upward speed
// does not qualify.
bool PlayerCanTalk() {
    Vec3f velocity;
    player_velocity_get(&velocity);
    return groundprobe_on_floor() && velocity.y < 0.0f && player_is_normal_form() && !player_locked();
}

void HiddenStep(ActorRecord* actor) {
    FacePlayer(actor);
    const MoleLesson* lesson = Lesson(actor);
    // Lesson 8 has no row and stops here, still turning to face the player.
    if (lesson == nullptr || !PlayerCanTalk()) {
        return;
    }
    const int32_t movement = player_movement_class();
    // Until its move is known, this lesson starts when the player enters the circle, with no
    // button press, and the button below is not looked at. Afterwards the mole is called for his
    // reminder like the others.
    if (LessonNumber(actor) == kCircleLesson && !Known(lesson->ability) &&
        (movement == 0 || movement == 8)) {
        Vec3f player;
        player_pos_get(&player);
        // For this lesson velocity and speed hold the circle's centre and radius, set by
        // FirstUpdateEver, not any movement. Height does not count.
        const float dx = player.x - actor->velocity.x;
        const float dz = player.z - actor->velocity.z;
        if (std::sqrt(dx * dx + dz * dz) < actor->speed) {
            Emerge(actor);
        }
        return;
    }
    // The claim in the condition below comes after the movement and distance tests, so B is left
    // to the player when he is out of reach. Keep that order.
    int32_t face[6];
    pad_face_buttons_get(0, face);
    // B is claimed on every frame the player could call him, so the player's own update
    // never sees the press he answers (it reads the controllers after him).
    if (movement == 0 && actor_player_within(actor, 250.0f) && player_request9_test() && face[1] == 1) {
        Emerge(actor);
    }
}

void PoppingStep(ActorRecord* actor) {
    actor->marker->prop->flags |= kPropCollisionActive;
    FacePlayer(actor);
    const float phase = actor->animator != nullptr ? anim_controller_phase_get(actor->animator) : 0.0f;
    if (phase > 0.0f && phase < 0.16f) {
        SoundKeep(actor);
    }
    if (actor_anim_crossed(actor, 0.9999f)) {
        // Talking loops until CloseCallback changes the state; no step of the mole's own ends it.
        actor_state_play_loop(actor, kTalking);
        SoundRelease(actor);
        return;
    }
    // Two distances in one word, 1250 in the low half and 2500 in the high half. The sound words
    // below are packed likewise, with fields starting at bits 0, 11 and 21; 1.2 times 1023 is cut
    // to 1227.
    constexpr uint32_t kDistances = 1250u | (2500u << 16);
    if (actor_anim_crossed(actor, 0.14f)) {
        sfx_play_packed_at(198u | (750u << 11) | (static_cast<uint32_t>(1.2f * 1023) << 21), &actor->position,
                           kDistances);
    }
    if (actor_anim_crossed(actor, 0.4f)) {
        sfx_play_packed_at(44u | (750u << 11) | (static_cast<uint32_t>(1.2f * 1023) << 21), &actor->position,
                           kDistances);
    }
    if (actor_anim_crossed(actor, 0.75f)) {
        sfx_play_packed_at(197u | (1000u << 11) | (1023u << 21), &actor->position, kDistances);
    }
    if (actor_anim_crossed(actor, 0.35f)) {
        LessonDialog(actor);
    }
}

void TalkingStep(ActorRecord* actor) {
    FacePlayer(actor);
    for (float turn : { 0.37f, 0.66f, 0.85f }) {
        if (actor_anim_crossed(actor, turn)) {
            // At each of these three points there is one chance in five that the animation turns
            // round and plays the other way, which varies the loop. The return skips the sounds
            // for that update.
            if (rand_unit() < 0.2f && actor->animator != nullptr) {
                anim_controller_direction_set(actor->animator, 1 - anim_controller_direction_get(actor->animator));
            }
            return;
        }
    }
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

void GoingDownStep(ActorRecord* actor) {
    const float phase = actor->animator != nullptr ? anim_controller_phase_get(actor->animator) : 0.0f;
    if (phase > 0.35f && phase < 0.9f) {
        SoundKeep(actor);
    }
    if (actor_anim_crossed(actor, 0.9999f)) {
        // From here the mole can be called again, as HiddenStep runs on the next update.
        Hide(actor);
        SoundRelease(actor);
    }
}

// Runs later from the spawn queue, so it gets the marker and looks the actor up again; the actor
// may be gone by then. The spawn takes the address of the actor pointer, and the owner is written
// through whatever pointer it leaves there.
void HillSpawn(uintptr_t markerWord) {
    auto* marker = reinterpret_cast<ActorMarker*>(markerWord);
    ActorRecord* actor = marker_get_actor(marker);
    if (actor == nullptr) {
        return;
    }
    ActorRecord* hill = actor_respawn_in_place(kHillActor, &actor);
    actor->ownerMarker = hill != nullptr ? hill->marker : nullptr;
}

void FirstUpdateEver(ActorRecord* actor) {
    if (NodeProp* node = nodeprop_find_near_actor(kKnockNode, actor)) {
        actor->animWord |= kHasKnockPoint;
        actor->fadeDuration = node->x;
        actor->fadeElapsed = node->y;
        actor->fadeSpare = node->z;
    } else {
        actor->animWord &= ~kHasKnockPoint;
    }
    // The hill is queued, not made here, so ownerMarker is not linked to it until HillSpawn has
    // run.
    spawnqueue_add1(HillSpawn, reinterpret_cast<uintptr_t>(actor->marker));
    actor->marker->prop->flags &= static_cast<uint16_t>(~kPropCollisionActive);
    actor->marker->slotWord &= ~MARKER_COLLIDABLE;
    // Keeps this function from running again and queueing a second hill.
    actor->optionWord |= kHillMade;
    if (LessonNumber(actor) != kCircleLesson) {
        return;
    }
    if (NodeProp* circle = nodeprop_find_near_actor(kCircleNode, actor)) {
        actor->velocity = { static_cast<float>(circle->x), static_cast<float>(circle->y),
                            static_cast<float>(circle->z) };
        // Twice the stored value: 150 in the node gives a radius of 300. Without a node the circle
        // is 500 around the mole himself.
        actor->speed = 2.0f * static_cast<float>(circle->flags & kNodeRadiusMask);
    } else {
        actor->velocity = actor->position;
        actor->speed = 500.0f;
    }
}

} // namespace

// The argument is a level, not a lesson number. The groups are the same as in SummaryText, so a
// change to one needs the other; levels without a group return false.
bool moves_learned_for_lesson(int32_t level) {
    switch (level) {
        case 1:
            return AllKnown({ 6, 2, 16 });
        case 2:
            return AllKnown({ 13, 9 });
        case 3:
            return Known(18);
        case 4:
            return Known(14);
        case 5:
            return Known(1);
        case 7:
            return Known(17);
        default:
            return false;
    }
}

bool moves_all_learned(void) {
    AbilitiesQueryArgs args = {};
    // A listener that sets handled decides the answer. The arguments start zeroed, so without one
    // the check below applies.
    EventSystemCallEvent(PortEventIds::OnCheckQuendleMountainAbilities, &args, kSource, kMovesLine,
                         "mole:494");
    if (args.handled) {
        return args.result != 0;
    }
    // These nine abilities are separate from those in kLessons; none of them is taught by the
    // mole.
    return AllKnown({ 15, 4, 12, 11, 0, 10, 7, 8, 5 });
}

void mole_update(ActorRecord* actor) {
    const uint32_t lesson = LessonNumber(actor);
    if (lesson < 8 || lesson > kLastLesson) {
        return;
    }
    if (!actor_once_flag_take(actor)) {
        // Gives the sound slot back if the marker is freed while he is popping up or going down.
        marker_free_callback_set(actor->marker, SoundRelease);
        // This must come before FirstUpdateEver. On the very first update the bit is still clear,
        // so no search is made for a hill that is only about to be queued; later set-ups link the
        // nearest hill and reset it to state 1.
        if ((actor->optionWord & kHillMade) != 0) {
            ActorRecord* hill = actor_find_closest_by_id(&actor->position, kHillActor, -1, nullptr);
            actor->ownerMarker = hill != nullptr ? hill->marker : nullptr;
            Hill(actor, 1);
        }
    }
    if ((actor->optionWord & kHillMade) == 0) {
        FirstUpdateEver(actor);
    }
    switch (actor_state_get(actor)) {
        case kHidden:
            HiddenStep(actor);
            break;
        case kPopping:
            PoppingStep(actor);
            break;
        case kTalking:
            TalkingStep(actor);
            break;
        case kGoingDown:
            GoingDownStep(actor);
            break;
        default:
            break;
    }
}

void mole_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    const ActorRecord* actor = marker_get_actor(marker);
    const int32_t state = actor_state_get(actor);
    // A reminder is spoken from inside the hill, so he is not drawn then either.
    if (state == kHidden || state == kReminding) {
        return;
    }
    model_draw_selector_set(3, 0);
    model_draw_selector_set(4, 0);
    actor_draw(marker, gfx, mtx, vtx);
}

// One row per State value after the blank row 0. Hidden, popping and reminding share animation 314
// and differ in the number beside it.
const ActorStateAnim kMoleAnims[] = {
    { 0, 0.0f }, { 314, 2000000000.0f }, { 314, 4.5f }, { 315, 7.0f }, { 313, 1.7f }, { 314, 2000000000.0f },
};

const ActorDescriptor gSharedKind890 = { 0x1DF, 0x37A, 0x387, kHidden, kMoleAnims, mole_update, actor_path_step,
                                         mole_draw, 0, 0, 0.0f, 0 };
