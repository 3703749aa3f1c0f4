#pragma once
/* Colours as the settings and the game pass them by value. */
#include <stdint.h>

typedef struct ColorRGBA {
    uint8_t r, g, b, a;
} ColorRGBA;

typedef struct ColorRGB {
    uint8_t r, g, b;
} ColorRGB;
