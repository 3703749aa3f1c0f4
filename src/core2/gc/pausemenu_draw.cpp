// The pause menu's drawing: the captured frame behind it, the page's boxes (the
// selected one on top), the arrows and the centre sprite of the totals pages with their
// eased alphas, the held secret items spinning, and the quit sequence's figure.
#include "core2/gc/pausemenu_internal.h"

#include "core1/screen.h"
#include "core1/stopnjubb.h"
#include "core1/viewport.h"
#include "core2/actor/actors.h"
#include "core2/model/assetfetch.h"
#include "core2/gc/framebuffer_grab.h"
#include "core2/state/frametime.h"
#include "core2/state/gameloop.h"
#include "core2/gc/zoombox.h"
#include "core2/map/gsworld.h"
#include "core2/model/modelrender.h"
#include "core2/scorequeue/hudquad.h"
#include "core2/sprite/spritedraw.h"
#include "core2/hud/text_menus_hud.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Interpolation/FrameInterpolation.h"
#include "port/Patches/FramebufferPatches.h"
#include "port/Patches/SpritePatches.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int32_t kHookDrawOrder = 1;
constexpr int32_t kHookArrows = 96;
constexpr int32_t kArrowSprite = 2027;
constexpr int32_t kCentreSprite = 2029;
constexpr float kSpriteY = 196.0f;
constexpr float kArrowInset = 30.0f;
// Added to the bounce's y, so the picture title drops and rises with the text title's line: a
// bounce y of 30 puts the picture's centre at 39.
constexpr float kTitleCentreBelowTop = 9.0f;
// A sprite frame's width in its header.
constexpr size_t kFrameWidthAt = 4;
// A full fade takes 22 frames: 21 steps of 12 reach 252, and the last is cut off at 255 (or at 0
// on the way down).
constexpr int16_t kAlphaStep = 12;
constexpr int32_t kQuitSequence = 20;
constexpr int32_t kHookSecretItems = 93;
constexpr float kSecretScale = 0.8f;

// The states run clear, first, held, not in the order of their numbers. The first two last one
// drawn frame each. Held stays until the capture goes stale or pause mode ends, and both lead back
// to clearing.
enum CaptureState {
    kCaptureHeld = 0,
    kCaptureClearRefs = 1,
    kCaptureFirst = 2,
};

CaptureState sCapture = kCaptureClearRefs;

SpriteDrawState* sArrowState = nullptr;
SpriteDrawState* sCentreState = nullptr;

// Moves alpha 12 toward full while wanted, toward none otherwise.
void Ease(int16_t& alpha, bool wanted) {
    // The sum is worked out as int and limited to 0 to 255 before it is narrowed, so repeated
    // calls at either end change nothing.
    alpha = static_cast<int16_t>(wanted ? std::min(alpha + kAlphaStep, 255) : std::max(alpha - kAlphaStep, 0));
}

// A sprite that could not be fetched counts as 0 frames. The animation leaves counts below 2
// alone, so such a sprite stays on frame 0.
uint8_t FrameCount(const void* sprite) {
    return static_cast<uint8_t>(std::clamp(sprite != nullptr ? sprite_frame_count(sprite) : 0, 0, 255));
}

void DrawBoxes(Gfx** gfx, Mtx** mtx) {
    const PauseMenuState& menu = gPauseMenu;
    // On the other pages the selection is a world index, not a box, so the boxes are drawn in
    // plain order with none held back.
    if (menu.page != PAUSE_PAGE_MAIN) {
        for (ZoomBox* box : menu.boxes) {
            zoombox_draw(box, gfx, mtx);
        }
        return;
    }
    const bool forward = PortEnhancements_VanillaBehavior(kHookDrawOrder, 1);
    for (int32_t k = 0; k < PAUSE_BOXES; k++) {
        // Backward order turns k = 0 into box 3 and k = 3 into box 0. The selected box is skipped
        // in both orders and drawn after the loop, which puts it over its neighbours.
        const int32_t i = forward ? k : PAUSE_BOXES - 1 - k;
        if (i != menu.selection) {
            zoombox_draw(menu.boxes[i], gfx, mtx);
        }
    }
    // The same field holds world indices up to 12 on the totals pages, so it is checked before it
    // indexes the four boxes.
    if (menu.selection < PAUSE_BOXES) {
        zoombox_draw(menu.boxes[menu.selection], gfx, mtx);
    }
}

