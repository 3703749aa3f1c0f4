#pragma once
/* The game camera. */
#include <stdint.h>

/* The camera mode: 1, 2 dynamic, 3 static, 4 random; other values none. */
int32_t camera_get_mode(void);
/* Gives the view back to the player: the camera takes the current view and
 * re-enters its active controller. */
void camera_reset_to_player(void);
/* Switches to dynamic mode 2. */
void camera_set_mode_dynamic(void);
/* Switches to the static camera with the position and rotation of setup n. */
void camera_static_use_setup(int32_t n);

typedef struct NodeProp NodeProp;
typedef struct ActorMarker ActorMarker;
/* Switches the dynamic-camera controller kind (1 to 19). */
void camera_controller_select(int32_t kind);
/* Switches the dynamic camera on or off. */
void camera_dynamic_set_active(bool on);
/* The camera's trigger handlers: camera-zone triggers (event ids 22 to 41) and the
 * second trigger kind (event id 42). */
void camera_trigger_handler(NodeProp* node, ActorMarker* marker, int32_t argument);
void camera_trigger_handler_2(NodeProp* node, ActorMarker* marker, int32_t argument);
