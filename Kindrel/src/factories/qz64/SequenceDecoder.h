#pragma once
// Reading the game's console sequences: a 68-byte big-endian header (sixteen track
// offsets, then the division) and delta-timed track streams in which 0xFE escapes
// itself or starts a copy run of earlier sequence bytes.
#include "factories/qz64/MusicData.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace QZ64 {

inline constexpr size_t kSequenceHeaderSize = 68;
inline constexpr size_t kSequenceTrackCount = 16;
// Loops left of a loop that repeats for ever.
inline constexpr uint8_t kLoopForever = 255;

// Program change and channel pressure carry one data byte, other messages two.
inline bool HasNoSecondDataByte(uint8_t status) {
    const uint8_t kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0;
}

// The reading state over a whole sequence. Reads at or past its end fail the
// cursor and give 0; nothing outside the sequence is touched.
struct SequenceCursor {
    const uint8_t* data = nullptr;
    size_t size = 0;
    // The next byte of the track stream.
    uint32_t position = 0;
    // The next byte of the current copy run, and how many bytes it has left.
    uint32_t runPosition = 0;
    int32_t runLeft = 0;
    // A read went past the sequence or a copy run was invalid.
    bool failed = false;

    // One byte through the escape rule: 0xFE 0xFE is 0xFE; 0xFE hi lo n replays n
    // bytes starting hi * 256 + lo bytes before that 0xFE.
    uint8_t ReadByte();
    // A MIDI variable-length number of any length, read through ReadByte.
    uint32_t ReadVarLen();

  private:
    uint8_t ByteAt(uint32_t offset);
    uint8_t TakeRunByte();
};

// Decodes the track that starts at start and ends at end (outside a copy run) into
// events; false when it reads past the sequence, holds an invalid copy run, uses
// running status without a status, ends a loop inside a run or too near the end,
// or holds a meta event the format lacks.
bool DecodeSequenceTrack(const uint8_t* data, size_t size, uint32_t start, uint32_t end,
                         std::vector<SequenceEvent>& events);

} // namespace QZ64
