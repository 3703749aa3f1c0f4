// Wave tables as sound banks from archives and mods describe them: a loop, a codebook
// and ADPCM bytes of any shape, played by a physical voice at any pitch for a few
// blocks. The voice must stay inside the table's bytes and the executor's memory.
// fuzz-links: qzgame quillon_bridge kindrel
#include "FuzzInput.h"
#include "core1/audiolib/pvoice.h"
#include "core1/audiolib/synth.h"

#include <spdlog/spdlog.h>

#include <cstring>
#include <vector>

namespace {

struct Sample {
    // 16 bytes of margin on both sides: the fetch may hand out 8 around the request.
    std::vector<uint8_t> storage;
    uintptr_t begin = 0;
    uintptr_t end = 0;
};

Sample* sCurrent = nullptr;

// Copies only the sample's own bytes, zeros around them.
const uint8_t* Fetch(uintptr_t address, int32_t length, void*) {
    static std::vector<uint8_t> scratch;
    scratch.assign(static_cast<size_t>(length) + 32, 0);
    for (size_t i = 0; i < scratch.size() - 8; i++) {
        const uintptr_t at = address - 8 + i;
        if (at >= sCurrent->begin && at < sCurrent->end) {
            scratch[i] = *reinterpret_cast<const uint8_t*>(at);
        }
    }
    return scratch.data() + 8;
}

SynthFetchFn Factory(void** state) {
    *state = nullptr;
    return Fetch;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    spdlog::set_level(spdlog::level::off);
    qzfuzz::FuzzInput input(data, size);
    BankAdpcmLoop loop {};
    loop.start = input.Take<uint16_t>();
    loop.end = input.Take<uint16_t>();
    loop.count = input.Take<int8_t>();
    input.Fill(loop.state, sizeof(loop.state));
    std::vector<int16_t> entries(input.Take<uint8_t>());
    input.Fill(entries.data(), entries.size() * sizeof(int16_t));
    BankAdpcmBook book { input.Take<int8_t>(), input.Take<int8_t>(), entries.data(),
                         static_cast<int32_t>(entries.size()) };
    const float pitch = input.Take<float>();
    const bool unity = input.Take<uint8_t>() % 2 == 0;
    const bool withLoop = input.Take<uint8_t>() % 2 == 0;

    Sample sample;
    sample.storage.assign(16, 0);
    const std::vector<uint8_t> bytes = input.Rest();
    sample.storage.insert(sample.storage.end(), bytes.begin(), bytes.end());
    sample.storage.insert(sample.storage.end(), 16, 0);
    sample.begin = reinterpret_cast<uintptr_t>(sample.storage.data() + 16);
    sample.end = sample.begin + bytes.size();
    sCurrent = &sample;
    BankWaveTable table {};
    table.base = sample.storage.data() + 16;
    table.length = static_cast<uint32_t>(bytes.size());
    table.type = WAVE_TABLE_ADPCM;
    table.loop = withLoop ? &loop : nullptr;
    table.book = &book;

    std::vector<uint8_t> heapBlock(64 * 1024);
    AudioHeap heap {};
    audio_heap_init(&heap, heapBlock.data(), static_cast<int32_t>(heapBlock.size()));
    SynthConfig config {};
    config.physicalVoices = 1;
    config.updateEvents = 8;
    config.fetchFactory = Factory;
    config.heap = &heap;
    config.outputRate = 22003;
    Synthesizer synth {};
    synth_uninstall();
    if (!synth_install(&synth, &config)) {
        return 0;
    }
    SynthVoice voice {};
    const SynthVoiceConfig voiceConfig { 5, 0, static_cast<uint8_t>(unity ? 1 : 0) };
    synth_voice_alloc(&voice, &voiceConfig);
    synth_voice_start_params(&voice, &table, pitch, 30000, 64, 20, 0);
    for (uint32_t block = 0; block < 6; block++) {
        pvoice_render(voice.pvoice, block * SYNTH_BLOCK_SAMPLES, 0);
    }
    synth_uninstall();
    return 0;
}
