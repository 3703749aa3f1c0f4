// Model scores: a HUD counter drawn as a small 3D model spinning under its screen
// point, with its number beside it, one record per counter served.
#include "core1/dlist.h"
#include "core1/framebuffer.h"
#include "core1/viewport.h"
#include "core1/vimgr.h"
#include "core2/anim/animctrl.h"
#include "core2/model/assetfetch.h"
#include "core2/font/print.h"
#include "core2/state/frametime.h"
#include "core2/hud/hudcounters.h"
#include "core2/model/modelrender.h"
#include "core2/scorequeue/hudfamily.h"
#include "core2/scorequeue/scoretext.h"
#include "core2/world/vtxlist.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Interpolation/FrameInterpolation.h"
#include "port/Patches/GraphicsPatches.h"

#include <iterator>

namespace {

// "VanillaBehavior": whether the model score prints its number (the counter as argument).
constexpr int32_t kHookPrintNumber = 62;
constexpr const char* kScope = "score_model";
// The depth-clear square's margin over the model's radius.
constexpr float kClearMargin = 1.1f;

// One counter's display: the constants of its table row, then what it holds while on screen. item
// stays the first member, because Of casts an item's address back to the record.
struct ModelScore {
    HudItem item;
    int32_t counter;
    int32_t modelId;
    // 0 for a model without animation; Update then makes no controller.
    int32_t animId;
    float animDuration;
    float baseX, baseY;
    float baseYaw;
    // Relative to the world units per screen unit at the model's point.
    float scale;
    float numberDx, numberDy;
    // Degrees per second.
    float spinSpeed;
    // Degrees added to the camera pitch.
    float tilt;
    float directionInit;
    // Multiplies the slide offset on y.
    float offsetFactor;
    void* model;
    char text[SCORE_TEXT_SIZE];
    // Degrees turned so far. ReleaseAssets leaves it alone, so a display shown again goes on from
    // the angle it had.
    float spin;
    // Half the side of the depth-clear square; 0 until computed.
    float clearSize;
    AnimController* anim;
};

// Fills the members by position, so a change to their order in ModelScore has to be made here too.
// The running members after factor start out empty.
ModelScore Row(int32_t counter, int32_t model, int32_t anim, float duration, float x, float y, float yaw, float scale,
               float dx, float dy, float spin, float tilt, float direction, float factor) {
    return { {}, counter, model, anim, duration, x, y, yaw, scale, dx, dy, spin, tilt, direction, factor,
             nullptr, {}, 0.0f, 0.0f, nullptr };
}

// Create looks rows up by counter, but SpinSign goes by place: a row put in or taken out reverses
// the spin of the rows after it.
ModelScore sScores[] = {
    Row(14, 863, 0, 0, 136, 236, 0, 0.375f, 28, -10, 300, 20, -1, -1),
    Row(24, 967, 0, 0, 224, 226, 10, 0.3f, 32, 0, 100, 20, -1, -1),
    Row(25, 722, 0, 0, 224, 226, 25, 0.4f, 32, 0, 100, 20, -1, -1),
    Row(29, 1015, 298, 0.85f, 150, -20, 0, 0.4275f, 200, -10, 100, 10, -1, 1),
    Row(30, 1014, 295, 0.85f, 150, -25, 0, 0.3825f, 200, -10, 100, 10, -1, 1),
    Row(31, 1152, 0, 0, 224, 226, 25, 0.23f, 32, 0, 100, 20, -1, -1),
    Row(32, 1151, 0, 0, 224, 226, 12, 0.21f, 32, 0, 100, 20, -1, -1),
    Row(33, 1153, 0, 0, 224, 226, 43, 0.2f, 32, 0, 100, 20, -1, -1),
    Row(34, 1157, 398, 1.0f, 224, 226, 12, 0.28f, 32, 0, 100, 20, -1, -1),
    Row(35, 1166, 603, 1.0f, 224, 226, 38, 0.4f, 32, 0, 100, 20, -1, -1),
    Row(36, 1096, 380, 1.0f, 134, -32, 0, 0.325f, 24, -18, 100, 30, -1, 1),
    Row(38, 863, 0, 0, 208, 238, 0, 0.325f, 29, -10, 300, 15, -1, -1),
    Row(43, 863, 0, 0, 208, 238, 0, 0.325f, 29, -10, 300, 15, -1, -1),
};

ModelScore* Of(HudItem* item) {
    return reinterpret_cast<ModelScore*>(item);
}

// Neighbouring records turn opposite ways.
float SpinSign(const ModelScore& s) {
    return (&s - sScores) % 2 == 0 ? 1.0f : -1.0f;
}

// Frees what Update fetched and nulls the pointers, so a repeated call does nothing and the next
// showing fetches again. clearSize goes back to 0 because it was measured on the model just
// released.
void ReleaseAssets(ModelScore& s) {
    if (s.anim != nullptr) {
        anim_controller_free(s.anim);
        s.anim = nullptr;
    }
    if (s.model != nullptr) {
        asset_release(s.model);
        s.model = nullptr;
    }
    s.clearSize = 0.0f;
}

// Hands out the table's own record without loading anything; Update fetches the model once the
// item starts to show. A counter without a row gives null.
HudItem* Create(int32_t counter) {
    for (ModelScore& s : sScores) {
        if (s.counter == counter) {
            s.item.direction = static_cast<int32_t>(s.directionInit);
            s.item.counterIndex = counter;
            return &s.item;
        }
    }
    return nullptr;
}

void Release(int32_t, HudItem* item) {
    ReleaseAssets(*Of(item));
}

void Update(int32_t, HudItem* item) {
    ModelScore& s = *Of(item);
    if (item->state == HUD_HIDDEN) {
        ReleaseAssets(s);
        return;
    }
    if (item->state == HUD_SHOWING) {
        if (s.model == nullptr) {
            s.model = asset_fetch_model(s.modelId);
        }
        // The controller is assigned inside the condition: a null from anim_controller_new skips
        // the setup, and the next update in this state tries again.
        if (s.animId != 0 && s.anim == nullptr && (s.anim = anim_controller_new()) != nullptr) {
            anim_controller_reset(s.anim);
            anim_controller_anim_id_set(s.anim, s.animId);
            anim_controller_duration_set(s.anim, s.animDuration);
            anim_controller_start(s.anim);
        }
    }
    s.spin += frametime_delta() * s.spinSpeed * SpinSign(s);
    if (s.anim != nullptr) {
        anim_controller_update(s.anim);
    }
}

void Draw(int32_t counter, HudItem* item, Gfx** gfx, Mtx** mtx, Vtx**) {
    ModelScore& s = *Of(item);
    // Returning before the interpolation scope opens keeps its open and close calls paired.
    if (s.model == nullptr) {
        return;
    }
    // An offset of 40 with factor -1 and baseY 236 gives y = 196; with factor 1 and baseY -20 it
    // gives 20.
    const float y = hud_item_get_scaled_offset(item) * s.offsetFactor + s.baseY;
    const float x = s.baseX + GraphicsPatches_WidenCullX(s.baseX);
    FrameInterpolation_RecordOpenChild(kScope, static_cast<uint64_t>(counter));
    score_text_set(s.text, hud_counter_displayed(counter));
    if (PortEnhancements_VanillaBehavior(kHookPrintNumber, true, counter)) {
        font_print_add_small(static_cast<int32_t>(x + s.numberDx), static_cast<int32_t>(y + s.numberDy), s.text);
    }
    Vec3f point;
    Vec3f angles;
    const float unitsPerScreenUnit = viewport_screen_to_world(x, y, &point, &angles);
    angles.x += s.tilt;
    // A model without vertices clears no depth around it.
    const void* vertices = model_vertex_block_get(s.model);
    if (s.clearSize == 0.0f && vertices != nullptr) {
        // Measured once per fetched model. An extent of 100 at scale 0.375 gives 41.25, and the
        // square is then 82 on a side, as corner is cut to 41 before it is doubled.
        s.clearSize = vtxlist_get_extent(vertices) * s.scale * kClearMargin;
    }
    const auto corner = static_cast<int32_t>(s.clearSize);
    // Depth left in the square by earlier drawing could hide parts of the model, so it is cleared
    // before the draw.
    dlist_clear_zbuffer_rect(gfx, static_cast<int32_t>(x - s.clearSize), static_cast<int32_t>(y - s.clearSize),
                             2 * corner, 2 * corner, framebuffer_pixels(vimgr_fb_index()));
    viewport_setup(gfx, mtx);
    if (s.anim != nullptr) {
        anim_controller_pose_update(s.anim, nullptr);
    }
    // The spin goes into the view override, apart from angles, which hold the camera's angles plus
    // the tilt.
    const Vec3f turn = { 0.0f, s.baseYaw + s.spin, 0.0f };
    model_draw_view_override_set(&turn);
    model_draw(gfx, mtx, &point, &angles, unitsPerScreenUnit * s.scale, nullptr, s.model);
    FrameInterpolation_RecordCloseChild();
}

} // namespace

const HudFamily kModelScoreFamily = { Create, Update, Draw, Release };
