#pragma once
/* The surface splash: one slot of the shared emitter pool. Game thread only. */
#ifdef __cplusplus
extern "C" {
#endif

/* Claims the splash's pool slot of 25 particles (map load); frees it (unload). */
void fx_splash_init(void);
void fx_splash_free(void);

#ifdef __cplusplus
}
#endif
