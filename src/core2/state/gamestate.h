#pragma once
/* The player's counted items (ItemCounters) with their limits and rules, the best
 * note score and play time of each level, the per-frame life and refill rules, the
 * save sections of these records, the game-state lock and the screen fade colour.
 *
 * Every change of a counter goes through gamestate_item_change, which applies the
 * cheat flags, the damage scale, the limits and caps, shows the HUD counter and
 * raises "OnItemCountChanged". No counter goes below 0. Item numbers outside 0..43
 * and level ids outside 0..13 are logged and ignored (reads answer 0). Game thread
 * only. */
#include <stdint.h>

#define ITEM_COUNT 44
#define LEVEL_COUNT 14

typedef enum ItemId {
    ITEM_TIMER_0 = 0,
    ITEM_TIMER_RUNNING_0 = 6,
    ITEM_NOTES = 12,
    ITEM_EGGS = 13,
    ITEM_PLINKETS_IN_LEVEL = 14,
    ITEM_RED_FEATHERS = 15,
    ITEM_GOLD_FEATHERS = 16,
    ITEM_BONUS_PIECES_MOD_6 = 19,
    ITEM_HEALTH = 20,
    ITEM_HEALTH_MAX = 21,
    ITEM_LIVES = 22,
    ITEM_AIR = 23,
    ITEM_TOKENS = 28,
    ITEM_TOKENS_MIRROR = 37,
    ITEM_PLINKET_TOTAL = 38,
    ITEM_PLINKET_TOTAL_CHANGES = 43,
} ItemId;

typedef struct ItemCounters {
    int32_t counts[ITEM_COUNT];
} ItemCounters;

/* The record of "OnItemCountChanged". */
typedef struct ItemCountChangedEvent {
    bool handled;
    int32_t item;
    int32_t value;
} ItemCountChangedEvent;

/* The item routine: changes item by delta, shows its HUD counter unless quiet and
 * raises "OnItemCountChanged" when raise is not 0 and the count changed. Answers the
 * new count. */
int32_t gamestate_item_change(int32_t item, int32_t delta, int32_t quiet, int32_t raise);
/* Shown change with the event, when "VanillaBehavior" 124 allows it; else the
 * unchanged count. */
int32_t gamestate_item_add(int32_t item, int32_t delta);
/* Quiet change with the event, when hook 124 allows it; else 0. */
int32_t gamestate_item_add_quiet(int32_t item, int32_t delta);
int32_t gamestate_item_increment(int32_t item);
/* Nothing in the special game modes; else one less, when hook 124 allows it. */
void gamestate_item_decrement(int32_t item);
/* As much as the limits allow, when hook 124 allows it. */
void gamestate_item_fill(int32_t item);
/* The shown change to value, with the event, without hook 124. */
void gamestate_item_set(int32_t item, int32_t value);
void gamestate_item_set_ex(int32_t item, int32_t value, int32_t raise);
int32_t gamestate_item_get(int32_t item);
bool gamestate_item_is_zero(int32_t item);
/* With the item present: consumes one when asked and stores valueIfPresent; with
 * none and hook 124 allowing: shows the empty counter, plays the empty jingle and
 * stores valueIfMissing. A stored value of -1 leaves *result alone. */
void gamestate_item_require(int32_t* result, int32_t valueIfMissing, int32_t valueIfPresent, int32_t item,
                            int32_t consume);

/* The per-frame rules; the world update calls it while the world is active. */
void gamestate_update(void);
/* At map entry and mode changes: after a lost life, refills health and air and
 * leaves the life to be taken once no transition runs. */
void gamestate_refill_arm(void);
void gamestate_refill_cancel(void);

void gamestate_max_health_update(void);
/* gamestate_max_health_update, then health to the maximum. */
void gamestate_max_health_update_fill(void);
/* Plinkets collected in the current level into item 14; HUD counters reset. */
void gamestate_level_totals_refresh(void);

/* 0 takes the game-state lock, any other value releases one hold. */
void gamestate_lock_adjust(int32_t release);
void gamestate_lock_clear(void);

/* Around demo sequences: the global flags and the lives. */
void gamestate_backup(void);
void gamestate_restore(void);

/* For a new game. */
void gamestate_reset_all(void);
/* At every world reset: the per-visit counters. */
void gamestate_reset_level(int32_t level);

int32_t gamestate_level_score_get(int32_t level);
/* Raises the level's best note score to score when that is higher. */
void gamestate_level_score_record(int32_t level, int32_t score);
int32_t gamestate_level_scores_total(void);
void gamestate_level_scores_clear(void);
/* Whole seconds played in level. */
int32_t gamestate_level_time_get(int32_t level);
/* Sets the seconds played in level, kept within the play-time limit. */
void gamestate_level_time_set(int32_t level, float seconds);
int32_t gamestate_total_time(void);

/* Save sections: *size receives the section's size and *data its bytes. The note
 * scores (8), play times (22) and counters (5) are staging copies filled from the
 * live state on each call; the unpack routines read them back. */
void gamestate_level_scores_pack(int32_t* size, uint8_t** data);
void gamestate_level_times_section(int32_t* size, uint8_t** data);
void gamestate_counters_section(int32_t* size, uint8_t** data);
void gamestate_level_scores_unpack(void);
void gamestate_level_times_unpack(void);
void gamestate_counters_unpack(void);
/* The raw 14-byte best-score array. */
void gamestate_level_scores_section(int32_t* size, uint8_t** data);

/* The full-screen fade: colour and opacity (0 to 255), drawn over the whole picture,
 * from its left edge to its right edge however wide. screenfade_draw appends five
 * commands. */
void screenfade_color_set(int32_t r, int32_t g, int32_t b);
void screenfade_alpha_set(int32_t value);
void screenfade_reset(void);
void screenfade_draw(struct Gfx** gfx);
