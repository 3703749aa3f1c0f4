// The game's zip blocks.
// fuzz-links: kindrel
#include "ExtractorFuzzing.h"
#include "codecs/QzZip.h"

#include <cstdlib>
#include <stdexcept>

// Decompresses a copy of the input and frees the result; a std::runtime_error ends the input
// normally, while any other exception escapes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> block(data, data + size);
    uint32_t blockSize = static_cast<uint32_t>(block.size());
    try {
        std::free(QZ64::qz_unzip(block.data(), &blockSize));
    } catch (const std::runtime_error&) {
    }
    return 0;
}
