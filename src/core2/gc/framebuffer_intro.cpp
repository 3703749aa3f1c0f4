// The screen between games (core state 4): a picture fades in, waits for a button or
// 15 seconds, then spins, shrinks and flies off as a grid of tiles cut from a copy of
// the frame, after which the core moves on.
#include "core1/dlist.h"
#include "core1/framebuffer.h"
#include "core1/gfxbuf.h"
#include "core1/graphics_thread.h"
#include "core1/heap.h"
#include "core1/init.h"
#include "core1/joy.h"
#include "core1/music.h"
#include "core1/screen.h"
#include "core1/viewport.h"
#include "core1/vimgr.h"
#include "core2/actor/actors.h"
#include "core2/gc/framebuffer_grab.h"
#include "core2/state/frametime.h"
#include "core2/state/gamestate.h"
#include "core2/gc/fileselect.h"
#include "port/Game.h"
#include "port/Interpolation/FrameInterpolation.h"
#include "port/ResourceHelpers.h"
#include "port/RetiredTextures.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

// Each frame runs in two halves: Step advances a small state machine held in sIntro, and
// framebuffer_render_bound_step turns the resulting state into a display list, submits it and
// swaps the buffers. Entering the warp copies the current frame buffer into the effect; from then
// on a step rebuilds the tiles' corners from a progress between 0 and 1, and the draw turns those
// corners into textured triangles. An effect therefore has to be started and then given a progress
// before its callback shows a picture. framebuffer_effect_free puts sIntro back to its first
// values, so the screen can run again.
struct WarpEffect {
    // Three 16-bit coordinates for each corner of each triangle.
    int16_t* coords;
    // The address the heap returned, kept apart because copy may lie up to 15 bytes further on and
    // heap_free needs the block's own start.
    void* copyBlock;
    uint16_t* copy;
    bool drawnOnce;
    // Null until a progress has been applied; framebuffer_effect_call draws nothing while it is.
    void (*draw)(WarpEffect* effect, Gfx** gfx, Mtx** mtx, Vtx** vtx);
};

