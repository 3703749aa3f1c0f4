#pragma once
/* The delayed-call queue: runs a callback a number of seconds of game time later,
 * with up to five word arguments or a copied block of data, and the ready-made
 * schedulers of music, sounds, dialogs, camera switches, player locks and flags.
 *
 * Entries are kept sorted by due time; calls with equal due times run in the order
 * they were added. Each call is taken off the queue before it runs, so a callback
 * may add calls, and one that falls due at the current queue time runs in the same
 * update. The queue time stands still while nothing is pending and restarts at 0
 * with the next call added to an empty queue. Entry pointers stay valid only until
 * the queue next changes. Game thread only. */
#include "core1/vec3.h"
#include "core2/gc/dialog.h"

#include <stdint.h>

/* Bytes of data a call can carry. */
#define DELAYCALL_PAYLOAD_SIZE 160

/* The kinds of call: the number of word arguments, or a pointer to the payload. */
enum DelayedCallKind {
    DELAYCALL_KIND_WORDS_0 = 0,
    DELAYCALL_KIND_WORDS_1 = 1,
    DELAYCALL_KIND_WORDS_2 = 2,
    DELAYCALL_KIND_WORDS_3 = 3,
    DELAYCALL_KIND_WORDS_4 = 4,
    DELAYCALL_KIND_WORDS_5 = 5,
    DELAYCALL_KIND_PAYLOAD = 6,
};

/* The stored form of every callback; the kind says which form it is called in. */
typedef void (*DelayedCallFn)(void);
typedef void (*DelayedCallFn1)(uint64_t a);
typedef void (*DelayedCallFn2)(uint64_t a, uint64_t b);
typedef void (*DelayedCallFn3)(uint64_t a, uint64_t b, uint64_t c);
typedef void (*DelayedCallFn4)(uint64_t a, uint64_t b, uint64_t c, uint64_t d);
typedef void (*DelayedCallFn5)(uint64_t a, uint64_t b, uint64_t c, uint64_t d, uint64_t e);
/* Called with the queue's copy of the payload, valid during the call. */
typedef void (*DelayedCallPayloadFn)(void* payload);

typedef struct DelayedCall {
    /* Queue time at which the call is due. */
    float due;
    /* A DelayedCallKind; an entry of a larger kind is dropped without a call. */
    uint8_t kind;
    DelayedCallFn callback;
    uint64_t args[5];
    uint8_t payload[DELAYCALL_PAYLOAD_SIZE];
} DelayedCall;

/* Creates the empty queue (room for 16 calls, queue time 0), dropping one that
 * exists. */
void delaycall_init(void);
/* Frees the queue. */
void delaycall_free(void);
/* The heap-compaction step: the queue never moves. */
void delaycall_relocate(void);

/* Adds a call due delay seconds of queue time from now and answers its entry. Null,
 * with a log line, without a queue, without a callback or when the heap has no
 * room. */
DelayedCall* delaycall_add(float delay, int32_t kind, DelayedCallFn callback, uint64_t a, uint64_t b, uint64_t c,
                           uint64_t d, uint64_t e);
DelayedCall* delay_call(float delay, DelayedCallFn callback);
DelayedCall* delay_call_1(float delay, DelayedCallFn1 callback, uint64_t a);
DelayedCall* delay_call_2(float delay, DelayedCallFn2 callback, uint64_t a, uint64_t b);
DelayedCall* delay_call_3(float delay, DelayedCallFn3 callback, uint64_t a, uint64_t b, uint64_t c);
DelayedCall* delay_call_4(float delay, DelayedCallFn4 callback, uint64_t a, uint64_t b, uint64_t c, uint64_t d);
/* A call with a copy of length bytes of data (none copied when data is null, and
 * the payload's bytes are then unspecified). A length outside 0..160 is refused
 * with a log line: null. */
DelayedCall* delay_call_payload(float delay, DelayedCallPayloadFn callback, const void* data, int32_t length);

/* Once per game-mode update: advances the queue time by the frame time and runs
 * every call that has fallen due. Nothing happens while the queue is empty. */
void delaycall_update(void);
/* Runs every pending call at once, and those they add, until the queue is empty;
 * the queue time stays. */
void delaycall_flush_all(void);
/* Drops every pending call without running it. */
void delaycall_clear(void);
/* The clear of a map change: drops every pending call, but first runs at once the ones
 * that lift a pause-menu block or pop a player lock (delaycall_lifts_lock), so that a
 * scene's lock never outlives its map. */
void delaycall_clear_for_map_change(void);
bool delaycall_queue_empty(void);

/* Ready-made schedulers. */

/* The camera takes the current view and re-enters its active controller. */
DelayedCall* delay_camera_release(float delay);
/* The camera goes back to dynamic mode 2. */
DelayedCall* delay_camera_reset(float delay);
/* The camera switches to static camera setup n. */
DelayedCall* delay_static_camera(float delay, int32_t setup);
/* Music track starts at volume, restarting it when it plays. */
DelayedCall* delay_music_play(float delay, int32_t track, int32_t volume);
DelayedCall* delay_music_stop(float delay, int32_t track);
/* Sound id plays unaffected by water; the pitch keeps three decimals (truncated). */
DelayedCall* delay_sfx_play(float delay, int32_t id, float pitch, int32_t volume);
/* Sound id plays once at a copy of position, unaffected by water. */
DelayedCall* delay_sfx_at(float delay, int32_t id, float pitch, int32_t volume, const Vec3f* position,
                          float nearDistance, float farDistance);
/* Opens dialog textId later; position may be null, and a position of exactly
 * (0, 0, 0) reaches the dialog as none. "VanillaBehavior" 131 (default false, with
 * the text id and the position) is asked at once: a true answer schedules nothing
 * and is returned (1); otherwise 0. */
int32_t delay_dialog_start(float delay, int32_t textId, int32_t flags, const Vec3f* position,
                           struct ActorMarker* speaker, DialogCloseCallback onClose, DialogEventCallback onEvent);
/* Player control modes of delay_player_control. */
enum PlayerControlMode {
    PLAYER_CONTROL_POP_LOCK = 0,
    PLAYER_CONTROL_LOCK_1 = 1,
    PLAYER_CONTROL_LOCK_3 = 2,
    PLAYER_CONTROL_LOCK_2 = 3,
    PLAYER_CONTROL_WARP = 4,
};
/* Mode 0 pops the player's top lock; 1, 2 and 3 push lock kinds 1, 3 and 2; 4
 * performs the pending warp; other modes do nothing. */
DelayedCall* delay_player_control(float delay, int32_t mode);
/* Lifts one pause-menu block (pausemenu_block_adjust with a non-zero argument). */
DelayedCall* delay_pausemenu_unblock(float delay);
/* Whether the call lifts a pause-menu block (delay_pausemenu_unblock, or
 * pausemenu_block_adjust queued with a non-zero word) or pops a player lock
 * (delay_player_control mode 0). */
bool delaycall_lifts_lock(const DelayedCall* call);
/* Sets flag n of the current map's flag word. */
DelayedCall* delay_map_flag_set(float delay, int32_t n);
/* Spawns the actor of that id with the spawn argument at a copy of position (the
 * origin when null), through the map's spawnable kinds. "VanillaBehavior" 46
 * (default false, with the actor id and the position) is asked at once: a true
 * answer schedules nothing (null). */
DelayedCall* delay_actor_spawn(float delay, int32_t actorId, int32_t argument, const Vec3f* position);
/* Spawns collectible piece n at a copy of position. */
DelayedCall* delay_piece_spawn(float delay, int32_t piece, const Vec3f* position);