// The world page's picture title, on the middle of the line the text title takes.
void DrawTitle(Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    const PauseMenuState& menu = gPauseMenu;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    const void* title = menu.page != PAUSE_PAGE_MAIN
                            ? SpritePatches_GetWorldTitle(menu.bounce.y + kTitleCentreBelowTop, &x, &y, &width, &height)
                            : nullptr;
    const auto* frame = title != nullptr ? static_cast<const uint8_t*>(sprite_get_frame(title, 0)) : nullptr;
    int16_t fullWidth = 0;
    if (frame != nullptr) {
        // Copied byte by byte because the header field need not be aligned for an int16_t; the
        // value is read in the machine's own byte order.
        std::memcpy(&fullWidth, frame + kFrameWidthAt, sizeof(fullWidth));
    }
    // One test covers the main page, a world without a picture and a sprite without a frame, since
    // each leaves the width at 0. It also keeps the division below from dividing by zero.
    if (fullWidth <= 0) {
        return;
    }
    hud_quad_begin(gfx, mtx);
    // The position passed is the middle of the rectangle, and the scale is the wanted width over
    // the frame's own: 80 for a frame 160 wide gives 0.5.
    hud_quad_draw(gfx, vtx, title, 0, x + width / 2.0f, y + height / 2.0f, width / static_cast<float>(fullWidth),
                  hud_quad_alpha(255));
}

void DrawSprites(Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    PauseMenuState& menu = gPauseMenu;
    const float width = static_cast<float>(screen_width());
    // A listener that turns the arrows off stops only their drawing. Their alphas still ease
    // below, so they are at the right level if drawing comes back.
    if (PortEnhancements_VanillaBehavior(kHookArrows, 1)) {
        hud_quad_begin(gfx, mtx);
        hud_quad_draw(gfx, vtx, menu.arrowSprite, menu.arrowFrame, kArrowInset, kSpriteY, 1.0f,
                      hud_quad_alpha(menu.leftAlpha));
        hud_quad_draw(gfx, vtx, menu.arrowSprite, menu.arrowFrame, width - kArrowInset, kSpriteY, 1.0f,
                      hud_quad_alpha(menu.rightAlpha));
    }
    // Easing comes after drawing, so an arrow whose flag has just been set is drawn once more at
    // its old alpha and shows the first step on the next frame.
    Ease(menu.leftAlpha, (menu.flags & PAUSE_LEFT_ARROW) != 0);
    Ease(menu.rightAlpha, (menu.flags & PAUSE_RIGHT_ARROW) != 0);
    hud_quad_begin(gfx, mtx);
    hud_quad_draw(gfx, vtx, menu.centreSprite, menu.centreFrame, width / 2.0f, kSpriteY, 1.0f,
                  hud_quad_alpha(menu.centreAlpha));
    Ease(menu.centreAlpha, (menu.flags & PAUSE_CENTRE) != 0);
}

// One held secret item spinning in front of its own camera: the six of the first model
// side by side, each by its selector, and the seventh from the second model.
void DrawSecretItem(Gfx** gfx, Mtx** mtx, int32_t item, float cameraX, int32_t model, float offsetY) {
    PauseMenuState& menu = gPauseMenu;
    // Items count from 1 and entries from 0: items 1 to 6 use the entry of their own number, and
    // item 7 wraps to entry 0.
    const int32_t entry = item % PAUSE_SECRET_ITEMS;
    const float angle = menu.secretAngle[entry] + menu.secretSpeed[entry] * frametime_delta();
    // Negative speeds make the angle fall below 0, where fmod keeps the sign. Adding 360 and
    // taking the remainder again brings it into 0 to 359: -10 becomes 350, and 370 becomes 10.
    menu.secretAngle[entry] = static_cast<int16_t>(std::fmod(std::fmod(angle, 360.0f) + 360.0f, 360.0f));
    void* asset = menu.secretModels[model];
    // Leaves before the interpolation child is opened and the viewport saved, so both stay paired
    // with their closing calls. The angle has already moved on.
    if (asset == nullptr) {
        return;
    }
    FrameInterpolation_RecordOpenChild("snj_egg", static_cast<uint64_t>(item));
    // The camera set here is for this item alone; the restore after the draw gives later drawing
    // its own view back.
    viewport_backup();
    viewport_position_set_xyz(cameraX, 0.0f, 1000.0f);
    viewport_rotation_set_xyz(0.0f, 0.0f, 0.0f);
    viewport_update_frustum();
    viewport_setup(gfx, mtx);
    if (model == 0) {
        for (int32_t selector = 1; selector <= PAUSE_SECRET_ITEMS; selector++) {
            // Every selector is written for each item, so the one switched on for the previous
            // item is off again and a single item shows.
            model_draw_selector_mask_set(selector, selector == item ? 1 : 0);
        }
    }
    model_draw_mode_set(0);
    model_draw_alpha_set(menu.secretAlpha);
    const Vec3f rotation = { 0.0f, static_cast<float>(menu.secretAngle[entry]), 0.0f };
    const Vec3f offset = { 0.0f, offsetY, 0.0f };
    model_draw(gfx, mtx, nullptr, &rotation, kSecretScale, &offset, asset);
    viewport_restore();
    FrameInterpolation_RecordCloseChild();
}

