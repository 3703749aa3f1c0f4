#pragma once
/* The map's zone lists, built from the zone nodes of the cube grid at level set-up:
 * the first list (areas with a caller value and bit), the camera zones (with a kind
 * mask) and the third list. Each list holds entries of one zone id, each entry a set
 * of circles (x, y, z, radius, flags) that overlap one another horizontally. Lookups
 * answer -1 when nothing holds the point. Game thread. */
#include "core1/vec3.h"

#include <stdint.h>

typedef struct ZoneCircle {
    int32_t x, y, z;
    int32_t radius;
    uint32_t flags;
} ZoneCircle;

enum ZoneList {
    ZONE_LIST_A = 0,
    ZONE_LIST_CAMERA = 1,
    ZONE_LIST_C = 2,
    ZONE_LIST_COUNT = 3,
};

/* Kind bits of a camera-zone circle. */
#define CAMZONE_KIND_SHIFT 28
#define CAMZONE_KIND_MASK 0x70000000u

void cubezone_lists_init(void);
/* Lets every cube register its zone nodes, then merges each list. */
void cubezone_lists_build(void);
void cubezone_lists_free(void);
/* Merges the entries of each zone id whose circles overlap, then drops the empty
 * entries. */
void cubezone_lists_merge(void);

/* Adding a circle puts it into the first entry of the zone id holding a circle that
 * overlaps it horizontally, else into a new entry. */
void cubezone_a_add(int32_t zone, const Vec3i* position, int32_t radius, uint32_t value, int32_t bit);
/* kind 1, 2 or 3 gives one kind bit, any other kind all three. */
void camzone_add(int32_t zone, const Vec3i* position, int32_t radius, int32_t kind);
void cubezone_c_add(int32_t zone, const Vec3i* position, int32_t radius);

int32_t cubezone_entry_count(int32_t list);
int32_t cubezone_circle_count(int32_t list, int32_t entry);
const ZoneCircle* cubezone_circle_get(int32_t list, int32_t entry, int32_t circle);
int32_t cubezone_zone_id(int32_t list, int32_t entry);

/* The first entry with a circle holding the point horizontally and within 150 of the
 * circle's height. */
int32_t cubezone_a_find(const Vec3f* point);
/* The hint circle of the entry when it holds the point horizontally, else the first
 * that does. */
int32_t cubezone_a_contains(const Vec3f* point, int32_t entry, int32_t hint);
/* Bit 31 of a circle's flags. */
int32_t cubezone_a_flag(int32_t entry, int32_t circle);

/* Camera zones: a circle of an enabled zone whose kind shares a bit with mask and
 * holds the point horizontally, the point's height span (y - h/2, y + h/2] holding the
 * circle's height; without bit 0 in mask, circles of kind 2 skip the height test. */
int32_t camzone_find(const Vec3f* point, float height, uint32_t mask);
int32_t camzone_contains(const Vec3f* point, int32_t entry, int32_t hint, float height, uint32_t mask);
/* Keeps *entry and *circle on the zone holding the point, searching again when the
 * point left them; *entry becomes -1 outside every zone. Answers whether a circle
 * holds the point. */
bool camzone_track(const Vec3f* point, int32_t* entry, int32_t* circle, float height, uint32_t mask);
int32_t camzone_id(int32_t entry);

int32_t cubezone_c_find(const Vec3i* point);
int32_t cubezone_c_id(int32_t entry);
