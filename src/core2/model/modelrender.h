#pragma once
/* The model renderer's draw state. */
#include <stdint.h>

/* Sets draw selector n (0 to 41), which selector nodes of the next drawn models
 * read (blink frames, variants). */
void model_draw_selector_set(int32_t n, int32_t value);
