/*
 * Provides a zeroed 13-byte save section; the per-level count is 0 and does not consult it.
 */
#include "core2/plinketscore.h"

namespace {
uint8_t sCollected[13];
}

int32_t puzzlepiece_level_count(int32_t level) {
    return 0;
}
void puzzlepiece_save_section(int32_t* size, uint8_t** data) {
    *size = sizeof(sCollected);
    *data = sCollected;
}
