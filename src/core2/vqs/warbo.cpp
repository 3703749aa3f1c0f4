// Warbo the choir master (actor 634) runs the swamp's note-memory game with his six
// choir members (choir.cpp): he makes the choir sing a random sequence and the player
// strikes the members in the same order. Four sequences of 3, 3, 5 and 7 notes: the
// first a demonstration, the others the stages, the last paying puzzle piece 39. The
// stages won are kept in progress flags 0 and 1 when his marker is freed. From the
// hub's quiz board the longest sequence is played once against a 30 s countdown.
#include "core2/vqs/warbo_internal.h"

#include "core1/music.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/ch/creaturekit.h"
#include "core2/fx/piecelist.h"
#include "core2/gc/dialog.h"
#include "core2/hud/plinketscore.h"
#include "core2/map/mapspecificflags.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/state/gamestate.h"
#include "core2/util/rand.h"
#include "core2/vqs/hopper_internal.h"
#include "core2/vqs/swamp_internal.h"
#include "core2/zv/movestate.h"
#include "core2/zv/playerquery.h"

#include <algorithm>
#include <cmath>

using namespace warbo;

namespace {

// A state machine in which warbo_set_state does the work of entering a state and warbo_update
// watches for what ends it. Notes are sung through delayed calls, and warbo_sing records each as
// it sounds; choir_check_note compares the strikes with that recording. Right strikes move the
// progress on until the win, whose closing dialog starts the next sequence or pays the piece.
// Delayed calls and dialogs carry the marker and look the actor up again when they run. Quiz play
// reports through global flags and items instead.
enum WarboState {
    kIdle = 1,
    kTalking = 2,
    kSinging = 3,
    kReplaying = 4,
    kTurn = 5,
    kWon = 6,
};

constexpr int32_t kPiece = 39;
constexpr int32_t kQuizFlag = 2;
constexpr int32_t kQuizRunFlag = 3;
constexpr int32_t kQuizWonFlag = 5;
constexpr int32_t kHubFlag = 1;
constexpr int32_t kLastStage = 3;
constexpr int32_t kLengths[kLastStage + 1] = { 3, 3, 5, 7 };
constexpr int32_t kReplayTexts[kLastStage + 1] = { 3186, 3192, 3194, 3196 };
constexpr int32_t kWonTexts[kLastStage + 1] = { 3191, 3191, 3193, 3195 };
constexpr float kReach = 300.0f;
constexpr uint32_t kMetBit = 1u << 7;

// Returns a reference, so callers can assign and increment the stored word in place; signed and
// unsigned views of one integer type may share storage.
int32_t& Word(ActorRecord* actor, int32_t word) {
    return reinterpret_cast<int32_t&>(actor->local[word]);
}

bool QuizBoard() {
    return flags_global_get(kQuizFlag);
}

// kStage reaches 4 after the last win, so what indexes the stage lists goes through this clamp.
int32_t Stage(ActorRecord* warbo) {
    return std::clamp(Word(warbo, kStage), 0, kLastStage);
}

void Talk(ActorRecord* warbo, int32_t text, int32_t flags) {
    dialog_start(text, flags, &warbo->position.x, warbo->marker, warbo_dialog_closed, nullptr);
}

void Idle(ActorRecord* warbo) {
    creature::SkelSwitch(warbo, 299, 1.0f, 9.0f);
    creature::LocalFloatSet(warbo, kIdleTimer, rand_range(5.0f, 15.0f));
}

void Sing(ActorRecord* warbo, float at, int32_t note) {
    // The delayed call carries 64-bit words, so the marker travels as an integer and is cast back.
    // The second call, 0.1 s later, shows note 0 and ends the cue.
    const auto marker = reinterpret_cast<uint64_t>(warbo->marker);
    const auto sing = [](uint64_t m, uint64_t n) {
        warbo_sing(reinterpret_cast<ActorMarker*>(m), static_cast<int32_t>(n));
    };
    delay_call_2(at, sing, marker, static_cast<uint64_t>(note));
    delay_call_2(at + 0.1f, sing, marker, 0);
}

// The lock stays until a GiveControl pops it, so the two must pair up along each path through
// states and dialogs.
void TakeControl(float delay) {
    delay_player_control(delay, PLAYER_CONTROL_LOCK_2);
}

void GiveControl(float delay) {
    delay_player_control(delay, PLAYER_CONTROL_POP_LOCK);
}

void NewSequence(ActorRecord* warbo) {
    Word(warbo, kProgress) = 0;
    Word(warbo, kSequenceCount) = 0;
    TakeControl(0.0f);
    delay_static_camera(0.5f, 0);
    float t = 0.5f;
    // 0 is no note, so the first draw passes at once; after that a repeat is drawn again, and two
    // neighbouring notes always differ.
    int32_t previous = 0;
    for (int32_t i = 0; i < kLengths[Stage(warbo)]; i++) {
        // With three notes the last sounds 3.5 to 5 s from now, end falls at 6 to 7.5 s, and
        // control returns 0.6 s after that.
        t += rand_range(1.0f, 1.5f);
        int32_t note = previous;
        while (note == previous) {
            note = rand_int_range(1, kNotes + 1);
        }
        previous = note;
        Sing(warbo, t, note);
    }
    const float end = t + 2.5f;
    delay_camera_release(end);
    // Raised after the loop has used the length for stage 0. Winning this first sequence thus
    // counts as stage 1, and the next one has 5 notes.
    if (Word(warbo, kStage) == 0) {
        if (!QuizBoard()) {
            delay_dialog_start(end + 0.5f, 3187, 14, &warbo->position, warbo->marker, warbo_dialog_closed, nullptr);
        }
        Word(warbo, kStage) = 1;
    }
    GiveControl(end + 0.6f);
    // On the quiz board the turn must wait: kTurn takes item 0 at zero as time run out, so the
    // delayed call loads the countdown before it sets that state.
    if (QuizBoard()) {
        delay_call_1(
            end + 0.6f, [](uint64_t m) { warbo_start_quiz_turn(reinterpret_cast<ActorMarker*>(m)); },
            reinterpret_cast<uint64_t>(warbo->marker));
    } else {
        actor_state_set(warbo, kTurn);
    }
    flags_map_set(0, 0);
}

void Replay(ActorRecord* warbo) {
    Word(warbo, kProgress) = 0;
    TakeControl(0.0f);
    delay_static_camera(0.5f, 0);
    float t = 0.5f;
    for (int32_t i = 0; i < Word(warbo, kSequenceCount); i++) {
        t += rand_range(1.0f, 1.5f);
        // The note is read now and passed by value, so clearing the count below doesn't lose it;
        // warbo_sing records the same notes again from the first slot.
        Sing(warbo, t, Word(warbo, kSequence + i));
    }
    delay_camera_release(t + 2.5f);
    GiveControl(t + 3.1f);
    Word(warbo, kSequenceCount) = 0;
    actor_state_set(warbo, kTurn);
}

void SetUp(ActorRecord* warbo) {
    warbo->optionWord |= swamp::kSetUp;
    marker_free_callback_set(warbo->marker, warbo_free);
    marker_collision_callbacks_set(warbo->marker, warbo_touch, warbo->marker->collision1, warbo->marker->collision2);
    for (int32_t word = kProgress; word <= kMet; word++) {
        warbo->local[word] = 0;
    }
    // Two bits hold stages 0 to 3. The recorded notes are not saved with them.
    Word(warbo, kStage) = static_cast<int32_t>(flags_progress_read_bits(0, 2));
    if (QuizBoard()) {
        Word(warbo, kStage) = kLastStage;
        warbo->position.y -= 300.0f;
    }
    warbo_set_state(warbo, kIdle);
}

// His idle animation and the one he breaks into now and then.
void Animate(ActorRecord* warbo) {
    SkeletalAnimPlayer* player = creature::Skeletal(warbo);
    if (player != nullptr && skel_anim_id_get(player) == 300 && skel_anim_ended(player)) {
        Idle(warbo);
    }
    const float timer = creature::LocalFloat(warbo, kIdleTimer);
    // Once the timer has run out this block is skipped, so the break starts once and waits for
    // Idle to set a new time.
    if (timer > 0.0f) {
        const float left = timer - frametime_delta();
        creature::LocalFloatSet(warbo, kIdleTimer, left);
        if (left <= 0.0f) {
            creature::SkelSwitch(warbo, 300, 1.0f, 4.0f);
        }
    }
}

} // namespace

