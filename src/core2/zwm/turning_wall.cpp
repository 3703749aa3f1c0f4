// The turning wall: a request (map flag 0) turns it on its vertical axis to 270
// degrees, which opens a passage for a 14-second countdown; then it turns back and
// closes. A wall spawned already turned closes by itself half a second after the map
// starts. Map flag 1 tells whether the passage is open. Its turning speeds are per
// frame.
#include "core2/zwm/mansion.h"
#include "core2/zwm/mansion_internal.h"

#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor_ops.h"
#include "core2/gc/dialoghint.h"
#include "core2/level/worldutil.h"
#include "core2/map/mapspecificflags.h"
#include "core2/nc/camera_script.h"
#include "core2/state/gamestate.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <cmath>

using namespace mansion;

namespace {

// Moves a wall through closed, opening, open and closing, one state step per update, with the yaw
// as the real measure of progress. Map flag 0 starts a turn and is cleared when the wall has
// closed again, while map flag 1 is derived from the yaw on every update. The sub-state tells a
// wall spawned turned (1) from one opened by request (0), and so picks what ends the open state,
// which camera script runs and whether music changes at the end.
enum WallState {
    kClosed = 1,
    kOpening = 6,
    kOpen = 7,
    kClosing = 8,
};

constexpr int32_t kRequestFlag = 0;
constexpr int32_t kPassageFlag = 1;
constexpr int32_t kClearedOnTurnFlag = 2;
constexpr int32_t kHookWallCamera = 72;
constexpr int32_t kWallCameraExtra = 4;
constexpr int32_t kCountdownItem = 0;
constexpr int32_t kTimedEventItem = 6;
constexpr int32_t kKeySlot = 0;
constexpr int32_t kTurnSound = 106;
constexpr int32_t kStopSound = 127;
constexpr int32_t kTurnVolume = 32760;
constexpr float kTurnPitch = 0.3f;
constexpr float kOpenYaw = 270.0f;
constexpr int32_t kOpenSeconds = 14;
constexpr float kSpawnedTurnedDelay = 0.5f;
constexpr int32_t kHint = 173;

// Local word: the close delay (seconds).
constexpr int32_t kLocalDelay = 0;

// The yaw kept in [0, 360).
float Wrapped(float yaw) {
    // fmod keeps the sign of its input, so a first opening step from 0 gives -0.023 and becomes
    // 359.977.
    yaw = std::fmod(yaw, 360.0f);
    return yaw < 0.0f ? yaw + 360.0f : yaw;
}

void TurnSound() {
    sfx_keyslot_play(kKeySlot, kTurnSound, kTurnVolume, kTurnPitch);
}

void CameraScript(int32_t n) {
    // The hook decides about the camera alone; the wall turns either way.
    if (PortEnhancements_VanillaBehavior(kHookWallCamera, true, kWallCameraExtra)) {
        camera_script_start(n);
    }
}

void StartClosing(ActorRecord* actor) {
    CameraScript(SubState(actor) == 1 ? 35 : 34);
    actor_state_play(actor, kClosing);
    TurnSound();
}

} // namespace

void overlay3_turning_wall_update(ActorRecord* actor) {
    actor_defer_draw_uncollidable(actor);
    // Taken before this update's turn, so the flag follows the yaw the last update left. The
    // passage counts as open while the wall is still turning, from just under 330.
    flags_map_set(kPassageFlag, actor->yaw > 260.0f && actor->yaw < 330.0f ? 1 : 0);
    if (FirstFrame(actor)) {
        if (actor->yaw != 0.0f) {
            LocalFloatSet(actor, kLocalDelay, kSpawnedTurnedDelay);
            actor_state_play(actor, kOpen);
            // Any yaw other than 0 at spawn is brought to the full open position.
            actor->yaw = kOpenYaw;
            SubStateSet(actor, 1);
        } else {
            SubStateSet(actor, 0);
            LocalFloatSet(actor, kLocalDelay, 0.0f);
        }
    }
    switch (actor_state_get(actor)) {
        case kClosed:
            actor->yaw = 0.0f;
            if (flags_map_get(kRequestFlag)) {
                CameraScript(33);
                actor_state_play(actor, kOpening);
                TurnSound();
                flags_map_set(kClearedOnTurnFlag, 0);
                music_track_play(4, -1);
                music_main_fade_timed(2000, 3.0f);
            }
            break;
        case kOpening: {
            // The wall starts slowly: at 0.023 a frame the first degree takes about 44 frames,
            // then the remaining 89 degrees take about 82 at 1.09.
            const float step = actor->yaw == 0.0f || actor->yaw > 359.0f ? -0.023f : -1.09f;
            actor->yaw = Wrapped(actor->yaw + step);
            // The window of 10 degrees is wider than a step, so the turn cannot jump over it; the
            // yaw is then set to exactly 270.
            if (actor->yaw > 260.0f && actor->yaw <= kOpenYaw) {
                actor_state_play(actor, kOpen);
                actor->yaw = kOpenYaw;
                sfx_play_id(kStopSound);
                sfx_keyslot_stop(kKeySlot);
                // Set in the same update as the open state, because the next one closes the wall
                // if the countdown item reads zero.
                hud_timer_set_seconds(kOpenSeconds);
                gamestate_item_set(kTimedEventItem, 1);
            }
            break;
        }
        case kOpen:
            if (SubState(actor) == 1) {
                const float delay = LocalFloat(actor, kLocalDelay) - FrameStep();
                LocalFloatSet(actor, kLocalDelay, delay > 0.0f ? delay : 0.0f);
                if (delay <= 0.0f) {
                    StartClosing(actor);
                }
            } else if (gamestate_item_get(kCountdownItem) == 0) {
                StartClosing(actor);
            }
            break;
        case kClosing:
            actor->yaw = Wrapped(actor->yaw + 1.3f);
            // From 270 at 1.3 a frame, the 70th step reaches 361, which wraps to 1 and ends the
            // turn.
            if (actor->yaw >= 0.0f && actor->yaw < 10.0f) {
                actor_state_play(actor, kClosed);
                actor->yaw = 0.0f;
                sfx_play_id(kStopSound);
                // Left set, the request would open the wall again at the next update.
                flags_map_set(kRequestFlag, 0);
                sfx_keyslot_stop(kKeySlot);
                // Only a requested opening started the other music, so only then is it changed
                // back.
                if (SubState(actor) == 0) {
                    music_track_play(60, 32760);
                    music_main_fade_timed(2000, 2.5f);
                }
                SubStateSet(actor, 0);
                LocalFloatSet(actor, kLocalDelay, 0.0f);
                dialog_hint_global(kHint);
            }
            break;
        default:
            break;
    }
}
