/*
 * Answers questions about the player by combining flags, the movement state, timers, the ground
 * probe and the map. Most answers are worked out from live values at the time of the call. The
 * exception is the water state, three flags kept here: player_water_update gathers the readings,
 * player_water_step turns them into flags, and several predicates read those flags afterwards.
 * Such answers are therefore as old as the last water update, which has to follow the ground
 * probe's update.
 */
#include "core2/zv/playerpredicates.h"

#include "core1/math_trig.h"
#include "core1/sfxplayer.h"
#include "core2/actor/abilityprogress.h"
#include "core2/state/flags_bitfield.h"
#include "core2/util/heading.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapspecificflags.h"
#include "core2/map/world_reset.h"
#include "core2/ch/shared_actors.h"
#include "core2/state/timerslot.h"
#include "core2/zv/fallslide.h"
#include "core2/zv/movestate.h"
#include "core2/zv/player.h"

#include <cmath>

namespace {

constexpr float kUnderWhileUnder = 48.0f;
constexpr float kUnderWhileAbove = 52.0f;
constexpr float kSplashVelocity = -40.0f;
constexpr int32_t kSplashSound = 15;
constexpr float kSplashPitch = 0.7f;
constexpr int32_t kDryMap = 6;
// 65536 / 360: converts degrees to 16-bit angle units, in which a full turn wraps to 0. 90 degrees
// become 16384.
constexpr float kAngleUnits = 182.044444f;
constexpr float kTurnAroundDegrees = 135.0f;

// Holds the inWater reading, which player_water_update fills from groundprobe_on_floor().
bool sInWaterVolume = true;
bool sUnderWater;
bool sWaterFlag;

// Pairs the flag from the last water step with the velocity at the time of the call, so the answer
// can change between two water updates.
bool SinkingInVolume(void) {
    return sInWaterVolume && player_velocity_y_get() < 0.0f;
}

int32_t Ability(int32_t bit) {
    return ability_test_bit(bit) != 0 ? 1 : 0;
}

int32_t AngleUnits(float degrees) {
    return static_cast<int32_t>(degrees * kAngleUnits);
}

} // namespace

void player_water_state_reset(void) {
    sInWaterVolume = true;
    sUnderWater = false;
    sWaterFlag = false;
}

bool player_water_step(const PlayerWaterInput* input) {
    // The previous state picks the depth threshold below and also tells a fresh dip from staying
    // under.
    const bool wasUnder = sUnderWater;
    bool under = false;
    if (input->waterStatus != 0) {
        // Two thresholds stop the state flickering at the surface. With the surface at 100 the
        // player goes under below y 48, but comes out again only at y 52 or higher.
        const float depth = wasUnder ? kUnderWhileUnder : kUnderWhileAbove;
        under = input->waterHeight - depth > input->playerY;
    }
    if (input->map == kDryMap) {
        under = false;
    }
    sUnderWater = under;
    // Needs the change from above to under in this very step: entering at -41 splashes, entering
    // at exactly -40 does not.
    const bool splash = under && !wasUnder && input->velocityY < kSplashVelocity;
    sInWaterVolume = input->inWater;
    // This flag latches: it outlasts surfacing and drops when the player is on a floor with
    // downward velocity, or is in movement class 10 or 5.
    if (under) {
        sWaterFlag = true;
    } else if ((sInWaterVolume && input->velocityY < 0.0f) || input->movementClass == 10 || input->movementClass == 5) {
        sWaterFlag = false;
    }
    return splash;
}

void player_water_update(void) {
    PlayerWaterInput input = {};
    // Without a fresh water height the step treats the player as not under water, so an old height
    // is never used.
    input.waterStatus = groundprobe_water_fresh() ? 1 : 0;
    input.waterHeight = groundprobe_water_height();
    input.inWater = groundprobe_on_floor();
    input.playerY = player_pos_y();
    input.velocityY = player_velocity_y_get();
    input.movementClass = player_movement_class();
    input.map = map_current_id();
    if (player_water_step(&input)) {
        player_splash_effect(input.velocityY);
        sfx_play_id_pitch(kSplashSound, kSplashPitch);
    }
}

bool player_in_water_volume(void) {
    return sInWaterVolume;
}

int32_t ability_can_charge(void) {
    return Ability(0);
}
int32_t ability_can_flying_dive(void) {
    return Ability(1);
}
int32_t ability_can_ground_pound(void) {
    return Ability(2);
}
int32_t ability_has_bit4(void) {
    return Ability(4);
}
int32_t ability_can_shoot_eggs(void) {
    return Ability(6);
}
int32_t ability_can_flutter(void) {
    // Player flags 18 and 5 each block the move even when it has been learned;
    // ability_can_air_attack applies the same two.
    return Ability(7) && !player_flag_test(18) && !player_flag_test(5) ? 1 : 0;
}
int32_t ability_can_back_flip(void) {
    return Ability(8);
}
int32_t ability_has_bit10(void) {
    return Ability(10);
}
int32_t ability_can_air_attack(void) {
    return Ability(11) && !player_flag_test(5) && !player_flag_test(18) ? 1 : 0;
}
int32_t ability_has_bit12(void) {
    return Ability(12);
}
int32_t ability_can_dive(void) {
    // The water must be more than 100 deep: surface 250 over floor 150 is refused, surface 251 is
    // accepted.
    return Ability(15) && !player_can_stand_here() && groundprobe_water_height() - groundprobe_floor_height() > 100.0f
               ? 1
               : 0;
}
int32_t ability_can_trot(void) {
    return Ability(16);
}
int32_t ability_can_shield_run(void) {
    return Ability(18);
}

