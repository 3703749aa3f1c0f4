// Stand-in for free look: off.
#include "port/Enhancements/Camera/FreeLook.h"

bool FreeLook_IsEnabled() {
    return false;
}

void FreeLook_Update() {}
