#pragma once
/* The map's camera setups: up to 70 fixed viewpoints, pivot and dolly points and zoom
 * presets, read from the camera section of the map's setup data (section tag 3).
 * Each index holds a kind and, for kinds 1 to 4, a record from the game heap that the
 * table owns. Game thread. */
#include "core1/vec3.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define CAMERA_SETUP_COUNT 70

enum CameraSetupKind {
    CAMERA_SETUP_EMPTY = 0,
    CAMERA_SETUP_PIVOT = 1,
    CAMERA_SETUP_STATIC = 2,
    CAMERA_SETUP_DOLLY = 3,
    CAMERA_SETUP_ZOOM_PRESET = 4,
};

/* Pivot flags: collide with walls, stay at the setup's height, apply in movement
 * state 140 as well. Dolly flags use bits 0 and 2 alike. */
#define CAMERA_SETUP_FLAG_COLLIDES 0x1
#define CAMERA_SETUP_FLAG_USES_HEIGHT 0x2
#define CAMERA_SETUP_FLAG_STATE_140 0x4

typedef struct CameraSetupPivot {
    Vec3f position;
    float horizontalSpeed;
    float verticalSpeed;
    float rotation;
    float acceleration;
    Vec3f looksFrom;
    int32_t flags;
} CameraSetupPivot;

typedef struct CameraSetupStatic {
    Vec3f position;
    Vec3f pitchYawRoll;
} CameraSetupStatic;

typedef struct CameraSetupDolly {
    Vec3f position;
    float horizontalSpeed;
    float verticalSpeed;
    float rotation;
    float acceleration;
    float closeDistance;
    float farDistance;
    Vec3f looksFrom;
    int32_t flags;
} CameraSetupDolly;

typedef struct CameraSetupZoomPreset {
    int32_t preset;
} CameraSetupZoomPreset;

typedef struct SetupStream SetupStream;

/* Reads the camera section: entries of an index (tag 1) and a kind (tag 2) with the
 * kind's fields, until tag 0. Entries the map defined before are freed first. An
 * index outside 0..69, an unknown tag or data that ends early abandons the rest of
 * the section with a log line; the stream is then read to its end so that the map
 * loader reads nothing more from it. A setup whose position or angles are not finite
 * or lie outside the map's range (its cube grid widened by 10000 on every side, else
 * the 16-bit coordinate range; angles within 720 degrees either way), or whose speeds
 * or distances are not usable numbers, is refused with a log line and stays
 * undefined; the entries after it are read. */
void camera_setups_load(SetupStream* stream);
/* Frees every defined entry (map unload). */
void camera_setups_clear(void);
/* Clears every defined flag without freeing (map load, before camera_init). */
void camera_setups_reset_flags(void);
/* After a heap compaction: the records pass through the heap's relocation. */
void camera_setups_relocate(void);

int32_t camera_setup_count(void);
/* The kind, the record (null for kinds without one) and the defined flag of entry n;
 * 0, null and 0 outside 0..69. */
int32_t camera_setup_kind(int32_t n);
void* camera_setup_get(int32_t n);
int32_t camera_setup_flag(int32_t n);
/* Gives entry n the kind, replacing its record with a fresh one holding the kind's
 * defaults when the kind changes. */
void camera_setup_set_kind(int32_t n, int32_t kind);

/* Record accessors. */
void camera_setup_position_get(const void* record, Vec3f* out);
void camera_setup_static_rotation_get(const CameraSetupStatic* record, Vec3f* out);
void camera_setup_rotation_params_get(const CameraSetupPivot* record, float* rotation, float* acceleration);
void camera_setup_pivot_look_point(const CameraSetupPivot* record, Vec3f* out);
void camera_setup_dolly_look_point(const CameraSetupDolly* record, Vec3f* out);
bool camera_setup_pivot_collides(const CameraSetupPivot* record);
bool camera_setup_pivot_uses_height(const CameraSetupPivot* record);
bool camera_setup_is_flag2_a(const CameraSetupPivot* record);
bool camera_setup_dolly_collides(const CameraSetupDolly* record);
bool camera_setup_is_flag2_b(const CameraSetupDolly* record);

#ifdef __cplusplus
}
#endif
