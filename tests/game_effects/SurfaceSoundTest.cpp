// Steps and landings that sound by the surface under a position.
#include "EffectSeams.h"

#include "core1/sfxplayer.h"
#include "core2/fx/surface_sound.h"
#include "core2/level/world_actors.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace surface_sound_test {

namespace {

// A copy of what a slot held at the moment it was played. Because it is a copy, the setter calls
// for the next step cannot alter a play already recorded.
struct SlotPlay {
    uint8_t slot;
    int32_t sound;
    float pitch;
    int32_t volume;
};

// The modes start at -1, a value neither setter is expected to pass. A new record must bring them
// to 3 and 0, so a setup call that never came shows as -1 rather than passing by default.
struct SlotState {
    int32_t mode = -1;
    int32_t waterMode = -1;
    int32_t sound = 0;
    float pitch = 1.0f;
    int32_t volume = 0;
};

// This executable's sound slots: two handed out per record, their plays recorded.
std::map<uint8_t, SlotState> sSlots;
// Plays in call order. Tests index into it or count it, so most clear it before the call they
// measure.
std::vector<SlotPlay> sPlays;
// Slots in the order they were given back; the first test compares that order as well as the
// numbers.
std::vector<uint8_t> sReleased;
// Starts at 1 because 0 must not be handed out: the tests read a slot of 0 as none. Numbers rise
// with each allocation, which the slot order check in PlayerFootstepsTest relies on.
uint8_t sNextSlot = 1;

// Floor flags whose surface kind the flags name themselves, on any map.
uint32_t FlagsOfKind(int32_t kind) {
    // The named kinds by their value in bits 8 to 12.
    const int32_t values[] = { -1, 0, 8, 5, -1, 4, 3, 6, 7, 2, 1, 9 };
    // Bit 31 marks flags that name their kind without help from the map. Kind 3 has value 5 and
    // gives 0x80000500; kind 2 has value 8 and gives 0x80000800. The array covers kinds 0 to 11,
    // and 0 and 4 hold -1 because no flags name them, so callers set those two up in another way.
    return 0x80000000u | (static_cast<uint32_t>(values[kind]) << 8);
}

// One call of either callback. The record pointer is kept so that a test can check that the
// callback was handed its own record.
struct CallbackCall {
    SurfaceSound* record;
    int32_t kind;
};
// The two callbacks are logged apart because steps report through the play callback and landings
// through the kind callback, also when no sound comes out.
std::vector<CallbackCall> sPlayCalls;
std::vector<CallbackCall> sKindCalls;

void OnPlay(SurfaceSound* record, int32_t kind) {
    sPlayCalls.push_back({ record, kind });
}

void OnKind(SurfaceSound* record, int32_t kind) {
    sKindCalls.push_back({ record, kind });
}

class SurfaceSoundTest : public testing::Test {
  protected:
    // The logs and the slot counter are file-wide, so they are reset before surface_sound_new,
    // which already allocates slots and sets their modes through the doubles. Resetting afterwards
    // would wipe what the first test inspects.
    void SetUp() override {
        effects_test::StartPlay();
        sSlots.clear();
        sPlays.clear();
        sReleased.clear();
        sPlayCalls.clear();
        sKindCalls.clear();
        sNextSlot = 1;
        record = surface_sound_new();
        ASSERT_NE(record, nullptr);
        surface_sound_set_play_callback(record, OnPlay);
        surface_sound_set_kind_callback(record, OnKind);
    }
    // The record is freed while play is still set up, and its slots go back through the release
    // double. A test that frees the record itself has to null the pointer first.
    void TearDown() override {
        surface_sound_free(record);
        effects_test::EndPlay();
    }
    // The record on a floor of kind at height 0 with the water at waterHeight.
    void Stand(int32_t kind, float waterHeight = -1000.0f) {
        // The floor is at height 0, so waterHeight is also the depth of the water over it. The
        // default of -1000 puts the water far below the floor, and the floor's own kind then
        // counts.
        const Vec3f at = { 0.0f, 0.0f, 0.0f };
        surface_sound_set_position(record, &at);
        surface_sound_set_level(record, kind == 0 ? 0u : FlagsOfKind(kind), waterHeight);
    }
    SurfaceSound* record = nullptr;
};

// Checks the state a record starts in and that freeing it returns both slots, A before B. The
// later tests build on toggle 0 and enabled 1.
TEST_F(SurfaceSoundTest, ANewRecordHoldsTwoOneShotSlotsWithoutWater) {
    EXPECT_NE(record->slotA, 0);
    EXPECT_NE(record->slotB, 0);
    EXPECT_NE(record->slotA, record->slotB);
    for (uint8_t slot : { record->slotA, record->slotB }) {
        EXPECT_EQ(sSlots[slot].mode, 3);
        EXPECT_EQ(sSlots[slot].waterMode, 0);
    }
    EXPECT_EQ(record->toggle, 0);
    EXPECT_EQ(record->enabled, 1);
    const uint8_t a = record->slotA, b = record->slotB;
    surface_sound_free(record);
    // Keeps TearDown from freeing the same record a second time.
    record = nullptr;
    EXPECT_EQ(sReleased, (std::vector<uint8_t> { a, b }));
}

// Walks the kinds that flags can name, one step each. Kind 4 is left out because it comes from
// water depth, which has its own test.
TEST_F(SurfaceSoundTest, FootstepsSoundByTheSurface) {
    const struct {
        int32_t kind;
        int32_t sound;
        float pitchB;
        int32_t volume;
    } cases[] = {
        { 1, 8, 1.2f, 9000 },     { 2, 7, 1.2f, 3000 },     { 3, 11, 1.2f, 11000 }, { 5, 38, 1.2f, 9000 },
        { 6, 6, 1.2f, 7000 },     { 7, 40, 1.0f, 10000 },   { 8, 5, 0.8f, 17000 },  { 9, 152, 1.1f, 21000 },
        { 10, 153, 1.1f, 21000 }, { 11, 16, 0.55f, 16000 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        sPlays.clear();
        // A step flips the toggle. Without this reset every second row would play from slot A at
        // its other pitch base, and both the slot and the pitchB checks would fail.
        record->toggle = 0;
        Stand(c.kind);
        surface_sound_step(record);
        ASSERT_EQ(sPlays.size(), 1u);
        EXPECT_EQ(sPlays[0].sound, c.sound);
        EXPECT_EQ(sPlays[0].volume, c.volume);
        EXPECT_EQ(sPlays[0].slot, record->slotB);
        // The pitch varies around its base, so the check allows half of the spread: 0.025 for a
        // spread of 0.05. Kind 11 spreads over just 0.01 and gets 0.005.
        EXPECT_NEAR(sPlays[0].pitch, c.pitchB, c.kind == 11 ? 0.005f : 0.025f);
        EXPECT_EQ(sPlayCalls.back().kind, c.kind);
    }
}

TEST_F(SurfaceSoundTest, ConsecutiveStepsAlternateSlotsAndPitchBases) {
    Stand(1);
    surface_sound_step(record);
    surface_sound_step(record);
    surface_sound_step_pitch(record, 0.5f);
    ASSERT_EQ(sPlays.size(), 3u);
    EXPECT_EQ(sPlays[0].slot, record->slotB);
    EXPECT_EQ(sPlays[1].slot, record->slotA);
    EXPECT_EQ(sPlays[2].slot, record->slotB);
    EXPECT_NEAR(sPlays[0].pitch, 1.2f, 0.025f);
    EXPECT_NEAR(sPlays[1].pitch, 1.0f, 0.025f);
    EXPECT_NEAR(sPlays[2].pitch, 1.7f, 0.025f);
    EXPECT_EQ(sPlayCalls.size(), 3u);
}

// The floor is kind 2, whose sound 7 differs from the water's 16, so the sound tells which of the
// two won. Both ends are left out of the water range: depth 0.5 and 59 sound 16, while 0 and 60
// sound 7, as does water 10 below the floor.
TEST_F(SurfaceSoundTest, ShallowWaterWinsOverTheMapsSurface) {
    // Depth below the water surface: 0 and 60 or more are the floor's own kind.
    const struct {
        float waterHeight;
        int32_t sound;
    } cases[] = { { 0.0f, 7 }, { 0.5f, 16 }, { 59.0f, 16 }, { 60.0f, 7 }, { -10.0f, 7 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.waterHeight);
        sPlays.clear();
        Stand(2, c.waterHeight);
        surface_sound_step(record);
        ASSERT_EQ(sPlays.size(), 1u);
        EXPECT_EQ(sPlays[0].sound, c.sound);
    }
}

// With kind 0 a step still reports to the play callback, but enabling neither sounds nor reports
// to the kind callback.
TEST_F(SurfaceSoundTest, NoSurfaceNoSoundButThePlayCallbackRuns) {
    Stand(0);
    surface_sound_step(record);
    EXPECT_TRUE(sPlays.empty());
    ASSERT_EQ(sPlayCalls.size(), 1u);
    EXPECT_EQ(sPlayCalls[0].kind, 0);
    EXPECT_EQ(sPlayCalls[0].record, record);
    surface_sound_enable(record);
    EXPECT_TRUE(sPlays.empty());
    EXPECT_TRUE(sKindCalls.empty());
    // 0 and 16 lie just outside the step table's kinds, 1 to 15. Both are refused with false and
    // must leave the toggle alone, or the next real step would come from the wrong slot.
    EXPECT_FALSE(surface_sound_play_kind(record, 0.0f, 0));
    EXPECT_FALSE(surface_sound_play_kind(record, 0.0f, 16));
    EXPECT_EQ(record->toggle, 0);
}

// Follows the enabled flag through a silent step, a landing while disabled, enabling and
// disabling. The callbacks are counted beside the plays because they run even where the sound is
// held back.
TEST_F(SurfaceSoundTest, LandingsSoundOnlyWhileEnabled) {
    Stand(6);
    surface_sound_step_silent(record);
    EXPECT_EQ(record->enabled, 0);
    EXPECT_TRUE(sPlays.empty());
    EXPECT_EQ(sPlayCalls.size(), 1u);

    // Disabled: the kind callback still hears of the landing, no sound.
    surface_sound_landing_update(record);
    EXPECT_TRUE(sPlays.empty());
    ASSERT_EQ(sKindCalls.size(), 1u);
    EXPECT_EQ(sKindCalls[0].kind, 6);

    // Enabling also performs a landing, so it sounds at once from the landing table: kind 6 gives
    // 114 at volume 10000, where a step on the same floor gives 6 at 7000.
    surface_sound_enable(record);
    EXPECT_EQ(record->enabled, 1);
    ASSERT_EQ(sPlays.size(), 1u);
    EXPECT_EQ(sPlays[0].sound, 114);
    EXPECT_EQ(sPlays[0].volume, 10000);
    EXPECT_NEAR(sPlays[0].pitch, 1.0f, 0.025f);
    EXPECT_EQ(record->toggle, 1);

    surface_sound_disable(record);
    EXPECT_EQ(sPlays.size(), 1u);
    // Three calls: the landing update, the enabling and the disabling each reported the kind,
    // though just the enabling added a play.
    EXPECT_EQ(sKindCalls.size(), 3u);
}

// Here the position, floor flags and water come from the recorded seams instead of the fixture's
// record. transform_fx_create makes a record of its own, which takes a second pair of slots from
// the doubles.
TEST_F(SurfaceSoundTest, ThePlayersFootstepsSoundByTheSurfaceUnderfoot) {
    auto& seams = effects_test::Recorded();
    seams.playerPosition = { 0.0f, 0.0f, 0.0f };
    seams.waterHeight = -1000.0f;
    transform_fx_create();
    const struct {
        uint32_t flags;
        float waterHeight;
        int32_t sound;
    } cases[] = {
        { FlagsOfKind(1), -1000.0f, 8 },
        { FlagsOfKind(3), -1000.0f, 11 },
        { FlagsOfKind(8), -1000.0f, 5 },
        // Wading: less than 60 under the water's surface.
        { FlagsOfKind(1), 30.0f, 16 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sound);
        seams.floorFlags = c.flags;
        seams.waterHeight = c.waterHeight;
        sPlays.clear();
        // Between the step phases nothing sounds.
        seams.crossedPhase = 0.5f;
        // The trigger is asked about phase 0.47 while the seam reports 0.5 as crossed, so it stays
        // silent. Once the seam says 0.47, the same call plays one sound.
        transform_fx_trigger_at(0.47f, 4);
        EXPECT_TRUE(sPlays.empty());
        seams.crossedPhase = 0.47f;
        transform_fx_trigger_at(0.47f, 4);
        ASSERT_EQ(sPlays.size(), 1u);
        EXPECT_EQ(sPlays[0].sound, c.sound);
    }
    // No floor under the player: a silent step.
    seams.floorFlags = 0;
    sPlays.clear();
    transform_fx_start(3);
    EXPECT_TRUE(sPlays.empty());
    // A landing sounds; the silent one does not, and the next step sounds again.
    seams.floorFlags = FlagsOfKind(1);
    seams.waterHeight = -1000.0f;
    // In this test transform_fx_stop is the landing that sounds. On kind 1 it gives 112 from the
    // landing table, against 8 for a step.
    transform_fx_stop();
    ASSERT_EQ(sPlays.size(), 1u);
    EXPECT_EQ(sPlays[0].sound, 112);
    sPlays.clear();
    transform_fx_stop_now();
    EXPECT_TRUE(sPlays.empty());
    transform_fx_start(3);
    ASSERT_EQ(sPlays.size(), 1u);
    EXPECT_EQ(sPlays[0].sound, 8);
    // Shut down: both of its slots go back.
    sReleased.clear();
    // transform_fx_update is the call that shuts the player's sounds down. The release log is
    // cleared just before it, so the count of 2 covers the player's slots and not those of the
    // fixture's record.
    transform_fx_update();
    EXPECT_EQ(sReleased.size(), 2u);
    transform_fx_start(3);
    // The log was not cleared, so the 1 is the play from before the shutdown; the step after it
    // added nothing.
    EXPECT_EQ(sPlays.size(), 1u);
}

// The player's steps and landings as the player's movement states trigger them: the
// player's form, water and movement class come from the doubles below.
struct PlayerAnswers {
    int32_t movementClass = 0;
    // Form 1 has no step sound of its own, so a step plays once. Tests set 3 for the pumpkin and 4
    // for the walrus, which add theirs.
    int32_t form = 1;
    bool underwater = false;
    // The size passed with each water ripple, in call order.
    std::vector<int32_t> ripples;
    // Whole packed words as they were passed. The tests compare the low 11 bits, the sound id, and
    // leave the upper bits unchecked.
    std::vector<uint32_t> packed;
};
// Reset as a whole in SetUp, so forms and logged ripples do not leak from one test into the next.
PlayerAnswers sPlayer;

// Drives the same sounds through the player's calls alone. No record is visible here, so the tests
// judge by the recorded plays and by what PlayerAnswers logged.
class PlayerFootstepsTest : public testing::Test {
  protected:
    void SetUp() override {
        effects_test::StartPlay();
        sSlots.clear();
        sPlays.clear();
        sPlayer = {};
        transform_fx_create();
        Stand(FlagsOfKind(1));
    }
    // The shutdown call gives back the slots taken by transform_fx_create in SetUp, before play
    // ends.
    void TearDown() override {
        transform_fx_update();
        effects_test::EndPlay();
    }
    // The player on a floor with the flags on map, the water at waterHeight.
    void Stand(uint32_t flags, float waterHeight = -1000.0f, int32_t map = 0) {
        auto& seams = effects_test::Recorded();
        seams.playerPosition = { 0.0f, 0.0f, 0.0f };
        seams.floorFlags = flags;
        seams.waterHeight = waterHeight;
        seams.currentMap = map;
    }
    // Just the sound ids in play order, so a test can compare a whole sequence in one check.
    std::vector<int32_t> Sounds() const {
        std::vector<int32_t> sounds;
        for (const SlotPlay& play : sPlays) {
            sounds.push_back(play.sound);
        }
        return sounds;
    }
};

// Flags of map 27 that pick the fourth of its kinds, 12.
constexpr uint32_t kMap27Kind12 = 0x800u;

// Every row of the step table: the floor's kinds, shallow water, and the three that only
// the pumpkin's and the walrus's own steps play.
TEST_F(PlayerFootstepsTest, EveryStepRowSoundsWithItsSoundVolumeAndSecondPitch) {
    const struct {
        int32_t kind;
        int32_t sound;
        float pitchB;
        float range;
        int32_t volume;
    } rows[] = {
        { 1, 8, 1.2f, 0.05f, 9000 },       { 2, 7, 1.2f, 0.05f, 3000 },     { 3, 11, 1.2f, 0.05f, 11000 },
        { 4, 16, 1.2f, 0.05f, 13000 },     { 5, 38, 1.2f, 0.05f, 9000 },    { 6, 6, 1.2f, 0.05f, 7000 },
        { 7, 40, 1.0f, 0.05f, 10000 },     { 8, 5, 0.8f, 0.05f, 17000 },    { 11, 16, 0.55f, 0.01f, 16000 },
        { 9, 152, 1.1f, 0.05f, 21000 },    { 10, 153, 1.1f, 0.05f, 21000 }, { 12, 291, 0.89f, 0.05f, 21000 },
        { 13, 1010, 1.04f, 0.02f, 10000 }, { 14, 16, 1.35f, 0.05f, 13000 }, { 15, 220, 1.1f, 0.05f, 16000 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        // Shutting down and creating again gives a new record whose first step uses the second
        // pitch. On a kept record every other row would sound at the first pitch and miss pitchB.
        transform_fx_update();
        transform_fx_create();
        sPlays.clear();
        sPlayer = {};
        if (row.kind == 4) {
            // No flags name kind 4, so it is reached by wading: a kind 1 floor with the water 30
            // above it, inside the 0 to 60 range.
            Stand(FlagsOfKind(1), 30.0f);
        } else if (row.kind == 12) {
            // FlagsOfKind ends at 11. These flags lack bit 31, so they name a kind only together
            // with the map, which has to be 27.
            Stand(kMap27Kind12, -1000.0f, 27);
        } else if (row.kind >= 13) {
            // No floor: only the form's own sound follows the step.
            Stand(0);
            // Form 3 gives kind 13 when dry and 14 under water; form 4 under water gives 15. With
            // no floor sound before it, the form's own sound is the first play.
            sPlayer.form = row.kind == 15 ? 4 : 3;
            sPlayer.underwater = row.kind != 13;
        } else {
            Stand(FlagsOfKind(row.kind));
        }
        transform_fx_start(4);
        const size_t at = 0;
        ASSERT_GT(sPlays.size(), at);
        EXPECT_EQ(sPlays[at].sound, row.sound);
        EXPECT_EQ(sPlays[at].volume, row.volume);
        // Half the row's spread plus a little for float rounding: 0.05 allows 0.0251, and kind 13
        // with 0.02 allows 0.0101.
        EXPECT_NEAR(sPlays[at].pitch, row.pitchB, row.range / 2 + 0.0001f);
    }
}

TEST_F(PlayerFootstepsTest, EveryLandingRowSoundsAndOtherKindsPlayNothing) {
    const struct {
        int32_t kind;
        int32_t sound;
        float pitch;
        float range;
        int32_t volume;
    } rows[] = {
        { 1, 112, 1.0f, 0.05f, 12000 }, { 2, 116, 1.0f, 0.05f, 3000 },   { 3, 11, 1.0f, 0.05f, 14000 },
        { 4, 16, 1.0f, 0.05f, 13000 },  { 5, 118, 1.0f, 0.05f, 11000 },  { 6, 114, 1.0f, 0.05f, 10000 },
        { 7, 40, 1.0f, 0.05f, 17000 },  { 8, 5, 0.7f, 0.05f, 17000 },    { 11, 16, 0.5f, 0.03f, 17000 },
        { 9, 152, 1.0f, 0.05f, 22000 }, { 10, 153, 1.0f, 0.05f, 22000 }, { 12, 291, 0.9f, 0.05f, 22000 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        sPlays.clear();
        if (row.kind == 4) {
            Stand(FlagsOfKind(1), 30.0f);
        } else if (row.kind == 12) {
            Stand(kMap27Kind12, -1000.0f, 27);
        } else {
            Stand(FlagsOfKind(row.kind));
        }
        // The record is kept from row to row, unlike in the step test, because a landing has one
        // pitch base whichever slot it uses.
        transform_fx_stop();
        ASSERT_EQ(sPlays.size(), 1u);
        EXPECT_EQ(sPlays[0].sound, row.sound);
        EXPECT_EQ(sPlays[0].volume, row.volume);
        EXPECT_NEAR(sPlays[0].pitch, row.pitch, row.range / 2 + 0.0001f);
    }
    // No floor: no sound and no splash, even under water; nor for the walrus.
    sPlays.clear();
    sPlayer.ripples.clear();
    // Sets everything that could bring a splash, the walrus form and being under water, and takes
    // away just the floor. All three logs must stay empty.
    sPlayer.underwater = true;
    sPlayer.form = 4;
    Stand(0);
    transform_fx_stop();
    EXPECT_TRUE(sPlays.empty());
    EXPECT_TRUE(sPlayer.ripples.empty());
    EXPECT_TRUE(sPlayer.packed.empty());
}

// Mixes the arguments 3 and 4 to show that the order of the steps decides the slot and not the
// argument. Sounds go second slot, first slot, second slot at 1.2, 1.0, 1.2.
TEST_F(PlayerFootstepsTest, StepsAlternateSlotsAndPitchesFromTheSecondSlot) {
    transform_fx_start(4);
    transform_fx_start(3);
    transform_fx_start(4);
    ASSERT_EQ(sPlays.size(), 3u);
    EXPECT_NE(sPlays[0].slot, sPlays[1].slot);
    EXPECT_EQ(sPlays[0].slot, sPlays[2].slot);
    // The record's slots are handed out in order: the second is the later one.
    EXPECT_GT(sPlays[0].slot, sPlays[1].slot);
    EXPECT_NEAR(sPlays[0].pitch, 1.2f, 0.0251f);
    EXPECT_NEAR(sPlays[1].pitch, 1.0f, 0.0251f);
    EXPECT_NEAR(sPlays[2].pitch, 1.2f, 0.0251f);
}

// Classes 6, 8 and 9 add 0.2 and the others tried add nothing, so a first step comes at 1.4 or
// 1.2. The record is remade for each class to keep every measured step a first one.
TEST_F(PlayerFootstepsTest, TrottingClassesRaiseTheStepPitch) {
    const struct {
        int32_t movementClass;
        float raise;
    } cases[] = { { 0, 0.0f }, { 6, 0.2f }, { 7, 0.0f }, { 8, 0.2f }, { 9, 0.2f } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.movementClass);
        transform_fx_update();
        transform_fx_create();
        sPlays.clear();
        sPlayer.movementClass = c.movementClass;
        transform_fx_start(4);
        ASSERT_EQ(sPlays.size(), 1u);
        EXPECT_NEAR(sPlays[0].pitch, 1.2f + c.raise, 0.0251f);
    }
}

TEST_F(PlayerFootstepsTest, TheWalrusWadingSoundsTheWaterStepTwiceAndSplashes) {
    sPlayer.form = 4;
    Stand(FlagsOfKind(1), 30.0f);
    transform_fx_start(4);
    // One 16 comes from the shallow water under the player and the other from the walrus's own
    // step, which follows it.
    EXPECT_EQ(Sounds(), (std::vector<int32_t> { 16, 16 }));
    EXPECT_EQ(sPlayer.ripples, std::vector<int32_t> { 2 });
    // On the small-ripple map the ripple is of kind 0; landings in water sound the form's
    // splash.
    sPlayer.ripples.clear();
    Stand(FlagsOfKind(1), 30.0f, 44);
    // The single packed word belongs to this landing, since the earlier step queued none. Its low
    // 11 bits hold 16, the same id as the water step.
    transform_fx_stop();
    EXPECT_EQ(sPlayer.ripples, std::vector<int32_t> { 0 });
    ASSERT_EQ(sPlayer.packed.size(), 1u);
    EXPECT_EQ(sPlayer.packed[0] & 0x7FFu, 16u);
}

TEST_F(PlayerFootstepsTest, ASilentStepPlaysOnlyTheFormsSound) {
    effects_test::Recorded().crossedPhase = 0.3f;
    // The phase matches the seam, yet form 1 stays silent: this trigger leaves out the floor's
    // step and lets through what the form adds.
    transform_fx_trigger(0.3f, 4);
    EXPECT_TRUE(sPlays.empty());
    sPlayer.form = 3;
    Stand(FlagsOfKind(7));
    transform_fx_trigger(0.3f, 4);
    // On metal the pumpkin adds the metal step before its own.
    EXPECT_EQ(Sounds(), (std::vector<int32_t> { 40, 1010 }));
    // A dry landing of a form sounds its thud.
    transform_fx_stop_now();
    ASSERT_EQ(sPlayer.packed.size(), 1u);
    EXPECT_EQ(sPlayer.packed[0] & 0x7FFu, 47u);
}

} // namespace

// Under the linker's --wrap naming, calls to sfx_slot_alloc from other objects land here, and
// likewise for the doubles below. extern "C" keeps the symbol name exact inside the namespace.
extern "C" uint8_t __wrap_sfx_slot_alloc(void) {
    const uint8_t slot = sNextSlot++;
    // Puts the slot back to its unset state, so nothing set for an earlier holder of the same
    // number can satisfy a check.
    sSlots[slot] = SlotState {};
    return slot;
}

extern "C" void __wrap_sfx_slot_set_mode(uint8_t slot, int32_t mode) {
    sSlots[slot].mode = mode;
}

extern "C" void __wrap_sfx_slot_set_water_mode(uint8_t slot, int32_t mode) {
    sSlots[slot].waterMode = mode;
}

extern "C" void __wrap_sfx_slot_set_sound(uint8_t slot, int32_t sound) {
    sSlots[slot].sound = sound;
}

extern "C" void __wrap_sfx_slot_set_pitch(uint8_t slot, float pitch) {
    sSlots[slot].pitch = pitch;
}

extern "C" void __wrap_sfx_slot_set_volume(uint8_t slot, int32_t volume) {
    sSlots[slot].volume = volume;
}

// Records the slot as its setters left it, so sound, pitch and volume must be set before the play.
// A slot with no entry yet is created with the defaults.
extern "C" void __wrap_sfx_slot_play(uint8_t slot) {
    const SlotState& s = sSlots[slot];
    sPlays.push_back({ slot, s.sound, s.pitch, s.volume });
}

extern "C" void __wrap_sfx_slot_release(uint8_t slot) {
    sReleased.push_back(slot);
}

extern "C" int32_t __wrap_player_movement_class(void) {
    return sPlayer.movementClass;
}

extern "C" int32_t __wrap_player_transform_get_fwd(void) {
    return sPlayer.form;
}

// The wrapped function has C++ linkage, so its mangled name stands after the prefix: 20 is the
// length of player_is_underwater and the closing v means no arguments. A changed signature would
// change the symbol, and this double would no longer be reached.
extern "C" bool __wrap__Z20player_is_underwaterv(void) {
    return sPlayer.underwater;
}

extern "C" void __wrap_player_water_ripple(int32_t size) {
    sPlayer.ripples.push_back(size);
}

extern "C" void __wrap_sfx_play_packed(uint32_t word) {
    sPlayer.packed.push_back(word);
}

// The point asked for is ignored: every point lies at the player's position, so footsteps are
// placed exactly where Stand put the player.
extern "C" void __wrap_player_point_get(int32_t, Vec3f* out) {
    *out = effects_test::Recorded().playerPosition;
}

}  // namespace surface_sound_test
