#pragma once
/* World reset and the current level. */
#include <stdint.h>

/* The LevelId of the world being played (0 to 13; 0 is no level, 6 the hub). */
int32_t map_current_level(void);

typedef struct NodeProp NodeProp;
typedef struct ActorMarker ActorMarker;
/* Runs the warp-table handler of a trigger node the marker stands in. */
void warp_dispatch_trigger(NodeProp* trigger, ActorMarker* marker);
/* Whether the last world reset moved from the hub into another level. */
bool world_reset_entered_from_hub(void);
