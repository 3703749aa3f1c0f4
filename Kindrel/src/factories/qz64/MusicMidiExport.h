#pragma once
// Music as an editable standard MIDI file (format 1): one track chunk per present
// console track, note lengths turned into note offs, and the loop points, track
// ends and slot volume written as marker texts that the import reads back.
#include "factories/BaseFactory.h"
#include "factories/qz64/MusicData.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace QZ64 {

// Console data that a standard MIDI file cannot carry: a status that is no channel
// message, a data byte of 0x80 or more, a tempo above 24 bits, a gap between events
// over 0x0FFFFFFF ticks or a tick past 32 bits, a division of 0x8000 or more.
class MidiExportError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class MusicModdingExporter : public BaseExporter {
  public:
    // Names the file with ".mid" appended and writes the whole MIDI file; music the
    // file cannot carry is logged and nothing is written.
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

// value's low count bytes, most significant first.
void AppendBigEndian(std::vector<uint8_t>& out, uint32_t value, size_t count);
// A MIDI variable-length quantity.
void AppendVarLen(std::vector<uint8_t>& out, uint32_t value);
// One complete "MTrk" chunk; a non-empty name becomes a marker at tick 0. Throws
// MidiExportError for what the file cannot carry.
std::vector<uint8_t> BuildMidiTrack(const SequenceTrack& track, const std::string& name);
// The whole file; throws MidiExportError naming the track.
std::vector<uint8_t> BuildMidiFile(const MusicData& music);

} // namespace QZ64