void warbo_set_state(ActorRecord* warbo, int32_t state) {
    actor_state_set(warbo, state);
    creature::LocalFloatSet(warbo, kIdleTimer, 0.0f);
    switch (state) {
        case kIdle:
            Idle(warbo);
            break;
        case kTalking:
            Idle(warbo);
            // A replay needs notes recorded since he was set up, which the met bit stands for. A
            // saved stage without it gets text 3188, which leads to a new sequence.
            if ((warbo->local[kMet] & kMetBit) && Word(warbo, kStage) != 0) {
                Talk(warbo, kReplayTexts[Stage(warbo)], 15);
            } else {
                warbo->local[kMet] |= kMetBit;
                if (Word(warbo, kStage) != 0) {
                    Talk(warbo, 3188, 15);
                } else {
                    Talk(warbo, 3186, 14);
                }
            }
            break;
        case kSinging:
            NewSequence(warbo);
            break;
        case kReplaying:
            Replay(warbo);
            break;
        case kWon: {
            // Read before the raise below: text and music belong to the stage just won, while the
            // next sequence takes its length from the raised one.
            const int32_t stage = Stage(warbo);
            if (stage == kLastStage) {
                music_track_play(45, 28000);
            }
            TakeControl(0.5f);
            delay_static_camera(1.5f, 1);
            delay_dialog_start(2.0f, kWonTexts[stage], 15, &warbo->position, warbo->marker, warbo_dialog_closed,
                               nullptr);
            Word(warbo, kStage) = stage + 1;
            break;
        }
        default:
            break;
    }
}

