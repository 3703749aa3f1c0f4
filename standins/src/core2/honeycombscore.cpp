/*
 * Gives out a zeroed three-byte save section, while the piece total stays 0 whatever those bytes
 * hold.
 */
#include "core2/honeycombscore.h"

namespace {
// The unnamed namespace keeps this array private to the file, so other score files can use the
// same name without a link clash.
uint8_t sCollected[3];
}

int32_t bonuspiece_total(void) {
    return 0;
}
void bonuspiece_save_section(int32_t* size, uint8_t** data) {
    *size = sizeof(sCollected);
    *data = sCollected;
}
