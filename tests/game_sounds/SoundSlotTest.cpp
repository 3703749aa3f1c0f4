// The sound slots against a recorded sound player: starts and their limits, held and
// looping sounds, and the values each voice is sent.
#include "SoundTest.h"
#include "core1/sfxplayer.h"

#include <cmath>

namespace soundtest {
namespace sound_slot_test {

namespace {

using SoundSlotTest = SoundTest;

// The word holds the id in its low 11 bits, the volume in the next 10 in steps of 32, and the
// pitch in the top 11 as a fraction of 1023. All ones therefore gives id 2047, volume 1023 x 32 =
// 32736 and a pitch of about 2.001, the largest value each field can carry.
TEST_F(SoundSlotTest, APackedWordOfAllOnesPlaysTheLastIdAtItsLoudestAndHighest) {
    EXPECT_EQ(sfx_packed_sound(0xFFFFFFFF), 2047);
    EXPECT_EQ(sfx_packed_volume(0xFFFFFFFF), 32736);
    EXPECT_FLOAT_EQ(sfx_packed_pitch(0xFFFFFFFF), static_cast<float>(2047.0 / 1023.0));
    sfx_play_packed(0xFFFFFFFF);
    ASSERT_EQ(World().voices.size(), 1u);
    // Ids above 1000 are sounds of the music instrument bank.
    EXPECT_TRUE(World().Last().musicBank);
    // The voice records the bank's own number, which starts again from 0 at id 1001: 2047 becomes
    // 1046.
    EXPECT_EQ(World().Last().id, 2047 - 1001);
    EXPECT_EQ(World().Last().volume, 32736);
    EXPECT_FLOAT_EQ(World().Last().pitch, static_cast<float>(2047.0 / 1023.0));
}

// The last row has a 1 in the lowest volume bit, right above the id, so a field cut one bit too
// wide or too narrow shows up in its neighbour. Its id 1001 is also the first one of the music
// bank.
TEST_F(SoundSlotTest, PackedWordsSplitIntoIdVolumeAndPitch) {
    struct Case {
        uint32_t word;
        int32_t id;
        int32_t volume;
        float pitch;
    };
    const Case cases[] = {
        { 0, 0, 0, 0.0f },
        { (1023u << 21) | (687u << 11) | 10u, 10, 687 * 32, 1.0f },
        { (511u << 21) | (1u << 11) | 1001u, 1001, 32, static_cast<float>(511.0 / 1023.0) },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sfx_packed_sound(c.word), c.id) << std::hex << c.word;
        EXPECT_EQ(sfx_packed_volume(c.word), c.volume) << std::hex << c.word;
        EXPECT_FLOAT_EQ(sfx_packed_pitch(c.word), c.pitch) << std::hex << c.word;
    }
}

TEST_F(SoundSlotTest, TheEleventhVoiceIsNotStartedAndItsSlotIsFreed) {
    for (int32_t id = 1; id <= 11; id++) {
        sfx_play_id(id);
    }
    EXPECT_EQ(World().voices.size(), 10u);
    // Ten slots in use after eleven requests: the one taken for the refused sound has been given
    // back.
    EXPECT_EQ(UsedSlots(), 10);
    // Once a voice has ended and its slot moved on, its handle starts the next sound.
    SoundWorld::End(World().voices.front());
    Frames(2);
    sfx_play_id(12);
    // The list keeps ended voices, so its size counts starts: ten before, and the one that now
    // found room.
    ASSERT_EQ(World().voices.size(), 11u);
    EXPECT_EQ(World().Last().id, 12);
}

TEST_F(SoundSlotTest, AFinishedOneShotFreesItsSlot) {
    sfx_play_id_pitch_volume(5, 1.5f, 20000);
    EXPECT_EQ(World().Last().volume, 20000);
    EXPECT_FLOAT_EQ(World().Last().pitch, 1.5f);
    // Updates alone do not end a one-shot. The slot stays taken until the voice itself is ended
    // below.
    Frames(3);
    EXPECT_EQ(UsedSlots(), 1);
    SoundWorld::End(World().Last());
    Frames(2);
    EXPECT_EQ(UsedSlots(), 0);
}

// Volume 100 is too quiet for a one-shot, and its slot is not kept either. The loop starts at 50,
// lower still, since its volume may be raised while it plays. Sound 7 must be listed as looping
// before the slot is asked to play it.
TEST_F(SoundSlotTest, AQuietOneShotIsNotStartedButAQuietLoopIs) {
    World().loopingSounds = { 7 };
    sfx_play_id_volume(6, 100);
    EXPECT_TRUE(World().voices.empty());
    EXPECT_EQ(UsedSlots(), 0);
    const uint8_t loop = sfx_slot_alloc_sound(7, SFX_MODE_MANUAL);
    sfx_slot_set_volume(loop, 50);
    sfx_slot_play(loop);
    EXPECT_EQ(World().voices.size(), 1u);
    EXPECT_TRUE(sfx_slot_is_playing(loop));
}

// Playing a held slot again renews it and does not start a second voice. Each of the five updates
// in the loop follows a play; the sixth has none before it, and that is the one that stops the
// voice.
TEST_F(SoundSlotTest, AHeldSlotKeepsOneVoiceWhilePlayedEachFrameAndStopsAFrameAfter) {
    const uint8_t slot = sfx_slot_alloc_sound(9, SFX_MODE_HELD);
    for (int32_t frame = 0; frame < 5; frame++) {
        sfx_slot_play(slot);
        Frames(1);
    }
    ASSERT_EQ(World().voices.size(), 1u);
    EXPECT_FALSE(World().Last().stopped);
    Frames(1);
    EXPECT_TRUE(World().Last().stopped);
    EXPECT_FALSE(sfx_slot_is_playing(slot));
}

TEST_F(SoundSlotTest, StopCallsTheEndCallbackAndKeepsTheSlot) {
    // Static because a lambda that captures nothing is needed to convert to a plain callback
    // pointer. It is set back to 0 on each run, as a static keeps its value when the test is
    // repeated in one process.
    static uint8_t ended = 0;
    ended = 0;
    const uint8_t slot = sfx_slot_alloc_sound(3, SFX_MODE_MANUAL);
    sfx_slot_set_end_callback(slot, [](uint8_t s) { ended = s; });
    sfx_slot_play(slot);
    sfx_slot_stop(slot);
    // Checked before any update runs: the callback is made from within the stop call.
    EXPECT_EQ(ended, slot);
    EXPECT_TRUE(World().Last().stopped);
    // Stopping only marks the voice. It has to be ended here before the slot can see that it is
    // finished.
    World().EndStopped();
    Frames(2);
    // A manual slot stays until released; then it is free once its voice has ended.
    EXPECT_EQ(UsedSlots(), 1);
    sfx_slot_release(slot);
    Frames(1);
    EXPECT_EQ(UsedSlots(), 0);
}

// Slots run from 1 to 34, so 35 is the first one past the table and 255 the largest a uint8_t can
// name. Reads answer the neutral pitch 1.0 and volume 0, whatever was set just before.
TEST_F(SoundSlotTest, SlotZeroAndSlotsBeyondTheTableAreIgnored) {
    for (uint8_t slot : { uint8_t { 0 }, uint8_t { 35 }, uint8_t { 255 } }) {
        sfx_slot_set_volume(slot, 1000);
        sfx_slot_set_pitch(slot, 2.0f);
        sfx_slot_play(slot);
        sfx_slot_release(slot);
        EXPECT_FLOAT_EQ(sfx_slot_get_pitch(slot), 1.0f);
        EXPECT_EQ(sfx_slot_get_volume(slot), 0);
        EXPECT_FALSE(sfx_slot_is_playing(slot));
    }
    EXPECT_TRUE(World().voices.empty());
}

TEST_F(SoundSlotTest, AllocationTakesTheLowestFreeSlotUntilAllAreTaken) {
    for (int32_t n = 1; n <= SFX_SLOT_COUNT; n++) {
        EXPECT_EQ(sfx_slot_alloc(), n);
    }
    // With all slots taken, allocation answers 0, which is no slot's number.
    EXPECT_EQ(sfx_slot_alloc(), 0);
    sfx_slot_release(7);
    // A released slot is collected by the update, so one runs before the slot is asked for again.
    Frames(1);
    EXPECT_EQ(sfx_slot_alloc(), 7);
}

// The ramp rises 3.0 a second, or 0.1 in a frame of 1/30 s: 1.3 after three frames. Thirteen
// frames would reach 2.3 without the limit of 1.5.
TEST_F(SoundSlotTest, APitchRampStopsAtItsLimit) {
    World().loopingSounds = { 4 };
    const uint8_t slot = sfx_slot_alloc_sound(4, SFX_MODE_MANUAL);
    sfx_slot_set_pitch_ramp(slot, 1.0f, 1.5f, 3.0f);
    sfx_slot_play(slot);
    Frames(3);
    EXPECT_NEAR(World().Last().pitch, 1.3f, 1e-5);
    Frames(10);
    EXPECT_FLOAT_EQ(World().Last().pitch, 1.5f);
}

TEST_F(SoundSlotTest, AWanderingPitchStaysWithinItsLimits) {
    World().loopingSounds = { 4 };
    const uint8_t slot = sfx_slot_alloc_sound(4, SFX_MODE_MANUAL);
    sfx_slot_set_pitch_wander(slot, 0.9f, 1.1f, 30.0f);
    // Before the first update the pitch is the middle of the range, (0.9 + 1.1) / 2.
    EXPECT_FLOAT_EQ(sfx_slot_get_pitch(slot), 1.0f);
    sfx_slot_play(slot);
    bool moved = false;
    for (int32_t frame = 0; frame < 60; frame++) {
        Frames(1);
        EXPECT_GE(World().Last().pitch, 0.9f);
        EXPECT_LE(World().Last().pitch, 1.1f);
        // Without this a pitch that never changed from 1.0 would pass both range checks.
        moved = moved || World().Last().pitch != 1.0f;
    }
    EXPECT_TRUE(moved);
}

// The global amount is a share of 127 added to the sound's own mix, and the scale applies to the
// sum: 20 + 0.5 x 127 gives 83, and at scale 0.5 it gives 41, fractions dropped. 100 + 63 is held
// at 127, and the negative scale is held at 0.
TEST_F(SoundSlotTest, TheEffectMixAddsTheGlobalAmountAndStopsAt127) {
    struct Case {
        int32_t own;
        float amount;
        float scale;
        int32_t sent;
    };
    const Case cases[] = { { 0, 0.0f, 1.0f, 0 }, { 20, 0.5f, 1.0f, 83 }, { 100, 0.5f, 1.0f, 127 },
                           { 20, 0.5f, 0.5f, 41 }, { 10, 0.0f, -1.0f, 0 } };
    for (const Case& c : cases) {
        sfx_set_global_reverb(c.amount, c.scale);
        sfx_play_id_flags(2, 1.0f, 20000, c.own);
        EXPECT_EQ(World().Last().fxmix, c.sent) << c.own << " " << c.amount << " " << c.scale;
    }
}

TEST_F(SoundSlotTest, KeyedLoopsReplaceTheKeysSoundAndOneShotsLeaveTheKeyAlone) {
    // Sound index 4 names sound 399, index 6 sound 140.
    World().loopingSounds = { 399 };
    sfx_keyslot_play(0, 4, 20000, 1.0f);
    ASSERT_EQ(World().voices.size(), 1u);
    // The reference stays good while more voices start, because a deque does not move its elements
    // when it grows at the end.
    FakeVoice& first = World().Last();
    sfx_keyslot_play(0, 6, 20000, 1.0f);
    // Sound 140 is not listed as looping, so it plays beside the key's loop and does not take its
    // place.
    EXPECT_FALSE(first.stopped);
    sfx_keyslot_play(0, 4, 20000, 1.0f);
    EXPECT_TRUE(first.stopped);
    FakeVoice& second = World().Last();
    sfx_keyslot_stop(0);
    EXPECT_TRUE(second.stopped);
    // Keys outside the table keep nothing playing.
    sfx_keyslot_play(10, 4, 20000, 1.0f);
    EXPECT_TRUE(World().Last().stopped);
}

} // namespace

}  // namespace sound_slot_test
} // namespace soundtest
