#pragma once
/* The HUD item: the header of every HUD display record, carrying its visibility state
 * and its slide animation, and the seven item kinds that move it. Kind 0 items slide
 * in and out on their own; kinds 1 to 6 are stacks, whose members shown at the same
 * time line up one behind the other and slide in, stay three seconds and slide out
 * together, driven by the stack's front item. Game thread only. */
#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum HudItemState { HUD_HIDDEN = 0, HUD_SHOWING = 1, HUD_SHOWN = 2, HUD_HIDING = 3 };

#define HUD_KIND_COUNT 7
/* Seconds an item stays shown after it arrives or is shown again. */
#define HUD_SHOWN_SECONDS 3.0f

typedef struct HudItem {
    int32_t state;
    /* 0..6, the kind whose handlers move the item. */
    int32_t kind;
    /* Extra horizontal displacement (cleared on hide). */
    float x;
    /* Current slide offset in screen units along the item's slide axis. */
    float offset;
    /* Seconds left in the shown state. */
    float timer;
    /* Sign of the slide; families set it from their record. */
    int32_t direction;
    /* Index into the kind's slide table. */
    int32_t slideStep;
    /* Stacks: the front item's travelled distance. */
    float slidePosition;
    /* The item counter the display shows. */
    int32_t counterIndex;
} HudItem;

/* Kind, hidden, no offset or timer, direction 1, then the kind's reset. */
void hud_item_init(int32_t kind, HudItem* item);
/* The state machine's one entry: a hide request for a hidden item is ignored; a new
 * state 0 runs the kind's hidden handler and resets the item, a new state 1 its show
 * handler; states 2 and 3 are only stored. */
void hud_item_set_state(HudItem* item, int32_t state);
float hud_item_get_x(const HudItem* item);
/* direction x offset: what every draw adds. */
float hud_item_get_scaled_offset(const HudItem* item);
int32_t hud_item_counter_index(const HudItem* item);

/* Once per frame: the kind update of kinds 0 to 6 in order. */
void hud_kinds_update(void);
/* The kind's per-item update and its clear (HUD freed). */
void hud_kind_update_item(int32_t kind, HudItem* item);
void hud_kind_clear_item(int32_t kind, HudItem* item);

/* Entry n of kind's slide table; 0 (the end of the slide) past its last entry. */
float hud_slide_step(int32_t kind, int32_t n);

/* Stack queries of the dialog and the pause menu. */
bool hud_stack2_is_up(void);
bool hud_stack3_is_shown(void);
bool hud_stack6_oldest_is_counter26(void);
bool hud_stack3_oldest_is_counter14(void);
/* Sends the whole of stack 2 out together. */
void hud_stack2_hide_all(void);

#ifdef __cplusplus
}
#endif
