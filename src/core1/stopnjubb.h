#pragma once
/* The hidden items: seven special collectibles tracked in one process-wide word,
 * with an unlocked bit (bit i - 1) and a collected bit (bit i + 6) for each item
 * i from 1 to 7. Queries ask the port first ("OnSnJItemState"), so the randomizer
 * can answer for the word. The save manager keeps the word in its global save
 * file. While a demo runs every item reads as unlocked and not collected; the
 * word comes back when it ends. Game thread; the save manager reads and writes
 * the word at start-up and whenever a game file is saved. */
#include <stdint.h>

#define SECRETITEM_FIRST 1
#define SECRETITEM_LAST 7

/* The record of "OnSnJItemState": a listener that sets handled answers for the
 * item as a whole with result (not 0 = yes). */
typedef struct SecretItemQueryEvent {
    bool handled;
    int32_t item;
    int32_t result;
} SecretItemQueryEvent;

/* The unlocked bit (which not 0) or the collected bit (which 0) of item, unless
 * a listener answers; false for an item outside 1..7. */
bool secretitem_has(int32_t item, int32_t which);
/* Sets the unlocked bit (which not 0) or the collected bit (which 0) of item to
 * value & 1; other items are ignored. */
void secretitem_set(int32_t item, int32_t which, int32_t value);
/* Writes the word to the save device, up to five attempts. */
void secretitem_store(void);
void secretitem_set_and_store(int32_t item, int32_t which, int32_t value);
/* At game start: reads the word's device state (clearing bits 0 to 17 when the
 * device reports damage) and stores it. */
void secretitem_load(void);
/* When a demo starts: keeps the items as the port answers them and shows every
 * item unlocked and not collected; a second start keeps the first one's copy. */
void secretitem_refresh_state(void);
/* When a demo ends: puts back what secretitem_refresh_state kept. */
void secretitem_apply_pending(void);

/* The word, for the save manager. */
uint32_t secretitem_word_get(void);
void secretitem_word_set(uint32_t word);
