// The audio library's small services: event queue, heap, list, byte copy, cents,
// low-pass set-up and the sequence-player posters.
#include "core1/audiolib/audioevtq.h"
#include "core1/audiolib/audioheap.h"
#include "core1/audiolib/seqplayer.h"
#include "core1/audiolib/synthfx.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace event_queue_test {

namespace {

// Posts events with known delays and takes them out again, so that order, deltas and dropped posts
// show in what comes back. Payload builds an event with the target pointer at byte 8, where the
// flush by target finds it; Post and Drain then take the queue through a full round. The
// sequence-player tests rest on the same queue: a poster fills it and Next reads the event back
// through its typed views. The other tests need no fixture and compare one helper at a time with
// values worked out by hand.
AudioEventPayload Payload(int16_t type, const void* target = nullptr) {
    AudioEventPayload payload {};
    payload.type = type;
    std::memcpy(payload.bytes + 8, &target, sizeof(target));
    return payload;
}

// Four nodes are few enough to run out of on purpose. GoogleTest builds a new fixture for each
// test, so no queued event carries over.
class EventQueue : public testing::Test {
  protected:
    void SetUp() override { audio_evtq_init(&mQueue, mNodes.data(), static_cast<int32_t>(mNodes.size())); }

    // (type, delta) of every queued event, in order, emptying the queue.
    std::vector<std::pair<int16_t, int32_t>> Drain() {
        std::vector<std::pair<int16_t, int32_t>> events;
        for (;;) {
            AudioEventPayload payload {};
            const int32_t delta = audio_evtq_next(&mQueue, &payload);
            // The type ends the loop, not the delta: a delta of 0 is also what a queued event
            // gives when it is due together with the one before it.
            if (payload.type == AUDIO_EVENT_NONE) {
                return events;
            }
            events.emplace_back(payload.type, delta);
        }
    }

    void Post(int16_t type, int32_t delta, const void* target = nullptr) {
        // This payload ends with the call, so the queue has to hold its own copy in a node.
        const AudioEventPayload payload = Payload(type, target);
        audio_evtq_post(&mQueue, &payload, delta);
    }

