// The two lesson controllers the move teacher hands over to. The attack lesson sets
// one vegetable after another before the player: each stage is two fights, the first
// kill explains, the second teaches the next move and starts the next stage. The jump
// lesson teaches three jumps as the player uses each for the first time. Both end
// by setting map flag 5, on which the teacher sinks into his hill.
#include "core1/joy.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/ch/creaturekit.h"
#include "core2/ch/shared_actors.h"
#include "core2/ch/spawnqueue.h"
#include "core2/gc/dialog.h"
#include "core2/hud/honeycombscore.h"
#include "core2/qm/startarea.h"
#include "core2/qm/startarea_internal.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gameloop.h"
#include "core2/zv/player.h"
#include "core2/zv/playerinput.h"
#include "core2/zv/playerpredicates.h"
#include "core2/zv/playerquery.h"

using namespace startarea;

namespace {

// Each controller is a small state machine: update looks at map flags, set_state does what
// entering a state demands, and dialogue callbacks move it on when a text closes. In the attack
// lesson a vegetable's death raises a flag, FightingStep opens a text, and its closing brings the
// next vegetable, the next stage or the end. In the jump lesson hint flags lead to Teach, and the
// last text ends it. Progress lives in the actor's local words. Callbacks get a marker and look
// the actor up again, as it may be gone by then.
constexpr int32_t kLockHeld = 2;
constexpr int32_t kLessonCamera = 4;
constexpr int32_t kBonusPiece = 23;

// Local words of both controllers: home point (0-2), bits (7).
constexpr int32_t kHome = 0;
constexpr int32_t kBits = 7;
constexpr uint32_t kInitialised = 0x1u;
constexpr uint32_t kDone = 0x2u;
// The attack lesson's stage (3) and kill counter (4).
constexpr int32_t kStage = 3;
constexpr int32_t kKills = 4;
// The jump lesson's start point (3-5) and reminder text (6).
constexpr int32_t kStart = 3;
constexpr int32_t kReminder = 6;

// A lesson goes from waiting through the lesson text into fighting, and enters fighting again for
// each later stage. The final stage serves a player who needs no teaching, and update does nothing
// more in it.
enum AttackState {
    kAttackWaiting = 1,
    kFighting = 2,
    kAttackFinished = 3,
    kFinalStage = 4,
    kLessonText = 5,
};

enum JumpState {
    kJumpWaiting = 1,
    kTeaching = 2,
    kJumpFinished = 3,
};

bool Bit(const ActorRecord* actor, uint32_t bit) {
    return (actor->local[kBits] & bit) != 0;
}

void BitSet(ActorRecord* actor, uint32_t bit) {
    actor->local[kBits] |= bit;
}

Vec3f Home(const ActorRecord* actor) {
    return creature::LocalVec(actor, kHome);
}

// The home point is the nearest teacher's position, else the controller's own.
void HomeAtTeacher(ActorRecord* actor) {
    const ActorRecord* teacher = actor_find_closest_by_id(&actor->position, kTeacherId, -1, nullptr);
    creature::LocalVecSet(actor, kHome, teacher != nullptr ? teacher->position : actor->position);
}

// Entering kFighting adds 1, so during a fight this is the stage being fought, and before one it
// is the last stage passed, 0 for none.
int32_t Stage(const ActorRecord* actor) {
    return static_cast<int32_t>(actor->local[kStage] & 0xFu);
}

void StageSet(ActorRecord* actor, int32_t stage) {
    actor->local[kStage] = static_cast<uint32_t>(stage) & 0xFu;
}

int32_t Kills(const ActorRecord* actor) {
    return static_cast<int32_t>(actor->local[kKills] & 0x3FFu);
}

void KillsSet(ActorRecord* actor, int32_t kills) {
    actor->local[kKills] = static_cast<uint32_t>(kills) & 0x3FFu;
}

int32_t VegetableOf(int32_t stage) {
    return stage == 1 ? 358 : stage == 2 ? 357 : 356;
}

void Remove(ActorRecord* actor) {
    actor_remove(actor->marker);
}

void FinishFights(ActorRecord* actor) {
    MapFlagSet(kLessonFinished);
    MapFlagSet(kVegetablesFree);
    Remove(actor);
}

void AttackTextClosed(ActorMarker* marker, int32_t textId, int8_t);
void AttackIntroClosed(ActorMarker* marker, int32_t textId, int8_t);

// Handed only to text 3583, whose fight starts on this event. LearnAndMoveOn ignores that text
// when it closes, so the stage is not raised twice.
void StartFight(ActorMarker* marker, int32_t, int8_t) {
    if (ActorRecord* actor = marker_get_actor(marker)) {
        overlay11_attack_lesson_set_state(actor, kFighting);
    }
}

// Resumes from the stored stage. Stage 0 learns move 4 at once, while the moves of 3605 and 3607
// are learned only when the text closes.
void OpenIntro(ActorRecord* actor) {
    int32_t text = 3607;
    DialogEventCallback onEvent = nullptr;
    if (Stage(actor) == 0) {
        Learn(4);
        text = 3583;
        onEvent = StartFight;
    } else if (Stage(actor) == 1) {
        text = 3605;
    }
    const Vec3f home = Home(actor);
    dialog_start(text, 14, &home.x, actor->marker, AttackIntroClosed, onEvent);
}

// These two texts come either from the intro of a resumed lesson or from a stage's second kill.
// After stage 1, 3605 teaches move 12 before kFighting raises the stage to 2.
void LearnAndMoveOn(ActorRecord* actor, int32_t textId) {
    if (textId == 3605 || textId == 3607) {
        Learn(textId == 3605 ? 12 : 11);
        overlay11_attack_lesson_set_state(actor, kFighting);
    }
}

void AttackIntroClosed(ActorMarker* marker, int32_t textId, int8_t) {
    player_lock_push_or_pop(0);
    if (ActorRecord* actor = marker_get_actor(marker)) {
        LearnAndMoveOn(actor, textId);
    }
    delay_camera_reset(0.0f);
}

void AttackTextClosed(ActorMarker* marker, int32_t textId, int8_t) {
    ActorRecord* actor = marker_get_actor(marker);
    if (actor != nullptr) {
        switch (textId) {
            case 3583:
                player_lock_push_or_pop(0);
                break;
            case 3602:
            case 3609:
                FinishFights(actor);
                break;
            case 3604:
            case 3606:
            case 3608:
                // These texts follow a first kill, so the same stage gets its second vegetable.
                overlay11_attack_lesson_spawn_vegetable(actor, Stage(actor));
                break;
            default:
                LearnAndMoveOn(actor, textId);
                break;
        }
    }
    delay_camera_reset(0.0f);
}

void AttackFirstFrame(ActorRecord* actor) {
    HomeAtTeacher(actor);
    // Checked from the later move back, so a player who knows both 12 and 4 resumes at stage 2.
    StageSet(actor, Known(12) ? 2 : Known(4) ? 1 : 0);
    if (overlay11_attack_moves_known()) {
        BitSet(actor, kDone);
    }
    BitSet(actor, kInitialised);
}

void AttackWaitingStep(ActorRecord* actor) {
    if (MapFlag(kAttackLessonAsked)) {
        overlay11_attack_lesson_set_state(actor, kLessonText);
    }
    if (Bit(actor, kDone) || (gameloop_mode_is_special() && overlay11_attack_moves_known()) ||
        flags_global_get(kFinalParade)) {
        overlay11_attack_lesson_set_state(actor, kFinalStage);
    }
}

void FightingStep(ActorRecord* actor) {
    if (!MapFlag(kVegetableDied)) {
        return;
    }
    constexpr int32_t kFirstKillTexts[] = { 3604, 3606, 3608 };
    constexpr int32_t kSecondKillTexts[] = { 3605, 3607, 3609 };
    // The stage is held within 1 to 3 because it indexes both tables. In stage 2 with one kill
    // counted, the index is 1 and the text 3607.
    const int32_t stage = Stage(actor) < 1 ? 1 : Stage(actor) > 3 ? 3 : Stage(actor);
    const bool first = Kills(actor) == 0;
    int32_t text = first ? kFirstKillTexts[stage - 1] : kSecondKillTexts[stage - 1];
    if (text == 3609) {
        player_lock_push_at(kLockHeld, &actor->position);
    }
    // Text 3602 takes the place of the usual one when the last move has been learned. The map flag
    // is shared with the jump lesson, so whichever lesson gets there first shows it.
    if (!first && !MapFlag(kAllMovesLearned) && moves_all_learned()) {
        MapFlagSet(kAllMovesLearned);
        text = 3602;
    }
    if (!first) {
        delay_static_camera(0.0f, 6);
    }
    dialog_start(text, first ? 4 : 14, &actor->position.x, actor->marker, AttackTextClosed, nullptr);
    // Raised after the text is chosen, which needs the old count. The vegetable that follows a
    // first kill is then spawned with the count at 1.
    KillsSet(actor, Kills(actor) + 1);
    // One death opens one text; left set, the flag would open another on the next update.
    MapFlagSet(kVegetableDied, 0);
}

void SpawnVegetable(uintptr_t markerWord, uintptr_t actorId) {
    overlay11_attack_lesson_vegetable_spawned(reinterpret_cast<ActorMarker*>(markerWord),
                                              static_cast<int32_t>(actorId));
}

void JumpTextClosed(ActorMarker* marker, int32_t textId, int8_t) {
    if (textId == 3577 || textId == 3602) {
        // Set before the lookup, so the lesson counts as finished even if the controller is gone.
        MapFlagSet(kLessonFinished);
        if (ActorRecord* actor = marker_get_actor(marker)) {
            overlay11_jump_lesson_set_state(actor, kJumpFinished);
        }
    }
    delay_camera_reset(0.0f);
}

// Clearing the flag keeps the same hint from being taught again on the next update. The reminder
// stays until the next jump replaces it.
void Teach(ActorRecord* actor, int32_t ability, int32_t text, int32_t reminder, int32_t flag) {
    delay_static_camera(0.0f, kLessonCamera);
    Learn(ability);
    const Vec3f home = Home(actor);
    dialog_start(text, 10, &home.x, actor->marker, JumpTextClosed, nullptr);
    actor->local[kReminder] = static_cast<uint32_t>(reminder);
    MapFlagSet(flag, 0);
}

void TeachingStep(ActorRecord* actor, const int32_t* buttons) {
    // Each block asks again whether a dialogue is open, since the one before may have just started
    // one. A hint that has to wait keeps its flag for a later update.
    if (!dialog_is_open() && MapFlag(kHighJumpHint)) {
        Teach(actor, 7, 3575, 3611, kHighJumpHint);
    }
    if (!dialog_is_open() && MapFlag(kFeatheryHint)) {
        Teach(actor, 8, 3576, 3612, kFeatheryHint);
    }
    if (!dialog_is_open() && MapFlag(kFlipHint)) {
        delay_static_camera(0.0f, kLessonCamera);
        const Vec3f home = Home(actor);
        player_lock_push_at(kLockHeld, &home);
        int32_t text = 3577;
        if (!MapFlag(kAllMovesLearned) && moves_all_learned()) {
            MapFlagSet(kAllMovesLearned);
            text = 3602;
        }
        dialog_start(text, 14, &home.x, actor->marker, JumpTextClosed, nullptr);
        MapFlagSet(kFlipHint, 0);
        actor->local[kReminder] = 0;
    }
    Vec3f player;
    player_pos_get(&player);
    const Vec3f start = creature::LocalVec(actor, kStart);
    // The point keeps the start's x and z but takes the player's own height, so it follows him up
    // and down in a jump.
    const Vec3f hold = { start.x, player.y, start.z };
    player_offset_to(&hold);
    const int32_t reminder = static_cast<int32_t>(actor->local[kReminder]);
    // A reminder of 0 means none. Its dialogue has no callbacks, so repeating it does not move the
    // lesson on.
    if (player_request9_test() && buttons[1] == 1 && player_landed() && reminder != 0) {
        dialog_start(reminder, 0, nullptr, nullptr, nullptr, nullptr);
    }
}

} // namespace

