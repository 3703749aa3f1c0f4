/*
 * Turns a table of timed steps into entries on the delayed-call queue all at once, so the queue
 * carries the timing and this code keeps only a script number and an active flag. Starting walks
 * the steps up to the end step and schedules the closing calls from it. The check at each world
 * update clears the state when the queue is empty.
 */
#include "core2/nc/camera_script.h"

#include "core2/state/delaycall.h"
#include "core2/nc/camera.h"

#include <spdlog/spdlog.h>

namespace {

constexpr float kTenths = 10.0f;

struct ScriptState {
    bool active;
    int32_t current;
};

ScriptState sScript = { false, -1 };

// The end is marked in the time field, because -1 and -4 in the value field are ordinary actions.
bool IsEnd(const CameraScriptStep& step) {
    return step.time == CAMERA_SCRIPT_END_DYNAMIC || step.time == CAMERA_SCRIPT_END_WARP;
}

// Queues one step; answers whether it pushed a player lock that the end releases.
bool QueueStep(const CameraScriptStep& step) {
    const float t = static_cast<float>(step.time) / kTenths;
    if (step.value >= 0) {
        delay_static_camera(t, step.value);
        return false;
    }
    switch (step.value) {
        case CAMERA_SCRIPT_TO_PLAYER:
            delay_call_payload(t, camera_script_reset_cb, nullptr, 0);
            return true;
        case CAMERA_SCRIPT_LOCK_1:
            delay_player_control(t, PLAYER_CONTROL_LOCK_1);
            return true;
        case CAMERA_SCRIPT_LOCK_3:
            delay_player_control(t, PLAYER_CONTROL_LOCK_3);
            return true;
        case CAMERA_SCRIPT_LOCK_2:
            delay_player_control(t, PLAYER_CONTROL_LOCK_2);
            return true;
        case CAMERA_SCRIPT_WARP:
        case CAMERA_SCRIPT_WARP_ALT:
            delay_player_control(t, PLAYER_CONTROL_WARP);
            return false;
        default:
            return false;
    }
}

} // namespace

void camera_script_start(int32_t n) {
    if (n == sScript.current) {
        return;
    }
    const CameraScriptStep* steps = camera_script_steps(n);
    // Tested before any state changes, so an unknown number leaves a running script untouched.
    if (steps == nullptr) {
        SPDLOG_ERROR("[camera] camera script {} does not exist; not started", n);
        return;
    }
    sScript.current = n;
    if (sScript.active) {
        delaycall_flush_all();
        sScript.current = -1;
    }
    sScript.active = true;
    int32_t locks = 0;
    for (; !IsEnd(*steps); steps++) {
        locks += QueueStep(*steps) ? 1 : 0;
    }
    // The end step keeps its time in the value field: 45 means 4.5 seconds.
    const float end = static_cast<float>(steps->value) / kTenths;
    if (steps->time == CAMERA_SCRIPT_END_WARP) {
        delay_player_control(end, PLAYER_CONTROL_WARP);
    } else {
        delay_camera_reset(end);
    }
    for (int32_t i = 0; i < locks; i++) {
        delay_player_control(end, PLAYER_CONTROL_POP_LOCK);
    }
}

void camera_script_clear(void) {
    if (sScript.active) {
        sScript.active = false;
        sScript.current = -1;
    }
}

void camera_script_end_check(void) {
    // The test covers the whole queue, so a call queued by other code also keeps the script
    // active.
    if (sScript.active && delaycall_queue_empty()) {
        sScript.active = false;
        sScript.current = -1;
    }
}

bool camera_script_is_idle(void) {
    return !sScript.active;
}

int32_t camera_script_current(void) {
    return sScript.current;
}

void camera_script_reset_cb(void* payload) {
    (void)payload;
    camera_reset_to_player();
}
