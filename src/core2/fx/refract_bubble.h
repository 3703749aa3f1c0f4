#pragma once
/* Refraction bubbles: camera-facing quads that show a 32 by 32 block of the previous
 * frame from behind the bubble, tinted light blue, with a highlight sprite on top.
 * They rise, drift at random and grow to their size. A set owns its bubbles; each
 * bubble's callback says every frame whether it is done. At most 32 bubbles, and none
 * is added while free game memory is below 102,400 bytes; a failed allocation drops
 * the bubble (or answers a null set). Game thread. */
#include "core1/vec3.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct Gfx;
struct Mtx;
struct Vtx;

typedef struct RefractBubble RefractBubble;
/* Non-zero when the bubble is done; size is its current size in pixels. */
typedef int32_t (*RefractBubbleFn)(RefractBubble* bubble, float size, void* user);

struct RefractBubble {
    Vec3f position;
    void* user;
    RefractBubbleFn callback;
    /* In thirds of a unit per frame. */
    int16_t velocity[3];
    int16_t targetVelocity[3];
    uint8_t size;
    uint8_t targetSize;
    /* Index into the shared sprite table (always 0). */
    uint8_t spritePair;
    /* Bit 0: active. */
    uint8_t flags;
    /* Frames (scaled by the frame step) to the next drift change. */
    int8_t driftTimer;
};

#define REFRACT_BUBBLE_ACTIVE 0x1
#define REFRACT_BUBBLES_MAX 32
#define REFRACT_BUBBLES_MIN_FREE 102400

typedef struct RefractBubbleSet {
    RefractBubble* items;
    int32_t count;
} RefractBubbleSet;

/* The first live set loads the shared sprites; the last one freed releases them. */
RefractBubbleSet* refract_bubbles_new(void);
void refract_bubbles_free(RefractBubbleSet* set);
void refract_bubbles_add(RefractBubbleSet* set, const Vec3f* position, float targetSize, void* user,
                         RefractBubbleFn callback);
/* Asks each active bubble's callback, moves those not done and removes the rest. */
void refract_bubbles_update(RefractBubbleSet* set);
void refract_bubbles_draw(RefractBubbleSet* set, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void refract_bubble_update(RefractBubble* bubble);
void refract_bubble_draw(RefractBubble* bubble, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
/* Re-bases the shared tables after a heap compaction (only while memory is low). */
void refract_bubbles_relocate(void);
/* The screen block a bubble at world offset d from the camera reads: its top-left
 * pixel, clamped into the frame buffer. */
void refract_bubble_screen_block(const Vec3f* d, int32_t* x, int32_t* y);

#ifdef __cplusplus
}
#endif
