/*
 * The queue reads as empty, and played samples are discarded.
 */
#include "libquillon/bridge/audiobridge.h"

int32_t AudioPlayerBuffered(void) {
    return 0;
}
int32_t AudioPlayerGetDesiredBuffered(void) {
    return 0;
}
void AudioPlayerPlayFrame(const int16_t*, uint64_t) {}