bool overlay11_attack_moves_known(void) {
    return AllKnown({ 4, 12, 11 });
}

// AttackWaitingStep acts on the bit, so a controller already fighting goes on unchanged.
void overlay11_attack_lesson_finish(void) {
    if (ActorRecord* actor = actor_find_by_id(kAttackLessonId)) {
        BitSet(actor, kDone);
    }
}

// The vegetable's id is fixed here, but the stage and kill count that decide its kill-counter bit
// are read when the queued call runs.
void overlay11_attack_lesson_spawn_vegetable(ActorRecord* actor, int32_t stage) {
    spawnqueue_add2(SpawnVegetable, reinterpret_cast<uintptr_t>(actor->marker),
                    static_cast<uintptr_t>(VegetableOf(stage)));
}

ActorRecord* overlay11_attack_lesson_vegetable_spawned(ActorMarker* controllerMarker, int32_t actorId) {
    ActorRecord* controller = marker_get_actor(controllerMarker);
    if (controller == nullptr) {
        return nullptr;
    }
    // The call gets the address of controller and so can replace the pointer; the lines below use
    // whatever it leaves there.
    ActorRecord* vegetable = actor_respawn_in_place(actorId, &controller);
    if (vegetable == nullptr) {
        return nullptr;
    }
    controller->ownerMarker = vegetable->marker;
    vegetables_lesson_link(vegetable, controller->marker, Stage(controller) == 3 && Kills(controller) == 1);
    return vegetable;
}

