/*
 * No camera zone allows this zoom, wherever the camera or the player is.
 */
#include "core2/nc/camera_dynamic.h"

bool camerazone_allows_zoom3(void) {
    return false;
}
