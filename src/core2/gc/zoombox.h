#pragma once
/* Zoom boxes: the framed text boxes of dialogs, prompts and the quiz. */
#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct ZoomBox;

/* Empties the box for new text; false when it cannot take text now. */
bool zoombox_reset(struct ZoomBox* box);
/* Gives the box count lines to show; false when it refuses them. */
bool zoombox_set_lines(struct ZoomBox* box, int32_t count, const char** lines);
/* Gives the box a single text. */
void zoombox_set_text(struct ZoomBox* box, const char* text);
/* The box's display state (3 while its text stands complete). */
int32_t zoombox_display_state(const struct ZoomBox* box);
/* Shows the box's new lines at once, as a box in display state 3 shows them: clears
 * the typing bit of its text flags and the pending bit of its flags and sets its
 * animation state to 1. */
void zoombox_show_complete(struct ZoomBox* box);

#ifdef __cplusplus
}
#endif
