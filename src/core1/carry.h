#pragma once
/* The actor the player carries. A carry lasts only while the carrying movement
 * state calls carry_actor_set every frame: the frame update after a frame without
 * that call forgets the actor. Game thread. */

struct ActorMarker;

/* Carries the marker's actor from now on and places it at the carry point. */
void carry_actor_set(struct ActorMarker* marker);
/* The carried actor's marker; null when none. */
struct ActorMarker* carry_actor_get(void);
/* Forgets the carried actor. */
void carry_clear(void);
/* Player set-up: forgets the carried actor and the frame's carry. */
void carry_reset(void);
/* Puts an actor marked for carrying at the player's carry point, facing the
 * player's yaw. */
void carry_place_actor(void);
/* Per frame, from the player update: places the actor when it was carried this
 * frame, else forgets it. */
void carry_frame_update(void);
