#pragma once
// The HUD's icons on screen: a sprite frame, or a part of an RGBA 5-5-5-1 image, drawn
// as a textured rectangle centred on a screen point (frame units, y down) at depth
// -10 under the orthographic screen projection, its texture multiplied by the colours
// of its corners.
#include "yarro/Gfx.h"

#include <stdint.h>

struct HudQuadColour {
    uint8_t r, g, b, a;
};

// Corner colours: top-left, top-right, bottom-left, bottom-right.
struct HudQuadCorners {
    HudQuadColour corner[4];
};

// Opaque white at alpha a: the texture's own colours at opacity a / 255.
HudQuadCorners hud_quad_alpha(int32_t alpha);

// The orthographic screen projection and the icons' render state; once before a run
// of quads (a model draw in between needs it again).
void hud_quad_begin(Gfx** gfx, Mtx** mtx);
// Draws frame of sprite as a quad of the frame's size x scale centred at (x, y),
// chunk by chunk where the sprite's texture comes in strips.
void hud_quad_draw(Gfx** gfx, Vtx** vtx, const void* sprite, int32_t frame, float x, float y, float scale,
                   const HudQuadCorners& corners);
// Draws the width x height texels of a 16-bit RGBA image (high byte first) whose rows are imageWidth
// texels long, from column left and row top, as a quad of quadWidth x quadHeight
// centred at (x, y).
void hud_quad_draw_image(Gfx** gfx, Vtx** vtx, const void* image, int32_t imageWidth, int32_t left,
                         int32_t top, int32_t width, int32_t height, float x, float y, float quadWidth,
                         float quadHeight, const HudQuadCorners& corners);
