// Compact sequences as the music players hand them to the sequence reader: the input
// is the sequence, read event by event (an endless loop is cut off after a while).
// fuzz-links: qzgame quillon_bridge kindrel
#include "core1/audiolib/cseq.h"

#include <spdlog/spdlog.h>

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    spdlog::set_level(spdlog::level::off);
    // A copy of exactly the input's size, so that any read past it is caught.
    const std::vector<uint8_t> sequence(data, data + size);
    CompactSeq seq {};
    if (!cseq_init(&seq, sequence.data(), static_cast<uint32_t>(sequence.size()))) {
        return 0;
    }
    for (int i = 0; i < 4096; i++) {
        uint32_t ticks = 0;
        if (!cseq_next_delta(&seq, &ticks)) {
            break;
        }
        SeqEvent event {};
        cseq_next_event(&seq, &event);
    }
    return 0;
}