void overlay11_attack_lesson_set_state(ActorRecord* actor, int32_t state) {
    switch (state) {
        case kFighting:
            KillsSet(actor, 0);
            // The stage must rise before the spawn, which picks the vegetable by it: coming from
            // stage 0 gives 1 and vegetable 358.
            StageSet(actor, Stage(actor) + 1);
            overlay11_attack_lesson_spawn_vegetable(actor, Stage(actor));
            break;
        case kAttackFinished:
            FinishFights(actor);
            break;
        case kFinalStage:
            MapFlagSet(kVegetablesFree);
            if (!bonuspiece_is_collected(kBonusPiece)) {
                // Stage 3 with one kill is what marks the last vegetable, so setting both by hand
                // gives the new one the kill-counter bit without the earlier fights.
                StageSet(actor, 3);
                KillsSet(actor, 1);
                overlay11_attack_lesson_spawn_vegetable(actor, 3);
            }
            break;
        case kLessonText:
            OpenIntro(actor);
            break;
        default:
            break;
    }
    actor_state_play(actor, state);
}

void overlay11_attack_lesson_update(ActorRecord* actor) {
    if (!Bit(actor, kInitialised)) {
        AttackFirstFrame(actor);
    }
    switch (actor_state_get(actor)) {
        case kAttackWaiting:
            AttackWaitingStep(actor);
            break;
        case kFighting:
            FightingStep(actor);
            break;
        default:
            break;
    }
}