    std::array<AudioEvent, 4> mNodes {};
    AudioEventQueue mQueue {};
};

using Events = std::vector<std::pair<int16_t, int32_t>>;

TEST_F(EventQueue, EventsAreKeptInDueOrderWithDeltasRelativeToTheOneBefore) {
    Post(1, 5);
    Post(2, 0);
    EXPECT_EQ(Drain(), (Events { { 2, 0 }, { 1, 5 } }));

    Post(1, 4);
    Post(2, 8);
    Post(3, 10);
    // Due times 4, 8 and 10 come back as the gaps 4, 8 - 4 = 4 and 10 - 8 = 2.
    EXPECT_EQ(Drain(), (Events { { 1, 4 }, { 2, 4 }, { 3, 2 } }));

    Post(1, 4);
    Post(2, 8);
    Post(3, 3);
    // Event 3 goes in at the front, so event 1 must give up the 3 ticks now counted before it (4 -
    // 3 = 1). Event 2 keeps its gap of 4, as its predecessor has not changed.
    EXPECT_EQ(Drain(), (Events { { 3, 3 }, { 1, 1 }, { 2, 4 } }));
}

TEST_F(EventQueue, EqualDueTimesKeepTheirPostingOrder) {
    Post(1, 7);
    Post(2, 7);
    Post(3, 7);
    EXPECT_EQ(Drain(), (Events { { 1, 7 }, { 2, 0 }, { 3, 0 } }));
}

TEST_F(EventQueue, TheLargestDeltaFallsDueWithTheLastQueuedEvent) {
    Post(1, AUDIO_EVENT_WITH_LAST);
    // With nothing queued there is no last event to join, and the special delta must come out as
    // 0, not as a huge wait.
    EXPECT_EQ(Drain(), (Events { { 1, 0 } }));
    Post(1, 30);
    Post(2, AUDIO_EVENT_WITH_LAST);
    EXPECT_EQ(Drain(), (Events { { 1, 30 }, { 2, 0 } }));
}

TEST_F(EventQueue, AnEmptyQueueAnswersTypeMinusOneAndZero) {
    // The payload starts with type 5, so the check below proves that the call overwrites it.
    AudioEventPayload payload = Payload(5);
    EXPECT_EQ(audio_evtq_next(&mQueue, &payload), 0);
    EXPECT_EQ(payload.type, AUDIO_EVENT_NONE);
}

TEST_F(EventQueue, APostWithNoFreeNodeIsDroppedAndTakenNodesComeBack) {
    for (int16_t type = 1; type <= 5; type++) {
        Post(type, type);
    }
    // The fifth post finds the four nodes in use and is lost without a sign to the caller. The
    // second round fits again because taking an event frees its node.
    EXPECT_EQ(Drain().size(), 4u);
    for (int16_t type = 1; type <= 4; type++) {
        Post(type, 1);
    }
    EXPECT_EQ(Drain().size(), 4u);
}

TEST_F(EventQueue, FlushingATypeHandsItsDeltasToTheEventsAfterIt) {
    Post(7, 5);
    Post(7, 12);
    Post(2, 13);
    // The stored gaps are 5, 7 and 1. Removing the first two must add their 12 ticks to the last,
    // or event 2 would fall due after 1 tick instead of 13.
    audio_evtq_flush_type(&mQueue, 7);
    EXPECT_EQ(Drain(), (Events { { 2, 13 } }));
}

TEST_F(EventQueue, FlushingATargetTakesOnlyItsEventsOfTheMaskedTypes) {
    int voiceA = 0;
    int voiceB = 0;
    Post(64, 3, &voiceA);
    Post(64, 4, &voiceB);
    Post(5, 5, &voiceA);
    Post(64, 6, &voiceA);
    // The mask is matched against type bits: 5 & 64 is 0, so voice A's event of type 5 stays. The
    // gaps are 3, 1, 1, 1; B's event takes over the leading 3 and is due at 4 again.
    audio_evtq_flush_target(&mQueue, &voiceA, 64);
    EXPECT_EQ(Drain(), (Events { { 64, 4 }, { 5, 1 } }));
    Post(64, 3, &voiceA);
    Post(5, 5, &voiceA);
    Post(2, 6, &voiceB);
    // With every type bit set, the target alone decides, and B's event is left with its full 6
    // ticks.
    audio_evtq_flush_target(&mQueue, &voiceA, 0xFFFF);
    EXPECT_EQ(Drain(), (Events { { 2, 6 } }));
}

TEST(AudioHeap, HandsOutSixteenByteMultiplesUntilItsLengthIsUsed) {
    alignas(16) std::array<uint8_t, 64> block {};
    AudioHeap heap {};
    EXPECT_EQ(audio_heap_init(&heap, block.data(), 64), 0);
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(audio_heap_alloc(&heap, 1, 16), block.data() + 16 * i);
    }
    EXPECT_EQ(audio_heap_alloc(&heap, 1, 16), nullptr);

    audio_heap_init(&heap, block.data(), 64);
    // Initialising again starts from the base. 17 bytes take up 32, so the next block begins at
    // 32; count times size is rounded, not the size alone, which is why 2 * 8 needs just 16.
    EXPECT_EQ(audio_heap_alloc(&heap, 1, 17), block.data());
    EXPECT_EQ(audio_heap_alloc(&heap, 1, 1), block.data() + 32);
    EXPECT_EQ(audio_heap_alloc(&heap, 2, 8), block.data() + 48);
    // The heap is full here, yet a request for no bytes still succeeds and gives the end address.
    // A negative count and a product too large for 32 bits are refused with null.
    EXPECT_EQ(audio_heap_alloc(&heap, 0, 8), block.data() + 64);
    EXPECT_EQ(audio_heap_alloc(&heap, -1, 8), nullptr);
    EXPECT_EQ(audio_heap_alloc(&heap, 0x7FFFFFFF, 0x7FFFFFFF), nullptr);
}

