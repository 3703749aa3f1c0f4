/*
 * Parses the little-endian bank descriptors and sound payloads into records. All reads go through
 * one cursor whose failure is sticky: after a read runs past the end, each later read yields zero
 * or nothing. Parsers can therefore read a run of fields and test Failed once, but they check
 * every count before they loop or allocate by it. Bytes left over after the last field are
 * ignored.
 */
#include "Audio/SoundFontReader.h"

#include "corran/utils/LogText.h"
#include <spdlog/spdlog.h>

#include <algorithm>

namespace SoundFont {

uint8_t DescriptorReader::ReadU8() {
    const std::span<const uint8_t> bytes = ReadBytes(1);
    return bytes.empty() ? 0 : bytes[0];
}

uint16_t DescriptorReader::ReadU16() {
    const std::span<const uint8_t> bytes = ReadBytes(2);
    // Low byte first: the bytes 34 12 read as 0x1234.
    return bytes.empty() ? 0 : static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

uint32_t DescriptorReader::ReadU32() {
    const std::span<const uint8_t> bytes = ReadBytes(4);
    if (bytes.empty()) {
        return 0;
    }
    // Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or
    // more would be shifted into the sign bit.
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

std::string DescriptorReader::ReadString() {
    const uint32_t length = ReadU32();
    // The length is checked against the bytes left before any string is built, so a huge length
    // fails without a large allocation.
    const std::span<const uint8_t> bytes = ReadBytes(length);
    return std::string(bytes.begin(), bytes.end());
}

// All or nothing: with 3 bytes left, a 4-byte read fails without moving the cursor, and a 1-byte
// read after it fails as well. Comparing with Remaining avoids adding count to the position, which
// could overflow. A read of 0 bytes succeeds with an empty span, so for variable lengths only
// Failed tells an error.
std::span<const uint8_t> DescriptorReader::ReadBytes(size_t count) {
    if (mFailed || count > Remaining()) {
        mFailed = true;
        return {};
    }
    const std::span<const uint8_t> bytes = mBytes.subspan(mAt, count);
    mAt += count;
    return bytes;
}

namespace {

// An instrument's fields after its present byte; none when they run short or list
// more than 4096 sounds.
std::optional<InstrumentRecord> ReadInstrument(DescriptorReader& in) {
    InstrumentRecord instrument;
    for (uint8_t& parameter : instrument.parameters) {
        parameter = in.ReadU8();
    }
    instrument.bendRange = in.ReadS16();
    const uint32_t count = in.ReadU32();
    if (in.Failed() || count > kMaxSounds) {
        return std::nullopt;
    }
    for (uint32_t i = 0; i < count; i++) {
        instrument.sounds.push_back(in.ReadString());
        // Tested after each string, so a large count in a short payload stops at the first missing
        // one.
        if (in.Failed()) {
            return std::nullopt;
        }
    }
    return instrument;
}

} // namespace

std::optional<std::vector<BankRecord>> ReadDescriptor(std::span<const uint8_t> payload, const std::string& name) {
    DescriptorReader in(payload);
    const uint32_t bankCount = in.ReadU32();
    // A payload too short for the count reads as 0 banks and is logged that way.
    if (in.Failed() || bankCount < 1 || bankCount > kMaxBanks) {
        SPDLOG_ERROR("[Audio] soundfont descriptor '{}' declares {} banks", Corran::EscapeForLog(name), bankCount);
        return std::nullopt;
    }
    std::vector<BankRecord> banks(bankCount);
    for (uint32_t b = 0; b < bankCount; b++) {
        BankRecord& bank = banks[b];
        bank.sampleRate = in.ReadU32();
        bank.flags = in.ReadU8();
        bank.pad = in.ReadU8();
        const uint32_t instrumentCount = in.ReadU32();
        if (in.Failed() || instrumentCount > kMaxInstruments) {
            SPDLOG_ERROR("[Audio] '{}' bank {}: {} instruments", Corran::EscapeForLog(name), b, instrumentCount);
            return std::nullopt;
        }
        for (uint32_t i = 0; i < instrumentCount; i++) {
            // Past the end this reads 0, the same as an absent instrument. A cut-off descriptor
            // thus adds empty slots for the rest of this bank, and is rejected by the next bank's
            // check or the one after the loops.
            if (in.ReadU8() == 0) {
                bank.instruments.emplace_back();
                continue;
            }
            std::optional<InstrumentRecord> instrument = ReadInstrument(in);
            if (!instrument) {
                SPDLOG_ERROR("[Audio] '{}' bank {}: instrument {} is malformed", Corran::EscapeForLog(name), b, i);
                return std::nullopt;
            }
            bank.instruments.push_back(std::move(instrument));
        }
    }
    if (in.Failed()) {
        SPDLOG_ERROR("[Audio] soundfont descriptor '{}' ended early", Corran::EscapeForLog(name));
        return std::nullopt;
    }
    return banks;
}

namespace {

std::optional<BankAdpcmLoop> ReadLoop(DescriptorReader& in) {
    BankAdpcmLoop loop {};
    loop.start = in.ReadU32();
    loop.end = in.ReadU32();
    loop.count = static_cast<int32_t>(in.ReadU32());
    const uint32_t states = in.ReadU32();
    if (in.Failed() || states > kMaxLoopStates) {
        return std::nullopt;
    }
    for (uint32_t i = 0; i < states; i++) {
        const int16_t state = in.ReadS16();
        // States beyond the array are still read, to leave the cursor at the next field, but are
        // dropped; missing ones stay zero. A payload that ends among them is caught by the final
        // check in ReadWaveTable.
        if (i < std::size(loop.state)) {
            loop.state[i] = state;
        }
    }
    return loop;
}

bool ReadWaveTable(DescriptorReader& in, WaveTableRecord& table) {
    table.type = in.ReadU8();
    table.flags = in.ReadU8();
    if (in.ReadU8() != 0) {
        table.loop = ReadLoop(in);
        if (!table.loop) {
            return false;
        }
    }
    table.hasBook = in.ReadU8() != 0;
    if (table.hasBook) {
        table.order = static_cast<int32_t>(in.ReadU32());
        table.predictors = static_cast<int32_t>(in.ReadU32());
        const uint32_t entries = in.ReadU32();
        // An entry takes two bytes, so 9 remaining bytes allow at most 4. This must come before
        // the resize, which trusts the count.
        if (in.Failed() || entries > kMaxBookEntries || entries > in.Remaining() / 2) {
            return false;
        }
        table.book.resize(entries);
        for (int16_t& entry : table.book) {
            entry = in.ReadS16();
        }
    }
    // The samples are a view into the payload, not a copy, so the payload must outlive the record.
    // If the length itself can't be read, the outer read fails too.
    table.samples = in.ReadBytes(in.ReadU32());
    return !in.Failed();
}

} // namespace

// The record is cleared first, so nothing from an earlier use survives. On false it may be partly
// filled and must not be used. The envelope, key map and wave table each follow a presence byte,
// where 0 means the part is absent and takes no more bytes.
bool ReadSound(std::span<const uint8_t> payload, SoundRecord& record) {
    DescriptorReader in(payload);
    record = {};
    record.pan = in.ReadU8();
    record.volume = in.ReadU8();
    record.flags = in.ReadU8();
    if (in.ReadU8() != 0) {
        BankEnvelope envelope {};
        envelope.attackTime = static_cast<int32_t>(in.ReadU32());
        envelope.decayTime = static_cast<int32_t>(in.ReadU32());
        envelope.releaseTime = static_cast<int32_t>(in.ReadU32());
        envelope.attackVolume = in.ReadU8();
        envelope.decayVolume = in.ReadU8();
        record.envelope = envelope;
    }
    if (in.ReadU8() != 0) {
        BankKeyMap keyMap {};
        keyMap.velocityMin = in.ReadU8();
        keyMap.velocityMax = in.ReadU8();
        keyMap.keyMin = in.ReadU8();
        keyMap.keyMax = in.ReadU8();
        keyMap.keyBase = in.ReadU8();
        // Stored as one signed byte: 0xFB becomes -5.
        keyMap.detune = static_cast<int8_t>(in.ReadU8());
        record.keyMap = keyMap;
    }
    if (in.ReadU8() != 0) {
        WaveTableRecord table;
        if (!ReadWaveTable(in, table)) {
            return false;
        }
        record.waveTable = std::move(table);
    }
    return !in.Failed();
}

} // namespace SoundFont
