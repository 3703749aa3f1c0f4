// The object behaviours and the per-kind hooks on a fake game: collectibles at shuffled
// checks replaced, excluded places kept, saved objects restored once, touches, the
// wimbit sweep, plinket spawns and dances, bundle members, molehill lessons and the
// counters set on map entry.
#include "RandomizedSlotFixture.h"

#include "core1/stopnjubb.h"
#include "core2/world/cube.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Rando/MiscBehavior/MiscBehavior.h"
#include "port/Rando/ObjectBehavior/ObjectBehavior.h"
#include "port/Rando/RandoLessons.h"

#include <map>

namespace object_behavior_test {

namespace {

// Raises the game's events and reads the answer from the argument record the hooks wrote into, so
// a case sees just what the game would get back: whether the event was handled and with which
// actor or value.
class ObjectBehaviorTest : public RandomizedSlotTest {
  protected:
    void SetUp() override {
        RandomizedSlotTest::SetUp();
        // The hooks go in after the base fixture is set up and come out before it is torn down, so
        // none of them can run without the base fixture's record and run state.
        ObjectBehavior_Register();
    }
    void TearDown() override {
        ObjectBehavior_Unregister();
        // The saved and learned positions are held outside the fixture. Left in place they would
        // reach the next case, where a place learned as excluded or a stale saved object would
        // change the result.
        ObjectBehavior_ClearSavedPositions();
        ObjectBehavior_ForgetCheckPositions();
        RandomizedSlotTest::TearDown();
    }

    void SetOption(RandoOptionId option, int32_t value) { RandoRecord_SetOption(*mRecord, option, { "", value }); }

    // The game spawning actorId at (x, y, z) from map data.
    ActorSpawnArgs Spawn(int32_t actorId, int32_t x, int32_t y, int32_t z) {
        // Zeroed first, so handled stays false and result stays null unless a hook writes them.
        // Cases rely on this to tell an ignored spawn from a cancelled one.
        ActorSpawnArgs args = {};
        args.actorKind = actorId;
        args.position[0] = x;
        args.position[1] = y;
        args.position[2] = z;
        EventSystemCallEvent(PortEventIds::OnActorSpawn, &args, "test", 1, "test:1");
        return args;
    }

    // Raises the touch of actor's marker, made a marker prop of kind.
    bool Touch(ActorRecord* actor, int32_t kind) {
        // Marker and prop have to point at each other before the event is raised. The kind
        // replaces the marker's whole kind word, so bits set there earlier are lost.
        prop.ref.marker = actor->marker;
        prop.flags = PROP_FLAG_MARKER;
        actor->marker->prop = &prop;
        actor->marker->kindWord = static_cast<uint32_t>(kind) << MARKER_KIND_SHIFT;
        ActorCollisionArgs args = {};
        args.marker = actor->marker;
        EventSystemCallEvent(PortEventIds::OnActorCollision, &args, "test", 1, "test:1");
        return args.handled;
    }

