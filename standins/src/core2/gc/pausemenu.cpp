#include "core2/gc/pausemenu.h"

const PauseWorldRow* pausemenu_world_row(int32_t) {
    return nullptr;
}
