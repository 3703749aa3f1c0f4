// Stand-in for the game loop: no game mode.
#include "core2/gameloop.h"

int32_t gameloop_mode_get(void) {
    return 0;
}
