// The water pyramid's change once piece 66 is collected inside it (map 21): a scene
// moves its mechanism (mover 400, animated object 300), the game takes the player out
// to the valley (map 18) with level flag 6, a second scene shows the outside change
// (object 304, mover 400 of map 18) and sends the player back in by entrance 1. Later
// visits show the end positions at once. A missing object skips only its own calls.
#include "core2/qv/desert.h"

#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/hud/plinketscore.h"
#include "core2/level/levelspecificflags.h"
#include "core2/level/world_actors.h"
#include "core2/map/gsworld.h"
#include "core2/nc/camera_static.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/state/gameloop.h"
#include "core2/world/envobj.h"

namespace {

constexpr int32_t kValleyMap = 18;
constexpr int32_t kPyramidMap = 21;
constexpr int32_t kPiece = 66;
constexpr int32_t kRequestFlag = 6;
constexpr int32_t kLeftPyramidFlag = 14;
constexpr int32_t kMechanism = 400;
constexpr int32_t kPyramidDoor = 300;
constexpr int32_t kValleyDoor = 304;
constexpr int32_t kWorldActive = 2;
constexpr float kPyramidDrop = 400.0f;
constexpr float kValleyRise = 270.0f;
constexpr int32_t kDoorOpen = -1460;

enum Flag6Stage { kFlag6None = 0, kFlag6Scene = 1, kFlag6Leaving = 2 };
// The update acts in kPyramidWaiting and kPyramidScene. kPyramidNone stands for another map or a
// piece already collected on entry, and kPyramidLeaving has no work left, so the map change is
// requested once.
enum PyramidStage { kPyramidNone = 0, kPyramidWaiting = 1, kPyramidScene = 2, kPyramidLeaving = 3 };

// State shared by three handlers: map 21 (pyramidStage, pyramidTimer), level flag 6 (flag6Stage)
// and map 18 (valleyDone).
struct Events {
    int32_t flag6Stage = kFlag6None;
    bool valleyDone = false;
    int32_t pyramidStage = kPyramidNone;
    // Above zero, the piece has been seen as collected and the scene is about to start.
    float pyramidTimer = 0.0f;
};
Events sEvents;

// Maps 18 and 21 use the same mover id, so the object that moves depends on the loaded map. The
// pyramid scene's update watches for motion state 1, hence the end state passed there.
void Tween(float end, float duration, int32_t endState) {
    if (EnvMover* mover = envobj_find_mover(kMechanism)) {
        envobj_tween_start(mover, 0.0f, end, duration, endState);
    }
}

void Animate(int32_t object, int32_t height, float duration) {
    if (EnvAnimated* anim = envobj_find_animated(object)) {
        envobj_anim_start(anim, height, duration);
    }
}

void PyramidDoor(void) {
    if (EnvAnimated* anim = envobj_find_animated(kPyramidDoor)) {
        envobj_anim_start_sound_ex(anim, kDoorOpen, 20.0f, 2, 20.0f);
    }
}

} // namespace

void overlay4_map21_door_anim(void) {
    PyramidDoor();
}

// Runs a stage's entry actions, then stores it. The scene is mostly queued calls: the door and
// second camera come at 3 s, after the 2.5 s tween, and the last entry, at 6 s, gives control
// back. The update leaves once that queue is empty.
void overlay4_map21_set_stage(int32_t stage) {
    if (stage == kPyramidScene) {
        delay_player_control(0.0f, PLAYER_CONTROL_LOCK_2);
        delay_static_camera(0.0f, 0);
        delay_call(3.0f, overlay4_map21_door_anim);
        delay_static_camera(3.0f, 1);
        delay_player_control(6.0f, PLAYER_CONTROL_POP_LOCK);
        // Without the mover the rumble and tween are skipped, but the queued calls still run, so
        // the stage can still end.
        if (envobj_find_mover(kMechanism) != nullptr) {
            sfx_play_id_pitch_volume_no_water(1014, 0.7f, 28000);
            sfx_play_id_pitch_volume_no_water(1014, 0.9f, 29000);
            sfx_play_id_pitch_volume_no_water(1014, 1.0f, 30000);
            Tween(kPyramidDrop, 2.5f, 1);
        }
    } else if (stage == kPyramidLeaving) {
        // Must be set before the valley loads, because overlay4_flag6_init starts the outside
        // scene on this flag.
        flags_level_set(kRequestFlag, 1);
        music_map_suspend_location();
        flags_global_set(kLeftPyramidFlag, 1);
        gameloop_map_change_request(kValleyMap, 0, 0);
    }
    sEvents.pyramidStage = stage;
}