    // A member and not a local of Touch, because the touched marker keeps pointing at it after
    // Touch returns. A second touch reuses the same prop.
    Prop prop {};
};

// Actor ids as the game spawns them. They equal the object ids that the check table holds for
// plinket, note and token rows.
constexpr int32_t kPlinket = 70;
constexpr int32_t kNote = 81;
constexpr int32_t kToken = 45;

TEST_F(ObjectBehaviorTest, APlinketAtAShuffledCheckBecomesItsObjectAndAtAnUnshuffledOneStays) {
    const RandoCheck& wubu = Rando_GetCheck(RC_ZM_PLINKET_WUBU);
    GoTo(wubu.level);
    ActorSpawnArgs unshuffled = Spawn(kPlinket, wubu.x, wubu.y, wubu.z);
    EXPECT_FALSE(unshuffled.handled);
    EXPECT_TRUE(made.empty());

    // The last number is the check the item comes from: 783 lies among the note rows of the level
    // 1 block (698 to 797), so this plinket's place now yields a note.
    Place(RC_ZM_PLINKET_WUBU, RI_MUSIC_NOTE, 783);
    ActorSpawnArgs shuffled = Spawn(kPlinket, wubu.x, wubu.y, wubu.z);
    EXPECT_TRUE(shuffled.handled);
    ASSERT_NE(shuffled.result, nullptr);
    // The marker tells where the object stands and the descriptor tells what it is. The check id
    // therefore stays the plinket's while the actor made is a note.
    EXPECT_EQ(shuffled.result->marker->checkId, RC_ZM_PLINKET_WUBU);
    EXPECT_EQ(made.back().descriptor->actorId, kNote);

    // Its object already stands: the game's second spawn there is still cancelled.
    ActorSpawnArgs again = Spawn(kPlinket, wubu.x, wubu.y, wubu.z);
    EXPECT_TRUE(again.handled);
    EXPECT_EQ(again.result, nullptr);
    // Another kind of actor at the same place is none of the randomizer's.
    EXPECT_FALSE(Spawn(200, wubu.x, wubu.y, wubu.z).handled);
}

// Shows that a placed item is not enough for a replacement: the position is looked up as well, and
// an excluded one leaves the spawn to the game.
TEST_F(ObjectBehaviorTest, ExcludedPlacesKeepTheirObjectButAStartAreaTokenIsStillReplaced) {
    // The ledge note's place as the map's spawn records give it.
    game.map = 67;
    // The map is set by hand here because the case needs one particular map, so the per-map
    // objects must be reset by hand too.
    CustomObject_ResetForMap();
    // A precondition of the case: the check has to belong to the level of map 67 for the learned
    // place to count in this map.
    ASSERT_EQ(map_level_of(67), Rando_GetCheck(RC_ZZW_NOTE_SPRING_LOWER_TREE_LEDGE_3).level);
    ObjectBehavior_LearnCheckPosition(RC_ZZW_NOTE_SPRING_LOWER_TREE_LEDGE_3, 120, 340, -560);
    Place(RC_ZZW_NOTE_SPRING_LOWER_TREE_LEDGE_3, RI_PLINKET, RC_ZM_PLINKET_WUBU);
    EXPECT_TRUE(Rando_IsExcludedPosition(120, 340, -560));
    EXPECT_FALSE(Spawn(kNote, 120, 340, -560).handled);
    EXPECT_TRUE(made.empty());

    // In map 11 only tokens skip the exclusion.
    game.map = 11;
    CustomObject_ResetForMap();
    const int32_t level = map_level_of(11);
    // Check 147 lies in the level 3 block and 352 in the level 8 block, so at most one of them
    // passes the level test and gets this place.
    for (const int32_t excluded : { 147, 352 }) {
        if (Rando_GetCheck(excluded).level == level) {
            ObjectBehavior_LearnCheckPosition(excluded, 10, 20, 30);
            Place(excluded, RI_MUSIC_NOTE, 783);
        }
    }
    // Without an excluded place at this point the plinket below would be ignored for another
    // reason and the case would prove nothing, so it is skipped.
    if (!Rando_IsExcludedPosition(10, 20, 30)) {
        GTEST_SKIP() << "no excluded check lies in map 11's level";
    }
    EXPECT_FALSE(Spawn(kPlinket, 10, 20, 30).handled);
    // Same place and same placed item as the plinket just before; only the actor id differs, so
    // the different answer can come from nothing else.
    const ActorSpawnArgs token = Spawn(kToken, 10, 20, 30);
    EXPECT_TRUE(token.handled);
    ASSERT_NE(token.result, nullptr);
}

// Follows one object through save, leaving the map, and load. The saved entry must outlive the map
// change and be used up by the first load.
TEST_F(ObjectBehaviorTest, ASavedObjectComesBackOnceAtItsSavedPlace) {
    const RandoCheck& wubu = Rando_GetCheck(RC_ZM_PLINKET_WUBU);
    GoTo(wubu.level);
    Place(RC_ZM_PLINKET_WUBU, RI_PLINKET, RC_ZM_PLINKET_WUBU);
    ActorRecord* object = Spawn(kPlinket, wubu.x, wubu.y, wubu.z).result;
    ASSERT_NE(object, nullptr);
    Prop saved {};
    // A place unlike the check's own (4309, 2374, -1487), so that finding the object at x 11 later
    // shows it was restored and not spawned afresh at its check.
    saved.x = 11;
    saved.y = 22;
    saved.z = 33;
    object->marker->prop = &saved;
    ActorEventArgs save = {};
    save.actor = object;
    EventSystemCallEvent(PortEventIds::OnSaveActorSaveState, &save, "test", 1, "test:1");
    EXPECT_EQ(ObjectBehavior_SavedPositionCount(), 1);

    // Leaving the map and coming back.
    GoTo(wubu.level + 1);
    GoTo(wubu.level);
    // Counted after the return to the level, so the difference checked below comes from the two
    // loads alone.
    const size_t before = made.size();
    // The first load finds the saved entry, makes the object and drops the entry. The second finds
    // nothing and is left unhandled, so no double appears.
    for (int32_t restore = 0; restore < 2; restore++) {
        ActorSaveStateLoadArgs load = {};
        load.saved = object;
        load.position[0] = 11;
        load.position[1] = 22;
        load.position[2] = 33;
        EventSystemCallEvent(PortEventIds::OnLoadActorSaveState, &load, "test", 1, "test:1");
        EXPECT_EQ(load.handled, restore == 0) << "restore " << restore;
    }
    ASSERT_EQ(made.size(), before + 1);
    EXPECT_EQ(made.back().actor.marker->checkId, RC_ZM_PLINKET_WUBU);
    EXPECT_EQ(made.back().actor.position.x, 11.0f);
    EXPECT_EQ(ObjectBehavior_SavedPositionCount(), 0);
}

TEST_F(ObjectBehaviorTest, TouchingAnObjectCollectsOnlyWithItsKindsOptionOn) {
    Place(RC_ZM_PLINKET_WUBU, RI_PLINKET, RC_ZM_PLINKET_WUBU);
    ActorRecord* object = CustomObject_SpawnForCheck(RC_ZM_PLINKET_WUBU, 0, 0, 0, false, nullptr);
    ASSERT_NE(object, nullptr);
    // Both touches use the same object and the same marker kind. Only the option changes between
    // them, so it alone decides whether the check is collected.
    SetOption(RO_SHUFFLE_PLINKETS, 0);
    Touch(object, 82);
    EXPECT_FALSE(StoredObtained(RC_ZM_PLINKET_WUBU));
    SetOption(RO_SHUFFLE_PLINKETS, 1);
    Touch(object, 82);
    EXPECT_TRUE(StoredObtained(RC_ZM_PLINKET_WUBU));

    // A vanilla object carries no check: nothing is marked.
    MadeActor& vanilla = made.emplace_back();
    vanilla.actor.marker = &vanilla.marker;
    // There is no check id to ask about for this actor, so the obtained rows are counted before
    // and after the touch to show that none changed.
    const size_t obtainedBefore = std::count_if(Rando_RunState().begin(), Rando_RunState().end(),
                                                [](const RandoCheckState& s) { return s.obtained; });
    Touch(&vanilla.actor, 82);
    EXPECT_EQ(static_cast<size_t>(std::count_if(Rando_RunState().begin(), Rando_RunState().end(),
                                                [](const RandoCheckState& s) { return s.obtained; })),
              obtainedBefore);
}

TEST_F(ObjectBehaviorTest, TheWimbitSweepQueuesALevelsPieceOnceItsFiveWimbitsAreObtained) {
    // Five wimbit items whose sources lie in level 1, placed anywhere.
    int32_t placed = 0;
    // The sweep goes by where an item comes from. The five wimbits of level 1 are put at checks
    // 1000 to 1004, which belong to another level, with the first four already obtained.
    for (const RandoCheck& check : Rando_CheckTable()) {
        if (check.kind == RIK_WIMBIT && check.level == 1 && placed < 5) {
            Place(1000 + placed, static_cast<RandoItemId>(RI_WIMBIT_BLUE + placed), check.id, placed < 4);
            placed++;
        }
    }
    ASSERT_EQ(placed, 5);
    const int32_t piece = Rando_GetWimbitPieceCheck(1);
    Place(piece, RI_PLINKET, piece);
    const Vec3f at = { 100.0f, 50.0f, -40.0f };
    ObjectBehavior_WimbitSweep(&at);
    // The sweep only queues the piece; this call makes it. It is also run while the piece is not
    // yet due, otherwise the empty list would prove nothing.
    CustomObject_RunDeferredSpawns();
    EXPECT_TRUE(made.empty()) << "four of five obtained";

    // Entry 4 is the fifth wimbit, the one placed unobtained. This relies on the run state holding
    // the rows in the order they were placed, with none before them.
    Rando_RunState()[4].obtained = true;
    ObjectBehavior_WimbitSweep(&at);
    CustomObject_RunDeferredSpawns();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made.back().actor.marker->checkId, piece);
    // The piece appears 200 above the point given to the sweep: 50 + 200 = 250.
    EXPECT_EQ(made.back().actor.position.y, 250.0f);
}

// Each case asks the hook to take over one piece's spawn and checks the place and the sound. The
// offsets are added to the point after its fractions are dropped.
TEST_F(ObjectBehaviorTest, PlinketSpawnsStandAtTheGamesPointOrOffForPlinket38AndSomeAreSilent) {
    struct Case {
        int32_t piece;
        float dx, dy, dz;
        bool jingle;
    };
    for (const Case& c : { Case { 38, -300, 100, -300, true }, Case { 62, 0, 0, 0, false }, Case { 11, 0, 0, 0, false },
                           Case { 4, 0, 0, 0, true } }) {
        const int32_t check = Rando_GetCheckForPiece(c.piece);
        // Zero is the unknown check, so a piece number without a row stops the case here before an
        // item is placed on that row.
        ASSERT_NE(check, 0) << c.piece;
        Place(check, RI_MUSIC_NOTE, 783);
        // Sums both kinds of sound the fake records, so a jingle counts whichever way it was
        // played.
        const int32_t jinglesBefore = static_cast<int32_t>(tracks.size()) + pieceJingles;
        // The fractions show that coordinates are cut toward zero: -50.2 becomes -50, where
        // rounding down would give -51. For piece 38 the object ends up at (700, 300, -350).
        const Vec3f point = { 1000.5f, 200.9f, -50.2f };
        EXPECT_TRUE(PortEnhancements_VanillaBehavior(37, 0, c.piece, &point)) << c.piece;
        ASSERT_FALSE(made.empty());
        EXPECT_EQ(made.back().actor.marker->checkId, check);
        EXPECT_EQ(made.back().actor.position.x, 1000.0f + c.dx) << c.piece;
        EXPECT_EQ(made.back().actor.position.y, 200.0f + c.dy) << c.piece;
        EXPECT_EQ(made.back().actor.position.z, -50.0f + c.dz) << c.piece;
        EXPECT_EQ(static_cast<int32_t>(tracks.size()) + pieceJingles > jinglesBefore, c.jingle) << c.piece;
    }
}

TEST_F(ObjectBehaviorTest, TheDanceCompletesTheLevelOnlyWhenEveryPlinketItemPlacedThereIsObtained) {
    GoTo(1);
    Place(RC_ZM_PLINKET_WUBU, RI_PLINKET, RC_ZM_PLINKET_WUBU);
    Place(RC_ZM_PLINKET_PIBBO, RI_PLINKET, RC_ZM_PLINKET_PIBBO);
    // This plinket check holds a note that nobody collects. The level still completes at the end,
    // so what counts is the item placed, not the kind of the check.
    Place(RC_ZM_PLINKET_TAMKOO, RI_MUSIC_NOTE, 783);
    ActorRecord* danced = CustomObject_SpawnForCheck(RC_ZM_PLINKET_WUBU, 0, 0, 0, false, nullptr);
    ASSERT_NE(danced, nullptr);
    // The value passed in is the opposite of the one expected, here and in the last call, so each
    // answer must come from the hook and not from the default.
    EXPECT_FALSE(PortEnhancements_VanillaBehavior(120, 1, danced->marker));
    CustomObject_Collect(RC_ZM_PLINKET_PIBBO, false);
    EXPECT_TRUE(PortEnhancements_VanillaBehavior(120, 0, danced->marker));
}

// A teacher of a lesson as the game spawns him: his spawn number in the top bits of his
// option word, standing where no check's place is.
ActorRecord MoleOfLesson(int32_t lesson) {
    // The lesson fills the 9 bits from bit 23 up, so numbers 0 to 511 fit. It is made unsigned
    // first because a large number would otherwise shift into the sign bit.
    ActorRecord mole {};
    mole.optionWord = static_cast<uint32_t>(lesson) << 23;
    mole.position = { 11.0f, 22.0f, 33.0f };
    return mole;
}

// The world lesson of the wading boots (ability 14).
constexpr int32_t kWadingBootsLesson = 16;

// The ability the placed item teaches and what should follow: the dialog shown, and the item
// counter raised with the amount. A counter of -1 means none is checked.
struct LessonCase {
    int32_t sourceAbility;
    int32_t dialog;
    int32_t counter;
    int32_t added;
};

class MolehillLessonTest : public ObjectBehaviorTest, public testing::WithParamInterface<LessonCase> {};

TEST_P(MolehillLessonTest, AMolehillTeachesThePlacedAbilityWithItsDialog) {
    const LessonCase& c = GetParam();
    const RandoCheck& molehill = Rando_GetCheck(RC_VQS_MOLEHILL_WADING_BOOTS);
    GoTo(molehill.level);
    Place(RC_VQS_MOLEHILL_WADING_BOOTS, RI_MOLEHILL, RC_VQS_MOLEHILL_WADING_BOOTS);
    // Overwrites the ability of the row just placed, so one molehill can stand for every lesson in
    // the list. It has to follow Place directly, since it edits the last row.
    Rando_RunState().back().sourceSubId = c.sourceAbility;
    ActorRecord mole = MoleOfLesson(kWadingBootsLesson);
    int32_t dialog = 0;
    int32_t flags = 14;
    if (c.counter >= 0) {
        // Starting from 1 and not 0 tells adding from setting: ability 6 must bring counter 13 to
        // 1 + 50 = 51.
        game.items[c.counter] = 1;
    }
    EXPECT_TRUE(PortEnhancements_VanillaBehavior(36, false, &mole, &dialog, &flags));
    EXPECT_EQ(dialog, c.dialog);
    EXPECT_TRUE(StoredObtained(RC_VQS_MOLEHILL_WADING_BOOTS));
    // The hook marks the mole with this bit when it takes the lesson over. A mole left to the game
    // keeps a flag word of 0, as the unshuffled case below checks.
    EXPECT_NE(mole.flagWord & 0x80u, 0u);
    if (c.counter >= 0) {
        EXPECT_EQ(game.items[c.counter], 1 + c.added);
    }
    // Abilities 7, 10, 11 and 12 share dialog 3592, and for them the case makes no claim about the
    // ability itself.
    if (c.dialog != 3592) {
        EXPECT_EQ(game.abilities[c.sourceAbility], 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Lessons, MolehillLessonTest,
                         testing::Values(LessonCase { 15, 3582, -1, 0 }, LessonCase { 7, 3592, -1, 0 },
                                         LessonCase { 10, 3592, -1, 0 }, LessonCase { 11, 3592, -1, 0 },
                                         LessonCase { 12, 3592, -1, 0 }, LessonCase { 6, 2891, 13, 50 },
                                         LessonCase { 9, 2594, 15, 25 }, LessonCase { 18, 3382, 16, 5 }));

// The item is placed as in the lesson cases, so only the option keeps the hook away: the default
// of false comes back and the check stays uncollected.
TEST_F(ObjectBehaviorTest, MolesTeachAsTheGameDoesWithMolehillsOff) {
    SetOption(RO_SHUFFLE_MOLEHILLS, 0);
    const RandoCheck& molehill = Rando_GetCheck(RC_VQS_MOLEHILL_WADING_BOOTS);
    GoTo(molehill.level);
    Place(RC_VQS_MOLEHILL_WADING_BOOTS, RI_MOLEHILL, RC_VQS_MOLEHILL_WADING_BOOTS);
    ActorRecord mole = MoleOfLesson(kWadingBootsLesson);
    int32_t dialog = 0;
    int32_t flags = 14;
    EXPECT_FALSE(PortEnhancements_VanillaBehavior(36, false, &mole, &dialog, &flags));
    EXPECT_FALSE(StoredObtained(RC_VQS_MOLEHILL_WADING_BOOTS));
}

// Every molehill check is the lesson of one teacher's spawn number; the start area's
// greeting and farewell (1 and 8) and the last world lesson (18) are none.
TEST_F(ObjectBehaviorTest, EachMolehillCheckIsTheLessonOfOneSpawnNumber) {
    std::map<int32_t, int32_t> lessonOf;
    // Tries every number the 9 bits of the option word can hold, so no teacher's lesson is
    // overlooked.
    for (int32_t lesson = 0; lesson < 512; lesson++) {
        const int32_t check = Molehill_CheckOfLesson(lesson);
        if (check != RC_UNKNOWN) {
            EXPECT_EQ(Rando_GetCheck(check).kind, RIK_MOLEHILL);
            // Looked up before the entry is stored; afterwards a second lesson for the same check
            // would simply overwrite the first unnoticed.
            EXPECT_FALSE(lessonOf.contains(check)) << Rando_GetCheck(check).name;
            lessonOf[check] = lesson;
        }
    }
    for (const RandoCheck& row : Rando_CheckTable()) {
        // Compares both ways: a molehill row without a lesson fails, and so does a row of another
        // kind that has one.
        EXPECT_EQ(row.kind == RIK_MOLEHILL, lessonOf.contains(row.id)) << row.name;
    }
    const std::map<int32_t, int32_t> some = { { RC_QM_MOLEHILL_CAMERA_CONTROL, 2 }, { RC_QM_MOLEHILL_ATTACK, 4 },
                                              { RC_QM_MOLEHILL_JUMP, 6 }, { RC_VQS_MOLEHILL_WADING_BOOTS, 16 } };
    for (const auto& [check, lesson] : some) {
        EXPECT_EQ(lessonOf[check], lesson) << Rando_GetCheck(check).name;
    }
    for (const int32_t none : { 1, 8, 18 }) {
        EXPECT_EQ(Molehill_CheckOfLesson(none), RC_UNKNOWN) << none;
    }
}

// Nothing is placed at the molehill, so the hook must step back even though its option is on.
TEST_F(ObjectBehaviorTest, AMoleAtAnUnshuffledCheckTeachesAsTheGameDoes) {
    const RandoCheck& molehill = Rando_GetCheck(RC_VQS_MOLEHILL_WADING_BOOTS);
    GoTo(molehill.level);
    ActorRecord mole = MoleOfLesson(kWadingBootsLesson);
    int32_t dialog = 0;
    int32_t flags = 14;
    EXPECT_FALSE(PortEnhancements_VanillaBehavior(36, false, &mole, &dialog, &flags));
    EXPECT_EQ(mole.flagWord, 0u);
}

// A start-area ability in the starting loadout takes its molehill out of the run: that
// molehill still teaches the game's own lesson, and the way out opens once the other
// five are collected and that lesson is had.
struct LoadoutLessonCase {
    int32_t ability;
    std::vector<int32_t> alsoTaught;
};

// Runs once for each ability that can take a start-area molehill out of the run.
class StartAreaLoadoutTest : public ObjectBehaviorTest, public testing::WithParamInterface<LoadoutLessonCase> {
  protected:
    // The game asking whether the start area's moves are learned: handled, and the answer.
    // The logic's rule for the way out answers the same.
    std::pair<bool, int32_t> AskMovesLearned() {
        // Asked before the event is raised, because the event may change state: once the way is
        // open, map flag 3 is found set.
        const bool logicSays = Rando_StartAreaLessonsHad();
        AbilitiesQueryArgs args = {};
        EventSystemCallEvent(PortEventIds::OnCheckQuendleMountainAbilities, &args, "test", 1, "test:1");
        EXPECT_EQ(logicSays, args.handled && args.result == 1);
        return { args.handled, args.result };
    }
};

TEST_P(StartAreaLoadoutTest, TheWayOutOpensOnceTheOtherMolehillsAreCollectedAndTheLoadoutLessonIsHad) {
    const LoadoutLessonCase& c = GetParam();
    const int32_t leftOut = Rando_GetCheckForMolehill(c.ability);
    std::vector<int32_t> shuffled;
    // The six start-area molehill checks. The one that teaches the loadout ability is dropped, for
    // example 1073 for ability 0.
    for (const int32_t check : { 1072, 1073, 1074, 1075, 1076, 1077 }) {
        if (check != leftOut) {
            shuffled.push_back(check);
        }
    }
    // Five must remain. An ability without a start-area molehill gives the unknown check, which
    // matches none of the six and would leave them all in.
    ASSERT_EQ(shuffled.size(), 5u) << "ability " << c.ability << " has no start-area molehill";
    // Each check holds the item of the next one and the last holds that of the first, so none
    // holds its own. All but the last start out obtained.
    for (size_t i = 0; i < shuffled.size(); i++) {
        Place(shuffled[i], RI_MOLEHILL, shuffled[(i + 1) % shuffled.size()], i + 1 < shuffled.size());
    }
    game.abilities[c.ability] = 1;
    EXPECT_FALSE(AskMovesLearned().first) << "one shuffled molehill is not collected yet";

    CustomObject_Collect(shuffled.back(), false);
    // Ability 4 is the long example: its lesson also teaches 12 and 11, and the way stays shut
    // until both are set. With an empty list the way is open at once.
    for (const int32_t taught : c.alsoTaught) {
        EXPECT_FALSE(AskMovesLearned().first) << "the loadout lesson has not taught " << taught << " yet";
        game.abilities[taught] = 1;
    }
    EXPECT_EQ(AskMovesLearned(), std::make_pair(true, 1));
    EXPECT_EQ(game.flags[std::make_pair(GAME_FLAG_MAP, 3)], 1);
}

INSTANTIATE_TEST_SUITE_P(StartAreaAbilities, StartAreaLoadoutTest,
                         testing::Values(LoadoutLessonCase { 0, {} }, LoadoutLessonCase { 3, {} },
                                         LoadoutLessonCase { 4, { 12, 11 } }, LoadoutLessonCase { 5, {} },
                                         LoadoutLessonCase { 8, { 10, 7 } }, LoadoutLessonCase { 15, {} }),
                         [](const testing::TestParamInfo<LoadoutLessonCase>& info) {
                             // Names each run after its ability, such as Ability4, so a failure
                             // shows the loadout that caused it.
                             return "Ability" + std::to_string(info.param.ability);
                         });

TEST_F(ObjectBehaviorTest, SwampBundle16MembersFollowTheirZ) {
    // Starts as true so that the first call has to write false; the later calls must then leave it
    // false.
    bool launchRow = true;
    // The members differ only in z and the match is exact: 49 is check 4, while 50, one further,
    // finds nothing.
    for (const auto& [z, check] : { std::pair { 49, 4 }, std::pair { 2799, 10 }, std::pair { -6148, 8 },
                                    std::pair { -1386, 5 }, std::pair { -1020, 12 }, std::pair { 50, 0 } }) {
        EXPECT_EQ(Bundle_CheckForMember(4, 0, 16, 0, 0, 0, z, &launchRow), check) << z;
        EXPECT_FALSE(launchRow);
    }
}

TEST_F(ObjectBehaviorTest, ABundleMemberOfAShuffledCheckIsHandedToTheGameAndAnObtainedOneLeavesAtTheNextSpawn) {
    GoTo(4);
    Place(4, RI_MUSIC_NOTE, 783);
    // Check 10 is already obtained. Check 4 just above is not, so the two members asked for below
    // take the two different paths.
    Place(10, RI_PLINKET, 10, true);
    ActorRecord* member = nullptr;
    const Vec3f point = { 0.0f, 0.0f, 49.0f };
    EXPECT_TRUE(
        PortEnhancements_VanillaBehavior(42, 0, 16, static_cast<const BundleRow*>(nullptr), 0, &point, &member));
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->marker->checkId, 4);

    ActorRecord* obtained = nullptr;
    const Vec3f other = { 0.0f, 0.0f, 2799.0f };
    EXPECT_TRUE(
        PortEnhancements_VanillaBehavior(42, 0, 16, static_cast<const BundleRow*>(nullptr), 1, &other, &obtained));
    // The game gets an actor even for an obtained check. It is taken away only when the next spawn
    // event comes, not while it is being handed over.
    ASSERT_NE(obtained, nullptr);
    EXPECT_FALSE(made.back().removed);
    // Actor 200 is none of the replaced kinds, so it adds nothing to the made list and the last
    // entry is still the obtained member.
    Spawn(200, 0, 0, 0);
    EXPECT_TRUE(made.back().removed);
    EXPECT_TRUE(PortEnhancements_VanillaBehavior(43, 0, static_cast<ActorRecord*>(nullptr)));
}

TEST_F(ObjectBehaviorTest, EnteringALevelSetsTheNoteCounterToTheNotesWhoseSourceLiesThere) {
    int32_t notes = 0;
    for (const RandoCheck& check : Rando_CheckTable()) {
        if (check.kind == RIK_NOTE && check.level == 4 && notes < 3) {
            // Three notes that come from level 4 are put at checks of another level, the first two
            // obtained. Only those two may count.
            Place(1100 + notes, RI_MUSIC_NOTE, check.id, notes < 2);
            notes++;
        }
    }
    // An obtained note that comes from level 1, so it must be left out of level 4's count.
    Place(1110, RI_MUSIC_NOTE, 783, true);
    // A leftover value: the counter must be set to 2, not raised to 9.
    game.items[12] = 7;
    SetPlinketListArgs args = {};
    args.level = 4;
    EventSystemCallEvent(PortEventIds::OnSetPlinketList, &args, "test", 1, "test:1");
    EXPECT_EQ(game.items[12], 2);
}

TEST_F(ObjectBehaviorTest, TheLevelCollectiblesFollowTheirLevelFlags) {
    struct Case {
        int32_t actorId;
        int32_t levelFlag;
        bool flagSet;
        bool removed;
        uint32_t selector;
    };
    // Actors 493 and 826 run with flag 17 set, 495 and 827 with flag 18 clear. The first pair
    // member can be removed, while 826 and 827 stay and only change their selector.
    for (const Case& c : { Case { 493, 17, true, true, 0 }, Case { 495, 18, false, false, 0 },
                           Case { 826, 17, true, false, 0 }, Case { 827, 18, false, false, 1 } }) {
        game.flags[{ GAME_FLAG_LEVEL, c.levelFlag }] = c.flagSet ? 1 : 0;
        MadeActor& ticking = made.emplace_back();
        ticking.actor.marker = &ticking.marker;
        ticking.actor.idWord = static_cast<uint32_t>(c.actorId) << ACTOR_ID_SHIFT;
        // The 5 is a selector no case expects, so it must be replaced, while bit 0x400 beside it
        // must survive.
        ticking.actor.animWord = 0x400u | 5u;
        ActorEventArgs tick = {};
        tick.actor = &ticking.actor;
        EventSystemCallEvent(PortEventIds::OnActorTick, &tick, "test", 1, "test:1");
        EXPECT_EQ(ticking.removed, c.removed) << c.actorId;
        if (c.actorId >= 826) {
            EXPECT_EQ(ticking.actor.animWord, 0x400u | c.selector) << c.actorId;
        }
    }
}

TEST_F(ObjectBehaviorTest, SecretItemsReadAsNotHeldAndTheirStandInsLeave) {
    SecretItemQueryEvent query = {};
    query.item = 3;
    // Starts as held, so the 0 read below must have been written by the hook.
    query.result = 1;
    EventSystemCallEvent(PortEventIds::OnSnJItemState, &query, "test", 1, "test:1");
    EXPECT_TRUE(query.handled);
    EXPECT_EQ(query.result, 0);
    EXPECT_TRUE(PortEnhancements_VanillaBehavior(46, 0, 3507));
    EXPECT_FALSE(PortEnhancements_VanillaBehavior(46, 0, 3508));
    for (const int32_t id : { 401, 604 }) {
        MadeActor& ticking = made.emplace_back();
        ticking.actor.marker = &ticking.marker;
        ticking.actor.idWord = static_cast<uint32_t>(id) << ACTOR_ID_SHIFT;
        ActorEventArgs tick = {};
        tick.actor = &ticking.actor;
        EventSystemCallEvent(PortEventIds::OnActorTick, &tick, "test", 1, "test:1");
        EXPECT_EQ(ticking.removed, id == 401);
        // Actor 604 is kept but moved to a height of 700; 401 is removed where it stands.
        EXPECT_EQ(ticking.actor.position.y, id == 604 ? 700.0f : 0.0f);
    }
}

} // namespace

}  // namespace object_behavior_test