namespace {

// framebuffer_intro_step answers these numbers to its caller, so they must not be renumbered. They
// do not follow the running order, which is 0, 3, 1, 2.
enum IntroState {
    kFadeIn = 0,
    kWarping = 1,
    kDone = 2,
    kWaiting = 3,
};

constexpr int32_t kColumns = 9;
constexpr int32_t kRows = 6;
// 9 by 6 tiles of two triangles make 108; at nine coordinates a triangle the effect stores 972
// values.
constexpr int32_t kTriangles = kColumns * kRows * 2;
constexpr int32_t kCoordsPerTriangle = 9;
constexpr int32_t kTrianglesPerLoad = 5;
constexpr int32_t kTileSize = 32;
constexpr float kPi = 3.14159265358979f;

constexpr float kCycleSeconds = 0.8333333f;
constexpr float kWaitSeconds = 15.0f;
constexpr float kFirstStep = 0.01f;
constexpr float kLongestStep = 0.05f;
constexpr float kProgressStep = 0.01f;
constexpr int32_t kFadeStep = 16;
constexpr int32_t kFadeStart = 255;
constexpr int32_t kTitleTrack = 49;
constexpr int32_t kCoreStopped = 1;
constexpr int32_t kRetracesAfter = 2;

// Corners (column offset, row offset) and texture coordinates of a tile's two triangles.
constexpr int32_t kCorners[2][3][2] = { { { 0, 0 }, { 1, 0 }, { 0, 1 } }, { { 1, 0 }, { 1, 1 }, { 0, 1 } } };
// Indexed in step with kCorners, triangle first and corner second: corner 1 of triangle 0 is
// offset (1, 0) and takes (2112, 96). Reordering one table without the others would twist the
// picture.
constexpr int16_t kS[2][3] = { { 96, 2112, 96 }, { 2112, 2112, 96 } };
constexpr int16_t kT[2][3] = { { 96, 96, 2144 }, { 96, 2144, 2144 } };

// Sent once ahead of all tiles. The frame's list holds only this table's address, so it has to
// outlive the frame, which static storage ensures.
constexpr Gfx kEffectList[] = {
    { 0xE7000000, 0 }, { 0xB6000000, 0x001F3205 }, { 0xB7000000, 0x00080204 }, { 0xBB000001, 0x80008000 },
    { 0xBA001402, 0 }, { 0xFC127E24, 0xFFFFF9FC }, { 0xB900031D, 0x0F0A4000 }, { 0xB8000000, 0 },
};

struct IntroScreen {
    int32_t state;
    int32_t fade;
    float time;
    float cycle;
    float progress;
    // The picture shown under the fade; none draws only the fade.
    const void* background;
    WarpEffect* effect;
};

IntroScreen sIntro = { kFadeIn, kFadeStart, 0.0f, 0.0f, 0.0f, nullptr, nullptr };

// The second word is 64 bits wide because it may carry a pointer as well as plain command bits.
void Emit(Gfx** gfx, uint32_t w0, uint64_t w1) {
    GfxWrite((*gfx)++, w0, w1);
}

// Packs three vertex indexes, each doubled, into one byte apiece: (3, 4, 5) becomes 0x0006080A.
uint32_t TriangleWord(int32_t a, int32_t b, int32_t c) {
    return static_cast<uint32_t>(a * 2) << 16 | static_cast<uint32_t>(b * 2) << 8 | static_cast<uint32_t>(c * 2);
}

// A button of controller 0 pressed this frame: A, B, the camera buttons or START.
bool AnyPressed() {
    int32_t face[6] = {};
    pad_face_buttons_get(0, face);
    return std::any_of(std::begin(face), std::end(face), [](int32_t frames) { return frames == 1; }) ||
           pad_start_frames(0) == 1;
}

// Copies the frame before any warped tile is drawn, so the tiles show the picture as it stood when
// the wait ended.
void StartWarp() {
    sIntro.state = kWarping;
    sIntro.progress = 0.0f;
    if (music_track_is_playing(kTitleTrack)) {
        music_track_fade_to(kTitleTrack, 0, 200);
    }
    framebuffer_effect_start(sIntro.effect, vimgr_fb_index());
}

// One step of the screen; false when this frame draws nothing.
bool Step() {
    // Made on the first step, and tried again on later steps if memory was short. The effect calls
    // used by this screen accept null, so the states still run to their end without it.
    if (sIntro.effect == nullptr) {
        sIntro.effect = framebuffer_effect_new();
    }
    // The very first step has no earlier frame to measure against and takes a fixed 0.01 s. Later
    // ones are capped, so a stall of two seconds is passed on as 0.05 s and cannot use up the
    // wait.
    frametime_set_step(sIntro.time == 0.0f ? kFirstStep : std::min(frametime_measure(), kLongestStep));
    const float dt = frametime_delta();
    sIntro.time += dt;
    sIntro.cycle = std::fmod(sIntro.cycle + dt, kCycleSeconds);
    switch (sIntro.state) {
        case kFadeIn:
            // The fade goes by steps, not by time: 255 falls by 16 to 15 in fifteen steps, and the
            // sixteenth, finding less than 17 left, switches to waiting instead of going below
            // zero.
            if (sIntro.fade - (kFadeStep + 1) < 0) {
                sIntro.state = kWaiting;
                sIntro.fade = 0;
                sIntro.cycle = 0.0f;
            } else {
                sIntro.fade -= kFadeStep;
            }
            break;
        case kWaiting:
            // The time was not restarted when the fade ended, so the 15 seconds count from the
            // screen's first step.
            if (sIntro.time > kWaitSeconds || AnyPressed()) {
                StartWarp();
            }
            break;
        case kWarping:
            // A fixed amount per step, so the warp takes about a hundred steps whatever the frame
            // rate.
            sIntro.progress += kProgressStep;
            if (sIntro.progress >= 1.0f) {
                // Asked for once: the state becomes done in the same step, and later steps fall
                // through to the default case.
                game_state_request(kCoreStopped);
                sIntro.state = kDone;
                return false;
            }
            break;
        default:
            break;
    }
    music_update();
    if (sIntro.state == kFadeIn) {
        screenfade_alpha_set(sIntro.fade);
    } else if (sIntro.state == kWarping) {
        // Also reached in the step that starts the warp, with progress 0. That gives the effect
        // its corners and its draw callback before the first warped frame is drawn.
        framebuffer_effect_progress(sIntro.effect, sIntro.progress);
    }
    return true;
}

// The copy of the frame is the tiles' texture: display lists already sent may still
// name it, so it is freed once the frames in flight have been shown.
void RetireCopy(WarpEffect* effect) {
    if (effect->copyBlock != nullptr) {
        // The shared pointer takes ownership with heap_free as its deleter. Clearing both fields
        // afterwards makes a second call harmless, as when a start is followed by a destroy.
        RetiredTextures_Keep(std::shared_ptr<const void>(effect->copyBlock, heap_free), effect->copy);
    }
    effect->copyBlock = nullptr;
    effect->copy = nullptr;
}

} // namespace

