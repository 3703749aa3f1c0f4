// Building console sequences from standard MIDI files, and the round trip through
// the MIDI export.
#include "SequenceFixtures.h"
#include "factories/qz64/MusicMidiExport.h"
#include "factories/qz64/MusicMidiImport.h"
#include "support/LogCapture.h"

#include <algorithm>
#include <sstream>
#include <tuple>

namespace midi_import_test {

namespace {

using namespace musictest;
using QZ64::MidiImportEvent;
using QZ64::SequenceEventKind;

// A test-side MIDI writer: chunks of raw event bytes behind a header.
Bytes Chunk(const Bytes& events) {
    // The length is big-endian and counts the event bytes alone, not the eight bytes of tag and
    // length. A chunk holding just kEnd gets 0, 0, 0, 4.
    Bytes chunk = { 'M', 'T', 'r', 'k' };
    const auto n = static_cast<uint32_t>(events.size());
    chunk.insert(chunk.end(), { uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n) });
    chunk.insert(chunk.end(), events.begin(), events.end());
    return chunk;
}

Bytes File(uint16_t format, uint16_t division, const std::vector<Bytes>& chunks, uint16_t count = 0xFFFF) {
    // 0xFFFF means the count is taken from the chunks. An explicit count lets a case announce more
    // tracks than it supplies.
    if (count == 0xFFFF) {
        count = static_cast<uint16_t>(chunks.size());
    }
    Bytes file = { 'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, uint8_t(format), uint8_t(count >> 8), uint8_t(count),
                   uint8_t(division >> 8), uint8_t(division) };
    for (const Bytes& chunk : chunks) {
        file.insert(file.end(), chunk.begin(), chunk.end());
    }
    return file;
}

Bytes Text(uint8_t delta, const std::string& text, uint8_t type = 0x06) {
    // Delta and text length are each written as one byte, so both must stay below 0x80; a larger
    // value would read as the start of a longer variable-length number.
    Bytes bytes = { delta, 0xFF, type, uint8_t(text.size()) };
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes joined;
    for (const Bytes& part : parts) {
        joined.insert(joined.end(), part.begin(), part.end());
    }
    return joined;
}

// Delta 0 followed by the end-of-track meta event, which has no data.
const Bytes kEnd = { 0x00, 0xFF, 0x2F, 0x00 };

// Where pattern first occurs in bytes; bytes.size() when it does not.
size_t Find(const Bytes& bytes, const Bytes& pattern) {
    return static_cast<size_t>(std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end()) - bytes.begin());
}

// The default name contains no loop tick, so a test gets a loop from the file name only when it
// passes a name of its own.
std::shared_ptr<QZ64::MusicData> Import(const Bytes& file, const std::string& name = "track.mid") {
    YAML::Node node = YAML::Load("{symbol: gMusic}");
    return QZ64::ImportMidiMusic(file, name, node);
}

