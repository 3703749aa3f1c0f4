// The crank beside Jorrum: the player must pass through it three times. The first two
// passes turn it 30 degrees and back; the third turns it right round, plays the scene
// that pays piece 23, and then Jorrum rises.
#include "core2/jv/cavern.h"

#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/ch/creaturekit.h"
#include "core2/fx/collect_sparkles.h"
#include "core2/gc/dialog.h"
#include "core2/hud/plinketscore.h"
#include "core2/state/delaycall.h"
#include "core2/state/frametime.h"
#include "core2/world/cube.h"
#include "core2/zv/player.h"

#include <algorithm>

namespace {

// The two early passes go kWaiting, kTurning, kTurningBack and back to kWaiting; the third goes
// kWaiting, kFinalTurn, kDone. The numeric order matters, because overlay2_crank_set_state tests
// kTurning to kFinalTurn as a range.
enum CrankState {
    kStopped = 0,
    kWaiting = 1,
    kTurning = 2,
    kTurningBack = 3,
    kFinalTurn = 4,
    kDone = 5,
};

// Local words: the sound slot, touched this frame, crossed (0 no, 1 crossed this
// frame, 2 still touching after a crossing), passes left, the player's position in the
// previous frame (three words), the base pitch, the turn timer.
constexpr int32_t kLocalSlot = 0;
constexpr int32_t kLocalTouched = 1;
constexpr int32_t kLocalCrossed = 2;
constexpr int32_t kLocalPasses = 3;
// A vector fills words 4, 5 and 6, so the next free word is 7.
constexpr int32_t kLocalPrevious = 4;
constexpr int32_t kLocalBasePitch = 7;
constexpr int32_t kLocalTimer = 8;

constexpr uint32_t kInitialised = 0x400u;
constexpr int32_t kRaisedPiece = 23;
constexpr Vec3f kPlace = { 5700.0f, -2620.0f, -20.0f };
constexpr Vec3f kPlanePoint = { 6200.0f, -2600.0f, 0.0f };
constexpr int32_t kPasses = 3;

float Timer(const ActorRecord* crank) {
    return creature::LocalFloat(crank, kLocalTimer);
}

// The word holds a signed 16-bit whole number of degrees; the cast through int16_t brings back the
// sign of a negative pitch.
float BasePitch(const ActorRecord* crank) {
    return static_cast<float>(static_cast<int16_t>(crank->local[kLocalBasePitch]));
}

uint8_t SlotOf(const ActorRecord* crank) {
    return static_cast<uint8_t>(crank->local[kLocalSlot]);
}

// The side of the plane of passage a point lies on (the plane turns with the crank).
bool InFront(const ActorRecord* crank, const Vec3f& point) {
    // Only the sign of the dot product is used, so the length of 200 has no effect. At pitch 0 a
    // point with z of 0 or less is in front, the plane itself included.
    Vec3f normal = { 0.0f, 0.0f, -200.0f };
    vec3f_rotate_x_deg(&normal, &normal, crank->pitch);
    const Vec3f d = { point.x - kPlanePoint.x, point.y - kPlanePoint.y, point.z - kPlanePoint.z };
    return vec3f_dot(&d, &normal) >= 0.0f;
}

// Runs once a frame and uses up the touch flag left by overlay2_crank_touched. While touching goes
// on, a crossing reads 1 for one frame and then 2, so walking to and fro inside the crank counts
// once; a frame without a touch returns it to 0.
void Crossing(ActorRecord* crank) {
    Vec3f player;
    player_pos_get(&player);
    const Vec3f previous = creature::LocalVec(crank, kLocalPrevious);
    uint32_t crossed = 0;
    if (crank->local[kLocalTouched] != 0) {
        if (crank->local[kLocalCrossed] != 0) {
            crossed = 2;
        } else if (InFront(crank, previous) != InFront(crank, player)) {
            crossed = 1;
        }
    }
    crank->local[kLocalCrossed] = crossed;
    creature::LocalVecSet(crank, kLocalPrevious, player);
    // Cleared after use, so that the next frame needs a fresh touch.
    crank->local[kLocalTouched] = 0;
}

void SlotPlay(uint8_t slot) {
    // Slot 0 means that the crank has no slot.
    if (slot == 0) {
        return;
    }
    sfx_slot_set_sound(slot, 1004);
    sfx_slot_set_water_mode(slot, SFX_WATER_ABOVE);
    sfx_slot_set_pitch(slot, 0.3f);
    sfx_slot_set_mode(slot, 3);
    sfx_slot_set_volume(slot, 28000);
    sfx_slot_play(slot);
}

void Sparkle() {
    Vec3f player;
    player_pos_get(&player);
    const Vec3s at = { static_cast<int16_t>(player.x), static_cast<int16_t>(player.y),
                       static_cast<int16_t>(player.z) };
    collect_effect_model1811(&at);
}

// Called at the end of the scene, by which time the player may already have collected the piece;
// then nothing is said.
void Thanks() {
    if (!puzzlepiece_is_collected(kRaisedPiece)) {
        dialog_start(3372, 4, nullptr, nullptr, nullptr, nullptr);
    }
}

// The pitch is worked out from the base each time, not added up, and the timer is capped, so a
// long frame cannot overshoot: for 30 degrees in 1 second, 0.5 gives base + 15 and 1.02 gives base
// + 30.
void Turn(ActorRecord* crank, float degrees, float seconds, float timer) {
    crank->pitch = BasePitch(crank) + degrees * std::min(timer, seconds) / seconds;
}

} // namespace

