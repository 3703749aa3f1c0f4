#pragma once
// A music track as the extractor holds it: the console sequence exactly as it goes
// into the archive, its division and slot volume, and its tracks decoded into
// events for the MIDI export.
#include "factories/BaseFactory.h"

#include <cstdint>
#include <vector>

namespace QZ64 {

enum class SequenceEventKind : uint8_t {
    ChannelMessage = 0,
    Tempo = 1,
    LoopStart = 2,
    LoopEnd = 3,
    TrackEnd = 4,
};

struct SequenceEvent {
    // Ticks since the previous event of the same track.
    uint32_t delta = 0;
    SequenceEventKind kind = SequenceEventKind::ChannelMessage;
    // The MIDI status byte of a channel message.
    uint8_t status = 0;
    // Channel message data; the loop start's two bytes; the loop end's count and
    // loops left (255 loops for ever).
    uint8_t data1 = 0;
    uint8_t data2 = 0;
    // Tempo: microseconds per quarter note; note on: its length in ticks; loop end:
    // the distance in bytes from the end of the event back to the loop's target.
    int32_t value = 0;
};

struct SequenceTrack {
    // The slot in the sequence header, 0 to 15.
    uint32_t index = 0;
    // The slot has an offset and its span lies inside the sequence.
    bool present = false;
    std::vector<SequenceEvent> events;
};

// The default playback volume of a track, on the game's scale.
inline constexpr int32_t kMaxSlotVolume = 32767;

struct MusicData : IParsedData {
    std::vector<uint8_t> sequence;
    // Ticks per quarter note.
    uint32_t division = 0;
    int32_t slotVolume = kMaxSlotVolume;
    // Filled from the ROM; empty after a MIDI import.
    std::vector<SequenceTrack> tracks;
};

} // namespace QZ64