void DrawSecretItems(Gfx** gfx, Mtx** mtx) {
    PauseMenuState& menu = gPauseMenu;
    // A listener that draws the items itself gets the frame's cursors last.
    if (menu.secretAlpha == 0 ||
        !PortEnhancements_VanillaBehavior(kHookSecretItems, 1, menu.secretAlpha, menu.secretAngle, menu.secretModels[0],
                                          menu.secretModels[1], gfx, mtx)) {
        return;
    }
    for (int32_t item = 1; item < PAUSE_SECRET_ITEMS; item++) {
        if (secretitem_has(item, 0)) {
            // The camera moves and the model stays: item 1 is seen from x -360, item 2 from -216
            // and item 6 from 360, a spacing of 144.
            DrawSecretItem(gfx, mtx, item, (item - 1) * 0.4f * 360.0f - 360.0f, 0, -50.0f);
        }
    }
    if (secretitem_has(PAUSE_SECRET_ITEMS, 0)) {
        DrawSecretItem(gfx, mtx, PAUSE_SECRET_ITEMS, 0.0f, 1, 120.0f);
    }
}

// The frame behind the menu: the texture references are let go, the first captured
// frame is drawn, then the held one, until the port has a capture of a new size.
void DrawBackground(Gfx** gfx, Mtx** mtx) {
    switch (sCapture) {
        case kCaptureClearRefs:
            // Nothing is drawn behind the menu on this frame; the captured frame first appears on
            // the next one.
            texture_ref_list_clear();
            sCapture = kCaptureFirst;
            break;
        case kCaptureFirst:
            framebuffer_copy_draw_first(gfx, mtx);
            sCapture = kCaptureHeld;
            break;
        default:
            framebuffer_copy_draw_held(gfx, mtx);
            // The held frame is still drawn this time. World drawing is switched on and the cycle
            // starts over, so pausemenu_is_drawing answers true again until the new frame is held.
            if (FramebufferPatches_IsCaptureStale()) {
                gsworld_draw_enable(true);
                sCapture = kCaptureClearRefs;
            }
            break;
    }
}

} // namespace

void pausemenu_sprites_load(void) {
    PauseMenuState& menu = gPauseMenu;
    menu.arrowSprite = asset_fetch_sprite(kArrowSprite, &sArrowState);
    menu.centreSprite = asset_fetch_sprite(kCentreSprite, &sCentreState);
    menu.arrowFrameCount = FrameCount(menu.arrowSprite);
    menu.centreFrameCount = FrameCount(menu.centreSprite);
    menu.arrowFrame = 0;
    menu.centreFrame = 0;
    menu.leftAlpha = 0;
    menu.rightAlpha = 0;
    menu.centreAlpha = 0;
    // Only the two direction bits are cleared, to match the frames starting at 0; the rest of the
    // flag byte belongs to the menu's steps.
    menu.flags &= ~(PAUSE_ARROW_BACKWARDS | PAUSE_CENTRE_BACKWARDS);
}

void pausemenu_sprites_release(void) {
    asset_sprite_release(&gPauseMenu.arrowSprite, &sArrowState);
    asset_sprite_release(&gPauseMenu.centreSprite, &sCentreState);
}

bool pausemenu_is_drawing(void) {
    return gameloop_mode_get() == GAME_MODE_PAUSE && (sCapture == kCaptureClearRefs || sCapture == kCaptureFirst);
}

void pausemenu_draw(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {
    PauseMenuState& menu = gPauseMenu;
    if (gameloop_mode_get() != GAME_MODE_PAUSE) {
        // The capture is ended once: the state leaves held here, so later frames outside pause
        // mode do nothing.
        if (sCapture == kCaptureHeld) {
            framebuffer_copy_end();
            sCapture = kCaptureClearRefs;
        }
        return;
    }
    DrawBackground(gfx, mtx);
    DrawBoxes(gfx, mtx);
    DrawTitle(gfx, mtx, vtx);
    DrawSprites(gfx, mtx, vtx);
    DrawSecretItems(gfx, mtx);
    // Eased on every page, so the items keep being drawn while they fade out after secretShown has
    // gone to 0, until the alpha reaches 0.
    Ease(menu.secretAlpha, menu.secretShown != 0);
    if (menu.state == kQuitSequence) {
        stage_figure_a_draw_for_pause(gfx, mtx, vtx);
    }
}
