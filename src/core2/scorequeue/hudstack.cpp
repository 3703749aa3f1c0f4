// The stack kinds 1 to 6: the members shown at the same time line up behind the front
// item (the newest), slide with it, and leave together after its three seconds.
// The front's slide position is signed by its direction, as every offset is; the stack
// lines its members up and ends the leave by the travel (direction x position).
#include "core2/state/frametime.h"
#include "core2/state/gameloop.h"
#include "core2/scorequeue/hudkinds.h"
#include "core2/zv/player.h"

#include <algorithm>

namespace {

constexpr int32_t kPauseMode = 4;
constexpr int32_t kMaxMembers = 8;
// Travel below which a leaving front item is gone.
constexpr float kGoneTravel = -20.0f;
// The player's movement class during which stack 1 keeps counter 15's timer.
constexpr int32_t kMovementClassFlying = 10;

struct Stack {
    int32_t capacity;
    float spacing;
    HudItem* members[kMaxMembers];
    int32_t count;
    // Stacks 2 and 3: all members were sent out together.
    bool leaveTogether;
};

// Index 0 is kind 0, which is no stack.
Stack sStacks[HUD_KIND_COUNT] = {
    {}, { 4, 32.5f, {}, 0, false }, { 8, 40.0f, {}, 0, false }, { 4, 40.0f, {}, 0, false },
    { 4, 35.0f, {}, 0, false }, { 4, 48.0f, {}, 0, false }, { 4, 40.0f, {}, 0, false },
};

int32_t IndexOf(const Stack& stack, const HudItem* item) {
    for (int32_t i = 0; i < stack.count; i++) {
        if (stack.members[i] == item) {
            return i;
        }
    }
    return -1;
}

void RemoveAt(Stack& stack, int32_t index) {
    std::copy(stack.members + index + 1, stack.members + stack.count, stack.members + index);
    stack.count--;
}

float Travel(const HudItem* front) {
    return static_cast<float>(front->direction) * front->slidePosition;
}

// A full stack makes room for a newcomer: its oldest member leaves the list hidden.
void DropOldest(Stack& stack) {
    stack.count--;
    hud_item_clear(stack.members[stack.count]);
}

// The counter that stays in front of its stack when a newcomer arrives; -1 none.
int32_t FrontKeeper(int32_t kind) {
    return kind == 2 ? 42 : kind == 3 ? 41 : -1;
}

void SendOut(int32_t kind, Stack& stack) {
    stack.members[0]->state = HUD_HIDING;
    for (int32_t i = 1; i < stack.count; i++) {
        HudItem* member = stack.members[i];
        member->slideStep = 0;
        member->slidePosition = 0.0f;
        hud_item_set_state(member, HUD_HIDING);
    }
    if (kind == 2 || kind == 3) {
        stack.leaveTogether = true;
    }
}

bool LeftTheScreen(int32_t kind, const Stack& stack, const HudItem* front) {
    if (kind == 5 || ((kind == 2 || kind == 3) && !stack.leaveTogether)) {
        return front->slideStep == 0;
    }
    return Travel(front) < kGoneTravel;
}

} // namespace

void hud_stack_show(int32_t kind, HudItem* item) {
    Stack& stack = sStacks[kind];
    const int32_t index = IndexOf(stack, item);
    if (index < 0) {
        if (stack.count == stack.capacity) {
            DropOldest(stack);
        }
        std::copy_backward(stack.members, stack.members + stack.count, stack.members + stack.count + 1);
        stack.members[0] = item;
        stack.count++;
        if (stack.count > 1 && stack.members[1]->counterIndex == FrontKeeper(kind)) {
            std::swap(stack.members[0], stack.members[1]);
        }
        return;
    }
    if (kind == 1 && index != 0 && item->counterIndex == 15 && player_movement_class() == kMovementClassFlying) {
        return;
    }
    HudItem* front = stack.members[0];
    front->timer = HUD_SHOWN_SECONDS;
    if (front->slideStep == 0) {
        front->slidePosition = 0.0f;
    }
}

void hud_stack_kind_update(int32_t kind) {
    Stack& stack = sStacks[kind];
    if (stack.count == 0) {
        return;
    }
    HudItem* front = stack.members[0];
    switch (front->state) {
        case HUD_SHOWING:
            hud_slide_in(kind, front, &front->slidePosition);
            break;
        case HUD_SHOWN:
            if (kind == 2 || gameloop_mode_get() != kPauseMode) {
                front->timer -= frametime_delta();
                if (front->timer < 0.0f) {
                    SendOut(kind, stack);
                }
            }
            break;
        case HUD_HIDING:
            if (LeftTheScreen(kind, stack, front)) {
                if (kind == 2 || kind == 3) {
                    stack.leaveTogether = false;
                }
                hud_item_set_state(front, HUD_HIDDEN);
            } else {
                front->slideStep = std::max(0, front->slideStep - 1);
                front->slidePosition -= static_cast<float>(front->direction) * hud_slide_step(kind, front->slideStep);
            }
            break;
        default:
            break;
    }
    if (stack.count > 0 && stack.members[0]->state == HUD_SHOWN) {
        for (int32_t i = 1; i < stack.count; i++) {
            stack.members[i]->state = HUD_SHOWN;
        }
    }
}

void hud_stack_hidden(int32_t kind, HudItem*) {
    Stack& stack = sStacks[kind];
    if (stack.count > 0) {
        RemoveAt(stack, 0);
    }
}

void hud_stack_leave(int32_t kind, HudItem* item) {
    Stack& stack = sStacks[kind];
    const int32_t index = IndexOf(stack, item);
    if (index >= 0) {
        RemoveAt(stack, index);
    }
}

void hud_stack_reset(int32_t, HudItem* item) {
    item->slideStep = 0;
    item->slidePosition = 0.0f;
}

void hud_stack_item_update(int32_t kind, HudItem* item) {
    const Stack& stack = sStacks[kind];
    if (stack.count == 0) {
        return;
    }
    const float travel = Travel(stack.members[0]);
    const int32_t index = IndexOf(stack, item);
    const float distance = index >= 0 ? stack.spacing * static_cast<float>(index) + travel : travel;
    item->offset = static_cast<float>(item->direction) * distance;
}

void hud_stack_clear(int32_t kind, HudItem*) {
    sStacks[kind].count = 0;
}

bool hud_stack2_is_up(void) {
    const Stack& stack = sStacks[2];
    return stack.count > 0 && (stack.members[0]->state == HUD_SHOWING || stack.members[0]->state == HUD_SHOWN);
}

bool hud_stack3_is_shown(void) {
    const Stack& stack = sStacks[3];
    return stack.count > 0 && stack.members[0]->state == HUD_SHOWN;
}

bool hud_stack6_oldest_is_counter26(void) {
    const Stack& stack = sStacks[6];
    return stack.count > 0 && stack.members[stack.count - 1]->counterIndex == 26;
}

bool hud_stack3_oldest_is_counter14(void) {
    const Stack& stack = sStacks[3];
    return stack.count > 0 && stack.members[stack.count - 1]->counterIndex == 14;
}

void hud_stack2_hide_all(void) {
    Stack& stack = sStacks[2];
    if (stack.count > 0) {
        SendOut(2, stack);
    }
}
