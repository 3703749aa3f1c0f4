#pragma once
// A console sound bank as the extractor holds it: the bank file's structures, each a
// record keyed by its own offset in the bank file (or by a number handed out in turn
// for a bank rebuilt from modding files), every pointer kept as the key of the record
// it points to, 0 meaning none; and the sample bytes the wave tables point into.
#include "factories/BaseFactory.h"

#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace QZ64 {

struct SoundfontBank {
    uint8_t flags = 0;
    uint8_t pad = 0;
    uint32_t sampleRate = 0;
    uint32_t percussion = 0;
    std::vector<uint32_t> instruments;
};

struct SoundfontInstrument {
    uint8_t volume = 0;
    uint8_t pan = 0;
    uint8_t priority = 0;
    uint8_t flags = 0;
    uint8_t tremoloType = 0;
    uint8_t tremoloRate = 0;
    uint8_t tremoloDepth = 0;
    uint8_t tremoloDelay = 0;
    uint8_t vibratoType = 0;
    uint8_t vibratoRate = 0;
    uint8_t vibratoDepth = 0;
    uint8_t vibratoDelay = 0;
    int16_t bendRange = 0;
    std::vector<uint32_t> sounds;
};

// The twelve parameter bytes of an instrument in the console's order: volume, pan,
// priority, flags, then tremolo and vibrato type, rate, depth and delay.
inline std::array<uint8_t, 12> InstrumentParameters(const SoundfontInstrument& instrument) {
    return { instrument.volume,      instrument.pan,         instrument.priority,     instrument.flags,
             instrument.tremoloType, instrument.tremoloRate, instrument.tremoloDepth, instrument.tremoloDelay,
             instrument.vibratoType, instrument.vibratoRate, instrument.vibratoDepth, instrument.vibratoDelay };
}

inline void SetInstrumentParameters(SoundfontInstrument& instrument, const uint8_t* bytes) {
    uint8_t* fields[] = { &instrument.volume,       &instrument.pan,          &instrument.priority,
                          &instrument.flags,        &instrument.tremoloType,  &instrument.tremoloRate,
                          &instrument.tremoloDepth, &instrument.tremoloDelay, &instrument.vibratoType,
                          &instrument.vibratoRate,  &instrument.vibratoDepth, &instrument.vibratoDelay };
    for (size_t i = 0; i < 12; ++i) {
        *fields[i] = bytes[i];
    }
}

struct SoundfontSound {
    uint32_t envelope = 0;
    uint32_t keyMap = 0;
    uint32_t waveTable = 0;
    uint8_t samplePan = 0;
    uint8_t sampleVolume = 0;
    uint8_t flags = 0;
};

struct SoundfontEnvelope {
    int32_t attackTime = 0;
    int32_t decayTime = 0;
    int32_t releaseTime = 0;
    uint8_t attackVolume = 0;
    uint8_t decayVolume = 0;
};

// Bytes 2 and 3 hold the key range, byte 4 the key base, byte 5 the detune (signed).
struct SoundfontKeyMap {
    uint8_t bytes[6] = {};
};

struct SoundfontWaveTable {
    uint32_t base = 0; // offset of the first sample byte in the sample area
    int32_t length = 0;
    uint8_t type = 0; // 0: ADPCM, the only kind read
    uint8_t flags = 0;
    uint32_t loop = 0;
    uint32_t book = 0;
};

struct SoundfontAdpcmBook {
    int32_t order = 0;
    int32_t predictors = 0;
    std::vector<int16_t> coefficients;
};

struct SoundfontAdpcmLoop {
    uint32_t start = 0;
    uint32_t end = 0;
    uint32_t count = 0;
    std::vector<int16_t> state;
};

class SoundfontData : public IParsedData {
  public:
    // The bank file as read from the ROM; empty for a bank rebuilt from modding files.
    std::vector<uint8_t> ctl;
    uint16_t revision = 0;
    // The bank list in the file's order; 0 for an empty entry.
    std::vector<uint32_t> banks;
    std::map<uint32_t, SoundfontBank> bankRecords;
    std::map<uint32_t, SoundfontInstrument> instruments;
    std::map<uint32_t, SoundfontSound> sounds;
    std::map<uint32_t, SoundfontEnvelope> envelopes;
    std::map<uint32_t, SoundfontKeyMap> keyMaps;
    std::map<uint32_t, SoundfontWaveTable> waveTables;
    std::map<uint32_t, SoundfontAdpcmBook> books;
    std::map<uint32_t, SoundfontAdpcmLoop> loops;
    // The sample area that the wave tables' bases point into.
    std::vector<uint8_t> tbl;
};

// A pointer to the record under key, or null when the map holds none.
template <typename Record> const Record* FindRecord(const std::map<uint32_t, Record>& records, uint32_t key) {
    const auto found = records.find(key);
    return found != records.end() ? &found->second : nullptr;
}

} // namespace QZ64
