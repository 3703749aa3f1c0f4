#pragma once
/* The console's audio output rate: the audio interface divides the video clock by
 * a whole divider, so the rate the synthesizer gets is near, not at, the rate
 * asked for. */
#include <stdint.h>

/* The video clock value as the program loads, and as the audio set-up sets it
 * unless the TV type is 1. */
#define VIDEO_CLOCK_AT_LOAD 48681812
#define VIDEO_CLOCK_AUDIO 48628316

/* The console's video clock value and TV type; process-wide, the audio set-up
 * writes the clock. Nothing on this platform sets the TV type (0). */
extern int32_t gVideoClock;
extern int32_t gTvType;

/* The output rate the audio interface gives for rate: the video clock divided by
 * the nearest whole divider; -1 when that divider is below 132 (a rate too high)
 * or rate is not positive. */
int32_t audio_dac_rate(int32_t rate);
