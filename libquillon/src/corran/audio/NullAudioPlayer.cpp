/*
 * Logs a trace line when a NullAudioPlayer is destroyed.
 */
#include "corran/audio/NullAudioPlayer.h"

#include <spdlog/spdlog.h>

namespace Corran {

NullAudioPlayer::~NullAudioPlayer() {
    SPDLOG_TRACE("destruct Null audio player");
}

} // namespace Corran
