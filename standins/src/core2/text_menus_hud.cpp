#include "core2/text_menus_hud.h"

void transition_init(void) {}
bool transition_is_idle(void) {
    return true;
}
