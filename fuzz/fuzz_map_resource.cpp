// "QZMP" entries, which the game reads from archives that mods may supply.
// fuzz-links: kindrel
#include "ExtractorFuzzing.h"
#include "factories/qz64/MapResource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QZ64::ReadMapResource(std::vector<uint8_t>(data, data + size));
    return 0;
}
