#pragma once
// The probe's module state, shared by its update (playerprobe.cpp) and its sweep
// (playerprobe_sweep.cpp).
#include "core2/ch/floortracker.h"

struct GroundProbe {
    int32_t contact;
    uint8_t stuckCount;
    uint8_t hold;
    uint8_t waterClamped;
    uint8_t hitCount;
    uint8_t stuckFalling;
    uint8_t busy;
    uint8_t onFloor;
    uint8_t belowSurface;
    int32_t mode;
    Vec3f displacement;
    Vec3f hitNormal;
    Vec3f plannedMove;
    Vec3f prevPos;
    Vec3f targetPos;
    QZCollisionTri lastHitCopy;
    const QZCollisionTri* lastHit;
    FloorTracker* tracker;
    float height;
    float radius;
    float targetHeight;
    float targetRadius;
};

extern GroundProbe gGroundProbe;

// Sweeps the sphere from prevPos toward targetPos in up to five passes and leaves the
// result in targetPos.
void groundprobe_sweep(void);
