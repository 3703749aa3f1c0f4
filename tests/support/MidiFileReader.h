#pragma once
// A small standard MIDI file reader for tests, written apart from the extractor: it
// checks the header and every chunk length, follows running status and requires each
// chunk to end with its end-of-track event, exactly at the chunk's end.
#include <cstdint>
#include <string>
#include <vector>

namespace qztest {

struct MidiFileEvent {
    uint32_t time = 0; // absolute tick within its chunk
    uint8_t status = 0; // 0xFF for meta events
    uint8_t meta = 0;   // the meta type
    std::vector<uint8_t> data; // data bytes, or the meta event's bytes
    bool runningStatus = false; // written without its status byte

    std::string Text() const { return std::string(data.begin(), data.end()); }
};

struct MidiFile {
    uint16_t format = 0;
    uint16_t division = 0;
    std::vector<std::vector<MidiFileEvent>> tracks; // end-of-track events left out
};

// Throws std::runtime_error naming what is wrong.
MidiFile ReadMidiFile(const std::vector<uint8_t>& bytes);

} // namespace qztest
