// The player flags and hurt immunity.
#include "core2/state/timerslot.h"
#include "core2/zv/player.h"
#include "core2/zv/playerstate.h"

namespace {

constexpr int32_t kImmunitySlot = 4;
constexpr float kImmunityDefaultSeconds = 0.6f;

// Shared by every flag function here; an index is used only after FlagExists has accepted it.
uint8_t sFlags[PLAYER_FLAG_COUNT];
uint8_t sHurtImmunity = PLAYER_HURT_NORMAL;

bool FlagExists(int32_t n) {
    return n >= 0 && n < PLAYER_FLAG_COUNT;
}

} // namespace

void player_flag_set(int32_t n) {
    if (FlagExists(n)) {
        sFlags[n] = 1;
    }
}

void player_flag_clear(int32_t n) {
    if (FlagExists(n)) {
        sFlags[n] = 0;
    }
}

bool player_flag_test(int32_t n) {
    return FlagExists(n) && sFlags[n] != 0;
}

// A number outside the range counts as not set, so this answers true for it.
bool player_flag_not_set(int32_t n) {
    return !player_flag_test(n);
}

void player_flags_reset(void) {
    // The loop starts at 1, so flag 0 keeps its value through a reset.
    for (int32_t n = 1; n < PLAYER_FLAG_COUNT; n++) {
        sFlags[n] = 0;
    }
}

int32_t player_hurt_immunity_get(void) {
    return sHurtImmunity;
}

void player_hurt_immunity_reset(void) {
    sHurtImmunity = PLAYER_HURT_NORMAL;
    // Immunity ends here without waiting for the slot to run out.
    timer_slot_clear(kImmunitySlot);
}

// The immune value stays until player_hurt_immunity_step finds the slot stopped or a reset comes,
// so the step has to keep being called.
void player_hurt_immunity_for(float seconds) {
    sHurtImmunity = PLAYER_HURT_IMMUNE;
    timer_slot_start(kImmunitySlot, seconds);
}

void player_hurt_immunity_start(void) {
    player_hurt_immunity_for(kImmunityDefaultSeconds);
}

void player_hurt_immunity_step(void) {
    if (timer_slot_stopped(kImmunitySlot) & 1) {
        sHurtImmunity = PLAYER_HURT_NORMAL;
    }
}
