// Stand-in for the port's answers to the game: no app mode, the default boot sequence,
// the strength without a controller.
#include "port/GameShims.h"

bool Game_HasAppMode(void) {
    return false;
}
int32_t port_getBootSequence(void) {
    return 0;
}
float port_getRumbleStrength(void) {
    return 0.5f;
}
void port_loadItemIconTextures(void) {}
