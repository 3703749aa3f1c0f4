// Small helpers of the pillars, caps, statues and the charge machine: their slot
// numbers, sound slots and plain sounds.
#include "core2/fight/fight_internal.h"

#include "core1/sfxplayer.h"
#include "core2/actor/actor_ops.h"
#include "core2/anim/animctrl.h"
#include "core2/util/rand.h"
#include "core2/zv/playerquery.h"

namespace fight {

namespace {

// Thin wrappers over the actor, animation and sound calls; they keep no state of their own, and
// the slot number lives in a bit field of the actor's option word.
constexpr int32_t kMarkerModeTimer = 4;

} // namespace

void PlayFrom(ActorRecord* actor, int32_t state, float phase) {
    actor_state_play_at(actor, state, phase, 1);
}

void Blend(ActorRecord* actor, bool on) {
    if (actor->animator != nullptr) {
        anim_controller_blend_set(actor->animator, on ? 1 : 0);
    }
}

void SoundRandomPitch(int32_t sound) {
    sfx_play_id_pitch_volume(sound, rand_range(0.95f, 1.05f), kVolume);
}

int32_t SlotNumber(const ActorRecord* actor) {
    return static_cast<int32_t>((actor->optionWord >> ACTOR_OPTION_RADIUS_SHIFT) & ACTOR_OPTION_RADIUS_MASK);
}

void SlotNumberSet(ActorRecord* actor, int32_t n) {
    // Clears the field before writing and masks n, so the word's other bits survive and a number
    // too wide for the field loses its high bits.
    actor->optionWord = (actor->optionWord & ~(ACTOR_OPTION_RADIUS_MASK << ACTOR_OPTION_RADIUS_SHIFT)) |
                        ((static_cast<uint32_t>(n) & ACTOR_OPTION_RADIUS_MASK) << ACTOR_OPTION_RADIUS_SHIFT);
}

bool PlayerMarkerModeRuns() {
    return player_timer_slot_remaining(kMarkerModeTimer) > 0.0f;
}

// Takes the slot by reference and zeroes it after the release, so a second call does nothing.
void SlotFree(uint8_t& slot) {
    if (slot != 0) {
        sfx_slot_release(slot);
        slot = 0;
    }
}

} // namespace fight
