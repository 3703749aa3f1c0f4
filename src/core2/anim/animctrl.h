#pragma once
/* The animation controller: which animation an actor plays, how long one pass lasts,
 * the playback mode and direction, and the phase (0 to just under 1). When a new
 * animation starts while another shows, the pose blends from the old one over the
 * blend time. Game thread. */
#include "core1/vec3.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct BonePose BonePose;
typedef void (*AnimPoseCallback)(BonePose* pose, void* argument);

/* Playback modes. */
enum {
    ANIM_MODE_NONE = 0,
    /* Runs to the range end and stops; the mode then becomes ANIM_MODE_STOPPED. */
    ANIM_MODE_ONCE = 1,
    ANIM_MODE_LOOP = 2,
    ANIM_MODE_STOPPED = 3,
    /* Loops, wrapping at the range end back into [range start, range end). */
    ANIM_MODE_LOOP_RANGE = 4,
};

/* Pending requests of an AnimState. */
enum {
    ANIM_REQUEST_NONE = 0,
    ANIM_REQUEST_BLEND = 1,
    ANIM_REQUEST_DIRECT = 2,
};

/* The sampling state of an animated thing: its pose slots (core2/anim/bonepose.h), the
 * animation and phase to sample and the blend from the previous pose. */
typedef struct AnimState {
    AnimPoseCallback callback;
    void* callbackArgument;
    /* Which of the two pose slots is the current one. */
    uint8_t current;
    int16_t slots[2];
    /* Scratch slot of three-slot states, -1 otherwise. */
    int16_t scratch;
    uint32_t animId;
    float phase;
    /* 0..1; 1 = no blend. */
    float blend;
    uint8_t request;
    uint8_t threeSlots;
    /* Set at creation; cleared by the first direct sample of an animation. */
    uint8_t fresh;
} AnimState;

/* The phase a backward start or a once-through end stops at: the float nearest
 * 0.999999. */
#define ANIM_PHASE_END 0.99999899f

typedef struct AnimController {
    AnimState* state;
    float previousPhase;
    float rangeStart;
    float rangeEnd;
    float duration;
    float blendTime;
    float startPhase;
    uint32_t animId;
    uint8_t mode;
    uint8_t direction;
    uint8_t blendOn;
    int8_t frameskipCount;
    int8_t frameskipCounter;
    uint8_t startAtDirectionEnd;
    AnimState embedded;
} AnimController;

/* A new controller holding three pose slots; null when no memory is left. */
AnimController* anim_controller_new(void);
void anim_controller_free(AnimController* ctl);
/* Mode 2, forward, duration 2 s, blend time 0.2 s, full range, start at the
 * direction's end; the animation id, state and frame skip stay. */
void anim_controller_reset(AnimController* ctl);
/* Re-points the state at the embedded one after the block moved. */
void anim_controller_relocate(AnimController* ctl);

void anim_controller_anim_id_set(AnimController* ctl, int32_t animId);
void anim_controller_duration_set(AnimController* ctl, float seconds);
void anim_controller_mode_set(AnimController* ctl, int32_t mode);
/* Direction: 1 forward, 0 backward. */
void anim_controller_direction_set(AnimController* ctl, int32_t direction);
void anim_controller_blend_set(AnimController* ctl, int32_t on);
void anim_controller_prev_phase_set(AnimController* ctl, float phase);
void anim_controller_blend_time_set(AnimController* ctl, float seconds);
void anim_controller_phase_set(AnimController* ctl, float phase);
void anim_controller_frameskip_set(AnimController* ctl, int32_t count);
void anim_controller_pose_callback_set(AnimController* ctl, AnimPoseCallback callback);
void anim_controller_pose_callback_arg_set(AnimController* ctl, void* argument);
/* The phase the next start uses; 1.0 is kept as ANIM_PHASE_END. */
void anim_controller_start_phase_set(AnimController* ctl, float phase);
/* Range start = fractional part of a; range end = b when exactly 1, else its
 * fractional part. */
void anim_controller_range_set(AnimController* ctl, float a, float b);

AnimState* anim_controller_state_get(AnimController* ctl);
float anim_controller_phase_get(const AnimController* ctl);
float anim_controller_duration_get(const AnimController* ctl);
int32_t anim_controller_anim_id_get(const AnimController* ctl);
int32_t anim_controller_mode_get(const AnimController* ctl);
void anim_controller_range_get(const AnimController* ctl, float* start, float* end);
int32_t anim_controller_direction_get(const AnimController* ctl);
int32_t anim_controller_blend_get(const AnimController* ctl);
bool anim_controller_stopped(const AnimController* ctl);

int32_t anim_state_anim_id_get(const AnimState* state);
void anim_state_anim_id_set(AnimState* state, int32_t animId);
float anim_state_phase_get(const AnimState* state);
float anim_state_blend_get(const AnimState* state);

/* Starts the controller's animation: a blend from the showing one when blending is on
 * and one shows, else a direct start. */
void anim_controller_start(AnimController* ctl);
/* The per-frame phase step by the frame time. */
void anim_controller_update(AnimController* ctl);
/* Whether the phase passed x in this frame's step (direction-aware, with wrap). */
bool anim_controller_crossed(const AnimController* ctl, float x);
/* Samples the pose for the next model draw; position is the owner's (may be null). */
void anim_controller_pose_update(AnimController* ctl, const Vec3f* position);
/* The blend-weight advance alone. */
void anim_controller_blend_step(AnimController* ctl);

/* Kept for the music code; it has no effect. */
void anim_pause_flag_set(int32_t on);

#ifdef __cplusplus
}
#endif
