#pragma once
/* The player's input: once per frame controller 0's fourteen buttons and its stick are
 * copied into the player's own records, with the game's suppression requests applied
 * (a button blanked until released by its requester, or for one frame), a count of
 * how long each button has been up, and the stick turned into a magnitude, a screen
 * angle (0 right, 90 up) and a speed zone. The movement states read only these.
 * Game thread. */
#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum PlayerButton {
    PLAYER_BUTTON_START = 0,
    PLAYER_BUTTON_Z = 1,
    PLAYER_BUTTON_L = 2,
    PLAYER_BUTTON_R = 3,
    PLAYER_BUTTON_DUP = 4,
    PLAYER_BUTTON_DDOWN = 5,
    PLAYER_BUTTON_DLEFT = 6,
    PLAYER_BUTTON_DRIGHT = 7,
    PLAYER_BUTTON_A = 8,
    PLAYER_BUTTON_B = 9,
    PLAYER_BUTTON_CLEFT = 10,
    PLAYER_BUTTON_CDOWN = 11,
    PLAYER_BUTTON_CUP = 12,
    PLAYER_BUTTON_CRIGHT = 13,
    PLAYER_BUTTON_COUNT = 14,
};

/* Requests: 1 blanks the button until cleared, 2 for one frame. */
enum {
    PLAYER_REQUEST_NONE = 0,
    PLAYER_REQUEST_HOLD = 1,
    PLAYER_REQUEST_ONCE = 2,
};

#define PLAYER_STICK_ZONE_COUNT 5

/* Per frame, in this order. */
void player_buttons_update(void);
void player_stick_update(void);
void player_button_lockout_step(void);

/* Button numbers outside 0 to 13 read as up and store nothing. */
int32_t player_button_state(int32_t n);
bool player_button_pressed(int32_t n);
int32_t player_button_released(int32_t n);
/* Answers the request n had when this frame's update began. */
int32_t player_button_request_set(int32_t n, int32_t value);
void player_button_requests_fill(int32_t value);
/* Every request and the stick's suppression 1 for a non-zero flag, else 0. */
void player_requests_reset(int32_t flag);
/* Request B (A) for one frame; whether its request was in force this frame. */
bool player_request9_test(void);
bool player_request8_test(void);
void player_buttons_reset(void);
void player_button_mask_set(int32_t bit, bool on);
/* Mask all ones, lockout 0. */
void player_button_mask_reset(void);
void player_button_lockout_set(float seconds);

/* Pressed this frame while the ability or permission holds. */
bool player_button_charge(void);
bool player_button_ground_pound(void);
bool player_button_dive(void);
bool player_button_flutter(void);
bool player_button_back_flip(void);
bool player_first_person_requested(void);
bool player_button_air_attack(void);
bool player_button_egg_back(void);
bool player_button_egg_front(void);
bool player_button_trot(void);
bool player_button_shield(void);
bool player_button_zoom(void);

void player_stick_reset(void);
void player_stick_thresholds_reset(void);
/* Thresholds 0 to 4; others are ignored. */
void player_stick_threshold_set(int32_t i, float value);
float player_stick_x_get(void);
float player_stick_y_get(void);
/* The stick's screen angle in degrees. */
float player_stick_angle_get(void);
int32_t player_stick_zone_get(void);
float player_stick_zone_fraction_get(void);
void player_stick_suppress_set(int32_t suppress);

#ifdef __cplusplus
}
#endif
