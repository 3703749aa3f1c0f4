#pragma once
// A console bank file and its sample area written by hand for the sound bank tests:
// structures are appended one after another (each starting on a 4-byte boundary) and
// pointers are the offsets the appenders returned. Independent of the extractor.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace soundtest {

using Bytes = std::vector<uint8_t>;

class BankWriter {
  public:
    // Room for the bank file header with its list of bankCount offsets.
    explicit BankWriter(uint16_t bankCount = 1) : mBankCount(bankCount) { ctl.resize(4 + 4 * bankCount, 0); }

    uint32_t Envelope(int32_t attack, int32_t decay, int32_t release, uint8_t attackVolume, uint8_t decayVolume) {
        const uint32_t at = Begin();
        Put32(attack), Put32(decay), Put32(release), Put8(attackVolume), Put8(decayVolume);
        return at;
    }
    uint32_t KeyMap(std::initializer_list<uint8_t> bytes) {
        const uint32_t at = Begin();
        ctl.insert(ctl.end(), bytes);
        return at;
    }
    uint32_t Book(int32_t order, int32_t predictors, const std::vector<int16_t>& coefficients) {
        const uint32_t at = Begin();
        Put32(order), Put32(predictors);
        for (int16_t value : coefficients) {
            Put16(static_cast<uint16_t>(value));
        }
        return at;
    }
    uint32_t Loop(uint32_t start, uint32_t end, uint32_t count, int16_t firstState) {
        const uint32_t at = Begin();
        Put32(start), Put32(end), Put32(count);
        for (int i = 0; i < 16; ++i) {
            Put16(static_cast<uint16_t>(firstState + i));
        }
        return at;
    }
    // Appends the sample bytes to the sample area (each sample on an 8-byte boundary)
    // and the ADPCM wave table that points at them.
    uint32_t WaveTable(const Bytes& sample, uint8_t flags, uint32_t loop, uint32_t book) {
        while (tbl.size() % 8 != 0) {
            tbl.push_back(0);
        }
        const uint32_t base = static_cast<uint32_t>(tbl.size());
        tbl.insert(tbl.end(), sample.begin(), sample.end());
        return RawWaveTable(base, static_cast<uint32_t>(sample.size()), 0, flags, loop, book);
    }
    uint32_t RawWaveTable(uint32_t base, uint32_t length, uint8_t type, uint8_t flags, uint32_t loop, uint32_t book) {
        const uint32_t at = Begin();
        Put32(base), Put32(length), Put8(type), Put8(flags), Put8(0), Put8(0), Put32(loop), Put32(book);
        return at;
    }
    uint32_t Sound(uint32_t envelope, uint32_t keyMap, uint32_t waveTable, uint8_t pan, uint8_t volume, uint8_t flags) {
        const uint32_t at = Begin();
        Put32(envelope), Put32(keyMap), Put32(waveTable), Put8(pan), Put8(volume), Put8(flags);
        return at;
    }
    // Volume, pan, priority, flags, tremolo and vibrato type, rate, depth and delay.
    uint32_t Instrument(std::initializer_list<uint8_t> parameters, int16_t bendRange,
                        const std::vector<uint32_t>& sounds) {
        const uint32_t at = Begin();
        ctl.insert(ctl.end(), parameters);
        Put16(static_cast<uint16_t>(bendRange)), Put16(static_cast<uint16_t>(sounds.size()));
        for (uint32_t sound : sounds) {
            Put32(sound);
        }
        return at;
    }
    uint32_t Bank(uint8_t flags, uint8_t pad, uint32_t sampleRate, const std::vector<uint32_t>& instruments) {
        const uint32_t at = Begin();
        Put16(static_cast<uint16_t>(instruments.size())), Put8(flags), Put8(pad), Put32(sampleRate), Put32(0);
        for (uint32_t instrument : instruments) {
            Put32(instrument);
        }
        return at;
    }
    // Fills in the header: revision "B1", the bank count and the bank offsets.
    Bytes Finish(const std::vector<uint32_t>& banks) {
        Bytes header = { 0x42, 0x31, static_cast<uint8_t>(mBankCount >> 8), static_cast<uint8_t>(mBankCount) };
        for (uint32_t bank : banks) {
            header.push_back(static_cast<uint8_t>(bank >> 24)), header.push_back(static_cast<uint8_t>(bank >> 16));
            header.push_back(static_cast<uint8_t>(bank >> 8)), header.push_back(static_cast<uint8_t>(bank));
        }
        std::copy(header.begin(), header.end(), ctl.begin());
        while (ctl.size() % 16 != 0) {
            ctl.push_back(0);
        }
        return ctl;
    }

