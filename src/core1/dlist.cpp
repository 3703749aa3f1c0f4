/*
 * Appends fixed runs of commands to the frame's display list. Each builder except dlist_end first
 * reserves room for its full command count, writes through a local cursor and stores that cursor
 * back last, so a refusal leaves the caller's cursor unmoved. Opening a frame runs the depth clear
 * and depth image builders inside its own, larger reservation. dlist_end comes last and may
 * overwrite earlier commands to make room.
 */
#include "core1/dlist.h"

#include "core1/framebuffer.h"
#include "core1/gfxbuf.h"
#include "core1/rgba5551.h"
#include "core1/screen.h"
#include "core1/vimgr.h"
#include "core1/zbuffer.h"
#include "core2/gc/framebuffer_grab.h"
#include "core2/state/gameloop.h"
#include "core2/map/gsworld.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/ResourceHelpers.h"

namespace {

constexpr int32_t kBehaviourGrabbedFrameOpening = 60;

/* Geometry-mode bits cleared at the start of a frame: depth, shade, smooth shading,
 * culling, fog, lighting, texture generation and level of detail. */
constexpr uint32_t kFrameGeometryModeOff = 0x1F3205;
/* The farthest depth value in both halves of the fill colour. */
constexpr uint32_t kDepthClearColour = 0xFFFCFFFC;
/* Cycle type field (shift 20, 2 bits) set to fill. */
constexpr uint32_t kCycleFill = 0x300000;

constexpr int32_t kDepthClearCommands = 8;
constexpr int32_t kDepthImageCommands = 2;
// The longest opening: 8 + 8 + 1 + 7 + 2 = 26 commands. It must grow with any command added to
// dlist_begin_frame, or the opening could run past the room it reserved.
constexpr int32_t kFrameOpeningCommands = 8 + kDepthClearCommands + 1 + 7 + kDepthImageCommands;
constexpr int32_t kFillRectCommands = 6;

bool depth_clear_skipped(void) {
    return zbuffer_get() == nullptr || (gameloop_mode_get() == GAME_MODE_PAUSE && !gsworld_draw_enabled());
}

// Unlike the clear, this ignores whether the world is drawn: in pause with the world drawn, depth
// is cleared but no depth image is set.
bool depth_image_skipped(void) {
    return zbuffer_get() == nullptr || gameloop_mode_get() == GAME_MODE_PAUSE;
}

/* RGBA 5551 with alpha set, repeated in both halves. */
uint32_t fill_colour(int32_t r, int32_t g, int32_t b) {
    // The fill colour register holds two 16-bit pixels, so a pixel of 0xF801 becomes 0xF801F801.
    uint32_t c = rgba5551_opaque(r, g, b);
    return c << 16 | c;
}

} // namespace

void dlist_begin_frame(Gfx** gfx, const void* colourImage) {
    if (!gfxbuf_gfx_reserve(*gfx, kFrameOpeningCommands)) {
        return;
    }
    int16_t x0, x1, y0, y1;
    screen_rect_get(&x0, &x1, &y0, &y1);
    Gfx* g = *gfx;
    port_gfxSegment(g++, 0, nullptr);
    GfxSetOtherModeL(g++, 3, 29, 0);
    GfxClearGeometryMode(g++, kFrameGeometryModeOff);
    GfxPipeSync(g++);
    GfxSetOtherModeH(g++, 23, 1, 0);
    GfxSetOtherModeL(g++, 0, 2, 0);
    GfxSetOtherModeH(g++, 6, 2, 0);
    // Set before the depth clear, so the clear's fill is clipped to the drawing rectangle too.
    GfxSetScissor(g++, x0, y0, x1, y1);
    dlist_clear_zbuffer_rect(&g, 0, 0, screen_width(), screen_height(), colourImage);
    // Needed even after the clear, which writes no colour image when it is skipped.
    GfxSetColorImage(g++, screen_width(), colourImage);
    // Back to one-cycle mode, since the depth clear leaves the cycle type at fill.
    GfxSetOtherModeH(g++, 20, 2, 0);
    GfxSetOtherModeH(g++, 9, 3, 0xC00);
    GfxSetOtherModeH(g++, 17, 2, 0);
    GfxSetOtherModeH(g++, 12, 2, 0x2000);
    GfxSetOtherModeH(g++, 16, 1, 0);
    GfxSetOtherModeH(g++, 14, 2, 0);
    GfxSetOtherModeH(g++, 19, 1, 0x80000);
    dlist_set_zimage(&g);
    *gfx = g;
}

