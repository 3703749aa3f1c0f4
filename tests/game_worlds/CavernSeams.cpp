// The cavern cases' doubles: the camera's position the level objects read and the nodes
// of Jorrum's model (which the kit's model lacks) may be answered by a case, and the
// warps the world starts are logged.
#include "CavernWorld.h"

#include "core1/vec3.h"

#include <fmt/format.h>

namespace caverntest {

std::optional<Vec3f>& CameraOverride() {
    static std::optional<Vec3f> sCamera;
    return sCamera;
}

std::map<int32_t, Vec3f>& WhaleNodes() {
    static std::map<int32_t, Vec3f> sNodes;
    return sNodes;
}

} // namespace caverntest

namespace {

bool Node(int32_t n, Vec3f* out) {
    const auto& nodes = caverntest::WhaleNodes();
    const auto found = nodes.find(n);
    if (found == nodes.end()) {
        return false;
    }
    *out = found->second;
    return true;
}

} // namespace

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

// Jorrum's nodes: the case's when it set any, else his own.
extern "C" bool __real_overlay2_jorrum_node5(Vec3f* out);
extern "C" bool __wrap_overlay2_jorrum_node5(Vec3f* out) {
    return caverntest::WhaleNodes().empty() ? __real_overlay2_jorrum_node5(out) : Node(5, out);
}

extern "C" bool __real_overlay2_jorrum_nodes_7_8(Vec3f* first, Vec3f* second);
extern "C" bool __wrap_overlay2_jorrum_nodes_7_8(Vec3f* first, Vec3f* second) {
    return caverntest::WhaleNodes().empty() ? __real_overlay2_jorrum_nodes_7_8(first, second)
                                            : Node(7, first) && Node(8, second);
}

extern "C" bool __real_overlay2_jorrum_nodes_9_10(Vec3f* first, Vec3f* second);
extern "C" bool __wrap_overlay2_jorrum_nodes_9_10(Vec3f* first, Vec3f* second) {
    return caverntest::WhaleNodes().empty() ? __real_overlay2_jorrum_nodes_9_10(first, second)
                                            : Node(9, first) && Node(10, second);
}
