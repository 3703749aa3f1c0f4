#pragma once
/* Model draw-option lists: 16 entries, numbered 1 to 16, each a draw-selector value
 * or unset (255). Applying a list sets model draw selector n to entry n for every
 * set entry. Entry numbers outside 1..16 are logged and ignored. Game thread. */
#include <stdint.h>

#define MODELOPTS_COUNT 16
#define MODELOPTS_UNSET 255

/* A new heap block of 16 unset entries, freed by its owner with heap_free; null,
 * with a log line, when the heap has none. */
uint8_t* modelopts_create(void);
void modelopts_set_entry(uint8_t* list, int32_t n, int32_t value);
void modelopts_clear_entry(uint8_t* list, int32_t n);
/* Sets the model draw selectors of the set entries, in order 1 to 16. */
void modelopts_apply(const uint8_t* list);
