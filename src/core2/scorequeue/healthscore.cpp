// The health meter (counter 20): one segment per point of the health capacity
// (counter 21), lit up to the health, and the health roulette that spins the shown
// health and stops on a random value.
#include "core1/music.h"
#include "core2/model/assetfetch.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/state/gamestate.h"
#include "core2/hud/hudcounters.h"
#include "core2/hud/text_menus_hud.h"
#include "core2/util/rand.h"
#include "core2/scorequeue/hudfamily.h"
#include "core2/scorequeue/hudquad.h"
#include "core2/scorequeue/metercascade.h"
#include "port/Patches/GraphicsPatches.h"

#include <algorithm>

namespace {

// The capacity has one segment each, nine at most.
constexpr int32_t kMaxSegments = 9;
constexpr int32_t kSegmentSprite = 2013;
constexpr int32_t kOverfullSprite = 2026;
// Progress flag that halves the capacity.
constexpr int32_t kHalfCapacityFlag = 185;
constexpr float kIconScale = 0.68f;
constexpr float kSpinPerSecond = 10.0f;
constexpr float kSpinSeconds = 2.5f;
constexpr int32_t kJingleVolume = 22000;
constexpr int32_t kJingleMore = 43;
constexpr int32_t kJingleLess = 44;

// Idle copies the displayed counter on each update, spinning runs for 2.5 seconds, and settling
// waits for a random frame to stop on.
enum RouletteState { kIdle = 0, kSpinning = 1, kSettling = 2 };

// Draw reads shownHealth and not the stored health, which lets the roulette move the display while
// the stored value stays as it is until the spin stops.
struct HealthMeter {
    HudItem item;
    void* segment;
    SpriteDrawState* segmentState;
    void* overfull;
    SpriteDrawState* overfullState;
    int32_t capacity;
    float shownHealth;
    float offsets[kMaxSegments];
    int32_t roulette;
    float rouletteTime;
};

HealthMeter sHealth;

// The halving is an integer division made before the clamp, so 5 becomes 2 and 1 becomes 0. The
// clamp keeps the result within the nine entries of the offsets array.
int32_t Capacity() {
    int32_t capacity = gamestate_item_get(ITEM_HEALTH_MAX);
    if (flags_progress_get(kHalfCapacityFlag)) {
        capacity /= 2;
    }
    return std::clamp(capacity, 0, kMaxSegments);
}

void ReleaseSprites() {
    asset_sprite_release(&sHealth.segment, &sHealth.segmentState);
    asset_sprite_release(&sHealth.overfull, &sHealth.overfullState);
}

// One frame of the spin; the shown health wraps at the capacity.
void Spin(int32_t capacity) {
    sHealth.shownHealth += frametime_delta() * kSpinPerSecond;
    // One subtraction a frame keeps the fraction: with capacity 5, 4.9 plus a step of 0.3 gives
    // 5.2 and wraps to 0.2. A start at twice the capacity or more comes down over several frames.
    if (sHealth.shownHealth >= static_cast<float>(capacity)) {
        sHealth.shownHealth -= static_cast<float>(capacity);
    }
}

void Roulette(const HudItem* item) {
    // At least 1, because with a capacity of 0 the wrap would subtract nothing and the stop chance
    // would divide by zero.
    const int32_t capacity = std::max(1, sHealth.capacity);
    switch (sHealth.roulette) {
        case kSpinning:
            Spin(capacity);
            sHealth.rouletteTime += frametime_delta();
            if (sHealth.rouletteTime > kSpinSeconds) {
                sHealth.roulette = kSettling;
            }
            gamestate_item_add(ITEM_HEALTH, 0);
            break;
        case kSettling: {
            if (item->state != HUD_SHOWING) {
                Spin(capacity);
            }
            // One chance in capacity on each frame, given an even draw from 0 to 1: at capacity 5
            // the stop comes after five frames on average.
            if (rand_unit() < 1.0f / static_cast<float>(capacity)) {
                // Never on nothing.
                if (sHealth.shownHealth < 1.0f) {
                    sHealth.shownHealth += 1.0f;
                }
                const auto health = static_cast<float>(gamestate_item_get(ITEM_HEALTH));
                if (sHealth.shownHealth > health) {
                    music_track_play(kJingleMore, kJingleVolume);
                } else if (sHealth.shownHealth < health) {
                    music_track_play(kJingleLess, kJingleVolume);
                }
                // The cast cuts the fraction off, so a spin stopped at 3.7 stores 3.
                gamestate_item_set(ITEM_HEALTH, static_cast<int32_t>(sHealth.shownHealth));
                // Once idle, the next update replaces the fractional shown value with the
                // displayed counter.
                sHealth.roulette = kIdle;
            }
            break;
        }
        default:
            sHealth.shownHealth = static_cast<float>(hud_counter_displayed(ITEM_HEALTH));
            break;
    }
}

HudItem* Create(int32_t counter) {
    meter_offsets_reset(sHealth.offsets, kMaxSegments);
    sHealth.roulette = kIdle;
    sHealth.item.counterIndex = counter;
    return &sHealth.item;
}

void Release(int32_t, HudItem*) {
    ReleaseSprites();
}

void Update(int32_t, HudItem* item) {
    // Must come before Roulette, which wraps the spin at this value, and is refreshed even while
    // hidden.
    sHealth.capacity = Capacity();
    if (item->state == HUD_HIDDEN) {
        meter_offsets_reset(sHealth.offsets, kMaxSegments);
        ReleaseSprites();
        // Hiding the meter drops a running roulette without storing a result.
        sHealth.roulette = kIdle;
        return;
    }
    if (item->state == HUD_SHOWING) {
        if (sHealth.segment == nullptr) {
            sHealth.segment = asset_fetch_sprite(kSegmentSprite, &sHealth.segmentState);
        }
        if (sHealth.overfull == nullptr) {
            sHealth.overfull = asset_fetch_sprite(kOverfullSprite, &sHealth.overfullState);
        }
    }
    Roulette(item);
    meter_cascade_step(sHealth.offsets, kMaxSegments, false);
}

void Draw(int32_t, HudItem* item, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    const int32_t capacity = sHealth.capacity;
    // Positive only above the capacity: 7 health over 5 segments gives 2, so segments 0 and 1 take
    // the overfull sprite.
    const float overfull = sHealth.shownHealth - static_cast<float>(capacity);
    const float slide = hud_item_get_scaled_offset(item);
    hud_quad_begin(gfx, mtx);
    // Runs from right to left so that each segment is painted over its right-hand neighbour;
    // without a depth test the drawing order decides what lies on top.
    for (int32_t k = capacity - 1; k >= 0; k--) {
        const auto segment = static_cast<float>(k);
        const void* sprite = segment < overfull ? sHealth.overfull : sHealth.segment;
        const float x = 96.0f + 13.0f * segment + GraphicsPatches_WidenCullX(96.0f);
        const float y = slide + sHealth.offsets[meter_zigzag(k, capacity)] - 48.0f + (k % 2 == 1 ? -5.75f : 5.75f);
        // A started point counts: 2.4 in mid-spin lights segments 0, 1 and 2, while exactly 2
        // lights only 0 and 1.
        const int32_t alpha = sHealth.shownHealth > segment ? 255 : 120;
        hud_quad_draw(gfx, vtx, sprite, 0, x, y, kIconScale, hud_quad_alpha(alpha));
    }
}

} // namespace

const HudFamily kHealthMeterFamily = { Create, Update, Draw, Release };

void hud_timer_start_counter20(void) {
    hud_health_roulette_start();
}

// This only arms the spin. Update runs its frames, and cancels it if the item is still hidden by
// then. Each call restarts the clock, so a second start during a spin gives it a full 2.5 seconds
// again.
void hud_health_roulette_start(void) {
    sHealth.roulette = kSpinning;
    sHealth.rouletteTime = 0.0f;
    gamestate_item_add(ITEM_HEALTH, 0);
    sHealth.shownHealth = static_cast<float>(gamestate_item_get(ITEM_HEALTH));
}
