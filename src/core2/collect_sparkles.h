#pragma once
/* The collect sparkles: showers from the shared sparkle emitter. Game thread only. */
#ifdef __cplusplus
extern "C" {
#endif

/* The sparkle kind's entries in the effect pool's kind lists. */
void fx_sparkle_init_hook(void);
void fx_sparkle_free_hook(void);

#ifdef __cplusplus
}
#endif
