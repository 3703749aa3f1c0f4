// The crane switch: pressed, it sinks and lights its two buttons and lifts the
// harbour crane's hook for a 16-second countdown; when the time is up the hook comes
// down, waits until the player is out of its way and goes back to rest while the
// switch rises again. The team shares its stages: a local press reports stage 2 and
// a local time-out stage 4, and a partner's stage plays here without the cutscene's
// camera and lock.
#include "core2/xqb/bay.h"
#include "core2/xqb/bay_internal.h"

#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/markers.h"
#include "core2/nc/camera_static.h"
#include "core2/state/delaycall.h"
#include "core2/state/gamestate.h"
#include "core2/world/envobj.h"
#include "core2/zv/player.h"
#include "port/Network/KelstoGame.h"

#include <cmath>
#include <initializer_list>

using namespace bay;

namespace {

// The update treats 0 as "not set up yet", and the values 2 and 4 double as the stage numbers sent
// to and received from the team, so renumbering these states would change what partners are told.
// A full cycle runs 1, 2, 3, 4 and back to 1.
enum CraneState {
    kRemoved = 0,
    kWaiting = 1,
    kPressed = 2,
    kRaised = 3,
    kLowering = 4,
};

constexpr int32_t kHook = 410;
constexpr int32_t kButtonA = 412;
constexpr int32_t kButtonB = 413;
constexpr int32_t kCountdownItem = 0;
constexpr int32_t kRunningItem = 6;
constexpr int32_t kCountdownFrames = 959;
constexpr float kScale = 1.1f;
constexpr int32_t kButtonDepth = -40;
constexpr int32_t kHookSound = 216;
constexpr int32_t kLockForScene = PLAYER_CONTROL_LOCK_2;
constexpr int32_t kLit[4] = { 255, 0, 0, 255 };
constexpr int32_t kDim[4] = { 118, 0, 0, 255 };
// Where the hook comes to rest, and the clearance the player must leave it.
constexpr float kRestX = -4900.0f;
constexpr float kRestZ = 0.0f;
constexpr float kClearance = 500.0f;
constexpr float kClearanceLow = -50.0f;
constexpr float kClearanceHigh = 600.0f;

// Set while the switch plays a stage the team pushed.
bool sCoopDriven = false;

// A mover that can't be found is skipped silently. The stages still advance, because they run on
// delayed calls and not on the movement finishing.
void MoveMover(int32_t id, const Vec3f& from, const Vec3f& to, float seconds, bool loopSound) {
    if (EnvMover* mover = envobj_find_mover(id)) {
        envobj_move_start2(mover, &from, &to, seconds, 1);
        if (loopSound) {
            envobj_loop_sound_start_ex(mover, kHookSound, 1.0f, 1.0f);
        }
    }
}

void MoveButtons(float fromDepth, float toDepth) {
    const Vec3f from = { 0.0f, 0.0f, fromDepth };
    const Vec3f to = { 0.0f, 0.0f, toDepth };
    MoveMover(kButtonA, from, to, 0.1f, false);
    MoveMover(kButtonB, from, to, 0.1f, false);
}

// Delayed calls hand over integers, so the duration travels as whole milliseconds and is divided
// here: 500 becomes 0.5 seconds.
void Tint(uint64_t mover, uint64_t milliseconds) {
    sfx_play_id(144);
    if (EnvMover* button = envobj_find_mover(static_cast<int32_t>(mover))) {
        envobj_color_tween_start2(button, kDim, kLit, static_cast<float>(milliseconds) / 1000.0f);
    }
}

void TintBack(uint64_t mover, uint64_t milliseconds) {
    if (EnvMover* button = envobj_find_mover(static_cast<int32_t>(mover))) {
        envobj_color_tween_start2(button, kLit, kDim, static_cast<float>(milliseconds) / 1000.0f);
    }
}

// Six rising clanks of the hook's chain.
void Clanks(float delay) {
    for (const float pitch : { 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f }) {
        delay_sfx_play(delay, 127, pitch, 19000);
    }
}

// Pops the control lock pushed earlier in the same scene. Pushing and popping both depend on
// sCoopDriven, so the flag must hold the same value at both points or the locks no longer pair up.
void SceneEnd(float delay) {
    if (!sCoopDriven) {
        delay_camera_reset(delay);
        delay_player_control(delay, PLAYER_CONTROL_POP_LOCK);
    }
}

void Enter(ActorRecord* actor, int32_t state);

// The delay carries the marker, and the actor is looked up again when it fires; if the lookup
// gives null, the transition is dropped.
void StateLater(uint64_t marker, uint64_t state) {
    if (ActorRecord* actor = marker_get_actor(reinterpret_cast<ActorMarker*>(marker))) {
        Enter(actor, static_cast<int32_t>(state));
    }
}

// The state stays kPressed through the 1.1 seconds before this call and the 5 seconds after it, so
// further presses are ignored and the countdown starts only about 6.1 seconds after the press.
void Lift(uint64_t marker) {
    MoveMover(kHook, { 0.0f, 0.0f, 0.0f }, { 0.0f, 450.0f, 0.0f }, 4.0f, true);
    if (!sCoopDriven) {
        camera_static_use_setup(4);
        delay_static_camera(2.5f, 5);
    }
    Clanks(4.0f);
    SceneEnd(5.0f);
    delay_call_2(5.0f, StateLater, marker, kRaised);
}

void Lower(uint64_t marker) {
    // Starts at 200 because the first descent, begun on entering kLowering, stops there.
    MoveMover(kHook, { 0.0f, 200.0f, 0.0f }, { 0.0f, 0.0f, 0.0f }, 0.5f, true);
    Clanks(0.5f);
    delay_call_2(0.5f, StateLater, marker, kWaiting);
    delay_call_2(1.5f, TintBack, kButtonB, 500);
    // SceneEnd tests sCoopDriven now and only its effects are delayed. That matters because
    // entering kWaiting half a second from now clears the flag, a full second before the camera
    // and control come back.
    SceneEnd(1.5f);
}

// Tests a cylinder around the resting place, with all bounds exclusive. A player at x -4600, y
// 100, z 300 is about 424 away and blocks the hook; at x -4500 the distance is exactly 500 and the
// way is clear.
bool PlayerInTheWay() {
    Vec3f player;
    player_pos_get(&player);
    if (!(player.y > kClearanceLow && player.y < kClearanceHigh)) {
        return false;
    }
    return std::hypot(player.x - kRestX, player.z - kRestZ) < kClearance;
}

// Checks again each second by rescheduling itself. Control is locked only once the way is clear,
// since a locked player could not walk out from under the hook.
void WaitClear(uint64_t marker) {
    if (PlayerInTheWay()) {
        delay_call_1(1.0f, WaitClear, marker);
        return;
    }
    if (!sCoopDriven) {
        delay_player_control(0.0f, kLockForScene);
        camera_static_use_setup(6);
    }
    delay_call_1(0.5f, Lower, marker);
}

void Enter(ActorRecord* actor, int32_t state) {
    const int32_t previous = actor_state_get(actor);
    // The previous state is read before it is overwritten, so the running item is cleared on every
    // way out of kRaised that goes through here; Free covers removal.
    if (previous == kRaised && state != kRaised) {
        gamestate_item_set(kRunningItem, 0);
    }
    actor_state_set(actor, state);
    const auto marker = reinterpret_cast<uintptr_t>(actor->marker);
    switch (state) {
        case kWaiting:
            sCoopDriven = false;
            // On first setup the buttons have not been pressed down, so there is no rise to play.
            if (previous != kRemoved) {
                MoveButtons(kButtonDepth, 0.0f);
            }
            break;
        case kPressed:
            // A stage that came from the team is not reported back to it.
            if (!sCoopDriven) {
                PieceCrane_OnStage(kPressed);
            }
            MoveButtons(0.0f, kButtonDepth);
            delay_call_2(0.1f, Tint, kButtonB, 500);
            delay_music_play(0.1f, 43, 28000);
            if (!sCoopDriven) {
                delay_player_control(0.2f, kLockForScene);
            }
            delay_call_1(1.1f, Lift, marker);
            break;
        case kRaised:
            gamestate_item_set(kRunningItem, 1);
            // The update lowers the hook as soon as this item reads 0, so it has to be filled on
            // entry; a zero left from an earlier run would end the stage at once.
            gamestate_item_set(kCountdownItem, kCountdownFrames);
            break;
        case kLowering:
            if (!sCoopDriven) {
                PieceCrane_OnStage(kLowering);
            }
            // Stops at 200, short of the ground, and hangs there until WaitClear finds the player
            // gone.
            MoveMover(kHook, { 0.0f, 450.0f, 0.0f }, { 0.0f, 200.0f, 0.0f }, 3.0f, true);
            delay_sfx_play(3.0f, 127, 0.5f, 25000);
            delay_sfx_play(3.0f, 127, 0.6f, 25000);
            delay_call_1(4.0f, WaitClear, marker);
            break;
        default:
            break;
    }
}

void Free(ActorRecord* actor) {
    if (actor_state_get(actor) == kRaised) {
        gamestate_item_set(kRunningItem, 0);
    }
    actor_state_set(actor, kRemoved);
}

} // namespace

