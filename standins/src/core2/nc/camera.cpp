#include "core2/nc/camera.h"

int32_t camera_get_mode(void) {
    return 0;
}
void camera_reset_to_player(void) {}
void camera_set_mode_dynamic(void) {}
void camera_static_use_setup(int32_t n) {}
void camera_controller_select(int32_t) {}
void camera_dynamic_set_active(bool) {}
void camera_trigger_handler(NodeProp*, ActorMarker*, int32_t) {}
void camera_trigger_handler_2(NodeProp*, ActorMarker*, int32_t) {}
