#pragma once
// Proof that a walked bank file accounts for its bytes: every record is written back
// at its own offset, and the result is compared with the bytes it was read from.
#include "factories/qz64/SoundfontData.h"

#include <cstdint>
#include <vector>

namespace QZ64 {

struct CtlRebuild {
    // The rebuilt bank file, as long as the original, zero where nothing was written.
    std::vector<uint8_t> bytes;
    // 1 where a record wrote the byte, else 0.
    std::vector<uint8_t> written;
};

// Writes the bank list and every record, big-endian, at its key; record kinds in the
// order bank file header, banks, instruments, sounds, envelopes, key maps, wave
// tables, loops, books, so a later kind decides a byte two records share. Throws
// "Soundfont: serialized record runs past the end of the ctl" when a byte would fall
// outside the bank file's length.
CtlRebuild SerializeSoundfontCtl(const SoundfontData& data);

// Logs a summary of the bank and, as errors, bytes the rebuild gets wrong and
// non-zero bytes no record covers. ctlOffset only labels the lines.
void VerifySoundfont(const SoundfontData& data, uint32_t ctlOffset);

} // namespace QZ64
