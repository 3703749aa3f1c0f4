#pragma once
/* The cutscene maps' timed actors: one waits a quarter second per degree of its spawn
 * yaw, then plays its animation once and leaves at its end. Its first emitter slot
 * holds a kept particle emitter of its own, made at its first update and freed with
 * its marker. Game thread. */
#include "core2/actor/actor.h"
#include "core2/fx/particle.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The state in which the animation plays. */
#define TIMED_PLAY_PLAYING 2

/* One update; emitter_new makes the actor's emitter (it may answer null). */
void timed_play_update(ActorRecord* actor, ParticleEmitter* (*emitter_new)(void));
/* The actor's emitter while it plays and is seen; null otherwise. */
ParticleEmitter* timed_play_sparking_emitter(ActorMarker* marker);

#ifdef __cplusplus
}
#endif
