/*
 * Resets and new lines are answered with false, the display state is 0, and the box pointer is
 * never dereferenced.
 */
#include "core2/gc/zoombox.h"

bool zoombox_reset(struct ZoomBox*) {
    return false;
}
bool zoombox_set_lines(struct ZoomBox*, int32_t, const char**) {
    return false;
}
void zoombox_set_text(struct ZoomBox*, const char*) {}
int32_t zoombox_display_state(const struct ZoomBox*) {
    return 0;
}
void zoombox_show_complete(struct ZoomBox*) {}
