// Stand-in for the controller reading: no button is held.
#include "core1/joy.h"

int32_t pad_start_frames(int32_t controller) {
    return 0;
}
