#pragma once
/* A model's vertex list: a header of 16-bit fields (minimum corner x, y, z; maximum
 * corner x, y, z; sphere centre x, y, z; sphere radius; vertex count; extent), then
 * the 24-byte vertices with their colour (red, green, blue) at bytes 18 to 20. The
 * accessors read the header; the colour operations recolour the vertices. The list's
 * owner has checked that its vertices lie inside it (model_layout_check). */
#include "core1/vec3.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VTXLIST_HEADER_SIZE 24
#define VTXLIST_VERTEX_SIZE 24

void* vtxlist_get_vertices(void* list);
/* The count as the unsigned 16-bit number the model check reads. */
int32_t vtxlist_get_count(const void* list);
float vtxlist_get_extent(const void* list);
/* The first vertex and the end of the last one. */
void vtxlist_range(void* list, void** begin, void** end);
void bounds_get_min_max(const void* list, int32_t min[3], int32_t max[3]);
void collision_sphere_get(const void* list, Vec3f* centre, float* radius);
/* A new heap block with the header and every vertex; the caller frees it (null when
 * the heap has no room). */
void* vtxlist_clone(const void* list);
/* Every vertex colour := the low bytes of colour (red, green, blue). */
void vtxlist_set_colour(void* list, const int32_t colour[3]);
/* Every colour byte of destination := (colour - source byte) * factor + source byte,
 * truncated, the source byte being the same vertex's in source (a list of at least
 * as many vertices). */
void vtxlist_blend(void* destination, const int32_t colour[3], float factor, const void* source);

#ifdef __cplusplus
}
#endif
