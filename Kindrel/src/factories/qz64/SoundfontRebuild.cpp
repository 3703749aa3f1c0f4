/*
 * Turns the parsed records back into a ctl image and checks that image against the bytes kept in
 * the data. Every write ends in one byte-sized step that stores the value and marks the position
 * as covered. The check needs both results: the marks decide whether a byte is compared with the
 * rebuilt value or merely tested for being non-zero. A rebuild that throws ends the check with a
 * log line and does not reach the caller.
 */
#include "factories/qz64/SoundfontRebuild.h"

#include "factories/qz64/SoundfontCtl.h"
#include "utils/ExtractorLog.h"

#include <stdexcept>

namespace QZ64 {

namespace {

// Big-endian writer over a buffer of fixed length. The two vectors in mRebuild have the same
// length and share their indexes, so a position valid in one is valid in the other.
class CtlWriter {
  public:
    explicit CtlWriter(size_t length) {
        mRebuild.bytes.assign(length, 0);
        mRebuild.written.assign(length, 0);
    }

    void Byte(uint64_t at, uint8_t value) {
        // The wider writers split down to this check, so a value that straddles the end stores its
        // leading bytes before the throw. A word at length - 2 writes two bytes and fails on the
        // third.
        if (at >= mRebuild.bytes.size()) {
            throw std::runtime_error("Soundfont: serialized record runs past the end of the ctl");
        }
        mRebuild.bytes[at] = value;
        mRebuild.written[at] = 1;
    }
    void Half(uint64_t at, uint16_t value) {
        // The high byte goes first whatever the host's byte order: 0x1234 is stored as 0x12, 0x34.
        Byte(at, static_cast<uint8_t>(value >> 8));
        Byte(at + 1, static_cast<uint8_t>(value));
    }
    void Word(uint64_t at, uint32_t value) {
        Half(at, static_cast<uint16_t>(value >> 16));
        Half(at + 2, static_cast<uint16_t>(value));
    }
    void Words(uint64_t at, const std::vector<uint32_t>& values) {
        for (size_t i = 0; i < values.size(); ++i) {
            Word(at + 4 * i, values[i]);
        }
    }
    void Halves(uint64_t at, const std::vector<int16_t>& values) {
        for (size_t i = 0; i < values.size(); ++i) {
            Half(at + 2 * i, static_cast<uint16_t>(values[i]));
        }
    }

    // Moves the buffers out, so the writer must not be used afterwards.
    CtlRebuild Take() { return std::move(mRebuild); }

