#pragma once
/* The surface sound player: steps and landings that sound by the kind of surface under
 * a position, played on two sound slots in turn so that consecutive steps overlap.
 * Shallow water (less than 60 units deep) counts as its own kind, 4. The caller owns the
 * record from surface_sound_new to surface_sound_free; a failed allocation answers
 * null and every operation given null does nothing. Game thread. */
#include "core1/vec3.h"

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct SurfaceSound SurfaceSound;
/* Called with the record and the surface kind. */
typedef void (*SurfaceSoundFn)(SurfaceSound* record, int32_t kind);

struct SurfaceSound {
    /* Collision flags of the floor under the position; 0 = no surface. */
    uint32_t floorFlags;
    Vec3f position;
    float waterHeight;
    /* After every step request. */
    SurfaceSoundFn playCallback;
    /* From the landing update, for kinds that have a landing sound. */
    SurfaceSoundFn kindCallback;
    uint8_t slotA, slotB;
    /* 1: the next sound uses slot A and the first pitch base; 0: slot B and the second. */
    uint8_t toggle;
    uint8_t enabled;
};

#define SURFACE_KIND_NONE 0
#define SURFACE_KIND_SHALLOW_WATER 4

SurfaceSound* surface_sound_new(void);
void surface_sound_free(SurfaceSound* record);
void surface_sound_set_level(SurfaceSound* record, uint32_t floorFlags, float waterHeight);
void surface_sound_set_position(SurfaceSound* record, const Vec3f* position);
void surface_sound_set_play_callback(SurfaceSound* record, SurfaceSoundFn callback);
void surface_sound_set_kind_callback(SurfaceSound* record, SurfaceSoundFn callback);
/* The surface kind under the record's position on the current map. */
int32_t surface_sound_kind(const SurfaceSound* record);
/* Enables the record, plays the step of the current kind (with a pitch offset) and
 * calls the play callback with the kind. */
void surface_sound_step(SurfaceSound* record);
void surface_sound_step_pitch(SurfaceSound* record, float pitchOffset);
/* Disables the record and calls the play callback; no sound. */
void surface_sound_step_silent(SurfaceSound* record);
/* The step sound of kind; the pitch-offset form answers whether the kind has one. */
void surface_sound_play(SurfaceSound* record, int32_t kind);
bool surface_sound_play_kind(SurfaceSound* record, float pitchOffset, int32_t kind);
/* Enabled = 1 or 0, then the landing update. */
void surface_sound_enable(SurfaceSound* record);
void surface_sound_disable(SurfaceSound* record);
/* For a kind with a landing sound: the kind callback, then (when enabled) the sound. */
void surface_sound_landing_update(SurfaceSound* record);

#ifdef __cplusplus
}
#endif
