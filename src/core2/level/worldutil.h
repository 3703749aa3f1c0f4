#pragma once
/* Small operations the world actors and the world loop share: the HUD countdown, a
 * looping sound source on an actor, visibility that follows a flag, the level-visited
 * flags. Game thread; nothing here owns memory. */
#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ActorRecord ActorRecord;
typedef struct ActorMarker ActorMarker;
struct Gfx;
struct Mtx;
struct Vtx;

/* A flag word: bit 23 (0x800000) a progress flag, bit 22 (0x400000) a global flag,
 * neither a flag of the current map. */
#define FLAG_WORD_PROGRESS 0x800000
#define FLAG_WORD_GLOBAL 0x400000

/* Sets the countdown timer (game-state item 0, in frames) to seconds x 60 - 1. */
void hud_timer_set_seconds(int32_t seconds);
/* When the actor exists and has no sound source: a looping source of sound at pitch,
 * volumes 32000, held indefinitely, kept in the actor's sound-source byte. */
void sfx_source_attach(ActorRecord* actor, int32_t sound, float pitch);
/* Stops the actor's sound source, if any, and forgets it. */
void sfx_source_detach(ActorRecord* actor);
/* The flag shows the actor in stateShown and hides it in stateHidden (each entered
 * from phase 0, played once); sets the marker's prop flag 0x1000. */
void actor_visibility_from_flag_pair(ActorRecord* actor, int32_t flagWord, int32_t stateShown, int32_t stateHidden);
/* The same with states 2 (shown) and 3 (hidden). */
void actor_visibility_from_flag(ActorRecord* actor, int32_t flagWord);
/* A set trigger progress flag sets the flag word's flag; flag and trigger set on an
 * actor without animation enter state 8; then as actor_visibility_from_flag. */
void actor_visibility_from_flags(ActorRecord* actor, int32_t flagWord, int32_t triggerFlag);
/* The visited flag of a level's entry map: set at map load, read by map (false for a
 * map that is no level's entry). */
bool level_visit_flag_get(int32_t map);
/* The sparking actor (id 488): state 1 waits yaw x 0.25 s, state 2 plays its
 * animation once and sheds sparks from model nodes 5 to 14 while seen on screen, then
 * the actor leaves. Its emitter (the actor's first) is freed with it. */
void spark_actor_update(ActorRecord* actor);
void spark_actor_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);

#ifdef __cplusplus
}
#endif
