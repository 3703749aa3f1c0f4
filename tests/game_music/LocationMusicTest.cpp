// Location music over the music slots and players, without booting the game: the map
// and the water state come from the game-loop seams, the player's position is set
// directly, and the audio manager is driven tick by tick. Each case runs in a process
// of its own.
#include "core1/music.h"
#include "core1/musicplayer.h"
#include "core1/stopnjubb.h"
#include "core2/state/frametime.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "game_audio/MusicScene.h"
#include "game_audio/SequenceBytes.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "support/GameLoopHarness.h"
#include "support/NullPortHooks.h"

#include <gtest/gtest.h>

#include <functional>

namespace location_music_test {

namespace {

using qztest::Seams;

// Checks which tracks, volumes and channel masks follow from a map, a position and a change of
// world state. A case usually places the player first and then activates the world, because
// activation picks and starts the tracks for the current map. After that, music_location_update
// recomputes the mask from the position, while Frames lets slot volumes and players catch up. Slot
// 0 carries the map's main track; other tracks are looked up by number.
constexpr int32_t kHeld = 1;
constexpr int32_t kActive = 2;
constexpr int32_t kUnloading = 3;

class LocationMusicTest : public qztest::NullPortHooksTest {
  protected:
    // The static callback is emptied before the listener is registered, so no question reaches an
    // old answer. The music state is initialised and cleared before the scene is built on it.
    void SetUp() override {
        NullPortHooksTest::SetUp();
        sBehaviour = nullptr;
        EventSystemRegisterListener(PortEventIds::VanillaBehavior, OnBehaviour, EVENT_PRIORITY_NORMAL, __FILE__,
                                    __LINE__);
        frametime_set_step(1.0f / 30.0f);
        music_init();
        music_map_state_reset();
        music_location_state_clear();
        mScene = std::make_unique<audiotest::MusicScene>();
    }

    // The scene goes before the base fixture takes down the hooks it was built under.
    void TearDown() override {
        mScene.reset();
        NullPortHooksTest::TearDown();
    }

    // Changes only the inputs; the music does not react until a transition, an update or a compute
    // call reads them.
    static void Place(int32_t map, float x, float y, float z) {
        Seams().currentMap = map;
        const Vec3f position { x, y, z };
        player_pos_set(&position);
    }

    // The world becomes active after being unloaded: location music enabled and started.
    static void Activate(int32_t previous = kUnloading) { Transition(previous, kActive); }
    // The previous state matters as much as the next: unloading to active starts the map's music,
    // while held to active only lifts the duck.
    static void Transition(int32_t previous, int32_t next) {
        music_location_set_mode(previous, next);
        music_map_on_transition(previous, next);
    }

    // Game frames, each with its audio frame.
    static void Frames(int32_t count) {
        for (int32_t i = 0; i < count; i++) {
            music_update();
            audio_thread_tick();
        }
    }

    // Gives -1 when no slot holds the track, the same value an empty slot reports as its track.
    static int32_t SlotOf(int32_t track) {
        for (int32_t slot = 0; slot < MUSIC_PLAYERS; slot++) {
            if (music_slot_track_get(slot) == track) {
                return slot;
            }
        }
        return -1;
    }

    // Answers "VanillaBehavior" questions from now on.
    static std::function<void(VanillaBehaviorArgs*)> sBehaviour;

  private:
    static void OnBehaviour(void* record) {
        // Calling an empty std::function would throw, so questions asked before a test installs an
        // answer are passed over.
        if (sBehaviour) {
            sBehaviour(static_cast<VanillaBehaviorArgs*>(record));
        }
    }

