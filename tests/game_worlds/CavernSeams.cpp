// The cavern cases' doubles: the camera's position the level objects read may be
// answered by a case, and the warps the world starts are logged.
#include "CavernWorld.h"

#include "core1/vec3.h"

#include <fmt/format.h>

namespace caverntest {

std::optional<Vec3f>& CameraOverride() {
    static std::optional<Vec3f> sCamera;
    return sCamera;
}

} // namespace caverntest

using qztest::SeamLog;

// viewport_position_get has C++ linkage.
extern "C" void __real__Z21viewport_position_getP5Vec3f(Vec3f* out);
extern "C" void __wrap__Z21viewport_position_getP5Vec3f(Vec3f* out) {
    if (const auto& camera = caverntest::CameraOverride()) {
        *out = *camera;
        return;
    }
    __real__Z21viewport_position_getP5Vec3f(out);
}

extern "C" void __real_map_warp(int32_t map, int32_t entrance);
extern "C" void __wrap_map_warp(int32_t map, int32_t entrance) {
    SeamLog::Add(fmt::format("warp({}, {})", map, entrance));
    __real_map_warp(map, entrance);
}

extern "C" void __real_map_warp_from_player(int32_t map, int32_t entrance, int32_t angle);
extern "C" void __wrap_map_warp_from_player(int32_t map, int32_t entrance, int32_t angle) {
    SeamLog::Add(fmt::format("warp({}, {}, {})", map, entrance, angle));
    __real_map_warp_from_player(map, entrance, angle);
}
