// Positional sounds heard from chosen places: the fade with distance, the pan across the
// camera's view, the muffling by water, and looping sounds parked out of hearing.
#include "SoundTest.h"
#include "core1/sfxplayer.h"

namespace soundtest {
namespace positional_sound_test {

namespace {

using PositionalSoundTest = SoundTest;

// On the x axis, so moving the player along x makes the distance a plain difference.
constexpr Vec3f kSource { 1000.0f, 0.0f, 0.0f };
// Up to this distance a sound keeps its full volume.
constexpr float kNear = 200.0f;
// From this distance on, a sound played once does not start at all.
constexpr float kFar = 1200.0f;
constexpr int32_t kVolume = 20000;
// The volume at and beyond the far distance.
constexpr int32_t kMinimum = 10;

// The fade is linear in the squared distance between near and far.
int32_t Faded(float distance) {
    const double d = static_cast<double>(distance) * distance;
    const double nearSq = kNear * kNear;
    const double farSq = kFar * kFar;
    // At 600 the share is (1440000 - 360000) / (1440000 - 40000) = 0.7714, which gives 0.7714 x
    // 19990 + 10, cut to 15430. It runs from kVolume at kNear to kMinimum at kFar.
    return static_cast<int32_t>((farSq - d) / (farSq - nearSq) * (kVolume - kMinimum) + kMinimum);
}

TEST_F(PositionalSoundTest, TheVolumeFadesWithTheSquaredDistanceFromThePlayer) {
    struct Case {
        float distance;
        int32_t volume;
    };
    const Case cases[] = { { 0.0f, kVolume },         { 199.0f, kVolume },          { 200.0f, Faded(200.0f) },
                           { 600.0f, Faded(600.0f) }, { 1000.0f, Faded(1000.0f) }, { 1150.0f, Faded(1150.0f) } };
    for (const Case& c : cases) {
        World().player = { kSource.x - c.distance, 0.0f, 0.0f };
        // Voices pile up over the cases, so the count is taken again each time. It also shows that
        // one call starts exactly one voice.
        const size_t before = World().voices.size();
        sfx_play_at(11, 1.0f, kVolume, &kSource, kNear, kFar);
        ASSERT_EQ(World().voices.size(), before + 1) << c.distance;
        // One unit of room for the rounding between this double sum and the player's own.
        EXPECT_NEAR(World().Last().volume, c.volume, 1) << c.distance;
    }
    // From the far distance on nothing plays.
    World().player = { kSource.x - kFar, 0.0f, 0.0f };
    const size_t before = World().voices.size();
    sfx_play_at(11, 1.0f, kVolume, &kSource, kNear, kFar);
    // The formula would still give 10 at exactly 1200, but no voice is started.
    EXPECT_EQ(World().voices.size(), before);
}

TEST_F(PositionalSoundTest, WithoutAPlayerSoundsAreHeardFromTheOrigin) {
    World().playerPresent = false;
    // This place is 4000 from the source and would be silent. The expected volume, about 6292,
    // belongs to the 1000 units between the source and the origin.
    World().player = { 5000.0f, 0.0f, 0.0f };
    sfx_play_at(11, 1.0f, kVolume, &kSource, kNear, kFar);
    ASSERT_EQ(World().voices.size(), 1u);
    EXPECT_NEAR(World().Last().volume, Faded(1000.0f), 1);
}

TEST_F(PositionalSoundTest, ThePanFollowsTheSideOfTheCameraTheSoundIsOn) {
    struct Case {
        Vec3f source;
        Vec3f look;
        int32_t pan;
    };
    // The camera at the origin; pan 1 is full right, 127 full left.
    const Case cases[] = {
        { { 0.0f, 0.0f, 500.0f }, { 0.0f, 0.0f, 1.0f }, 64 },
        { { 500.0f, 0.0f, 0.0f }, { 0.0f, 0.0f, 1.0f }, 1 },
        { { -500.0f, 0.0f, 0.0f }, { 0.0f, 0.0f, 1.0f }, 127 },
        { { 500.0f, 0.0f, 500.0f }, { 0.0f, 0.0f, 1.0f }, 19 },
        // The look's height does not count.
        { { 500.0f, 0.0f, 0.0f }, { 0.0f, -5.0f, 1.0f }, 1 },
        { { 500.0f, 0.0f, 0.0f }, { 0.0f, 0.0f, -1.0f }, 127 },
        // Within about 3 units of the camera, across the ground, the sound is centred.
        { { 2.0f, 300.0f, 2.0f }, { 0.0f, 0.0f, 1.0f }, 64 },
    };
    for (const Case& c : cases) {
        World().look = c.look;
        // Puts the player on the source, so that distance cannot silence it and only the camera
        // decides the pan. At 45 degrees to the right the pan is 64 - 63 x 0.707 = 19.45, cut to
        // 19.
        World().player = c.source;
        sfx_play_at(11, 1.0f, kVolume, &c.source, kNear, kFar);
        EXPECT_EQ(World().Last().pan, c.pan) << c.source.x << " " << c.source.z << " look " << c.look.z;
    }
}

TEST_F(PositionalSoundTest, ASmoothPanMovesSevenHundredthsOfTheWayEachUpdate) {
    // The sound has to loop, so that its voice is still there for the next update to move.
    World().loopingSounds = { 12 };
    World().player = { 500.0f, 0.0f, 0.0f };
    const uint8_t slot = sfx_slot_alloc_sound(12, SFX_MODE_MANUAL);
    sfx_slot_set_position(slot, &World().player);
    sfx_slot_set_smooth_pan(slot, 1);
    sfx_slot_play(slot);
    // From the centre toward 1: 64 - 63 x 0.07 = 59.59.
    EXPECT_EQ(World().Last().pan, 59);
    Frames(1);
    // 59.59 - 58.59 x 0.07 = 55.49. Had the pan been cut to 59 between updates, the result would
    // be 54, so the fraction must be kept.
    EXPECT_EQ(World().Last().pan, 55);
}

TEST_F(PositionalSoundTest, WaterMuffleSoundsAsTheirModeSays) {
    struct Case {
        int32_t mode;
        int32_t playerWater;
        int32_t volume;
    };
    // With SFX_WATER_UNDER the volume drops to a tenth when the player's water mode is 2. With
    // SFX_WATER_ABOVE it drops to a fifth when the mode is 0 or 1. SFX_WATER_NONE leaves it alone.
    const Case cases[] = {
        { SFX_WATER_UNDER, 0, 20000 }, { SFX_WATER_UNDER, 1, 20000 }, { SFX_WATER_UNDER, 2, 2000 },
        { SFX_WATER_ABOVE, 0, 4000 },  { SFX_WATER_ABOVE, 1, 4000 },  { SFX_WATER_ABOVE, 2, 20000 },
        { SFX_WATER_NONE, 0, 20000 },  { SFX_WATER_NONE, 2, 20000 },
    };
    World().player = kSource;
    for (const Case& c : cases) {
        World().waterMode = c.playerWater;
        sfx_play_at_mode(11, 1.0f, kVolume, &kSource, kNear, kFar, c.mode);
        EXPECT_EQ(World().Last().volume, c.volume) << "mode " << c.mode << " water " << c.playerWater;
        // The same case again through a slot, which has to give the same volume as the direct
        // call.
        const uint8_t slot = sfx_slot_alloc_sound(11, SFX_MODE_ONCE);
        sfx_slot_set_water_mode(slot, c.mode);
        sfx_slot_set_volume(slot, kVolume);
        sfx_slot_play(slot);
        EXPECT_EQ(World().Last().volume, c.volume) << "mode " << c.mode << " water " << c.playerWater;
        // Ends the voices and runs two frames, so that nothing from this case is still playing in
        // the next.
        World().EndAll();
        Frames(2);
    }
    // Without a player nothing is muffled.
    World().playerPresent = false;
    sfx_play_id_pitch_volume_water1(11, 1.0f, kVolume);
    // The last case left waterMode at 2; with no player that value must not count.
    EXPECT_EQ(World().Last().volume, kVolume);
}

TEST_F(PositionalSoundTest, ALoopOutOfHearingIsParkedAndResumesWhenThePlayerComesNear) {
    World().loopingSounds = { 13 };
    // 4000 from the source, far beyond kFar.
    World().player = { 5000.0f, 0.0f, 0.0f };
    const uint8_t slot = sfx_slot_alloc_sound(13, SFX_MODE_MANUAL);
    sfx_slot_set_volume(slot, kVolume);
    sfx_slot_set_position(slot, &kSource);
    sfx_slot_set_distances(slot, kNear, kFar);
    sfx_slot_play(slot);
    // A voice does start out of hearing; the first update is what stops it.
    ASSERT_EQ(World().voices.size(), 1u);
    Frames(1);
    EXPECT_TRUE(World().Last().stopped);
    World().EndStopped();
    // The slot stays parked: more frames start no voice while the player is away.
    Frames(3);
    EXPECT_EQ(World().voices.size(), 1u);
    // Now 100 from the source, inside kNear, so the loop comes back at full volume.
    World().player = { 1100.0f, 0.0f, 0.0f };
    Frames(1);
    // Resuming starts a second voice; the stopped one is not continued.
    ASSERT_EQ(World().voices.size(), 2u);
    EXPECT_FALSE(World().Last().stopped);
    EXPECT_EQ(World().Last().volume, kVolume);
    // The pause menu parks it too.
    World().gameMode = 4;
    Frames(1);
    EXPECT_TRUE(World().Last().stopped);
}

TEST_F(PositionalSoundTest, VolumeByDistanceIsLinearInTheDistance) {
    const uint8_t slot = sfx_slot_alloc();
    struct Case {
        float distance;
        int32_t volume;
    };
    // Halfway between near and far the volume is half: (1200 - 700) / 1000 x 20000 = 10000. Unlike
    // the fade of a played sound, it falls to 0 and not to kMinimum.
    const Case cases[] = { { 100.0f, 20000 }, { 200.0f, 20000 }, { 700.0f, 10000 }, { 1200.0f, 0 }, { 5000.0f, 0 } };
    for (const Case& c : cases) {
        World().player = { kSource.x + c.distance, 0.0f, 0.0f };
        // The call both answers the volume and stores it in the slot, without the slot being
        // played.
        EXPECT_EQ(sfx_slot_set_volume_by_distance(slot, kVolume, &kSource, kNear, kFar), c.volume) << c.distance;
        EXPECT_EQ(sfx_slot_get_volume(slot), c.volume) << c.distance;
    }
}

TEST_F(PositionalSoundTest, APitchSpreadAroundTheChosenCentreAnswersWhichItUsed) {
    World().player = kSource;
    // A choice of 1 takes the first centre, 2.0, and answers 0; a choice of 0 takes the second,
    // 0.5, and answers 1. The spread of 0.2 is the whole width, so the pitch lies within 0.1 of
    // its centre.
    EXPECT_EQ(sfx_play_at_pitch_spread(11, 2.0f, 0.5f, 0.2f, kVolume, 1, &kSource), 0);
    EXPECT_NEAR(World().Last().pitch, 2.0f, 0.1f);
    EXPECT_EQ(sfx_play_at_pitch_spread(11, 2.0f, 0.5f, 0.2f, kVolume, 0, &kSource), 1);
    EXPECT_NEAR(World().Last().pitch, 0.5f, 0.1f);
}

} // namespace

}  // namespace positional_sound_test
} // namespace soundtest
