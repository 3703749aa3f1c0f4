// The peak's events on warp triggers: slots 73 and 74 switch the racer that touched
// them into his jump and into his run-out; slots 7 and 8 are map 39's switch events.
#include "core2/zp/zilbery.h"

#include "core2/level/world_actors.h"

void warpevent_world_a(int32_t warpId, NodeProp* trigger, ActorMarker* marker) {
    switch (warpId) {
        case 73:
            tundry_race_trigger_jump(trigger, marker);
            break;
        case 74:
            tundry_race_trigger_finish(trigger, marker);
            break;
        default:
            overlay9_switch_event_warp(warpId, trigger, marker);
            break;
    }
}
