#pragma once
/* Effects the game core starts and stops: the map effect actor and the warp-trigger
 * particle effects. */
#include <stdint.h>
#include <stdbool.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct NodeProp NodeProp;
typedef struct ActorMarker ActorMarker;

/* Queues the spawn of the demo overlay actor when there is none; starts fading it
 * out when there is one. */
void fx_map_actor_spawn(void);
void fx_map_actor_remove(void);
/* The node-prop effect (node_effect_play) of a warp trigger of id 72, chosen by the
 * trigger's selector; the marker is not used. */
void fx_warp_trigger_effect(NodeProp* trigger, ActorMarker* marker);

#ifdef __cplusplus
}
#endif
