#pragma once
/* The near and far clip distances of the world draw, chosen at the end of every
 * camera update: far follows the size of the map seen from the camera, near is far /
 * 128 pulled in when geometry, a prop or the player comes close to the lens. How
 * close geometry is comes from the clearance probe: six rays from the camera through
 * the centre and edges of its view, one cast per frame, the last result of each
 * remembered. Game thread. */
#include "core1/vec3.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define CAMERA_PROBE_COUNT 6

/* Chooses the distances from the viewport (the last step of every camera update). */
void camera_update_clip_planes(void);
void camera_get_clip_planes(float* nearDistance, float* farDistance);

/* Map load: probe distances 1000, no hits, index 0, water flag clear. */
void camera_probe_reset(void);
/* Map load: the probe directions for the screen's shape. */
void camera_probe_frustum_init(void);
/* With cast set, casts the current probe's ray (distance long, surfaces of mask)
 * and moves on to the next; answers the nearest remembered distance, at most 1000. */
float camera_probe_clearance(const Vec3f* eye, const Vec3f* rotation, float distance, int32_t cast, uint32_t mask);
/* The ray ends: straight ahead, the four corners, and the low centre. */
void camera_probe_point_ahead(const Vec3f* rotation, const Vec3f* eye, float distance, Vec3f* out);
void camera_probe_corner_points(const Vec3f* rotation, const Vec3f* eye, float distance, Vec3f* a, Vec3f* b, Vec3f* c,
                                Vec3f* d);
void camera_probe_low_point(const Vec3f* rotation, const Vec3f* eye, float distance, Vec3f* out);

/* The probe marker 150 ahead of the viewport: made on first use, then moved. */
void camera_probe_marker_update(void);
/* Whether a prop of kind 1 lies within 100 of the probe marker. */
bool camera_probe_near_prop(void);
/* Frees the marker (map unload), or forgets it without freeing (map load). */
void camera_probe_marker_free(void);
void camera_probe_marker_forget(void);

#ifdef __cplusplus
}
#endif
