/*
 * Produces MusicData from two sources: parse copies a console sequence and decodes its tracks,
 * while parse_modding hands an edited MIDI file to ImportMidiMusic, which builds new sequence
 * bytes. Both paths look up the configured slot volume, though a volume text in the MIDI file wins
 * over it. The binary exporter then uses the sequence bytes and the MIDI exporter the decoded
 * tracks.
 */
#include "factories/qz64/MusicFactory.h"

#include "Companion.h"
#include "bytestream/ByteFields.h"
#include "factories/qz64/MusicBinaryExporter.h"
#include "factories/qz64/MusicData.h"
#include "factories/qz64/MusicMidiExport.h"
#include "factories/qz64/MusicMidiImport.h"
#include "factories/qz64/SequenceDecoder.h"
#include "utils/Decompressor.h"
#include "utils/ExtractorLog.h"

#include <cctype>
#include <optional>

namespace QZ64 {

namespace {

// The hexadecimal track id directly behind "COMUSIC_"; none without a digit there
// or with more digits than an id can hold.
std::optional<uint32_t> TrackIdOfSymbol(const std::string& symbol) {
    static const std::string kPrefix = "COMUSIC_";
    const size_t found = symbol.find(kPrefix);
    if (found == std::string::npos) {
        return std::nullopt;
    }
    size_t at = found + kPrefix.size();
    uint32_t id = 0;
    size_t digits = 0;
    // Stops at the first character that is no hexadecimal digit: "COMUSIC_1F_x" gives 0x1F, which
    // is 31.
    for (; at < symbol.size() && std::isxdigit(static_cast<unsigned char>(symbol[at])); ++at, ++digits) {
        // Eight digits fill the 32 bits of id, so a ninth gives no id instead of an overflow.
        if (digits == 8) {
            return std::nullopt;
        }
        const char digit = static_cast<char>(std::tolower(static_cast<unsigned char>(symbol[at])));
        id = id * 16 + static_cast<uint32_t>(digit <= '9' ? digit - '0' : digit - 'a' + 10);
    }
    return digits == 0 ? std::nullopt : std::optional<uint32_t>(id);
}

} // namespace

int32_t LookupMusicSlotVolume(YAML::Node& node) {
    const YAML::Node symbol = GetYamlEntry(node, "symbol");
    if (Companion::Instance == nullptr || !symbol.IsDefined()) {
        return kMaxSlotVolume;
    }
    const YAML::Node volumes = GetYamlEntry(Companion::Instance->GetFileConfig(), "music_volumes");
    const std::optional<uint32_t> id = TrackIdOfSymbol(symbol.as<std::string>());
    if (!volumes.IsDefined() || !id) {
        return kMaxSlotVolume;
    }
    if (volumes.IsSequence()) {
        // An id past the end of the list takes the default. A volume found here is returned as it
        // stands, with no limit applied.
        return *id < volumes.size() ? volumes[*id].as<int32_t>() : kMaxSlotVolume;
    }
    if (volumes.IsMap()) {
        // Keys are compared as numbers, so 0x1F and 31 name the same track. A key that does not
        // convert is passed over, and the first match wins.
        for (const auto& entry : volumes) {
            uint32_t key = 0;
            if (YAML::convert<uint32_t>::decode(entry.first, key) && key == *id) {
                return entry.second.as<int32_t>();
            }
        }
    }
    return kMaxSlotVolume;
}

std::optional<std::shared_ptr<IParsedData>> MusicFactory::parse(std::vector<uint8_t>& buffer, YAML::Node& node) {
    const DataChunk chunk = Decompressor::AutoDecode(node, buffer);
    // Has to come before the header reads below, which go through the track offsets and the
    // division behind them without further checks.
    if (chunk.size < kSequenceHeaderSize) {
        KINDREL_LOG_ERROR("Music: only {} bytes, too small for a sequence header", chunk.size);
        return std::nullopt;
    }
    auto music = std::make_shared<MusicData>();
    music->sequence.assign(chunk.data, chunk.data + chunk.size);
    music->slotVolume = LookupMusicSlotVolume(node);
    // Points into music->sequence, which must not be resized while tracks are decoded from it.
    const uint8_t* bytes = music->sequence.data();
    const size_t size = music->sequence.size();
    music->division = Bytestream::LoadBigEndian<uint32_t>(bytes + kSequenceTrackCount * 4);

    uint32_t offsets[kSequenceTrackCount];
    for (size_t slot = 0; slot < kSequenceTrackCount; ++slot) {
        offsets[slot] = Bytestream::LoadBigEndian<uint32_t>(bytes + slot * 4);
    }
    for (uint32_t slot = 0; slot < kSequenceTrackCount; ++slot) {
        // A zero offset marks an unused slot. It is still appended below, so an entry's position
        // in tracks equals its slot number.
        SequenceTrack track { slot, offsets[slot] != 0, {} };
        if (track.present) {
            // The end of a track is not stored: it is the offset of the next used slot, or the end
            // of the data. With offsets 0x44, 0 and 0x120, no later ones and 0x300 bytes, slot 0
            // ends at 0x120 and slot 2 at 0x300.
            uint64_t end = size;
            for (size_t later = slot + 1; later < kSequenceTrackCount; ++later) {
                if (offsets[later] != 0) {
                    end = offsets[later];
                    break;
                }
            }
            // Offsets that run backwards or past the data cost only this track, which is kept as
            // absent; a span in range that does not decode rejects the whole asset.
            if (end < offsets[slot] || end > size) {
                KINDREL_LOG_WARN("Music: track {} spans 0x{:X}..0x{:X} in a 0x{:X}-byte sequence", slot,
                                 offsets[slot], end, size);
                track.present = false;
            } else if (!DecodeSequenceTrack(bytes, size, offsets[slot], static_cast<uint32_t>(end), track.events)) {
                KINDREL_LOG_ERROR("Music: track {} does not decode", slot);
                return std::nullopt;
            }
        }
        music->tracks.push_back(std::move(track));
    }
    return music;
}

std::optional<std::shared_ptr<IParsedData>> MusicFactory::parse_modding(std::vector<uint8_t>& buffer,
                                                                        YAML::Node& node) {
    const std::string& modded = Companion::Instance != nullptr ? Companion::Instance->GetCurrentModdedFile() : "";
    // Only the last part of the path goes on: the importer may read a loop tick from the name, and
    // folder names must not count.
    return ImportMidiMusic(buffer, std::filesystem::path(modded).filename().string(), node);
}

std::unordered_map<ExportType, std::shared_ptr<BaseExporter>> MusicFactory::GetExporter() {
    return {
        { ExportType::Binary, std::make_shared<MusicBinaryExporter>() },
        { ExportType::Modding, std::make_shared<MusicModdingExporter>() },
    };
}

} // namespace QZ64
