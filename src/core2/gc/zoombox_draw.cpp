// Drawing a zoom box: its text into the print buffer, its frame model at the box's
// screen point, the talking portrait's mouth and blinks, the portrait (cross-faded
// with the previous one while the frame turns) and the brightness easing.
#include "core2/gc/zoombox_internal.h"

#include "core1/init.h"
#include "core1/gfxbuf.h"
#include "core1/joy.h"
#include "core1/mtxstack.h"
#include "core1/screen.h"
#include "core1/viewport.h"
#include "core2/anim/animctrl.h"
#include "core2/state/flags_bitfield.h"
#include "core2/font/print.h"
#include "core2/state/frametime.h"
#include "core2/state/gameloop.h"
#include "core2/model/modelrender.h"
#include "core2/sprite/spritedraw.h"
#include "core2/util/rand.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Interpolation/FrameInterpolation.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

constexpr int32_t kTextPlacementBehaviour = 2;
constexpr int32_t kYellowTextBehaviour = 34;
constexpr int32_t kPlayMode = 3;
constexpr int32_t kTalkingModes[] = { kPlayMode, 8, 10 };
constexpr int32_t kParadeFlag = 31;
// Applied once per draw: going from 128 to 255 takes 11 draws, the last of them shortened to stop
// exactly at the goal.
constexpr int32_t kBrightnessStep = 12;
// Portrait 70 is drawn fainter than the others.
constexpr int32_t kFaintPortrait = 70;
constexpr float kFaintFactor = 0.75f;
constexpr int32_t kPortraitSpriteType = 5;
constexpr float kPortraitScale = 0.8f;
constexpr float kPortraitDepth = -10.0f;

bool SpeedUpHeld(const ZoomBox* box, bool held) {
    return (box->flags & kZbSpeedUp) && held;
}

// A silent box never talks. For the others the talking flag counts only in the listed game modes,
// or in any mode while the global flag is set.
bool Talking(const ZoomBox* box) {
    const int32_t mode = gameloop_mode_get();
    const bool modeTalks = std::find(std::begin(kTalkingModes), std::end(kTalkingModes), mode) !=
                               std::end(kTalkingModes) ||
                           flags_global_get(kParadeFlag);
    return box->kind != ZOOMBOX_KIND_SILENT && modeTalks && (box->flags & kZbTalking);
}

// A blink uses the last four frames: with 8 frames it starts at frame 4. With fewer than four the
// result is negative, and the clamp at the end of AnimatePortrait brings it back to 0.
void StartBlink(ZoomBox* box) {
    box->flags |= kZbBlinking;
    box->mouthFrame = static_cast<int8_t>(box->frameCount - 4);
}

// With 8 frames the blink runs 4, 5, 6, 7, stays on 7 for one more draw while the direction turns,
// then goes 6, 5. The step that would reach 4 jumps to frame 0 and ends the blink.
void StepBlink(ZoomBox* box) {
    if (!(box->flags & kZbBlinkClosing)) {
        if (box->mouthFrame + 1 >= box->frameCount) {
            box->flags |= kZbBlinkClosing;
        } else {
            box->mouthFrame++;
        }
        return;
    }
    box->mouthFrame--;
    if (box->mouthFrame <= box->frameCount - 4) {
        box->mouthFrame = 0;
        box->flags &= ~(kZbBlinking | kZbBlinkClosing);
    }
}

// Moves the mouth one frame per draw towards the planned position. From 0 to a target of 3 takes
// three draws, and the fourth moves on to the next entry of the plan.
void StepTalk(ZoomBox* box) {
    if (box->mouthLength == 0) {
        return;
    }
    const int8_t target = box->mouth[std::min<size_t>(box->mouthPosition, kZoomBoxMouthSteps - 1)];
    // A syllable sounds only as a closed mouth is about to open. The frame leaves 0 in this same
    // step, so each opening gives one sound.
    if (box->mouthFrame == 0 && box->soundCount > 0 && target != 0) {
        zoombox_play_syllable(box, false);
    }
    box->flags &= ~(kZbBlinking | kZbBlinkClosing);
    if (box->mouthFrame == target) {
        box->mouthPosition++;
        if (box->mouthPosition >= box->mouthLength) {
            // The plan is finished: it is rewound and talking ends. StartBlink has to come after
            // the flags are cleared, or its own flag would be wiped.
            box->mouthPosition = 0;
            box->flags &= ~(kZbTalking | kZbBlinking | kZbBlinkClosing);
            if (rand_unit() < 0.4f) {
                StartBlink(box);
            }
        }
    } else {
        box->mouthFrame = static_cast<int8_t>(box->mouthFrame + (box->mouthFrame < target ? 1 : -1));
    }
}

