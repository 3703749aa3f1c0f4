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