    std::unique_ptr<audiotest::MusicScene> mScene;
};

std::function<void(VanillaBehaviorArgs*)> LocationMusicTest::sBehaviour;

struct MaskCase {
    float x;
    float z;
    int32_t mask;
};

// In these masks bit n stands for channel n. The middle's 7 is channels 0 to 2, and the sides add
// to it: 1031 is 7 + 1024, which adds channel 10. The middle still holds at x = 2049 and ends by
// 2050.
class CircleMapMasks : public LocationMusicTest, public testing::WithParamInterface<MaskCase> {};

TEST_P(CircleMapMasks, ThePlayersQuarterChoosesTheChannels) {
    Place(64, GetParam().x, 0.0f, GetParam().z);
    Activate();
    music_location_update();
    EXPECT_EQ(music_main_channel_mask_get(), GetParam().mask);
}

// The test on z comes before the test on x: (1500, 1500) is the z side's.
INSTANTIATE_TEST_SUITE_P(LocationMusic, CircleMapMasks,
                         testing::Values(MaskCase { 1500, 1500, 1031 }, MaskCase { 2100, 0, 28679 },
                                         MaskCase { 0, 0, 7 }, MaskCase { -2100, 0, 1799 }, MaskCase { 0, -2100, 4199 },
                                         MaskCase { 2049, 0, 7 }, MaskCase { 2050, 0, 28679 }));

TEST_F(LocationMusicTest, AMaskChangeOnTheCircleMapFadesOverTwoSeconds) {
    // 400 events, each 24 ticks after the last, make 9600 ticks, so the track is still playing
    // when the fade is measured.
    const audiotest::Bytes sequence = [] {
        audiotest::SequenceBuilder builder;
        audiotest::Bytes track;
        for (int32_t i = 0; i < 400; i++) {
            track = audiotest::Join({ track, { 24, 0x90, 60, 100, 12 } });
        }
        builder.Track(0, audiotest::Join({ track, { 0x00, 0xFF, 0x2F } }));
        return builder.Data();
    }();
    music_track_sequence_set(47, sequence.data(), static_cast<uint32_t>(sequence.size()));
    Place(64, 2100, 0, 0);
    Activate();
    // The player needs a few audio frames after activation before it reports that it is playing.
    Frames(3);
    ASSERT_EQ(music_slot_track_get(0), 47);
    const SeqPlayer& player = music_player_get(0)->player;
    ASSERT_EQ(player.state, SEQP_PLAYING);
    // 28679 sounds channel 12, not channel 10; 1031 the other way round.
    EXPECT_EQ(player.channels[12].secondVolume, 127);
    EXPECT_EQ(player.channels[10].secondVolume, 0);

    Place(64, 1500, 0, 1500);
    music_location_update();
    EXPECT_EQ(music_main_channel_mask_get(), 1031);
    // 30 audio frames a second: half way after 30 frames, done after 60.
    for (int32_t i = 0; i < 30; i++) {
        audio_thread_tick();
    }
    EXPECT_NEAR(player.channels[12].secondVolume, 64, 4);
    EXPECT_NEAR(player.channels[10].secondVolume, 64, 4);
    // Brings the total to 62 ticks, two past the 60 that the fade takes.
    for (int32_t i = 0; i < 32; i++) {
        audio_thread_tick();
    }
    EXPECT_EQ(player.channels[12].secondVolume, 0);
    EXPECT_EQ(player.channels[10].secondVolume, 127);
}

// Index 0 is both the first row and the answer for an unknown map, so a caller cannot tell the two
// apart by the index.
TEST_F(LocationMusicTest, AMapMissingFromTheTablePlaysTheFirstRowsTracks) {
    Place(66, 0, 0, 0);
    Activate();
    EXPECT_EQ(music_map_track_get(), 16);
    EXPECT_EQ(music_map_ambient_track_get(), 86);
    EXPECT_EQ(music_map_table_index(66), 0);
    EXPECT_EQ(music_slot_track_get(0), 16);
    EXPECT_EQ(music_slot_volume_get(0), music_track_default_volume(16));
    EXPECT_TRUE(music_track_is_playing(86));
}

// The default track is looked up afresh on each call, so setting the item takes effect at once,
// and the later activation starts 135 in place of 68.
TEST_F(LocationMusicTest, AHeldHiddenItemChangesTheTrackOfItsMap) {
    EXPECT_EQ(music_map_default_track(97), 68);
    EXPECT_EQ(music_map_default_track(63), 76);
    secretitem_set(1, 0, 1);
    EXPECT_EQ(music_map_default_track(97), 135);
    EXPECT_EQ(music_map_default_track(63), 76) << "map 63 waits for item 2";
    Place(97, 0, 0, 0);
    Activate();
    EXPECT_EQ(music_slot_track_get(0), 135);
}

TEST_F(LocationMusicTest, ASuspendedVisitKeepsTheMusicAndTheNextActivationRestartsIt) {
    Place(10, 0, 0, 0);
    Activate();
    ASSERT_EQ(music_slot_track_get(0), 40);
    // Empties slot 0, so that finding track 40 there later proves a restart.
    music_stop_all();

    // The suspension lasts for one activation: the first one clears it without starting anything,
    // and the second starts track 40 as usual.
    music_map_suspend_location();
    EXPECT_TRUE(music_map_location_suspended());
    Transition(kActive, kUnloading);
    Activate();
    EXPECT_EQ(music_slot_track_get(0), -1) << "not restarted";
    EXPECT_FALSE(music_map_location_suspended());

    Transition(kActive, kUnloading);
    Activate();
    EXPECT_EQ(music_slot_track_get(0), 40);
}

TEST_F(LocationMusicTest, AHeldWorldDucksAllMusicUntilItIsActiveAgain) {
    Place(10, 0, 0, 0);
    Activate();
    // 12000 is set explicitly, so its return below shows that the duck restores each slot's own
    // volume, not a common one.
    music_track_play(30, 12000);
    Frames(2);
    Transition(kActive, kHeld);
    Frames(10);
    EXPECT_EQ(music_slot_volume_get(0), 0);
    EXPECT_EQ(music_slot_volume_get(SlotOf(30)), 0);
    // Back from held without an unload: the duck is withdrawn, nothing restarts.
    Transition(kHeld, kActive);
    Frames(10);
    EXPECT_EQ(music_slot_volume_get(0), music_track_default_volume(40));
    EXPECT_EQ(music_slot_volume_get(SlotOf(30)), 12000);
}

// Track 30 is started before the first activation, so whether it survives depends on the map being
// entered.
TEST_F(LocationMusicTest, AMapThatKeepsTheMusicLeavesOtherTracksPlaying) {
    music_track_play(30, 12000);
    Place(2, 0, 0, 0); // keeps the music
    Activate();
    EXPECT_TRUE(music_track_is_playing(30));
    Place(10, 0, 0, 0); // does not
    Transition(kActive, kUnloading);
    Activate();
    EXPECT_FALSE(music_track_is_playing(30));
    EXPECT_EQ(music_slot_track_get(0), 40);
}

// The range runs from 3800 to 4700, so 4250 gives (4250 - 3800) / 900 = 0.5. Activation applies
// the split at once, without a frame passing; later updates fade toward it.
TEST_F(LocationMusicTest, TheTwoTracksShareTheHeightOfTheSkyMap) {
    // Half way up the 900 units: each track at half its default volume.
    Place(7, 0, 4250, 0);
    Activate();
    EXPECT_EQ(music_slot_volume_get(0), music_track_default_volume(5) / 2);
    EXPECT_EQ(music_slot_volume_get(SlotOf(17)), music_track_default_volume(17) / 2);
    // At the top the secondary track alone; the update fades the main one out.
    Place(7, 0, 4700, 0);
    for (int32_t i = 0; i < 60; i++) {
        music_location_update();
        Frames(1);
    }
    EXPECT_EQ(music_slot_volume_get(0), 0);
    EXPECT_EQ(music_slot_volume_get(SlotOf(17)), music_track_default_volume(17));
}

TEST_F(LocationMusicTest, AListenerMayChangeTheMaskOrVetoTheUpdate) {
    Place(111, 0, 0, 0);
    Activate();
    music_location_update();
    EXPECT_EQ(music_main_channel_mask_get(), 33215);

    // Behaviour 123 hands out a pointer to the computed mask, and what the listener writes there
    // is what gets applied.
    sBehaviour = [](VanillaBehaviorArgs* args) {
        if (args->behaviourId == 123) {
            *static_cast<int32_t*>(PortEnhancements_ExtraPointer(args, 0)) = 0x0F0F;
        }
    };
    music_location_update();
    EXPECT_EQ(music_main_channel_mask_get(), 0x0F0F);

    // This replaces the earlier answer, so nothing forces 0x0F0F any more; the mask can only stay
    // because the update was refused.
    sBehaviour = [](VanillaBehaviorArgs* args) {
        if (args->behaviourId == 91) {
            *args->result = false;
        }
    };
    Place(111, 0, 0, 5000);
    music_location_update();
    EXPECT_EQ(music_main_channel_mask_get(), 0x0F0F) << "the listener's update ran instead";
}

TEST_F(LocationMusicTest, TheUpdateWaitsForAnActiveWorldAndFollowsTheWater) {
    Place(3, 0, 0, 0);
    Transition(kActive, kHeld);
    music_location_update();
    // -1 has every bit set, so no channel is masked out until an update runs.
    EXPECT_EQ(music_main_channel_mask_get(), -1) << "disabled while held";

    Activate();
    music_location_update();
    EXPECT_EQ(music_main_channel_mask_get(), 26622);
    // Under water: a dive state (43) with no handlers to run.
    movestate_table_clear();
    movestate_set(43);
    music_location_update();
    // 6144 is channels 11 and 12, neither of which is in 26622, so entering the water swaps the
    // whole set.
    EXPECT_EQ(music_main_channel_mask_get(), 6144);
}

// The box tests read the result of the last compute call, so each move needs a new one. At x = 320
// the point lies on an edge of box 4 and belongs to neither it nor boxes 3 and 6.
TEST_F(LocationMusicTest, BoxesExcludeTheirBounds) {
    Place(1, 0, 2000, -1000);
    music_location_compute();
    EXPECT_TRUE(music_location_in_box(4));
    EXPECT_FALSE(music_location_in_box(5));
    Place(1, 320, 2000, -1000);
    music_location_compute();
    EXPECT_FALSE(music_location_in_box(4));
    EXPECT_FALSE(music_location_in_box(3));
    EXPECT_FALSE(music_location_in_box(6));
}

} // namespace

}  // namespace location_music_test
