#pragma once
/* The under-surface tint: while a surface of the map lies above the camera (under
 * water, typically), the world is drawn through a full-screen tint in the map's
 * colour that grows darker and more opaque with depth, full at 3000. The port may
 * make a map use another map's colour ("MapUnderwaterTint"). Game thread. */
#include "yarro/Gfx.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One row of the tint table: the map it serves and its colour. */
typedef struct CameraFogTint {
    uint8_t map;
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    uint8_t alpha;
} CameraFogTint;

/* Row index of the table (0 to 6), which a romhack may rewrite: the first row with
 * map 0 ends the table and serves every map after it; null outside the table. */
CameraFogTint* camera_fog_tint_row(int32_t index);
/* The row a map's tint is taken from. */
const CameraFogTint* camera_fog_tint_for(int32_t map);
/* Map load: chooses the map's row and clears the surface-above flag. */
void camera_fog_init(void);
/* Every camera update: looks for a surface up to 10000 above the viewport. */
void camera_fog_update(void);
bool camera_is_under_surface(void);
/* The world draw's hook: the tint's rectangle while a surface lies above. */
void camera_fog_draw_hook(Gfx** gfx, Mtx** mtx, Vtx** vtx);

#ifdef __cplusplus
}
#endif
