#pragma once
/* The skeletal animation player: one animation with its own time, duration and mode,
 * a blend from the previous animation's last pose, time cues, and the release of its
 * poses and asset when nobody has drawn it for 10 frames. Game thread. */
#include "core2/anim/bonepose.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VarArray VarArray;

/* Modes. */
enum {
    SKEL_ANIM_LOOP = 1,
    /* One pass, ending at SKEL_ANIM_END with the loop count 1. */
    SKEL_ANIM_ONCE = 2,
    /* Runs backward to 0. */
    SKEL_ANIM_REVERSE = 3,
};

/* Where a once-through pass stops: 0.99999. */
#define SKEL_ANIM_END 0.99999f
#define SKEL_ANIM_IDLE_FRAMES 10

typedef struct SkeletalAnimPlayer {
    BonePose* pose;
    const QZAnimation* asset;
    float time;
    float duration;
    VarArray* cues;
    uint8_t idleFrames;
    uint8_t mode;
    int16_t animId;
    int32_t loopCount;
    float previousTime;
    float blend;
    BonePose* previousPose;
    BonePose* scratchPose;
    /* Seconds; 0 = no blend running. */
    float blendTime;
    uint8_t freeze;
} SkeletalAnimPlayer;

/* Cue callbacks: kind 0 gets (current time, cue time), kind 1 (user value, cue
 * time). */
typedef void (*SkelAnimTimeFn)(float time, float cueTime);
typedef void (*SkelAnimUserFn)(void* user, float cueTime);

/* A player in mode 1 with nothing playing; null when no memory is left. */
SkeletalAnimPlayer* skel_anim_new(void);
void skel_anim_free(SkeletalAnimPlayer* player);
/* Frees the poses, forgets the asset and stops the blend. */
void skel_anim_release(SkeletalAnimPlayer* player);
void skel_anim_switch(SkeletalAnimPlayer* player, int32_t animId, float blendTime, float duration);
/* The same, keeping the time. */
void skel_anim_switch_keep_time(SkeletalAnimPlayer* player, int32_t animId, float blendTime, float duration);
/* The per-frame step by dt seconds; keep not 0 suppresses the idle count. */
void skel_anim_update(SkeletalAnimPlayer* player, float dt, int32_t keep);
/* Samples and answers the pose for drawing; null when no memory is left. */
BonePose* skel_anim_pose(SkeletalAnimPlayer* player);
void skel_anim_freeze(SkeletalAnimPlayer* player);
void skel_anim_mode_set(SkeletalAnimPlayer* player, int32_t mode);
void skel_anim_time_set(SkeletalAnimPlayer* player, float time);
int32_t skel_anim_id_get(const SkeletalAnimPlayer* player);
/* The loop count. */
int32_t skel_anim_ended(const SkeletalAnimPlayer* player);
float skel_anim_time_get(const SkeletalAnimPlayer* player);
void skel_anim_times_get(const SkeletalAnimPlayer* player, float* previous, float* time);
/* Whether the last step moved the time forward past time (previous < time <= now). */
bool skel_anim_passed(const SkeletalAnimPlayer* player, float time);
void skel_anim_cue_add0(SkeletalAnimPlayer* player, float time, SkelAnimTimeFn fn);
void skel_anim_cue_add2(SkeletalAnimPlayer* player, float time, SkelAnimUserFn fn, void* user);
void skel_anim_cues_clear(SkeletalAnimPlayer* player);

#ifdef __cplusplus
}
#endif
