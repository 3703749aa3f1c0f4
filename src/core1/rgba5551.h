#pragma once
/* Colours as the console's 16-bit RGBA 5551 pixels. */
#include <stdint.h>

/* Red, green and blue (0 to 255) kept to five bits each, with the alpha bit set. */
static inline uint16_t rgba5551_opaque(int32_t r, int32_t g, int32_t b) {
    return (uint16_t)(((uint32_t)(r >> 3) & 0x1F) << 11 | ((uint32_t)(g >> 3) & 0x1F) << 6 |
                      ((uint32_t)(b >> 3) & 0x1F) << 1 | 1);
}
