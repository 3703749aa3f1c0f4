// Stand-in for the world: nothing is drawn.
#include "core2/map/gsworld.h"

bool gsworld_draw_enabled(void) {
    return false;
}
