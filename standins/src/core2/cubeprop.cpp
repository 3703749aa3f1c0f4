// Stand-in for the prop overlap search: nothing overlaps.
#include "core2/cubeprop.h"

Prop* cube_prop_overlap_next(Cube*, ActorMarker*, int32_t, int32_t, int32_t*) {
    return nullptr;
}
