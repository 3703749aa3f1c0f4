#pragma once
/* The game's sound fonts as loaded by the port. */

#ifdef __cplusplus
extern "C" {
#endif

/* Frees every loaded sound font (shutdown). */
void AudioSoundFont_FreeAll(void);

#ifdef __cplusplus
}
#endif