void overlay11_jump_lesson_set_state(ActorRecord* actor, int32_t state) {
    if (state == kTeaching) {
        actor->local[kReminder] = 0;
        Vec3f player;
        player_pos_get(&player);
        creature::LocalVecSet(actor, kStart, player);
        player_lock_push_or_pop(0);
        // Resumes by the latest jump known, as a raised hint flag makes TeachingStep teach the one
        // after it. With 10 known but not 7, kHighJumpHint brings text 3575 and ability 7.
        if (Known(7)) {
            MapFlagSet(kFeatheryHint);
        } else if (Known(10)) {
            MapFlagSet(kHighJumpHint);
        } else {
            delay_static_camera(0.0f, kLessonCamera);
            Learn(10);
            const Vec3f home = Home(actor);
            dialog_start(3574, 14, &home.x, actor->marker, JumpTextClosed, nullptr);
            actor->local[kReminder] = 3610;
            // A hint raised before the lesson began would otherwise bring on ability 7 straight
            // after this text.
            MapFlagSet(kHighJumpHint, 0);
        }
    } else if (state == kJumpFinished) {
        MapFlagSet(kLessonFinished);
    }
    actor_state_play(actor, state);
}

void overlay11_jump_lesson_update(ActorRecord* actor) {
    if (!Bit(actor, kInitialised)) {
        // Home is fixed on the first update, so later texts keep pointing there even if the
        // teacher moves.
        HomeAtTeacher(actor);
        BitSet(actor, kInitialised);
    }
    int32_t buttons[6];
    pad_face_buttons_get(0, buttons);
    switch (actor_state_get(actor)) {
        case kJumpWaiting:
            if (flags_progress_get(kSkippedTutorial)) {
                Remove(actor);
            } else if (MapFlag(kJumpLessonAsked)) {
                overlay11_jump_lesson_set_state(actor, kTeaching);
            }
            break;
        case kTeaching:
            TeachingStep(actor, buttons);
            break;
        case kJumpFinished:
            Remove(actor);
            break;
        default:
            break;
    }
}
