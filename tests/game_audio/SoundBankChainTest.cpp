// The whole road of a sound bank: a console bank in a ROM, extracted by the
// extractor's writers into an archive, built by the port's bank builder from that
// archive, and rendered by the sound player and the sequence player. A looping sample
// re-encoded by the extractor's modding import plays round its loop without a click.
#include "Audio/AudioSoundFont.h"
#include "AudioScene.h"
#include "SequenceBytes.h"
#include "core1/audiolib/seqplayer.h"
#include "core1/audiolib/sndplayer.h"
#include "corran/resource/ResourceManager.h"
#include "corran/utils/DmaRegion.h"
#include "factories/qz64/AdpcmCodec.h"
#include "kindrel_sounds/AudioFiles.h"
#include "kindrel_sounds/SoundBankRun.h"
#include "port/Engine.h"
#include "support/ContextFixture.h"

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <cmath>
#include <fstream>

namespace sound_bank_chain_test {

namespace {

constexpr int32_t kFrame = 736;
constexpr double kAmplitude = 12000;
constexpr uint32_t kLoopEndless = 0xFFFFFFFF;

// The ADPCM frames and book of a sine of period 32.
QZ64::AdpcmEncoding EncodedSine(int32_t samples) {
    return QZ64::AdpcmEncode(audiotest::Sine(32, samples, kAmplitude), 1, -1);
}

// Instrument 0, the sound effects: sound 1 a sine of 2048 samples, sound 2 a sine that
// loops for ever. Instrument 1: one sound over every key and velocity. The key maps
// read as chain bytes give sounds 1 and 2 no successor and no delay.
soundtest::SyntheticBank ChainBank() {
    soundtest::BankWriter writer;
    const QZ64::AdpcmEncoding tone = EncodedSine(2048);
    const QZ64::AdpcmEncoding looped = EncodedSine(1024);
    const uint32_t toneBook = writer.Book(tone.order, tone.predictors, tone.book);
    const uint32_t loopBook = writer.Book(looped.order, looped.predictors, looped.book);
    const uint32_t loop = writer.Loop(0, 1024, kLoopEndless, 0);
    const uint32_t decaying = writer.Envelope(1000, 2000000, 10000, 127, 127);
    const uint32_t holding = writer.Envelope(1000, -1, 10000, 127, 127);
    const uint32_t effectKeys = writer.KeyMap({ 0, 0, 0, 0, 60, 0 });
    const uint32_t allKeys = writer.KeyMap({ 0, 127, 0, 127, 60, 0 });
    const uint32_t toneTable = writer.WaveTable(tone.frames, 0, 0, toneBook);
    const uint32_t loopTable = writer.WaveTable(looped.frames, 0, loop, loopBook);
    soundtest::SyntheticBank bank;
    bank.sfxSounds = { writer.Sound(decaying, effectKeys, toneTable, 64, 127, 0),
                       writer.Sound(holding, effectKeys, loopTable, 64, 127, 0) };
    bank.programSounds = { writer.Sound(decaying, allKeys, toneTable, 64, 127, 0) };
    const uint32_t effects = writer.Instrument({ 127, 64, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, 200, bank.sfxSounds);
    const uint32_t program = writer.Instrument({ 127, 64, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, 200, bank.programSounds);
    bank.ctl = writer.Finish({ writer.Bank(0, 0, 22050, { effects, program }) });
    bank.tbl = writer.tbl;
    return bank;
}

class SoundBankChain : public soundtest::SoundBankRunTest {
  protected:
    SoundBankChain() : mHeapBlock(0x20000) {
        audio_heap_init(&mHeap, mHeapBlock.data(), static_cast<int32_t>(mHeapBlock.size()));
    }

    void SetUp() override {
        ASSERT_TRUE(scene.Installed());
        bank = ChainBank();
        Place(0);
        Describe();
    }

    void TearDown() override {
        AudioSoundFont_FreeAll();
        dma_regions_clear();
        mContext.reset();
        SoundBankRunTest::TearDown();
    }

    // The extracted archive opened in a framework context, and the sound-effect bank
    // built from it by name.
    SoundBank* LoadBank() {
        mContext = std::make_unique<qztest::ContextScope>();
        const std::string archive = (dir.Path() / "out" / "test.v2k").string();
        EXPECT_TRUE(mContext->Get()->InitResourceManager({ archive }, {}, 100000, true));
        GameEngine::RegisterResourceFactories(mContext->Get()->GetResourceManager()->GetResourceLoader());
        SoundBankFile* file = port_alBnkfLoad("assets/sfx_bank");
        return file != nullptr ? file->banks[0] : nullptr;
    }

    void StartSoundPlayer() {
        const SoundPlayerConfig config { 8, 256, 24, &mHeap };
        ASSERT_TRUE(sfx_player_init(&config));
    }

    std::vector<int16_t> Render(int64_t samples) { return scene.RenderLeft(samples); }

    audiotest::SynthScene scene { SYNTH_FX_NONE, 24, 0x42000, 256, nullptr, audiotest::RegionFetchFactory };
    AudioHeap mHeap {};

  private:
    std::vector<uint8_t> mHeapBlock;
    std::unique_ptr<qztest::ContextScope> mContext;
};

std::vector<int16_t> Slice(const std::vector<int16_t>& samples, size_t from, size_t count) {
    return std::vector<int16_t>(samples.begin() + static_cast<std::ptrdiff_t>(from),
                                samples.begin() + static_cast<std::ptrdiff_t>(from + count));
}

// A full-volume sine of the fixture's amplitude through the centre pan.
double FullRms() {
    return kAmplitude / std::sqrt(2.0) * gPanTable[64] / 32767.0;
}

TEST_F(SoundBankChain, AnExtractedSoundEffectPlaysThroughTheSoundPlayer) {
    Run(QZ64::ExportType::Binary, false);
    SoundBank* effects = LoadBank();
    ASSERT_NE(effects, nullptr) << log.Text();
    ASSERT_EQ(effects->instrumentCount, 2);
    StartSoundPlayer();
    SoundHandle handle {};
    ASSERT_NE(sfx_player_start(effects, 1, &handle), nullptr);
    // The sound starts at the player's first run, 726 samples in, and lasts 2048.
    const std::vector<int16_t> out = Render(4096);
    const std::vector<int16_t> steady = Slice(out, 1024, 1024);
    EXPECT_NEAR(audiotest::PeakFrequency(steady, 0.01, 0.1), 1.0 / 32, 0.001);
    EXPECT_NEAR(audiotest::Rms(steady), FullRms(), 0.05 * FullRms());
}

TEST_F(SoundBankChain, AnExtractedInstrumentPlaysASequence) {
    Run(QZ64::ExportType::Binary, false);
    SoundBank* instruments = LoadBank();
    ASSERT_NE(instruments, nullptr) << log.Text();
    SeqPlayer player {};
    const SeqPlayerConfig config { 24, 85, 16, 0, &mHeap, nullptr, nullptr, nullptr };
    ASSERT_TRUE(seqplayer_init(&player, &config));
    // Program 1, then key 72 (an octave above the key base) for 96 ticks.
    audiotest::SequenceBuilder builder;
    builder.Track(
        0, { 0x00, 0xFF, 0x51, 0x07, 0xA1, 0x20, 0x00, 0xC0, 0x01, 0x00, 0x90, 72, 127, 0x60, 0x60, 0xFF, 0x2F });
    CompactSeq sequence {};
    ASSERT_TRUE(cseq_init(&sequence, builder.Data().data(), static_cast<uint32_t>(builder.Data().size())));
    seqplayer_post_bank(&player, instruments);
    seqplayer_post_sequence(&player, &sequence);
    seqplayer_post_play(&player);
    // An octave up, the 2048 samples last 1024.
    const std::vector<int16_t> out = Render(4096);
    const std::vector<int16_t> steady = Slice(out, 256, 512);
    EXPECT_NEAR(audiotest::PeakFrequency(steady, 0.01, 0.1), 1.0 / 16, 0.001);
    EXPECT_GT(audiotest::Rms(steady), 0.3 * FullRms());
}

TEST_F(SoundBankChain, AReEncodedLoopingSamplePlaysRoundItsLoopWithoutAClick) {
    Run(QZ64::ExportType::Modding, false);
    // Sound 2 takes a new sample: 1024 samples of the sine, looping over 24 of its
    // periods from sample 200, a loop start inside a frame.
    const std::string soundFile = "out/modding/assets/sfx/0A1_UNNAMED.yaml";
    YAML::Node sound = YAML::LoadFile(soundFile);
    sound["Sample"] = "tone.wav";
    sound["Loop"]["Start"] = 200;
    sound["Loop"]["End"] = 968;
    sound["Loop"]["Count"] = -1;
    std::ofstream(soundFile) << YAML::Dump(sound);
    std::vector<float> tone;
    for (const int16_t sample : audiotest::Sine(32, 1024, kAmplitude)) {
        tone.push_back(static_cast<float>(sample) / 32768.0f);
    }
    ASSERT_TRUE(soundtest::WriteMonoWave("out/modding/assets/sfx/tone.wav", 22050, tone));
    Run(QZ64::ExportType::Binary, true);
    ASSERT_TRUE(log.Contains("Soundfont: encoded sfx/0A1_UNNAMED from tone.wav -- 1024 samples")) << log.Text();

    SoundBank* effects = LoadBank();
    ASSERT_NE(effects, nullptr) << log.Text();
    const BankWaveTable* table = effects->instruments[0]->sounds[1]->wavetable;
    ASSERT_NE(table->loop, nullptr);
    EXPECT_EQ(table->loop->start, 200u);
    EXPECT_EQ(effects->instruments[0]->sounds[1]->envelope->decayTime, -1);
    StartSoundPlayer();
    SoundHandle handle {};
    ASSERT_NE(sfx_player_start(effects, 2, &handle), nullptr);
    // The loop comes round every 768 samples: a clean loop keeps the sine's period
    // across each of them.
    const std::vector<int16_t> out = Render(12000);
    double worst = 0;
    for (size_t i = 3000; i < 12000; i++) {
        worst = std::max(worst, std::abs(static_cast<double>(out[i]) - out[i - 32]));
    }
    EXPECT_LT(worst, 0.05 * kAmplitude);
    EXPECT_NEAR(audiotest::Rms(Slice(out, 3000, 9000)), FullRms(), 0.05 * FullRms());
}

} // namespace

}  // namespace sound_bank_chain_test
