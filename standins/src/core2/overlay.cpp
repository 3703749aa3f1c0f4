// Stand-in for the level-code overlays: none is loaded.
#include "core2/overlay.h"

int32_t overlay_current_id(void) {
    return 0;
}
void overlay11_flow_objects_init(void) {}
void overlay11_flow_objects_update(void) {}
void overlay11_flow_objects_free(void) {}
void overlay_data_relocate(void) {}
bool overlay_set_current(int32_t) {
    return false;
}
