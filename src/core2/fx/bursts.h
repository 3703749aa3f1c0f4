#pragma once
/* Bursts (three kinds of one growing, fading sprite), the big burst and the sparkle
 * emitter of the collect effects, each drawn from a slot of the shared emitter pool.
 * Game thread only. */
#ifdef __cplusplus
extern "C" {
#endif

/* Claim and release of the pool slots: three bursts of 32 particles, the big burst
 * of 12 and the sparkle of 15. */
void fx_bursts_init(void);
void fx_bursts_free(void);
void fx_big_burst_init(void);
void fx_big_burst_free(void);
void fx_sparkle_init(void);
void fx_sparkle_free(void);

#ifdef __cplusplus
}
#endif
