#pragma once
/* The co-op name-tag overlay as the frame presenter feeds it. Main thread. */

#include <stdbool.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Where between the previous (0) and the current (1) game frame the frame being drawn
 * lies; values outside 0..1 are clamped. */
void Nametag_SetInterpolationFraction(float fraction);
/* Files the name tags queued during the game tick under the frame's display list.
 * Game thread. */
void Nametag_Flush(const void* framebuffer);
/* Makes the tags filed under the frame the current draw list (the previous list is
 * kept for interpolation). Main thread. */
void Nametag_SelectFrame(const void* framebuffer, bool interpolate);

#ifdef __cplusplus
}
#endif
