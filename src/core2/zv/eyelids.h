#pragma once
/* The player's eyelid channels, its blink sequences and the spaced timer slots.
 * Four appearance channels ramp a value between 0 and 1 at a per-channel rate;
 * channels 0 and 1 drive the left and right eyelids (core2/zv/appearance.h), 2 and 3
 * have no value. A value sequence (waits and channel raises) makes the blinking. The
 * five spaced timer slots queue timed events at least 0.25 s apart for the flight and
 * bee states. Game thread. */
#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define PLAYER_APPEARANCE_CHANNELS 4
#define SPACED_SLOT_COUNT 5

/* Channel modes. */
enum {
    CHANNEL_IDLE = 0,
    CHANNEL_RISE = 1,
    CHANNEL_HOLD = 2,
    CHANNEL_FALL = 3,
    CHANNEL_FALL_B = 4,
    CHANNEL_RISE_STAY = 5,
};

/* Every channel rate 1.0 and idle; both eyes open. */
void player_appearance_channels_reset(void);
/* Channel outside 0 to 3: nothing. */
void player_appearance_channel_raise(int32_t channel, float rate);
void player_appearance_channel_lower(int32_t channel, float rate);
int32_t player_appearance_channel_mode(int32_t channel);
/* Both eyes close and stay closed; both eyes open. */
void player_eyes_close(void);
void player_eyes_open(void);
/* Per frame: each channel's ramp. */
void player_appearance_channels_update(void);

/* The blink sequences: A repeats the idle pattern, B blinks once. */
void player_sequence_clear(void);
void player_sequence_start(void);
void player_sequence_start_alt(void);
void player_sequence_stop(void);
bool player_sequence_running(void);
/* Per frame: fires the entries whose wait has passed. */
void player_sequence_update(void);

/* Spaced timer slots. */
void spaced_slots_enable(int32_t flag);
/* Stores t unless a slot is within 0.25 s of it; else keeps it pending. */
bool spaced_slot_add(float t);
int32_t spaced_slots_count(void);
void spaced_slots_clear(void);
void spaced_slots_update(void);
/* Slot i's time (0 free), and the pending value. */
float spaced_slot_get(int32_t i);
float spaced_slot_pending_get(void);

#ifdef __cplusplus
}
#endif
