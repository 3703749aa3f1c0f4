// Map files of the ROM, read by the map factory.
// fuzz-links: kindrel
#include "ExtractorFuzzing.h"
#include "factories/qz64/MapRom.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        QZ64::ReadMapRom(std::vector<uint8_t>(data, data + size), "fuzz");
    } catch (const std::runtime_error&) {
    }
    return 0;
}
