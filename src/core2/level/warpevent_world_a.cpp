// The first world group's events on warp triggers: the valley statue's two egg targets
// (7 and 8) and the peak race's jump and finish triggers (73 and 74).
#include "core2/level/world_actors.h"
#include "core2/qv/desert.h"

void warpevent_world_a(int32_t warpId, NodeProp* trigger, ActorMarker* marker) {
    switch (warpId) {
        case 7:
            overlay4_egg_target_a(trigger, marker);
            break;
        case 8:
            overlay4_egg_target_b(trigger, marker);
            break;
        case 73:
            tundry_race_trigger_jump(trigger, marker);
            break;
        case 74:
            tundry_race_trigger_finish(trigger, marker);
            break;
        default:
            break;
    }
}
