/*
 * Fills the CustomObjectGame table with thin calls into the game and keeps a pointer to the table
 * in use. Callers reach the game through CustomObjectGame_Get, so a table set with
 * CustomObjectGame_Use answers from the next fetch on. Some entries only forward their arguments;
 * others adapt types, reset state they have read or time a music fade.
 */
#include "port/Rando/CustomObjectGame.h"

#include "core1/music.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_record.h"
#include "core2/ch/bundle.h"
#include "core2/ch/spawnqueue.h"
#include "core2/fx/collect_sparkles.h"
#include "core2/gc/parade.h"
#include "core2/state/delaycall.h"
#include "core2/state/gamestate.h"
#include "core2/util/rand.h"

namespace {

constexpr int32_t kJingleTrack = 61;
constexpr int32_t kJingleVolume = 32767;
constexpr int32_t kJingleFadeStep = 4000;
constexpr int32_t kJingleFadeSlot = 5;
constexpr float kJingleLength = 3.5f;

void RestoreMusic() {
    music_main_fade_request(-1, kJingleFadeStep, kJingleFadeSlot);
}

// Filled by position, so the entries must keep the order of the struct's fields.
const CustomObjectGame kGameOwn = {
    [](const Vec3i* position, int32_t yaw, const ActorDescriptor* descriptor, uint32_t spawnFlags) {
        return actor_new(position, yaw, descriptor, spawnFlags);
    },
    [](ActorMarker* marker) { actor_remove(marker); },
    [](float a, float b) { return rand_range(a, b); },
    [] { return bundle_angle_get(); },
    [] {
        // Read before the reset, which would otherwise make the answer 1 every time.
        const float spread = bundle_spread_get();
        bundle_set_spread(1.0f);
        return spread;
    },
    [] {
        int32_t size = 0;
        uint8_t* notes = nullptr;
        gamestate_level_scores_section(&size, &notes);
        return notes;
    },
    [](int32_t track, int32_t volume) { music_track_play(track, volume); },
    [] {
        music_main_fade_request(0, kJingleFadeStep, kJingleFadeSlot);
        music_track_play(kJingleTrack, kJingleVolume);
        // Undoes the fade through the same slot and with the same step once the delay has run out.
        delay_call(kJingleLength, RestoreMusic);
    },
    [](const Vec3f* position) {
        // The effect takes 16-bit whole coordinates, so fractions are cut toward zero: 120.7
        // becomes 120 and -3.5 becomes -3.
        const Vec3s at = { static_cast<int16_t>(position->x), static_cast<int16_t>(position->y),
                           static_cast<int16_t>(position->z) };
        collect_effect_piece(&at);
    },
    [] { credits_parade_force_start(); },
    [](void (*callback)(uintptr_t, uintptr_t, uintptr_t, uintptr_t), uintptr_t a0, uintptr_t a1, uintptr_t a2,
       uintptr_t a3) { spawnqueue_add4(callback, a0, a1, a2, a3); },
};

const CustomObjectGame* sGame = &kGameOwn;

} // namespace

const CustomObjectGame* CustomObjectGame_Get(void) {
    return sGame;
}

void CustomObjectGame_Use(const CustomObjectGame* game) {
    sGame = game != nullptr ? game : &kGameOwn;
}
