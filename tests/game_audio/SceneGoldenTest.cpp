// A scripted scene through the whole audio road, frame by frame: banks built from an
// archive by the port's bank builder, a music track started through the music slots and
// faded, two sound effects (one looping, pitched and stopped), the audio manager's
// frames as the host receives them. The first 90 submitted frames are held against
// their recorded hashes, so any change to what the game makes of a scene shows.
#include "AudioRoad.h"
#include "SequenceBytes.h"
#include "core1/audiolib/sndplayer.h"
#include "core1/audiomgr.h"
#include "core1/music.h"
#include "core1/musicplayer.h"
#include "corran/utils/DmaRegion.h"
#include "support/ContextFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace scene_golden_test {

namespace {

using namespace audiotest;

constexpr int32_t kTrack = 12;
constexpr size_t kFrames = 90;
constexpr size_t kFramesPerGroup = 10;

struct GroupGolden {
    int64_t energy;
    uint32_t hash;
};

class SceneGolden : public qztest::ContextTest {
  protected:
    void SetUp() override {
        mRoad = std::make_unique<AudioRoad>(
            mContext.Get(), kArchive,
            std::vector<qztest::ZipEntry> {
                { "assets/instrument_bank", BankResource({ "assets/music/lead" }) },
                { "assets/sfx_bank", BankResource({ "assets/sfx/ping", "assets/sfx/hum" }) },
                { "assets/music/lead", SoundResource(Tone(50, 4000, 9000, 0.3), { 20000, 400000, 60000, 127, 70 },
                                                     { 0, 127, 0, 127, 60, 0 }, false) },
                { "assets/sfx/ping", SoundResource(Tone(20, 3000, 14000, 0.0), { 1000, 300000, 40000, 127, 0 },
                                                   { 0, 0, 0, 0, 60, 0 }, false) },
                { "assets/sfx/hum", SoundResource(Tone(64, 1024, 8000, 0.5), { 80000, -1, 120000, 127, 127 },
                                                  { 0, 0, 0, 0, 60, 0 }, true) } },
            true);
        ASSERT_TRUE(mRoad->Ready());
    }

    void TearDown() override {
        mRoad.reset();
        dma_regions_clear();
    }

    // Game frame f of the script, then the frame's music update and audio tick, until
    // the host has received kFrames frames.
    std::vector<GroupGolden> Run() {
        const Bytes sequence = Melody();
        music_track_sequence_set(kTrack, sequence.data(), static_cast<uint32_t>(sequence.size()));
        SoundHandle ping {};
        SoundHandle hum {};
        for (int32_t frame = 0; AudioRoad::Frames().size() < kFrames && frame < 200; frame++) {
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
        for (size_t first = 0; first + kFramesPerGroup <= AudioRoad::Frames().size(); first += kFramesPerGroup) {
            GroupGolden group { 0, 2166136261u };
            for (size_t frame = first; frame < first + kFramesPerGroup; frame++) {
                for (const int16_t s : AudioRoad::Frames()[frame]) {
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

  private:
    static constexpr const char* kArchive = "audio_scene_golden.v2k";
    std::unique_ptr<AudioRoad> mRoad;
};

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
    ASSERT_EQ(AudioRoad::Frames().size(), kFrames);
    for (const std::vector<int16_t>& frame : AudioRoad::Frames()) {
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

}  // namespace scene_golden_test
