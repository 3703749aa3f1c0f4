/*
 * Measures the player's drop from a take-off point, builds up a slide factor on sliding floors,
 * remembers recent heights, and stores values handed to the movement states. The two update
 * functions recompute the fall and slide results, and the getters return what was last stored.
 * Both reset functions read the player's position, so it has to be set before they run.
 */
#include "core2/zv/fallslide.h"

#include "core1/math_scalar.h"
#include "core2/ch/playerprobe.h"
#include "core2/state/frametime.h"
#include "core2/map/gsworld.h"
#include "core2/zv/playerpredicates.h"
#include "core2/state/timerslot.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint16_t kTableEnd = 0x8000;
// Drops up to this much above a row's threshold do not reach it.
constexpr int32_t kDropGrace = 1000;
// Rows run from deepest to shallowest because the first match wins; in rising order the 0 row
// would catch every damaging drop. Real thresholds must stay below 0x8000, as that bit ends the
// search.
const FallDamageRow kFallDamage[] = {
    { 7000, 8, FALL_KIND_HEAVY }, { 6000, 7, FALL_KIND_HURT }, { 5000, 6, FALL_KIND_HURT },
    { 4000, 5, FALL_KIND_HURT },  { 3000, 4, FALL_KIND_HURT }, { 2000, 3, FALL_KIND_HURT },
    { 1000, 2, FALL_KIND_HURT },  { 0, 1, FALL_KIND_HURT },    { 0xFFFF, 0, FALL_KIND_NONE },
};

constexpr int32_t kTakeoffPlain = 1;
constexpr int32_t kMovementClassFlying = 10;
constexpr int32_t kMovementClassScripted = 5;
constexpr int32_t kAttackKindFlyingPeck = 3;
constexpr uint32_t kFloorSlides = 0x10;
constexpr uint32_t kFloorSlidesHard = 0x40;
constexpr uint32_t kSlideFloorBits = kFloorSlides | kFloorSlidesHard;
constexpr int32_t kSteepMap = 52;
constexpr uint32_t kSteepMapFloor = 0x8000000;
constexpr float kSteepMapSlope = 35.0f;
constexpr int32_t kFastSlideMap = 12;
constexpr int32_t kFastSlideBehaviour = 15;
constexpr float kInstantSlide = 100.0f;
constexpr float kSlideLockSeconds = 0.18f;
constexpr int32_t kSlideTimerSlot = 5;
constexpr int32_t kHardSlideTimerSlot = 6;
constexpr int32_t kFlightFlagA = 5;
constexpr int32_t kFlightFlagB = 18;

struct FallTracker {
    Vec3f takeoff;
    int32_t takeoffMode;
    int32_t kind;
    int32_t damage;
};

struct SlideTracker {
    float factor;
    float heightA;
    float heightB;
};

// Each value has a single place: a new set replaces the last one, and reading does not clear it.
// Points are copied, so the caller's vector need not outlive the call.
struct HandedOver {
    Vec3f hurtOrigin;
    Vec3f cutscenePoint;
    Vec3f altPoint;
    int32_t pendingTransform;
    float trotPadValue;
    uint8_t option;
    int32_t minigameValue;
};

FallTracker sFall;
SlideTracker sSlide;
HandedOver sHanded;

bool OnClimbingState(void) {
    const int32_t state = movestate_current();
    return state == 79 || state == 80 || state == 158;
}

// The floor flags that decide sliding: the floor's, or in the air over no sliding
// floor those of the wall last hit when it slides.
uint32_t SlideFlags(void) {
    const uint32_t floor = groundprobe_floor_flags();
    if (groundprobe_on_floor() || (floor & kSlideFloorBits) != 0) {
        return floor;
    }
    const QZCollisionTri* hit = groundprobe_hit_record();
    return hit != nullptr && (hit->flags & kSlideFloorBits) != 0 ? hit->flags : floor;
}

float SlideStep(void) {
    float t = frametime_delta();
    if (map_current_id() == kFastSlideMap) {
        // The step is either twice the frame time or 100, which even at the lowest rate of 0.6
        // adds 60 and so fills the factor in one update.
        t = PortEnhancements_VanillaBehavior(kFastSlideBehaviour, 1) ? 2.0f * t : kInstantSlide;
    }
    return t;
}

void StepSlideFactor(void) {
    const float slope = groundprobe_floor_slope();
    const uint32_t floor = groundprobe_floor_flags();
    if (map_current_id() == kSteepMap && (floor & kSteepMapFloor) != 0) {
        // The factor jumps here with no ramp, and the return below means this branch starts
        // neither slide timer.
        sSlide.factor = slope > kSteepMapSlope ? 1.0f : 0.0f;
        return;
    }
    // Steeper floors fill the factor faster: 0.6 per second at a slope of 20 takes about 1.7 s
    // from empty to full, 1.3 per second at 60 about 0.8 s.
    const float rate = math_remap_clamped(slope, 20.0f, 60.0f, 0.6f, 1.3f);
    const uint32_t g = SlideFlags();
    const float t = SlideStep();
    if ((g & kSlideFloorBits) != 0 && !player_is_underwater()) {
        sSlide.factor = std::min(rate * t + sSlide.factor, 1.0f);
    } else {
        // Leaving the sliding surface or going underwater drops all progress at once.
        sSlide.factor = 0.0f;
    }
    // The min above yields exactly 1.0, so an equality test is enough. The timer is started again
    // on each update at full slide, and a surface with both bits uses kSlideTimerSlot.
    if (sSlide.factor == 1.0f) {
        if ((g & kFloorSlides) != 0) {
            timer_slot_start(kSlideTimerSlot, kSlideLockSeconds);
        } else if ((g & kFloorSlidesHard) != 0) {
            timer_slot_start(kHardSlideTimerSlot, kSlideLockSeconds);
        }
    }
}

