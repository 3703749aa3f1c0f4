#pragma once
/* The music and sound-effect volume factors from the settings
 * ("gSettings.Volume.Music", "gSettings.Volume.SFX", percent, default 100): 1.0 leaves
 * a voice's volume unchanged, 0 silences it. Written by whichever thread changes a
 * setting, read by the audio thread. */

#ifdef __cplusplus
extern "C" {
#endif

/* Reads both settings into the factors (percent / 100, unclamped). Filed with the
 * init functions under both settings, so it runs at start-up and on every change. */
void AudioVolume_Update(void);
float AudioVolume_GetMusic(void);
float AudioVolume_GetSfx(void);

#ifdef __cplusplus
}
#endif
