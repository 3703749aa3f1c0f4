// A scripted scene through the whole audio road, frame by frame: banks built from an
// archive by the port's bank builder, a music track started through the music slots and
// faded, two sound effects (one looping, pitched and stopped), the audio manager's
// frames as the host receives them. The first 90 submitted frames are held against
// their recorded hashes, so any change to what the game makes of a scene shows.
#include "Audio/AudioSoundFont.h"
#include "Audio/AudioVolume.h"
#include "SequenceBytes.h"
#include "SoundFontBytes.h"
#include "archive/ResourceHeader.h"
#include "core1/audiolib/sndplayer.h"
#include "core1/audiomgr.h"
#include "core1/music.h"
#include "core1/musicplayer.h"
#include "core2/state/frametime.h"
#include "corran/resource/ResourceManager.h"
#include "corran/utils/DmaRegion.h"
#include "factories/qz64/AdpcmCodec.h"
#include "port/Engine.h"
#include "support/ContextFixture.h"
#include "support/GraphicsResources.h"
#include "support/ZipFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace audiotest;

constexpr int32_t kTrack = 12;
constexpr size_t kFrames = 90;
constexpr size_t kFramesPerGroup = 10;

std::vector<int16_t> Tone(double period, int32_t count, double amplitude, double overtone) {
    std::vector<int16_t> samples(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; i++) {
        const double phase = 2.0 * M_PI * i / period;
        samples[static_cast<size_t>(i)] =
            static_cast<int16_t>(amplitude * (std::sin(phase) + overtone * std::sin(3.0 * phase)));
    }
    return samples;
}

// A sound whose samples loop for ever from the start when loops is set.
std::string SoundResource(const std::vector<int16_t>& samples, EnvelopeBytes envelope, std::vector<uint8_t> keyMap,
                          bool loops) {
    const QZ64::AdpcmEncoding encoded = QZ64::AdpcmEncode(samples, 1, loops ? 0 : -1);
    SoundBytes sound;
    sound.envelope = envelope;
    sound.keyMap = std::move(keyMap);
    sound.book = encoded.book;
    sound.order = encoded.order;
    sound.predictors = encoded.predictors;
    sound.samples = encoded.frames;
    if (loops) {
        sound.loop = LoopBytes { 0, static_cast<uint32_t>(samples.size()), -1, encoded.loopState };
    }
    const Bytes payload = SoundPayload(sound);
    return qztest::GraphicsHeader(static_cast<uint32_t>(QZ64::ResourceType::Sounds), 0) +
           std::string(payload.begin(), payload.end());
}

