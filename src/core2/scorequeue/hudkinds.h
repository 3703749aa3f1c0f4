#pragma once
// The handlers of the stack kinds 1 to 6, which the kind table of huditem.cpp calls.
#include "core2/scorequeue/huditem.h"

void hud_stack_kind_update(int32_t kind);
void hud_stack_show(int32_t kind, HudItem* item);
void hud_stack_hidden(int32_t kind, HudItem* item);
void hud_stack_reset(int32_t kind, HudItem* item);
void hud_stack_item_update(int32_t kind, HudItem* item);
void hud_stack_clear(int32_t kind, HudItem* item);
