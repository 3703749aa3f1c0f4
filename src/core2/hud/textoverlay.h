#pragma once
/* The frame text overlay: a list of screen texts the frame draw lays over the world
 * once per frame. Nothing adds to it, so each drawn frame it appends its render-state
 * block, which later drawing in the frame starts from. Game thread. */
#include "yarro/Gfx.h"

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Creates the overlay's record (game start); a second call keeps the first record. */
void text_overlay_alloc(void);
/* Frees the record (game end); nothing without one. */
void text_overlay_free(void);
/* True between text_overlay_alloc and text_overlay_free. */
bool text_overlay_exists(void);
/* Bit 0 of the flags word: set while the frame draw switches its frame-buffer target. */
void text_overlay_busy_set(void);
void text_overlay_busy_clear(void);
bool text_overlay_is_busy(void);
/* Writes the red, green and blue an entry's text takes by default (255, 139, 0) to
 * colour; false, writing nothing, without a record. */
bool text_overlay_default_colour(uint8_t colour[3]);
/* Appends the render-state block, the entries (none) and the closing command, and
 * empties the entries and the text; nothing without a record or when the frame's
 * display list has no room for the block. */
void text_overlay_draw(Gfx** gfx);
/* One step of the heap-compaction passes; the overlay holds nothing that moves. */
void text_overlay_relocate(int32_t passes);

#ifdef __cplusplus
}
#endif