void dlist_begin_frame_for_buffer(Gfx** gfx, int32_t index) {
    int32_t mode = gameloop_mode_get();
    if (mode == GAME_MODE_BONUS_DEMO || mode == GAME_MODE_INTRO) {
        PortEnhancements_VanillaBehavior(kBehaviourGrabbedFrameOpening, true, gfx);
        framebuffer_grab_viewport();
        dlist_begin_frame(gfx, framebuffer_grab_get());
        return;
    }
    // Must precede the opening, which reads the drawing rectangle for its scissor.
    screen_reset_rect();
    dlist_begin_frame(gfx, framebuffer_pixels(index));
}

void dlist_clear_zbuffer(Gfx** gfx) {
    dlist_clear_zbuffer_rect(gfx, 0, 0, screen_width(), screen_height(), framebuffer_pixels(vimgr_fb_index()));
}

void dlist_clear_zbuffer_rect(Gfx** gfx, int32_t x, int32_t y, int32_t w, int32_t h, const void* colourImage) {
    if (depth_clear_skipped() || !gfxbuf_gfx_reserve(*gfx, kDepthClearCommands)) {
        return;
    }
    Gfx* g = *gfx;
    GfxPipeSync(g++);
    // The depth buffer is bound as the colour image, so that a plain rectangle fill can write it.
    GfxSetColorImage(g++, screen_width(), zbuffer_get());
    GfxSetOtherModeH(g++, 20, 2, kCycleFill);
    GfxSetOtherModeL(g++, 3, 29, 0);
    GfxSetFillColor(g++, kDepthClearColour);
    // Fill mode includes the right and bottom edges: x = 10 and w = 20 fill columns 10 to 29.
    GfxFillRect(g++, x, y, x + w - 1, y + h - 1);
    GfxPipeSync(g++);
    GfxSetColorImage(g++, screen_width(), colourImage);
    *gfx = g;
}

void dlist_set_zimage(Gfx** gfx) {
    if (depth_image_skipped() || !gfxbuf_gfx_reserve(*gfx, kDepthImageCommands)) {
        return;
    }
    Gfx* g = *gfx;
    GfxPipeSync(g++);
    GfxSetDepthImage(g++, zbuffer_get());
    *gfx = g;
}

void dlist_fill_rect_color(Gfx** gfx, int32_t x, int32_t y, int32_t w, int32_t h, int32_t r, int32_t g, int32_t b) {
    if (!gfxbuf_gfx_reserve(*gfx, kFillRectCommands)) {
        return;
    }
    Gfx* cmd = *gfx;
    GfxPipeSync(cmd++);
    GfxSetOtherModeH(cmd++, 23, 1, 0);
    // The cycle type stays at fill afterwards; later drawing has to set its own.
    GfxSetOtherModeH(cmd++, 20, 2, kCycleFill);
    GfxSetFillColor(cmd++, fill_colour(r, g, b));
    GfxSetOtherModeL(cmd++, 3, 29, 0);
    GfxFillRect(cmd++, x, y, x + w - 1, y + h - 1);
    *gfx = cmd;
}

void dlist_end(Gfx** gfx) {
    Gfx* cmd = *gfx;
    Gfx* limit = gfxbuf_gfx_limit(cmd);
    if (limit != nullptr && limit - cmd < GFXBUF_CLOSING_COMMANDS) {
        // Reserving nothing still counts the two closing commands, so this call only logs the
        // overflow.
        gfxbuf_gfx_reserve(cmd, 0);
        // With 11099 of 11100 commands used, the cursor goes back to 11098 and the last command
        // written is replaced.
        cmd = limit - GFXBUF_CLOSING_COMMANDS;
    }
    GfxFullSync(cmd++);
    GfxEndList(cmd++);
    *gfx = cmd;
}