// Returning a placeholder when nothing is thrown makes an accepted file show up as a readable
// mismatch. Exceptions other than runtime_error pass through and fail the test.
std::string ImportError(const Bytes& file) {
    try {
        Import(file);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "<no error>";
}

TEST(MidiImport, RefusesFilesItCannotReadWithAClearMessage) {
    // Header faults are reported before any track is read, which is why those cases need no
    // chunks. 0xE728 has the top bit set, which marks SMPTE timing. Track numbers count from 0, so
    // announcing two tracks and supplying one blames track 1. The unparsable tracks are a data
    // byte with no status before it, a chunk length of 0x10 with three bytes left, and a text
    // length of 0x7F with one byte left.
    const std::vector<std::pair<Bytes, std::string>> cases = {
        { { 'R', 'I', 'F', 'F', 0, 0 }, "Music: not a MIDI file" },
        { {}, "Music: not a MIDI file" },
        { File(2, 96, {}), "Music: format 2 is not supported; save as format 0 or 1" },
        { File(1, 0xE728, {}), "Music: SMPTE timing is not supported; use ticks per quarter note" },
        { File(1, 96, { Chunk(kEnd) }, 2), "Music: track 1 is not an MTrk chunk" },
        { File(0, 96, { Join({ { 'X', 'T', 'r', 'k', 0, 0, 0, 0 } }) }), "Music: track 0 is not an MTrk chunk" },
        { File(0, 96, { Chunk({ 0x00, 0x3C, 0x40 }) }), "Music: track 0 does not parse" },
        { File(0, 96, { { 'M', 'T', 'r', 'k', 0, 0, 0, 0x10, 0x00, 0x90, 0x3C } }), "Music: track 0 does not parse" },
        { File(1, 96, { Chunk(kEnd), Chunk({ 0x00, 0xFF, 0x01, 0x7F, 'a' }) }), "Music: track 1 does not parse" },
        { { 'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0 }, "Music: file ended early" },
        { { 'M', 'T', 'h', 'd', 0, 0, 0, 0x40, 0, 0, 0, 0, 0, 96 }, "Music: file ended early" },
    };
    for (const auto& [file, message] : cases) {
        EXPECT_EQ(ImportError(file), message);
    }
}

TEST(MidiImport, PairsNoteOffsWithTheEarliestSoundingNoteOfTheirKey) {
    // The fourth event is a note-on with velocity 0, which has to act as a note-off. Key 62 and
    // key 64 are never closed, and the tempo at 960 shares the last tick.
    std::vector<MidiImportEvent> events = {
        { 10, 0, 1, SequenceEventKind::ChannelMessage, 0x91, 60, 100 },
        { 20, 1, 1, SequenceEventKind::ChannelMessage, 0x91, 60, 100 },
        { 30, 2, 1, SequenceEventKind::ChannelMessage, 0x81, 60, 0 },
        { 40, 3, 1, SequenceEventKind::ChannelMessage, 0x91, 60, 0 },
        { 50, 4, 1, SequenceEventKind::ChannelMessage, 0x91, 62, 100 },
        { 960, 5, 1, SequenceEventKind::ChannelMessage, 0x91, 64, 100 },
        { 960, 6, 0, SequenceEventKind::Tempo, 0, 0, 0, 500000 },
    };
    // Works in place: each note's length goes into its value and the two note-offs are removed,
    // leaving five of the seven events.
    QZ64::PairMidiNotes(events);
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].value, 20u);  // from 10, closed at 30
    EXPECT_EQ(events[1].value, 20u);  // from 20, closed at 40
    // 960 - 50 = 910.
    EXPECT_EQ(events[2].value, 910u); // open: to the last tick
    // The distance to the last tick would be 0 here, so the length is raised to 1.
    EXPECT_EQ(events[3].value, 1u);   // open at the last tick
    EXPECT_EQ(events[4].kind, SequenceEventKind::Tempo);
}

TEST(MidiImport, AFormatZeroTrackIsSplitByChannel) {
    // One chunk mixes channels 0 and 9, and the tempo, which belongs to no channel, is expected in
    // slot 0.
    const Bytes file = File(0, 96,
                            { Chunk(Join({ { 0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20 },
                                           { 0x00, 0x90, 60, 100, 0x00, 0x99, 36, 90 },
                                           { 0x30, 0x80, 60, 0, 0x00, 0x89, 36, 0 },
                                           kEnd })) });
    const auto imported = Import(file);
    // The import leaves the decoded track list empty and delivers sequence bytes, so the tests
    // parse those bytes again to look at events.
    EXPECT_TRUE(imported->tracks.empty());
    EXPECT_EQ(imported->division, 96u);
    const auto music = ParseMusic(imported->sequence);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->division, 96u);
    for (uint32_t slot = 0; slot < 16; ++slot) {
        EXPECT_EQ(music->tracks[slot].present, slot == 0 || slot == 9) << slot;
    }
    // The note-off has become the note's length, and the end event carries the 0x30 ticks that the
    // note-off's delta used to cover.
    EXPECT_EQ(music->tracks[0].events, (std::vector<QZ64::SequenceEvent> { Tempo(0, 500000),
                                                                             Note(0, 0x90, 60, 100, 0x30), End(0x30) }));
    EXPECT_EQ(music->tracks[9].events,
              (std::vector<QZ64::SequenceEvent> { Note(0, 0x99, 36, 90, 0x30), End(0x30) }));
}

