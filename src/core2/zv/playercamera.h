#pragma once
/* The player's camera choice: once per frame, at the end of the player's update, it
 * decides which dynamic-camera controller kind runs: the camera zone the player
 * stands in, the C buttons' turns around the player, C-down's zoom levels 1 to 3, the
 * under-water controller, and the special and fixed cameras states and world code ask
 * for. (player_camera_state_get and the other setters outside code calls are in
 * core2/zv/player.h.) Game thread. */
#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Camera states. */
enum {
    PLAYER_CAMERA_NONE = 0,
    PLAYER_CAMERA_SPECIAL = 1,
    PLAYER_CAMERA_FOLLOW = 2,
    PLAYER_CAMERA_CENTRING = 4,
    PLAYER_CAMERA_FROZEN = 5,
    PLAYER_CAMERA_FIXED = 6,
    PLAYER_CAMERA_TURNING = 7,
    PLAYER_CAMERA_TURNING_SPECIAL = 8,
    PLAYER_CAMERA_ZONE = 9,
    PLAYER_CAMERA_PATH = 10,
    PLAYER_CAMERA_SWIM = 11,
};

void player_camera_init(void);
void player_camera_update(void);
/* Pending special kind 0; the following camera unless a zone or path camera rules. */
void player_camera_release(void);
/* The zone tracking starts again from the player's position. */
void player_region_reset(void);
/* The camera zone the player stands in, -1 for none. */
int32_t player_camera_zone_get(void);
/* Whether the current zone's camera setup took the camera. */
bool player_camera_zone_update(void);

#ifdef __cplusplus
}
#endif