void warbo_update(ActorRecord* actor) {
    if (!(actor->optionWord & swamp::kSetUp)) {
        SetUp(actor);
        // Comes after SetUp, so the stage warbo_free writes back on removal is the one just
        // loaded. The actor is gone afterwards, hence the return.
        if (puzzlepiece_is_known(kPiece) && !QuizBoard() && !flags_global_get(kHubFlag)) {
            actor_remove(actor->marker);
            return;
        }
    }
    Animate(actor);
    const Vec3f player = hopper::PlayerAt();
    // Adding 360 keeps the argument of fmod positive: yaw 2 with side at -1 gives 357, where fmod
    // alone would leave -3.
    actor->yaw = std::fmod(actor->yaw + hopper::BearingOf(actor, player).side * 5.0f + 360.0f, 360.0f);
    const bool near = swamp::Distance(actor->position, player) < kReach;
    switch (actor_state_get(actor)) {
        case kIdle:
            if (QuizBoard()) {
                if (flags_global_get(kQuizRunFlag)) {
                    GiveControl(0.0f);
                    warbo_set_state(actor, kSinging);
                }
            } else if (near && player_transform_get() == 1 && !puzzlepiece_is_known(kPiece)) {
                warbo_set_state(actor, kTalking);
            }
            break;
        case kTurn:
            if (QuizBoard() && gamestate_item_get(0) == 0) {
                gamestate_item_set(6, 1);
                flags_global_set(kQuizRunFlag, 0);
                flags_global_set(kQuizWonFlag, 0);
            } else if (!near) {
                // Outside the quiz the recording stays, so coming back leads through the talk to a
                // replay of the same notes.
                warbo_set_state(actor, kIdle);
            }
            break;
        case kWon:
            if (near && Word(actor, kTalked) == 0) {
                Word(actor, kTalked) = 1;
                dialog_start(3197, 4, nullptr, nullptr, nullptr, nullptr);
            }
            break;
        default:
            break;
    }
}

void warbo_free(ActorRecord* actor) {
    // The stage can be 4 here, which two bits can't hold; clamped, it is saved as 3.
    flags_progress_write_bits(0, static_cast<uint32_t>(std::clamp(Word(actor, kStage), 0, kLastStage)), 2);
    Word(actor, kSequenceCount) = 0;
}

void warbo_touch(ActorMarker* marker, ActorMarker*, int32_t) {
    player_interrupt_marker36(2, marker);
}

