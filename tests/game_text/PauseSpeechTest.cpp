// The pause menu's cursor speaks: moving onto a box plays one of its portrait's speech
// sounds a little below the portrait's own pitch and volume, and the totals item speaks
// once more halfway through the cursor's delay.
#include "core1/sfxplayer.h"
#include "core2/state/frametime.h"
#include "core2/gc/pausemenu_internal.h"
#include "core2/hud/text_menus_hud.h"
#include "support/GameStateFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace pause_speech_test {

using namespace qztest;

namespace {

struct Spoken {
    int32_t id;
    float pitch;
    int32_t volume;
};

std::vector<Spoken> sSpoken;

} // namespace

// This program's own speech-sound call: it records instead of playing.
extern "C" void __wrap_sfx_play_id_pitch_volume_no_water(int32_t id, float pitch, int32_t volume) {
    sSpoken.push_back({ id, pitch, volume });
}

namespace {

constexpr PauseMenuInput kNone = { false, false, false, 0.0f, 0.0f };
constexpr PauseMenuInput kDown = { false, false, false, 0.0f, -1.0f };

class PauseSpeechTest : public GameStateTest {
  protected:
    void SetUp() override {
        GameStateTest::SetUp();
        frametime_set_step(1.0f / 30.0f);
        gPauseMenu = {};
        pausemenu_open();
        for (int32_t frame = 0; frame < 300 && gPauseMenu.state != 2; frame++) {
            pausemenu_step(kNone);
        }
        ASSERT_EQ(gPauseMenu.state, 2);
        // The boxes finish opening (and their opening sounds) first.
        for (int32_t frame = 0; frame < 60; frame++) {
            pausemenu_step(kNone);
        }
        sSpoken.clear();
    }
    void TearDown() override {
        pausemenu_free();
        frametime_reset();
        GameStateTest::TearDown();
    }
};

TEST_F(PauseSpeechTest, MovingOntoABoxPlaysOneOfItsPortraitsSpeechSounds) {
    pausemenu_step(kDown);
    ASSERT_EQ(gPauseMenu.selection, 1);
    ASSERT_EQ(sSpoken.size(), 1u);
    // The exit box's portrait speaks with sounds 236-238 at pitch 1.1 and volume 20000.
    EXPECT_GE(sSpoken[0].id, 236);
    EXPECT_LE(sSpoken[0].id, 238);
    EXPECT_GE(sSpoken[0].pitch, 0.9f - 1e-5f);
    EXPECT_LT(sSpoken[0].pitch, 1.1f);
    EXPECT_GE(sSpoken[0].volume, 14000);
    EXPECT_LT(sSpoken[0].volume, 20000);
}

TEST_F(PauseSpeechTest, TheTotalsItemSpeaksOnceMoreThreeFramesIntoTheDelay) {
    pausemenu_step(kDown);
    for (int32_t frame = 0; frame < 8; frame++) {
        pausemenu_step(kNone);
    }
    sSpoken.clear();
    pausemenu_step(kDown);
    ASSERT_EQ(gPauseMenu.selection, 2);
    EXPECT_EQ(sSpoken.size(), 1u);
    pausemenu_step(kNone);
    pausemenu_step(kNone);
    EXPECT_EQ(sSpoken.size(), 1u);
    pausemenu_step(kNone);
    EXPECT_EQ(sSpoken.size(), 2u) << "on the frame the delay reaches 3";
    for (int32_t frame = 0; frame < 10; frame++) {
        pausemenu_step(kNone);
    }
    EXPECT_EQ(sSpoken.size(), 2u) << "only once";
    for (const Spoken& s : sSpoken) {
        EXPECT_TRUE(s.id == 230 || s.id == 231) << s.id;
    }
}

} // namespace

}  // namespace pause_speech_test
