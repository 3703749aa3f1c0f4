#pragma once
/* The dynamic camera's state and its controller kinds' entry points, shared by the
 * dynamic camera's own source files only. */
#include "core1/vec3.h"

#include <stdint.h>

/* The collision surfaces the camera meets. */
#define CAMERA_SURFACE_MASK 0x9e0000u

typedef struct CameraSpring {
    float gain;
    float damping;
    Vec3f velocity;
} CameraSpring;

typedef struct CameraBlend {
    uint8_t state; /* 0 off, 1 started, 2 running */
    float remaining;
    float total;
    Vec3f fromPosition;
    Vec3f fromRotation;
    Vec3f positionOffset;
    Vec3f rotationOffset;
} CameraBlend;

typedef struct DynamicCamera {
    Vec3f position;
    Vec3f rotation;
    Vec3f previousPosition;
    bool active;
    uint8_t kind;
    uint8_t focusKind;
    Vec3f lookahead;
    Vec3f lookaheadTarget;
    float lookaheadNear;
    float lookaheadFar;
    float followDistance;
    float followSecond;
    float heightAbove;
    float focusHeightLimit;
    float lastTargetHeight;
    float floorHeight;
    bool firstPerson;

    CameraSpring positionSpring;
    CameraSpring rotationSpring;
    float approachPitchGain;
    float approachYawGain;
    float approachPitchLimit;
    float approachYawLimit;
    CameraBlend blend;
    uint8_t relocations;

    float swimDistance; /* kind 3 */
    struct {
        float gain;
        float maxSpeed;
        float distance;
        float yawGain;
        float yawLimit;
    } flight; /* kind 4 */
    struct {
        float elapsed;
        Vec3f direction;
    } launch; /* kind 5 */
    struct {
        float yaw;
        Vec3f start;
        Vec3f target;
        float previousDot;
    } follow; /* kind 11 */
    struct {
        float distance;
        float pitch;
        float yaw;
    } orbit;        /* kind 12 */
    float fixedYaw; /* kind 16 */
    struct {
        float yaw;
        float speed;
        float target;
    } swing; /* kind 19 */
    struct {
        bool notLoaded;
        bool collides;
        bool usesHeight;
        Vec3f point;
        Vec3f look;
    } pivot; /* kind 8 */
    struct {
        bool notLoaded;
        bool collides;
        float closeDistance;
        float farDistance;
        Vec3f point;
        Vec3f look;
    } dolly; /* kind 17 */
    struct {
        float yaw;
        float velocity;
        float target;
        bool done;
        float distance;
        float distanceVelocity;
    } turn;          /* kind 10 */
    Vec3f holdStart; /* kind 15 */
    struct {
        int32_t path; /* -1 none */
        int32_t node; /* 0 idle, -1 blocked */
        float param;
        float speed;
        Vec3f start;
        Vec3f startPoint;
        float blend;
        uint8_t state; /* 1 started, 2 running */
        bool holdStart;
        bool holdEnd;
    } path; /* kind 18 */
} DynamicCamera;

extern DynamicCamera gDynamicCamera;

/* The frame's spring sub-steps: five per display retrace. */
int32_t camera_substeps(void);
/* View angles from eye to target with the pitch negated but not wrapped, roll 0. */
void camera_view_angles_direct(Vec3f* out, const Vec3f* eye, const Vec3f* target);
/* center + (0, 0, distance) turned by pitch and yaw. */
void camera_offset_from(Vec3f* out, const Vec3f* center, float pitch, float yaw, float distance);
/* Yaw of (from - to) horizontally, 0 when shorter than 0.01. */
float camera_yaw_away_from(const Vec3f* from, const Vec3f* to);

/* The rotation takes a's yaw and roll and eases its pitch toward a's by four times
 * dt of the way. */
void camera_rotation_follow_pitch(const Vec3f* a, float dt);

/* The controller kinds' enter actions and updates. */
void camera_behind_enter(void);
void camera_behind_update(void);
void camera_swim_enter(void);
void camera_swim_update(void);
void camera_flight_enter(void);
void camera_flight_update(void);
void camera_launch_enter(void);
void camera_launch_update(void);
void camera_follow_enter(void);
void camera_follow_update(void);
void camera_orbit_high_enter(void);
void camera_orbit_high_update(void);
void camera_fixed_yaw_enter(void);
void camera_fixed_yaw_update(void);
void camera_swing_enter(void);
void camera_swing_update(void);
void camera_pivot_enter(void);
void camera_pivot_update(void);
void camera_dolly_enter(void);
void camera_dolly_update(void);
void camera_turn_update(void);
void camera_hold_enter(void);
void camera_hold_update(void);
void camera_path_enter(void);
void camera_path_update(void);
void camera_path_leave(void);
