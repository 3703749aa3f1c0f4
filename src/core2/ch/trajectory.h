#pragma once
/* Trajectory slots: 40 small motion records (slots 1 to 40) for things that fly on
 * their own, claimed by their owner, advanced once per frame by mode and freed when
 * done. The pool lives for the map. Game thread. */
#include "core1/vec3.h"

#include <stdint.h>

#define TRAJECTORY_SLOTS 40

enum {
    TRAJECTORY_NONE = 0,
    /* Ballistic; a collision stops it. */
    TRAJECTORY_BALLISTIC = 1,
    /* Straight at constant velocity, no collision; the slot's position is not kept. */
    TRAJECTORY_STRAIGHT = 2,
    TRAJECTORY_STILL = 3,
    /* Ballistic; a collision reflects it with an upward speed of at least 250. */
    TRAJECTORY_BOUNCING = 4,
    /* Ballistic without collision; the slot's position is not kept. */
    TRAJECTORY_FREE_FALL = 5,
};

/* The lowest free slot, cleared and claimed; 0 when all 40 are taken. */
uint8_t trajectory_alloc(void);
/* Slot numbers outside 1 to 40 are ignored by the setters and read as zero. */
void trajectory_free(uint8_t slot);
void trajectory_set_position(uint8_t slot, const Vec3f* position);
void trajectory_set_mode(uint8_t slot, uint8_t mode);
void trajectory_set_velocity(uint8_t slot, const Vec3f* velocity);
void trajectory_get_velocity(uint8_t slot, Vec3f* out);
/* 1 when the last update of a bouncing slot bounced. */
uint8_t trajectory_get_flag(uint8_t slot);
/* Gravity in units per second squared; terminal bounds the vertical velocity after it
 * is scaled by the frame time. */
void trajectory_set_gravity(uint8_t slot, float gravity, float terminal);
/* One frame of the slot's motion from the caller's position, written back to it. */
void trajectory_update(uint8_t slot, Vec3f* position);
