#pragma once
/* The floating kind of the prop objects (kind 13): bobs and rocks around its resting
 * pose, tilts toward the player standing on it and sinks, and springs back when the
 * player leaves. On map 34 it keeps its starting height above the ground below it. The
 * record lives in the prop object's kind data, which owns it. Game thread. */
#include "core1/vec3.h"
#include "core2/ch/propobjects.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct FloatingBob {
    /* Degrees of bob phase per second. */
    float bobSpeed;
    /* Rocking added to the rest rotation: pitch, yaw, and a third value that stays 0. */
    Vec3f bobAngles;
    /* Tilt toward the player (x and z; y stays 0): current and target. */
    Vec3f tilt;
    Vec3f targetTilt;
    /* Added to the rest position: (0, bob height, 0), and a further offset kept 0. */
    Vec3f offset;
    Vec3f extraOffset;
    float sink;
    float targetSink;
    Vec3f restPosition;
    Vec3f restRotation;
    float time;
    /* Height above the ground at start (map 34). */
    float groundGap;
    uint8_t standing;
} FloatingBob;

void ring_bob_init(FloatingBob* bob, PropObject* object);
void ring_bob_update(FloatingBob* bob, PropObject* object, float dt);

#ifdef __cplusplus
}
#endif
