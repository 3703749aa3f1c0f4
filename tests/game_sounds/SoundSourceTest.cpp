// Sound sources over their slots: the envelope frame by frame, the wandering volume,
// and how long sources live across map loads.
#include "SoundTest.h"
#include "core1/sfxplayer.h"
#include "core2/state/frametime.h"

namespace soundtest {
namespace sound_source_test {

namespace {

constexpr int32_t kSound = 190;

class SoundSourceTest : public SoundTest {
  protected:
    void SetUp() override {
        SoundTest::SetUp();
        World().loopingSounds = { kSound };
        sfx_sources_init();
        // A step the envelope's times divide into exactly.
        frametime_set_step(1.0f / 32.0f);
    }
    void TearDown() override {
        sfx_sources_free();
        SoundTest::TearDown();
    }

    // One game frame: the sources, then the slots.
    static void Frame() {
        sfx_sources_update();
        sfx_update();
    }
};

TEST_F(SoundSourceTest, ADefaultSourceRisesHoldsFallsAndIsFreedAfterFiveSeconds) {
    const int32_t source = sfx_source_new(kSound);
    ASSERT_NE(source, 0);
    ASSERT_EQ(World().voices.size(), 1u);
    FakeVoice& voice = World().Last();
    // After n frames of 1/32 s: the volume each envelope phase gives.
    struct Case {
        int32_t frames;
        int32_t volume;
    };
    const Case cases[] = { { 16, 15000 }, { 32, 30000 }, { 48, 30000 }, { 64, 30000 }, { 112, 15000 }, { 152, 2500 } };
    int32_t done = 0;
    for (const Case& c : cases) {
        for (; done < c.frames; done++) {
            Frame();
        }
        EXPECT_NEAR(voice.volume, c.volume, 1) << c.frames;
        EXPECT_TRUE(sfx_source_is_active(source)) << c.frames;
        EXPECT_FALSE(voice.stopped) << c.frames;
    }
    for (; done < 159; done++) {
        Frame();
    }
    EXPECT_TRUE(sfx_source_is_active(source));
    Frame();
    EXPECT_FALSE(sfx_source_is_active(source));
    EXPECT_TRUE(voice.stopped);
}

TEST_F(SoundSourceTest, SourcesLiveAsManyMapLoadsAsTheyAreKeptAlive) {
    const int32_t brief = sfx_source_new(kSound);
    const int32_t kept = sfx_source_new(kSound);
    EXPECT_NE(brief, kept);
    sfx_source_keep_alive(kept, 2);
    Frame();
    sfx_sources_expire();
    EXPECT_FALSE(sfx_source_is_active(brief));
    EXPECT_TRUE(sfx_source_is_active(kept));
    sfx_sources_expire();
    // Now releasing: it fades from where it stands.
    EXPECT_TRUE(sfx_source_is_active(kept));
    sfx_sources_expire();
    EXPECT_FALSE(sfx_source_is_active(kept));
}

TEST_F(SoundSourceTest, AReleasingSourceFadesOutAndIsFreedAtSilence) {
    const int32_t source = sfx_source_new(kSound);
    sfx_source_keep_alive(source, 1);
    for (int32_t i = 0; i < 48; i++) {
        Frame();
    }
    sfx_sources_expire();
    FakeVoice& voice = World().Last();
    // 30,000 less 30,000 / 3 s x 1/32 s each frame.
    Frame();
    EXPECT_EQ(voice.volume, 29687);
    for (int32_t i = 0; i < 94; i++) {
        Frame();
    }
    EXPECT_TRUE(sfx_source_is_active(source));
    Frame();
    EXPECT_FALSE(sfx_source_is_active(source));
}

TEST_F(SoundSourceTest, AVolumeOutsideTheRangeAtTheHoldJumpsToItsMiddle) {
    const int32_t source = sfx_source_new(kSound);
    for (int32_t i = 0; i < 31; i++) {
        Frame();
    }
    EXPECT_EQ(World().Last().volume, 29062);
    sfx_source_set_volumes(source, 10000, 20000, 0);
    Frame();
    EXPECT_EQ(World().Last().volume, 15000);
    // A wander keeps the held volume within the range.
    sfx_source_set_volumes(source, 10000, 20000, 3000);
    for (int32_t i = 0; i < 8; i++) {
        Frame();
        EXPECT_GE(World().Last().volume, 10000);
        EXPECT_LE(World().Last().volume, 20000);
    }
}

TEST_F(SoundSourceTest, APitchRampRunsBetweenItsTimes) {
    const int32_t source = sfx_source_new(kSound);
    sfx_source_set_pitch_ramp(source, 1.0f, 2.0f, 0.5f, 1.5f);
    Frame();
    EXPECT_FLOAT_EQ(World().Last().pitch, 0.5f);
    for (int32_t i = 1; i < 48; i++) {
        Frame();
    }
    EXPECT_FLOAT_EQ(World().Last().pitch, 1.0f);
    for (int32_t i = 0; i < 32; i++) {
        Frame();
    }
    EXPECT_FLOAT_EQ(World().Last().pitch, 1.5f);
}

TEST_F(SoundSourceTest, TheListGrowsBeyondItsFirstSixteenElements) {
    for (int32_t n = 0; n < 20; n++) {
        EXPECT_EQ(sfx_source_new(kSound), n + 1);
    }
    sfx_source_stop(3);
    EXPECT_FALSE(sfx_source_is_active(3));
    EXPECT_EQ(sfx_source_new(kSound), 3);
    // Index 0 and indexes past the list name no source.
    for (int32_t index : { 0, -1, 500 }) {
        sfx_source_stop(index);
        sfx_source_set_volumes(index, 1, 2, 3);
        EXPECT_FALSE(sfx_source_is_active(index));
    }
}

} // namespace

}  // namespace sound_source_test
} // namespace soundtest
