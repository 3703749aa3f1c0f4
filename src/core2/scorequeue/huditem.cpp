// The HUD item record, its state machine, the kind handler table and kind 0, the
// items that slide in and out on their own.
#include "core2/scorequeue/huditem.h"

#include "core2/state/frametime.h"
#include "core2/state/gameloop.h"
#include "core2/scorequeue/hudkinds.h"

#include <cstddef>

namespace {

// Moves kind 0 items through hidden, showing, shown and hiding, and passes the work of kinds 1 to
// 6 to the stack handlers. A slide is a table of steps, one a frame: slideStep counts the steps
// taken, and a hiding kind 0 item takes the same entries back in reverse. The end of a hide goes
// through hud_item_set_state, because becoming hidden also clears the item.
constexpr int32_t kPauseMode = 4;

// One frame's step each; a 0 entry ends the slide-in. The two -1 steps overshoot by
// two units and settle back.
constexpr float kSoloSteps[] = { 21, 17, 13, 10, 7, 5, 3, 2, -1, -1, 0, 0 };
constexpr float kStack1Steps[] = { 11, 8, 6, 4.5f, 3, 2, -1, -1, 0, 0 };
constexpr float kWideSteps[] = { 14, 10.5f, 7.5f, 5, 3, 2, -1, -1, 0, 0 };
constexpr float kStack4Steps[] = { 12, 9, 6.5f, 4.5f, 3, 2, -1, -1, 0, 0 };

struct SlideTable {
    const float* steps;
    int32_t count;
};

// Takes the length from the array type, so a table can change size without a separate count to
// maintain.
template <size_t N> constexpr SlideTable Table(const float (&steps)[N]) {
    return { steps, static_cast<int32_t>(N) };
}

// Indexed by kind, so the order matters. The steps add up to resting distances of 76 for kind 0,
// 32.5 for kind 1, 35 for kind 4 and 40 for the others.
constexpr SlideTable kSlideTables[HUD_KIND_COUNT] = {
    Table(kSoloSteps), Table(kStack1Steps), Table(kWideSteps), Table(kWideSteps),
    Table(kStack4Steps), Table(kWideSteps), Table(kWideSteps),
};

void SoloUpdate(HudItem* item) {
    switch (item->state) {
        case HUD_SHOWING:
            hud_slide_in(0, item, &item->offset);
            break;
        case HUD_SHOWN:
            // Only the timer stands still in this mode; a slide in progress goes on.
            if (gameloop_mode_get() != kPauseMode) {
                item->timer -= frametime_delta();
                if (item->timer < 0.0f) {
                    item->state = HUD_HIDING;
                }
            }
            break;
        case HUD_HIDING:
            // At 0 all steps are undone. An item sent out halfway through its slide-in therefore
            // goes back by just the steps it had made.
            if (item->slideStep == 0) {
                hud_item_set_state(item, HUD_HIDDEN);
            } else {
                // Decremented first, because slideStep points one past the last step added: after
                // ten steps it is 10, and entry 9 is the one to take back.
                item->slideStep--;
                item->offset -= static_cast<float>(item->direction) * hud_slide_step(0, item->slideStep);
            }
            break;
        default:
            break;
    }
}

// A kind out of range is treated as 0, which has no stack to enter or leave.
int32_t KindOf(const HudItem* item) {
    return item->kind >= 0 && item->kind < HUD_KIND_COUNT ? item->kind : 0;
}

bool IsStack(int32_t kind) {
    return kind > 0 && kind < HUD_KIND_COUNT;
}

} // namespace

float hud_slide_step(int32_t kind, int32_t n) {
    if (kind < 0 || kind >= HUD_KIND_COUNT) {
        return 0.0f;
    }
    const SlideTable& table = kSlideTables[kind];
    // An index outside the table reads as the 0 step, which hud_slide_in takes as the end of the
    // slide.
    return n >= 0 && n < table.count ? table.steps[n] : 0.0f;
}

void hud_item_clear(HudItem* item) {
    item->state = HUD_HIDDEN;
    item->x = 0.0f;
    item->offset = 0.0f;
    item->timer = 0.0f;
    item->direction = 1;
    const int32_t kind = KindOf(item);
    if (IsStack(kind)) {
        hud_stack_reset(kind, item);
    } else {
        item->slideStep = 0;
    }
}

void hud_slide_in(int32_t kind, HudItem* item, float* distance) {
    const float step = hud_slide_step(kind, item->slideStep);
    *distance += static_cast<float>(item->direction) * step;
    // slideStep stays on the 0 entry, so a shown kind 0 item set to showing again lands here on
    // its next update and just gets a fresh timer.
    if (step == 0.0f) {
        item->state = HUD_SHOWN;
        item->timer = HUD_SHOWN_SECONDS;
    } else {
        item->slideStep++;
    }
}

void hud_item_init(int32_t kind, HudItem* item) {
    // An item set up again without the HUD freed in between leaves its old stack.
    const int32_t previous = KindOf(item);
    if (IsStack(previous)) {
        hud_stack_leave(previous, item);
    }
    // Stored before the clear, which picks the reset by the item's kind.
    item->kind = kind;
    hud_item_clear(item);
}

void hud_item_set_state(HudItem* item, int32_t state) {
    const int32_t old = item->state;
    if (old == HUD_HIDDEN && state == HUD_HIDING) {
        return;
    }
    item->state = state;
    if (state == old) {
        return;
    }
    const int32_t kind = KindOf(item);
    if (state == HUD_HIDDEN) {
        if (IsStack(kind)) {
            // The stack is told before the clear wipes the item's offset and timer.
            hud_stack_hidden(kind, item);
        }
        hud_item_clear(item);
    } else if (state == HUD_SHOWING && IsStack(kind)) {
        hud_stack_show(kind, item);
    }
}

float hud_item_get_x(const HudItem* item) {
    return item->x;
}

float hud_item_get_scaled_offset(const HudItem* item) {
    return static_cast<float>(item->direction) * item->offset;
}

int32_t hud_item_counter_index(const HudItem* item) {
    return item->counterIndex;
}

void hud_kinds_update(void) {
    // Starts at 1 because kind 0 has no shared step; its items advance one by one in
    // hud_kind_update_item.
    for (int32_t kind = 1; kind < HUD_KIND_COUNT; kind++) {
        hud_stack_kind_update(kind);
    }
}

void hud_kind_update_item(int32_t kind, HudItem* item) {
    if (IsStack(kind)) {
        hud_stack_item_update(kind, item);
    } else if (kind == 0) {
        SoloUpdate(item);
    }
}

void hud_kind_clear_item(int32_t kind, HudItem* item) {
    if (IsStack(kind)) {
        hud_stack_clear(kind, item);
    }
}
