// A map's whole setup as the map load reads it: the cube section of the setup data,
// ranges of cubes with their node props and props, into a small grid whose bounds
// the first bytes choose; then the grid and every list it made are freed.
// fuzz-links: qzgame quillon_bridge
#include "GameFuzzing.h"
#include "core2/actor/actors.h"
#include "core2/world/cubegrid.h"
#include "core2/actor/markers.h"
#include "core2/world/propmodelcache.h"
#include "core2/world/setupstream.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qzfuzz::FuzzInput in(data, size);
    // Bounds of at most 4 cubes a side around the origin.
    const Vec3i min = { in.Take<int8_t>() % 4, in.Take<int8_t>() % 4, in.Take<int8_t>() % 4 };
    const Vec3i max = { min.x + in.Take<uint8_t>() % 4, min.y + in.Take<uint8_t>() % 4,
                        min.z + in.Take<uint8_t>() % 4 };
    // An exact copy, so that a read past the setup data is a read past a heap block.
    const std::vector<uint8_t> setup = in.Rest();
    SetupStream* stream = setupstream_open_buffer(setup.empty() ? nullptr : setup.data(), setup.size());
    if (stream == nullptr) {
        return 0;
    }
    marker_pool_init();
    prop_asset_flags_init();
    propmodel_cache_init();
    cubegrid_create_bounds(&min, &max, 1);
    if (setupstream_expect_tag(stream, 1)) {
        cubegrid_read(stream);
    }
    cubegrid_free();
    propmodel_cache_free();
    prop_system_free();
    marker_pool_free();
    setupstream_free(stream);
    return 0;
}
