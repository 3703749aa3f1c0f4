// Consumable and creature retention against a game file in play: keys, the entries'
// cap, the hooks that keep collected things away, bundle members, creature masks, the
// randomizer file, and the blocks as the slot file writes and reads them.
#include "RetentionFixture.h"

#include "port/Enhancements/Retention/ConsumableRetention.h"
#include "port/Enhancements/Retention/CreatureRetention.h"
#include "port/Enhancements/Retention/NoteRetention.h"
#include "port/Save/SaveSlotFormat.h"
#include "core2/world/cube.h"
#include "support/Files.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace retention_test {

namespace {

using qztest::Fakes;

// Tests switch a feature in two steps: CVarSetInteger stores the value, then
// PortFeature_RunCommitted with the same key makes the feature act on it.
constexpr const char* kConsumables = "gEnhancements.Gameplay.ConsumableRetention";
constexpr const char* kCreatures = "gEnhancements.Gameplay.WimbitRetention";

// Fixture that reaches consumable retention the way a running game does: pick-ups arrive as
// events, and spawn or drop requests are asked through the hooks. The current map is mGame.map, 40
// unless a test changes it, and it becomes part of each key made.
class ConsumableRetentionTest : public qztest::RetentionTest {
  protected:
    void TearDown() override {
        CVarSetInteger(kConsumables, 0);
        RetentionTest::TearDown();
    }

    // The pick-up of a static prop at a position.
    void PickUpProp(int16_t x, int16_t y, int16_t z) {
        // The prop lives on this stack frame, so its pointer is good for a listener only while
        // Raise runs.
        Prop prop {};
        prop.x = x;
        prop.y = y;
        prop.z = z;
        ConsumableCollectedArgs args {};
        args.prop = &prop;
        Raise(PortEventIds::OnConsumableCollected, &args);
    }

    // Pick-up of a spawned actor. Only collectible is filled in; the empty initializer leaves prop
    // null, the reverse of PickUpProp, and so the two kinds of pick-up can be told apart.
    void PickUpActor(ActorRecord* actor) {
        ConsumableCollectedArgs args {};
        args.collectible = actor;
        Raise(PortEventIds::OnConsumableCollected, &args);
    }

    // The game's spawn request; true when a hook stopped it.
    static bool SpawnStopped(int32_t actorId, int32_t x, int32_t y, int32_t z) {
        // The empty initializer starts handled at false, so a true result can only have been set
        // by a listener.
        ActorSpawnArgs args {};
        args.actorKind = actorId;
        args.position[0] = x;
        args.position[1] = y;
        args.position[2] = z;
        Raise(PortEventIds::OnActorSpawn, &args);
        return args.handled;
    }