    Bytes ctl;
    Bytes tbl;

  private:
    uint32_t Begin() {
        while (ctl.size() % 4 != 0) {
            ctl.push_back(0);
        }
        return static_cast<uint32_t>(ctl.size());
    }
    void Put8(uint8_t value) { ctl.push_back(value); }
    void Put16(uint16_t value) { Put8(static_cast<uint8_t>(value >> 8)), Put8(static_cast<uint8_t>(value)); }
    void Put32(uint32_t value) { Put16(static_cast<uint16_t>(value >> 16)), Put16(static_cast<uint16_t>(value)); }
    void Put32(int32_t value) { Put32(static_cast<uint32_t>(value)); }

    uint16_t mBankCount;
};

// The bank of the tests: one bank at 22050 Hz with six instruments.
// Instrument 0 (sound effects): six sounds sharing one envelope, each with a 18-byte
// sample; sound 1 has a loop, sound 2 is also instrument 1's only sound and sound 4
// has every key map field set.
// Instruments 2 to 4: empty slots. Instrument 5: three sounds with key ranges 24-35,
// 36-47 and 48-59. All wave tables share one order-2 book of one predictor.
struct SyntheticBank {
    Bytes ctl;
    Bytes tbl;
    std::vector<uint32_t> sfxSounds;
    std::vector<uint32_t> programSounds;
};

inline Bytes SampleBytes(uint8_t seed, size_t count) {
    Bytes bytes(count);
    for (size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<uint8_t>(i % 9 == 0 ? (seed % 4) << 4 : seed * 31 + i * 7);
    }
    return bytes;
}

inline SyntheticBank MakeSyntheticBank() {
    BankWriter writer;
    SyntheticBank bank;
    const uint32_t envelope = writer.Envelope(1000, 200000, 30000, 127, 100);
    std::vector<int16_t> coefficients;
    for (int i = 0; i < 16; ++i) {
        coefficients.push_back(static_cast<int16_t>(i < 8 ? -1200 + 60 * i : 3000 - 200 * i));
    }
    const uint32_t book = writer.Book(2, 1, coefficients);
    const uint32_t loop = writer.Loop(16, 32, 0xFFFFFFFF, -3);
    for (uint8_t i = 0; i < 6; ++i) {
        const uint32_t keyMap = i == 4 ? writer.KeyMap({ 0x12, 0x05, 0xC7, 0x3A, 64, 0xFB })
                                       : writer.KeyMap({ 0, 0, 0, 127, static_cast<uint8_t>(60 + i), 0 });
        const uint32_t table = writer.WaveTable(SampleBytes(i, 18), i == 3 ? 1 : 0, i == 1 ? loop : 0, book);
        bank.sfxSounds.push_back(writer.Sound(envelope, keyMap, table, 64, 100 + i, 0));
    }
    for (uint8_t low : { 24, 36, 48 }) {
        const uint32_t keyMap = writer.KeyMap({ 0, 0, low, static_cast<uint8_t>(low + 11), 60, 0xFB });
        const uint32_t table = writer.WaveTable(SampleBytes(low, 27), 0, 0, book);
        bank.programSounds.push_back(writer.Sound(envelope, keyMap, table, 32, 90, 0));
    }
    const uint32_t sfx = writer.Instrument({ 127, 64, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, 200, bank.sfxSounds);
    const uint32_t shared = writer.Instrument({ 120, 60, 4, 0, 1, 2, 3, 4, 0, 0, 0, 0 }, 100, { bank.sfxSounds[2] });
    const uint32_t flute = writer.Instrument({ 100, 70, 5, 0, 0, 0, 0, 0, 0, 0, 0, 9 }, -300, bank.programSounds);
    const uint32_t bankAt = writer.Bank(0, 0, 22050, { sfx, shared, 0, 0, 0, flute });
    bank.ctl = writer.Finish({ bankAt });
    bank.tbl = writer.tbl;
    return bank;
}

} // namespace soundtest
