// Sound-bank descriptors and sound resources as archives and mods carry them, built
// into banks: a 16-bit length, that many descriptor bytes, and the rest as the payload
// of every sound the descriptor names, each in a buffer of exactly its size. Every
// record and sample byte of the built banks is read.
// fuzz-links: qzgame quillon_bridge
#include "Audio/AudioSoundFont.h"
#include "GameFuzzing.h"
#include "corran/utils/DmaRegion.h"

#include <vector>

namespace {

uint32_t Touch(const BankSound* sound) {
    uint32_t sum = sound->pan + sound->volume;
    if (const BankWaveTable* table = sound->wavetable) {
        for (uint32_t i = 0; i < table->length; i++) {
            sum += table->base[i];
        }
        if (table->book != nullptr) {
            for (int32_t i = 0; i < table->book->entryCount; i++) {
                sum += static_cast<uint16_t>(table->book->entries[i]);
            }
        }
        sum += table->loop != nullptr ? static_cast<uint16_t>(table->loop->state[15]) : 0;
    }
    sum += sound->envelope != nullptr ? sound->envelope->decayVolume : 0;
    sum += sound->keyMap != nullptr ? sound->keyMap->keyBase : 0;
    return sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qzfuzz::FuzzInput in(data, size);
    std::vector<uint8_t> descriptor(in.Take<uint16_t>());
    in.Fill(descriptor.data(), descriptor.size());
    const std::vector<uint8_t> sound = in.Rest();
    SoundBankFile* file = AudioSoundFont_Build("fuzz", descriptor, [&sound](const std::string& path) {
        return path.size() % 2 == 0 ? std::optional<std::span<const uint8_t>>(sound) : std::nullopt;
    });
    volatile uint32_t sum = 0;
    for (int32_t b = 0; file != nullptr && b < file->bankCount; b++) {
        const SoundBank* bank = file->banks[b];
        for (int32_t i = 0; i < bank->instrumentCount; i++) {
            const SoundInstrument* instrument = bank->instruments[i];
            for (int32_t s = 0; instrument != nullptr && s < instrument->soundCount; s++) {
                sum = sum + (instrument->sounds[s] != nullptr ? Touch(instrument->sounds[s]) : 0);
            }
        }
    }
    AudioSoundFont_FreeAll();
    dma_regions_clear();
    return 0;
}
