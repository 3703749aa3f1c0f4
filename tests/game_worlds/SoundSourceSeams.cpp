// The sound sources the worlds start and tune, recorded for the bay's machinery
// ("source(index, sound)", "source_pitch(index, lower, upper)",
// "source_volume(index, low, high)" in the seam log) and for the cutscene cues
// (cutscenetest::Seen().sources); each call is passed on.
#include "CutsceneWorld.h"

#include "support/GameLoopHarness.h"

#include <fmt/format.h>

#include <cstdint>

using cutscenetest::Seen;
using qztest::SeamLog;

extern "C" int32_t __real_sfx_source_new(int32_t sound);
extern "C" int32_t __wrap_sfx_source_new(int32_t sound) {
    const int32_t index = __real_sfx_source_new(sound);
    SeamLog::Add(fmt::format("source({}, {})", index, sound));
    Seen().sources.push_back(fmt::format("new {}", sound));
    return index;
}

extern "C" void __real_sfx_source_set_pitch_range(int32_t index, float lower, float upper, float step);
extern "C" void __wrap_sfx_source_set_pitch_range(int32_t index, float lower, float upper, float step) {
    SeamLog::Add(fmt::format("source_pitch({}, {:.3f}, {:.3f})", index, lower, upper));
    Seen().sources.push_back(fmt::format("range {} {} {}", lower, upper, step));
    __real_sfx_source_set_pitch_range(index, lower, upper, step);
}

extern "C" void __real_sfx_source_set_volumes(int32_t index, int32_t low, int32_t high, int32_t wander);
extern "C" void __wrap_sfx_source_set_volumes(int32_t index, int32_t low, int32_t high, int32_t wander) {
    SeamLog::Add(fmt::format("source_volume({}, {}, {})", index, low, high));
    __real_sfx_source_set_volumes(index, low, high, wander);
}
