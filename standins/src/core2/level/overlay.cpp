// Stand-in for the level-code overlays: none is loaded.
#include "core2/level/overlay.h"

void overlay_data_relocate(void) {}
