#pragma once
// The handlers of the stack kinds 1 to 6, which the kind table of huditem.cpp calls,
// and the steps they share with kind 0.
#include "core2/scorequeue/huditem.h"

// Hidden, no offset or timer, direction 1, then the kind's reset.
void hud_item_clear(HudItem* item);
// One frame of sliding in: the step of kind's slide table added to *distance in the
// item's direction; the 0 step makes the item shown with a fresh timer.
void hud_slide_in(int32_t kind, HudItem* item, float* distance);

void hud_stack_kind_update(int32_t kind);
void hud_stack_show(int32_t kind, HudItem* item);
// An item of the stack became hidden: only the front item gets there through the kind
// update, so the front entry leaves and the next member comes to the front.
void hud_stack_hidden(int32_t kind, HudItem* item);
// The item leaves the stack wherever it stands (an item set up anew must not stay a
// stale member).
void hud_stack_leave(int32_t kind, HudItem* item);
void hud_stack_reset(int32_t kind, HudItem* item);
void hud_stack_item_update(int32_t kind, HudItem* item);
void hud_stack_clear(int32_t kind, HudItem* item);
