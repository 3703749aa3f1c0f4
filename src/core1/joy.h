#pragma once
/* The game's controller reading: once per frame the four console pad records become
 * per-button held-frame counters, scaled sticks and the L+R combo counters. Thread 7
 * (joy_main) only passes on the host's read-complete event; the scheduler's poll asks
 * the host for reads under the controller lock. Controller numbers are 0 to 3.
 * Game thread unless noted. */
#include "port/OS/OSCont.h"

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define JOY_THREAD_ID 7
#define JOY_THREAD_PRIORITY 40

/* Console button bits. */
enum PadButtonBits {
    PAD_BIT_A = 0x8000,
    PAD_BIT_B = 0x4000,
    PAD_BIT_Z = 0x2000,
    PAD_BIT_START = 0x1000,
    PAD_BIT_D_UP = 0x0800,
    PAD_BIT_D_DOWN = 0x0400,
    PAD_BIT_D_LEFT = 0x0200,
    PAD_BIT_D_RIGHT = 0x0100,
    PAD_BIT_L = 0x0020,
    PAD_BIT_R = 0x0010,
    PAD_BIT_C_UP = 0x0008,
    PAD_BIT_C_DOWN = 0x0004,
    PAD_BIT_C_LEFT = 0x0002,
    PAD_BIT_C_RIGHT = 0x0001,
};

/* Order of the held-frame counters. The raw counters of controller 0 are the first
 * nine (A to R). */
enum PadButtonIndex {
    PAD_A,
    PAD_B,
    PAD_C_LEFT,
    PAD_C_DOWN,
    PAD_C_UP,
    PAD_C_RIGHT,
    PAD_Z,
    PAD_L,
    PAD_R,
    PAD_D_UP,
    PAD_D_DOWN,
    PAD_D_LEFT,
    PAD_D_RIGHT,
    PAD_START,
    PAD_BUTTON_COUNT,
    PAD_RAW_BUTTON_COUNT = PAD_D_UP,
};

/* Order of the combo counters, which count only while L and R are both held. */
enum PadComboIndex {
    PAD_COMBO_C_DOWN,
    PAD_COMBO_Z,
    PAD_COMBO_A,
    PAD_COMBO_B,
    PAD_COMBO_COUNT,
};

/* States of the controller lock. */
enum PadLockState {
    PAD_LOCK_FREE = 0,
    PAD_LOCK_POLL = 1,   /* the scheduler's poll read */
    PAD_LOCK_RUMBLE = 4, /* the rumble code */
};

/* One controller as the game reads it: buttons and the sticks scaled to -1..1. */
typedef struct PadState {
    uint16_t buttons;
    float stickX;
    float stickY;
} PadState;

/* Frames each button has been held: 0 while released, 1 on the first frame. */
typedef struct PadHeldCounters {
    int32_t frames[PAD_BUTTON_COUNT];
} PadHeldCounters;

/* Controller 0 as the player holds it, before demo input replaces it. */
typedef struct PadRawState {
    uint16_t buttons;
    int8_t stickX;
    int8_t stickY;
} PadRawState;

/* Boot: the controller queues and thread 7, the presence probe, cleared records and
 * the scheduler's periodic poll. */
void pad_init(void);
/* Thread 7's loop, until the host asks the game threads to exit. */
void joy_main(void* argument);
/* One read-complete event of thread 7: ends a poll read, or is passed on to the reply
 * queue. */
void joy_handleReadDone(OSMesg message);

/* The frame's read: copies the host's last read, lets the port shape it, takes demo
 * input, sets the frame pacing, advances random stream 1 by one draw, updates the
 * counters and raises "OnControllerUpdate". */
void pad_update(void);
/* Scheduler thread: asks the host for a read unless the controller lock is held. */
void pad_poll_start(void);
/* Any thread: a state other than 0 takes the controller lock (waiting for it) and
 * records state; 0 gives it back. */
void pad_lock_set(int32_t state);

/* raw outside the dead zone, scaled in steps of 1/80 to reach 1 at maximum. */
float pad_stick_axis_scale(int32_t raw, int32_t deadZone, int32_t maximum);
/* The stick (x, y): in the special game modes as the last pad_update stored it,
 * otherwise scaled afresh from the pad array. */
void pad_stick_get(int32_t controller, float* out);
/* The second stick (x, y), raw / 127 kept to -1..1. */
void pad_right_stick_get(int32_t controller, float* out);
/* Held frames of A, B, C-left, C-down, C-up, C-right. */
void pad_face_buttons_get(int32_t controller, int32_t* out);
/* Held frames of D-up, D-down, D-left, D-right. */
void pad_dpad_get(int32_t controller, int32_t* out);
/* Held frames of Z, L, R; answers 0. */
int32_t pad_shoulder_buttons_get(int32_t controller, int32_t* out);
int32_t pad_start_frames(int32_t controller);
/* START's held frames, but 0 while the frame count is 1 or less. */
int32_t pad_start_frames_after_boot(int32_t controller);
/* Controller 0's raw counters, the real controller also during demos; the controller
 * argument is ignored. */
void pad_face_buttons_get_raw(int32_t controller, int32_t* out);
void pad_shoulder_buttons_get_raw(int32_t controller, int32_t* out);
/* A combo counter (PadComboIndex). */
int32_t pad_combo_counter_get(int32_t controller, int32_t index);
/* Clears the combo counters, PadState and PadHeldCounters of all four controllers. */
void pad_state_clear(void);
/* Clears what the game sees of one controller this frame: its buttons and stick, its
 * held-frame and combo counters. A controller outside 0..3 is ignored. */
void pad_controller_clear(int32_t controller);

/* Whether the controller lock is held (any thread). */
bool pad_lock_state_get(void);
const PadRawState* pad_raw_state_get(void);
MesgQueue* pad_lock_queue_get(void);
/* The queue of the host's read-complete event. */
MesgQueue* pad_si_queue_get(void);
/* The queue that read-complete events are passed on to; the rumble calls get it. */
MesgQueue* pad_read_done_queue_get(void);

#ifdef __cplusplus
}
#endif
