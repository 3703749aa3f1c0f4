#pragma once
// The archive form of a sound bank as the extractor writes it: one descriptor payload
// ("QZSB": banks, instruments, the resource paths of their sounds) and one payload per
// sound ("QZSN": envelope, key map, ADPCM wave table and its sample bytes), both
// little-endian, read here into plain records. Every count and length is checked
// against its limit and against the bytes left before it is used.
#include "core1/audiolib/soundbank.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace SoundFont {

inline constexpr uint32_t kMaxBanks = 16;
inline constexpr uint32_t kMaxInstruments = 4096;
inline constexpr uint32_t kMaxSounds = 4096;
inline constexpr uint32_t kMaxLoopStates = 64;
inline constexpr uint32_t kMaxBookEntries = 16384;

// A cursor over a byte span: a read past the end sets the failure flag and yields 0.
class DescriptorReader {
  public:
    explicit DescriptorReader(std::span<const uint8_t> bytes) : mBytes(bytes) {}

    uint8_t ReadU8();
    uint16_t ReadU16();
    uint32_t ReadU32();
    int16_t ReadS16() { return static_cast<int16_t>(ReadU16()); }
    // A 32-bit length, then that many bytes; empty (and failed) when they run past the end.
    std::string ReadString();
    // count bytes; empty (and failed) when they run past the end.
    std::span<const uint8_t> ReadBytes(size_t count);
    size_t Remaining() const { return mBytes.size() - mAt; }
    bool Failed() const { return mFailed; }

  private:
    std::span<const uint8_t> mBytes;
    size_t mAt = 0;
    bool mFailed = false;
};

struct InstrumentRecord {
    // Volume, pan, priority, flags, then tremolo and vibrato type, rate, depth, delay.
    std::array<uint8_t, 12> parameters {};
    int16_t bendRange = 0;
    // Resource paths; an empty one is an empty slot.
    std::vector<std::string> sounds;
};

struct BankRecord {
    uint32_t sampleRate = 0;
    uint8_t flags = 0;
    uint8_t pad = 0;
    // None for an empty instrument slot.
    std::vector<std::optional<InstrumentRecord>> instruments;
};

// The descriptor's banks; none (logged under name) when it cannot be read.
std::optional<std::vector<BankRecord>> ReadDescriptor(std::span<const uint8_t> payload, const std::string& name);

struct WaveTableRecord {
    uint8_t type = 0;
    uint8_t flags = 0;
    std::optional<BankAdpcmLoop> loop;
    int32_t order = 0;
    int32_t predictors = 0;
    bool hasBook = false;
    std::vector<int16_t> book;
    // Into the payload the record was read from.
    std::span<const uint8_t> samples;
};

struct SoundRecord {
    uint8_t pan = 0;
    uint8_t volume = 0;
    uint8_t flags = 0;
    std::optional<BankEnvelope> envelope;
    std::optional<BankKeyMap> keyMap;
    std::optional<WaveTableRecord> waveTable;
};

// A sound payload; false when it is cut short or passes a limit (more than 64 loop
// state words, more than 16384 book entries).
bool ReadSound(std::span<const uint8_t> payload, SoundRecord& record);

} // namespace SoundFont
