#pragma once
// The walk of a console bank file (the "ctl"): from the bank list through banks,
// instruments and sounds to envelopes, key maps, wave tables, loops and books, each
// structure read once however many pointers reach it. Everything read is checked
// against the bank file's length first.
#include "factories/qz64/SoundfontData.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace QZ64 {

// The bank file's structures as records, with ctl holding a copy of the bytes and an
// empty sample area. Throws std::runtime_error ("Soundfont: ...") when a structure
// runs past the end, a count or length is negative, a wave table is not ADPCM, a
// book's order or predictor count is not positive, or a bank has percussion.
SoundfontData ParseSoundfontCtl(const uint8_t* ctl, size_t length);
// The same walk without the copy of the bytes (ctl stays empty), for testing places
// of the ROM that may hold a bank file.
SoundfontData WalkSoundfontCtl(const uint8_t* ctl, size_t length);

// The end of the sample data: the largest base + length of the wave tables, 0 when
// there is none.
uint64_t SoundfontSampleEnd(const SoundfontData& data);

// The walk's state; each operation reads the structure at a ctl offset into data and
// walks on to what it points to. Offset 0 and an offset already read do nothing.
class CtlWalker {
  public:
    CtlWalker(const uint8_t* ctl, size_t length) : mCtl(ctl), mLength(length) {}

    void WalkBank(SoundfontData& data, uint32_t offset) const;
    void WalkInstrument(SoundfontData& data, uint32_t offset) const;
    void WalkSound(SoundfontData& data, uint32_t offset) const;
    void WalkEnvelope(SoundfontData& data, uint32_t offset) const;
    void WalkKeyMap(SoundfontData& data, uint32_t offset) const;
    void WalkWaveTable(SoundfontData& data, uint32_t offset) const;
    void WalkAdpcmLoop(SoundfontData& data, uint32_t offset) const;
    void WalkAdpcmBook(SoundfontData& data, uint32_t offset) const;

    // Throws "Soundfont: ctl walk ran past the end reading <what>" unless size bytes
    // from offset lie inside the bank file.
    void RequireCtlBytes(uint64_t size, uint64_t offset, const char* what) const;

  private:
    const uint8_t* mCtl;
    size_t mLength;
};

} // namespace QZ64
