// Stand-in for the game loop: no game mode.
#include "core2/gameloop.h"

int32_t gameloop_mode_get(void) {
    return 0;
}

bool gameloop_mode_is_special(void) {
    return false;
}