void warbo_dialog_closed(ActorMarker* speaker, int32_t textId, int8_t) {
    ActorRecord* warbo = swamp::Resolve(speaker);
    if (warbo == nullptr) {
        return;
    }
    switch (textId) {
        case 3191:
        case 3193:
            // The win locked control before its talk, so it is given back here; texts 3186 and
            // 3188 follow no such lock.
            GiveControl(0.0f);
            warbo_set_state(warbo, kSinging);
            break;
        case 3186:
        case 3188:
            warbo_set_state(warbo, kSinging);
            break;
        case 3192:
        case 3194:
        case 3196:
            warbo_set_state(warbo, kReplaying);
            break;
        case 3195:
            warbo_award();
            delay_camera_release(2.5f);
            GiveControl(2.5f);
            break;
        default:
            break;
    }
}

void warbo_sing(ActorMarker* marker, int32_t note) {
    ActorRecord* warbo = swamp::Resolve(marker);
    if (warbo == nullptr) {
        return;
    }
    Word(warbo, kShownNote) = note;
    // Note 0 ends a cue and is not recorded; the room check keeps the recording inside its words.
    if (note != 0 && Word(warbo, kSequenceCount) < kSequenceRoom) {
        Word(warbo, kSequence + Word(warbo, kSequenceCount)) = note;
        Word(warbo, kSequenceCount)++;
    }
}

void warbo_start_quiz_turn(ActorMarker* marker) {
    gamestate_item_set(6, 1);
    gamestate_item_set(0, 1799);
    if (ActorRecord* warbo = swamp::Resolve(marker)) {
        actor_state_set(warbo, kTurn);
    }
}

void warbo_award(void) {
    const Vec3f at = { 0.0f, 100.0f, -1020.0f };
    fx_piece_spawn(kPiece, &at);
}

void choir_note_right(ActorMarker* marker) {
    ActorRecord* warbo = swamp::Resolve(marker);
    if (warbo == nullptr) {
        return;
    }
    music_track_play(43, 28000);
    // Counts first, then compares: of three notes, the first two return here and the third goes on
    // to the win.
    if (++Word(warbo, kProgress) < Word(warbo, kSequenceCount)) {
        return;
    }
    if (QuizBoard()) {
        gamestate_item_set(6, 0);
        flags_global_set(kQuizRunFlag, 0);
        flags_global_set(kQuizWonFlag, 1);
    } else {
        warbo_set_state(warbo, kWon);
    }
}

void choir_check_note(ActorMarker* marker, int32_t note) {
    ActorRecord* warbo = swamp::Resolve(marker);
    if (warbo == nullptr) {
        return;
    }
    const int32_t progress = Word(warbo, kProgress);
    const int32_t length = Word(warbo, kSequenceCount);
    if (progress < length) {
        // A wrong strike leaves kProgress alone, so the same note is still due.
        if (note == Word(warbo, kSequence + progress)) {
            delay_call_1(
                0.5f, [](uint64_t m) { choir_note_right(reinterpret_cast<ActorMarker*>(m)); },
                reinterpret_cast<uint64_t>(marker));
            return;
        }
        player_interrupt_marker33(1, marker);
        delay_call(0.5f, choir_wrong_note_music);
        if (!flags_map_get(1) && !QuizBoard() && dialog_start(3189, 0, nullptr, nullptr, nullptr, nullptr)) {
            // Marked when the dialog did start, so a refused one gets another try at the next
            // mistake.
            flags_map_set(1, 1);
        }
    } else if (progress == length && !flags_map_get(0) &&
               dialog_start(3190, 0, nullptr, nullptr, nullptr, nullptr)) {
        // Equal counts include 0 and 0, a strike before anything was sung. NewSequence clears the
        // flag, so the text can come once more after it.
        flags_map_set(0, 1);
    }
}

void choir_wrong_note_music(void) {
    music_track_play(44, 28000);
}

int32_t choir_note_value(ActorMarker* marker) {
    ActorRecord* warbo = swamp::Resolve(marker);
    return warbo != nullptr ? Word(warbo, kShownNote) : 0;
}

// When no Warbo is found, both outputs stay as the caller set them.
void choir_next_note(ActorMarker* marker, int32_t* note, float* pitch) {
    ActorRecord* warbo = swamp::Resolve(marker);
    if (warbo == nullptr) {
        return;
    }
    // Members are numbered in the order they ask: counter 0 gives note 1 at pitch 0.52, counter 5
    // gives note 6 at 1.12.
    const int32_t counter = Word(warbo, kMemberCounter);
    *note = counter + 1;
    *pitch = 0.52f + 0.12f * static_cast<float>(counter);
    Word(warbo, kMemberCounter) = counter + 1;
}