// One draw's step of the portrait's frame: looping, talking, blinking or idle.
void AnimatePortrait(ZoomBox* box, bool talking, bool heldA, bool heldZ) {
    if (box->kind == ZOOMBOX_KIND_LOOP) {
        box->frameTimer += frametime_delta();
        // The loop catches up after a slow frame and keeps the remainder: at 30 frames a second,
        // 0.05 seconds advance one frame and leave about 0.017. The interval test prevents an
        // endless loop at zero.
        while (box->frameInterval > 0.0f && box->frameTimer >= box->frameInterval) {
            box->frameTimer -= box->frameInterval;
            box->mouthFrame = static_cast<int8_t>(box->mouthFrame + 1 >= box->frameCount ? 0 : box->mouthFrame + 1);
        }
    } else if (talking && SpeedUpHeld(box, heldA)) {
        // While A speeds the text up, the mouth cycles through frames 0 to 3 and ignores the plan,
        // with a quick syllable at each return to 0. This branch comes before blinking, so a blink
        // in progress waits.
        box->mouthFrame = static_cast<int8_t>((box->mouthFrame + 1) % 4);
        if (box->mouthFrame == 0) {
            zoombox_play_syllable(box, true);
        }
    } else if (box->flags & kZbBlinking) {
        StepBlink(box);
    } else if (talking) {
        // Holding Z lets the mouth move only on even game frames, which halves its speed.
        if (!(SpeedUpHeld(box, heldZ) && (game_frame_count() & 1))) {
            StepTalk(box);
        }
    } else if (box->mouthFrame > 0) {
        // When talking stops, the mouth first closes one frame per draw; a new blink can start
        // only from frame 0, with a chance of 1 in 100 per draw.
        box->mouthFrame--;
    } else if (rand_unit() < 0.01f) {
        StartBlink(box);
    }
    // Keeps the frame within the sprite whatever branch ran; a portrait with no frames gives 0.
    box->mouthFrame = static_cast<int8_t>(std::clamp<int32_t>(box->mouthFrame, 0, std::max(box->frameCount - 1, 0)));
}

void DrawText(ZoomBox* box) {
    float textScale = 1.0f;
    int32_t offsetX = 0;
    // The hook may write a new offsetX, which is 0 otherwise.
    PortEnhancements_VanillaBehavior(kTextPlacementBehaviour, 0, static_cast<double>(box->scale), &textScale,
                                     &offsetX);
    const int32_t x = box->textX + offsetX;
    const int32_t b = box->brightness;
    const bool yellow = PortEnhancements_VanillaBehavior(kYellowTextBehaviour, 0, box);
    // The text dims together with the portrait, since all channels follow the brightness. Yellow
    // is made by leaving out the blue.
    font_set_colour(b, b, yellow ? 0 : b);
    const bool small = (box->flags & kZbSmallFont) != 0;
    if (box->flags & kZbLine0Shown) {
        // During a scroll the first line is clipped against textTop, and this takes precedence
        // over the small font.
        if (box->flags & kZbScrolling) {
            font_print_add_clipped(x, box->line0Y, box->line0, box->textTop, -1);
        } else if (small) {
            font_print_add_small(x, box->line0Y, box->line0);
        } else {
            font_print_add_plain(x, box->line0Y, box->line0);
        }
    }
    if (box->flags & kZbLine1Shown) {
        if (small) {
            font_print_add_small(x, box->line1Y, box->line1);
        } else {
            font_print_add_plain(x, box->line1Y, box->line1);
        }
    }
    // The colour is shared by later printing, so it is put back to white.
    font_set_colour(255, 255, 255);
}

void DrawFrameModel(ZoomBox* box, Gfx** gfx, Mtx** mtx) {
    Vec3f position = {};
    Vec3f rotation = {};
    // Fills in the world position and rotation for the box's screen point. The returned factor,
    // multiplied by the box's scale, sizes the model in screen terms.
    const float unitsPerPixel = viewport_screen_to_world(box->x, box->drawY, &position, &rotation);
    if (box->flags & kZbMirrored) {
        // The half turn makes the model face the other way, and with it a tilt about x would lean
        // in the opposite direction, hence the changed sign.
        rotation.y += 180.0f;
        rotation.x = -rotation.x;
    }
    if (box->anim != nullptr) {
        // Done just before model_draw, so that the model is drawn in this box's current pose.
        anim_controller_pose_update(box->anim, nullptr);
    }
    model_draw(gfx, mtx, &position, &rotation, unitsPerPixel * box->scale, nullptr, box->frameModel);
}

// The current portrait alone, or both while the frame turns from the previous one.
void DrawPortraits(ZoomBox* box, Gfx** gfx, Mtx** mtx) {
    const ZoomBoxPortraitImage& current = box->portraitImage;
    // The two shares add up to 1: at fade 0.25 and full brightness the new portrait has alpha 191
    // and the previous one 63. The new portrait has the same interpolation name as a portrait
    // drawn alone, so its record carries on when the cross-fade ends.
    if (box->flags & kZbTwoPortraits) {
        FrameInterpolation_RecordOpenChild("zb_sprite_a", 0);
        zoombox_draw_portrait(box, gfx, mtx, current.offsetX, current.offsetY, current.frames, 1.0f - box->fade);
        FrameInterpolation_RecordCloseChild();
        const ZoomBoxPortraitImage& previous = box->previousImage;
        FrameInterpolation_RecordOpenChild("zb_sprite_b", 0);
        zoombox_draw_portrait(box, gfx, mtx, previous.offsetX, previous.offsetY, previous.frames, box->fade);
        FrameInterpolation_RecordCloseChild();
    } else {
        FrameInterpolation_RecordOpenChild("zb_sprite_a", 0);
        zoombox_draw_portrait(box, gfx, mtx, current.offsetX, current.offsetY, current.frames, 1.0f);
        FrameInterpolation_RecordCloseChild();
    }
}

} // namespace

