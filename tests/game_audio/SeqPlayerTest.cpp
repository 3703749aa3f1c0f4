// The sequence player over sequences written here and a bank of encoded sine waves,
// rendered through the synthesizer: note timing, note ends, tempo, pitch bend, the
// sustain pedal, voice limits and stopping.
#include "core1/audiolib/seqplayer.h"
#include "AudioScene.h"
#include "PlayerBank.h"
#include "SequenceBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace seq_player_test {

namespace {

using namespace audiotest;

constexpr int32_t kFrame = 736;
constexpr double kRate = 22003.0;
// 500,000 microseconds a quarter note over 96 ticks.
constexpr int64_t kUsecPerTick = 5208;
constexpr int32_t kReleaseUsec = 20000;

Bytes VarLen(uint32_t value) {
    Bytes bytes { static_cast<uint8_t>(value & 0x7F) };
    for (value >>= 7; value != 0; value >>= 7) {
        bytes.insert(bytes.begin(), static_cast<uint8_t>(0x80 | (value & 0x7F)));
    }
    return bytes;
}

const Bytes kTempo500000 = { 0x00, 0xFF, 0x51, 0x07, 0xA1, 0x20 };

Bytes NoteOn(uint32_t delta, uint8_t key, uint8_t velocity, uint32_t duration, uint8_t channel = 0) {
    return Join({ VarLen(delta), { static_cast<uint8_t>(0x90 | channel), key, velocity }, VarLen(duration) });
}

Bytes Message(uint32_t delta, Bytes message) {
    return Join({ VarLen(delta), message });
}

Bytes TrackEnd(uint32_t delta) {
    return Join({ VarLen(delta), { 0xFF, 0x2F } });
}

// The sample where an event due after usec is heard: the client runs at its due
// sample on a 16-sample base, and a voice update applies at the nearest block start.
int64_t HeardAt(int64_t usec) {
    const auto due = static_cast<int64_t>(static_cast<double>(usec) * kRate / 1e6 + 0.5) & ~int64_t { 15 };
    return (due + SYNTH_BLOCK_SAMPLES / 2) / SYNTH_BLOCK_SAMPLES * SYNTH_BLOCK_SAMPLES;
}

int64_t SampleOf(int64_t usec) {
    return static_cast<int64_t>(static_cast<double>(usec) * kRate / 1e6);
}

class SeqPlayerTest : public testing::Test {
  protected:
    SeqPlayerTest() : mHeapBlock(0x20000) {
        audio_heap_init(&mHeap, mHeapBlock.data(), static_cast<int32_t>(mHeapBlock.size()));
    }

    void SetUp() override {
        ASSERT_TRUE(scene.Installed());
        const SeqPlayerConfig config { 24, 85, 16, 0, &mHeap, nullptr, nullptr, nullptr };
        ASSERT_TRUE(seqplayer_init(&player, &config));
    }

    // A sine of period 32 samples looping for ever; key 60 plays it unchanged.
    SoundInstrument& Instrument(uint8_t keyMin = 0, uint8_t keyMax = 127) {
        SoundRecipe recipe;
        recipe.keyMap = { 0, 127, keyMin, keyMax, 60, 0 };
        recipe.envelope = { 1000, 10'000'000, kReleaseUsec, 127, 127 };
        recipe.wave = &mWave->table;
        return bank.Instrument({ recipe });
    }

    void Start(const Bytes& track) {
        SequenceBuilder builder;
        builder.Track(0, track);
        mSequence = builder.Data();
        ASSERT_TRUE(cseq_init(&mSeq, mSequence.data(), static_cast<uint32_t>(mSequence.size())));
        seqplayer_post_bank(&player, bank.Bank());
        seqplayer_post_sequence(&player, &mSeq);
        seqplayer_post_play(&player);
    }

    std::vector<int16_t> Render(int64_t samples) { return scene.RenderLeft(samples); }

    int32_t ActiveVoices() const {
        int32_t count = 0;
        for (const SeqVoiceState* voice = player.activeHead; voice != nullptr; voice = voice->next) {
            count++;
        }
        return count;
    }

    SynthScene scene;
    PlayerBank bank;
    SeqPlayer player {};