TEST(MidiImport, MarkersBecomeALoopInTheirChannelsTrack) {
    // 384 = 0x83 0x00, 1152 = 0x89 0x00 ticks later comes 1536.
    const Bytes file = File(1, 96,
                            { Chunk(kEnd), Chunk(Join({ { 0x00, 0x92, 60, 100 },
                                                        Text(0, "ignored text"),
                                                        { 0x83, 0x00, 0xFF, 0x06, 9, 'l', 'o', 'o', 'p', 'S', 't', 'a',
                                                          'r', 't' },
                                                        { 0x00, 0x82, 60, 0 },
                                                        { 0x89, 0x00, 0xFF, 0x01, 7, 'L', 'O', 'O', 'P', 'E', 'N', 'D' },
                                                        kEnd })) });
    // The file name asks for a loop at tick 10 as well, yet the only loop start found below is at
    // 384, so markers win over the name.
    const auto imported = Import(file, "LP 10.mid");
    const auto music = ParseMusic(imported->sequence);
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(music->tracks[2].present);
    const auto& events = music->tracks[2].events;
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0], Note(0, 0x92, 60, 100, 384));
    EXPECT_EQ(events[1], Loop(SequenceEventKind::LoopStart, 384));
    EXPECT_EQ(events[2].kind, SequenceEventKind::LoopEnd);
    EXPECT_EQ(events[2].delta, 1152u);
    EXPECT_EQ(events[2].data2, 255);
    EXPECT_EQ(events[3], End());
    // The distance leads back to the byte behind the loop start.
    const Bytes& sequence = imported->sequence;
    // A loop start takes four bytes in the sequence. A loop end takes eight, of which the last
    // four hold the distance.
    const size_t loopStart = Find(sequence, { 0xFF, 0x2E, 0x00, 0x00 });
    const size_t loopEnd = Find(sequence, { 0xFF, 0x2D, 0xFF, 0xFF });
    ASSERT_LT(loopStart, sequence.size());
    ASSERT_LT(loopEnd, sequence.size());
    // The distance is measured from the byte behind the loop end to the byte behind the loop
    // start, hence the 8 and the 4.
    EXPECT_EQ(static_cast<size_t>(events[2].value), (loopEnd + 8) - (loopStart + 4));
}

TEST(MidiImport, ALoopEndWithoutStartGoesBackToTheTracksFirstByte) {
    // The note ends at 0x10 and the text follows 0x10 later. With the note-off gone, the loop
    // end's delta is the sum, 0x20.
    const auto imported = Import(File(0, 96, { Chunk(Join({ { 0x00, 0x90, 60, 100, 0x10, 0x80, 60, 0 },
                                                             Text(0x10, "loopEnd"), kEnd })) }));
    const auto music = ParseMusic(imported->sequence);
    ASSERT_NE(music, nullptr);
    const auto& events = music->tracks[0].events;
    // Note, loop end and track end: no loop start is added to make up for the missing marker.
    ASSERT_EQ(events.size(), 3u);
    // Track at 0x44: note (5 bytes), then delta 0x20 and the 8-byte loop end.
    EXPECT_EQ(events[1].value, 5 + 1 + 8);
}

TEST(MidiImport, TheFileNameLoopsEveryChannelThatPlaysPastItsTick) {
    qztest::LogCapture log;
    // Channel 0 ends at 2000, channel 1 at 1000 (1920 = 0x8F 0x00; 2000 = 0x8F 0x50).
    const Bytes file = File(1, 96, { Chunk(Join({ { 0x00, 0x90, 60, 100, 0x8F, 0x50, 0x80, 60, 0 }, kEnd })),
                                     Chunk(Join({ { 0x00, 0x91, 61, 100, 0x87, 0x68, 0x81, 61, 0 }, kEnd })) });
    // The tick is found in the middle of the name, with more words behind it. Only channel 0 plays
    // past 1920, so the log counts one track.
    const auto imported = Import(file, "theme LP 1920 final.mid");
    EXPECT_TRUE(log.Has(spdlog::level::info, "Music: looping 1 track(s) back to tick 1920 from the file name"))
        << log.Text();
    const auto music = ParseMusic(imported->sequence);
    ASSERT_NE(music, nullptr);
    const auto& looped = music->tracks[0].events;
    ASSERT_EQ(looped.size(), 4u);
    EXPECT_EQ(looped[1], Loop(SequenceEventKind::LoopStart, 1920));
    EXPECT_EQ(looped[2].kind, SequenceEventKind::LoopEnd);
    // The loop closes where the channel ends: 2000 - 1920 = 80.
    EXPECT_EQ(looped[2].delta, 80u);
    // Just the note and the end. A loop start at 1920 would lie behind this channel's last event
    // at 1000.
    EXPECT_EQ(music->tracks[1].events.size(), 2u);

    EXPECT_EQ(QZ64::LoopTickFromFileName("x LP 42"), 42u);
    // Without a number after LP, or with LP in lower case, there is no tick, which differs from a
    // tick of 0.
    EXPECT_EQ(QZ64::LoopTickFromFileName("x LP x"), std::nullopt);
    EXPECT_EQ(QZ64::LoopTickFromFileName("x lp 42"), std::nullopt);
}

