// The bay cases' doubles: the crane's stages reach the installed co-op fake as the
// client would send them, and the sound sources the machinery starts and tunes are
// logged ("source(index, sound)", "source_pitch(index, pitch)",
// "source_volume(index, volume)").
#include "CoopFake.h"

#include "support/GameLoopHarness.h"

#include <fmt/format.h>

#include <cstdint>

using qztest::SeamLog;
using worldtest::CoopFake;

extern "C" void __real_PieceCrane_OnStage(int32_t stage);
extern "C" void __wrap_PieceCrane_OnStage(int32_t stage) {
    CoopFake* fake = CoopFake::Current();
    if (fake == nullptr || !fake->syncing) {
        return __real_PieceCrane_OnStage(stage);
    }
    fake->sent.push_back(fmt::format("PIECE_CRANE({})", stage));
}

extern "C" int32_t __real_sfx_source_new(int32_t sound);
extern "C" int32_t __wrap_sfx_source_new(int32_t sound) {
    const int32_t index = __real_sfx_source_new(sound);
    SeamLog::Add(fmt::format("source({}, {})", index, sound));
    return index;
}

extern "C" void __real_sfx_source_set_pitch_range(int32_t index, float lower, float upper, float step);
extern "C" void __wrap_sfx_source_set_pitch_range(int32_t index, float lower, float upper, float step) {
    SeamLog::Add(fmt::format("source_pitch({}, {:.3f}, {:.3f})", index, lower, upper));
    __real_sfx_source_set_pitch_range(index, lower, upper, step);
}

extern "C" void __real_sfx_source_set_volumes(int32_t index, int32_t low, int32_t high, int32_t wander);
extern "C" void __wrap_sfx_source_set_volumes(int32_t index, int32_t low, int32_t high, int32_t wander) {
    SeamLog::Add(fmt::format("source_volume({}, {}, {})", index, low, high));
    __real_sfx_source_set_volumes(index, low, high, wander);
}
