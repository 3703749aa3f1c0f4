#pragma once
// Between the audio manager's frame build and its sample-window cache.
#include "core1/audiomgr.h"

#include <cstdint>

enum AudioReportCode : int32_t {
    AUDIO_REPORT_TOO_MANY_COMMANDS = 2000,
    AUDIO_REPORT_NO_WINDOW = 2001,
    AUDIO_REPORT_SUBMIT_FAILED = 2002,
};

// Logs a manager fault: its code and two numbers.
void audio_report(AudioReportCode code, int32_t first, int32_t second);

// Takes the 90 windows and their data from the heap; the cache restarts on the next
// audio_dma_new. False when the heap is too small.
bool audio_dma_windows_create(AudioHeap* heap);
// Frees every used window not stamped in the last two builds.
void audio_dma_age(uint32_t frameCounter);
uint32_t audio_dma_windows_loaded(void);
void audio_dma_frame_start(void);
