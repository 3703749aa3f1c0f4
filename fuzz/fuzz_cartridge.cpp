// A ROM image's cartridge header: title, CRC, country, version and SHA-1.
// fuzz-links: kindrel
#include "Cartridge.h"
#include "ExtractorFuzzing.h"

#include <stdexcept>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> rom(data, data + size);
    Q64::Cartridge cartridge(rom);
    try {
        cartridge.Initialize();
    } catch (const std::runtime_error&) {
        return 0;
    }
    cartridge.GetCountryCode();
    cartridge.GetGameTitle();
    return 0;
}