void zoombox_draw_portrait(ZoomBox* box, Gfx** gfx, Mtx** mtx, int32_t offsetX, int32_t offsetY,
                           const SpriteDrawState* frames, float factor) {
    sprite_colour_set(255, 255, 255);
    if (box->portrait == kFaintPortrait) {
        // Replaces the given factor and does not multiply it, so this portrait takes no part in
        // the fading: at full brightness its alpha stays 191.
        factor = kFaintFactor;
    }
    sprite_alpha_set(static_cast<int32_t>(static_cast<float>(box->brightness) * factor));
    sprite_type_set(kPortraitSpriteType);
    sprite_render_mode_begin(gfx);
    viewport_setup_ortho(gfx, mtx);
    mtxstack_reset();
    float x = static_cast<float>(box->x) + box->scale * static_cast<float>(offsetX);
    // A mirrored portrait is turned around and its offset is subtracted: at x 283, an offset of 10
    // and scale 1 put it at 273.
    if (box->flags & kZbMirrored) {
        mtxstack_rotate_y(180.0f);
        x = static_cast<float>(box->x) - box->scale * static_cast<float>(offsetX);
    }
    const float y = static_cast<float>(box->drawY) + static_cast<float>(offsetY) * box->scale;
    // Converts screen pixels to a space with four units per pixel, its origin at the centre and y
    // pointing up. On a 320 by 240 screen, x 37 becomes -492 and y 120 becomes 0.
    mtxstack_set_translation(4.0f * x - 2.0f * static_cast<float>(screen_width()),
                             2.0f * static_cast<float>(screen_height()) - 4.0f * y, kPortraitDepth);
    mtxstack_scale(kPortraitScale * box->scale, kPortraitScale * box->scale, 1.0f);
    // Both buffers need room before either pointer moves; otherwise the sprite is left out. The
    // render mode is begun and ended outside this test, so the pair stays balanced.
    if (gfxbuf_mtx_reserve(*mtx, 1) && gfxbuf_gfx_reserve(*gfx, 1)) {
        // The matrix is written into the frame's buffer because the display list refers to it by
        // address.
        Mtx* slot = (*mtx)++;
        mtxstack_export(slot);
        GfxMatrix((*gfx)++, G_MTX_LOAD, slot);
        sprite_frame_emit(frames, box->mouthFrame, gfx);
    }
    sprite_render_mode_end(gfx);
    // The frame models drawn after this one are placed through the camera's projection.
    viewport_setup(gfx, mtx);
}

void zoombox_draw(ZoomBox* box, Gfx** gfx, Mtx** mtx) {
    if (box == nullptr) {
        return;
    }
    // Lives until the function returns and so spans the random numbers drawn for blinks and
    // syllables.
    ZoomBoxRandGuard guard;
    // The box's address tells several boxes apart. The record is opened and closed outside the
    // visibility test, so the calls always pair up.
    FrameInterpolation_RecordOpenChild("zoombox", reinterpret_cast<uintptr_t>(box));
    // Mouth, blink and brightness advance only inside this block, once per draw, so they stand
    // still while the box is hidden.
    if ((box->flags & kZbVisible) && box->state != kZbFinished && box->frameModel != nullptr) {
        FrameInterpolation_RecordOpenChild("zb_model", 0);
        DrawText(box);
        DrawFrameModel(box, gfx, mtx);
        FrameInterpolation_RecordCloseChild();
        int32_t face[6] = {};
        int32_t shoulders[3] = {};
        pad_face_buttons_get(0, face);
        pad_shoulder_buttons_get(0, shoulders);
        // Runs before DrawPortraits, so the portrait appears with the frame chosen in this draw.
        AnimatePortrait(box, Talking(box), face[0] > 0, shoulders[0] > 0);
        DrawPortraits(box, gfx, mtx);
        const int32_t target = (box->flags & kZbHighlight) ? 255 : 128;
        // Eases after drawing, so a change of highlight is first seen in the next draw. The min
        // and max stop it from overshooting: 248 goes to 255, not 260.
        box->brightness = static_cast<int16_t>(box->brightness < target
                                                   ? std::min(box->brightness + kBrightnessStep, target)
                                                   : std::max(box->brightness - kBrightnessStep, target));
    }
    FrameInterpolation_RecordCloseChild();
}
