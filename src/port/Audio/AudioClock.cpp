/*
 * Plain functions over one process-wide heartbeat, built on first use, so that setting and
 * checking the deadline share one value.
 */
#include "Audio/AudioClock.h"

namespace {

AudioHeartbeat& ProcessHeartbeat() {
    static AudioHeartbeat heartbeat(HostOs::ProcessClock());
    return heartbeat;
}

} // namespace

int64_t AudioClock_NowMs(void) {
    return ProcessHeartbeat().NowMs();
}

int32_t AudioClock_DeadlinePassed(void) {
    return ProcessHeartbeat().DeadlinePassed() ? 1 : 0;
}

void AudioClock_SetDeadline(void) {
    ProcessHeartbeat().SetDeadline();
}
