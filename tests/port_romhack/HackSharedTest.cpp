// The hooks romhacks share, configured the way a hack's registration does and driven
// through the game's questions and events.
#include "RomhackFixture.h"

#include "core2/actor/abilityprogress.h"
#include "core2/gc/transition.h"
#include "core2/hud/plinketscore.h"
#include "core2/lair/jigsawpicture.h"
#include "core2/state/flags_bitfield.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/PortFeature.h"

#include "libquillon/bridge/consolevariablebridge.h"
#include "libquillon/bridge/eventbridge.h"

namespace hack_shared_test {

namespace {

// The map the game is on, and the times location music was suspended.
int32_t sCurrentMap = 0;
// Neither variable is reset by the fixture, so a test that reads the count zeroes it first and one
// that sets the map puts it back to 0.
int32_t sSuspensions = 0;

} // namespace

// The __wrap_ prefix is the GNU linker's --wrap naming: with that option, calls to map_current_id
// from other objects arrive here. C linkage keeps the name unmangled, without which the linker
// would not match it.
extern "C" int32_t __wrap_map_current_id(void) {
    return sCurrentMap;
}

// Counts the call and touches no music, so a test can tell whether a hook asked for the
// suspension.
extern "C" void __wrap_music_map_suspend_location(void) {
    sSuspensions++;
}

namespace {

// Gates the spawn suppression and the collectible sweep alike; the listeners come and go with it.
constexpr const char* kNoteRetention = "gEnhancements.Gameplay.NoteRetention";

// Puzzle pieces, shown hints and progress flags live in the game's globals, so what one test sets
// would be seen by the next unless it is cleared here.
class HackSharedTest : public qztest::RomhackTest {
  protected:
    void TearDown() override {
        puzzlepiece_clear_all();
        ability_hint_shown_mask_set(0);
        flags_progress_clear_all();
        RomhackTest::TearDown();
    }

    // Asks behaviour id with the default answer and the integer or pointer extras.
    static bool Ask(int32_t id, bool answer, std::initializer_list<uint64_t> extras) {
        // The extras travel as 64-bit slots in the order the behaviour expects. The list's storage
        // lasts until the call returns, which is long enough for a hook that reads the slots
        // during the call.
        return PortEnhancements_VanillaBehaviorSlots(id, answer ? 1 : 0, extras.begin(),
                                                     static_cast<int32_t>(extras.size()));
    }
    // A hook can write its answer through this slot, so the variable pointed at must outlive the
    // call to Ask.
    static uint64_t Pointer(const void* value) { return reinterpret_cast<uintptr_t>(value); }

