/*
 * Holds the screen rectangle with its width and height, at first the full screen; screen_set_rect
 * alone changes them and then updates the viewport.
 */
#include "core1/screen.h"

#include "core1/viewport.h"

namespace {

int16_t sX0 = 0;
int16_t sX1 = SCREEN_WIDTH;
int16_t sY0 = 0;
int16_t sY1 = SCREEN_HEIGHT;
int32_t sWidth = SCREEN_WIDTH;
int32_t sHeight = SCREEN_HEIGHT;

} // namespace

void screen_set_rect(int16_t x0, int16_t x1, int16_t y0, int16_t y1) {
    sX0 = x0;
    sX1 = x1;
    sY0 = y0;
    sY1 = y1;
    sWidth = x1 - x0;
    sHeight = y1 - y0;
    // Comes last, so that edges and size are already the new ones when the viewport is updated.
    viewport_vp_update();
}

void screen_reset_rect(void) {
    screen_set_rect(0, SCREEN_WIDTH, 0, SCREEN_HEIGHT);
}

void screen_rect_get(int16_t* x0, int16_t* x1, int16_t* y0, int16_t* y1) {
    *x0 = sX0;
    *x1 = sX1;
    *y0 = sY0;
    *y1 = sY1;
}

int32_t screen_width(void) {
    return sWidth;
}

int32_t screen_height(void) {
    return sHeight;
}
