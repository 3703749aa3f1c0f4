#pragma once
// Building a console sequence from a standard MIDI file (format 0 or 1, ticks per
// quarter note): note offs become note lengths, events are regrouped into one
// sequence track per MIDI channel, and loop points come from "loopStart" and
// "loopEnd" texts or from "LP <tick>" in the file's name.
#include "factories/qz64/MusicData.h"

#include <yaml-cpp/yaml.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QZ64 {

// A cursor over the file. Reads past the end fail it and give 0.
struct MidiReader {
    const uint8_t* data = nullptr;
    uint64_t size = 0;
    uint64_t position = 0;
    bool failed = false;

    // True when the next four bytes are tag; moves on by four either way.
    bool ExpectTag(const char (&tag)[5]);
    uint8_t ReadU8();
    uint16_t ReadU16();
    uint32_t ReadU32();
    // A variable-length number of at most four bytes.
    uint32_t ReadVarLen();
    // Moves on by count bytes; past the end it fails.
    void Skip(uint64_t count);
};

// An event while the file is imported, at its absolute tick.
struct MidiImportEvent {
    uint32_t time = 0;
    // The tie-break of events at one tick: the running number in reading order.
    int32_t order = 0;
    // 0 to 15; -1 until a loop event gets its chunk's channel.
    int32_t channel = -1;
    SequenceEventKind kind = SequenceEventKind::ChannelMessage;
    uint8_t status = 0;
    uint8_t data1 = 0;
    uint8_t data2 = 0;
    // Tempo: microseconds per quarter note; note on: its length once paired.
    uint32_t value = 0;
};

// Reads the events of one chunk up to chunkEnd; false when the reader failed or a
// data byte came without a running status.
bool ParseMidiTrack(MidiReader& reader, uint64_t chunkEnd, std::vector<MidiImportEvent>& events, int32_t& order,
                    uint32_t (&endTimes)[16], std::optional<int32_t>& slotVolume);
// Turns note offs into the lengths of the notes they end, removing them; of several
// notes of one key sounding at once, a note off ends the one that started first.
void PairMidiNotes(std::vector<MidiImportEvent>& events);
// The tick written directly behind the first "LP " of the name.
std::optional<uint32_t> LoopTickFromFileName(const std::string& name);
// A byte, or a variable-length number, with every 0xFE byte written twice.
void AppendSequenceByte(std::vector<uint8_t>& out, uint8_t value);
void AppendSequenceVarLen(std::vector<uint8_t>& out, uint32_t value);

// The whole import; the messages of a file it cannot read are thrown as
// std::runtime_error. fileName is the modding file's name, for its "LP " loop.
std::shared_ptr<MusicData> ImportMidiMusic(const std::vector<uint8_t>& file, const std::string& fileName,
                                           YAML::Node& node);

} // namespace QZ64
