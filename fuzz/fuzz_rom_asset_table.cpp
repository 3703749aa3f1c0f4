// ROM images whose files sit behind a file table: the decompression the extractor
// runs before it reads such a ROM.
// fuzz-links: kindrel
#include "ExtractorFuzzing.h"
#include "codecs/RomAssetTable.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        QZ64::DecompressRomAssetTable(std::vector<uint8_t>(data, data + size));
    } catch (const std::runtime_error&) {
    }
    return 0;
}