TEST(MidiImport, AVolumeTextSetsTheSlotVolumeHeldToTheMaximum) {
    // Case and a colon don't matter, values above 32767 are cut to it, a text without a number
    // gives the maximum, and of several numbers the first counts.
    const std::vector<std::pair<std::string, int32_t>> cases = {
        { "Volume: 40000", 32767 }, { "VOLUME 20000", 20000 }, { "volume", 32767 }, { "volumes 12 and 13", 12 } };
    for (const auto& [text, volume] : cases) {
        // The track holds no channel events at all, so the volume must be picked up even where
        // there is nothing to play.
        EXPECT_EQ(Import(File(0, 96, { Chunk(Join({ Text(0, text, 0x01), kEnd })) }))->slotVolume, volume) << text;
    }
}

TEST(MidiImport, FEBytesAreEscapedAndDecodeBack) {
    // A note whose length is written 0xFE 0x10, and a tempo with a 0xFE byte.
    const Bytes file = File(0, 96, { Chunk(Join({ { 0x00, 0xFF, 0x51, 0x03, 0x07, 0xFE, 0x20 },
                                                  { 0x00, 0x90, 60, 100, 0xFE, 0x10, 0x80, 60, 0 },
                                                  kEnd })) });
    const auto imported = Import(file);
    const Bytes& sequence = imported->sequence;
    // In the sequence a single 0xFE begins a repeat of earlier bytes, so a literal one is written
    // twice. Left single, it would make the decoder copy data in the middle of the tempo.
    EXPECT_LT(Find(sequence, { 0x07, 0xFE, 0xFE, 0x20 }), sequence.size());
    EXPECT_LT(Find(sequence, { 0x3C, 0x64, 0xFE, 0xFE, 0x10 }), sequence.size());
    const auto music = ParseMusic(sequence);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->tracks[0].events[0], Tempo(0, 0x07FE20));
    // 0xFE contributes its low seven bits, 0x7E, so the length is 126 * 128 + 16 = 16144 ticks.
    EXPECT_EQ(music->tracks[0].events[1], Note(0, 0x90, 60, 100, 0x7E * 128 + 0x10));
}

TEST(MidiImport, ALongerHeaderIsSkippedAndControllerWarningsAreLogged) {
    qztest::LogCapture log;
    Bytes file = File(0, 96, { Chunk(Join({ { 0x00, 0xB0, 126, 0, 0x00, 0xB0, 110, 1, 0x00, 0xB0, 111, 1 }, kEnd })) });
    // The header length and the inserted bytes must agree: six standard bytes end at offset 14,
    // and two more make 8. A reader that assumed six would look for the first track two bytes
    // early.
    file[7] = 8;
    file.insert(file.begin() + 14, { 0xAA, 0xBB });
    const auto imported = Import(file);
    EXPECT_TRUE(log.Has(spdlog::level::warn, "Music: 1 controller 126/127 event(s) will mute or unmute a channel, "
                                             "not set mono or poly mode"))
        << log.Text();
    EXPECT_TRUE(log.Has(spdlog::level::warn, "Music: 2 controller event(s) in 106-119 signal the game rather than the "
                                             "synth"));
    const auto music = ParseMusic(imported->sequence);
    ASSERT_NE(music, nullptr);
    // Three controllers and the end: the warnings drop nothing.
    EXPECT_EQ(music->tracks[0].events.size(), 4u);
}

