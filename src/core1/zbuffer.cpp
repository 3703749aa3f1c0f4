/*
 * Hands out a 64-byte-aligned address in a static buffer, or null while a flag is off.
 */
#include "core1/zbuffer.h"

#include <stdint.h>

namespace {

uint8_t sDepthBuffer[126144];
bool sEnabled = true;

} // namespace

void zbuffer_enable(bool on) {
    sEnabled = on;
}

void* zbuffer_get(void) {
    if (!sEnabled) {
        return nullptr;
    }
    uintptr_t start = reinterpret_cast<uintptr_t>(sDepthBuffer);
    // The outer modulo keeps an aligned start at offset 0; a start 16 bytes past a boundary moves
    // on by 48.
    return sDepthBuffer + ((64 - start % 64) % 64);
}
