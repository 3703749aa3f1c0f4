// The console's LZ blocks: MIO0, Yay0, Yay1 and Yaz0, chosen by the first byte.
// fuzz-links: kindrel
#include "ExtractorFuzzing.h"
#include "codecs/Mio0.h"
#include "codecs/Yay.h"
#include "codecs/Yaz0.h"

#include <cstdlib>

// The first byte, modulo 4, selects the decoder, so 6 runs Yay1; the rest is the block. MIO0 fills
// a buffer sized here from its header, while the other three return one that is released at the
// end.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qzfuzz::FuzzInput in(data, size);
    const uint8_t codec = in.Take<uint8_t>();
    const std::vector<uint8_t> block = in.Rest();
    uint32_t decodedSize = 0;
    uint8_t* decoded = nullptr;
    switch (codec % 4) {
        case 0: {
            QZ64::Mio0Header header;
            if (QZ64::Mio0ReadHeader(block.data(), block.size(), &header) != 0) {
                // Holds exactly the size the header claims, so a write beyond it leaves the heap
                // block.
                std::vector<uint8_t> out(header.decodedSize);
                uint32_t consumed = 0;
                QZ64::Mio0Decode(block.data(), block.size(), out.data(), out.size(), &consumed);
            }
            break;
        }
        case 1:
            decoded = QZ64::Yay0Decode(block.data(), block.size(), &decodedSize);
            break;
        case 2:
            decoded = QZ64::Yay1Decode(block.data(), block.size(), &decodedSize);
            break;
        default:
            decoded = QZ64::Yaz0Decode(block.data(), block.size(), &decodedSize);
            break;
    }
    // Still null after the MIO0 case, where free does nothing.
    std::free(decoded);
    return 0;
}