void TrackHeight(void) {
    const float y = player_pos_y();
    const int32_t movementClass = player_movement_class();
    // Without a restart heightB could only rise. heightA takes the value heightB had before: with
    // heights of 10, 14, 18 and 16 in one jump the pair ends as 14 and 18, and the descent to 16
    // changes neither. A flying peck does not count as a restart, so its descent leaves both
    // alone.
    const bool restart =
        player_landed() || player_is_underwater() || movementClass == kMovementClassScripted ||
        (movementClass == kMovementClassFlying && player_attack_kind(nullptr) != kAttackKindFlyingPeck);
    if (restart || y > sSlide.heightB) {
        sSlide.heightA = sSlide.heightB;
        sSlide.heightB = y;
    }
}

} // namespace

int32_t fall_damage_for_drop(int32_t drop, int32_t* damage) {
    *damage = 0;
    for (const FallDamageRow& row : kFallDamage) {
        if ((row.threshold & kTableEnd) != 0) {
            break;
        }
        // A drop of 3500 fails the 3000 row, which needs more than 4000, and matches the 2000 row,
        // giving damage 3. The test is strict: 1000 does no damage, 1001 does 1.
        if (static_cast<int32_t>(row.threshold) + kDropGrace < drop) {
            *damage = row.damage;
            return row.kind;
        }
    }
    return FALL_KIND_NONE;
}

void player_fall_reset(void) {
    player_pos_get_raw(&sFall.takeoff);
    sFall.takeoffMode = kTakeoffPlain;
    sFall.kind = FALL_KIND_NONE;
    sFall.damage = 0;
}

void player_fall_update(void) {
    // The point moves before the drop is measured, so with footing the fall kind goes back to none
    // in this same update. Code that needs a landing's damage has to read it before then.
    if (player_landed() || player_water_mode() != 0 || player_movement_class() == kMovementClassFlying) {
        player_pos_get_raw(&sFall.takeoff);
        sFall.takeoffMode = kTakeoffPlain;
    }
    const float drop = std::trunc(sFall.takeoff.y - player_pos_y());
    // Drops beyond the integer range are as deep as the deepest row.
    const int32_t whole = static_cast<int32_t>(std::clamp(drop, -1.0e9f, 1.0e9f));
    sFall.kind = fall_damage_for_drop(whole, &sFall.damage);
}

int32_t player_fall_damage_get(int32_t* damage) {
    *damage = sFall.damage;
    return sFall.kind;
}

int32_t player_takeoff_mode_get(void) {
    return sFall.takeoffMode;
}

void player_takeoff_mode_set(int32_t mode) {
    sFall.takeoffMode = mode;
    // Taking the point anew means the drop so far no longer counts. The mode itself lasts until an
    // update with footing, water or flight sets it back to kTakeoffPlain.
    if (mode == 2 || mode == 3) {
        player_save_takeoff_pos();
    }
}

void player_save_takeoff_pos(void) {
    player_pos_get_raw(&sFall.takeoff);
}

float player_takeoff_height_get(void) {
    return sFall.takeoff.y;
}

// altPoint, pendingTransform and trotPadValue are not touched here and carry over a reset.
void player_slide_reset(void) {
    sHanded.hurtOrigin = {};
    sHanded.cutscenePoint = {};
    sSlide.factor = 0.0f;
    sHanded.option = 1;
    sHanded.minigameValue = 0;
    sSlide.heightA = sSlide.heightB = player_pos_y();
}

void player_slide_height_update(void) {
    if (player_landed() || OnClimbingState() || player_is_underwater()) {
        player_flag_clear(kFlightFlagA);
        player_flag_clear(kFlightFlagB);
    }
    StepSlideFactor();
    TrackHeight();
}

float player_slide_factor_get(void) {
    return sSlide.factor;
}

float player_height_above_water(void) {
    return sSlide.heightA - groundprobe_water_height();
}

void player_hurt_origin_set(const Vec3f* point) {
    sHanded.hurtOrigin = *point;
}
void player_hurt_origin_get(Vec3f* out) {
    *out = sHanded.hurtOrigin;
}
void player_cutscene_point_set(const Vec3f* point) {
    sHanded.cutscenePoint = *point;
}
void player_cutscene_point_get(Vec3f* out) {
    *out = sHanded.cutscenePoint;
}
void player_pos_alt_set(const Vec3f* point) {
    sHanded.altPoint = *point;
}
void player_pos_alt_get(Vec3f* out) {
    *out = sHanded.altPoint;
}
void player_pending_transform_set(int32_t id) {
    sHanded.pendingTransform = id;
}
int32_t player_pending_transform_get(void) {
    return sHanded.pendingTransform;
}
void player_trot_pad_value_set(float value) {
    sHanded.trotPadValue = value;
}
float player_trot_pad_value_get(void) {
    return sHanded.trotPadValue;
}
void player_option_set(uint8_t value) {
    sHanded.option = value;
}
uint8_t player_option_byte_get(void) {
    return sHanded.option;
}
void player_minigame_value_set(int32_t value) {
    sHanded.minigameValue = value;
}
int32_t player_minigame_value_get(void) {
    return sHanded.minigameValue;
}
