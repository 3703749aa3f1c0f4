// Custom objects on a fake game: spawning a check's object once per map, what it
// carries, launches, collection with its effects and toasts, and the randomizer flags
// collections set.
#include "RandomizedSlotFixture.h"

#include "core2/ch/bundle.h"
#include "core2/world/cube.h"
#include "port/Save/SaveRecordLayout.h"
#include "port/StartupTables.h"
#include "support/LogCapture.h"

#include <cmath>
#include <cstring>

namespace custom_object_test {

namespace {

// The first check of kind in level (and, when given, of object id).
int32_t CheckOf(RandoItemKind kind, int32_t level, int32_t objectId = -1, int32_t skip = 0) {
    for (const RandoCheck& check : Rando_CheckTable()) {
        // The count comes last in the condition, so skip goes down just for checks that match
        // everything else: skip 2 returns the third match.
        if (check.kind == kind && check.level == level && (objectId < 0 || check.objectId == objectId) &&
            skip-- == 0) {
            return check.id;
        }
    }
    // ADD_FAILURE marks the test as failed but does not end it, so the caller goes on with check
    // 0.
    ADD_FAILURE() << "no such check";
    return 0;
}

// Items and keys share one numbering in subId, so both kinds are searched for the number.
int32_t SecretCheck(int32_t number) {
    for (const RandoCheck& check : Rando_CheckTable()) {
        if ((check.kind == RIK_SNJ_ITEM || check.kind == RIK_SNJ_KEY) && check.subId == number) {
            return check.id;
        }
    }
    ADD_FAILURE() << "no secret item " << number;
    return 0;
}

using CustomObjectTest = RandomizedSlotTest;

TEST_F(CustomObjectTest, ACheckGetsOneObjectPerMap) {
    const int32_t source = CheckOf(RIK_PLINKET, 2);
    // Check 100 holds the item that belongs to source. The object therefore answers to check 100
    // but carries the number of source, as the two expectations on marker and local show.
    Place(100, RI_PLINKET, source);

    ActorRecord* first = CustomObject_SpawnForCheck(100, 10, 20, 30, false, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->marker->checkId, 100);
    EXPECT_EQ(static_cast<int32_t>(first->local[1]), Rando_GetCheck(source).subId);
    EXPECT_EQ(made.back().descriptor->actorId, 70);
    EXPECT_EQ(made.back().spawnFlags, 0x2000C0u);
    EXPECT_TRUE(CustomObject_IsPending(100));
    // The first object is still pending, so a second request for the same check makes nothing.
    EXPECT_EQ(CustomObject_SpawnForCheck(100, 10, 20, 30, false, nullptr), nullptr);
    EXPECT_EQ(made.size(), 1u);

    // Pending objects count for one map: after the change the same check may spawn again.
    GoTo(3);
    EXPECT_FALSE(CustomObject_IsPending(100));
    EXPECT_NE(CustomObject_SpawnForCheck(100, 10, 20, 30, false, nullptr), nullptr);
}

TEST_F(CustomObjectTest, UnshuffledAndUnknownChecksGetNoObject) {
    EXPECT_EQ(CustomObject_SpawnForCheck(0, 0, 0, 0, false, nullptr), nullptr);
    // Nothing has been placed on check 100 yet, so it is refused just as check 0 is.
    EXPECT_EQ(CustomObject_SpawnForCheck(100, 0, 0, 0, false, nullptr), nullptr);
    // A creation that fails must not leave the check pending, or the check would count as having
    // an object that does not exist.
    failCreation = true;
    Place(100, RI_PLINKET, CheckOf(RIK_PLINKET, 2));
    EXPECT_EQ(CustomObject_SpawnForCheck(100, 0, 0, 0, false, nullptr), nullptr);
    EXPECT_FALSE(CustomObject_IsPending(100));
}

TEST_F(CustomObjectTest, AnObtainedCheckShowsJunkOnlyWithJunkOn) {
    Place(100, RI_PLINKET, CheckOf(RIK_PLINKET, 2), true);
    // The variable's name comes from the option table, so the test follows the table if the name
    // there changes.
    const char* junk = Rando_GetOption(RO_SPAWN_JUNK).cvar;
    CVarSetInteger(junk, 0);
    EXPECT_EQ(CustomObject_SpawnForCheck(100, 0, 0, 0, false, nullptr), nullptr);

    CVarSetInteger(junk, 1);
    ASSERT_NE(CustomObject_SpawnForCheck(100, 0, 0, 0, false, nullptr), nullptr);
    // With junk on, the obtained check gets actor 80 in place of the 70 that an unobtained Plinket
    // shows.
    EXPECT_EQ(made.back().descriptor->actorId, 80);
    CVarClear(junk);
}

TEST_F(CustomObjectTest, ASecretKeyStandsHigherAtHalfScaleWithItsNumber) {
    const int32_t source = SecretCheck(4);
    Place(100, RI_STOP_N_JUBB_KEY, source);
    ActorRecord* key = CustomObject_SpawnForCheck(100, 0, 100, 0, false, nullptr);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(made.back().descriptor->actorId, 605);
    // The key was asked for at height 100 and stands 50 above it.
    EXPECT_FLOAT_EQ(key->position.y, 150.0f);
    EXPECT_FLOAT_EQ(key->scale, 0.5f);
    // The number sits above the low 23 bits of the word, so the shift by 23 brings secret number 4
    // back out.
    EXPECT_EQ(key->optionWord >> 23, 4u);
}

TEST_F(CustomObjectTest, NumberedObjectsCarryTheirSourceNumber) {
    const int32_t honeycomb = CheckOf(RIK_EMPTY_HONEYCOMB, 2);
    const int32_t token = CheckOf(RIK_ZORBLE_TOKEN, 2);
    Place(100, RI_EMPTY_HONEYCOMB, honeycomb);
    Place(101, RI_ZORBLE_TOKEN, token);
    Place(102, RI_MUSIC_NOTE, CheckOf(RIK_NOTE, 2));
    // These objects keep the source's number in local[0], whereas a Plinket keeps it in local[1].
    EXPECT_EQ(static_cast<int32_t>(CustomObject_SpawnForCheck(100, 0, 0, 0, false, nullptr)->local[0]),
              Rando_GetCheck(honeycomb).subId);
    EXPECT_EQ(static_cast<int32_t>(CustomObject_SpawnForCheck(101, 0, 0, 0, false, nullptr)->local[0]),
              Rando_GetCheck(token).subId);
    // A note is drawn without the alpha bit 25.
    EXPECT_EQ(CustomObject_SpawnForCheck(102, 0, 0, 0, false, nullptr)->fadeWord & (1u << 25), 0u);
}

TEST_F(CustomObjectTest, QueuedSpawnsComeOnTheNextPassOncePerMap) {
    Place(100, RI_PLINKET, CheckOf(RIK_PLINKET, 2));
    // A queued request returns null even though it is accepted: the object is made by the deferred
    // pass, so the caller gets no actor to work with.
    EXPECT_EQ(CustomObject_SpawnForCheck(100, 1, 2, 3, true, nullptr), nullptr);
    EXPECT_TRUE(made.empty());
    CustomObject_RunDeferredSpawns();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_FLOAT_EQ(made[0].actor.position.z, 3.0f);
    CustomObject_RunDeferredSpawns();
    EXPECT_EQ(made.size(), 1u);
}

TEST_F(CustomObjectTest, LaunchesAlternateTheirSpinAndUseTheCheckRow) {
    float spins[3];
    for (float& spin : spins) {
        MadeActor& target = made.emplace_back();
        // This actor does not come from a spawn, so its marker has to be linked by hand before the
        // launch.
        target.actor.marker = &target.marker;
        // The values are set again for each launch, so the three launches get equal random input
        // and may differ in spin alone.
        randomValues = { 0.5f, 0.5f, 0.5f, 0.25f, 0.75f };
        CustomObject_Launch(676, &target.actor, false);
        const BundleMember* member = bundle_member_get(&target.actor);
        spin = member->spin;
        EXPECT_NE(target.actor.stateWord & ACTOR_BUNDLE_FLIGHT, 0u);
        EXPECT_EQ(member->phase, BUNDLE_PHASE_FLYING);
        EXPECT_FLOAT_EQ(member->velocity.x, 350.0f);
        EXPECT_FLOAT_EQ(member->velocity.y, 675.0f);
        EXPECT_FLOAT_EQ(member->velocity.z, 0.0f);
        EXPECT_FLOAT_EQ(member->yaw, 90.0f);
        EXPECT_EQ(member->coin, 1);
    }
    // The sign of the first spin is left open. What counts is the size, 400, and the flip from one
    // launch to the next, so the test does not depend on which way the first one turns.
    EXPECT_FLOAT_EQ(std::fabs(spins[0]), 400.0f);
    EXPECT_FLOAT_EQ(spins[1], -spins[0]);
    EXPECT_FLOAT_EQ(spins[2], spins[0]);
}

TEST_F(CustomObjectTest, APlainLaunchGoesUpAndABundleLaunchTakesTheSpread) {
    MadeActor& plain = made.emplace_back();
    plain.actor.marker = &plain.marker;
    randomValues = { 0.0f, 0.5f, 0.0f };
    CustomObject_Launch(500, &plain.actor, true);
    EXPECT_FLOAT_EQ(bundle_member_get(&plain.actor)->velocity.y, 305.0f);

    MadeActor& member = made.emplace_back();
    member.actor.marker = &member.marker;
    member.actor.position.y = 42.0f;
    BundleRow row {};
    // With these flags the yaw comes from the row, and the launch height is kept in the actor.
    row.flags = BUNDLE_FIXED_YAW | BUNDLE_LAUNCH_HEIGHT;
    row.speedX = 100.0f;
    row.speedY = 500.0f;
    row.speedYRange = 100.0f;
    row.speedZ = 60.0f;
    row.fixedYaw = 33.0f;
    bundleSpread = 2.0f;
    // The one random value places the upward speed in its range: 500 + 0.5 * 100 = 550. The spread
    // of 2 doubles the sideways speeds, 100 to 200 and 60 to 120, but leaves the upward speed
    // alone.
    randomValues = { 0.5f };
    CustomObject_LaunchActor(&member.actor, 7, &row, 0.0f);
    const BundleMember* flight = bundle_member_get(&member.actor);
    EXPECT_FLOAT_EQ(flight->velocity.x, 200.0f);
    EXPECT_FLOAT_EQ(flight->velocity.y, 550.0f);
    EXPECT_FLOAT_EQ(flight->velocity.z, 120.0f);
    EXPECT_EQ(flight->bundle, 7);
    EXPECT_FLOAT_EQ(flight->yaw, 33.0f);
    // The launch uses the spread up and sets it back to 1, so the next launch is not widened too.
    EXPECT_FLOAT_EQ(bundleSpread, 1.0f);
    float height;
    // The word holds the bits of a float, so they are copied; a cast would convert the number
    // instead.
    std::memcpy(&height, &member.actor.kindWordA, sizeof height);
    EXPECT_FLOAT_EQ(height, 42.0f);
}

TEST_F(CustomObjectTest, ToastsSayWhoFoundWhatAndCountTheSecretItems) {
    const int32_t molehill = CheckOf(RIK_MOLEHILL, 1);
    Place(100, RI_MOLEHILL, molehill);
    Rando_NotifyCollected(100, "You");
    Place(200, RI_PLINKET, CheckOf(RIK_PLINKET, 2));
    Rando_NotifyCollected(200, "Pim");
    // Secret items 1 to 3 are all placed as obtained, which gives the "(3 / 7)" in the toast for
    // the third.
    for (int32_t n = 1; n <= 3; n++) {
        Place(300 + n, RI_STOP_N_JUBB_EGG, SecretCheck(n), true);
    }
    Rando_NotifyCollected(303, "You");

    const auto toasts = NewToasts();
    ASSERT_EQ(toasts.size(), 3u);
    EXPECT_EQ(toasts[0].prefix, "You learned");
    // A molehill teaches a move, so the toast names the move found through the source's subId, not
    // the item.
    EXPECT_EQ(toasts[0].message, StartupTables::kMoveNames[Rando_GetCheck(molehill).subId]);
    EXPECT_EQ(toasts[0].suffix, "");
    EXPECT_EQ(toasts[1].prefix, "Pim collected a");
    EXPECT_EQ(toasts[1].message, "Plinket");
    EXPECT_EQ(toasts[2].suffix, "(3 / 7)");
    // Secret item 3 is green, the words around it white.
    EXPECT_FLOAT_EQ(toasts[2].messageColor.y, 0.55f);
    EXPECT_FLOAT_EQ(toasts[2].prefixColor.x, 1.0f);
    EXPECT_EQ(toasts[0].itemIcon, nullptr);
}

TEST_F(CustomObjectTest, ANoteOfAnotherLevelRaisesOnlyThatLevelsCount) {
    GoTo(5);
    // Item 12 counts the notes of the current level, here 5. A note from level 2 must leave it
    // alone, so no item write is expected.
    game.items[12] = 7;
    levelNotes[2] = 4;
    levelNotes[5] = 9;
    Place(100, RI_MUSIC_NOTE, CheckOf(RIK_NOTE, 2));
    CustomObject_Collect(100, true);

    EXPECT_EQ(levelNotes[2], 5);
    EXPECT_EQ(levelNotes[5], 9);
    EXPECT_TRUE(game.itemWrites.empty());
    EXPECT_EQ(tracks, (std::vector<std::pair<int32_t, int32_t>> { { 9, 16000 } }));
    EXPECT_EQ(sparkles.size(), 1u);
    EXPECT_TRUE(StoredObtained(100));
}

TEST_F(CustomObjectTest, ANoteOfTheCurrentLevelSetsTheLevelsCounter) {
    GoTo(2);
    Place(100, RI_MUSIC_NOTE, CheckOf(RIK_NOTE, 2));
    CustomObject_Collect(100, true);
    // The note belongs to the level being played, so the count also reaches item 12, going from 0
    // to 1.
    EXPECT_EQ(game.items[12], 1);
}

TEST_F(CustomObjectTest, TheNoteScoreWordPacksNineLevelsAndKeepsBit63) {
    // The order of the fields in the packed word, lowest first: level 10 takes bits 0 to 6, level
    // 9 bits 7 to 13, and so on up to level 1 in bits 56 to 62. Nine fields of 7 bits fill 63
    // bits, which leaves bit 63 free.
    const int32_t levels[] = { 10, 9, 8, 7, 5, 4, 3, 2, 1 };
    for (int32_t k = 0; k < 9; k++) {
        levelNotes[levels[k]] = static_cast<uint8_t>(10 + k);
    }
    // Level 6 has no field in the word, so its 99 must not show up in the result.
    levelNotes[6] = 99;
    // The low field starts full to prove that old counts are replaced: 0x7F combined with the new
    // 10 by a plain OR would stay 0x7F.
    SaveRecord::Put<uint64_t>(*mRecord, SaveRecord::kNoteScores, (1ull << 63) | 0x7F);
    // Level 1 starts at 17, and the collected note brings it to the 18 that the expected word
    // holds.
    levelNotes[1] -= 1;
    Place(100, RI_MUSIC_NOTE, CheckOf(RIK_NOTE, 1));
    CustomObject_Collect(100, true);

    uint64_t expected = 1ull << 63;
    for (int32_t k = 0; k < 9; k++) {
        expected |= static_cast<uint64_t>(10 + k) << (7 * k);
    }
    EXPECT_EQ(SaveRecord::Get<uint64_t>(*mRecord, SaveRecord::kNoteScores), expected);
}

TEST_F(CustomObjectTest, TheFifthWimbitOfALevelElsewhereQueuesItsPiece) {
    game.player = { 12.0f, 34.0f, -56.0f };
    for (int32_t k = 0; k < 5; k++) {
        // Checks 100 to 104 take the five wimbits of level 4, one per skip value. The first four
        // are already obtained, so collecting 104 completes the set.
        Place(100 + k, RI_WIMBIT_BLUE, CheckOf(RIK_WIMBIT, 4, -1, k), k < 4);
    }
    CustomObject_Collect(104, true);
    ASSERT_EQ(queued.size(), 1u);
    // The queued call carries the level's piece check first and then the player's position, so the
    // piece is to appear where the player stands.
    EXPECT_EQ(static_cast<int32_t>(queued[0].args[0]), Rando_GetWimbitPieceCheck(4));
    EXPECT_EQ(static_cast<int32_t>(queued[0].args[1]), 12);
    EXPECT_EQ(static_cast<int32_t>(queued[0].args[3]), -56);
}

TEST_F(CustomObjectTest, AWimbitOfTheCurrentLevelSetsItsBit) {
    GoTo(4);
    // A bit that is already set has to survive: 0x10 with bit 1 added gives 0x12.
    game.items[18] = 0x10;
    Place(100, RI_WIMBIT_GREEN, CheckOf(RIK_WIMBIT, 4));
    CustomObject_Collect(100, true);
    // The green wimbit is shown by marker kind 91: bit 1.
    EXPECT_EQ(game.items[18], 0x12);
    EXPECT_TRUE(queued.empty());
}

TEST_F(CustomObjectTest, TheSeventhSecretItemStartsTheCredits) {
    for (int32_t n = 1; n <= 7; n++) {
        // Six of the seven are obtained beforehand, so the collection of check 307 is the one that
        // completes them.
        Place(300 + n, RI_STOP_N_JUBB_EGG, SecretCheck(n), n < 7);
    }
    CustomObject_Collect(307, true);
    EXPECT_EQ(creditsParades, 1);
}

TEST_F(CustomObjectTest, TouchingAnObjectCollectsItsCheckAndANoteIsRemoved) {
    CVarSetInteger("gRandoSettings.RandoNotifications", 1);
    GoTo(2);
    Place(100, RI_MUSIC_NOTE, CheckOf(RIK_NOTE, 2));
    ActorRecord* note = CustomObject_SpawnForCheck(100, 0, 0, 0, false, nullptr);
    ASSERT_NE(note, nullptr);
    Prop prop {};
    // The marker is all the prop needs here: it carries the check's id, which leads from the
    // touched object to its check.
    prop.ref.marker = note->marker;

    CustomObject_CollectByProp(&prop);

    // Cleared ahead of the expectations, because the ASSERT among them returns at once on failure
    // and would leave the variable set.
    CVarClear("gRandoSettings.RandoNotifications");
    // Check 100 is the one check placed, so it is entry 0 of the run state. The collection must
    // reach both this state and the stored record.
    EXPECT_TRUE(Rando_RunState()[0].obtained);
    EXPECT_TRUE(StoredObtained(100));
    EXPECT_FALSE(CustomObject_IsPending(100));
    EXPECT_TRUE(made[0].removed);
    EXPECT_EQ(game.items[12], 1);
    ASSERT_EQ(NewToasts().size(), 1u);
    EXPECT_EQ(NewToasts()[0].prefix, "You collected a");
    // Collected once: a second touch changes nothing.
    CustomObject_CollectByProp(&prop);
    EXPECT_EQ(game.items[12], 1);
}

TEST_F(CustomObjectTest, ARemoteCollectionLeavesThePresentObject) {
    Place(100, RI_PLINKET, CheckOf(RIK_PLINKET, 2));
    ASSERT_NE(CustomObject_SpawnForCheck(100, 0, 0, 0, false, nullptr), nullptr);
    // Collecting by check id stores the result but does not touch the object in the map, unlike
    // the touch in the test above, which removes the note.
    CustomObject_Collect(100, true);
    EXPECT_FALSE(made[0].removed);
    EXPECT_TRUE(StoredObtained(100));
}

TEST_F(CustomObjectTest, FindingAnObjectSpawnsItOnceAndAnItemWithoutOneGivesNone) {
    qztest::LogCapture log;
    Place(100, RI_PLINKET, CheckOf(RIK_PLINKET, 2));
    ActorRecord* found = Rando_FindActorForCheck(100);
    ASSERT_NE(found, nullptr);
    // The object is made at the check's own place, raised by 50. The second call below returns the
    // same actor, not a new one.
    EXPECT_FLOAT_EQ(found->position.y, static_cast<float>(Rando_GetCheck(100).y + 50));
    EXPECT_EQ(Rando_FindActorForCheck(100), found);

    // Check 101 holds its own item in the stored states; an unknown item has no object.
    RandoCheckState unknown = RandoRecord_GetCheck(*mRecord, 101);
    unknown.itemId = RI_UNKNOWN;
    RandoRecord_SetCheck(*mRecord, 101, unknown);
    EXPECT_EQ(Rando_FindActorForCheck(101), nullptr);
    // Asked twice on purpose: both calls give null, yet the error is logged once.
    EXPECT_EQ(Rando_FindActorForCheck(101), nullptr);
    EXPECT_EQ(log.CountContaining(spdlog::level::err, "Object 1 of check"), 1u);
}

TEST_F(CustomObjectTest, TheAppearJingleFollowsTheItem) {
    Place(100, RI_PLINKET, CheckOf(RIK_PLINKET, 2));
    Place(101, RI_MUSIC_NOTE, CheckOf(RIK_NOTE, 2));
    // Check 102 is already obtained, so it adds neither a jingle nor a track. The Plinket gives
    // the one piece jingle and the note of check 101 the one track.
    Place(102, RI_MUSIC_NOTE, CheckOf(RIK_NOTE, 2), true);
    CustomObject_PlayAppearJingle(100);
    CustomObject_PlayAppearJingle(101);
    CustomObject_PlayAppearJingle(102);
    EXPECT_EQ(pieceJingles, 1);
    EXPECT_EQ(tracks, (std::vector<std::pair<int32_t, int32_t>> { { 43, 28000 } }));
}

TEST_F(CustomObjectTest, TheWaterPyramidDrainsOnlyOnceBothOfItsChecksAreObtained) {
    // The flag hangs on these two check ids, not on what they hold, so plain Plinkets will do as
    // their items.
    Place(RC_QV_PLINKET_WATER_PYRAMID, RI_PLINKET, CheckOf(RIK_PLINKET, 2));
    Place(RC_QV_ZORBLE_TOKEN_INSIDE_WATER_PYRAMID, RI_PLINKET, CheckOf(RIK_PLINKET, 3));
    CustomObject_Collect(RC_QV_PLINKET_WATER_PYRAMID, false);
    EXPECT_EQ(Rando_GetInfFlag(RANDO_INF_WATER_PYRAMID_DRAINED), 0);
    CustomObject_Collect(RC_QV_ZORBLE_TOKEN_INSIDE_WATER_PYRAMID, false);
    EXPECT_EQ(Rando_GetInfFlag(RANDO_INF_WATER_PYRAMID_DRAINED), 1);
}

// A check and the randomizer flag that must be set once it is obtained.
struct FlagCase {
    int32_t check;
    RandoInfId flag;
};

// Adds the parameter to the slot fixture, so each case runs as a test of its own with its own
// set-up.
class CheckFlagTest : public RandomizedSlotTest, public testing::WithParamInterface<FlagCase> {};

TEST_P(CheckFlagTest, ObtainingTheCheckSetsItsFlag) {
    // The item is the same in each case, so a flag that gets set can come from the check alone.
    Place(GetParam().check, RI_PLINKET, CheckOf(RIK_PLINKET, 2));
    CustomObject_Collect(GetParam().check, false);
    EXPECT_EQ(Rando_GetInfFlag(GetParam().flag), 1);
}

// A further check with a flag of its own needs just another FlagCase here. One that waits for a
// second check, like the water pyramid, does not fit this pattern.
INSTANTIATE_TEST_SUITE_P(Checks, CheckFlagTest,
                         testing::Values(FlagCase { RC_JV_PLINKET_JORRUM_RAISED, RANDO_INF_JORRUM_RAISED },
                                         FlagCase { RC_JV_PLINKET_RINGS, RANDO_INF_MINIGAME_RINGS_COMPLETED },
                                         FlagCase { RC_XQB_PLINKET_DOBBETH, RANDO_INF_ANCHOR_RAISED }));

} // namespace

}  // namespace custom_object_test
