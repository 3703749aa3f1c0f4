// The peak cases' doubles: the race music's tempo changes go into the seam log as
// "tempo(track, tempo)" and are passed on; the unit's set-up hooks are logged by name;
// sounds at a place and model bursts are logged; the player's velocity answers the
// case's override while one is set.
#include "CoopFake.h"
#include "PeakWorld.h"
#include "support/GameLoopHarness.h"

#include <fmt/format.h>

#include <cstdint>

using qztest::SeamLog;

extern "C" void __real_music_track_set_tempo(int32_t track, int32_t tempo);
extern "C" void __wrap_music_track_set_tempo(int32_t track, int32_t tempo) {
    SeamLog::Add(fmt::format("tempo({}, {})", track, tempo));
    __real_music_track_set_tempo(track, tempo);
}

// The unit's other set-up hooks, logged by name to show their order.
extern "C" void __real_overlay9_collect_event_a_init(void);
extern "C" void __wrap_overlay9_collect_event_a_init(void) {
    SeamLog::Add("overlay9_collect_event_a_init");
    __real_overlay9_collect_event_a_init();
}
extern "C" void __real_overlay9_map39_init(void);
extern "C" void __wrap_overlay9_map39_init(void) {
    SeamLog::Add("overlay9_map39_init");
    __real_overlay9_map39_init();
}
extern "C" void __real_overlay9_map127_init(void);
extern "C" void __wrap_overlay9_map127_init(void) {
    SeamLog::Add("overlay9_map127_init");
    __real_overlay9_map127_init();
}

// A slot given its sound at allocation, logged as "slot_sound(slot, sound)".
extern "C" uint8_t __real_sfx_slot_alloc_sound(int32_t sound, int32_t mode);
extern "C" uint8_t __wrap_sfx_slot_alloc_sound(int32_t sound, int32_t mode) {
    const uint8_t slot = __real_sfx_slot_alloc_sound(sound, mode);
    SeamLog::Add(fmt::format("slot_sound({}, {})", slot, sound));
    return slot;
}

// The team's puzzle bits of another map, from the co-op fake while it syncs.
extern "C" int32_t __real_PuzzleStep_GetBitsForMap(int32_t map, int32_t puzzle);
extern "C" int32_t __wrap_PuzzleStep_GetBitsForMap(int32_t map, int32_t puzzle) {
    worldtest::CoopFake* fake = worldtest::CoopFake::Current();
    if (fake == nullptr || !fake->syncing) {
        return __real_PuzzleStep_GetBitsForMap(map, puzzle);
    }
    const auto found = fake->puzzleBits.find({ map, puzzle });
    return found != fake->puzzleBits.end() ? found->second : 0;
}

// A packed sound at a place, logged as "packed_at(sound, x, y, z, near, far)".
extern "C" void __real_sfx_play_packed_at(uint32_t word, const Vec3f* position, uint32_t distances);
extern "C" void __wrap_sfx_play_packed_at(uint32_t word, const Vec3f* position, uint32_t distances) {
    SeamLog::Add(fmt::format("packed_at({}, {}, {}, {}, {}, {})", word & 0x7FFu, position->x, position->y, position->z,
                             distances & 0xFFFFu, distances >> 16));
    __real_sfx_play_packed_at(word, position, distances);
}

// A burst of a model, logged as "model_burst(model)".
extern "C" void __real_fx_model_burst(const Vec3f* position, int32_t model);
extern "C" void __wrap_fx_model_burst(const Vec3f* position, int32_t model) {
    SeamLog::Add(fmt::format("model_burst({})", model));
    __real_fx_model_burst(position, model);
}

std::optional<Vec3f>& peaktest::PlayerVelocity() {
    static std::optional<Vec3f> velocity;
    return velocity;
}

extern "C" void __real_player_velocity_get_fwd(Vec3f* out);
extern "C" void __wrap_player_velocity_get_fwd(Vec3f* out) {
    if (peaktest::PlayerVelocity().has_value()) {
        *out = *peaktest::PlayerVelocity();
        return;
    }
    __real_player_velocity_get_fwd(out);
}
