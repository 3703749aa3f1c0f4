#pragma once
/* Hazard water and the map bounds: on some maps the water or the ground drains the
 * player's health every four seconds (with a sound, a rumble and a hint shown once),
 * and a player who leaves the map's bounding box is sent back once and frozen until
 * the map changes. Both run at the end of each player update. Game thread. */
#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* What decides whether the hazard hurts the player this frame. */
typedef struct HazardConditions {
    int32_t map;
    /* The map's hazard test (player_in_hazard_water). */
    bool inHazard;
    int32_t transform;
    /* Countdown timer slot 2 has stopped. */
    bool slot2Stopped;
    int32_t movementClass;
    bool flag14;
    int32_t state;
    int32_t waterMode;
    bool locked;
    int32_t hurtImmunity;
} HazardConditions;

/* Player init: flag 19 clear, the hazard sound slot taken, no burst; its release. */
void player_hazard_init(void);
void player_hazard_close(void);
/* Per frame: the hazard sound, map 18's stinging ground, the damage and the hint. */
void player_hazard_update(void);
/* Whether the current map's hazard holds for the player now (never on maps without
 * one). */
bool player_in_hazard_water(void);
/* The map has a hazard and the conditions let it hurt. */
bool player_hazard_hurts(const HazardConditions* conditions);
/* The probe refreshed the water height this update and it lies above the player. */
bool player_below_water_surface(void);

/* Player init: the map model's box widened by 400 on x and z, from y -8000 to 1000
 * above its top. Per frame: the first frame outside sends the player back, later
 * ones freeze it (ground mode 7). */
void player_bounds_init(void);
void player_bounds_check(void);

#ifdef __cplusplus
}
#endif
