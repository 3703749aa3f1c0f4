#include "core2/gc/pausemenu.h"

const PauseWorldRow* pausemenu_world_row(int32_t) {
    return nullptr;
}
void pausemenu_free_zoomboxes(void) {}
void pausemenu_create_zoomboxes(void) {}
void pausemenu_set_page(int32_t) {}
void pausemenu_format_time(int32_t, char* out, int32_t size) {
    if (out != nullptr && size > 0) {
        out[0] = '\0';
    }
}
