// The camera section of a map's setup data as the map load reads it: the camera
// setups table filled from the bytes, then every record freed.
// fuzz-links: qzgame quillon_bridge
#include "GameFuzzing.h"
#include "core2/nc/camera_setups.h"
#include "core2/world/setupstream.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qzfuzz::FuzzInput in(data, size);
    // An exact copy, so that a read past the setup data is a read past a heap block.
    const std::vector<uint8_t> setup = in.Rest();
    SetupStream* stream = setupstream_open_buffer(setup.empty() ? nullptr : setup.data(), setup.size());
    if (stream == nullptr) {
        return 0;
    }
    camera_setups_load(stream);
    camera_setups_clear();
    setupstream_free(stream);
    return 0;
}