// Channel messages and tempos with their absolute ticks, per slot.
using TimedEvent = std::tuple<uint32_t, int, int, int, int, int32_t>;
std::vector<std::vector<TimedEvent>> Timeline(const QZ64::MusicData& music) {
    std::vector<std::vector<TimedEvent>> slots;
    for (const auto& track : music.tracks) {
        std::vector<TimedEvent> timed;
        uint32_t time = 0;
        for (const auto& event : track.events) {
            // Time advances before the filter, so the delta of a skipped loop or end event still
            // moves the events after it.
            time += event.delta;
            if (event.kind == SequenceEventKind::ChannelMessage || event.kind == SequenceEventKind::Tempo) {
                timed.emplace_back(time, int(event.kind), event.status, event.data1, event.data2, event.value);
            }
        }
        // Slots without events are kept as empty lists, so the index stays the slot number.
        slots.push_back(timed);
    }
    return slots;
}

TEST(MidiImport, ExportThenImportGivesTheSameNotesLengthsAndTempos) {
    // The run (0xFE) repeats the second note, delta and all.
    const Bytes original = MakeSequence(
        { { 0, { 0x00, 0xFF, 0x51, 0x07, 0xA1, 0x20, 0x00, 0x90, 0x3C, 0x40, 0x60, 0x60, 0x3E, 0x41, 0x00,
                 0xFE, 0x00, 0x04, 0x04, 0x00, 0xFF, 0x51, 0x06, 0x1A, 0x80, 0x00, 0xFF, 0x2F } },
          { 1, { 0x00, 0xC1, 0x05, 0x30, 0x91, 0x30, 0x50, 0x81, 0x00, 0x10, 0x91, 0x32, 0x50, 0x00, 0x00, 0xFF,
                 0x2F } } },
        480);
    const auto parsed = ParseMusic(original);
    ASSERT_NE(parsed, nullptr);
    const Bytes midi = QZ64::BuildMidiFile(*parsed);
    const auto imported = Import(midi);
    const auto decoded = ParseMusic(imported->sequence);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->division, 480u);
    // Times and values are compared rather than bytes, since the same music can be encoded in more
    // than one way.
    EXPECT_EQ(Timeline(*decoded), Timeline(*parsed));
    // Guards against two empty timelines passing as equal.
    EXPECT_FALSE(Timeline(*parsed)[0].empty());
}

TEST(MidiImport, OverlappingNotesOfOneKeyKeepTheirLengths) {
    // Two notes of key 60: the first from 0 for 96 ticks, the second from 48 for 96.
    const Bytes file = File(0, 96,
                            { Chunk(Join({ { 0x00, 0x90, 60, 100 },
                                           { 0x30, 0x90, 60, 90 },
                                           { 0x30, 0x80, 60, 0 },
                                           { 0x30, 0x80, 60, 0 },
                                           kEnd })) });
    const auto decoded = ParseMusic(Import(file)->sequence);
    ASSERT_NE(decoded, nullptr);
    std::vector<int32_t> lengths;
    for (const auto& event : decoded->tracks[0].events) {
        if (event.kind == SequenceEventKind::ChannelMessage && (event.status & 0xF0) == 0x90) {
            lengths.push_back(event.value);
        }
    }
    EXPECT_EQ(lengths, (std::vector<int32_t> { 96, 96 }));
}

TEST(MidiImport, AHugeTextEventIsSkippedAndOnlyItsStartRead) {
    // A 2 MB marker text that starts like the volume text.
    const std::string text = "volume 1234" + std::string(2 << 20, '5');
    // Built by hand because Text writes a one-byte length, and this one needs several.
    Bytes event = { 0x00, 0xFF, 0x06 };
    QZ64::AppendVarLen(event, static_cast<uint32_t>(text.size()));
    event.insert(event.end(), text.begin(), text.end());
    const auto imported = Import(File(0, 96, { Chunk(Join({ event, { 0x00, 0x90, 60, 100, 0x10, 0x80, 60, 0 }, kEnd })) }));
    EXPECT_EQ(imported->slotVolume, QZ64::kMaxSlotVolume);
    EXPECT_NE(ParseMusic(imported->sequence), nullptr);
}

