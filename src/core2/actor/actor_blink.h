#pragma once
/* Eyelid blinking of a few characters: two eyelid values (0 open, 1 closed) ramp
 * toward targets that a blink script sets over time; at draw time they choose the
 * eyelid frames of two model selector slots. Cutscenes switch speed and pattern
 * through map events. Game thread. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ActorRecord ActorRecord;

/* Blink modes (bits 26-27 of the actor's fade word). */
enum {
    ACTOR_BLINK_NONE = 0,
    ACTOR_BLINK_HELD = 1,
    /* Script A, looping. */
    ACTOR_BLINK_LOOP = 2,
    /* Script B: one blink, then ACTOR_BLINK_HELD. */
    ACTOR_BLINK_ONCE = 3,
};

void actor_blink_init(ActorRecord* actor);
/* Per frame: the eyelid ramps and the running script. */
void actor_blink_update(ActorRecord* actor);
/* Sets the actor's two eyelid selector slots from its eyelid values. */
void actor_blink_frame_select(ActorRecord* actor);
/* Target of eyelid channel (0 or 1), reached over the speed class's ramp time. */
void actor_blink_target_set(ActorRecord* actor, int32_t channel, float target);
void actor_blink_target_set_by_id(int32_t actorId, int32_t channel, float target);
/* Mode, restarting its script. */
void actor_blink_mode_set(ActorRecord* actor, int32_t mode);
int32_t actor_blink_mode_get(const ActorRecord* actor);
/* On the first live actor of the id: both eyelids closed, open or half. */
void actor_blink_close_by_id(int32_t actorId);
void actor_blink_open_by_id(int32_t actorId);
void actor_blink_half_by_id(int32_t actorId);
void actor_blink_loop_by_id(int32_t actorId);
/* Per world frame: runs and clears the map events 13 to 31 of the map's flag word. */
void actor_blink_map_events(void);

#ifdef __cplusplus
}
#endif