std::string BankResource(const std::vector<std::string>& sounds) {
    InstrumentBytes instrument;
    instrument.parameters = { 127, 64, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
    instrument.sounds = sounds;
    const Bytes payload = DescriptorBytes({ BankBytes { 22050, 0, 0, { instrument } } });
    return qztest::GraphicsHeader(static_cast<uint32_t>(QZ64::ResourceType::SoundBank), 0) +
           std::string(payload.begin(), payload.end());
}

// Two channels at 120 beats a minute: a rising figure of eighth notes and a bass note
// every half note.
Bytes Melody() {
    Bytes lead = { 0x00, 0xFF, 0x51, 0x07, 0xA1, 0x20, 0x00, 0xC0, 0x00 };
    constexpr uint8_t kKeys[] = { 60, 64, 67, 72, 67, 64 };
    for (int32_t i = 0; i < 24; i++) {
        lead = Join({ lead, { static_cast<uint8_t>(i == 0 ? 0 : 48), 0x90, kKeys[i % 6], 100, 40 } });
    }
    lead = Join({ lead, { 0x30, 0xFF, 0x2F } });
    Bytes bass = { 0x00, 0xC1, 0x00 };
    for (int32_t i = 0; i < 6; i++) {
        bass = Join({ bass, { static_cast<uint8_t>(i == 0 ? 0 : 96), 0x91, 48, 90, 90 } });
    }
    bass = Join({ bass, { 0x60, 0xFF, 0x2F } });
    SequenceBuilder builder;
    builder.Track(0, lead);
    builder.Track(1, bass);
    return builder.Data();
}

struct GroupGolden {
    int64_t energy;
    uint32_t hash;
};

class SceneGolden : public qztest::ContextTest {
  protected:
    void SetUp() override {
        qztest::WriteZip(
            kArchive,
            { { "assets/instrument_bank", BankResource({ "assets/music/lead" }) },
              { "assets/sfx_bank", BankResource({ "assets/sfx/ping", "assets/sfx/hum" }) },
              { "assets/music/lead", SoundResource(Tone(50, 4000, 9000, 0.3), { 20000, 400000, 60000, 127, 70 },
                                                   { 0, 127, 0, 127, 60, 0 }, false) },
              { "assets/sfx/ping", SoundResource(Tone(20, 3000, 14000, 0.0), { 1000, 300000, 40000, 127, 0 },
                                                 { 0, 0, 0, 0, 60, 0 }, false) },
              { "assets/sfx/hum", SoundResource(Tone(64, 1024, 8000, 0.5), { 80000, -1, 120000, 127, 127 },
                                                { 0, 0, 0, 0, 60, 0 }, true) } });
        ASSERT_TRUE(mContext.Get()->InitResourceManager({ kArchive }, {}, 100000, true));
        GameEngine::RegisterResourceFactories(mContext.Get()->GetResourceManager()->GetResourceLoader());
        AudioVolume_Update();
        sCaptured.clear();
        const AudioOutputHooks hooks { NothingQueued, Capture, ReplyAtOnce };
        audio_manager_set_output_hooks(&hooks);
        audio_heap_create();
        audio_manager_init();
        sfx_bank_init();
        music_init_players();
        music_init();
        frametime_set_step(1.0f / 30.0f);
        ASSERT_NE(sfx_bank_get(), nullptr);
        ASSERT_NE(music_instrument_bank_get(), nullptr);
    }

    void TearDown() override {
        music_init();
        synth_uninstall();
        audio_manager_set_output_hooks(nullptr);
        AudioSoundFont_FreeAll();
        dma_regions_clear();
    }

    // Game frame f of the script, then the frame's music update and audio tick, until
    // the host has received kFrames frames.
    std::vector<GroupGolden> Run() {
        const Bytes sequence = Melody();
        music_track_sequence_set(kTrack, sequence.data(), static_cast<uint32_t>(sequence.size()));
        SoundHandle ping {};
        SoundHandle hum {};
        for (int32_t frame = 0; sCaptured.size() < kFrames && frame < 200; frame++) {
            switch (frame) {
                case 0:
                    music_main_track_set(kTrack, 20000);
                    break;
                case 8:
                    sfx_voice_alloc_sfx_bank(0, &ping);
                    break;
                case 30:
                    sfx_voice_alloc_sfx_bank(1, &hum);
                    sfx_voice_set_pitch(hum, 1.5f);
                    break;
                case 50:
                    music_main_fade(6000, 1000);
                    break;
                case 70:
                    sfx_voice_stop(hum);
                    break;
                default:
                    break;
            }
            music_update();
            audio_thread_tick();
        }
        std::vector<GroupGolden> groups;
        for (size_t first = 0; first + kFramesPerGroup <= sCaptured.size(); first += kFramesPerGroup) {
            GroupGolden group { 0, 2166136261u };
            for (size_t frame = first; frame < first + kFramesPerGroup; frame++) {
                for (const int16_t s : sCaptured[frame]) {
                    group.energy += static_cast<int64_t>(s) * s;
                    const auto bits = static_cast<uint16_t>(s);
                    for (const uint8_t byte : { static_cast<uint8_t>(bits & 0xFF), static_cast<uint8_t>(bits >> 8) }) {
                        group.hash = (group.hash ^ byte) * 16777619u;
                    }
                }
            }
            groups.push_back(group);
        }
        return groups;
    }

    static std::vector<std::vector<int16_t>> sCaptured;

  private:
    static constexpr const char* kArchive = "audio_scene_golden.v2k";

    static uint32_t NothingQueued() { return 0; }
    static int32_t Capture(const int16_t* samples, uint32_t byteCount) {
        sCaptured.emplace_back(samples, samples + byteCount / sizeof(int16_t));
        return 0;
    }
    static void ReplyAtOnce(const void*, const void*, MesgQueue* reply, OSMesg message) {
        osSendMesg(reply, message, OS_MESG_NOBLOCK);
    }
};

std::vector<std::vector<int16_t>> SceneGolden::sCaptured;

std::string Printed(const std::vector<GroupGolden>& groups) {
    std::string text;
    for (const GroupGolden& group : groups) {
        char row[64];
        std::snprintf(row, sizeof row, "{ %lld, 0x%08Xu },\n", static_cast<long long>(group.energy), group.hash);
        text += row;
    }
    return text;
}

TEST_F(SceneGolden, TheFirstNinetyFramesOfAScriptedSceneAreExact) {
    // clang-format off
    const std::vector<GroupGolden> expected = {
        { 160894918668, 0x1A8723ADu }, { 171041170101, 0xE11535C4u }, { 32177879390, 0xCDF3F80Bu },
        { 335413578472, 0xBF3BF837u }, { 355231855140, 0x70BB2060u }, { 325344122640, 0xD05CB53Au },
        { 306768297048, 0x55943983u }, { 29291440158, 0xFE38CA3Cu },  { 3575493029, 0x4CFC6C1Au },
    };
    // clang-format on
    const std::vector<GroupGolden> groups = Run();
    ASSERT_EQ(sCaptured.size(), kFrames);
    for (const std::vector<int16_t>& frame : sCaptured) {
        EXPECT_EQ(frame.size(), 2u * AUDIO_FRAME_SAMPLES);
    }
    // Every group after the first holds sound: the golden is of music and effects.
    for (size_t group = 1; group < groups.size(); group++) {
        EXPECT_GT(groups[group].energy, 0) << group;
    }
    ASSERT_EQ(groups.size(), expected.size()) << Printed(groups);
    for (size_t group = 0; group < groups.size(); group++) {
        EXPECT_EQ(groups[group].energy, expected[group].energy) << group << "\n" << Printed(groups);
        EXPECT_EQ(groups[group].hash, expected[group].hash) << group;
    }
}

} // namespace
