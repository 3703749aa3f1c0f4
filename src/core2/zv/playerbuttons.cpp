// The player's fourteen buttons: held frames from controller 0, suppression requests,
// frames since each went up, and the ability-gated press tests.
#include "core1/joy.h"
#include "core2/state/frametime.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapspecificflags.h"
#include "core2/zv/playerpredicates.h"
#include "core2/ch/shared_actors.h"
#include "core2/hud/text_menus_hud.h"
#include "core2/zv/player.h"
#include "core2/zv/playerinput.h"

#include <algorithm>

namespace {

// Turns controller 0's held-frame counters into per-button records that the movement and camera
// code query. player_buttons_update refreshes the records, applying suppression requests before it
// counts the frames since release, so it has to run before the frame's press tests. Those tests
// look for a held count of exactly 1 and add an ability, lockout or mask condition. Requests, the
// enable mask and the lockout persist between updates until they are consumed, reset or run out.
struct PlayerButtonRecord {
    int32_t held;
    int32_t sinceDown;
    uint8_t request;
    uint8_t previousRequest;
};

constexpr uint32_t kMaskAll = 0xFFFFFFFFu;
constexpr int32_t kMaskCameraLeft = 0;
constexpr int32_t kMaskCameraRight = 1;
constexpr int32_t kMaskZoom = 5;

PlayerButtonRecord sButtons[PLAYER_BUTTON_COUNT];
// Only bits 0, 1 and 5 are read, by the camera turn and zoom tests; the ability tests ignore the
// mask.
uint32_t sEnableMask = kMaskAll;
float sLockout;

bool ButtonExists(int32_t n) {
    return n >= 0 && n < PLAYER_BUTTON_COUNT;
}

// Controller 0's held-frame counters in player button order.
void ReadHeldFrames(int32_t* held) {
    held[PLAYER_BUTTON_START] = pad_start_frames(0);
    // The array readers fill consecutive entries from the given address, so the button enum must
    // keep each group together in the order the reader writes it.
    pad_shoulder_buttons_get(0, &held[PLAYER_BUTTON_Z]);
    pad_dpad_get(0, &held[PLAYER_BUTTON_DUP]);
    pad_face_buttons_get(0, &held[PLAYER_BUTTON_A]);
}

bool MaskBit(int32_t bit) {
    return (sEnableMask >> bit) & 1;
}

// The condition is an argument, so callers evaluate the ability predicate even when the button is
// not pressed.
bool PressedWhen(int32_t n, bool condition) {
    return player_button_pressed(n) && condition;
}

bool FirstPersonAllowed() {
    if ((map_current_id() == 39 && flags_map_get(13)) || firstperson_state_get() == 3) {
        return false;
    }
    return player_landed() || player_is_underwater();
}

} // namespace

void player_buttons_update(void) {
    int32_t held[PLAYER_BUTTON_COUNT] = {};
    ReadHeldFrames(held);
    for (int32_t n = 0; n < PLAYER_BUTTON_COUNT; n++) {
        PlayerButtonRecord& b = sButtons[n];
        b.held = held[n];
        // Saved before a ONCE request is consumed below, so that player_button_request_set can
        // still report it after this update.
        b.previousRequest = b.request;
        if (b.request != PLAYER_REQUEST_NONE) {
            // Suppression hides a press for good, not just delays it: if the pad count is 1 in a
            // suppressed frame, the next update reads 2, which is no longer a press.
            b.held = 0;
            if (b.request == PLAYER_REQUEST_ONCE) {
                b.request = PLAYER_REQUEST_NONE;
            }
        }
        b.sinceDown = b.held != 0 ? 0 : b.sinceDown + 1;
    }
    // Runs after the loop, so during a transition every count reads 0 and pending requests, HOLD
    // included, are dropped.
    if (transition_is_busy()) {
        player_buttons_reset();
    }
}

void player_button_lockout_step(void) {
    if (sLockout != 0.0f) {
        // Stopping at exactly 0 matters because the dive test compares the lockout with 0.0f.
        sLockout = std::max(sLockout - frametime_delta(), 0.0f);
    }
}

int32_t player_button_state(int32_t n) {
    return ButtonExists(n) ? sButtons[n].held : 0;
}

bool player_button_pressed(int32_t n) {
    return player_button_state(n) == 1;
}

