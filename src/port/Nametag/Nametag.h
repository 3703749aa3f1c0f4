#pragma once
/* The co-op name-tag overlay as the frame presenter feeds it. Main thread. */

#ifdef __cplusplus
extern "C" {
#endif

/* Where between the previous (0) and the current (1) game frame the frame being drawn
 * lies; values outside 0..1 are clamped. */
void Nametag_SetInterpolationFraction(float fraction);

#ifdef __cplusplus
}
#endif