void overlay4_map21_init(void) {
    sEvents.pyramidStage = kPyramidNone;
    if (map_current_id() != kPyramidMap) {
        return;
    }
    // Also taken on the return from the valley: the stage stays kPyramidNone, so the scene does
    // not repeat.
    if (puzzlepiece_is_collected(kPiece)) {
        Tween(kPyramidDrop, 0.0f, 2);
        Animate(kPyramidDoor, kDoorOpen, 0.0f);
        return;
    }
    sEvents.pyramidTimer = 0.0f;
    sEvents.pyramidStage = kPyramidWaiting;
}

void overlay4_map21_update(void) {
    switch (sEvents.pyramidStage) {
        case kPyramidWaiting:
            if (sEvents.pyramidTimer > 0.0f) {
                sEvents.pyramidTimer -= frametime_delta();
                if (sEvents.pyramidTimer <= 0.0f) {
                    overlay4_map21_set_stage(kPyramidScene);
                }
            } else if (puzzlepiece_is_collected(kPiece)) {
                // Puts the scene off to a later update. With a frame of 0.033 s, the next update
                // takes 0.01 to -0.023 and starts it.
                sEvents.pyramidTimer = 0.01f;
            }
            break;
        case kPyramidScene:
            // Motion state 1 marks the end of the tween. Setting it to 2 keeps the three sounds
            // from playing again on the next update.
            if (EnvMover* mover = envobj_find_mover(kMechanism); mover != nullptr && envobj_motion_state_get(mover) == 1) {
                sfx_play_id_pitch_volume_no_water(127, 0.8f, 32720);
                sfx_play_id_pitch_volume_no_water(127, 0.9f, 32710);
                sfx_play_id_pitch_volume_no_water(127, 1.0f, 32710);
                envobj_motion_state_set(mover, 2);
            }
            if (delaycall_queue_empty()) {
                overlay4_map21_set_stage(kPyramidLeaving);
            }
            break;
        default:
            break;
    }
}

void overlay4_flag6_set_stage(int32_t stage) {
    if (stage == kFlag6Scene) {
        camera_static_use_setup(20);
        delay_player_control(0.0f, PLAYER_CONTROL_LOCK_2);
        delay_static_camera(4.0f, 21);
        delay_player_control(8.0f, PLAYER_CONTROL_POP_LOCK);
        // The first call puts the door at -1000 at once, the second moves it from there to 0 over
        // 10 s, so their order matters.
        Animate(kValleyDoor, -1000, 0.0f);
        Animate(kValleyDoor, 0, 10.0f);
        Tween(kValleyRise, 0.0f, 1);
    } else if (stage == kFlag6Leaving) {
        // Cleared before going back, or the next valley visit would start the scene again.
        flags_level_set(kRequestFlag, 0);
        music_map_suspend_location();
        gameloop_map_change_request(kPyramidMap, 1, 0);
    }
    sEvents.flag6Stage = stage;
}

void overlay4_flag6_init(void) {
    sEvents.flag6Stage = kFlag6None;
    if (flags_level_get(kRequestFlag)) {
        overlay4_flag6_set_stage(kFlag6Scene);
    }
}

void overlay4_flag6_update(void) {
    // Waits for the world to be active as well as for the queue, whose last entry comes at 8 s.
    if (sEvents.flag6Stage == kFlag6Scene && gsworld_state_get() == kWorldActive && delaycall_queue_empty()) {
        overlay4_flag6_set_stage(kFlag6Leaving);
    }
}

void overlay4_map18_init(void) {
    if (map_current_id() != kValleyMap) {
        return;
    }
    // On the flag 6 visit the piece is already collected, so valleyDone is true and
    // overlay4_map18_update stays out of the scene's way.
    sEvents.valleyDone = puzzlepiece_is_collected(kPiece);
    if (sEvents.valleyDone) {
        Tween(kValleyRise, 0.0f, 1);
    } else {
        Animate(kValleyDoor, -1500, 0.0f);
    }
}

// Handles a piece that becomes collected while the valley is loaded and flag 6 is clear.
// valleyDone then stops the movement from starting twice.
void overlay4_map18_update(void) {
    if (sEvents.valleyDone || map_current_id() != kValleyMap || flags_level_get(kRequestFlag) ||
        !puzzlepiece_is_collected(kPiece)) {
        return;
    }
    Animate(kValleyDoor, 0, 2.5f);
    Tween(kValleyRise, 2.5f, 1);
    sEvents.valleyDone = true;
}

int32_t overlay4_map21_stage(void) {
    return sEvents.pyramidStage;
}

int32_t overlay4_flag6_stage(void) {
    return sEvents.flag6Stage;
}