    // Behaviour 102 from current towards destination; the exit kind it leaves.
    static int32_t ExitKind(int32_t current, int32_t destination) {
        // 3 stands for the game's own choice: getting it back means that no rule matched. The call
        // also leaves its mark, because the map left here is what a later EntryKind is matched
        // against.
        int32_t kind = 3;
        Ask(102, true, { static_cast<uint64_t>(current), static_cast<uint64_t>(destination), Pointer(&kind) });
        return kind;
    }
    // Behaviour 101 on entering map; the entry kind it leaves.
    static int32_t EntryKind(int32_t map) {
        // 2 is the game's own entry kind, chosen different from the 3 of ExitKind so that the two
        // defaults cannot be confused.
        int32_t kind = 2;
        Ask(101, true, { static_cast<uint64_t>(map), Pointer(&kind) });
        return kind;
    }
};

// Piece 74 counts for level 8 by the game's own rules; the group below moves it to level 10.
const int32_t kGroupPieces[] = { 74 };
const HackPuzzleGroup kGroups[] = { { 10, kGroupPieces, 1 } };

// Pieces 71 to 74 belong to level 8 and 91 to level 10. With the group, 74 leaves level 8 (4
// becomes 3) and joins 91 in level 10 (1 becomes 2).
TEST_F(HackSharedTest, AGroupedPieceCountsForItsGroupsLevelOnly) {
    for (const int32_t piece : { 71, 72, 73, 74, 91 }) {
        puzzlepiece_set(piece, 1);
    }
    EXPECT_EQ(puzzlepiece_level_count(8), 4);
    HackShared_SetPuzzleCountRules(kGroups, 1, nullptr, 0);
    EXPECT_EQ(puzzlepiece_level_count(8), 3);
    EXPECT_EQ(puzzlepiece_level_count(10), 2);
    EXPECT_EQ(puzzlepiece_level_count(11), 0);
    // The cap applies after the grouping: level 8 holds 3 and reports 2, while level 10 holds
    // exactly 2 and is unchanged.
    HackShared_SetPuzzleCountCap(2);
    for (int32_t level = 1; level <= 10; level++) {
        EXPECT_LE(puzzlepiece_level_count(level), 2) << level;
    }
    EXPECT_EQ(puzzlepiece_level_count(8), 2);
    // Five pieces are set, but the total follows the capped counts: 2 for level 8 plus 2 for level
    // 10.
    EXPECT_EQ(puzzlepiece_total(), 4);
}

TEST_F(HackSharedTest, ExcludedPiecesCountNowhere) {
    for (const int32_t piece : { 71, 72, 73 }) {
        puzzlepiece_set(piece, 1);
    }
    // Piece 74 is not set in this test, so the group changes nothing here and the drop from 3 to 2
    // comes from the exclusion of 72 alone.
    const int32_t excluded[] = { 72 };
    HackShared_SetPuzzleCountRules(kGroups, 1, excluded, 1);
    EXPECT_EQ(puzzlepiece_level_count(8), 2);
    // Without groups the hook is off and the game counts its own way.
    HackShared_SetPuzzleCountRules(nullptr, 0, excluded, 1);
    EXPECT_EQ(puzzlepiece_level_count(8), 3);
}

TEST_F(HackSharedTest, TheFirstMatchingTransitionRuleWinsAndMapZeroMatchesAny) {
    // A rule reads: map left, map entered, entry kind, exit kind. The second and third rules both
    // fit a move from 3 to 7, so their order decides.
    const HackTransitionRule rules[] = { { 0, 5, 11, 12 }, { 3, 0, 21, 22 }, { 3, 7, 31, 32 } };
    HackShared_SetTransitionOverrides(rules, 3);
    // Before any exit the entry kind stays the game's.
    EXPECT_EQ(EntryKind(9), 2);
    // Both the first rule (any map to 5) and the second (3 to any map) fit; the earlier one gives
    // 12.
    EXPECT_EQ(ExitKind(3, 5), 12);
    // The second rule is met before the exact 3 to 7 rule, so the answer is 22 and not 32: a more
    // exact rule has no precedence over a wildcard placed before it.
    EXPECT_EQ(ExitKind(3, 7), 22);
    EXPECT_EQ(ExitKind(4, 7), 3);
    // The last exit was from map 4: no rule leads from it to 9.
    EXPECT_EQ(EntryKind(9), 2);
    // This exit makes 3 the map last left, which the two entry questions below depend on.
    EXPECT_EQ(ExitKind(3, 9), 22);
    EXPECT_EQ(EntryKind(9), 21);
    // Still coming from map 3, and again the first rule wins over the second: 11, not 21.
    EXPECT_EQ(EntryKind(5), 11);
}

TEST_F(HackSharedTest, AnOverrideRewritesTheSpawnFlagsOfItsActorOnly) {
    // A row reads: actor id, flags to clear, flags to set, draw scale. For the first row 0xFF
    // without 0x0F is 0xF0, and adding 0x100 gives 0x1F0. A scale of 0 means none is given, so the
    // descriptor's own 50 stays.
    const HackActorFlagOverride overrides[] = { { 0x123, 0x0F, 0x100, 0 }, { -1, 0, 0x1, 300 } };
    HackShared_SetActorFlagOverrides(overrides, 2);
    ActorDescriptor plain = {};
    plain.actorId = 0x123;
    plain.drawScale = 50;
    uint32_t flags = 0xFF;
    HackShared_ApplyActorFlagOverride(&plain, &flags);
    EXPECT_EQ(flags, 0x1F0u);
    EXPECT_EQ(HackShared_DrawScale(&plain), 50);

    ActorDescriptor scaled = {};
    // An id of -1 is matched like the others. Its descriptor has scale 0, so the 300 can come only
    // from the override.
    scaled.actorId = -1;
    flags = 0;
    HackShared_ApplyActorFlagOverride(&scaled, &flags);
    EXPECT_EQ(flags, 0x1u);
    EXPECT_EQ(HackShared_DrawScale(&scaled), 300);

    ActorDescriptor other = {};
    other.actorId = 0x124;
    flags = 0xFF;
    HackShared_ApplyActorFlagOverride(&other, &flags);
    EXPECT_EQ(flags, 0xFFu);
}

// Listener counts are compared with baselines taken before the hooks are set, once with the
// variable on and once with it off, so whatever else listens cancels out.
TEST_F(HackSharedTest, NoteRetentionSwitchesTheSuppressionAndTheSweepTogether) {
    // The game's own note retention is filed under the same variable and listens too.
    const auto frameListeners = [] { return qztest::PortListenerCount(PortEventIds::GameFrameUpdate); };
    const auto spawnListeners = [] { return qztest::PortListenerCount(PortEventIds::OnActorSpawn); };
    CVarSetInteger(kNoteRetention, 1);
    // Setting the variable alone is not enough here: this call makes the features filed under it
    // take up the new value.
    PortFeature_RunCommitted(kNoteRetention);
    const size_t otherFrame = frameListeners();
    const size_t otherSpawn = spawnListeners();
    CVarSetInteger(kNoteRetention, 0);
    PortFeature_RunCommitted(kNoteRetention);
    const size_t offFrame = frameListeners();
    const size_t offSpawn = spawnListeners();

    // Both hooks are configured while the variable is off. They must remember their settings
    // without listening yet, so the counts stay at the off baseline.
    HackShared_SetSpawnSuppressedActor(0x50);
    HackShared_EnableCollectibleSweep();
    EXPECT_EQ(spawnListeners(), offSpawn);
    EXPECT_EQ(frameListeners(), offFrame);

    CVarSetInteger(kNoteRetention, 1);
    PortFeature_RunCommitted(kNoteRetention);
    // Switching on adds exactly one listener per hook on top of the on baseline.
    EXPECT_EQ(spawnListeners(), otherSpawn + 1);
    EXPECT_EQ(frameListeners(), otherFrame + 1);

    ActorSpawnArgs spawn = {};
    // The neighbouring kind 0x51 goes first, because the same argument struct is used again and
    // handled must still be false at that point.
    spawn.actorKind = 0x51;
    EventSystemCallEvent(PortEventIds::OnActorSpawn, &spawn, __FILE__, __LINE__, "test");
    EXPECT_FALSE(spawn.handled);
    spawn.actorKind = 0x50;
    EventSystemCallEvent(PortEventIds::OnActorSpawn, &spawn, __FILE__, __LINE__, "test");
    EXPECT_TRUE(spawn.handled);
    // Handled with a null result tells the spawner that the request is settled and that there is
    // no actor.
    EXPECT_EQ(spawn.result, nullptr);

    // -1 takes the suppression away at once, with the variable still on. The sweep is independent
    // of it and keeps its frame listener until the variable goes off.
    HackShared_SetSpawnSuppressedActor(-1);
    EXPECT_EQ(spawnListeners(), otherSpawn);
    EXPECT_EQ(frameListeners(), otherFrame + 1);
    CVarSetInteger(kNoteRetention, 0);
    PortFeature_RunCommitted(kNoteRetention);
    EXPECT_EQ(frameListeners(), offFrame);
}

TEST_F(HackSharedTest, VetoedDialogsAreNotOpened) {
    const int32_t vetoed[] = { 0xD31, 0xD35 };
    HackShared_SetVetoedDialogs(vetoed, 2);
    // The default answer is false, so a true can come only from the veto. The first extra is the
    // dialog's id.
    EXPECT_TRUE(Ask(52, false, { 0xD35, 0 }));
    EXPECT_FALSE(Ask(52, false, { 0xD32, 0 }));
    // The count decides, not the pointer: a count of 0 lifts the veto even though the same array
    // is passed.
    HackShared_SetVetoedDialogs(vetoed, 0);
    EXPECT_FALSE(Ask(52, false, { 0xD35, 0 }));
}

TEST_F(HackSharedTest, FileSelectExitsReplaceTheFirstMapAndSkipTheIntro) {
    HackShared_EnableFileSelectExits();
    // Enabling twice must give the same answers as enabling once.
    HackShared_EnableFileSelectExits();
    int32_t map = 31;
    Ask(83, true, { Pointer(&map) });
    // The hook writes the new first map through the pointer, turning 31 into 145. Behaviours 82
    // and 84 are refused, while 85 keeps its default and shows that not every question nearby is
    // caught.
    EXPECT_EQ(map, 145);
    EXPECT_FALSE(Ask(82, true, {}));
    EXPECT_FALSE(Ask(84, true, {}));
    EXPECT_TRUE(Ask(85, true, {}));
}

TEST_F(HackSharedTest, AWarpWithinAMusicGroupKeepsTheLocationMusic) {
    const int32_t first[] = { 0x10, 0x11 };
    const int32_t second[] = { 0x11, 0x20 };
    // Map 0x11 is in both groups, so it can reach 0x10 through the first and 0x20 through the
    // second.
    const HackMapGroup groups[] = { { first, 2 }, { second, 2 } };
    HackShared_SetMusicKeepGroups(groups, 2);
    sSuspensions = 0;
    sCurrentMap = 0x11;
    // The answer stays true whether or not the groups match; the hook's effect shows in the
    // suspension count.
    EXPECT_TRUE(Ask(105, true, { 0x20 }));
    EXPECT_EQ(sSuspensions, 1);
    EXPECT_TRUE(Ask(105, true, { 0x10 }));
    EXPECT_EQ(sSuspensions, 2);
    sCurrentMap = 0x10;
    // 0x10 and 0x20 each share a group with 0x11 but none with each other. Membership does not
    // chain across groups, so nothing is suspended.
    Ask(105, true, { 0x20 });
    EXPECT_EQ(sSuspensions, 2);
    sCurrentMap = 0;
}

TEST_F(HackSharedTest, HintsAreMarkedShownOnSaveLoad) {
    // Hint 36 turns up as hint 4 below, its number less 32. Hint 5 is in neither place and stays
    // unshown.
    const int32_t hints[] = { 3, 36 };
    HackShared_SetHintsShownOnLoad(hints, 2);
    EXPECT_EQ(qztest::PortListenerCount(PortEventIds::OnSaveLoad), 1u);
    PortEventArgs load = {};
    EventSystemCallEvent(PortEventIds::OnSaveLoad, &load, __FILE__, __LINE__, "test");
    EXPECT_EQ(ability_hint_shown_test(3), 1);
    EXPECT_EQ(ability_hint_shown_test(4), 1);
    EXPECT_EQ(ability_hint_shown_test(5), 0);
}

// A hack's first picture needs 2 pieces, counted in 4 bits from flag 0x60: a file
// that placed 5 there is cut to 2 at the next map load; a picture at its cost stays.
TEST_F(HackSharedTest, APictureOverItsHacksCostIsCutToItAtMapLoad) {
    QZ64::GameConfigData config;
    config.plinketPuzzles = { { 0, 2, 4, 0x60 } };
    // The counts are stored at the place this config names, so it has to be mounted before the
    // first store.
    Mount(&config);
    const auto mapLoad = [] {
        MapLoadStubArgs stub = {};
        EventSystemCallEvent(PortEventIds::OnMapLoadStub, &stub, __FILE__, __LINE__, "test");
    };
    // 5 fits the 4 bits (at most 15), so it is stored as it is, above the cost of 2.
    hub_picture_store_count(1, 5);
    // This count sits exactly at its limit, which the clamp must leave alone.
    hub_picture_store_count(2, hub_picture_get_piece_cost(1));
    mapLoad();
    EXPECT_EQ(flags_progress_read_bits(0x60, 4), 5u) << "not without the clamp";

    HackShared_EnablePictureClamp();
    HackShared_EnablePictureClamp();
    // Enabling twice still leaves one listener.
    EXPECT_EQ(qztest::PortListenerCount(PortEventIds::OnMapLoadStub), 1u);
    mapLoad();
    EXPECT_EQ(flags_progress_read_bits(0x60, 4), 2u);
    EXPECT_TRUE(hub_picture_is_complete(1));
    EXPECT_EQ(hub_picture_placed_count(2), hub_picture_get_piece_cost(1));

    HackShared_Reset();
    EXPECT_EQ(qztest::PortListenerCount(PortEventIds::OnMapLoadStub), 0u);
}

// Rules of their own make a hack's transitions quicker: records 4, 13 and 14 of the
// table the game plays are rewritten, the others kept, and a reset restores them.
TEST_F(HackSharedTest, TransitionRulesRewriteThreeRecordsOfTheGamesTable) {
    // A copy by value: the records change in place, so a kept pointer would show the new values
    // and not the ones being compared.
    struct Row {
        int32_t id, kind, next;
        float duration;
        int32_t model;
        float size;
    };
    const auto rowOf = [](int32_t id) {
        const TransitionRecord* record = transition_record_find(id);
        // A record that is not found reads as zeros and fails the comparison instead of being
        // dereferenced.
        return record == nullptr ? Row {} : Row { record->id, record->kind, record->next, record->duration,
                                                  record->model, record->size };
    };
    const auto expectRow = [&](const Row& want) {
        const Row got = rowOf(want.id);
        EXPECT_EQ(got.kind, want.kind) << want.id;
        EXPECT_EQ(got.next, want.next) << want.id;
        EXPECT_FLOAT_EQ(got.duration, want.duration) << want.id;
        EXPECT_EQ(got.model, want.model) << want.id;
        EXPECT_FLOAT_EQ(got.size, want.size) << want.id;
    };
    // The last row, record 3, is the control: it stands unchanged in both tables.
    const Row game[] = { { 4, 5, 1, 0.5f, 1999, 25.0f }, { 13, 2, 0, 0.6f, 0, 0.0f }, { 14, 4, 0, 1.0f, 1999, 25.0f },
                         { 3, 4, 0, 0.5f, 1999, 25.0f } };
    for (const Row& row : game) {
        expectRow(row);
    }
    // One rule is enough to bring the rewrite about. Its own kinds, 11 and 12, do not appear in
    // the rewritten records.
    const HackTransitionRule rules[] = { { 0, 5, 11, 12 } };
    HackShared_SetTransitionOverrides(rules, 1);
    const Row hacked[] = { { 4, 7, 0, 0.7f, 0, 0.0f }, { 13, 2, 0, 0.4f, 0, 0.0f }, { 14, 3, 1, 0.4f, 0, 0.0f },
                           { 3, 4, 0, 0.5f, 1999, 25.0f } };
    for (const Row& row : hacked) {
        expectRow(row);
    }
    // An id the table does not hold gives null.
    EXPECT_EQ(transition_record_find(22), nullptr);
    HackShared_Reset();
    for (const Row& row : game) {
        expectRow(row);
    }
}

} // namespace

}  // namespace hack_shared_test