TEST(AudioHeap, AnUnalignedBufferLosesTheBytesBeforeItsFirstAlignedAddress) {
    alignas(16) std::array<uint8_t, 80> block {};
    AudioHeap heap {};
    // The result 3 is how far the address lies past a 16-byte boundary. The base moves up 13 bytes
    // to offset 16, which leaves 64 - 13 = 51 bytes: 48 fit, then 3 are too few.
    EXPECT_EQ(audio_heap_init(&heap, block.data() + 3, 64), 3);
    EXPECT_EQ(heap.base, block.data() + 16);
    EXPECT_EQ(audio_heap_alloc(&heap, 3, 16), block.data() + 16);
    // Only 51 bytes of the 64 lie behind the aligned base: nothing past the buffer.
    EXPECT_EQ(audio_heap_alloc(&heap, 1, 16), nullptr);
}

TEST(AudioList, LinksAfterANodeAndUnlinksLeavingTheNodesOwnLinks) {
    AudioListNode head {};
    AudioListNode a {};
    AudioListNode b {};
    audio_list_link(&a, &head);
    // Linking goes directly behind the given node, so the later b lands between head and a.
    audio_list_link(&b, &head);
    EXPECT_EQ(head.next, &b);
    EXPECT_EQ(b.next, &a);
    EXPECT_EQ(a.prev, &b);
    audio_list_unlink(&b);
    EXPECT_EQ(head.next, &a);
    EXPECT_EQ(a.prev, &head);
    // A loop that unlinks the node it stands on can still step on through next.
    EXPECT_EQ(b.next, &a);
}

TEST(AudioCopy, CopiesAscendingAndNothingForNoBytes) {
    std::array<uint8_t, 6> bytes = { 1, 2, 3, 4, 5, 6 };
    // Source and target overlap by design. Copying upwards one byte at a time spreads the first 1
    // over the next four places, where memmove would give 1, 1, 2, 3, 4, 6.
    audio_copy_bytes(bytes.data(), bytes.data() + 1, 4);
    EXPECT_EQ(bytes, (std::array<uint8_t, 6> { 1, 1, 1, 1, 1, 6 }));
    audio_copy_bytes(bytes.data() + 5, bytes.data(), 0);
    audio_copy_bytes(bytes.data() + 5, bytes.data(), -3);
    EXPECT_EQ(bytes[0], 1);
}

TEST(AudioCents, OctavesAreCloseToTwoAndAHalfAndZeroIsExactlyOne) {
    EXPECT_EQ(audio_cents_to_ratio(0), 1.0f);
    // An exact 2.0 would fail this tolerance: the octave is off by about 0.00006, and that small
    // error is part of the expected result.
    EXPECT_NEAR(audio_cents_to_ratio(1200), 2.00006, 1e-5);
    EXPECT_NEAR(audio_cents_to_ratio(-1200), 0.500007, 1e-6);
    EXPECT_NEAR(audio_cents_to_ratio(100), 1.0594631, 2e-5);
}

TEST(SynthLowPass, GainAndCoefficientsFollowFromTheCutoff) {
    SynthLowPass filter {};
    filter.cutoff = 9472;
    synth_lowpass_init(&filter);
    // Half the cutoff, 9472 / 2 = 4736, is the feedback share of 16384, and the gain is the rest,
    // 11648.
    EXPECT_EQ(filter.gain, 0x4000 - 4736);
    EXPECT_EQ(filter.first, 1);
    for (int n = 0; n < 8; n++) {
        EXPECT_EQ(filter.coefficients[n], 0);
    }
    EXPECT_EQ(filter.coefficients[8], 4736);
    const double b = 4736 / 16384.0;
    // Entries 8 to 15 hold rising powers of b = 0.289 in units of 1/16384. The square gives 1369;
    // the eighth power gives about 0.8, which the cast cuts to 0.
    EXPECT_EQ(filter.coefficients[9], static_cast<int16_t>(b * b * 16384));
    EXPECT_EQ(filter.coefficients[15], static_cast<int16_t>(b * b * b * b * b * b * b * b * 16384));
}

class SeqPlayerPosters : public testing::Test {
  protected:
    void SetUp() override {
        audio_evtq_init(&mPlayer.queue, mNodes.data(), static_cast<int32_t>(mNodes.size()));
        mPlayer.channels = mChannels.data();
        mPlayer.channelCount = static_cast<int32_t>(mChannels.size());
    }

    SeqPlayerEvent Next() {
        SeqPlayerEvent event {};
        // Posters use delta 0, so events come out in call order. An empty queue answers 0 as well,
        // so a missing event shows in the caller's type check, not here.
        EXPECT_EQ(audio_evtq_next(&mPlayer.queue, &event.payload), 0);
        return event;
    }

