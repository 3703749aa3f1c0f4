#pragma once
/* The scene actors of the cutscene maps, which keep the final battle's names: the
 * sparkling and timed effects and the sound-cue actor, and the music actor that two
 * trigger zones switch on and off (filed on every map as kind 412). The
 * music zone's handlers sit in the warp-trigger table as slots 54 and 55
 * (warpevent_final_battle, core2/level/world_actors.h). Game thread. */
#include "core2/actor/actor.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Second update of the sparkling effect (actor 833). */
void fight_sparkle_actor_update(ActorRecord* actor);
/* Update of the sound-cue actor (actor 387): its yaw (0 to 5) picks a list of sounds,
 * one played at each sequence marker 106 of the main music until the list ends. A yaw
 * that picks no list plays nothing. */
void fight_sound_cue_update(ActorRecord* actor);
/* The timed effect (actor 834): waits its yaw x 0.25 seconds, plays its animation
 * once while it sparks, and leaves. */
void fight_timed_effect_update(ActorRecord* actor);
void fight_timed_effect_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);

/* The music actor: entering the zone queues its spawn (one at a time), which fades the
 * main music and starts track 172; leaving fades track 172 and the actor out. Its
 * free callback stops track 172. */
void fight_music_zone_enter(void);
void fight_music_zone_leave(void);
void fight_spawn_music_actor(void);
void fight_music_actor_update(ActorRecord* actor);
void fight_music_actor_freed(ActorRecord* actor);

#ifdef __cplusplus
}
#endif