// The step that ends the warp draws nothing. If frames still come before the core changes state,
// they are drawn as plain black.
void framebuffer_fade_frame(void) {
    if (Step()) {
        framebuffer_render_bound_step();
    }
}

int32_t framebuffer_intro_step(void) {
    Step();
    return sIntro.state;
}

void framebuffer_render_bound_step(void) {
    if ((sIntro.state == kFadeIn || sIntro.state == kWaiting) && sIntro.background != nullptr) {
        framebuffer_set_target(vimgr_fb_index_other());
        framebuffer_blit_image(0, 0, sIntro.background, 0, false);
    }
    Gfx* gfx;
    Mtx* mtx;
    Vtx* vtx;
    gfxbuf_swap(&gfx, &mtx, &vtx);
    // The starting positions are kept because the calls below advance all three pointers; the
    // overflow check and the submission both need where the buffers began.
    Gfx* const gfxStart = gfx;
    Mtx* const mtxStart = mtx;
    Vtx* const vtxStart = vtx;
    dlist_begin_frame(&gfx, framebuffer_pixels(vimgr_fb_index()));
    switch (sIntro.state) {
        case kDone:
            dlist_fill_rect_color(&gfx, 0, 0, screen_width(), screen_height(), 0, 0, 0);
            break;
        case kWarping:
            FrameInterpolation_RecordOpenChild("rendermem_pause", 0);
            // The tiles shrink and move away, so the area they uncover is painted black first.
            dlist_fill_rect_color(&gfx, 0, 0, screen_width(), screen_height(), 0, 0, 0);
            viewport_setup(&gfx, &mtx);
            framebuffer_effect_call(sIntro.effect, &gfx, &mtx, &vtx);
            FrameInterpolation_RecordCloseChild();
            break;
        default:
            FrameInterpolation_RecordOpenChild("rendermem_bound", 0);
            viewport_setup(&gfx, &mtx);
            screenfade_draw(&gfx);
            FrameInterpolation_RecordCloseChild();
            break;
    }
    dlist_end(&gfx);
    gfxbuf_check_overflow(gfxStart, gfx, mtxStart, mtx, vtxStart, vtx);
    Game_MarkFrameDrawn();
    sched_submit_gfx_task_swap(gfxStart, gfx);
    sched_wait_gfx_idle();
    vimgr_swap_buffers_nowait();
}

