#include "core2/text_menus_hud.h"

void transition_init(void) {}
bool transition_is_idle(void) {
    return true;
}
void pausemenu_block_adjust(int32_t) {}
