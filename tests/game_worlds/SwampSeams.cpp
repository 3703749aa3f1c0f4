// The swamp cases' doubles: whether the player sinks in water may be answered while a
// case sets it; music fades are logged.
#include "PlayerOverride.h"

#include "support/GameLoopHarness.h"

#include <fmt/format.h>

#include <cstdint>

extern "C" bool __real__Z23player_in_water_sinkingv(void);
extern "C" bool __wrap__Z23player_in_water_sinkingv(void) {
    // A case that sets the footing sets the standing test the pound's floor games read.
    const auto& forced = worldtest::Override().sinking ? worldtest::Override().sinking : worldtest::Override().landed;
    return forced ? *forced : __real__Z23player_in_water_sinkingv();
}

// A music track's fade, logged as "fade(track, volume, step)".
extern "C" void __real_music_track_fade_to(int32_t track, int32_t volume, int32_t step);
extern "C" void __wrap_music_track_fade_to(int32_t track, int32_t volume, int32_t step) {
    qztest::SeamLog::Add(fmt::format("fade({}, {}, {})", track, volume, step));
    __real_music_track_fade_to(track, volume, step);
}
