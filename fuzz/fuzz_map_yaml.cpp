// Edited map modding documents.
// fuzz-links: kindrel
#include "ExtractorFuzzing.h"
#include "factories/qz64/MapYaml.h"

// Parses the raw bytes as one document into a fresh map; the result and error are dropped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QZ64::MapData map;
    std::string error;
    QZ64::MapFromYaml(std::string(reinterpret_cast<const char*>(data), size), map, error);
    return 0;
}
