#pragma once
/* The creature heads display (counter 18, a bit mask of five collected creatures):
 * five heads in five colours made at start from one head image. Game thread. */
#include <stdint.h>

#define WIMBIT_HEADS 5
#define WIMBIT_HEAD_WIDTH 16
#define WIMBIT_HEAD_ROWS 13

/* A 16-bit RGBA 5-5-5-1 pixel of the head image in head's colours. */
uint16_t hud_wimbit_recolour(int32_t head, uint16_t pixel);
/* Pixel (x, y) of the source head image. */
uint16_t hud_wimbit_source_pixel(int32_t x, int32_t y);
/* Pixel (x, y) of head's recoloured image, as the texture holds it (high byte first),
 * read back into a value. */
uint16_t hud_wimbit_head_pixel(int32_t head, int32_t x, int32_t y);
