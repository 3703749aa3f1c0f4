#pragma once
// The factory of the game's music tracks ("QZ64:MUSIC"): reads a console sequence
// from the ROM, or builds one from an edited MIDI file, and hands it to the archive
// exporter or the MIDI exporter.
#include "factories/BaseFactory.h"

#include <cstdint>

namespace QZ64 {

class MusicFactory : public BaseFactory {
  public:
    // The sequence bytes unchanged, with their tracks decoded; empty (logged) when
    // the bytes are too few for the header or a track does not decode.
    std::optional<std::shared_ptr<IParsedData>> parse(std::vector<uint8_t>& buffer, YAML::Node& node) override;
    // A new sequence built from a standard MIDI file; errors throw with their message.
    std::optional<std::shared_ptr<IParsedData>> parse_modding(std::vector<uint8_t>& buffer,
                                                              YAML::Node& node) override;
    bool SupportsModding() override { return true; }
    std::unordered_map<ExportType, std::shared_ptr<BaseExporter>> GetExporter() override;
};

// The asset's slot volume: the entry of the current file's ":config" "music_volumes"
// (a list indexed by track id, or a map keyed by it) for the hexadecimal track id
// that follows "COMUSIC_" in the node's "symbol"; 32767 when there is none.
int32_t LookupMusicSlotVolume(YAML::Node& node);

} // namespace QZ64
