/*
 * Reads the big-endian ctl bytes of a sound bank into maps of records keyed by their ctl offset.
 * WalkSoundfontCtl reads the file header and sends a CtlWalker to each listed bank; from there the
 * walk goes down through instruments and sounds to envelopes, key maps and wave tables, and from
 * those to loops and books. Offset 0 means no record, and an offset already in its map is skipped,
 * so shared records are read once. Byte ranges are checked before they are read, and a malformed
 * record throws, which abandons the whole result.
 */
#include "factories/qz64/SoundfontCtl.h"

#include "bytestream/ByteFields.h"

#include <stdexcept>

namespace QZ64 {

namespace {

[[noreturn]] void Fail(const std::string& message) {
    throw std::runtime_error("Soundfont: " + message);
}

// Does no range check of its own: the caller must first have required 4 * count bytes at this
// address. ReadShorts likewise relies on 2 * count.
std::vector<uint32_t> ReadOffsets(const uint8_t* at, size_t count) {
    std::vector<uint32_t> offsets(count);
    for (size_t i = 0; i < count; ++i) {
        offsets[i] = Bytestream::LoadBigEndian<uint32_t>(at + 4 * i);
    }
    return offsets;
}

std::vector<int16_t> ReadShorts(const uint8_t* at, size_t count) {
    std::vector<int16_t> values(count);
    for (size_t i = 0; i < count; ++i) {
        values[i] = static_cast<int16_t>(Bytestream::LoadBigEndian<uint16_t>(at + 2 * i));
    }
    return values;
}

int32_t ReadSigned32(const uint8_t* at) {
    return static_cast<int32_t>(Bytestream::LoadBigEndian<uint32_t>(at));
}

} // namespace

void CtlWalker::RequireCtlBytes(uint64_t size, uint64_t offset, const char* what) const {
    // Comparing with the remaining length avoids adding offset and size, which could wrap. With a
    // length of 100, 8 bytes at offset 96 fail because 4 remain.
    if (offset > mLength || size > mLength - offset) {
        Fail(std::string("ctl walk ran past the end reading ") + what);
    }
}

void CtlWalker::WalkBank(SoundfontData& data, uint32_t offset) const {
    if (offset == 0 || data.bankRecords.contains(offset)) {
        return;
    }
    RequireCtlBytes(12, offset, "ALBank header");
    const uint8_t* at = mCtl + offset;
    const int16_t count = static_cast<int16_t>(Bytestream::LoadBigEndian<uint16_t>(at));
    // The count is signed in the file, so 0xFFFF reads as -1. It must be refused before the
    // multiplication below, where a negative value would turn into a huge unsigned one.
    if (count < 0) {
        Fail("negative bank instCount");
    }
    // The 64-bit constant keeps an offset near 2^32 from wrapping to a small one that would pass
    // the check.
    RequireCtlBytes(4ull * count, offset + 12ull, "ALBank instArray");
    SoundfontBank bank;
    bank.flags = at[2];
    bank.pad = at[3];
    bank.sampleRate = Bytestream::LoadBigEndian<uint32_t>(at + 4);
    bank.percussion = Bytestream::LoadBigEndian<uint32_t>(at + 8);
    if (bank.percussion != 0) {
        Fail("percussion instruments are not supported");
    }
    bank.instruments = ReadOffsets(at + 12, static_cast<size_t>(count));
    // The list is copied because bank is moved into the map before the loop runs.
    const std::vector<uint32_t> instruments = bank.instruments;
    data.bankRecords.emplace(offset, std::move(bank));
    for (uint32_t instrument : instruments) {
        WalkInstrument(data, instrument);
    }
}

void CtlWalker::WalkInstrument(SoundfontData& data, uint32_t offset) const {
    if (offset == 0 || data.instruments.contains(offset)) {
        return;
    }
    RequireCtlBytes(16, offset, "ALInstrument header");
    const uint8_t* at = mCtl + offset;
    const int16_t count = static_cast<int16_t>(Bytestream::LoadBigEndian<uint16_t>(at + 14));
    if (count < 0) {
        Fail("negative instrument soundCount");
    }
    // The offset array starts after the 16-byte header, whose last two bytes are the count. Three
    // sounds need 12 bytes more, 28 in all.
    RequireCtlBytes(4ull * count, offset + 16ull, "ALInstrument soundArray");
    SoundfontInstrument instrument;
    SetInstrumentParameters(instrument, at);
    instrument.bendRange = static_cast<int16_t>(Bytestream::LoadBigEndian<uint16_t>(at + 12));
    instrument.sounds = ReadOffsets(at + 16, static_cast<size_t>(count));
    const std::vector<uint32_t> sounds = instrument.sounds;
    data.instruments.emplace(offset, std::move(instrument));
    for (uint32_t sound : sounds) {
        WalkSound(data, sound);
    }
}

void CtlWalker::WalkSound(SoundfontData& data, uint32_t offset) const {
    if (offset == 0 || data.sounds.contains(offset)) {
        return;
    }
    // Three 4-byte offsets and three single bytes make 15; no padding after them is required, so a
    // sound may end right at the end of the data.
    RequireCtlBytes(15, offset, "ALSound");
    const uint8_t* at = mCtl + offset;
    const SoundfontSound sound { Bytestream::LoadBigEndian<uint32_t>(at), Bytestream::LoadBigEndian<uint32_t>(at + 4), Bytestream::LoadBigEndian<uint32_t>(at + 8), at[12], at[13], at[14] };
    data.sounds.emplace(offset, sound);
    WalkEnvelope(data, sound.envelope);
    WalkKeyMap(data, sound.keyMap);
    WalkWaveTable(data, sound.waveTable);
}

void CtlWalker::WalkEnvelope(SoundfontData& data, uint32_t offset) const {
    if (offset == 0 || data.envelopes.contains(offset)) {
        return;
    }
    // Three 4-byte times and two volume bytes.
    RequireCtlBytes(14, offset, "ALEnvelope");
    const uint8_t* at = mCtl + offset;
    data.envelopes.emplace(
        offset, SoundfontEnvelope { ReadSigned32(at), ReadSigned32(at + 4), ReadSigned32(at + 8), at[12], at[13] });
}

void CtlWalker::WalkKeyMap(SoundfontData& data, uint32_t offset) const {
    if (offset == 0 || data.keyMaps.contains(offset)) {
        return;
    }
    RequireCtlBytes(6, offset, "ALKeyMap");
    SoundfontKeyMap keyMap;
    std::copy(mCtl + offset, mCtl + offset + 6, keyMap.bytes);
    data.keyMaps.emplace(offset, keyMap);
}

void CtlWalker::WalkWaveTable(SoundfontData& data, uint32_t offset) const {
    if (offset == 0 || data.waveTables.contains(offset)) {
        return;
    }
    // The header is checked in two steps, so that length and type are judged before the loop and
    // book offsets at bytes 12 and 16 are required.
    RequireCtlBytes(12, offset, "ALWaveTable header");
    const uint8_t* at = mCtl + offset;
    SoundfontWaveTable table;
    table.base = Bytestream::LoadBigEndian<uint32_t>(at);
    table.length = ReadSigned32(at + 4);
    table.type = at[8];
    table.flags = at[9];
    // The sample range is not compared with the sample area here; ExtractSampleBytes does that
    // when the samples are written.
    if (table.length < 0) {
        Fail("negative wavetable len");
    }
    if (table.type != 0) {
        Fail("only ADPCM wavetables are supported");
    }
    RequireCtlBytes(8, offset + 12ull, "ALWaveTable adpcmWave");
    table.loop = Bytestream::LoadBigEndian<uint32_t>(at + 12);
    table.book = Bytestream::LoadBigEndian<uint32_t>(at + 16);
    data.waveTables.emplace(offset, table);
    WalkAdpcmLoop(data, table.loop);
    WalkAdpcmBook(data, table.book);
}

void CtlWalker::WalkAdpcmLoop(SoundfontData& data, uint32_t offset) const {
    if (offset == 0 || data.loops.contains(offset)) {
        return;
    }
    // Three 4-byte fields and sixteen 2-byte state values: 12 + 32 = 44.
    RequireCtlBytes(44, offset, "ALADPCMloop");
    const uint8_t* at = mCtl + offset;
    data.loops.emplace(
        offset, SoundfontAdpcmLoop { Bytestream::LoadBigEndian<uint32_t>(at), Bytestream::LoadBigEndian<uint32_t>(at + 4), Bytestream::LoadBigEndian<uint32_t>(at + 8), ReadShorts(at + 12, 16) });
}

void CtlWalker::WalkAdpcmBook(SoundfontData& data, uint32_t offset) const {
    if (offset == 0 || data.books.contains(offset)) {
        return;
    }
    RequireCtlBytes(8, offset, "ALADPCMBook header");
    const uint8_t* at = mCtl + offset;
    const int32_t order = ReadSigned32(at);
    const int32_t predictors = ReadSigned32(at + 4);
    // Both values must be positive before they are cast to unsigned below.
    if (order <= 0 || predictors <= 0) {
        Fail("ALADPCMBook order/npredictors not positive");
    }
    // Both factors are below 2^31: their product fits in 64 bits, and once it is known
    // not to exceed the bank file's length the byte count cannot wrap either.
    const uint64_t rows = static_cast<uint64_t>(order) * static_cast<uint64_t>(predictors);
    const uint64_t count = rows * 8;
    // Order 2 with 4 predictors gives 8 rows, 64 coefficients and 128 bytes. When rows alone
    // exceeds the length, UINT64_MAX makes the check fail without using the product, which might
    // have wrapped.
    RequireCtlBytes(rows <= mLength ? 2 * count : UINT64_MAX, offset + 8ull, "ALADPCMBook table");
    data.books.emplace(offset,
                       SoundfontAdpcmBook { order, predictors, ReadShorts(at + 8, static_cast<size_t>(count)) });
}

SoundfontData WalkSoundfontCtl(const uint8_t* ctl, size_t length) {
    SoundfontData data;
    const CtlWalker walker(ctl, length);
    walker.RequireCtlBytes(4, 0, "ALBankFile header");
    data.revision = Bytestream::LoadBigEndian<uint16_t>(ctl);
    const int16_t count = static_cast<int16_t>(Bytestream::LoadBigEndian<uint16_t>(ctl + 2));
    if (count <= 0) {
        Fail("bankCount <= 0");
    }
    walker.RequireCtlBytes(4ull * count, 4, "ALBankFile bankArray");
    // The list keeps file order, zero offsets and repeats. A zero offset gets no bank record, and
    // the exporter writes an empty bank in its place.
    data.banks = ReadOffsets(ctl + 4, static_cast<size_t>(count));
    for (uint32_t bank : data.banks) {
        walker.WalkBank(data, bank);
    }
    return data;
}

SoundfontData ParseSoundfontCtl(const uint8_t* ctl, size_t length) {
    SoundfontData data = WalkSoundfontCtl(ctl, length);
    // The raw bytes are kept beside the records, as a copy made after the walk has succeeded;
    // WalkSoundfontCtl alone leaves ctl unfilled.
    data.ctl.assign(ctl, ctl + length);
    return data;
}

// Gives the end of the sample that reaches furthest, not the sum of lengths: tables at 0x1000 with
// length 0x200 and at 0x800 with length 0x400 give 0x1200. Without wave tables it is 0.
uint64_t SoundfontSampleEnd(const SoundfontData& data) {
    uint64_t end = 0;
    for (const auto& [key, table] : data.waveTables) {
        end = std::max(end, static_cast<uint64_t>(table.base) + static_cast<uint64_t>(std::max(table.length, 0)));
    }
    return end;
}

} // namespace QZ64