void framebuffer_effect_free(void) {
    // The effect goes first, because resetting sIntro drops the only pointer to it. The null left
    // behind makes the next Step build a new one.
    framebuffer_effect_destroy(sIntro.effect);
    sIntro = { kFadeIn, kFadeStart, 0.0f, 0.0f, 0.0f, nullptr, nullptr };
    fileselect_screen_free();
    music_free_all();
    vimgr_min_retraces_set(kRetracesAfter);
}

WarpEffect* framebuffer_effect_new(void) {
    auto* effect = static_cast<WarpEffect*>(heap_calloc(sizeof(WarpEffect)));
    if (effect == nullptr) {
        return nullptr;
    }
    effect->coords = static_cast<int16_t*>(heap_calloc(sizeof(int16_t) * kTriangles * kCoordsPerTriangle));
    if (effect->coords == nullptr) {
        // No half-built effect is handed out, so a non-null effect has its coordinates.
        heap_free(effect);
        return nullptr;
    }
    return effect;
}

void framebuffer_effect_start(WarpEffect* effect, int32_t framebufferIndex) {
    if (effect == nullptr) {
        return;
    }
    RetireCopy(effect);
    effect->copy = nullptr;
    // The 15 spare bytes leave room to round the start up to a multiple of 16: 0x1008 plus 15 is
    // 0x1017, and clearing the low four bits gives 0x1010.
    effect->copyBlock = heap_calloc(sizeof(uint16_t) * FRAMEBUFFER_PIXELS + 15);
    // With copy left null the draw returns early, so the warp still runs its course over black
    // frames.
    if (effect->copyBlock == nullptr) {
        SPDLOG_ERROR("[framebuffer] no memory for the warp's copy of the frame");
        return;
    }
    const uintptr_t start = reinterpret_cast<uintptr_t>(effect->copyBlock);
    effect->copy = reinterpret_cast<uint16_t*>((start + 15) & ~uintptr_t { 15 });
    std::memcpy(effect->copy, framebuffer_pixels(framebufferIndex), sizeof(uint16_t) * FRAMEBUFFER_PIXELS);
}

// Each corner is measured from near the picture's centre, shrunk by 1 - x, turned by a full circle
// times x, then blended toward (-560, 400). At 0 the grid is untouched and at 1 all corners meet
// at that point. At 0.5 a corner at (100, 0) shrinks to (50, 0), turns to (-50, 0) and lands at
// about (-305, 200).
void framebuffer_effect_progress(WarpEffect* effect, float x) {
    if (effect == nullptr) {
        return;
    }
    const float angle = 2.0f * kPi * x;
    const float shrink = 1.0f - x;
    const float e = 4.0f * (2.0f - static_cast<float>(SCREEN_WIDTH) / 2.0f);
    const float g = 4.0f * (static_cast<float>(SCREEN_HEIGHT) / 2.0f) - 56.0f;
    const float cosA = std::cos(angle);
    const float sinA = std::sin(angle);
    int16_t* out = effect->coords;
    for (int32_t row = 0; row < kRows; row++) {
        for (int32_t column = 0; column < kColumns; column++) {
            for (const auto& triangle : kCorners) {
                for (const auto& corner : triangle) {
                    // A tile is 128 units wide for its 32 pixels, four units a pixel. Rows are
                    // subtracted below because they count downward while y grows upward.
                    const float u = (static_cast<float>((column + corner[0]) * 128) + e) * shrink;
                    const float v = (g - static_cast<float>((row + corner[1]) * 128)) * shrink;
                    const float ur = u * cosA - v * sinA;
                    const float vr = u * sinA + v * cosA;
                    *out++ = static_cast<int16_t>((-560.0f - ur) * x + ur);
                    *out++ = static_cast<int16_t>((400.0f - vr) * x + vr);
                    *out++ = -10;
                }
            }
        }
    }
    effect->draw = framebuffer_effect_draw;
}

