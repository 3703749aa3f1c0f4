#include "core2/nc/camera.h"

int32_t camera_get_mode(void) {
    return 0;
}