TEST(MidiExport, ConsoleDataAMidiFileCannotCarryIsRefusedNamingTheTrack) {
    struct Case {
        const char* name;
        std::vector<QZ64::SequenceEvent> events;
        uint32_t division;
        std::string error;
    };
    // A variable-length number in a MIDI file holds at most 0x0FFFFFFF, a tempo three bytes, and a
    // division with its top bit set would mean SMPTE. In the 17-event case each gap fits by
    // itself, but 17 * 268435455 = 4563402735 passes 2^32, so the sum has to be kept in more than
    // 32 bits.
    const Case cases[] = {
        { "a data byte of 0x80", { Message(0, 0xB0, 0x80, 1) }, 96,
          "track 3: event 0: data byte 0x80 doesn't fit a standard MIDI file" },
        { "a second data byte of 0xFF", { Note(0, 0x90, 60, 0xFF, 10) }, 96,
          "track 3: event 0: data byte 0xFF doesn't fit a standard MIDI file" },
        { "a system status", { Message(0, 0xF3, 1) }, 96,
          "track 3: event 0: status 0xF3 doesn't fit a standard MIDI file" },
        { "a gap of 2^28 ticks", { Message(0, 0xB0, 1, 1), Message(1u << 28, 0xB0, 1, 2) }, 96,
          "track 3: an event at tick 268435456 doesn't fit a standard MIDI file" },
        { "a tick past 32 bits", std::vector<QZ64::SequenceEvent>(17, Message(0x0FFFFFFF, 0xB0, 1, 1)), 96,
          "track 3: an event at tick 4563402735 doesn't fit a standard MIDI file" },
        { "a tempo above 24 bits", { Tempo(0, 0x1000000) }, 96,
          "track 3: event 0: tempo 16777216 doesn't fit a standard MIDI file" },
        { "a division of 0x8000", { Message(0, 0xB0, 1, 1) }, 0x8000, "division 32768 doesn't fit a standard MIDI file" },
    };
    for (const Case& test : cases) {
        QZ64::MusicData music;
        music.division = test.division;
        // The messages name slot 3 although this is the first and only track in the list.
        music.tracks = { { 3, true, test.events } };
        try {
            QZ64::BuildMidiFile(music);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << test.name << " was written";
        } catch (const QZ64::MidiExportError& error) {
            EXPECT_EQ(std::string(error.what()), test.error) << test.name;
        }
    }
}

TEST(MidiExport, TheModdingExporterLogsARefusedFileAndWritesNothing) {
    auto music = std::make_shared<QZ64::MusicData>();
    music->division = 96;
    music->tracks = { { 0, true, { Message(0, 0xB0, 0x90, 1) } } };
    QZ64::MusicModdingExporter exporter;
    std::ostringstream out;
    std::string name = "music/track";
    YAML::Node node;
    qztest::LogCapture log;
    // The refusal must stay inside the exporter: an exception escaping from here would fail the
    // test.
    exporter.Export(out, music, name, node, &name);
    EXPECT_TRUE(out.str().empty());
    EXPECT_TRUE(log.Has(spdlog::level::err, "Music music/track: no MIDI file written: track 0: event 0: data byte "
                                            "0x90 doesn't fit a standard MIDI file"))
        << log.Text();
}

TEST(MidiExport, WhatTheExportWritesTheImportReads) {
    QZ64::MusicData music;
    music.division = 0x7FFF;
    // Every value sits at its upper limit: the largest three-byte tempo, the longest delta, and a
    // note-off the same distance behind its note.
    music.tracks = { { 0, true,
                       { Tempo(0, 0xFFFFFF), Note(0x0FFFFFFF, 0x90, 0x7F, 0x7F, 0x0FFFFFFF), Message(0, 0xEF, 0x7F, 0x7F),
                         Message(0, 0xC0, 0x7F) } } };
    const Bytes midi = QZ64::BuildMidiFile(music);
    const auto imported = Import(midi);
    // Only the division is compared; beyond that, the import has to accept the file without
    // throwing.
    EXPECT_EQ(imported->division, 0x7FFFu);
}

} // namespace

}  // namespace midi_import_test