// Expects an existing effect and indexes in range: triangle 107, corner 2 reads values 969 to 971,
// the last of the array.
void framebuffer_effect_vertex_get(const WarpEffect* effect, int32_t triangle, int32_t corner, int16_t out[3]) {
    const int16_t* at = effect->coords + (triangle * 3 + corner) * 3;
    std::copy(at, at + 3, out);
}

void framebuffer_effect_draw(WarpEffect* effect, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    constexpr int32_t kCommandsPerTile = 10;
    // An upper bound: 540 + 21 + 16 = 577. The loops below write nine commands a tile and 22
    // vertex loads, 508 in all, which leaves the rest for the view set-up and the list call.
    constexpr int32_t kCommands = kColumns * kRows * kCommandsPerTile + kTriangles / kTrianglesPerLoad + 16;
    if (effect == nullptr || effect->copy == nullptr || !gfxbuf_gfx_reserve(*gfx, kCommands)) {
        return;
    }
    // The tiles' coordinates are screen units: an orthographic view every frame, since
    // the frame's own set-up before this draw is a perspective one.
    viewport_setup_ortho(gfx, mtx);
    effect->drawnOnce = true;
    Emit(gfx, 0x06000000, GfxPointerWord(kEffectList));

    Vtx* vertices = *vtx;
    for (int32_t k = 0; k < kTriangles; k++) {
        for (int32_t corner = 0; corner < 3; corner++) {
            Vtx& v = vertices[k * 3 + corner];
            const int16_t* p = effect->coords + (k * 3 + corner) * 3;
            v = {};
            v.pos[0] = p[0];
            v.pos[1] = p[1];
            v.pos[2] = p[2];
            v.texCoord[0] = kS[k % 2][corner];
            v.texCoord[1] = kT[k % 2][corner];
            std::fill(std::begin(v.colour), std::end(v.colour), 255);
        }
    }
    *vtx += kTriangles * 3;

    int32_t k = 0;
    for (int32_t row = 0; row < kRows; row++) {
        for (int32_t column = 0; column < kColumns; column++) {
            // The grid starts 12 rows down and one pixel in, so the tile at row 5, column 8 begins
            // at pixel (257, 172) of the copy.
            const uint16_t* block = effect->copy + (12 + kTileSize * row) * SCREEN_WIDTH + 1 + kTileSize * column;
            Emit(gfx, 0xFD100000 | (SCREEN_WIDTH - 1), GfxPointerWord(block));
            Emit(gfx, 0xF5101200, 0x07080200);
            Emit(gfx, 0xE6000000, 0);
            Emit(gfx, 0xF4000000, 0x07084084);
            Emit(gfx, 0xE7000000, 0);
            Emit(gfx, 0xF5101200, 0x00080200);
            Emit(gfx, 0xF2000000, 0x00084084);
            for (int32_t half = 0; half < 2; half++, k++) {
                // Loads go by triangle, not by tile, so one may fall between a tile's two halves.
                // The last starts at triangle 105 and has three triangles left, nine vertices.
                if (k % kTrianglesPerLoad == 0) {
                    const int32_t count = std::min(kTrianglesPerLoad, kTriangles - k) * 3;
                    port_gfxVertex((*gfx)++, &vertices[k * 3], count, 0);
                }
                // The index counts from the latest load: triangle 7 came with the load at 5 and
                // uses vertices 6, 7 and 8.
                const int32_t first = (k % kTrianglesPerLoad) * 3;
                Emit(gfx, 0xBF000000, TriangleWord(first, first + 1, first + 2));
            }
        }
    }
}

void framebuffer_effect_call(WarpEffect* effect, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    if (effect != nullptr && effect->draw != nullptr) {
        effect->draw(effect, gfx, mtx, vtx);
    }
}

void framebuffer_effect_destroy(WarpEffect* effect) {
    if (effect == nullptr) {
        return;
    }
    RetireCopy(effect);
    // The coordinates can go at once, unlike the copy, because the draw wrote their values into
    // the frame's own vertices.
    heap_free(effect->coords);
    heap_free(effect);
}
