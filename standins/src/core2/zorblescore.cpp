/*
 * Exposes a static 16-byte array as the save section, which callers read and write in place.
 */
#include "core2/zorblescore.h"

namespace {
uint8_t sCollected[16];
}

void tokenscore_save_section(int32_t* size, uint8_t** data) {
    *size = sizeof(sCollected);
    *data = sCollected;
}
void tokenscore_clear(void) {}
