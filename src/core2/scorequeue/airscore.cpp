// The air meter (counter 23): six bubbles, the lit ones from the top, emptying from
// the lowest row.
#include "core1/screen.h"
#include "core2/model/assetfetch.h"
#include "core2/state/gamestate.h"
#include "core2/hud/hudcounters.h"
#include "core2/scorequeue/hudfamily.h"
#include "core2/scorequeue/hudquad.h"
#include "core2/scorequeue/metercascade.h"
#include "port/Patches/GraphicsPatches.h"

namespace {

// Update turns the air counter into a number of lit bubbles and loads or drops the sprite with the
// item's visibility; Draw then places the bubbles from what Update left in sAir. Create hands out
// the item inside that one static record, so there is a single meter at a time. The cascade
// offsets are reset while the item is hidden, so each showing starts them afresh.
constexpr int32_t kBubbles = 6;
constexpr int32_t kBubbleSprite = 2021;
constexpr int32_t kAirPerBubble = 3600 / kBubbles;
constexpr float kIconScale = 0.68f;
constexpr int32_t kLitAlpha = 255;
constexpr int32_t kUnlitAlpha = 120;

struct AirMeter {
    HudItem item;
    void* sprite;
    SpriteDrawState* drawState;
    float offsets[kBubbles];
    float filled;
};

AirMeter sAir;

HudItem* Create(int32_t counter) {
    meter_offsets_reset(sAir.offsets, kBubbles);
    sAir.item.counterIndex = counter;
    return &sAir.item;
}

void Release(int32_t, HudItem*) {
    asset_sprite_release(&sAir.sprite, &sAir.drawState);
}

void Update(int32_t counter, HudItem* item) {
    if (item->state == HUD_HIDDEN) {
        meter_offsets_reset(sAir.offsets, kBubbles);
        asset_sprite_release(&sAir.sprite, &sAir.drawState);
        return;
    }
    sAir.filled = static_cast<float>(hud_air_segments(hud_counter_displayed(counter)));
    // The null test keeps a loaded sprite from being fetched again on each frame of the slide-in.
    // Until there is a sprite, Draw skips the meter.
    if (item->state == HUD_SHOWING && sAir.sprite == nullptr) {
        sAir.sprite = asset_fetch_sprite(kBubbleSprite, &sAir.drawState);
    }
    meter_cascade_step(sAir.offsets, kBubbles, true);
}

void Draw(int32_t, HudItem* item, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    if (sAir.sprite == nullptr) {
        return;
    }
    hud_quad_begin(gfx, mtx);
    const float left = hud_item_get_scaled_offset(item) - 40.0f + GraphicsPatches_WidenCullX(-40.0f);
    for (int32_t row = 0; row < kBubbles; row++) {
        // Row 0 is the lowest: with filled at 2, rows 5 and 4 pass (2 > 0, 2 > 1) and row 3 does
        // not (2 > 2).
        const bool lit = sAir.filled > static_cast<float>(kBubbles - 1 - row);
        const float x = left + sAir.offsets[meter_zigzag(row, kBubbles)] + (row % 2 == 1 ? 5.0f : -5.0f);
        const float y = static_cast<float>(screen_height()) - 78.0f - 15.5f * static_cast<float>(row);
        hud_quad_draw(gfx, vtx, sAir.sprite, 0, x, y, kIconScale, hud_quad_alpha(lit ? kLitAlpha : kUnlitAlpha));
    }
}

} // namespace

const HudFamily kAirMeterFamily = { Create, Update, Draw, Release };

// Whole bubbles of 600 plus one more for any air at all: 0 gives 0, 1 gives 1, 600 gives 2, and
// 3600 comes to 7 and is capped at 6.
int32_t hud_air_segments(int32_t air) {
    const int32_t segments = air / kAirPerBubble + (air != 0 ? 1 : 0);
    return segments < kBubbles ? segments : kBubbles;
}
