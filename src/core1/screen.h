#pragma once
/* The drawing rectangle and the screen size derived from it, which the viewport,
 * the HUD and the frame builders read. 0..292 by 0..216 until changed. Game thread. */
#include <stdint.h>

#define SCREEN_WIDTH 292
#define SCREEN_HEIGHT 216

/* Stores the rectangle (width x1 - x0, height y1 - y0) and writes the next viewport
 * record. */
void screen_set_rect(int16_t x0, int16_t x1, int16_t y0, int16_t y1);
/* The same for the full 292 by 216 screen. */
void screen_reset_rect(void);
void screen_rect_get(int16_t* x0, int16_t* x1, int16_t* y0, int16_t* y1);
int32_t screen_width(void);
int32_t screen_height(void);
