// Stand-in for the markers' collision radii: no marker has a radius yet.
#include "core2/markers.h"

int32_t marker_radius_get(ActorMarker*) {
    return 0;
}
