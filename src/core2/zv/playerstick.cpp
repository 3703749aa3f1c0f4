// The player's stick: controller 0's stick as a magnitude, a screen angle and a speed
// zone between five thresholds that the movement states may move.
#include "core1/joy.h"
#include "core1/math_trig.h"
#include "core1/viewport.h"
#include "core2/zv/player.h"
#include "core2/zv/playerinput.h"

#include <cmath>

namespace {

constexpr float kDefaultThresholds[PLAYER_STICK_ZONE_COUNT] = { 0.12f, 0.2f, 0.5f, 0.75f, 1.0f };

struct PlayerStick {
    float x;
    float y;
    float magnitude;
    float angle;
    int32_t zone;
    float fraction;
    int32_t framesCentred;
    int32_t framesHeld;
    float thresholds[PLAYER_STICK_ZONE_COUNT];
    uint8_t suppress;
};

PlayerStick sStick;

// The screen angle of a non-centred stick: 0 right, 90 up, counter-clockwise.
float ScreenAngle(float x, float y, float magnitude) {
    float angle = math_asin_deg(std::fabs(y) / magnitude);
    if (x < 0.0f) {
        angle = 180.0f - angle;
    }
    if (y < 0.0f) {
        angle = 360.0f - angle;
    }
    return angle;
}

// Zone k of 1 to 4 holds the magnitudes above threshold k-1 up to threshold k; a
// magnitude above the last threshold keeps the zone it had.
void UpdateZone() {
    const float* t = sStick.thresholds;
    if (sStick.magnitude <= t[0]) {
        sStick.zone = 0;
        sStick.fraction = 0.0f;
        return;
    }
    for (int32_t k = 1; k < PLAYER_STICK_ZONE_COUNT; k++) {
        if (sStick.magnitude <= t[k]) {
            sStick.zone = k;
            sStick.fraction = (sStick.magnitude - t[k - 1]) / (t[k] - t[k - 1]);
            return;
        }
    }
}

} // namespace

void player_stick_update(void) {
    float xy[2] = {};
    pad_stick_get(0, xy);
    if (sStick.suppress) {
        xy[0] = 0.0f;
        xy[1] = 0.0f;
    }
    sStick.x = xy[0];
    sStick.y = xy[1];
    sStick.magnitude = std::sqrt(sStick.x * sStick.x + sStick.y * sStick.y);
    if (sStick.magnitude == 0.0f) {
        sStick.framesCentred++;
        sStick.framesHeld = 0;
    } else {
        sStick.framesHeld++;
        sStick.framesCentred = 0;
        sStick.angle = ScreenAngle(sStick.x, sStick.y, sStick.magnitude);
    }
    if (sStick.magnitude > 1.0f) {
        sStick.magnitude = 1.0f;
    }
    UpdateZone();
}

void player_stick_reset(void) {
    sStick = {};
    player_stick_thresholds_reset();
}

void player_stick_thresholds_reset(void) {
    for (int32_t i = 0; i < PLAYER_STICK_ZONE_COUNT; i++) {
        sStick.thresholds[i] = kDefaultThresholds[i];
    }
}

void player_stick_threshold_set(int32_t i, float value) {
    if (i >= 0 && i < PLAYER_STICK_ZONE_COUNT) {
        sStick.thresholds[i] = value;
    }
}

float player_stick_x_get(void) {
    return sStick.x;
}

float player_stick_y_get(void) {
    return sStick.y;
}

float player_stick_magnitude_get(void) {
    return sStick.magnitude;
}

float player_stick_angle_get(void) {
    return sStick.angle;
}

int32_t player_stick_zone_get(void) {
    return sStick.zone;
}

float player_stick_zone_fraction_get(void) {
    return sStick.fraction;
}

float player_stick_world_yaw(void) {
    return viewport_yaw_offset(sStick.angle);
}

void player_stick_suppress_set(int32_t suppress) {
    sStick.suppress = static_cast<uint8_t>(suppress);
}
