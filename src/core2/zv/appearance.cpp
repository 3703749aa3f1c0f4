// The player's appearance values and the model selectors they drive.
#include "core2/zv/appearance.h"

#include "core2/state/frametime.h"
#include "core2/model/modelrender.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr int32_t kModelNormal = 845;
constexpr int32_t kModelNormalLow = 846;
constexpr int32_t kModelAnt = 847;
constexpr int32_t kModelSpecial = 854;
constexpr int32_t kModelWalrus = 857;
constexpr int32_t kModelPumpkin = 879;
constexpr int32_t kModelCrocodile = 884;

// One shared instance holds every value. The uint8_t fields keep only the low eight bits of what a
// setter receives: 256 becomes 0 and -1 becomes 255. pendingUpper matters only while upperDelay is
// not 0.
struct PlayerAppearance {
    uint8_t ripsyUpper;
    uint8_t ripsyFeet;
    uint8_t ripsyLower;
    uint8_t ripsyTurbos;
    uint8_t ripsyBoots;
    uint8_t form4Selector;
    float tolvarLeftEye;
    float tolvarRightEye;
    uint8_t pendingUpper;
    float upperDelay;
};

PlayerAppearance sAppearance;

void SetSlots(std::initializer_list<int32_t> slots, int32_t value) {
    for (const int32_t slot : slots) {
        model_draw_selector_set(slot, value);
    }
}

// The eyelid frame of a model with steps + 1 frames per eye.
int32_t EyeFrame(float closed, float steps) {
    // Frames count from 1 and the cast drops the fraction. With 5 steps, 0 gives 1, 0.5 gives 3
    // (from 3.5) and 1 gives 6, so the last frame needs a fully closed eye. The eye setters' clamp
    // keeps the result within 1 to steps + 1.
    return static_cast<int32_t>(1.0f + steps * closed);
}

void SetSmallEyes() {
    model_draw_selector_set(27, EyeFrame(sAppearance.tolvarLeftEye, 5.0f));
    model_draw_selector_set(26, EyeFrame(sAppearance.tolvarRightEye, 5.0f));
}

} // namespace

void player_appearance_reset(void) {
    // Values are cleared before the event goes out, so a handler that reads the getters already
    // sees zeros.
    sAppearance = {};
    PortEventArgs args = {};
    EventSystemCallEvent(PortEventIds::OnPlayerAnimReset, &args, "src/core2/zv/modelappendages.c", 158,
                         "src/core2/zv/modelappendages.c:158");
}

void player_appearance_step(void) {
    // Exactly 0 marks that nothing is waiting; the comparison holds because the code that ends a
    // delay stores a literal 0.
    if (sAppearance.upperDelay == 0.0f) {
        return;
    }
    sAppearance.upperDelay -= frametime_delta();
    // A delay of 0.05 s with frames of 0.02 s leaves 0.03, 0.01, then -0.01, so the change lands
    // on the third step. Storing 0 over the negative rest ends the countdown.
    if (sAppearance.upperDelay <= 0.0f) {
        sAppearance.upperDelay = 0.0f;
        sAppearance.ripsyUpper = sAppearance.pendingUpper;
    }
}

void player_ripsy_upper_set(int32_t value) {
    sAppearance.pendingUpper = static_cast<uint8_t>(value);
    sAppearance.ripsyUpper = static_cast<uint8_t>(value);
    // Without this, a change still counting down would later overwrite the value just set.
    sAppearance.upperDelay = 0.0f;
}

// There is one pending place, so a second call replaces both the value and the remaining time of
// the first. The getter keeps returning the current value until the delay has run out.
void player_ripsy_upper_set_delayed(int32_t value, float delay) {
    sAppearance.pendingUpper = static_cast<uint8_t>(value);
    sAppearance.upperDelay = delay;
    if (delay == 0.0f) {
        sAppearance.ripsyUpper = static_cast<uint8_t>(value);
    }
}

void player_ripsy_feet_set(int32_t value) {
    sAppearance.ripsyFeet = static_cast<uint8_t>(value);
}

