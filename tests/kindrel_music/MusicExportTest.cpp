// The music archive entry and the MIDI file written for editing.
#include "SequenceFixtures.h"
#include "factories/qz64/MusicBinaryExporter.h"
#include "factories/qz64/MusicMidiExport.h"
#include "support/MidiFileReader.h"

#include <sstream>

namespace music_export_test {

namespace {

using namespace musictest;
using QZ64::SequenceEventKind;
using qztest::MidiFileEvent;

// Checks the two outputs made from music data: the binary archive entry and the standard MIDI
// file. Entries are compared at fixed byte offsets. MIDI output is mostly parsed by a separate
// reader and flattened into a string of ticks and events, so one comparison covers order, timing
// and content. Single tracks are wrapped in a minimal file before reading, while the later tests
// build whole files.
Bytes Entry(const std::shared_ptr<QZ64::MusicData>& music) {
    QZ64::MusicBinaryExporter exporter;
    std::ostringstream out;
    std::string name = "music/track";
    YAML::Node node;
    exporter.Export(out, music, name, node, &name);
    const std::string text = out.str();
    return Bytes(text.begin(), text.end());
}

TEST(MusicEntry, HoldsHeaderVolumeLengthAndTheSequenceUnchanged) {
    auto music = std::make_shared<QZ64::MusicData>();
    music->sequence = { 0x00, 0xFE, 0x7F, 0x01, 0x02 };
    const Bytes entry = Entry(music);
    // A 64-byte header, four bytes of volume and four of length come before the sequence.
    ASSERT_EQ(entry.size(), 72u + 5u);
    EXPECT_EQ(Bytes(entry.begin() + 4, entry.begin() + 8), (Bytes { 'U', 'M', 'Z', 'Q' }));
    // Both numbers are little-endian: 32767 is 0x7FFF, written FF 7F, and the length is 5.
    EXPECT_EQ(Bytes(entry.begin() + 64, entry.begin() + 72), (Bytes { 0xFF, 0x7F, 0, 0, 5, 0, 0, 0 }));
    EXPECT_EQ(Bytes(entry.begin() + 72, entry.end()), music->sequence);

    music->slotVolume = 20000;
    music->sequence.clear();
    // Starting from a default entry shows that the volume changes these two bytes and nothing
    // else: 20000 is 0x4E20, low byte first.
    EXPECT_EQ(Entry(music), [] {
        Bytes expected = Entry(std::make_shared<QZ64::MusicData>());
        expected[64] = 0x20;
        expected[65] = 0x4E;
        return expected;
    }());
}

TEST(MusicEntry, CarriesTheRomSequenceByteForByte) {
    const Bytes sequence =
        MakeSequence({ { 0, { 0x00, 0x90, 0x3C, 0x40, 0x30, 0xFE, 0x00, 0x05, 0x05, 0x00, 0xFF, 0x2F } } });
    const auto music = ParseMusic(sequence);
    ASSERT_NE(music, nullptr);
    const Bytes entry = Entry(music);
    EXPECT_EQ(Bytes(entry.begin() + 72, entry.end()), sequence);
}

QZ64::SequenceTrack Track(std::vector<QZ64::SequenceEvent> events) {
    return { 0, true, std::move(events) };
}

// The chunk's events, read back by the independent reader.
std::vector<MidiFileEvent> ChunkEvents(const Bytes& chunk) {
    // A format 1 header announcing one track at 96 ticks per quarter note, since the reader takes
    // only whole files.
    Bytes file = { 'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1, 0, 96 };
    file.insert(file.end(), chunk.begin(), chunk.end());
    return qztest::ReadMidiFile(file).tracks.at(0);
}

std::string Describe(const std::vector<MidiFileEvent>& events) {
    std::string text;
    for (const MidiFileEvent& event : events) {
        text += std::to_string(event.time) + ":";
        if (event.status == 0xFF) {
            // Only markers show their text. Other meta events show their type in decimal, so a
            // tempo (0x51) reads "meta 81".
            text += event.meta == 0x06 ? "marker " + event.Text() : "meta " + std::to_string(event.meta);
        } else {
            char status[8];
            std::snprintf(status, sizeof status, "%02X", event.status);
            text += status;
            for (uint8_t byte : event.data) {
                text += " " + std::to_string(byte);
            }
        }
        text += ";";
    }
    return text;
}

TEST(MidiExport, TempoIsWrittenAsAThreeByteMetaEvent) {
    // The empty text adds no marker. Length 11 is seven bytes of tempo and four of track end;
    // 500000 is 0x07A120.
    const Bytes chunk = QZ64::BuildMidiTrack(Track({ Tempo(0, 500000) }), "");
    EXPECT_EQ(chunk, (Bytes { 'M', 'T', 'r', 'k', 0, 0, 0, 11, 0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF,
                              0x2F, 0x00 }));
}

TEST(MidiExport, AChunkWithoutEventsHoldsTheEndOfTrack) {
    EXPECT_EQ(QZ64::BuildMidiTrack(Track({}), ""), (Bytes { 'M', 'T', 'r', 'k', 0, 0, 0, 4, 0x00, 0xFF, 0x2F, 0x00 }));
}

TEST(MidiExport, NoteOffsComeBeforeNewNotesAtTheirTick) {
    // The first note ends at 96 + 48 = 144, just where the second starts, so its off comes first.
    // The second has length 0, and its off must still follow its own on, before the program change
    // at that tick.
    const auto events = ChunkEvents(QZ64::BuildMidiTrack(
        Track({ Note(96, 0x91, 60, 100, 48), Note(48, 0x91, 62, 90, 0), Message(0, 0xC1, 7) }), "volume 32767"));
    EXPECT_EQ(Describe(events), "0:marker volume 32767;96:91 60 100;144:81 60 0;144:91 62 90;144:81 62 0;144:C1 7;");
    for (const MidiFileEvent& event : events) {
        EXPECT_FALSE(event.runningStatus);
    }
}

TEST(MidiExport, NotesOutlastTheTrackEndAndLoopsBecomeMarkers) {
    // The loop end and the track end both fall at 10 + 20 = 30, but the note lasts until 10 + 500
    // = 510. The track_end marker keeps the tick that the late note-off would otherwise hide.
    const auto events = ChunkEvents(QZ64::BuildMidiTrack(
        Track({ Loop(SequenceEventKind::LoopStart, 0), Note(10, 0x90, 60, 100, 500),
                Loop(SequenceEventKind::LoopEnd, 20, 0, 255, 12), End(0) }),
        ""));
    EXPECT_EQ(Describe(events), "0:marker loopStart;10:90 60 100;30:marker loopEnd;30:marker track_end;510:80 60 0;");
}

TEST(MidiExport, TheFileHasOneChunkPerPresentTrackAndTheVolumeOnTheFirst) {
    QZ64::MusicData music;
    music.division = 0x1E0;
    music.slotVolume = 20000;
    for (uint32_t slot = 0; slot < 16; ++slot) {
        // All sixteen slots exist but only 0 and 3 are present, so slot 3 becomes the second
        // chunk.
        music.tracks.push_back({ slot, slot == 0 || slot == 3, {} });
    }
    music.tracks[3].events = { Tempo(5, 400000) };
    const qztest::MidiFile file = qztest::ReadMidiFile(QZ64::BuildMidiFile(music));
    EXPECT_EQ(file.format, 1);
    EXPECT_EQ(file.division, 0x1E0);
    ASSERT_EQ(file.tracks.size(), 2u);
    // The first chunk has no events of its own, yet it still carries the volume.
    EXPECT_EQ(Describe(file.tracks[0]), "0:marker volume 20000;");
    EXPECT_EQ(Describe(file.tracks[1]), "5:meta 81;");
}

TEST(MidiExport, TheExporterNamesItsFileMid) {
    QZ64::MusicModdingExporter exporter;
    std::ostringstream out;
    std::string name = "music/track";
    YAML::Node node;
    auto music = std::make_shared<QZ64::MusicData>();
    exporter.Export(out, music, name, node, &name);
    // The extension is added to the caller's string, passed here as both name and path.
    EXPECT_EQ(name, "music/track.mid");
    const std::string text = out.str();
    EXPECT_NO_THROW(qztest::ReadMidiFile(Bytes(text.begin(), text.end())));
}

} // namespace

}  // namespace music_export_test
