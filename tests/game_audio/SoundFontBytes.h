/*
 * Turns plain structs with usable defaults into the byte streams the bank builder parses, so a
 * test can change one field and leave the rest as they are. DescriptorBytes writes banks with
 * their instruments and sound paths, SoundPayload writes one sound, and both append through
 * LittleEndian. The streams carry no field tags, only presence flags and counts, so a field moved,
 * added or dropped shifts everything after it. Nothing is checked on the way, which lets a test
 * write a wrong count on purpose.
 */
#pragma once
// Bank descriptor and sound payloads (the bytes after the resource header) written
// field by field for the bank builder's tests, apart from the extractor's writer.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace audiotest {

using Bytes = std::vector<uint8_t>;

class LittleEndian {
  public:
    // Keeps only the low byte, which is what lets U16 and U32 hand wider values down: U16(0x1234)
    // appends 34 12.
    LittleEndian& U8(uint32_t value) {
        bytes.push_back(static_cast<uint8_t>(value));
        return *this;
    }
    LittleEndian& U16(uint32_t value) { return U8(value).U8(value >> 8); }
    LittleEndian& U32(uint32_t value) { return U16(value).U16(value >> 16); }
    // The length goes first as four bytes and no terminator follows, so an empty text is four zero
    // bytes.
    LittleEndian& Text(const std::string& text) {
        U32(static_cast<uint32_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    LittleEndian& Raw(const Bytes& raw) {
        bytes.insert(bytes.end(), raw.begin(), raw.end());
        return *this;
    }

    Bytes bytes;
};

struct InstrumentBytes {
    // Volume, pan, priority, flags, tremolo and vibrato type, rate, depth, delay.
    std::vector<uint8_t> parameters = { 100, 64, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
    // Written as its two's complement bits: -300 becomes 0xFED4, the bytes D4 FE.
    int16_t bendRange = 200;
    std::vector<std::string> sounds;
};

struct BankBytes {
    uint32_t sampleRate = 22050;
    uint8_t flags = 0;
    uint8_t pad = 0;
    // None: an empty slot.
    std::vector<std::optional<InstrumentBytes>> instruments;
};

inline Bytes DescriptorBytes(const std::vector<BankBytes>& banks) {
    LittleEndian out;
    out.U32(static_cast<uint32_t>(banks.size()));
    for (const BankBytes& bank : banks) {
        out.U32(bank.sampleRate).U8(bank.flags).U8(bank.pad).U32(static_cast<uint32_t>(bank.instruments.size()));
        for (const auto& instrument : bank.instruments) {
            // An empty slot is this single zero byte, yet it is part of the instrument count, so
            // later instruments keep their index.
            out.U8(instrument ? 1 : 0);
            if (!instrument) {
                continue;
            }
            out.Raw(instrument->parameters).U16(static_cast<uint16_t>(instrument->bendRange));
            out.U32(static_cast<uint32_t>(instrument->sounds.size()));
            for (const std::string& sound : instrument->sounds) {
                out.Text(sound);
            }
        }
    }
    return out.bytes;
}

struct EnvelopeBytes {
    int32_t attack = 10000;
    int32_t decay = 100000;
    int32_t release = 20000;
    uint8_t attackVolume = 127;
    uint8_t decayVolume = 100;
};

// Tests fill this by position, as in LoopBytes { 16, 40, 3, { 1, 2, 3 } }, so the order of the
// fields matters.
struct LoopBytes {
    uint32_t start = 0;
    uint32_t end = 0;
    int32_t count = -1;
    std::vector<int16_t> state;
};

struct SoundBytes {
    uint8_t pan = 64;
    uint8_t volume = 127;
    uint8_t flags = 0;
    std::optional<EnvelopeBytes> envelope = EnvelopeBytes {};
    // Velocity min and max, key min and max, key base, detune.
    std::optional<std::vector<uint8_t>> keyMap = std::vector<uint8_t> { 0, 127, 0, 127, 60, 0 };
    bool hasWaveTable = true;
    std::optional<LoopBytes> loop;
    std::optional<std::vector<int16_t>> book = std::vector<int16_t>(16, 0);
    // Written beside the entry count and not compared with it, so a test can resize book alone.
    int32_t order = 2;
    int32_t predictors = 1;
    Bytes samples = Bytes(18, 0);
    // The sample count as written; the real one when none.
    std::optional<uint32_t> declaredSamples;
    uint32_t user = 0;
};

inline Bytes SoundPayload(const SoundBytes& sound) {
    LittleEndian out;
    out.U8(sound.pan).U8(sound.volume).U8(sound.flags).U8(sound.envelope ? 1 : 0);
    if (sound.envelope) {
        out.U32(static_cast<uint32_t>(sound.envelope->attack)).U32(static_cast<uint32_t>(sound.envelope->decay));
        out.U32(static_cast<uint32_t>(sound.envelope->release));
        out.U8(sound.envelope->attackVolume).U8(sound.envelope->decayVolume);
    }
    out.U8(sound.keyMap ? 1 : 0);
    if (sound.keyMap) {
        out.Raw(*sound.keyMap);
    }
    out.U8(sound.hasWaveTable ? 1 : 0);
    // Without a wave table the payload ends here: loop, book, samples and even user are left out,
    // whatever they hold.
    if (!sound.hasWaveTable) {
        return out.bytes;
    }
    out.U8(0).U8(0).U8(sound.loop ? 1 : 0);
    if (sound.loop) {
        out.U32(sound.loop->start).U32(sound.loop->end).U32(static_cast<uint32_t>(sound.loop->count));
        out.U32(static_cast<uint32_t>(sound.loop->state.size()));
        for (int16_t state : sound.loop->state) {
            out.U16(static_cast<uint16_t>(state));
        }
    }
    out.U8(sound.book ? 1 : 0);
    if (sound.book) {
        out.U32(static_cast<uint32_t>(sound.order)).U32(static_cast<uint32_t>(sound.predictors));
        out.U32(static_cast<uint32_t>(sound.book->size()));
        for (int16_t entry : *sound.book) {
            out.U16(static_cast<uint16_t>(entry));
        }
    }
    // declaredSamples replaces only the count; the bytes appended are still the whole of samples,
    // so the two can disagree.
    out.U32(sound.declaredSamples.value_or(static_cast<uint32_t>(sound.samples.size()))).Raw(sound.samples);
    out.U32(sound.user);
    return out.bytes;
}

} // namespace audiotest
