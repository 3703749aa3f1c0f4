#pragma once
/* The high follow camera, kind 13 of the dynamic camera: the camera keeps its side of
 * the player 200 units away horizontally and 120 above the player's feet, and looks
 * at a point the aim height above the player. The player's movement states that hand
 * the camera to a special or fixed camera set the aim height (30 at start; it is kept
 * across maps). Game thread. */

#ifdef __cplusplus
extern "C" {
#endif

void player_camera_height_set(float height);
/* Kind 13's enter action (its springs) and per-frame update. */
void camera_controller_default_springs(void);
void camera_controller_follow_high(void);

#ifdef __cplusplus
}
#endif
