// The peak cases' double: the race music's tempo changes go into the seam log as
// "tempo(track, tempo)" and are passed on.
#include "support/GameLoopHarness.h"

#include <fmt/format.h>

#include <cstdint>

using qztest::SeamLog;

extern "C" void __real_music_track_set_tempo(int32_t track, int32_t tempo);
extern "C" void __wrap_music_track_set_tempo(int32_t track, int32_t tempo) {
    SeamLog::Add(fmt::format("tempo({}, {})", track, tempo));
    __real_music_track_set_tempo(track, tempo);
}