int32_t player_button_released(int32_t n) {
    return ButtonExists(n) ? sButtons[n].sinceDown : 0;
}

int32_t player_button_request_set(int32_t n, int32_t value) {
    if (!ButtonExists(n)) {
        return 0;
    }
    sButtons[n].request = static_cast<uint8_t>(value);
    // Returns the request as it stood at the start of the last update, not the value just
    // overwritten; two calls between updates return the same answer.
    return sButtons[n].previousRequest;
}

void player_button_requests_fill(int32_t value) {
    for (PlayerButtonRecord& b : sButtons) {
        b.request = static_cast<uint8_t>(value);
    }
}

void player_requests_reset(int32_t flag) {
    // HOLD stays in force until it is replaced or the records are reset, while ONCE lasts for one
    // update.
    const int32_t value = flag != 0 ? PLAYER_REQUEST_HOLD : PLAYER_REQUEST_NONE;
    player_button_requests_fill(value);
    player_stick_suppress_set(value);
}

// Not a pure query: besides reporting the earlier request, it suppresses the button for the next
// update.
bool player_request9_test(void) {
    return player_button_request_set(PLAYER_BUTTON_B, PLAYER_REQUEST_ONCE) != 0;
}

bool player_request8_test(void) {
    return player_button_request_set(PLAYER_BUTTON_A, PLAYER_REQUEST_ONCE) != 0;
}

void player_buttons_reset(void) {
    for (PlayerButtonRecord& b : sButtons) {
        b = {};
    }
}

void player_button_mask_set(int32_t bit, bool on) {
    // Shifting a 32-bit value by 32 or more, or by a negative count, is undefined, so such bits
    // are ignored.
    if (bit < 0 || bit >= 32) {
        return;
    }
    const uint32_t m = 1u << bit;
    sEnableMask = on ? (sEnableMask | m) : (sEnableMask & ~m);
}

void player_button_mask_reset(void) {
    sEnableMask = kMaskAll;
    sLockout = 0.0f;
}

void player_button_lockout_set(float seconds) {
    sLockout = seconds;
}

// Charge, dive and air attack share this button. Nothing here makes them exclusive, so if several
// abilities hold, the caller's order of tests decides.
bool player_button_charge(void) {
    return PressedWhen(PLAYER_BUTTON_B, ability_can_charge());
}

bool player_button_ground_pound(void) {
    return PressedWhen(PLAYER_BUTTON_Z, ability_can_ground_pound());
}

bool player_button_dive(void) {
    return PressedWhen(PLAYER_BUTTON_B, sLockout == 0.0f && ability_can_dive());
}

bool player_button_flutter(void) {
    return PressedWhen(PLAYER_BUTTON_A, ability_can_flutter());
}

bool player_button_back_flip(void) {
    return PressedWhen(PLAYER_BUTTON_A, ability_can_back_flip());
}

bool player_first_person_requested(void) {
    return player_button_pressed(PLAYER_BUTTON_CUP) && FirstPersonAllowed();
}

bool player_button_air_attack(void) {
    return PressedWhen(PLAYER_BUTTON_B, ability_can_air_attack());
}

bool player_button_egg_back(void) {
    return PressedWhen(PLAYER_BUTTON_CDOWN, ability_can_shoot_eggs());
}

bool player_button_egg_front(void) {
    return PressedWhen(PLAYER_BUTTON_CUP, ability_can_shoot_eggs());
}

bool player_button_trot(void) {
    return PressedWhen(PLAYER_BUTTON_CLEFT, ability_can_trot());
}

bool player_button_shield(void) {
    return PressedWhen(PLAYER_BUTTON_CRIGHT, ability_can_shield_run());
}

// Shares its button with the trot test; one press can satisfy both, as this one asks the mask and
// that one the ability.
bool player_button_held10(void) {
    return PressedWhen(PLAYER_BUTTON_CLEFT, MaskBit(kMaskCameraLeft));
}

bool player_button_held13(void) {
    return PressedWhen(PLAYER_BUTTON_CRIGHT, MaskBit(kMaskCameraRight));
}

bool player_button_ability12(void) {
    return player_first_person_requested();
}

bool player_button_zoom(void) {
    return PressedWhen(PLAYER_BUTTON_CDOWN, MaskBit(kMaskZoom));
}
