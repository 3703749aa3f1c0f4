#include "core1/audio.h"

void audio_init(void) {}
void audioManagerThread_entry(void*) {}
MesgQueue* audio_tick_queue_get(void) {
    return nullptr;
}
MesgQueue* audio_done_queue_get(void) {
    return nullptr;
}
void audio_stop_all(void) {}
struct AudioHeap* audio_heap_get(void) {
    return nullptr;
}