  private:
    CtlRebuild mRebuild;
};

} // namespace

CtlRebuild SerializeSoundfontCtl(const SoundfontData& data) {
    CtlWriter out(data.ctl.size());
    // The header is written even for an empty bank list, so a ctl shorter than four bytes throws
    // here.
    out.Half(0, data.revision);
    out.Half(2, static_cast<uint16_t>(data.banks.size()));
    out.Words(4, data.banks);
    for (const auto& [p, bank] : data.bankRecords) {
        out.Half(p, static_cast<uint16_t>(bank.instruments.size()));
        // The ull suffix makes the sum 64-bit. A 32-bit key of 0xFFFFFFFE plus 2 would otherwise
        // wrap to 0 and overwrite the header instead of failing the bounds check.
        out.Byte(p + 2ull, bank.flags);
        out.Byte(p + 3ull, bank.pad);
        out.Word(p + 4ull, bank.sampleRate);
        out.Word(p + 8ull, bank.percussion);
        out.Words(p + 12ull, bank.instruments);
    }
    for (const auto& [p, instrument] : data.instruments) {
        const std::array<uint8_t, 12> parameters = InstrumentParameters(instrument);
        for (uint64_t i = 0; i < 12; ++i) {
            out.Byte(p + i, parameters[i]);
        }
        out.Half(p + 12ull, static_cast<uint16_t>(instrument.bendRange));
        // The count comes from the list that follows it, so the two agree; three sounds write 3
        // here and fill offsets 16 to 27.
        out.Half(p + 14ull, static_cast<uint16_t>(instrument.sounds.size()));
        out.Words(p + 16ull, instrument.sounds);
    }
    for (const auto& [p, sound] : data.sounds) {
        out.Word(p, sound.envelope);
        out.Word(p + 4ull, sound.keyMap);
        out.Word(p + 8ull, sound.waveTable);
        out.Byte(p + 12ull, sound.samplePan);
        out.Byte(p + 13ull, sound.sampleVolume);
        // The record's last written byte is at offset 14. Offset 15 stays unmarked unless another
        // record covers it, so a non-zero value there is reported as uncovered.
        out.Byte(p + 14ull, sound.flags);
    }
    for (const auto& [p, envelope] : data.envelopes) {
        out.Word(p, static_cast<uint32_t>(envelope.attackTime));
        out.Word(p + 4ull, static_cast<uint32_t>(envelope.decayTime));
        out.Word(p + 8ull, static_cast<uint32_t>(envelope.releaseTime));
        out.Byte(p + 12ull, envelope.attackVolume);
        out.Byte(p + 13ull, envelope.decayVolume);
    }
    for (const auto& [p, keyMap] : data.keyMaps) {
        for (uint64_t i = 0; i < 6; ++i) {
            out.Byte(p + i, keyMap.bytes[i]);
        }
    }
    for (const auto& [p, table] : data.waveTables) {
        out.Word(p, table.base);
        out.Word(p + 4ull, static_cast<uint32_t>(table.length));
        out.Byte(p + 8ull, table.type);
        out.Byte(p + 9ull, table.flags);
        // Offsets 10 and 11 are skipped and stay unmarked, which keeps the loop pointer aligned at
        // offset 12.
        out.Word(p + 12ull, table.loop);
        // Other types leave offsets 16 to 19 unmarked, so those bytes may belong to a neighbouring
        // record.
        if (table.type == 0) {
            out.Word(p + 16ull, table.book);
        }
    }
    for (const auto& [p, loop] : data.loops) {
        out.Word(p, loop.start);
        out.Word(p + 4ull, loop.end);
        out.Word(p + 8ull, loop.count);
        // An empty state writes nothing, leaving a record of 12 bytes.
        out.Halves(p + 12ull, loop.state);
    }
    for (const auto& [p, book] : data.books) {
        out.Word(p, static_cast<uint32_t>(book.order));
        out.Word(p + 4ull, static_cast<uint32_t>(book.predictors));
        out.Halves(p + 8ull, book.coefficients);
    }
    return out.Take();
}

void VerifySoundfont(const SoundfontData& data, uint32_t ctlOffset) {
    CtlRebuild rebuild;
    try {
        rebuild = SerializeSoundfontCtl(data);
    } catch (const std::exception& error) {
        KINDREL_LOG_ERROR("Soundfont ctl@0x{:X}: could not rebuild for verification: {}", ctlOffset, error.what());
        return;
    }
    size_t differences = 0;
    size_t firstDifference = 0;
    size_t uncovered = 0;
    size_t firstUncovered = 0;
    // The rebuild was made with the length of data.ctl, so one index serves all three buffers.
    // Unmarked zero bytes fall through both branches and count as padding.
    for (size_t k = 0; k < data.ctl.size(); ++k) {
        if (rebuild.written[k] != 0 && data.ctl[k] != rebuild.bytes[k]) {
            // The old count is tested before it is raised, so the position is stored on the first
            // hit alone: mismatches at 0x10 and 0x20 give a count of 2 and a first position of
            // 0x10.
            firstDifference = differences++ == 0 ? k : firstDifference;
        } else if (rebuild.written[k] == 0 && data.ctl[k] != 0) {
            firstUncovered = uncovered++ == 0 ? k : firstUncovered;
        }
    }
    KINDREL_LOG_INFO("Soundfont ctl@0x{:X}: {} bank(s), {} instruments, {} sounds, {} wavetables, {} books, {} loops, "
                     "{} envelopes, {} keymaps; sample data ends at 0x{:X}",
                     ctlOffset, data.banks.size(), data.instruments.size(), data.sounds.size(), data.waveTables.size(),
                     data.books.size(), data.loops.size(), data.envelopes.size(), data.keyMaps.size(),
                     SoundfontSampleEnd(data));
    if (differences > 0) {
        KINDREL_LOG_ERROR("Soundfont ctl@0x{:X}: rebuild differs from the ROM in {} byte(s), first at 0x{:X}",
                          ctlOffset, differences, firstDifference);
    }
    if (uncovered > 0) {
        KINDREL_LOG_ERROR("Soundfont ctl@0x{:X}: {} non-zero byte(s) belong to no record, first at 0x{:X}", ctlOffset,
                          uncovered, firstUncovered);
    }
}

} // namespace QZ64
