#pragma once
/* Yes-or-no questions about the player that the movement states, the camera and the
 * actors ask, and the per-frame water test that feeds several of them: the player is
 * under water once the head is 52 below the surface and stays so until it is within
 * 48 of it. Game thread only. */
#include "core1/vec3.h"

#include <stdint.h>

/* What one water update reads from the ground probe and the player. */
typedef struct PlayerWaterInput {
    /* Not 0 when the probe refreshed the water height in its last update. */
    int32_t waterStatus;
    float waterHeight;
    /* Whether the probe has the player on a floor. */
    bool inWater;
    float playerY;
    float velocityY;
    int32_t movementClass;
    int32_t map;
} PlayerWaterInput;

/* In-water-volume flag 1, under-water and water flags 0. */
void player_water_state_reset(void);
/* Once per player update: reads the probe and the player, steps the water state and
 * splashes when the player has just gone under fast enough. */
void player_water_update(void);
/* One water step from the readings; true when the player has just gone under at a
 * vertical velocity below -40 (the splash and its sound are due). */
bool player_water_step(const PlayerWaterInput* input);
bool player_in_water_volume(void);

/* Abilities: the learned bit, with the further conditions some have. */
int32_t ability_can_charge(void);
int32_t ability_can_flying_dive(void);
int32_t ability_can_ground_pound(void);
int32_t ability_has_bit4(void);
int32_t ability_can_shoot_eggs(void);
int32_t ability_can_flutter(void);
int32_t ability_can_back_flip(void);
int32_t ability_has_bit10(void);
int32_t ability_can_air_attack(void);
int32_t ability_has_bit12(void);
int32_t ability_can_dive(void);
int32_t ability_can_trot(void);
int32_t ability_can_shield_run(void);

bool player_can_swim_down(void);
bool player_is_vulnerable(void);
/* Whether the point lies within angle degrees of the player's facing. */
bool player_facing_within(const Vec3f* point, float angle);
/* The same for a player at position with the facing. */
bool player_facing_within_at(const Vec3f* position, float facing, const Vec3f* point, float angle);
bool player_falling_near_floor(float height);
bool player_state_bit4(void);
/* The heading target lies more than 135 degrees from the current heading. */
bool player_turning_around(void);
bool player_water_flag_get(void);
/* The probe has the player on a floor while the vertical velocity is below 0. */
bool player_landed(void);
bool player_is_underwater(void);
bool player_floor_kind_check(void);
bool player_on_ground(void);
bool player_within_radius_xz(const Vec3f* point, float radius);
bool player_in_level_9(void);
bool player_within_height(const Vec3f* point, float range);
bool player_flag19_get(void);
bool player_timer5_active(void);
bool player_in_water_sinking(void);
bool player_in_special_move_state(void);
bool player_far_above_floor(void);
bool player_entered_from_hub(void);
bool player_timer6_active(void);
bool player_global_flag157(void);

/* n x 600: the air a pick-up adds. */
int32_t scale_by_600(int32_t n);
