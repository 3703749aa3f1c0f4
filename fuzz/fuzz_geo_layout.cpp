// Geometry layouts: the first byte picks the console layout of the ROM (walked, then
// written as a layout image and as a modding file) or an edited modding file (read,
// then written as a layout image).
// fuzz-links: kindrel
#include "ExtractorFuzzing.h"
#include "factories/qz64/GeoLayoutFactory.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qzfuzz::FuzzInput input(data, size);
    const uint8_t choice = input.Take<uint8_t>();
    const std::vector<uint8_t> rest = input.Rest();
    try {
        const auto layout = choice % 2 == 0 ? QZ64::ReadGeoLayout(rest, "fuzz") : QZ64::GeoLayoutFromYaml(rest, "fuzz");
        QZ64::GeoLayoutImage(*layout);
        if (choice % 2 == 0) {
            QZ64::GeoLayoutToYaml(*layout, "fuzz");
        }
    } catch (const std::exception&) {
    }
    return 0;
}
