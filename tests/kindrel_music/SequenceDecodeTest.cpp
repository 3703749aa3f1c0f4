// Decoding console sequence tracks: escapes, copy runs, running status, loops and
// the faults that fail an asset.
#include "SequenceFixtures.h"
#include "factories/qz64/SequenceDecoder.h"
#include "support/LogCapture.h"

namespace sequence_decode_test {

namespace {

using namespace musictest;
using QZ64::SequenceEvent;
using QZ64::SequenceEventKind;

// Decodes hand-written track bytes and compares the resulting events, first through the track
// decoder alone and then through the factory that parses a whole sequence. MakeSequence puts a
// table case into slot 0, so its bytes begin at 0x44, right behind the header, and the track ends
// where the sequence ends. The fault table takes the same path but looks at the success flag
// alone. The factory tests rely on the same layout to place tracks at exact offsets, and check
// their bounds, the absent slots and the logged messages.
struct DecodeCase {
    const char* name;
    Bytes track;
    std::vector<SequenceEvent> expected;
};

// The span handed to the decoder runs from byte 68 to the size of the sequence, so a case of 15
// bytes covers 0x44 to 0x53. The events come back whatever ok says, and callers have to look at ok
// first.
std::vector<SequenceEvent> DecodeOnly(const Bytes& track, bool& ok) {
    const Bytes sequence = MakeSequence({ { 0, track } });
    std::vector<SequenceEvent> events;
    ok = QZ64::DecodeSequenceTrack(sequence.data(), sequence.size(), 68, static_cast<uint32_t>(sequence.size()),
                                   events);
    return events;
}

class DecodeTable : public testing::TestWithParam<DecodeCase> {};

// Deltas and note lengths carry seven bits a byte, with the top bit set while more follow: 0x81
// 0x00 is (1 << 7) | 0 = 128. A doubled 0xFE stands for one literal 0xFE, so the delta FE FE 01
// becomes (0x7E << 7) | 1 = 16129. An End event comes from FF 2F or from an endless loop; a track
// that just runs out of bytes between two events decodes without one.
TEST_P(DecodeTable, DecodesToItsEvents) {
    bool ok = false;
    const auto events = DecodeOnly(GetParam().track, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(events, GetParam().expected);
}

// The track starts at 0x44; copy-run distances count back from the 0xFE.
INSTANTIATE_TEST_SUITE_P(
    Tracks, DecodeTable,
    testing::Values(
        DecodeCase { "NoteTempoAndEnd",
                     { 0x00, 0xFF, 0x51, 0x07, 0xA1, 0x20, 0x60, 0x90, 0x3C, 0x40, 0x81, 0x00, 0x00, 0xFF, 0x2F },
                     { Tempo(0, 500000), Note(0x60, 0x90, 0x3C, 0x40, 128), End() } },
        DecodeCase { "EscapedBytesInDeltaNoteAndTempo",
                     { 0xFE, 0xFE, 0x01, 0x91, 0xFE, 0xFE, 0x40, 0x30, 0x00, 0xFF, 0x51, 0x07, 0xFE, 0xFE, 0x20 },
                     { Note((0x7E << 7) | 1, 0x91, 0xFE, 0x40, 0x30), Tempo(0, 0x07FE20) } },
        DecodeCase { "RunningStatusAndShortMessages",
                     { 0x00, 0x90, 0x3C, 0x40, 0x10, 0x10, 0x3E, 0x41, 0x20, 0x00, 0xC1, 0x05, 0x00, 0xD1, 0x11, 0x00,
                       0xB1, 0x07, 0x64 },
                     { Note(0, 0x90, 0x3C, 0x40, 0x10), Note(0x10, 0x90, 0x3E, 0x41, 0x20), Message(0, 0xC1, 5),
                       Message(0, 0xD1, 0x11), Message(0, 0xB1, 7, 0x64) } },
        // The run replays the second note (5 bytes at 0x49) from the 0xFE at 0x4E.
        DecodeCase { "CopyRunReplaysAnEvent",
                     { 0x00, 0x90, 0x3C, 0x40, 0x30, 0x60, 0x90, 0x3E, 0x40, 0x30, 0xFE, 0x00, 0x05, 0x05, 0x00, 0xFF,
                       0x2F },
                     { Note(0, 0x90, 0x3C, 0x40, 0x30), Note(0x60, 0x90, 0x3E, 0x40, 0x30),
                       Note(0x60, 0x90, 0x3E, 0x40, 0x30), End() } },
        // A run of three bytes ends inside an event, which goes on with literal bytes.
        DecodeCase { "EventsStartAndEndInsideARun",
                     { 0x00, 0x90, 0x3C, 0x40, 0x30, 0xFE, 0x00, 0x05, 0x03, 0x41, 0x10, 0x00, 0xFF, 0x2F },
                     { Note(0, 0x90, 0x3C, 0x40, 0x30), Note(0, 0x90, 0x3C, 0x41, 0x10), End() } },
        // Loop end bytes are raw: 0xFE in the distance is no escape.
        DecodeCase { "LoopStartAndEnd",
                     { 0x00, 0xFF, 0x2E, 0x01, 0x02, 0x00, 0xFF, 0x2D, 0x02, 0x01, 0x00, 0x00, 0x00, 0xFE, 0x00, 0xFF,
                       0x2F },
                     { Loop(SequenceEventKind::LoopStart, 0, 1, 2), Loop(SequenceEventKind::LoopEnd, 0, 2, 1, 0xFE),
                       End() } },
        // Nothing behind an endless loop is decoded.
        DecodeCase { "EndlessLoopEndsTheTrack",
                     { 0x00, 0xFF, 0x2D, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x10, 0x00, 0xFF, 0x99 },
                     { Loop(SequenceEventKind::LoopEnd, 0, 0, 255, 0x10), End() } }),
    [](const testing::TestParamInfo<DecodeCase>& info) { return info.param.name; });

struct FaultCase {
    const char* name;
    Bytes track;
};

class FaultTable : public testing::TestWithParam<FaultCase> {};

TEST_P(FaultTable, FailsTheTrack) {
    bool ok = true;
    // The returned events are dropped, so what was decoded ahead of a fault is not fixed by these
    // cases.
    DecodeOnly(GetParam().track, ok);
    EXPECT_FALSE(ok);
}

// With five bytes ahead of it, the 0xFE stands at 0x49: distance 0x100 reaches back before byte 0
// of the sequence, and distance 2 with length 0x40 starts at 0x47 and runs past the end at 0x4D.
// In the last case the 0xFE at 0x52 goes back 9 bytes to 0x49 and replays 00 FF 2D 00, so a loop
// end begins inside the run, which fails the track.
INSTANTIATE_TEST_SUITE_P(
    Tracks, FaultTable,
    testing::Values(FaultCase { "CopyRunBeforeTheStart", { 0x00, 0x90, 0x3C, 0x40, 0x30, 0xFE, 0x01, 0x00, 0x04 } },
                    FaultCase { "CopyRunPastTheEnd", { 0x00, 0x90, 0x3C, 0x40, 0x30, 0xFE, 0x00, 0x02, 0x40 } },
                    FaultCase { "CopyRunOfNoBytes", { 0x00, 0x90, 0x3C, 0x40, 0x30, 0xFE, 0x00, 0x05, 0x00 } },
                    FaultCase { "CopyRunCutOff", { 0x00, 0x90, 0x3C, 0x40, 0x30, 0xFE, 0x00 } },
                    FaultCase { "EventCutOffAtTheEnd", { 0x00, 0x90, 0x3C, 0x40 } },
                    FaultCase { "LengthWithoutEnd", { 0x00, 0x90, 0x3C, 0x40, 0x81, 0x81 } },
                    FaultCase { "RunningStatusAtTheStart", { 0x00, 0x3C, 0x40, 0x10 } },
                    FaultCase { "RunningStatusAfterAMetaEvent",
                                { 0x00, 0x90, 0x3C, 0x40, 0x10, 0x00, 0xFF, 0x51, 0x07, 0xA1, 0x20, 0x00, 0x3C, 0x40,
                                  0x10 } },
                    FaultCase { "UnknownMetaType", { 0x00, 0xFF, 0x01, 0x00 } },
                    FaultCase { "LoopEndTooNearTheEnd", { 0x00, 0xFF, 0x2D, 0x00, 0x00, 0x00 } },
                    FaultCase { "LoopEndInsideARun",
                                { 0x00, 0xFF, 0x2E, 0x00, 0x00, 0x00, 0xFF, 0x2D, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                  0xFE, 0x00, 0x09, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 } }),
    [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

TEST(SequenceFactory, AHeaderWithoutTracksGivesSixteenAbsentTracks) {
    const auto music = ParseMusic(MakeSequence({}, 0x1E0));
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->division, 0x1E0u);
    ASSERT_EQ(music->tracks.size(), 16u);
    // The header has room for sixteen four-byte offsets before the division at byte 64. An offset
    // of 0 marks a slot as absent, yet the slot still gets an entry that carries its own index.
    for (uint32_t slot = 0; slot < 16; ++slot) {
        EXPECT_EQ(music->tracks[slot].index, slot);
        EXPECT_FALSE(music->tracks[slot].present);
    }
    EXPECT_EQ(music->slotVolume, 32767);
}

// n bytes of three-byte events, then up to two four-byte ones (n = 3, 4 or at least 6).
Bytes Filler(size_t n) {
    size_t fours = 0;
    // Takes off four bytes at a time until the rest divides by three: 188 goes to 184 and 180,
    // which makes two four-byte events and sixty three-byte ones. The count is unsigned, so 5
    // would go to 1 and then wrap round to a huge number, hence the limits on n.
    for (; n % 3 != 0; n -= 4) {
        ++fours;
    }
    Bytes bytes;
    for (; n > 0; n -= 3) {
        bytes.insert(bytes.end(), { 0x00, 0xC0, 0x01 });
    }
    for (; fours > 0; --fours) {
        bytes.insert(bytes.end(), { 0x00, 0xB0, 0x07, 0x64 });
    }
    return bytes;
}

TEST(SequenceFactory, ATrackRunsToTheNextOffsetInSlotOrder) {
    // The filler of slot 0 is 188 bytes long, which puts slot 2 at exactly 0x100. Slot 1 keeps
    // offset 0, so the end of track 0 has to come from slot 2.
    Bytes sequence = MakeSequence({ { 0, Filler(0x100 - 0x44) }, { 2, Filler(0x80) } });
    ASSERT_EQ(sequence.size(), 0x180u);
    const auto music = ParseMusic(sequence);
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->tracks[0].present);
    EXPECT_FALSE(music->tracks[1].present);
    EXPECT_TRUE(music->tracks[2].present);
    // The 188 bytes hold 60 + 2 = 62 events, and 1 + 184 / 3 is also 62 because the division drops
    // its remainder. Filler writes no end event, so nothing is added to the count.
    EXPECT_EQ(music->tracks[0].events.size(), 1u + (0xBC - 4) / 3);
    EXPECT_EQ(music->tracks[2].events.size(), 2u + (0x80 - 8) / 3);
    EXPECT_EQ(music->sequence, sequence);
}

TEST(SequenceFactory, ATrackEndingBeforeItStartsBecomesAbsent) {
    qztest::LogCapture log;
    Bytes sequence = MakeSequence({ { 0, Filler(0x180 - 0x44) } });
    // Overwrites the offsets after the bytes are laid out: track 0 now starts at 0x100 and ends at
    // 0x80, where track 1 starts. 0x80 lies 60 bytes into the filler, exactly twenty three-byte
    // events, so track 1 begins on a whole event and decodes.
    PutU32(sequence, 0, 0x100);
    PutU32(sequence, 4, 0x80);
    const auto music = ParseMusic(sequence);
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(log.Has(spdlog::level::warn, "Music: track 0 spans 0x100..0x80 in a 0x180-byte sequence"))
        << log.Text();
    EXPECT_FALSE(music->tracks[0].present);
    EXPECT_TRUE(music->tracks[1].present);
    EXPECT_FALSE(music->tracks[1].events.empty());
}

TEST(SequenceFactory, TooFewBytesForTheHeaderGiveNoAsset) {
    qztest::LogCapture log;
    // One byte short of the 68-byte header.
    EXPECT_EQ(ParseMusic(Bytes(67, 0)), nullptr);
    EXPECT_TRUE(log.Has(spdlog::level::err, "Music: only 67 bytes, too small for a sequence header")) << log.Text();
}

TEST(SequenceFactory, OneTrackThatDoesNotDecodeFailsTheAsset) {
    const std::vector<std::pair<const char*, Bytes>> faults = {
        { "copy run before the start", { 0x00, 0xFE, 0x02, 0x00, 0x04 } },
        { "copy run past the end", { 0x00, 0x90, 0x3C, 0x40, 0x30, 0xFE, 0x00, 0x02, 0x40 } },
        { "sequence without end", { 0x00, 0x90, 0x3C, 0x40, 0x81 } },
    };
    for (const auto& [what, track] : faults) {
        // A new capture for each fault keeps the message of an earlier round from satisfying the
        // check.
        qztest::LogCapture log;
        // Slot 0 holds a track that decodes, so the message has to name slot 3, and one bad track
        // is enough to lose the whole asset.
        EXPECT_EQ(ParseMusic(MakeSequence({ { 0, Filler(6) }, { 3, track } })), nullptr) << what;
        EXPECT_TRUE(log.Has(spdlog::level::err, "Music: track 3 does not decode")) << what << "\n" << log.Text();
    }
}

} // namespace

}  // namespace sequence_decode_test