    // Asks hook 40 with 0 as the game's own answer, so true means that retention overrode it and
    // the prop is left out.
    static bool PropDropped(int32_t x, int32_t y, int32_t z, int32_t kind) {
        Vec3i at = { x, y, z };
        return PortEnhancements_VanillaBehavior(40, 0, &at, kind);
    }
};

// From the lowest bits up, a key holds 8 bits of map, 8 bits of member, then 16 bits each for x, y
// and z. Negative coordinates keep their two's complement bits, so -1 becomes 0xFFFF.
TEST_F(ConsumableRetentionTest, KeysPackMapMemberAndTheLow16BitsOfEachAxis) {
    struct Case {
        int32_t map, x, y, z, member;
        uint64_t key;
    };
    // The last row overflows its fields: map 300 is 0x12C and keeps 0x2C, x 0x12345 keeps 0x2345,
    // and z -32768 becomes 0x8000. Maps 256 apart therefore share their keys.
    const Case cases[] = {
        { 40, 1, 2, 3, 0, 0x0003000200010028ull },
        { 40, -1, -2, -3, 5, 0xFFFDFFFEFFFF0528ull },
        { 300, 0x12345, 0x7FFF, -32768, 255, 0x80007FFF2345FF2Cull },
    };
    for (const Case& c : cases) {
        // MakeKey takes no map argument; it reads the current one, which must be set before the
        // call.
        mGame.map = c.map;
        EXPECT_EQ(ConsumableRetention_MakeKey(c.x, c.y, c.z, c.member), c.key) << c.map << " " << c.x;
    }
}

// Follows one pick-up from the event to its stored bytes and on to both hooks that must then keep
// it away, each tried with a near miss.
TEST_F(ConsumableRetentionTest, APickedUpPropStaysAwayAndItsEntryIsTheKeysBytes) {
    CVarSetInteger(kConsumables, 1);
    PortFeature_RunCommitted(kConsumables);
    PickUpProp(-100, 200, 300);
    ASSERT_EQ(ConsumableCount(), 1u);
    const uint8_t* entry = mFakes->Port() + RETENTION_CONSUMABLE_ENTRIES;
    // The key's bytes with the lowest first: map 40, member 0, then -100 as 9C FF, 200 as C8 00
    // and 300 as 2C 01. A changed byte order would orphan entries in existing saves.
    const uint8_t expected[] = { 40, 0, 0x9C, 0xFF, 0xC8, 0x00, 0x2C, 0x01 };
    EXPECT_EQ(std::vector<uint8_t>(entry, entry + 8), std::vector<uint8_t>(std::begin(expected), std::end(expected)));

    EXPECT_TRUE(PropDropped(-100, 200, 300, 1745));
    // The entry stores no kind, so the hook itself has to check the kind it is asked about; the
    // position alone would match here.
    EXPECT_FALSE(PropDropped(-100, 200, 300, 1746)) << "another kind of prop";
    EXPECT_FALSE(PropDropped(-100, 200, 301, 1745));
    // An actor at the same point finds the entry the static prop left, because both ask for the
    // key with member 0.
    EXPECT_TRUE(SpawnStopped(82, -100, 200, 300));
    EXPECT_FALSE(SpawnStopped(70, -100, 200, 300)) << "not a consumable";
    // The asked key now starts with 41 while the entry starts with 40, so the same position no
    // longer matches.
    mGame.map = 41;
    EXPECT_FALSE(PropDropped(-100, 200, 300, 1745)) << "another map";

    // Switched off, everything comes back; the entry stays.
    mGame.map = 40;
    CVarSetInteger(kConsumables, 0);
    PortFeature_RunCommitted(kConsumables);
    EXPECT_FALSE(PropDropped(-100, 200, 300, 1745));
    EXPECT_FALSE(SpawnStopped(82, -100, 200, 300));
    EXPECT_EQ(ConsumableCount(), 1u);
}

// A full table must refuse new keys without disturbing those it holds, and must not flood the log.
TEST_F(ConsumableRetentionTest, The2049thPickUpIsForgottenWithOneWarningPerRun) {
    qztest::LogCapture log;
    // Fills every slot with a distinct key: x runs from 0 to 2047, which fits the key's 16 bits
    // without wrapping.
    for (int32_t i = 0; i < RETENTION_CONSUMABLE_CAPACITY; i++) {
        ConsumableRetention_SetCollected(ConsumableRetention_MakeKey(i, 0, 0, 0));
    }
    // This key has been held since the first pass of the loop. The lookup for a held key has to
    // come before the test for a full table, or this call would raise the warning.
    ConsumableRetention_SetCollected(ConsumableRetention_MakeKey(0, 0, 0, 0));
    EXPECT_EQ(ConsumableCount(), 2048u);
    EXPECT_EQ(log.CountContaining(spdlog::level::warn, "[ConsumableRetention]"), 0u) << "a held key is no pick-up";

    // x 5000 lies outside the 0 to 2047 used above, so this is a new key with no slot left.
    const uint64_t late = ConsumableRetention_MakeKey(5000, 0, 0, 0);
    ConsumableRetention_SetCollected(late);
    // A second refused key, different from the first, shows that the warning is not repeated for
    // each loss.
    ConsumableRetention_SetCollected(ConsumableRetention_MakeKey(5001, 0, 0, 0));
    EXPECT_EQ(ConsumableCount(), 2048u);
    EXPECT_FALSE(ConsumableRetention_IsCollected(late));
    // The key in the last slot is still found, so the refused ones did not overwrite it.
    EXPECT_TRUE(ConsumableRetention_IsCollected(ConsumableRetention_MakeKey(2047, 0, 0, 0)));
    EXPECT_EQ(log.Count(spdlog::level::warn,
                        "[ConsumableRetention] All 2048 slots are in use; further pickups won't be kept"),
              1u);
}

TEST_F(ConsumableRetentionTest, WithoutARecordNothingIsKeptOrFound) {
    // With no active record there is no block to write to or search; both calls must cope with
    // that instead of using a null area.
    mFakes->recordActive = false;
    const uint64_t key = ConsumableRetention_MakeKey(1, 2, 3, 0);
    ConsumableRetention_SetCollected(key);
    EXPECT_FALSE(ConsumableRetention_IsCollected(key));
    // The record is made active again so that the count reads its real block: the key was dropped,
    // not held back for later.
    mFakes->recordActive = true;
    EXPECT_EQ(ConsumableCount(), 0u);
}

// AskBundle returns whether retention answered the request and the actor it spawned. The test
// follows two members of one bundle through spawn, pick-up and respawn, then a bundle whose
// members carry no tag.
TEST_F(ConsumableRetentionTest, TaggedBundleMembersAreRememberedByMemberOthersAlwaysReturn) {
    CVarSetInteger(kConsumables, 1);
    PortFeature_RunCommitted(kConsumables);
    // The fractions show how the point turns into a key: it is cut toward zero to 10, 20, -30.
    // Rounding would give 11 and -31, and the keys checked below would miss.
    const Vec3f point = { 10.7f, 20.2f, -30.9f };

    // Bundle 1 (tagged): two members at one point differ by their member field.
    const auto [answer0, member0] = AskBundle(1, 73, 0, point);
    const auto [answer1, member1] = AskBundle(1, 73, 1, point);
    ASSERT_TRUE(answer0);
    ASSERT_NE(member0, nullptr);
    ASSERT_NE(member1, nullptr);
    EXPECT_EQ(member0->portTag, ACTOR_PORT_TAG_CONSUMABLE);
    EXPECT_EQ(mFakes->spawned.size(), 2u);
    // The untagged actor further down gets the same flag, so the flag is not what decides whether
    // a pick-up is remembered.
    member0->stateWord |= ACTOR_BUNDLE_FLIGHT;
    PickUpActor(member0);
    EXPECT_EQ(member0->portTag, 0u) << "the tag is taken off with the pick-up";
    // A bundle member is stored as its index plus one: index 0 gives member 1 and index 1 gives
    // member 2. Member 0 is left to static props.
    EXPECT_TRUE(ConsumableRetention_IsCollected(ConsumableRetention_MakeKey(10, 20, -30, 1)));
    EXPECT_FALSE(ConsumableRetention_IsCollected(ConsumableRetention_MakeKey(10, 20, -30, 2)));
    EXPECT_FALSE(ConsumableRetention_IsCollected(ConsumableRetention_MakeKey(10, 20, -30, 0)))
        << "a static prop at the same point is another consumable";

    // Spawned again: the collected member stays away, its sibling comes back.
    mFakes->spawned.clear();
    // True with a null actor means the request was answered by spawning nothing. An answer of
    // false would hand it back to the game, which would bring the collected member back.
    EXPECT_EQ(AskBundle(1, 73, 0, point), std::make_pair(true, static_cast<ActorRecord*>(nullptr)));
    EXPECT_NE(AskBundle(1, 73, 1, point).second, nullptr);
    EXPECT_EQ(mFakes->spawned.size(), 1u);

    // Bundle 2 of a retained kind: spawned by retention, untagged, never remembered.
    const auto [answer2, untagged] = AskBundle(2, 82, 0, point);
    EXPECT_TRUE(answer2);
    ASSERT_NE(untagged, nullptr);
    EXPECT_EQ(untagged->portTag, 0u);
    untagged->stateWord |= ACTOR_BUNDLE_FLIGHT;
    // The count is taken just before the pick-up, so the check does not depend on how many entries
    // the earlier steps left.
    const uint32_t before = ConsumableCount();
    PickUpActor(untagged);
    EXPECT_EQ(ConsumableCount(), before);

    // Other kinds are the game's own.
    EXPECT_FALSE(AskBundle(1, 70, 0, point).first);
}

// The file type changes while an entry is already held. Retention must then stop recording and
// stop keeping things away, yet a save must still carry the blocks.
TEST_F(ConsumableRetentionTest, ARandomizerFileKeepsNothingButItsBlocksAreStillCopiedIntoTheSavedRecord) {
    CVarSetInteger(kConsumables, 1);
    PortFeature_RunCommitted(kConsumables);
    PickUpProp(1, 2, 3);
    ASSERT_EQ(ConsumableCount(), 1u);
    SetFileType(RETENTION_FILE_TYPE_RANDO);
    PickUpProp(4, 5, 6);
    // The count stays at 1: the second pick-up is not added and the first is not erased.
    EXPECT_EQ(ConsumableCount(), 1u);
    EXPECT_FALSE(PropDropped(1, 2, 3, 1745)) << "nothing is kept away in a randomizer file";
    EXPECT_FALSE(AskBundle(1, 73, 0, { 0, 0, 0 }).first) << "its bundles are the game's";

    // One nonzero value goes into each of the note, creature and quiz blocks, so the comparison
    // below notices a block that was not copied.
    mFakes->Port()[RETENTION_NOTE_BITMAP + 7] = 0x40;
    mFakes->Port()[RETENTION_CREATURE_MASKS + 5] = 9;
    mFakes->Port()[RETENTION_QUIZ_MOVES] = 3;
    // The target starts zeroed, so whatever is found in it after the event was put there by the
    // save listener.
    SaveBuffer saved {};
    SaveFileSaveEvent event {};
    event.record = &saved;
    Raise(PortEventIds::OnSaveFileSave, &event);
    // Compares everything from the note bitmap to the end of the port area in one run, the
    // consumable entries included.
    EXPECT_EQ(std::memcmp(saved.extension + RETENTION_NOTE_BITMAP, mFakes->Port() + RETENTION_NOTE_BITMAP,
                          RETENTION_PORT_AREA_SIZE - RETENTION_NOTE_BITMAP),
              0);
    // The live area had its file type set above, while the target still holds its initial 0, so
    // the copy did not touch that byte.
    EXPECT_EQ(saved.extension[RETENTION_FILE_TYPE], 0) << "only the retention blocks are copied";
}

// Modes 5, 7 and 10 are refused and mode 4 is recorded. The option is not set in this test:
// recording a pick-up does not wait for it, only keeping things away does.
TEST_F(ConsumableRetentionTest, SpecialGameModesKeepNothing) {
    for (const int32_t mode : { 5, 7, 10 }) {
        mGame.mode = mode;
        PickUpProp(1, 2, 3);
        EXPECT_EQ(ConsumableCount(), 0u) << mode;
    }
    mGame.mode = 4;
    PickUpProp(1, 2, 3);
    EXPECT_EQ(ConsumableCount(), 1u);
}

// Round trip through the JSON text on disk: build, write, load, then compare bytes.
TEST_F(ConsumableRetentionTest, TheBlocksCrossTheSlotFileUnchanged) {
    PickUpProp(-7, 8, 9);
    // A second entry with a negative axis and a nonzero member, so both fields have to survive the
    // text form too.
    ConsumableRetention_SetCollected(ConsumableRetention_MakeKey(100, -200, 300, 4));
    NoteRetention_MarkBit(40, 9);
    // A high map and bit number beside the low ones, to catch a bitmap that is cut short on its
    // way through the file.
    NoteRetention_MarkBit(255, 127);
    mFakes->Port()[RETENTION_CREATURE_MASKS + 5] = 31;
    mFakes->record->game[0] = SAVEBUFFER_MARKER;
    mFakes->record->game[1] = 1;

    const nlohmann::json doc = SaveManager_BuildSlotJson(*mFakes->record);
    qztest::WriteFile("saves/file1.json", doc.dump());
    // Slot 0 is read from file1.json, so the number here must fit the name written above.
    const std::unique_ptr<SaveBuffer> read = SaveManager_LoadSlot(0);
    ASSERT_NE(read, nullptr);
    // The range ends after two consumable entries, the two this test made; the length is that end
    // offset minus the start of the bitmap.
    EXPECT_EQ(std::memcmp(read->extension + RETENTION_NOTE_BITMAP, mFakes->Port() + RETENTION_NOTE_BITMAP,
                          RETENTION_CONSUMABLE_ENTRIES + 2 * RETENTION_CONSUMABLE_ENTRY_SIZE - RETENTION_NOTE_BITMAP),
              0);
}

// Fixture for creature masks, with the option on from the start. A level has one byte with five
// bits, so 31 means all five are held. Map 40 belongs to level 5 and map 42 to level 3, which is
// why most checks read mask 5.
class CreatureRetentionTest : public qztest::RetentionTest {
  protected:
    void SetUp() override {
        RetentionTest::SetUp();
        CVarSetInteger(kCreatures, 1);
        PortFeature_RunCommitted(kCreatures);
    }
    void TearDown() override {
        CVarSetInteger(kCreatures, 0);
        // The forced flag works apart from the option, so it is cleared as well; left on, it would
        // keep the hooks running in later tests.
        CreatureRetention_SetEnabled(false);
        RetentionTest::TearDown();
    }

