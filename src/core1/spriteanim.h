#pragma once
/* Flip-book animations of sprites: a pool of 40 records that the effects step
 * through frame tables of (value, duration in 1/30 s) byte pairs. Game thread. */
#include <stdint.h>

#define SPRITEANIM_POOL_SIZE 40

enum SpriteAnimMode {
    SPRITEANIM_IDLE = 0,
    SPRITEANIM_ONCE = 1,
    SPRITEANIM_LOOP = 2,
    SPRITEANIM_STOPPED = 3,
};

typedef struct SpriteAnim {
    /* Two bytes per frame: the frame's value, then its duration in 1/30 s. */
    const uint8_t* frames;
    float timer;
    /* Durations are multiplied by it. */
    float speed;
    /* Bits 0-6 frame count, 7-13 current frame, 14-20 first frame, 21-27 the
     * current frame's value, 28-29 mode, 31 in use. */
    uint32_t word;
} SpriteAnim;

/* The first free record of the pool, in use with no frames, timer 0, speed 1, a
 * frame count of 1 and mode idle; null when all 40 are taken. */
SpriteAnim* spriteanim_pool_alloc(void);
void spriteanim_release(SpriteAnim* anim);
/* Frees every record of the pool (map load and unload). */
void spriteanim_pool_reset(void);
void spriteanim_pool_release_all(void);

/* No frames, timer 0, speed 1, looping from frame 0; the value and the in-use bit
 * stay. */
void spriteanim_reset(SpriteAnim* anim);
/* A frame table of byteCount bytes: byteCount / 2 frames, kept to 0..127. */
void spriteanim_frames_set(SpriteAnim* anim, const uint8_t* frames, int32_t byteCount);
void spriteanim_mode_set(SpriteAnim* anim, int32_t mode);
void spriteanim_speed_set(SpriteAnim* anim, float speed);
/* The value shown: the current frame's value byte after an update. */
void spriteanim_param_set(SpriteAnim* anim, int32_t value);
int32_t spriteanim_param_get(const SpriteAnim* anim);
bool spriteanim_is_stopped(const SpriteAnim* anim);
/* Back to the first frame, adding its duration to the timer. */
void spriteanim_restart(SpriteAnim* anim);
/* Steps the animation by the frame time: frames whose time ran out pass; a loop
 * starts again at frame 0 and a single play stops on its last frame. The value
 * takes the current frame's value. */
void spriteanim_update(SpriteAnim* anim);
