#pragma once
/* The sound emitter actor (actor 651): plays its kind's looping sound while the player
 * is within its hearing distance. Game thread. */
#include "core2/actor/actor.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Queues the spawn of an emitter at the record's position (whole units) with yaw. */
void sfx_emitter_spawn_queued(const ActorRecord* record, int32_t yaw);
/* The actor's update: its sound on within the far distance, off beyond it plus 100. */
void sfx_emitter_update(ActorRecord* actor);
/* 1 listening, 2 sounding (a fresh slot, fading in when the kind says so). */
void sfx_emitter_set_state(ActorRecord* actor, int32_t state);
/* The kind's fixed volume, scaled by the fade while it runs. */
void sfx_emitter_apply_volume(ActorRecord* actor);
/* The marker's free callback: releases the sound. */
void sfx_emitter_on_free(ActorRecord* actor);

#ifdef __cplusplus
}
#endif
