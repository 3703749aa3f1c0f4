#pragma once
/* Three per-frame trackers of the player: how far it has dropped since it last had
 * solid footing (turned into a fall-damage kind and amount), the slide factor that
 * builds up from 0 to 1 on a steep sliding floor, and the highest point of the
 * current airborne phase; and the points and values other code hands over to the
 * movement states (hurt origin, cutscene point, pending transformation and the
 * like). Game thread. */
#include "core1/vec3.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Fall kinds. */
enum FallKind {
    FALL_KIND_NONE = 0,
    FALL_KIND_HURT = 1,
    FALL_KIND_HEAVY = 2,
};

/* One row of the fall-damage table: a drop above threshold + 1000 does damage of
 * kind. A threshold with the top bit set ends the table. */
typedef struct FallDamageRow {
    uint16_t threshold;
    uint8_t damage;
    uint8_t kind;
} FallDamageRow;

/* The kind and damage of a drop of whole units (kind 0, damage 0 for 1000 or less). */
int32_t fall_damage_for_drop(int32_t drop, int32_t* damage);

/* Player init: take-off point := position, take-off mode 1, no fall damage. */
void player_fall_reset(void);
/* Per frame: footing, water and flight keep the take-off point at the player; the
 * drop since then gives the fall kind and damage. */
void player_fall_update(void);
/* The fall kind; *damage the damage (0 to 8). */
int32_t player_fall_damage_get(int32_t* damage);
int32_t player_takeoff_mode_get(void);
/* Modes 2 and 3 also take the current position as the take-off point. */
void player_takeoff_mode_set(int32_t mode);
void player_save_takeoff_pos(void);
/* The height of the take-off point. */
float player_takeoff_height_get(void);

/* Player init: hurt origin and cutscene point 0, slide factor 0, option byte 1,
 * mini-game value 0, both heights the player's y. */
void player_slide_reset(void);
/* Per frame: clears the flight flags on footing, steps the slide factor by the floor
 * and tracks the height. */
void player_slide_height_update(void);
float player_slide_factor_get(void);
/* The tracked height before its last change minus the water height. */
float player_height_above_water(void);

void player_hurt_origin_set(const Vec3f* point);
void player_hurt_origin_get(Vec3f* out);
void player_cutscene_point_set(const Vec3f* point);
void player_cutscene_point_get(Vec3f* out);
void player_pos_alt_set(const Vec3f* point);
void player_pos_alt_get(Vec3f* out);
void player_pending_transform_set(int32_t id);
int32_t player_pending_transform_get(void);
void player_trot_pad_value_set(float value);
float player_trot_pad_value_get(void);
void player_option_set(uint8_t value);
uint8_t player_option_byte_get(void);
void player_minigame_value_set(int32_t value);
int32_t player_minigame_value_get(void);

#ifdef __cplusplus
}
#endif
