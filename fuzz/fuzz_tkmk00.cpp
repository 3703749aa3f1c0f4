// TKMK00 images, decoded as the extractor's byte layer does: into buffers sized from
// the image's width and height (large images are left out to keep runs quick).
// fuzz-links: kindrel
#include "ExtractorFuzzing.h"
#include "codecs/Tkmk00.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qzfuzz::FuzzInput in(data, size);
    const uint16_t alpha = in.Take<uint16_t>();
    const std::vector<uint8_t> block = in.Rest();
    QZ64::Tkmk00Header header;
    if (QZ64::Tkmk00ReadHeader(block.data(), block.size(), &header) == 0) {
        return 0;
    }
    const size_t outSize = static_cast<size_t>(header.width) * header.height * 2;
    if (outSize > (1u << 22)) {
        return 0;
    }
    std::vector<uint8_t> hints(outSize / 2);
    std::vector<uint8_t> out(outSize);
    QZ64::Tkmk00Decode(block.data(), block.size(), hints.data(), out.data(), out.size(), alpha);
    return 0;
}