bool player_can_swim_down(void) {
    if (map_current_id() == 39 && flags_map_get(13)) {
        return false;
    }
    if (firstperson_state_get() == 3) {
        return false;
    }
    return SinkingInVolume() || sUnderWater;
}

bool player_is_vulnerable(void) {
    return !player_flag_test(20) && !player_flag_test(25) && movestate_current() != 86;
}

bool player_facing_within_at(const Vec3f* position, float facing, const Vec3f* point, float angle) {
    // This yaw points from the point to the player, so a player looking straight at the point is
    // half a turn away from it.
    const float yaw = vec2f_yaw(position->x - point->x, position->z - point->z);
    const uint16_t difference = static_cast<uint16_t>(AngleUnits(yaw) - AngleUnits(facing));
    // The 16-bit difference handles wrap-around, and subtracting 0x8000 removes the half turn.
    // Facing 350 with a yaw of 190 gives 36409, which is 3641 units or about 20 degrees off:
    // within 30, but not within 20.
    return std::abs(static_cast<int32_t>(difference) - 0x8000) < AngleUnits(angle);
}

bool player_facing_within(const Vec3f* point, float angle) {
    Vec3f position;
    player_pos_get(&position);
    return player_facing_within_at(&position, player_facing_get(), point, angle);
}

bool player_falling_near_floor(float height) {
    // Here the height is not looked at; the distance to the floor matters just for the falling
    // case below.
    if (SinkingInVolume()) {
        return true;
    }
    return player_velocity_y_get() < 0.0f && height > player_pos_y() - groundprobe_floor_height();
}

bool player_state_bit4(void) {
    return player_is_carry_kind(4);
}

bool player_turning_around(void) {
    return std::fabs(math_angle_diff(heading_target(), heading_current())) > kTurnAroundDegrees;
}

bool player_water_flag_get(void) {
    return sWaterFlag;
}

bool player_landed(void) {
    // Asks the probe directly, unlike SinkingInVolume, which uses the reading stored by the last
    // water step.
    return groundprobe_on_floor() && player_velocity_y_get() < 0.0f;
}

bool player_is_underwater(void) {
    return sUnderWater;
}

bool player_floor_kind_check(void) {
    // Each floor flag has a player flag that cancels it: 3 for 0x10 and 4 for 0x40. One
    // uncancelled match is enough.
    return (groundprobe_floor_flags_test(0x10) && !player_flag_test(3)) ||
           (groundprobe_floor_flags_test(0x40) && !player_flag_test(4));
}

bool player_on_ground(void) {
    // Downward velocity with the stored floor flag set gives false, even if the contact read below
    // would be nonzero.
    if (SinkingInVolume()) {
        return false;
    }
    uint32_t contact = 0;
    player_wall_info_get(&contact);
    return contact != 0;
}

bool player_within_radius_xz(const Vec3f* point, float radius) {
    Vec3f position;
    player_pos_get(&position);
    // Compares squares to avoid a root; the edge of the circle counts as inside and height is
    // ignored.
    return vec2f_distance_sq_xz(&position, point) <= radius * radius;
}

bool player_in_level_9(void) {
    return map_current_level() == 9;
}

bool player_within_height(const Vec3f* point, float range) {
    const float y = player_pos_y();
    // Both ends are included: a point at y 100 with range 20 accepts 80 to 120.
    return point->y - range <= y && y <= point->y + range;
}

bool player_flag19_get(void) {
    return player_flag_test(19);
}

bool player_timer5_active(void) {
    // The slide factor counts at exactly 1.0; player_timer6_active also requires floor flag 0x40
    // for it.
    return timer_slot_running(5) != 0 || player_slide_factor_get() == 1.0f;
}

bool player_in_water_sinking(void) {
    return SinkingInVolume();
}

bool player_in_special_move_state(void) {
    switch (movestate_current()) {
        case 43:
        case 44:
        case 45:
        case 46:
        case 48:
        case 57:
        case 76:
            return true;
        default:
            return false;
    }
}

bool player_far_above_floor(void) {
    return player_pos_y() - groundprobe_floor_height() > 60.0f;
}

bool player_entered_from_hub(void) {
    // Map 1 is excluded. Elsewhere a true answer skips the doorway walk and the model load, and
    // makes player_state_start enter the hub request.
    return world_entered_from_hub() && map_current_id() != 1;
}

bool player_timer6_active(void) {
    return timer_slot_running(6) != 0 || (player_slide_factor_get() == 1.0f && groundprobe_floor_flags_test(0x40));
}

bool player_global_flag157(void) {
    return flags_global_get(157);
}

int32_t scale_by_600(int32_t n) {
    return n * 600;
}
