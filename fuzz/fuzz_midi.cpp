// Music as MIDI files: the first byte picks an edited MIDI file to import, or console
// tracks (the input read as events) to export, whose file must then import again.
// fuzz-links: kindrel
#include "ExtractorFuzzing.h"
#include "factories/qz64/MusicMidiExport.h"
#include "factories/qz64/MusicMidiImport.h"

#include <cstdlib>
#include <stdexcept>

namespace {

QZ64::MusicData MusicOf(qzfuzz::FuzzInput& input) {
    QZ64::MusicData music;
    music.division = input.Take<uint16_t>();
    music.slotVolume = input.Take<int16_t>();
    const uint8_t tracks = input.Take<uint8_t>() % 4;
    for (uint8_t t = 0; t < tracks; t++) {
        QZ64::SequenceTrack track { t, true, {} };
        const uint8_t events = input.Take<uint8_t>();
        for (uint8_t e = 0; e < events && input.Left() > 0; e++) {
            QZ64::SequenceEvent event;
            event.delta = input.Take<uint32_t>();
            event.kind = static_cast<QZ64::SequenceEventKind>(input.Take<uint8_t>() % 5);
            event.status = input.Take<uint8_t>();
            event.data1 = input.Take<uint8_t>();
            event.data2 = input.Take<uint8_t>();
            event.value = input.Take<int32_t>();
            track.events.push_back(event);
        }
        music.tracks.push_back(std::move(track));
    }
    return music;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qzfuzz::FuzzInput input(data, size);
    YAML::Node node;
    if (input.Take<uint8_t>() % 2 == 0) {
        try {
            QZ64::ImportMidiMusic(input.Rest(), "LP 96 track.mid", node);
        } catch (const std::runtime_error&) {
        }
        return 0;
    }
    std::vector<uint8_t> file;
    try {
        file = QZ64::BuildMidiFile(MusicOf(input));
    } catch (const QZ64::MidiExportError&) {
        return 0;
    }
    try {
        QZ64::ImportMidiMusic(file, "track.mid", node);
    } catch (const std::runtime_error&) {
        std::abort(); // the export wrote a file its own import refuses
    }
    return 0;
}
