#pragma once
/* Camera scripts: short timed runs of cuts to the map's static camera setups and of
 * player locks, for scripted moments. Starting one schedules all of its steps on the
 * delayed-call queue; it ends when the queue has run dry. Game thread. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define CAMERA_SCRIPT_COUNT 180

/* One step: time in tenths of a second after the start, and what happens then: a
 * setup index (0 and above) or one of the actions below. A script's list ends with a
 * step whose time is CAMERA_SCRIPT_END_DYNAMIC or CAMERA_SCRIPT_END_WARP; its value is
 * the end time in tenths. */
typedef struct CameraScriptStep {
    int16_t time;
    int16_t value;
} CameraScriptStep;

enum CameraScriptValue {
    CAMERA_SCRIPT_LOCK_2 = -1,        /* player control 3: push lock kind 2 */
    CAMERA_SCRIPT_LOCK_3 = -2,        /* player control 2: push lock kind 3 */
    CAMERA_SCRIPT_LOCK_1 = -3,        /* player control 1: push lock kind 1 */
    CAMERA_SCRIPT_WARP_ALT = -4,      /* player control 4: the pending warp */
    CAMERA_SCRIPT_TO_PLAYER = -5,     /* the camera goes back to the player */
    CAMERA_SCRIPT_WARP = -6,          /* player control 4: the pending warp */
};

enum CameraScriptEnd {
    CAMERA_SCRIPT_END_DYNAMIC = -1, /* back to the dynamic camera at the end time */
    CAMERA_SCRIPT_END_WARP = -4,    /* player control 4 at the end time */
};

/* The steps of script n (0..179), ended by its end step; null for a script the table
 * does not hold. */
const CameraScriptStep* camera_script_steps(int32_t n);

/* Starts script n (nothing when it is the current one): the steps of a running
 * script are all run at once first. Every lock a script pushes is released at its
 * end time. A script the table does not hold is logged and not started. */
void camera_script_start(int32_t n);
/* Map unload: no script (the queued steps stay). */
void camera_script_clear(void);
/* Start of each world update: an active script whose steps have all run ends. */
void camera_script_end_check(void);
bool camera_script_is_idle(void);
/* The current script, -1 when none. */
int32_t camera_script_current(void);
/* The delayed call of a step that gives the camera back to the player. */
void camera_script_reset_cb(void* payload);

#ifdef __cplusplus
}
#endif
