// Stand-in for the level-code overlays: none is loaded.
#include "core2/level/overlay.h"

void overlay11_flow_objects_init(void) {}
void overlay11_flow_objects_update(void) {}
void overlay11_flow_objects_free(void) {}
void overlay_data_relocate(void) {}
