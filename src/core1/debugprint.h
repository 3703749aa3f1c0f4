#pragma once
/* A small printer of signed decimal numbers drawn straight into both frame buffers
 * with a 5-row block font, one column of numbers after another: a large first
 * number, then smaller ones below it. The window does not show the frame buffers,
 * so the pixels are seen only by code that reads them. Game thread. */
#include <stdint.h>

/* Starts a new print at (14, 10): value at size 7 in colour 0-7 (green, cyan,
 * yellow, magenta, red, orange, white, red), then a new line. */
void debugprint_number_first(int32_t colour, int32_t value);
/* The next value in the same colour at size 2, then a new line. */
void debugprint_number_next(int32_t value);

/* value at the start of the current line: a minus sign when negative, the digits
 * without leading zeros, and an empty glyph after them. */
void debugprint_number(int32_t colour, int32_t value, int32_t size);
/* Glyph 0-39 (digits, A-Z, dot, colon, minus, empty) at the cursor with a black
 * outline, cells of size by size pixels; advances the cursor. */
void debugprint_digit(int32_t colour, int32_t glyph, int32_t size);
/* Moves down one line of the current size; past y 205 starts a new column. */
void debugprint_newline(void);
/* Fills the part of the rectangle that lies on the screen with the current colour
 * in both frame buffers. */
void debugprint_fill_square(int32_t x, int32_t y, int32_t width, int32_t height);

void debugprint_deactivate(void);
/* Never true on this platform. */
bool debugprint_is_active(void);
