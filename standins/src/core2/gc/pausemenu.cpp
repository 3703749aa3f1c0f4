/*
 * Pause menu calls return at once: no zoomboxes are made or freed and no page changes.
 */
#include "core2/gc/pausemenu.h"

void pausemenu_free_zoomboxes(void) {}
void pausemenu_create_zoomboxes(void) {}
void pausemenu_set_page(int32_t) {}
void pausemenu_exit_to_level_entry(void) {}
