#pragma once
/* Surface kinds of collision triangles (sound and effect of the ground): flags with
 * bit 31 set name their kind in bits 8 to 12; others pick one of five kinds of the
 * map by the bits 0x1000, 0x800, 0x400 and bit 9. Kind 1 when nothing says
 * otherwise. */
#include <stdint.h>

#define SURFACE_KIND_DEFAULT 1

int32_t map_surface_kind_get(int32_t map, uint32_t flags);
