#pragma once
/* Bursts (three kinds of one growing, fading sprite), the big burst and the sparkle
 * emitter of the collect effects, each drawn from a slot of the shared emitter pool.
 * Game thread only. */
#include "core2/fx/particle.h"

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define FX_BURST_KINDS 3

/* Claim and release of the pool slots: three bursts of 32 particles, the big burst
 * of 12 and the sparkle of 15. */
void fx_bursts_init(void);
void fx_bursts_free(void);
void fx_big_burst_init(void);
void fx_big_burst_free(void);
void fx_sparkle_init(void);
void fx_sparkle_free(void);

/* One burst particle of kind 0..2 at position: drift is a per-frame step at 30
 * frames per second (may be null), colour (r, g, b, alpha) may be null; it rises by
 * rise over its lifetime and grows from startSize / 175 to (startSize + growth) / 175.
 * Nothing for another kind or a lifetime that is not positive. */
void fx_burst_spawn(const Vec3f* position, const Vec3f* drift, const int32_t colour[4], bool depthTest, float lifetime,
                    float rise, int32_t startSize, int32_t growth, int32_t kind);
/* Whether the kind's emitter has live particles or emits continuously; asking makes
 * the emitter and restarts its idle second. False for kinds 3 and above. */
bool fx_burst_is_busy(int32_t kind);
/* Twelve spinning sprites thrown outward, sprite by index 0..2; keepFlags leaves the
 * behaviour flags as the previous big burst set them. */
void fx_burst_big_spawn(const Vec3f* position, bool keepFlags, int32_t index);
/* Configures and returns the sparkle emitter at position with the sprite; the caller
 * sets velocities and spawns. Null when it cannot be made. */
ParticleEmitter* fx_sparkle_emit(const Vec3f* position, int32_t spriteId);

#ifdef __cplusplus
}
#endif