void overlay8_crane_switch_press(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    if (actor != nullptr && actor_state_get(actor) == kWaiting) {
        Enter(actor, kPressed);
    }
}

void overlay8_crane_switch_update(ActorRecord* actor) {
    // Runs once per spawn: entering kWaiting leaves state 0, and Free restores it.
    if (actor_state_get(actor) == kRemoved) {
        marker_free_callback_set(actor->marker, Free);
        marker_collision_callbacks_set(actor->marker, nullptr, overlay8_crane_switch_press, nullptr);
        actor->scale = kScale;
        Enter(actor, kWaiting);
    }
    // When a partner's press raised the hook, the local countdown reaching zero does not lower it;
    // the team's stage 4 does.
    if (actor_state_get(actor) == kRaised && !sCoopDriven && gamestate_item_get(kCountdownItem) == 0) {
        Enter(actor, kLowering);
    }
}

void overlay8_set_crane_stage(int32_t stage) {
    ActorRecord* actor = FirstOfMarkerKind(387);
    if (actor == nullptr) {
        return;
    }
    const int32_t state = actor_state_get(actor);
    // Each stage is taken only from the state just before it, so a repeated or out-of-order one is
    // ignored: stage 4 does nothing while the switch is waiting.
    if ((stage == kPressed && state == kWaiting) || (stage == kLowering && state == kRaised)) {
        // Must be set before Enter, which reads it straight away to decide on reporting and
        // locking. It stays set until kWaiting is entered again.
        sCoopDriven = true;
        Enter(actor, stage);
    }
}
