#pragma once
/* The camera patches: the game's camera, made for a picture of 292 by 216, adapted
 * to wider windows. Game thread. */

#ifdef __cplusplus
extern "C" {
#endif

/* How far the render aspect lies between the game's own aspect and 16:9: 0 at the
 * game's aspect and narrower, 1 at 16:9, above 1 beyond. */
float CameraPatches_GetFovScale(void);
/* The square root of CameraPatches_GetFovScale. */
float CameraPatches_GetFovScaleRoot(void);

#ifdef __cplusplus
}
#endif
