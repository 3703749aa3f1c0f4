// The camera section of a map's setup data as the map load reads it: the camera
// setups table filled from the bytes, every setup it kept shown by the static camera
// and its position taken as the prop sort takes it, then every record freed. A kept
// setup whose view is not finite is a failure.
// fuzz-links: qzgame quillon_bridge
#include "GameFuzzing.h"
#include "core1/viewport.h"
#include "core2/nc/camera_setups.h"
#include "core2/nc/camera_static.h"
#include "core2/world/setupstream.h"

#include <cmath>
#include <vector>

namespace {

bool Finite(const Vec3f& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Shows a kept static or pivot setup as the static camera does and reads the view
// back as the prop sort reads it.
void ShowSetup(int32_t n) {
    const int32_t kind = camera_setup_kind(n);
    if (camera_setup_flag(n) == 0 || (kind != CAMERA_SETUP_STATIC && kind != CAMERA_SETUP_PIVOT &&
                                      kind != CAMERA_SETUP_DOLLY)) {
        return;
    }
    Vec3f position;
    camera_setup_position_get(camera_setup_get(n), &position);
    if (!Finite(position)) {
        __builtin_trap();
    }
    if (kind == CAMERA_SETUP_STATIC) {
        Vec3f rotation;
        camera_setup_static_rotation_get(static_cast<const CameraSetupStatic*>(camera_setup_get(n)), &rotation);
        if (!Finite(rotation)) {
            __builtin_trap();
        }
        camera_static_set(&position, &rotation);
        camera_static_apply();
    } else {
        viewport_position_set(&position);
    }
    Vec3i at;
    viewport_position_get_int(&at);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qzfuzz::FuzzInput in(data, size);
    // An exact copy, so that a read past the setup data is a read past a heap block.
    const std::vector<uint8_t> setup = in.Rest();
    SetupStream* stream = setupstream_open_buffer(setup.empty() ? nullptr : setup.data(), setup.size());
    if (stream == nullptr) {
        return 0;
    }
    camera_setups_load(stream);
    for (int32_t n = 0; n < camera_setup_count(); n++) {
        ShowSetup(n);
    }
    camera_setups_clear();
    setupstream_free(stream);
    return 0;
}
