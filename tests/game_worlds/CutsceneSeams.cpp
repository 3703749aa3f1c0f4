// The cutscene world's doubles: the main music's sequence marker 106, and records of
// the sounds, sound sources and map tints the cues ask for (each passed on).
#include "CutsceneWorld.h"

#include "core1/vec3.h"

#include <fmt/format.h>

namespace cutscenetest {

// One record for the whole test program, built on first use and shared by the wrappers and the
// cases. Nothing here empties it, so a case clears the part it is about to read.
Heard& Seen() {
    static Heard heard;
    return heard;
}

} // namespace cutscenetest

using cutscenetest::Seen;

// With the linker's wrap option, calls to the plain name land in __wrap_ and __real_ reaches the
// game's own function.
extern "C" int32_t __real_music_main_marker106_take(void);
extern "C" int32_t __wrap_music_main_marker106_take(void) {
    // Queued markers go first, one per call: with markers106 at 1, the first take returns 1 and
    // the next asks the real music.
    if (Seen().markers106 > 0) {
        Seen().markers106--;
        return 1;
    }
    return __real_music_main_marker106_take();
}

extern "C" void __real_sfx_play_id_pitch_volume(int32_t id, float pitch, int32_t volume);
extern "C" void __wrap_sfx_play_id_pitch_volume(int32_t id, float pitch, int32_t volume) {
    Seen().sounds.push_back({ id, pitch, volume });
    __real_sfx_play_id_pitch_volume(id, pitch, volume);
}

extern "C" void __real_sfx_source_set_pitch_ramp(int32_t index, float startTime, float endTime, float startPitch,
                                                 float endPitch);
extern "C" void __wrap_sfx_source_set_pitch_ramp(int32_t index, float startTime, float endTime, float startPitch,
                                                 float endPitch) {
    // The source's index is left out, so entries tell settings and order but not which source they
    // went to.
    Seen().sources.push_back(fmt::format("ramp {} {} {} {}", startTime, endTime, startPitch, endPitch));
    __real_sfx_source_set_pitch_ramp(index, startTime, endTime, startPitch, endPitch);
}

extern "C" void __real_map_tint_fade(int32_t r, int32_t g, int32_t b, float seconds);
extern "C" void __wrap_map_tint_fade(int32_t r, int32_t g, int32_t b, float seconds) {
    // The colours become floats so that they fit one array with the seconds.
    Seen().tints.push_back({ static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), seconds });
    __real_map_tint_fade(r, g, b, seconds);
}
