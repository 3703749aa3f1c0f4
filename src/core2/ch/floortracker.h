#pragma once
/* The floor tracker: follows the floor below and the water surface around one point
 * with vertical collision queries, searching by a four-mode state machine (1 search,
 * 2 dry, 3 shallow, 4 deep) so that deep water costs half the queries. Masks as in
 * collision_mesh.h: a triangle sharing a bit with the mask is skipped. Game thread. */
#include "core1/vec3.h"
#include "core2/world/collision_mesh.h"

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The bits that mark water-surface triangles. */
#define WATER_SURFACE_BITS 0x1E0000u
/* The mask that keeps only water-surface triangles; a vertical query with exactly
 * this mask asks the map model alone. */
#define WATER_SURFACE_MASK 0xF800FF0Fu
#define FLOOR_HEIGHT_NONE (-9000.0f)
#define WATER_HEIGHT_NONE (-10000.0f)
#define FLOOR_REACH_DEFAULT 56.0f

enum FloorTrackerMode {
    FLOOR_TRACKER_SEARCH = 1,
    FLOOR_TRACKER_DRY = 2,
    FLOOR_TRACKER_SHALLOW = 3,
    FLOOR_TRACKER_DEEP = 4,
};

/* One vertical query's result: the hit normal, the end height of the segment after
 * the query, the triangle's flags and extra field (0 on a miss) and its owner. */
typedef struct VerticalHit {
    Vec3f normal;
    float height;
    uint32_t flags;
    int16_t extra;
    void* owner;
} VerticalHit;

typedef struct FloorTracker {
    void* floorOwner;
    QZCollisionTri floorTri;
    QZCollisionTri waterTri;
    Vec3f point;
    Vec3f prevPoint;
    Vec3f floorNormal;
    float floorHeight;
    float waterHeight;
    float floorReach;
    uint32_t floorFlags;
    int16_t floorExtra;
    uint32_t floorMask;
    uint8_t floorFresh;
    uint8_t waterFresh;
    uint8_t floorFreshPrev;
    uint8_t waterFreshPrev;
    uint8_t waterGrace;
    uint8_t fullSearches;
    uint8_t mode;
} FloorTracker;

/* One query along the vertical segment from the point raised by startOffset to the
 * point raised by endOffset; the water-surface mask asks the map model, any other
 * mask every collision provider. Fills out and answers the hit or null. */
const QZCollisionTri* vertical_probe(const Vec3f* point, float startOffset, float endOffset, uint32_t mask,
                                     VerticalHit* out);
/* The same, made as two queries when the segment is longer than 500: the first 500
 * units, and only when they miss, the rest from 499 on. */
const QZCollisionTri* vertical_probe_split(const Vec3f* point, float startOffset, float endOffset, uint32_t mask,
                                           VerticalHit* out);

/* A tracker with no floor and no water, in the search mode (heap_free frees it). */
FloorTracker* floortracker_new(void);
void floortracker_set_point(FloorTracker* tracker, const Vec3f* point);
void floortracker_set_mask(FloorTracker* tracker, uint32_t mask);
void floortracker_set_reach(FloorTracker* tracker, float reach);
void floortracker_reset_reach(FloorTracker* tracker);
/* Searches floor and water at the point by the current mode. */
void floortracker_update(FloorTracker* tracker);

float floortracker_floor_height(const FloorTracker* tracker);
float floortracker_water_height(const FloorTracker* tracker);
bool floortracker_water_fresh(const FloorTracker* tracker);
bool floortracker_floor_fresh(const FloorTracker* tracker);
uint32_t floortracker_floor_flags(const FloorTracker* tracker);
void floortracker_floor_normal_get(const FloorTracker* tracker, Vec3f* out);
const QZCollisionTri* floortracker_floor_record(const FloorTracker* tracker);
int16_t floortracker_floor_extra(const FloorTracker* tracker);
void* floortracker_floor_owner(const FloorTracker* tracker);
const QZCollisionTri* floortracker_water_record(const FloorTracker* tracker);

#ifdef __cplusplus
}
#endif
