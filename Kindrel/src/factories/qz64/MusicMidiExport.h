#pragma once
// Music as an editable standard MIDI file (format 1): one track chunk per present
// console track, note lengths turned into note offs, and the loop points, track
// ends and slot volume written as marker texts that the import reads back.
#include "factories/BaseFactory.h"
#include "factories/qz64/MusicData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QZ64 {

class MusicModdingExporter : public BaseExporter {
  public:
    // Names the file with ".mid" appended and writes the whole MIDI file.
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

// value's low count bytes, most significant first.
void AppendBigEndian(std::vector<uint8_t>& out, uint32_t value, size_t count);
// A MIDI variable-length quantity.
void AppendVarLen(std::vector<uint8_t>& out, uint32_t value);
// One complete "MTrk" chunk; a non-empty name becomes a marker at tick 0.
std::vector<uint8_t> BuildMidiTrack(const SequenceTrack& track, const std::string& name);
// The whole file.
std::vector<uint8_t> BuildMidiFile(const MusicData& music);

} // namespace QZ64