  private:
    std::vector<uint8_t> mHeapBlock;
    AudioHeap mHeap {};
    std::unique_ptr<Wave> mWave = EncodeWave(Sine(32, 1024, 16000), 0, 1024, -1);
    Bytes mSequence;
    CompactSeq mSeq {};
};

// The first sample at or after `from` louder than threshold; -1 for none.
int64_t FirstLoud(const std::vector<int16_t>& samples, int64_t from, int32_t threshold = 50) {
    for (auto i = static_cast<size_t>(from); i < samples.size(); i++) {
        if (std::abs(samples[i]) > threshold) {
            return static_cast<int64_t>(i);
        }
    }
    return -1;
}

double RmsOf(const std::vector<int16_t>& samples, int64_t from, int64_t to) {
    return Rms(std::vector<int16_t>(samples.begin() + from, samples.begin() + to));
}

// The first sample after a release heard at `heard` has faded out (with a block to spare).
int64_t SilentAfter(int64_t heard) {
    return heard + SampleOf(kReleaseUsec) + 2 * SYNTH_BLOCK_SAMPLES;
}

// The sound was loud just before the release heard at `heard`, and is silent for
// `silence` samples once the release is over.
void ExpectEndAt(const std::vector<int16_t>& out, int64_t heard, int64_t silence = 2000) {
    EXPECT_GT(RmsOf(out, heard - 400, heard - 200), 5000.0);
    EXPECT_EQ(RmsOf(out, SilentAfter(heard), SilentAfter(heard) + silence), 0.0);
}

TEST_F(SeqPlayerTest, NotesStartAtTheirPredictedSamplesAndEndAfterTheirDuration) {
    Instrument();
    // Ticks whose samples lie well inside a block's rounding range.
    const std::vector<int64_t> ticks = { 48, 432, 864, 1320 };
    Bytes track = kTempo500000;
    int64_t previous = 0;
    for (int64_t tick : ticks) {
        track = Join({ track, NoteOn(static_cast<uint32_t>(tick - previous), 60, 100, 48) });
        previous = tick;
    }
    Start(Join({ track, TrackEnd(96) }));
    const std::vector<int16_t> out = Render(SampleOf(1500 * kUsecPerTick));

    int64_t searchFrom = 0;
    for (int64_t tick : ticks) {
        const int64_t predicted = HeardAt(tick * kUsecPerTick);
        const int64_t onset = FirstLoud(out, searchFrom);
        EXPECT_NEAR(onset, predicted, 16) << "tick " << tick;
        // Sounding until its 48 ticks are over, silent once the release has ended.
        SCOPED_TRACE(testing::Message() << "tick " << tick);
        const int64_t noteOff = HeardAt((tick + 48) * kUsecPerTick);
        ExpectEndAt(out, noteOff);
        searchFrom = SilentAfter(noteOff);
    }
    EXPECT_EQ(player.state, SEQP_STOPPED);
    EXPECT_EQ(ActiveVoices(), 0);
}

TEST_F(SeqPlayerTest, NotesEndOnTimeWhenThePlayersClockWraps) {
    Instrument();
    // 36 minutes into the game the 32-bit microsecond clock passes its largest value.
    player.currentTime = INT32_MAX - 100000;
    Start(Join({ kTempo500000, NoteOn(0, 60, 100, 48), TrackEnd(200) }));
    const std::vector<int16_t> out = Render(SampleOf(100 * kUsecPerTick));
    ExpectEndAt(out, HeardAt(48 * kUsecPerTick));
    EXPECT_EQ(ActiveVoices(), 0);
}

TEST_F(SeqPlayerTest, APitchBendOfPlus8191OverARangeOf200CentsRaisesBy199Cents) {
    Instrument();
    Start(Join({ kTempo500000, NoteOn(0, 60, 100, 960), Message(192, { 0xE0, 0x7F, 0x7F }), TrackEnd(960) }));
    const std::vector<int16_t> out = Render(SampleOf(400 * kUsecPerTick));
    EXPECT_EQ(player.channels[0].pitchBend, audio_cents_to_ratio(199));
    const int64_t bend = HeardAt(192 * kUsecPerTick);
    const auto window = [&](int64_t from) {
        return std::vector<int16_t>(out.begin() + from, out.begin() + from + 8192);
    };
    const double before = PeakFrequency(window(bend - 9000), 0.02, 0.05);
    const double after = PeakFrequency(window(bend + 800), 0.02, 0.05);
    EXPECT_NEAR(before, 1.0 / 32, 0.0002);
    EXPECT_NEAR(after / before, std::pow(2.0, 199.0 / 1200), 0.003);
}

TEST_F(SeqPlayerTest, TheSustainPedalHoldsNotesUntilItIsReleased) {
    Instrument();
    Start(Join({ kTempo500000, Message(0, { 0xB0, 64, 127 }), NoteOn(0, 60, 100, 24), NoteOn(0, 64, 100, 24),
                 Message(192, { 0xB0, 64, 0 }), TrackEnd(192) }));
    const std::vector<int16_t> out = Render(SampleOf(320 * kUsecPerTick));
    // Both notes' 24 ticks are long over; the pedal keeps them until tick 192.
    const int64_t pedalUp = HeardAt(192 * kUsecPerTick);
    EXPECT_GT(RmsOf(out, pedalUp - 2000, pedalUp - 400), 5000.0);
    ExpectEndAt(out, pedalUp);
}

TEST_F(SeqPlayerTest, ATempoChangeMovesAHeldNotesPendingNoteOff) {
    Instrument();
    // A note of 96 ticks; halfway through, the tempo doubles.
    Start(Join({ kTempo500000, NoteOn(0, 60, 100, 96), Message(48, { 0xFF, 0x51, 0x03, 0xD0, 0x90 }), TrackEnd(200) }));
    const std::vector<int16_t> out = Render(SampleOf(200 * kUsecPerTick));
    EXPECT_EQ(player.usecPerTick, 2604);
    // Its last 48 ticks take 48 x 2604 microseconds instead of 48 x 5208.
    const int64_t noteOff = HeardAt(48 * kUsecPerTick + 48 * 2604);
    ExpectEndAt(out, noteOff, HeardAt(96 * kUsecPerTick) - SilentAfter(noteOff));
}

TEST_F(SeqPlayerTest, AVelocityOfZeroEndsTheNoteLikeANoteOff) {
    Instrument();
    Start(Join({ kTempo500000, NoteOn(0, 60, 100, 0), Message(48, { 0x90, 60, 0 }), TrackEnd(200) }));
    const std::vector<int16_t> out = Render(SampleOf(150 * kUsecPerTick));
    ExpectEndAt(out, HeardAt(48 * kUsecPerTick));
    EXPECT_EQ(ActiveVoices(), 0);
}

TEST_F(SeqPlayerTest, ANoteOutsideEveryKeyMapTakesNoVoice) {
    Instrument(48, 72);
    Start(Join({ kTempo500000, NoteOn(0, 100, 100, 96), TrackEnd(500) }));
    const std::vector<int16_t> out = Render(SampleOf(48 * kUsecPerTick));
    EXPECT_EQ(ActiveVoices(), 0);
    EXPECT_EQ(Rms(out), 0.0);
}

TEST_F(SeqPlayerTest, WithAll24VoicesMappedAFurtherNoteIsIgnored) {
    Instrument();
    Bytes track = kTempo500000;
    for (uint8_t key = 40; key < 65; key++) {
        track = Join({ track, NoteOn(0, key, 100, 960) });
    }
    Start(Join({ track, TrackEnd(960) }));
    Render(SampleOf(48 * kUsecPerTick));
    EXPECT_EQ(ActiveVoices(), 24);
    for (const SeqVoiceState* voice = player.activeHead; voice != nullptr; voice = voice->next) {
        EXPECT_NE(voice->key, 64);
    }
}

TEST_F(SeqPlayerTest, AStopRequestReleasesTheVoicesAndStopsThePlayer) {
    Instrument();
    Start(Join({ kTempo500000, NoteOn(0, 60, 100, 960), NoteOn(0, 67, 100, 960), TrackEnd(960) }));
    Render(SampleOf(48 * kUsecPerTick));
    ASSERT_EQ(ActiveVoices(), 2);
    ASSERT_EQ(player.state, SEQP_PLAYING);
    seqplayer_post_stop(&player);
    Render(SampleOf(20000));
    EXPECT_EQ(player.state, SEQP_STOPPING);
    // Released over 50,000 microseconds and freed 32,000 after.
    Render(SampleOf(100000));
    EXPECT_EQ(player.state, SEQP_STOPPED);
    EXPECT_EQ(ActiveVoices(), 0);
    EXPECT_EQ(Rms(Render(4 * kFrame)), 0.0);
}

TEST_F(SeqPlayerTest, AChannelSwitchedOffReleasesItsVoicesAndTakesNoNewNotes) {
    Instrument();
    Start(Join({ kTempo500000, NoteOn(0, 60, 100, 960), Message(48, { 0xB0, 126, 0 }), NoteOn(0, 62, 100, 960),
                 TrackEnd(960) }));
    const std::vector<int16_t> out = Render(SampleOf(150 * kUsecPerTick));
    EXPECT_EQ(player.channelMask, 0xFFFE);
    EXPECT_EQ(ActiveVoices(), 0);
    const int64_t off = HeardAt(48 * kUsecPerTick);
    EXPECT_EQ(RmsOf(out, SilentAfter(off), SilentAfter(off) + 4000), 0.0);
}

// Oscillators that count their calls; the vibrato doubles the pitch from its first step.
struct OscillatorCounts {
    int32_t starts = 0;
    int32_t steps = 0;
    int32_t stops = 0;
};
OscillatorCounts gOscillators;
int32_t OscillatorStart(void** oscillator, float* value, uint8_t type, uint8_t, uint8_t, uint8_t) {
    gOscillators.starts++;
    *oscillator = reinterpret_cast<void*>(uintptr_t { type });
    return 16000;
}
int32_t OscillatorStep(void* oscillator, float* value) {
    gOscillators.steps++;
    *value = reinterpret_cast<uintptr_t>(oscillator) == 128 ? 2.0f : 127.0f;
    return 16000;
}
void OscillatorStop(void*) {
    gOscillators.stops++;
}

TEST_F(SeqPlayerTest, VibratoAndTremoloStepWhileTheNoteSoundsAndStopWithIt) {
    SeqPlayer withOscillators {};
    std::vector<uint8_t> heapBlock(0x10000);
    AudioHeap heap {};
    audio_heap_init(&heap, heapBlock.data(), static_cast<int32_t>(heapBlock.size()));
    const SeqPlayerConfig config { 24, 85, 16, 0, &heap, OscillatorStart, OscillatorStep, OscillatorStop };
    ASSERT_TRUE(seqplayer_init(&withOscillators, &config));
    SoundInstrument& instrument = Instrument();
    instrument.tremoloType = 1;
    instrument.vibratoType = 128;
    gOscillators = {};
    SequenceBuilder builder;
    builder.Track(0, Join({ kTempo500000, NoteOn(0, 60, 100, 48), TrackEnd(200) }));
    CompactSeq seq {};
    ASSERT_TRUE(cseq_init(&seq, builder.Data().data(), static_cast<uint32_t>(builder.Data().size())));
    seqplayer_post_bank(&withOscillators, bank.Bank());
    seqplayer_post_sequence(&withOscillators, &seq);
    seqplayer_post_play(&withOscillators);
    const std::vector<int16_t> out = Render(SampleOf(100 * kUsecPerTick));
    EXPECT_EQ(gOscillators.starts, 2);
    EXPECT_EQ(gOscillators.stops, 2);
    // Two oscillators stepping every 16 ms over the note's 250 ms and its release.
    EXPECT_GE(gOscillators.steps, 2 * 15);
    const int64_t onset = HeardAt(0);
    EXPECT_NEAR(PeakFrequency(std::vector<int16_t>(out.begin() + onset + 2000, out.begin() + onset + 4048), 0.02, 0.08),
                1.0 / 16, 0.001);
    EXPECT_EQ(withOscillators.activeHead, nullptr);
}

} // namespace

}  // namespace seq_player_test
