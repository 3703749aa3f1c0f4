#pragma once
/* Ring objects: small objects of the environment that a kind of their own brings to life
 * (the rings of a challenge, the keys of an instrument, a box). The record belongs to
 * the ring-object module, which runs each live object's kind: its init once, its update
 * every frame with the frame time, and the draw callback the init installs. A kind
 * keeps its own state in the record's local words, cleared before its init. Game
 * thread. */
#include "core1/vec3.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct Gfx;
struct Mtx;
struct Vtx;
typedef struct RingObject RingObject;

typedef void (*RingObjectInitFn)(RingObject* ring);
typedef void (*RingObjectUpdateFn)(RingObject* ring, float dt);
typedef void (*RingObjectDrawFn)(RingObject* ring, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);

/* Flag bit 0 hides the object. */
#define RING_OBJECT_HIDDEN 0x1u
#define RING_OBJECT_LOCAL_WORDS 8

struct RingObject {
    /* Its model (asset 2180 plus its kind); null when it has none. */
    void* model;
    Vec3f position;
    /* Pitch, yaw and roll in degrees. */
    Vec3f rotation;
    /* Its size factor. */
    float scalar;
    uint8_t soundSlot;
    uint32_t flags;
    RingObjectDrawFn draw;
    uint32_t local[RING_OBJECT_LOCAL_WORDS];
};

#ifdef __cplusplus
}
#endif
