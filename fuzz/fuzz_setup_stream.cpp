// A map's setup data read through the stream: a script of tag tests and reads (the
// first byte tells how many script bytes follow) over the rest of the input.
// fuzz-links: qzgame quillon_bridge
#include "GameFuzzing.h"
#include "core2/world/setupstream.h"

#include <array>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qzfuzz::FuzzInput in(data, size);
    const size_t scriptSize = in.Take<uint8_t>();
    std::vector<uint8_t> script(scriptSize);
    in.Fill(script.data(), script.size());
    // An exact copy, so that a read past the setup data is a read past a heap block.
    const std::vector<uint8_t> setup = in.Rest();
    SetupStream* stream = setupstream_open_buffer(setup.empty() ? nullptr : setup.data(), setup.size());
    if (stream == nullptr) {
        return 0;
    }
    std::array<uint32_t, 64> words;
    for (const uint8_t op : script) {
        const int32_t tag = op >> 2;
        const int32_t count = op >> 2;
        switch (op & 3) {
            case 0:
                setupstream_expect_tag(stream, tag);
                break;
            case 1:
                setupstream_read_tagged_words(stream, tag & 7, words.data(), count & 15);
                break;
            case 2:
                setupstream_transfer_bytes(stream, words.data(), count);
                break;
            default:
                setupstream_transfer_words(stream, words.data(), count);
                break;
        }
        if (setupstream_exhausted(stream)) {
            break;
        }
    }
    setupstream_free(stream);
    return 0;
}
