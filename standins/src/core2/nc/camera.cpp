#include "core2/nc/camera.h"

int32_t camera_get_mode(void) {
    return 0;
}
void camera_reset_to_player(void) {}
void camera_set_mode_dynamic(void) {}
void camera_static_use_setup(int32_t n) {}
