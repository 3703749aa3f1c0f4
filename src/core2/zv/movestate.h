#pragma once
/* The player's movement-state machine: one state at a time, each a set of up to four
 * handlers (enter, update, exit, interrupt) kept in a table of 166 slots indexed by
 * state id and filled from the static descriptor table at player set-up. Outside code
 * never sets the state directly; it sends an interrupt and tests the answer for
 * MOVESTATE_HANDLED. Game thread. */
#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t MoveStateId;
typedef int32_t PlayerInterruptId;
typedef void (*MoveStateHandler)(void);

/* One state's handlers; an id of 0 ends the descriptor table. */
typedef struct MoveStateDescriptor {
    MoveStateId id;
    MoveStateHandler enter;
    MoveStateHandler update;
    MoveStateHandler exit;
    MoveStateHandler interrupt;
} MoveStateDescriptor;

#define MOVESTATE_SLOT_COUNT 166

/* Interrupt answers. */
enum {
    MOVESTATE_NO_HANDLER = 0,
    MOVESTATE_REFUSED = 1,
    MOVESTATE_HANDLED = 2,
};

/* The state entered at map exit: it has no handlers. */
#define MOVESTATE_INERT 90

/* The descriptor table, ended by an entry with id 0. */
extern const MoveStateDescriptor kMoveStateDescriptors[];

/* Switches to the state: the current state's exit (next = s), then s's enter
 * (previous = the old state). 0 keeps the current state. */
void movestate_set(MoveStateId state);
/* Runs the current state's update handler. */
void movestate_update(void);
/* Delivers interrupt kind to the current state; answers its result, 0 when the state
 * has no interrupt handler or the handler set none. */
int32_t movestate_interrupt(PlayerInterruptId kind);
MoveStateId movestate_current(void);
MoveStateId movestate_previous(void);
/* Non-zero only while a switch runs the old state's exit handler. */
MoveStateId movestate_next(void);
/* The kind being delivered, inside an interrupt handler. */
PlayerInterruptId movestate_interrupt_id(void);
void movestate_interrupt_result_set(int32_t result);

/* Every slot emptied. */
void movestate_table_clear(void);
/* Each descriptor's handlers stored at its id's slot. */
void movestate_table_load(void);
/* Current, previous and next := 0. */
void movestate_reset(void);

/* Slot accessors; ids outside 0 to 165 answer none and store nothing. */
MoveStateHandler movestate_enter_fn(MoveStateId state);
MoveStateHandler movestate_update_fn(MoveStateId state);
MoveStateHandler movestate_exit_fn(MoveStateId state);
MoveStateHandler movestate_interrupt_fn(MoveStateId state);
void movestate_enter_fn_set(MoveStateId state, MoveStateHandler fn);
void movestate_update_fn_set(MoveStateId state, MoveStateHandler fn);
void movestate_exit_fn_set(MoveStateId state, MoveStateHandler fn);
void movestate_interrupt_fn_set(MoveStateId state, MoveStateHandler fn);

/* The transformation id: 1 normal, 2 ant, 3 pumpkin, 4 walrus, 5 crocodile, 6 bee,
 * 7 the special variant of the normal form. Setting it raises
 * "OnPlayerTransformChange", also when it does not change. */
int32_t player_transform_get(void);
void player_transform_set(int32_t id);

/* State 6, landing: the handlers and the landing-window flag (set on the frames of the
 * landing animation where a landing still hurts what is under the player). */
void landing_enter(void);
void landing_update(void);
void landing_exit(void);
bool landing_window_get(void);

/* The exit step the crocodile-form states share: hurt immunity, gravity, marker and
 * eyelids back; leaving the form also gives back the normal stick, appearance, flags
 * and probe size. */
void croc_form_exit_common(void);

/* The values carried from one map to the next: the long-leg (A) and trot (B) timers'
 * remaining seconds and the left-in-trot flag. */
void player_stored_state_reset(void);
float player_saved_timer_a_get(void);
void player_saved_timer_a_set(float seconds);
float player_saved_timer_b_get(void);
void player_saved_timer_b_set(float seconds);
int32_t player_saved_flag_get(void);
void player_saved_flag_set(int32_t flag);
void player_stored_state_noop(void);

#ifdef __cplusplus
}
#endif