    std::array<AudioEvent, 8> mNodes {};
    std::array<SeqChannelState, 16> mChannels {};
    SeqPlayer mPlayer {};
};

TEST_F(SeqPlayerPosters, ChannelRequestsAreControllerMessages) {
    seqplayer_post_channel_on(&mPlayer, 5);
    seqplayer_post_channel_off(&mPlayer, 6);
    seqplayer_post_channel_volume(&mPlayer, 3, 90);
    struct Expected {
        uint8_t status;
        uint8_t controller;
        uint8_t value;
    };
    // On and off carry the channel in the value byte and leave the status at 0xB0. Volume puts the
    // channel in the low four bits of the status instead: 0xB0 + 3 = 0xB3.
    for (const Expected& expected :
         { Expected { 0xB0, 127, 5 }, Expected { 0xB0, 126, 6 }, Expected { 0xB3, 125, 90 } }) {
        const SeqPlayerEvent event = Next();
        EXPECT_EQ(event.type, SEQP_EVENT_MIDI);
        EXPECT_EQ(event.midi.delta, 0);
        EXPECT_EQ(event.midi.status, expected.status);
        EXPECT_EQ(event.midi.data1, expected.controller);
        EXPECT_EQ(event.midi.data2, expected.value);
    }
}

TEST_F(SeqPlayerPosters, TempoVolumeObjectsAndPlainRequestsCarryTheirValues) {
    // Plain ints stand in for the sequence and bank, as the test compares nothing but their
    // addresses.
    int sequence = 0;
    int bank = 0;
    seqplayer_post_tempo(&mPlayer, 0x07A120);
    seqplayer_post_volume(&mPlayer, 12345);
    seqplayer_post_sequence(&mPlayer, reinterpret_cast<CompactSeq*>(&sequence));
    seqplayer_post_bank(&mPlayer, reinterpret_cast<SoundBank*>(&bank));
    seqplayer_post_play(&mPlayer);
    seqplayer_post_stop(&mPlayer);
    seqplayer_post_float_params(&mPlayer, 0.5f, 2.0f);

    SeqPlayerEvent event = Next();
    EXPECT_EQ(event.type, SEQP_EVENT_META);
    EXPECT_EQ(event.midi.status, 0xFF);
    EXPECT_EQ(event.midi.data1, 0x51);
    // The 24-bit tempo is split with its highest byte first, as in a MIDI set-tempo event (0xFF
    // 0x51).
    EXPECT_EQ(event.midi.tempo[0], 0x07);
    EXPECT_EQ(event.midi.tempo[1], 0xA1);
    EXPECT_EQ(event.midi.tempo[2], 0x20);
    event = Next();
    EXPECT_EQ(event.type, SEQP_EVENT_VOLUME);
    EXPECT_EQ(event.volume.volume, 12345);
    event = Next();
    EXPECT_EQ(event.type, SEQP_EVENT_SEQUENCE);
    EXPECT_EQ(audio_event_target(&event.payload), &sequence);
    event = Next();
    EXPECT_EQ(event.type, SEQP_EVENT_BANK);
    EXPECT_EQ(audio_event_target(&event.payload), &bank);
    EXPECT_EQ(Next().type, SEQP_EVENT_PLAY);
    EXPECT_EQ(Next().type, SEQP_EVENT_STOP_REQUEST);
    event = Next();
    EXPECT_EQ(event.type, SEQP_EVENT_FLOATS);
    EXPECT_EQ(event.floats.a, 0.5f);
    EXPECT_EQ(event.floats.b, 2.0f);
}

TEST_F(SeqPlayerPosters, TheChannelVolumeIsReadFromItsStateAndZeroBeyondTheChannels) {
    mChannels[4].volume = 99;
    EXPECT_EQ(seqplayer_get_channel_volume(&mPlayer, 4), 99);
    // Sixteen channels make 15 the last valid index, so 16 must be caught before the array is
    // read.
    EXPECT_EQ(seqplayer_get_channel_volume(&mPlayer, 16), 0);
}

} // namespace

}  // namespace event_queue_test