void overlay2_crank_set_state(ActorRecord* crank, int32_t state) {
    // Read before the new state is stored, since the sounds depend on which state is left as well
    // as which is entered.
    const int32_t previous = actor_state_get(crank);
    creature::LocalFloatSet(crank, kLocalTimer, 0.0f);
    // The stop comes before the start below, so going from kTurning to kTurningBack restarts the
    // turning sound instead of silencing it.
    if (previous == kTurning || previous == kTurningBack || previous == kFinalTurn) {
        sfx_slot_stop(SlotOf(crank));
    }
    if (state >= kTurning && state <= kFinalTurn) {
        SlotPlay(SlotOf(crank));
    }
    if (state == kTurning || state == kFinalTurn) {
        music_track_play(43, 32767);
        Sparkle();
    }
    if (state == kFinalTurn) {
        overlay2_crank_cutscene();
        music_track_play(45, 32767);
    }
    if (previous == kFinalTurn) {
        sfx_play_id_pitch_volume_water1(127, 0.7f, 32767);
    }
    actor_state_set(crank, state);
}

// Queues the whole scene at once, timed from the start of the final turn. The turn lasts 5 seconds
// and Jorrum's rise of 1100 units at 100 a second lasts 11 more, so he is up at about 16, when
// camera 1 returns. The control lock taken at 0 is popped at 18.
void overlay2_crank_cutscene(void) {
    delay_player_control(0.0f, PLAYER_CONTROL_LOCK_2);
    delay_static_camera(0.0f, 0);
    delay_static_camera(5.5f, 1);
    delay_static_camera(7.0f, 2);
    delay_static_camera(12.5f, 3);
    const Vec3f piecePoint = { 5700.0f, 4300.0f, 0.0f };
    delay_piece_spawn(13.0f, kRaisedPiece, &piecePoint);
    delay_static_camera(16.0f, 1);
    delay_call(18.0f, Thanks);
    delay_camera_reset(18.0f);
    delay_player_control(18.0f, PLAYER_CONTROL_POP_LOCK);
}

// Only notes the touch; Crossing decides in the next update whether the player went through.
void overlay2_crank_touched(ActorMarker* marker, ActorMarker*, int32_t) {
    if (ActorRecord* crank = marker_get_actor(marker)) {
        crank->local[kLocalTouched] = 1;
    }
}

void overlay2_crank_free(ActorRecord* crank) {
    actor_state_set(crank, kStopped);
    if (const uint8_t slot = SlotOf(crank); slot != 0) {
        sfx_slot_release(slot);
        // Zeroed so that a second call does not release the slot again.
        crank->local[kLocalSlot] = 0;
    }
}

void overlay2_crank_update(ActorRecord* crank) {
    if (!(crank->optionWord & kInitialised)) {
        crank->optionWord |= kInitialised;
        marker_collision_callbacks_set(crank->marker, nullptr, overlay2_crank_touched, nullptr);
        crank->local[kLocalSlot] = sfx_slot_alloc();
        crank->local[kLocalTouched] = 0;
        crank->local[kLocalCrossed] = 0;
        creature::LocalFloatSet(crank, kLocalTimer, 0.0f);
        // The fraction is dropped: a pitch of 45.7 gives a base of 45.
        crank->local[kLocalBasePitch] = static_cast<uint32_t>(static_cast<int16_t>(crank->pitch));
        Vec3f player;
        player_pos_get(&player);
        // Gives the first crossing test a real earlier position to compare with.
        creature::LocalVecSet(crank, kLocalPrevious, player);
        crank->local[kLocalPasses] = kPasses;
        marker_free_callback_set(crank->marker, overlay2_crank_free);
        crank->marker->prop->flags |= PROP_FLAG_MESH_COLLISION;
        crank->position = kPlace;
        // Comes after the slot and timer are set up because the state change uses both.
        overlay2_crank_set_state(crank, puzzlepiece_is_known(kRaisedPiece) ? kDone : kWaiting);
    }
    int32_t state = actor_state_get(crank);
    // The piece can become known while the crank waits; the crank then stops accepting passes.
    if (state == kWaiting && puzzlepiece_is_known(kRaisedPiece)) {
        overlay2_crank_set_state(crank, kDone);
        state = kDone;
    }
    creature::LocalFloatSet(crank, kLocalTimer, Timer(crank) + frametime_delta());
    // Runs in every state, so the previous position stays one frame old and a crossing made during
    // a turn is used up without costing a pass.
    Crossing(crank);
    if (state == kWaiting && crank->local[kLocalCrossed] == 1) {
        const uint32_t left = crank->local[kLocalPasses] - 1;
        crank->local[kLocalPasses] = left;
        // Passes left go 3, 2, 1, 0: the first two crossings give kTurning and the third
        // kFinalTurn. The local state changes too, so the switch below already handles the new
        // turn.
        state = left == 0 ? kFinalTurn : kTurning;
        overlay2_crank_set_state(crank, state);
    }
    // Read after the possible state change, which sets the timer to 0, so a new turn starts at its
    // base pitch.
    const float timer = Timer(crank);
    switch (state) {
        case kTurning:
            Turn(crank, 30.0f, 1.0f, timer);
            if (timer >= 1.0f) {
                overlay2_crank_set_state(crank, kTurningBack);
            }
            break;
        case kTurningBack:
            // The reverse of the first turn: 30 degrees above the base at 0 seconds, 15 at half a
            // second, the base itself from 1 second on.
            crank->pitch = BasePitch(crank) + 30.0f * (1.0f - std::min(timer, 1.0f));
            if (timer >= 1.0f) {
                overlay2_crank_set_state(crank, kWaiting);
            }
            break;
        case kFinalTurn:
            Turn(crank, 180.0f, 5.0f, timer);
            if (timer >= 5.0f) {
                overlay2_crank_set_state(crank, kDone);
                // Has an effect only while Jorrum is chained.
                overlay2_jorrum_begin_rise();
            }
            break;
        default:
            break;
    }
}