    // Entering a level is signalled by the event that sets up its list; retention uses it to
    // reset, fill or restore the mask.
    void Enter(int32_t level) {
        SetPlinketListArgs args {};
        args.level = level;
        Raise(PortEventIds::OnSetPlinketList, &args);
    }

    // The position stays zero because a creature is matched by its actor kind within the level,
    // not by place as consumables are.
    static bool SpawnStopped(int32_t actorId) {
        ActorSpawnArgs args {};
        args.actorKind = actorId;
        Raise(PortEventIds::OnActorSpawn, &args);
        return args.handled;
    }
};

// Two numberings lead to the same five bits. Actors 94 to 98 map to 16, 4, 1, 8 and 2 in no
// regular order, while marker kinds 90 to 94 map to 1 << (kind - 90).
TEST_F(CreatureRetentionTest, ColourBitsByActorAndByMarkerKind) {
    const std::pair<int32_t, uint8_t> byActor[] = { { 94, 16 }, { 95, 4 }, { 96, 1 }, { 97, 8 },
                                                    { 98, 2 },  { 93, 0 }, { 99, 0 } };
    for (const auto& [actor, bit] : byActor) {
        EXPECT_EQ(CreatureRetention_ColorBit(actor), bit) << actor;
    }
    // The bits add up as the kinds go by: after kind 90 the mask is 1, after 92 it is 7 and after
    // 94 it is 31.
    for (int32_t kind = 90; kind <= 94; kind++) {
        CreatureRetention_OnSpawnCheck(kind);
        EXPECT_EQ(CreatureRetention_GetMask(5), (1 << (kind - 89)) - 1) << kind;
    }
    // Kind 95 is one past the range and must leave the mask as it was.
    CreatureRetention_OnSpawnCheck(95);
    EXPECT_EQ(CreatureRetention_GetMask(5), 31);
}

// Marker kind 92 sets bit 1 << 2 = 4, which is also the bit of actor 95, so 95 is kept away and 96
// with bit 1 is not. The second check finds the bit already set and raises nothing.
TEST_F(CreatureRetentionTest, ACreatureAlreadyHeldRaisesNoEvent) {
    CreatureRetention_OnSpawnCheck(92);
    CreatureRetention_OnSpawnCheck(92);
    EXPECT_EQ(sCollected, (std::vector<std::pair<int32_t, int32_t>> { { 4, 4 } }));
    EXPECT_TRUE(SpawnStopped(95));
    EXPECT_FALSE(SpawnStopped(96));
    EXPECT_TRUE(AskBundle(3, 95, 0, { 0, 0, 0 }).first);
    EXPECT_FALSE(AskBundle(3, 96, 0, { 0, 0, 0 }).first);
}

// A full mask alone must not hide the creatures for good, or a player who left without the reward
// could not earn it again.
TEST_F(CreatureRetentionTest, AllFiveCollectedWithoutTheRewardComeBackOnTheNextEntry) {
    for (int32_t kind = 90; kind <= 94; kind++) {
        CreatureRetention_OnSpawnCheck(kind);
    }
    ASSERT_EQ(CreatureRetention_GetMask(5), 31);
    // The reward piece spawned this visit: all five stay away.
    Fakes().piecesKnown[41] = true;
    EXPECT_TRUE(CreatureRetention_IsActive(5));
    EXPECT_TRUE(SpawnStopped(94));

    // The player left before taking it: the next entry brings them back.
    Fakes().piecesKnown.clear();
    // The level already counts as inactive here, but the mask itself is cleared only by the entry
    // that follows.
    EXPECT_FALSE(CreatureRetention_IsActive(5));
    Enter(5);
    EXPECT_EQ(CreatureRetention_GetMask(5), 0);
    EXPECT_FALSE(SpawnStopped(94));
}

TEST_F(CreatureRetentionTest, EnteringALevelWhosePieceIsCollectedHoldsAllFiveAndSetsItem18Quietly) {
    // Mask 5 is bits 1 and 4. Item 18 holds the mask and not a count, so entry must bring it from
    // 1 to 5, done as one quiet add of 4.
    mFakes->Port()[RETENTION_CREATURE_MASKS + 3] = 5;
    mGame.items[18] = 1;
    Enter(3);
    EXPECT_EQ(mGame.items[18], 5);
    EXPECT_EQ(mFakes->quietAdds, (std::vector<std::pair<int32_t, int32_t>> { { 18, 4 } }));

    // Piece numbers run in tens per level: (level - 1) * 10 + 1 gives 21 for level 3, and 41 for
    // level 5 in the test before.
    Fakes().piecesCollected[21] = true;
    Enter(3);
    EXPECT_EQ(CreatureRetention_GetMask(3), 31);
    EXPECT_EQ(mGame.items[18], 31);

    // Off, entries change nothing.
    CVarSetInteger(kCreatures, 0);
    PortFeature_RunCommitted(kCreatures);
    // Were the option still on, this entry would bring item 18 to 2.
    mFakes->Port()[RETENTION_CREATURE_MASKS + 4] = 2;
    Enter(4);
    EXPECT_EQ(mGame.items[18], 31);
}

// A creature received from a teammate is filed under the level of the map it came from, which need
// not be the current one.
TEST_F(CreatureRetentionTest, ATeammatesCreatureJoinsItsLevelAndIsRemovedHere) {
    ActorRecord* yellow = mFakes->MakeActor(94, 94);
    ActorRecord* blue = mFakes->MakeActor(96, 92);
    CreatureRetention_SetCollected(42, 16, false);
    EXPECT_EQ(CreatureRetention_GetMask(3), 16);
    EXPECT_TRUE(mGame.itemWrites.empty()) << "not the current level";
    // Several bits may arrive in one call: 2 | 16 is 18. This map is on the current level, so item
    // 18 and the live actors follow at once.
    CreatureRetention_SetCollected(40, 2 | 16, true);
    EXPECT_EQ(CreatureRetention_GetMask(5), 18);
    EXPECT_EQ(mGame.items[18], 18);
    // Actor 94 has bit 16 and goes. The other actor's numbers match neither 2 nor 16, so it stays.
    EXPECT_EQ(mFakes->removed, std::vector<ActorMarker*> { yellow->marker });
    EXPECT_NE(blue->marker, nullptr);
    // No event is raised for a received creature, since that would report it as the player's own
    // find.
    EXPECT_TRUE(sCollected.empty());
}

TEST_F(CreatureRetentionTest, TheForcedFlagSwitchesTheHooks) {
    CVarSetInteger(kCreatures, 0);
    PortFeature_RunCommitted(kCreatures);
    // Kind 90 sets bit 1, the bit of actor 96 asked about below. The mask is written even while
    // the option is off.
    CreatureRetention_OnSpawnCheck(90);
    EXPECT_FALSE(SpawnStopped(96)) << "remembered, but not kept away while off";
    // The forced flag is enough by itself: the option is still 0 here.
    CreatureRetention_SetEnabled(true);
    EXPECT_TRUE(SpawnStopped(96));
    CreatureRetention_SetEnabled(false);
    EXPECT_FALSE(SpawnStopped(96));
}

TEST_F(CreatureRetentionTest, BlocksAndMasksOutsideTheLevelsAreEmpty) {
    // Seeded with values the call must replace, so a call that writes nothing would not pass.
    int32_t size = -1;
    uint8_t* block = nullptr;
    CreatureRetention_GetBlock(&size, &block);
    EXPECT_EQ(size, 32);
    EXPECT_EQ(block, mFakes->Port() + RETENTION_CREATURE_MASKS);
    // The block has one byte per level number, 32 in total, so level 32 is one past its end and
    // must be answered without reading there.
    EXPECT_EQ(CreatureRetention_GetMask(0), 0);
    EXPECT_EQ(CreatureRetention_GetMask(32), 0);
    EXPECT_FALSE(CreatureRetention_IsActive(32));
    // Without a record both outputs are still written, as size 0 and a null block, so a caller is
    // not left with the old pointer.
    mFakes->recordActive = false;
    CreatureRetention_GetBlock(&size, &block);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(block, nullptr);
}

} // namespace

}  // namespace retention_test
