#pragma once
/* The player's ground and water probe: once per player update it sweeps the player's
 * collision sphere from the previous position to the one the movement state asked
 * for (up to five passes against every collision provider), lands the player on
 * floors, keeps a swimmer below the water surface and keeps what the rest of the
 * frame reads: floor height, normal, flags and triangle, water height, the contact
 * status, the displacement and the last wall hit. Game thread. */
#include "core1/vec3.h"
#include "core2/world/collision_mesh.h"

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Contact statuses of the last update. */
enum GroundContact {
    GROUND_CONTACT_AIRBORNE = 1,
    GROUND_CONTACT_FLOOR = 2,
    GROUND_CONTACT_DEEP_WATER = 3,
    GROUND_CONTACT_FLOOR_KIND_3 = 4,
};

/* Probe modes the movement states set: 1 and 4 normal, 3 swimming below the surface,
 * 5 climbing; any other value does no probing. */
enum GroundProbeMode {
    GROUND_PROBE_NORMAL = 1,
    GROUND_PROBE_SWIM = 3,
    GROUND_PROBE_NORMAL_ALT = 4,
    GROUND_PROBE_CLIMB = 5,
    GROUND_PROBE_OFF = 6,
};

#define GROUND_PROBE_HEIGHT_DEFAULT 80.0f
#define GROUND_PROBE_RADIUS_DEFAULT 35.0f
/* A swimmer is held this far below the water surface. */
#define GROUND_PROBE_SWIM_DEPTH 70.0f

/* Player init and end: the probe with its floor tracker, and its release. */
void groundprobe_create(void);
void groundprobe_free(void);
/* After a heap compaction (the host heap moves nothing). */
void groundprobe_relocate(void);
/* Once per player update: moves the player's position to where the sweep allows. */
void groundprobe_update(void);

void groundprobe_set_mode(int32_t mode);
/* Sets current and target sizes at once; reset puts both back to 80 and 35. */
void groundprobe_set_size(float height, float radius);
void groundprobe_reset_size(void);
void groundprobe_size_get(float* height, float* radius);
/* While set, each update puts the player back where it was before it. */
void groundprobe_set_hold_position(bool hold);

/* The state of the last update. No floor: height -9000, normal up; no water: -10000. */
float groundprobe_floor_height(void);
float groundprobe_height_above_floor(void);
void groundprobe_floor_normal_get(Vec3f* out);
/* Degrees between the floor normal and the vertical. */
float groundprobe_floor_slope(void);
uint32_t groundprobe_floor_flags(void);
uint32_t groundprobe_floor_flags_test(uint32_t mask);
const QZCollisionTri* groundprobe_floor_record(void);
int32_t groundprobe_floor_extra(void);
void* groundprobe_floor_owner(void);
float groundprobe_water_height(void);
bool groundprobe_water_fresh(void);
const QZCollisionTri* groundprobe_water_record(void);
int32_t groundprobe_contact(void);
bool groundprobe_on_floor(void);
bool groundprobe_below_surface(void);
bool groundprobe_water_clamped(void);
int32_t groundprobe_hit_count(void);
/* The last swept-sphere hit of the last update; null when no pass hit. */
const QZCollisionTri* groundprobe_hit_record(void);
void groundprobe_hit_normal_get(Vec3f* out);
void groundprobe_displacement_get(Vec3f* out);
/* True while the update runs (the prop collision remembers platforms then). */
bool groundprobe_busy(void);

#ifdef __cplusplus
}
#endif