void player_ripsy_lower_set(int32_t value) {
    sAppearance.ripsyLower = static_cast<uint8_t>(value);
}

void player_ripsy_turbos_set(int32_t value) {
    sAppearance.ripsyTurbos = static_cast<uint8_t>(value);
}

void player_ripsy_boots_set(int32_t value) {
    sAppearance.ripsyBoots = static_cast<uint8_t>(value);
}

void player_form4_selector_set(int32_t value) {
    sAppearance.form4Selector = static_cast<uint8_t>(value);
}

int32_t player_ripsy_upper_get(void) {
    return sAppearance.ripsyUpper;
}

int32_t player_ripsy_feet_get(void) {
    return sAppearance.ripsyFeet;
}

int32_t player_ripsy_lower_get(void) {
    return sAppearance.ripsyLower;
}

int32_t player_ripsy_turbos_get(void) {
    return sAppearance.ripsyTurbos;
}

int32_t player_ripsy_boots_get(void) {
    return sAppearance.ripsyBoots;
}

int32_t player_form4_selector_get(void) {
    return sAppearance.form4Selector;
}

bool player_ripsy_upper_shown(void) {
    return sAppearance.ripsyUpper != 0;
}

bool player_ripsy_lower_shown(void) {
    return sAppearance.ripsyLower != 0;
}

bool player_ripsy_feet_shown(void) {
    return sAppearance.ripsyFeet != 0;
}

bool player_ripsy_turbos_shown(void) {
    return sAppearance.ripsyTurbos != 0;
}

bool player_ripsy_boots_shown(void) {
    return sAppearance.ripsyBoots != 0;
}

void player_eye_left_set(float value) {
    sAppearance.tolvarLeftEye = std::clamp(value, 0.0f, 1.0f);
}

void player_eye_right_set(float value) {
    sAppearance.tolvarRightEye = std::clamp(value, 0.0f, 1.0f);
}

float player_eye_left_get(void) {
    return sAppearance.tolvarLeftEye;
}

float player_eye_right_get(void) {
    return sAppearance.tolvarRightEye;
}

void player_appearance_selectors_apply(int32_t modelId) {
    // Slot numbers are reused between models: slot 1 is the upper body on the normal models and
    // the right eye on kModelSpecial. Clearing first keeps a value set for another model from
    // staying in effect.
    model_draw_selectors_clear();
    switch (modelId) {
        case kModelNormal:
        case kModelNormalLow:
            SetSlots({ 1, 9, 12, 15 }, sAppearance.ripsyUpper);
            SetSlots({ 2, 10, 13, 16 }, sAppearance.ripsyFeet);
            SetSlots({ 8, 11, 14, 17 }, sAppearance.ripsyLower);
            // Turbos and boots are offset by one, so value 0 selects 1, while the three groups
            // above pass their value on unchanged, 0 included.
            SetSlots({ 18, 19, 20, 21, 22, 23, 24, 25 }, sAppearance.ripsyTurbos + 1);
            SetSlots({ 34, 35, 36, 37, 38, 39, 40, 41 }, sAppearance.ripsyBoots + 1);
            SetSlots({ 27, 29, 31, 33 }, EyeFrame(sAppearance.tolvarLeftEye, 7.0f));
            SetSlots({ 26, 28, 30, 32 }, EyeFrame(sAppearance.tolvarRightEye, 7.0f));
            break;
        case kModelWalrus:
            model_draw_selector_set(3, sAppearance.form4Selector);
            SetSmallEyes();
            break;
        case kModelCrocodile:
            SetSlots({ 4, 5, 6, 7 }, sAppearance.ripsyTurbos + 1);
            SetSmallEyes();
            break;
        case kModelAnt:
        case kModelPumpkin:
            SetSmallEyes();
            break;
        case kModelSpecial:
            // This model has a single eye selector with four frames; the left eye's value has no
            // effect on it.
            model_draw_selector_set(1, EyeFrame(sAppearance.tolvarRightEye, 3.0f));
            break;
        default:
            break;
    }
}
