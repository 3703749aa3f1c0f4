// Sprite scores: a HUD counter drawn as an animated sprite icon with its number
// beside it, one record per counter served.
#include "core2/model/assetfetch.h"
#include "core2/font/print.h"
#include "core2/state/frametime.h"
#include "core2/state/gamestate.h"
#include "core2/hud/hudcounters.h"
#include "core2/map/world_reset.h"
#include "core2/scorequeue/hudfamily.h"
#include "core2/scorequeue/hudquad.h"
#include "core2/scorequeue/scoretext.h"
#include "core2/sprite/spritedraw.h"
#include "port/Patches/GraphicsPatches.h"

#include <cstring>
#include <iterator>

namespace {

// The table's 13 is all three bits: counters 26 and 27 start out stopped on frame 0 and move once
// hud_sprite_counter_restart_anim clears kStopped.
enum : uint32_t { kPingPong = 1u << 0, kStopped = 1u << 2, kStopAfterCycle = 1u << 3 };

constexpr int32_t kTimerCounters = 6;
constexpr int32_t kNoteCounter = 12;
constexpr int32_t kEatenCounter = 27;
constexpr int32_t kFirstTimer = 0;
constexpr int32_t kSecondTimer = 1;
// Timers below this many frames stop their icon after one cycle.
constexpr int32_t kTimerRunningFrames = 30;

// A table row followed by the display's running state; flags and playDirection come from the row
// but change as the icon plays. item stays first for the cast in Of.
struct SpriteScore {
    HudItem item;
    int32_t counter;
    int32_t spriteId;
    uint32_t flags;
    int32_t frameCount;
    float speed;
    float playDirection;
    float baseX, baseY;
    float scale;
    float numberDx, numberDy;
    // Multiplies the slide offset on y: 1 slides down from above, -1 up from below.
    float slideFactor;
    void* sprite;
    SpriteDrawState* drawState;
    char text[SCORE_TEXT_SIZE];
    float frame;
};

SpriteScore Row(int32_t counter, int32_t sprite, uint32_t flags, int32_t frames, float speed, float direction,
                float x, float y, float scale, float dx, float dy, float slide) {
    return { {}, counter, sprite, flags, frames, speed, direction, x, y, scale, dx, dy, slide, nullptr, nullptr, {},
             0.0f };
}

// Filled by position through Row. A spriteId of 0, as for counters 40 to 42, fetches no sprite, so
// Draw prints the number and stops there.
SpriteScore sScores[] = {
    Row(12, 2009, 1, 10, 0.6f, 1, 212, -8, 1.0f, 25, 0, 1),
    Row(13, 877, 0, 7, 0.3f, 1, 212, -8, 0.8f, 25, 0, 1),
    Row(15, 1408, 0, 10, 0.18f, 1, 212, -8, 0.5f, 25, 0, 1),
    Row(16, 1745, 0, 10, 0.22f, -1, 212, -8, 0.5f, 25, 0, 1),
    Row(26, 2023, 13, 6, 0.5f, 1, 28, -16, 1.0f, 28, 0, 1),
    Row(27, 2022, 13, 6, 0.5f, 1, 263, -52, 1.0f, -26, 0, 1),
    Row(28, 1050, 0, 12, 0.3f, 1, 224, 224, 1.1f, 32, 0, -1),
    Row(0, 1754, 0, 22, 0.3f, 1, 24, 224, 1.0f, 20, 0, -1),
    Row(1, 1755, 0, 22, 0.3f, 1, 24, 266, 1.0f, 20, 0, -1),
    Row(3, 1753, 0, 12, 0.2f, 1, 36, 224, 0.8f, 32, 3, -1),
    Row(5, 1756, 1, 14, 0.5f, 1, 24, 256, 1.0f, 24, 2, -1),
    Row(37, 1050, 0, 12, 0.3f, 1, 224, 228, 1.1f, 32, 0, -1),
    Row(39, 2030, 0, 24, 0.3f, 1, 224, 224, 0.8f, 32, 0, -1),
    Row(40, 0, 0, 22, 0.3f, 1, 24, 266, 1.0f, 20, 0, -1),
    Row(42, 0, 0, 14, 0.3f, 1, 224, 224, 0.6f, 32, 0, -1),
    Row(41, 0, 0, 14, 0.3f, 1, 224, 224, 0.6f, 32, 0, -1),
};

SpriteScore* Find(int32_t counter) {
    for (SpriteScore& score : sScores) {
        if (score.counter == counter) {
            return &score;
        }
    }
    return nullptr;
}

SpriteScore* Of(HudItem* item) {
    return reinterpret_cast<SpriteScore*>(item);
}

// The number a sprite score prints for counter.
int32_t PrintedValue(int32_t counter) {
    int32_t value = hud_counter_displayed(counter);
    if (counter < kTimerCounters) {
        // Frames shown as seconds, rounded up.
        return value / 60 + (value != 0 ? 1 : 0);
    }
    if (counter == kNoteCounter && (map_current_level() == 6 || map_current_level() == 12)) {
        return gamestate_level_scores_total();
    }
    if (counter == ITEM_TOKENS || counter == ITEM_TOKENS_MIRROR) {
        value = value < 99 ? value : 99;
    }
    return value;
}

// Slows the icon to a third over part of its cycle: counter 0 on frames below 1 and from 12 up,
// counter 1 above 10.
float SpeedFactor(const SpriteScore& s) {
    if ((s.counter == kFirstTimer && (s.frame < 1.0f || s.frame >= 12.0f)) ||
        (s.counter == kSecondTimer && s.frame > 10.0f)) {
        return 0.333f;
    }
    return 1.0f;
}

void StopIfOneCycle(SpriteScore& s) {
    if (s.flags & kStopAfterCycle) {
        s.flags |= kStopped;
        s.frame = 0.0f;
    }
}

void Animate(SpriteScore& s) {
    const float dt = frametime_delta();
    // speed counts sprite frames per 1/60 s: 0.5 over a frame of 1/30 s moves the icon on by one.
    s.frame += s.speed * s.playDirection * dt * 60.0f * SpeedFactor(s);
    const auto frames = static_cast<float>(s.frameCount);
    if (s.frame >= frames) {
        if (s.flags & kPingPong) {
            s.playDirection = -s.playDirection;
            // Takes back the step just made and makes one the other way: with 10 frames and a step
            // of 1.2, 9.6 goes to 10.8 and then to 8.4. SpeedFactor is left out, which holds while
            // counters 0 and 1, the two it slows, have no ping-pong flag.
            s.frame -= dt * 2.0f * s.speed * 60.0f;
        } else {
            s.frame -= frames;
            StopIfOneCycle(s);
        }
    }
    if (s.frame < 0.0f) {
        if (s.flags & kPingPong) {
            s.playDirection = -s.playDirection;
            s.frame += dt * 2.0f * s.speed * 60.0f;
        } else {
            s.frame += frames;
        }
        // A ping-pong cycle ends here, back at the low end, and not at the turn above;
        // playDirection is forward again by then, ready for a restart.
        StopIfOneCycle(s);
    }
}

// Reads the 16-bit value at byte 4 of the frame in the machine's own byte order, by memcpy so that
// the address need not be aligned; 0 if there is no frame.
int16_t FrameWidth(const void* sprite, int32_t frame) {
    const void* data = sprite_get_frame(sprite, frame);
    int16_t width = 0;
    if (data != nullptr) {
        std::memcpy(&width, static_cast<const uint8_t*>(data) + 4, sizeof(width));
    }
    return width;
}

HudItem* Create(int32_t counter) {
    SpriteScore* s = Find(counter);
    if (s == nullptr) {
        return nullptr;
    }
    s->item.direction = static_cast<int32_t>(s->slideFactor);
    s->item.counterIndex = counter;
    return &s->item;
}

void Release(int32_t, HudItem* item) {
    SpriteScore* s = Of(item);
    asset_sprite_release(&s->sprite, &s->drawState);
}

void Update(int32_t counter, HudItem* item) {
    SpriteScore& s = *Of(item);
    if (item->state == HUD_HIDDEN) {
        asset_sprite_release(&s.sprite, &s.drawState);
        return;
    }
    if (s.spriteId != 0 && s.sprite == nullptr) {
        s.sprite = asset_fetch_sprite(s.spriteId, &s.drawState);
    }
    if (counter < kTimerCounters) {
        // Below the limit the icon finishes its cycle and stops on frame 0; a timer back at 30 or
        // more clears both flags and it runs again.
        if (gamestate_item_get(counter) < kTimerRunningFrames) {
            s.flags |= kStopAfterCycle;
        } else {
            s.flags &= ~(kStopped | kStopAfterCycle);
        }
    }
    if (!(s.flags & kStopped)) {
        Animate(s);
    }
}

void Draw(int32_t counter, HudItem* item, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    SpriteScore& s = *Of(item);
    const float slide = hud_item_get_scaled_offset(item) * s.slideFactor;
    const float x = s.baseX + GraphicsPatches_WidenCullX(s.baseX) + hud_item_get_x(item);
    const int32_t value = PrintedValue(counter);
    score_text_set(s.text, value);
    // Counter 27 prints left of its icon, so a value of two digits moves a further 16 left: 263 -
    // 26 - 16 = 221 before widening.
    const float shift = counter == kEatenCounter && value > 9 ? -16.0f : 0.0f;
    font_print_add_small(static_cast<int32_t>(x + s.numberDx + shift), static_cast<int32_t>(s.numberDy + s.baseY + slide),
                         s.text);
    // The number is printed by now, so it shows even without a sprite. The count is checked
    // because the next line takes a remainder by it.
    if (s.sprite == nullptr || s.frameCount <= 0) {
        return;
    }
    // Counter 0 starts 12 pictures into its sprite: s.frame 0 draws picture 12, and 10 draws 22 %
    // 22 = 0. SpeedFactor tests the unshifted frame.
    const int32_t frame = (static_cast<int32_t>(s.frame) + (counter == kFirstTimer ? 12 : 0)) % s.frameCount;
    const float nudge = counter == kFirstTimer && FrameWidth(s.sprite, frame) == 16 ? 1.0f : 0.0f;
    HudQuadCorners corners = hud_quad_alpha(255);
    if (counter == kNoteCounter) {
        corners = { { { 255, 255, 0, 255 }, { 255, 255, 0, 255 }, { 255, 200, 0, 255 }, { 255, 100, 0, 255 } } };
    }
    hud_quad_begin(gfx, mtx);
    hud_quad_draw(gfx, vtx, s.sprite, frame, x + nudge, s.baseY + slide, s.scale, corners);
}

// For the family that runs the same records and animation but shows neither icon nor number.
void DrawNothing(int32_t, HudItem*, Gfx**, Mtx**, Vtx**) {}

} // namespace

const HudFamily kSpriteScoreFamily = { Create, Update, Draw, Release };
const HudFamily kSpriteScoreUndrawnFamily = { Create, Update, DrawNothing, Release };

void hud_sprite_counter_restart_anim(int32_t n) {
    if (SpriteScore* s = Find(n); s != nullptr) {
        // kStopAfterCycle stays set, so counters 26 and 27 play one cycle and stop again.
        s->flags &= ~kStopped;
    }
}
