// The compact sequence reader over sequences written here byte by byte, and over one
// the extractor builds from a MIDI file.
#include "SequenceBytes.h"
#include "core1/audiolib/cseq.h"
#include "factories/qz64/MusicMidiImport.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace compact_seq_test {

namespace {

using audiotest::Bytes;
using audiotest::Join;
using audiotest::SequenceBuilder;

// A loop end of count c and counter k going back `distance` bytes from its end.
Bytes LoopEnd(uint8_t delta, uint8_t count, uint8_t counter, uint32_t distance) {
    // The event is 9 bytes long, and distance counts back from the byte after it, most significant
    // byte first. A body of 5 bytes therefore needs 5 + 9 = 14.
    return { delta,
             0xFF,
             0x2D,
             count,
             counter,
             uint8_t(distance >> 24),
             uint8_t(distance >> 16),
             uint8_t(distance >> 8),
             uint8_t(distance) };
}

const Bytes kLoopStart = { 0x00, 0xFF, 0x2E, 0x00, 0x00 };
const Bytes kTrackEnd = { 0x00, 0xFF, 0x2F };

struct Read {
    std::vector<SeqEvent> events;
    CompactSeq seq {};
};

// Every event up to the end of the sequence (at most limit).
Read ReadAll(const Bytes& data, size_t limit = 200) {
    Read read;
    EXPECT_TRUE(cseq_init(&read.seq, data.data(), static_cast<uint32_t>(data.size())));
    // The limit is what ends the reading of a sequence that loops for ever; otherwise CSEQ_END is
    // kept as the last event, so callers can check back().
    for (size_t i = 0; i < limit; i++) {
        SeqEvent event {};
        cseq_next_event(&read.seq, &event);
        read.events.push_back(event);
        if (event.kind == CSEQ_END) {
            break;
        }
    }
    return read;
}

std::vector<int16_t> Kinds(const std::vector<SeqEvent>& events) {
    std::vector<int16_t> kinds;
    for (const SeqEvent& event : events) {
        kinds.push_back(event.kind);
    }
    return kinds;
}

TEST(CompactSeq, EventsComeInTimeOrderAndTheLowerTrackWinsTies) {
    SequenceBuilder builder;
    // Both tracks have an event at tick 0 and at tick 0x60, and track 0 goes first each time. Its
    // end shows as CSEQ_TRACK_END, but the end of the last track left shows as CSEQ_END. Deltas
    // run from the previous event of either track, so the second event at 0x60 has delta 0.
    builder.Track(0, Join({ { 0x00, 0x90, 60, 100, 0x60 }, { 0x60, 0xFF, 0x2F } }));
    builder.Track(3, Join({ { 0x00, 0xC1, 5 }, { 0x60, 0xB1, 7, 100 }, kTrackEnd }));
    const Read read = ReadAll(builder.Data());
    ASSERT_EQ(Kinds(read.events), (std::vector<int16_t> { CSEQ_MIDI, CSEQ_MIDI, CSEQ_TRACK_END, CSEQ_MIDI, CSEQ_END }));
    EXPECT_EQ(read.events[0].status, 0x90);
    EXPECT_EQ(read.events[0].duration, 0x60u);
    EXPECT_EQ(read.events[1].status, 0xC1);
    EXPECT_EQ(read.events[1].data1, 5);
    EXPECT_EQ(read.events[2].delta, 0x60);
    EXPECT_EQ(read.events[3].delta, 0);
    EXPECT_EQ(read.events[3].data2, 100);
    EXPECT_EQ(read.seq.ticks, 0x60u);
}

TEST(CompactSeq, RunningStatusTempoAndNotesWithoutVelocityKeepTheirLengths) {
    SequenceBuilder builder;
    // 62 is below 0x80, so it is data and the earlier status 0x90 goes on. Each note carries its
    // length after the velocity, and a velocity of 0 is still a note with a length, not a
    // note-off. The tempo event has no length byte before its three data bytes.
    builder.Track(0, Join({ { 0x00, 0x90, 60, 100, 10 },
                            { 0x05, 62, 0, 20 },
                            { 0x00, 0xFF, 0x51, 0x07, 0xA1, 0x20 },
                            { 0x00, 0xD2, 33 },
                            kTrackEnd }));
    const Read read = ReadAll(builder.Data());
    ASSERT_EQ(Kinds(read.events), (std::vector<int16_t> { CSEQ_MIDI, CSEQ_MIDI, CSEQ_TEMPO, CSEQ_MIDI, CSEQ_END }));
    EXPECT_EQ(read.events[1].status, 0x90);
    EXPECT_EQ(read.events[1].data1, 62);
    EXPECT_EQ(read.events[1].data2, 0);
    EXPECT_EQ(read.events[1].duration, 20u);
    EXPECT_EQ(read.events[2].tempo[0], 0x07);
    EXPECT_EQ(read.events[2].tempo[2], 0x20);
    EXPECT_EQ(read.events[3].data1, 33);
}

TEST(CompactSeq, EscapedBytesAndBackReferencesReplayRawBytes) {
    SequenceBuilder builder;
    // Delta FE FE 7F is 0x7E 0x7F; the back-reference replays its three raw bytes,
    // escape included, as the delta 0x7E 0x7E 0x7F.
    builder.Track(0, Join({ { 0x00, 0xC0, 1 },
                            { 0xFE, 0xFE, 0x7F, 0xC0, 2 },
                            { 0xFE, 0x00, 0x05, 0x03, 0xC0, 3 },
                            { 0x00, 0xC0, 4 },
                            { 0xFE, 0x00, 0x03, 0x03 },
                            kTrackEnd }));
    const Read read = ReadAll(builder.Data());
    ASSERT_EQ(Kinds(read.events),
              (std::vector<int16_t> { CSEQ_MIDI, CSEQ_MIDI, CSEQ_MIDI, CSEQ_MIDI, CSEQ_MIDI, CSEQ_END }));
    EXPECT_EQ(read.events[1].delta, (0x7E << 7) | 0x7F);
    EXPECT_EQ(read.events[2].delta, (0x7E << 14) | (0x7E << 7) | 0x7F);
    EXPECT_EQ(read.events[2].data1, 3);
    EXPECT_EQ(read.events[3].data1, 4);
    // A back-reference is FE, two bytes of distance and one of length, with the distance counted
    // from the FE. The last one goes 3 back and replays 00 C0 04, a whole event, so the 4 appears
    // twice.
    EXPECT_EQ(read.events[4].data1, 4);
}

TEST(CompactSeq, ANestedLoopRunsItsCountTwiceMoreOnEachPassOfTheOuterLoop) {
    const Bytes note = { 0x0A, 0x90, 60, 100, 5 };
    const Bytes outerBody = Join({ kLoopStart, note });
    // Inner loop end: back over the note; outer: back over the inner loop start too.
    const Bytes inner = LoopEnd(0, 2, 2, static_cast<uint32_t>(note.size() + 9));
    // The inner distance is 5 + 9 = 14, and this one is 10 + 9 + 9 = 28, since each counts its own
    // loop end.
    const Bytes outer = LoopEnd(0, 1, 1, static_cast<uint32_t>(outerBody.size() + inner.size() + 9));
    SequenceBuilder builder;
    builder.Track(0, Join({ kLoopStart, outerBody, inner, outer, kTrackEnd }));
    const Bytes before = builder.Data();
    const Read read = ReadAll(builder.Data());
    int notes = 0;
    int loopEnds = 0;
    for (const SeqEvent& event : read.events) {
        notes += event.kind == CSEQ_MIDI ? 1 : 0;
        loopEnds += event.kind == CSEQ_LOOP_END ? 1 : 0;
    }
    // A count of 2 means three passes, and the outer count of 1 means two, so 3 * 2 = 6 notes at
    // 10 ticks each make 60. The inner end is met 6 times and the outer one twice, which gives the
    // 8 loop ends. The inner counter must start afresh for the second outer pass.
    EXPECT_EQ(notes, 6);
    EXPECT_EQ(loopEnds, 8);
    EXPECT_EQ(read.events.back().kind, CSEQ_END);
    EXPECT_EQ(read.seq.ticks, 60u);
    // The counters are run down in the cursor and not in the data, which must stay byte for byte
    // the same for the next reader.
    EXPECT_EQ(builder.Data(), before);
    // A second cursor starts with the counters the data holds.
    EXPECT_EQ(ReadAll(builder.Data()).events.size(), read.events.size());
}

TEST(CompactSeq, ACountOf255LoopsForEver) {
    const Bytes note = { 0x0A, 0x90, 60, 100, 5 };
    SequenceBuilder builder;
    builder.Track(0,
                  Join({ kLoopStart, note, LoopEnd(0, 255, 255, static_cast<uint32_t>(note.size() + 9)), kTrackEnd }));
    const Read read = ReadAll(builder.Data(), 301);
    EXPECT_EQ(read.events.size(), 301u);
    EXPECT_NE(read.events.back().kind, CSEQ_END);
}

TEST(CompactSeq, DataItCannotReadEndsTheTrackWithAClearMessage) {
    struct Case {
        const char* what;
        Bytes stream;
        const char* message;
    };
    // Each stream breaks one rule. The first reference goes back 0x1000 bytes in a stream of 5,
    // and the second asks for 0xF0 bytes from one byte back. The loop of 255 has only zero deltas
    // in its body, so following it would spin without time moving on; its distance of 12 is the
    // 3-byte event plus the 9 of the loop end.
    const std::vector<Case> cases = {
        { "back-reference before the data", { 0x00, 0xFE, 0x10, 0x00, 0x02 }, "back-reference reaches outside" },
        { "back-reference past the end", { 0x00, 0xFE, 0x00, 0x01, 0xF0 }, "back-reference reaches outside" },
        { "loop before the data", Join({ kLoopStart, LoopEnd(5, 2, 2, 0x1000) }), "loop goes back outside" },
        { "stream cut short", { 0x00, 0x90, 60 }, "its data ends early" },
        { "unknown meta event", { 0x00, 0xFF, 0x01, 0x00 }, "meta event" },
        { "endless loop without time", Join({ kLoopStart, { 0x00, 0xC0, 1 }, LoopEnd(0, 255, 255, 12) }),
          "a loop takes no time" },
        { "endless delta", { 0x80, 0x80, 0x80, 0x80, 0x80, 0x80 }, "variable-length" },
    };
    for (const Case& c : cases) {
        qztest::LogCapture log;
        SequenceBuilder builder;
        builder.Track(0, c.stream);
        const Read read = ReadAll(builder.Data());
        EXPECT_EQ(read.events.back().kind, CSEQ_END) << c.what;
        // The broken track must end soon and not run on to the limit of 200.
        EXPECT_LT(read.events.size(), 10u) << c.what;
        EXPECT_TRUE(log.Contains(c.message)) << c.what << "\n" << log.Text();
    }
}

TEST(CompactSeq, ASequenceWithoutHeaderOrDivisionIsRefused) {
    qztest::LogCapture log;
    CompactSeq seq {};
    // 67 bytes are too few for the header of a sequence.
    const Bytes shortData(67, 0);
    EXPECT_FALSE(cseq_init(&seq, shortData.data(), static_cast<uint32_t>(shortData.size())));
    SequenceBuilder builder(0);
    builder.Track(0, kTrackEnd);
    EXPECT_FALSE(cseq_init(&seq, builder.Data().data(), static_cast<uint32_t>(builder.Data().size())));
    uint32_t ticks = 0;
    // A refused cursor has no next event, so asking for its wait fails as well.
    EXPECT_FALSE(cseq_next_delta(&seq, &ticks));
    EXPECT_TRUE(log.Contains("division of 0"));
}

TEST(CompactSeq, TheNextDeltaIsTheWaitBeforeTheNextEventWithoutReadingIt) {
    SequenceBuilder builder;
    builder.Track(0, Join({ { 0x20, 0xC0, 1 }, { 0x10, 0xC0, 2 }, kTrackEnd }));
    builder.Track(1, Join({ { 0x28, 0xC1, 1 }, kTrackEnd }));
    CompactSeq seq {};
    ASSERT_TRUE(cseq_init(&seq, builder.Data().data(), static_cast<uint32_t>(builder.Data().size())));
    uint32_t ticks = 0;
    ASSERT_TRUE(cseq_next_delta(&seq, &ticks));
    EXPECT_EQ(ticks, 0x20u);
    SeqEvent event {};
    cseq_next_event(&seq, &event);
    EXPECT_EQ(event.delta, 0x20);
    // Track 0 goes on at 0x30 and track 1 starts at 0x28, so after the event at 0x20 the wait is
    // 0x08. cseq_next_event then reports the same delta, which shows that asking did not use it
    // up.
    ASSERT_TRUE(cseq_next_delta(&seq, &ticks));
    EXPECT_EQ(ticks, 0x08u);
    cseq_next_event(&seq, &event);
    EXPECT_EQ(event.status, 0xC1);
    EXPECT_EQ(event.delta, 0x08);
}

// A test-side MIDI file of one track.
Bytes MidiFile(uint16_t division, const Bytes& events) {
    // A format 0 header of 6 bytes with one track; the track's length counts its events alone.
    Bytes file = { 'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, uint8_t(division >> 8), uint8_t(division) };
    const auto n = static_cast<uint32_t>(events.size());
    file.insert(file.end(), { 'M', 'T', 'r', 'k', uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n) });
    file.insert(file.end(), events.begin(), events.end());
    return file;
}

TEST(CompactSeq, ReadsWhatTheExtractorBuildsFromAMidiFile) {
    const Bytes events = { 0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,        // tempo
                           0x00, 0x90, 60,   100,  0x60, 0x80, 60,   0,     // note 60 for 96 ticks
                           0x00, 0x90, 62,   90,   0x81, 0x40, 0x80, 62, 0, // note 62 for 192 ticks
                           0x00, 0xFF, 0x2F, 0x00 };
    YAML::Node node = YAML::Load("{symbol: gMusic}");
    const auto music = QZ64::ImportMidiMusic(MidiFile(96, events), "track.mid", node);
    ASSERT_NE(music, nullptr);
    const Read read = ReadAll(music->sequence);
    struct Note {
        uint32_t tick;
        uint8_t key;
        uint32_t duration;
    };
    std::vector<Note> notes;
    bool tempo = false;
    uint32_t tick = 0;
    for (const SeqEvent& event : read.events) {
        // Deltas count from the previous event, so their sum is the absolute tick.
        tick += static_cast<uint32_t>(event.delta);
        if (event.kind == CSEQ_MIDI && (event.status & 0xF0) == 0x90) {
            notes.push_back({ tick, event.data1, event.duration });
        }
        tempo |= event.kind == CSEQ_TEMPO && event.tempo[0] == 0x07 && event.tempo[1] == 0xA1 && event.tempo[2] == 0x20;
    }
    EXPECT_TRUE(tempo);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].tick, 0u);
    EXPECT_EQ(notes[0].key, 60);
    EXPECT_EQ(notes[0].duration, 96u);
    // The compact form gives a note its length, so each note-off of the MIDI file ends up in the
    // duration of its note: 0x81 0x40 is 1 * 128 + 64 = 192. The second note starts at 96, where
    // the first one's note-off stood.
    EXPECT_EQ(notes[1].tick, 96u);
    EXPECT_EQ(notes[1].key, 62);
    EXPECT_EQ(notes[1].duration, 192u);
    EXPECT_EQ(read.events.back().kind, CSEQ_END);
}

} // namespace

}  // namespace compact_seq_test
