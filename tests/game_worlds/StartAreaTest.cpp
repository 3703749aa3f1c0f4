// The starting area (level code 11) played on kit maps served as map 1: its kinds,
// the move teacher and his lessons, the vegetables, the living rocks and the return
// trigger.
#include "PadPlay.h"
#include "WorldRun.h"

#include "core1/overlayid.h"
#include "core2/actor/abilityprogress.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_record.h"
#include "core2/actor/markers.h"
#include "core2/actor/spawnable.h"
#include "core2/ch/shared_actors.h"
#include "core2/ch/spawnqueue.h"
#include "core2/ch/splinepath.h"
#include "core2/hud/honeycombscore.h"
#include "core2/level/overlay.h"
#include "core2/map/mapspecificflags.h"
#include "core2/map/world_reset.h"
#include "core2/qm/startarea.h"
#include "core2/state/flags_bitfield.h"
#include "core2/util/rand.h"
#include "support/PathNodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace start_area_test {

namespace {

using worldtest::Seen;
using worldtest::WorldRun;

constexpr int32_t kStartMap = 1;
constexpr int32_t kMapFlagKind = 3;

// What the area's doubles below record.
struct Recorded {
    // Rows in the order of filing, written by RecordFiled. Nothing in the file empties the list,
    // so a reader has to search for its block of rows and not count on index 0.
    std::vector<std::array<uint32_t, 4>> kinds;
    // Holds the abilities set as learned; the ones being cleared are left out. A test that checks
    // the order empties it right before the call it watches.
    std::vector<int32_t> abilities;
    // While it holds a value, dialog_current_id answers with it in place of the real id, so a test
    // that sets it must reset it.
    std::optional<int32_t> openDialog;
    int32_t walksBack = 0;
};
// One record serves all the tests of the process as well as the wrapped functions at the end of
// the file, which write it while the game runs.
Recorded sRecorded;

// The player enters at the origin, so the positions the tests give are also offsets from where he
// starts.
std::shared_ptr<qztest::WorldKitMap> Kit() {
    auto kit = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, 0 }));
    return kit;
}

// A spawn point whose 9-bit number is n.
NodeProp Numbered(int32_t actorId, Vec3i at, int32_t n) {
    NodeProp node = qztest::KitSpawn(actorId, at);
    // Clears the low nine bits and puts n there, keeping the upper seven bits of the spawn point's
    // flags. Numbers run from 0 to 511; a larger one loses its upper bits, so 512 would become 0.
    node.flags = static_cast<uint16_t>((node.flags & ~0x1FFu) | (n & 0x1FF));
    return node;
}

// Replaces the whole array, so any button not named is let go. The setting stays until the next
// call, which means that a press has to be ended by Buttons(0, 0).
void Buttons(int32_t a, int32_t b) {
    qztest::Seams().faceButtons = std::array<int32_t, 6> { a, b, 0, 0, 0, 0 };
}

// A press of B seen by one frame, then released.
bool PressB(WorldRun& world) {
    // The button is let go even if the first step fails. The second step lets the game see it
    // released, so that a following PressB counts as a new press and not as a held button.
    Buttons(0, 1);
    const bool stepped = world.Step(1);
    Buttons(0, 0);
    return stepped && world.Step(1);
}

bool PressA(WorldRun& world) {
    Buttons(1, 0);
    const bool stepped = world.Step(1);
    Buttons(0, 0);
    return stepped && world.Step(1);
}

// Text 3384 is left out unless the caller gives a list of its own, which replaces the default
// instead of adding to it. A trace of 3384, 3571, 3615 thus comes back as the lines for 3571 and
// 3615.
std::vector<std::string> Dialogs(const WorldRun& world, std::initializer_list<int32_t> ignored = { 3384 }) {
    std::vector<std::string> dialogs;
    for (const std::string& line : world.TraceOf("dialog")) {
        bool skip = false;
        for (int32_t text : ignored) {
            skip = skip || line == "dialog(" + std::to_string(text) + ")";
        }
        if (!skip) {
            dialogs.push_back(line);
        }
    }
    return dialogs;
}

// Runs the action on the game's thread and then steps one frame, so that the game reacts before
// the test looks. Results the action writes through captured references can be read once this
// returns. A failed step ends this helper, not the test that called it.
template <typename F> void OnGame(WorldRun& world, F action) {
    world.game.OnGameThread(action);
    ASSERT_TRUE(world.Step(1));
}

TEST(StartAreaKindsTest, MapOneFilesTheSixteenKindsInOrder) {
    WorldRun world(Kit(), kStartMap);
    ASSERT_TRUE(world.Boot());
    EXPECT_EQ(map_current_level(), 11);
    EXPECT_EQ(overlay_current_id(), 11);
    // marker kind, actor id, initial state, spawn flags
    const std::vector<std::array<uint32_t, 4>> expected = {
        { 309, 367, 1, 0x2000180 }, { 308, 366, 1, 0x80 },      { 299, 359, 1, 0x0 },       { 298, 358, 1, 0x2000121 },
        { 297, 357, 1, 0x2000121 }, { 296, 356, 1, 0x2200121 }, { 486, 879, 1, 0x2000121 }, { 487, 878, 1, 0x2000121 },
        { 488, 877, 1, 0x2200121 }, { 183, 299, 1, 0x100 },     { 493, 953, 1, 0x0 },       { 496, 957, 0, 0x0 },
        { 225, 408, 2, 0x6c8 },     { 226, 409, 2, 0x6c8 },     { 227, 410, 2, 0x6c8 },     { 669, 970, 1, 0x400 },
    };
    // Other kinds may be filed ahead of the area's own, so the block is found by its first actor
    // id, 367. The sixteen rows must then follow without a gap.
    const auto first =
        std::find_if(sRecorded.kinds.begin(), sRecorded.kinds.end(), [](const auto& row) { return row[1] == 367; });
    ASSERT_NE(first, sRecorded.kinds.end());
    // Makes sure that sixteen rows are there before the next line copies them, since first + 16
    // would otherwise point past the end.
    ASSERT_GE(sRecorded.kinds.end() - first, 16);
    const std::vector<std::array<uint32_t, 4>> filed(first, first + 16);
    EXPECT_EQ(filed, expected);
}

// The kind follows the marker kind: walkers step 3, runners 4, floaters 5 once free.
TEST(StartAreaKindsTest, AVegetablesKindFollowsItsMarkerKind) {
    auto kit = Kit();
    // Three pairs, each of a lesson vegetable and its free-roaming counterpart; the speeds further
    // down follow the same order. The spawn points run from x = -750 to 750 in steps of 300.
    const int32_t ids[] = { 358, 879, 357, 878, 356, 877 };
    for (int32_t n = 0; n < 6; n++) {
        kit->Spawn(ids[n], { -750 + 300 * n, 0, 700 });
    }
    WorldRun world(kit, kStartMap);
    ASSERT_TRUE(world.Boot());
    // Map flag 12 sets the vegetables free. Without it they would not come up by themselves, and
    // the sixty frames after it give them time to reach state 2.
    OnGame(world, [] { flags_map_set(12, 1); });
    ASSERT_TRUE(world.Step(60));
    const float speeds[] = { 3.0f, 3.0f, 4.0f, 4.0f, 5.0f, 5.0f };
    for (int32_t n = 0; n < 6; n++) {
        SCOPED_TRACE(ids[n]);
        const ActorRecord* vegetable = actor_find_by_id(ids[n]);
        ASSERT_NE(vegetable, nullptr);
        EXPECT_EQ(actor_state_get(vegetable), 2);
        EXPECT_EQ(vegetable->speed, speeds[n]);
    }
}

// The real player stands by a lesson-2 teacher and presses B: he rises with the
// lesson's camera, says the lesson's text and the move is learned.
TEST(TeacherTest, TalkingToATeacherShowsTheLessonsTextAndCamera) {
    auto kit = Kit();
    // Number 2 picks the lesson, and with it the text 3572, the camera set-up 3 and the ability 3
    // checked at the end. The teacher stands 200 units from the entry point, near enough for B to
    // reach him.
    kit->Node(Numbered(299, { 200, 0, 0 }, 2));
    WorldRun world(kit, kStartMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(5));
    ASSERT_TRUE(PressB(world));
    ASSERT_TRUE(world.Step(150));
    const auto trace = world.Trace();
    EXPECT_TRUE(Seen(trace, "camera(3)"));
    EXPECT_TRUE(Seen(trace, "dialog(3572)"));
    // Either sign will do: the trace line of the spawn with the teacher's position, or a living
    // actor 300 at the end of the run.
    EXPECT_TRUE(Seen(trace, "spawn(300, 200, 0, 0)") || actor_find_by_id(300) != nullptr);
    EXPECT_EQ(ability_test_bit(3), 1);
}

// After the tutorial was skipped a known lesson gives the five texts in turn, then 3599.
TEST(TeacherTest, AfterTheSkipSuccessiveTalksGiveTheSkipTexts) {
    auto kit = Kit();
    kit->Node(Numbered(299, { 200, 0, 0 }, 2));
    WorldRun world(kit, kStartMap);
    ASSERT_TRUE(world.Boot());
    OnGame(world, [] {
        // Both conditions are needed before the first talk: progress flag 219 says that the
        // tutorial was skipped, and ability 3 is the move that lesson 2 teaches, so the teacher
        // has nothing new to show.
        flags_progress_set(219, 1);
        ability_set(3, 1);
    });
    ASSERT_TRUE(world.Step(5));
    // Seven talks are one more than the six different texts, which shows that 3599 repeats and the
    // round does not start again at 3594.
    for (int talk = 0; talk < 7; talk++) {
        ASSERT_TRUE(PressB(world));
        ASSERT_TRUE(world.Step(40));
    }
    EXPECT_EQ(Dialogs(world),
              (std::vector<std::string> { "dialog(3594)", "dialog(3595)", "dialog(3596)", "dialog(3597)",
                                          "dialog(3598)", "dialog(3599)", "dialog(3599)" }));
}

// Lesson 1 rises as the player comes near, asks the tutorial question and waits.
class FirstMeetingTest : public testing::Test {
  protected:
    // Leaves the game waiting for the answer to question 3615, with an empty trace, so that the
    // tests see just what follows. As a fatal failure in here returns to the test without ending
    // it, the checks after Meet() would still run.
    void Meet() {
        auto kit = Kit();
        kit->Node(Numbered(299, { 200, 0, 0 }, 1));
        world = std::make_unique<WorldRun>(kit, kStartMap);
        ASSERT_TRUE(world->Boot());
        // Steps frame by frame and stops at the question, because the time until the reminder runs
        // from there. The limit of 300 frames keeps a question that never comes from hanging the
        // test.
        for (int frame = 0; frame < 300 && !Seen(world->Trace(), "dialog(3615)"); frame++) {
            ASSERT_TRUE(world->Step(1));
        }
        ASSERT_EQ(Dialogs(*world), (std::vector<std::string> { "dialog(3571)", "dialog(3615)" }));
        ASSERT_TRUE(world->Step(2));
        world->ClearTrace();
    }
    std::unique_ptr<WorldRun> world;
};

TEST_F(FirstMeetingTest, ADuringTheReminderIsIgnoredAndTheReminderComesAfterFiveSeconds) {
    Meet();
    int frames = 0;
    while (!Seen(world->Trace(), "dialog(3613)") && frames < 300) {
        ASSERT_TRUE(world->Step(1));
        frames++;
    }
    // Five seconds at 30 frames a second are 150 frames. The count starts after the two frames
    // that Meet() steps past the question, and the narrow range leaves room for a few frames
    // either way.
    EXPECT_GE(frames, 148);
    EXPECT_LE(frames, 153);
    // While the reminder is open, A answers nothing.
    sRecorded.openDialog = 3613;
    ASSERT_TRUE(PressA(*world));
    // From here on the real dialog id counts again. Left in place, the pretended reminder would
    // make the next press of A go unheard too.
    sRecorded.openDialog.reset();
    EXPECT_FALSE(Seen(world->Trace(), "dialog(3591)"));
    // The same press now answers the question: text 3591 follows, and the checks below show that A
    // neither marks the tutorial as skipped nor grants the starting moves.
    ASSERT_TRUE(PressA(*world));
    EXPECT_TRUE(Seen(world->Trace(), "dialog(3591)"));
    EXPECT_FALSE(flags_progress_get(219));
    EXPECT_FALSE(overlay11_has_start_abilities());
}

TEST_F(FirstMeetingTest, BSkipsTheTutorialAndGrantsTheStartingMoves) {
    Meet();
    ASSERT_TRUE(PressB(*world));
    EXPECT_TRUE(Seen(world->Trace(), "dialog(3593)"));
    EXPECT_TRUE(flags_progress_get(219));
    // The ten abilities of the grant, ability 3 included. StartAbilitiesTest below checks the
    // order in which they are given.
    for (int32_t ability : { 15, 4, 12, 11, 0, 10, 7, 8, 5, 3 }) {
        EXPECT_EQ(ability_test_bit(ability), 1) << ability;
    }
    EXPECT_TRUE(flags_map_get(3));
}

TEST(StartAbilitiesTest, GrantingMarksTheNineInOrderAndAnyOneCounts) {
    WorldRun world(Kit(), kStartMap);
    ASSERT_TRUE(world.Boot());
    std::vector<int32_t> granted;
    std::vector<bool> hasAfterOne;
    // Both start as true, the opposite of what is expected, so the checks would fail if the action
    // on the game's thread never ran.
    bool hasNone = true;
    bool hasCameraOnly = true;
    OnGame(world, [&] {
        ability_learned_mask_set(0);
        hasNone = overlay11_has_start_abilities();
        // Ability 3 is granted along with the others but does not count as a starting move: known
        // alone, it must leave the answer at false.
        ability_set(3, 1);
        hasCameraOnly = overlay11_has_start_abilities();
        for (int32_t ability : { 15, 4, 12, 11, 0, 10, 7, 8, 5 }) {
            // The mask is emptied on each round, so that every one of the nine is tried alone and
            // cannot lean on the one before it.
            ability_learned_mask_set(0);
            ability_set(ability, 1);
            hasAfterOne.push_back(overlay11_has_start_abilities());
        }
        ability_learned_mask_set(0);
        // The ability_set calls above were recorded as well; without this the list would hold them
        // ahead of the ten from the grant.
        sRecorded.abilities.clear();
        overlay11_grant_start_abilities();
        granted = sRecorded.abilities;
    });
    EXPECT_FALSE(hasNone);
    EXPECT_FALSE(hasCameraOnly);
    EXPECT_EQ(hasAfterOne, std::vector<bool>(9, true));
    EXPECT_EQ(granted, (std::vector<int32_t> { 15, 4, 12, 11, 0, 10, 7, 8, 5, 3 }));
    EXPECT_TRUE(flags_map_get(3));
}

// A rock spawned now and hit at once and after each of its updates: hits go unheard
// until it waits in state 2 (from its third update on), and the first one then bursts it.
// The hits called by hand; DolmoDropTest bursts the rocks with the pad's rolls.
TEST(DolmoTest, ARockIsImmuneInItsFirstThreeFrames) {
    WorldRun world(Kit(), kStartMap);
    ASSERT_TRUE(world.Boot());
    ActorMarker* rock = nullptr;
    std::vector<int32_t> statesHit;
    bool burst = false;
    const auto hit = [&] {
        // Once the rock has burst its marker must not be used any more, and the calls still to
        // come from the loop do nothing.
        if (burst) {
            return;
        }
        ActorRecord* actor = marker_get_actor(rock);
        statesHit.push_back(actor_state_get(actor));
        marker_collision_callback_call(rock, nullptr, 2);
        // A "remove" line in the trace is the sign of the burst. It works because the trace is
        // emptied before the spawn, so removals during the boot cannot be mistaken for it.
        burst = !world.TraceOf("remove").empty();
    };
    world.ClearTrace();
    world.game.OnGameThread([&] {
        const Vec3i at = { 500, 0, 500 };
        // Spawn and first hit share one call on the game's thread, so no update of the rock can
        // come between them and the first hit meets it in its initial state.
        rock = spawnable_spawn(367, &at, 0)->marker;
        hit();
    });
    for (int frame = 0; frame < 8 && !burst; frame++) {
        ASSERT_TRUE(world.Step(1));
        world.game.OnGameThread(hit);
    }
    ASSERT_TRUE(world.Step(1));
    ASSERT_TRUE(burst);
    // One hit at the spawn and one after each of the first three updates make at least four. The
    // states then read 1, 1, 1, 2: the last is 2, and the count of ones is the size less one.
    ASSERT_GE(statesHit.size(), 4u);
    EXPECT_EQ(statesHit.back(), 2);
    EXPECT_EQ(std::count(statesHit.begin(), statesHit.end(), 1), static_cast<long>(statesHit.size()) - 1);
    EXPECT_EQ(world.TraceOf("remove"), std::vector<std::string> { "remove(367)" });
}

class DolmoDropTest : public testing::Test {
  protected:
    // Two rocks ahead of the entrance, drawn with a model whose size the player's blows
    // reach, and their counter.
    void TwoRocks() {
        auto kit = Kit();
        // Actor 366 keeps the count of the rocks, and the two 367 are the rocks themselves. The
        // test needs all three on the map from the start.
        kit->Spawn(366, { 0, 0, 800 }).Spawn(367, kRocks[0]).Spawn(367, kRocks[1]);
        kit->Draw(kRockModel);
        world = std::make_unique<WorldRun>(kit, kStartMap);
        ASSERT_TRUE(world->Boot());
        ASSERT_TRUE(world->Step(5));
        ASSERT_EQ(actor_count_by_id(367), 2);
        // Marks every ability as learned, since the player of a fresh game could not yet roll.
        world->game.OnGameThread([] { ability_learned_mask_set(0xFFFFFFFFu); });
    }
    // The player rolls into each rock in turn with the pad.
    void SmashBoth() {
        for (int rock = 0; rock < 2; rock++) {
            SCOPED_TRACE(rock);
            // The count is taken anew for each rock, so each roll must burst exactly one. The two
            // steps after the roll give the game time to remove it.
            const int32_t left = actor_count_by_id(367);
            const Vec3f at = { static_cast<float>(kRocks[rock].x), 0.0f, static_cast<float>(kRocks[rock].z) };
            ASSERT_TRUE(worldtest::PadPlay(*world).Roll(at));
            ASSERT_TRUE(world->Step(2));
            ASSERT_EQ(actor_count_by_id(367), left - 1) << "the roll burst the rock";
        }
    }
    // Counts the whole trace since it was last emptied, so a second drop at any later moment would
    // show up too.
    long Drops() const {
        const auto events = world->TraceOf("event");
        return std::count(events.begin(), events.end(), "event(OnHoneycombDropSpawn)");
    }
    static constexpr int32_t kRockModel = 1069;
    // The rocks lie 800 units apart in x and 600 in z, which makes 1000 in all, so that a roll at
    // one does not take the other with it.
    static constexpr Vec3i kRocks[2] = { { 400, 0, 800 }, { -400, 0, 1400 } };
    std::unique_ptr<WorldRun> world;
};

TEST_F(DolmoDropTest, TheLastRockDropsTheBonusPiece) {
    TwoRocks();
    SmashBoth();
    EXPECT_EQ(Drops(), 1);
    EXPECT_EQ(actor_count_by_id(367), 0);
    // The counter goes a little after the last rock, hence the two further frames before it is
    // looked for.
    ASSERT_TRUE(world->Step(2));
    EXPECT_EQ(actor_find_by_id(366), nullptr);
}

TEST_F(DolmoDropTest, NoDropWhileThePieceIsAlreadyThere) {
    TwoRocks();
    OnGame(*world, [] {
        // The pending id comes first so that the spawned piece carries it: the check below finds
        // the piece under index 24. It is set down at z = -800, behind the entrance and away from
        // the rocks.
        item_pending_id_set(24);
        spawn_bundle_at(31, spawnqueue_float_word(0.0f), spawnqueue_float_word(0.0f), spawnqueue_float_word(-800.0f));
    });
    ASSERT_TRUE(world->Step(2));
    // Without the piece in place the test would prove nothing, so its presence is made sure of
    // before the rocks are smashed.
    ASSERT_NE(actor_find_marker_kind83_by_index(24), nullptr);
    SmashBoth();
    EXPECT_EQ(Drops(), 0);
}

// A player standing high in the trigger's area before the farewell is walked back once.
TEST(ReturnTriggerTest, AClimberIsWalkedBackOnce) {
    // Kit() puts the entry point at height 0, too low for this case, so the map is built here with
    // a floor at 1800 and the entry, the trigger and node 958 all at that height.
    auto kit = std::make_shared<qztest::WorldKitMap>(Vec3i { -2, -1, -2 }, Vec3i { 1, 2, 1 });
    kit->Floor(-2000, -2000, 2000, 2000, 1800.0f);
    kit->Node(qztest::KitEntryPoint(1, { 0, 1800, 0 }));
    kit->Node(Numbered(957, { 100, 1800, 0 }, 400));
    kit->Node(qztest::KitNode(6, 958, { 1500, 1800, 1500 }));
    WorldRun world(kit, kStartMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(10));
    // Ten frames pass with the player still by the trigger, yet the walk starts a single time. Map
    // flag 16 marks it as done, and the trace shows that the flag too is written once.
    EXPECT_EQ(sRecorded.walksBack, 1);
    EXPECT_TRUE(flags_map_get(16));
    const auto flags = world.TraceOf("flag");
    EXPECT_EQ(std::count(flags.begin(), flags.end(), "flag(3, 16, 1)"), 1);
}

// An actor of the id spawned now at at, with spawn number n.
ActorMarker* SpawnNumbered(int32_t actorId, Vec3i at, int32_t n) {
    // Gives an actor spawned in play the number that Numbered() gives to a spawn point of the map.
    // It is written before the actor's first update, which may already act on it. The number is
    // not masked, so it must fit its field. Call it on the game's thread.
    ActorRecord* actor = spawnable_spawn(actorId, &at, 0);
    actor->optionWord = (actor->optionWord & ~(ACTOR_OPTION_RADIUS_MASK << ACTOR_OPTION_RADIUS_SHIFT)) |
                        static_cast<uint32_t>(n) << ACTOR_OPTION_RADIUS_SHIFT;
    return actor->marker;
}

TEST(TeacherTest, AFirstFrameMarksTheMeetingOnceAStartingMoveIsKnown) {
    WorldRun world(Kit(), kStartMap);
    ASSERT_TRUE(world.Boot());
    OnGame(world, [] {
        // The case goes in three steps: no move known, one of the nine known, then all nine. Each
        // step spawns a new teacher, because the meeting is settled in an actor's first frames and
        // an older one would not look again.
        ability_learned_mask_set(0);
        SpawnNumbered(299, { 200, 0, 200 }, 1);
    });
    ASSERT_TRUE(world.Step(2));
    EXPECT_FALSE(flags_map_get(1));
    OnGame(world, [] {
        ability_set(10, 1);
        SpawnNumbered(299, { -200, 0, 200 }, 1);
    });
    ASSERT_TRUE(world.Step(2));
    EXPECT_TRUE(flags_map_get(1));
    // One known move marks the meeting, flag 1, but not the finished lessons; flag 3 follows when
    // all nine are known.
    EXPECT_FALSE(flags_map_get(3));
    OnGame(world, [] {
        for (int32_t ability : { 15, 4, 12, 11, 0, 10, 7, 8, 5 }) {
            ability_set(ability, 1);
        }
        SpawnNumbered(299, { -200, 0, -200 }, 1);
    });
    ASSERT_TRUE(world.Step(2));
    for (int32_t flag : { 3, 2, 12, 15 }) {
        EXPECT_TRUE(flags_map_get(flag)) << flag;
    }
}

TEST(JumpLessonTest, ASkippedTutorialRemovesTheControllerAtOnce) {
    WorldRun world(Kit(), kStartMap);
    ASSERT_TRUE(world.Boot());
    OnGame(world, [] {
        // The flag has to stand before the controller is spawned, since it is looked at when the
        // controller starts.
        flags_progress_set(219, 1);
        SpawnNumbered(953, { 0, 0, 500 }, 0);
    });
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(world.TraceOf("remove"), std::vector<std::string> { "remove(953)" });
}

TEST(JumpLessonTest, WithTheHighJumpAndFeatheryFlapKnownTheLessonTeachesTheFlip) {
    auto kit = Kit();
    kit->Spawn(953, { 0, 0, 500 });
    WorldRun world(kit, kStartMap);
    ASSERT_TRUE(world.Boot());
    OnGame(world, [] {
        // With abilities 10 and 7 known, the lesson passes over its first two moves and goes
        // straight to ability 8, whose text is 3576. Map flag 14 starts it.
        ability_set(10, 1);
        ability_set(7, 1);
        flags_map_set(14, 1);
    });
    ASSERT_TRUE(world.Step(5));
    EXPECT_EQ(Dialogs(world), std::vector<std::string> { "dialog(3576)" });
    EXPECT_TRUE(Seen(world.Trace(), "camera(4)"));
    EXPECT_EQ(ability_test_bit(8), 1);
    EXPECT_FALSE(flags_map_get(9));
}

TEST(AttackLessonTest, WithThePieceCollectedTheDoneBitFreesTheVegetablesWithoutAFight) {
    auto kit = Kit();
    kit->Spawn(359, { 0, 0, 600 });
    WorldRun world(kit, kStartMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    OnGame(world, [] {
        // The piece must count as collected before the lesson is finished, since that is what
        // makes the lesson end without a fight.
        bonuspiece_set(23, 1);
        overlay11_attack_lesson_finish();
    });
    ASSERT_TRUE(world.Step(5));
    EXPECT_TRUE(flags_map_get(12));
    ASSERT_NE(actor_find_by_id(359), nullptr);
    // The controller is still there, in state 4, and the checks after this show that none of the
    // three kinds of lesson vegetables was spawned.
    EXPECT_EQ(actor_state_get(actor_find_by_id(359)), 4);
    for (int32_t id : { 358, 357, 356 }) {
        EXPECT_EQ(actor_find_by_id(id), nullptr) << id;
    }
}

// A lesson vegetable comes up at once, without the vegetables running free, and rises
// for its first 14 frames before it can land.
TEST(VegetableTest, ALessonVegetableEmergesAtOnceAndRisesFourteenFrames) {
    auto kit = Kit();
    kit->Spawn(359, { 0, 0, 600 });
    WorldRun world(kit, kStartMap);
    ASSERT_TRUE(world.Boot());
    // The controller has to be alive before its marker is passed on in the next line.
    ASSERT_TRUE(world.Step(2));
    OnGame(world, [] { overlay11_attack_lesson_vegetable_spawned(actor_find_by_id(359)->marker, 358); });
    // Looked up afresh each frame: the game may move or free actors between frames.
    const auto vegetable = [] { return actor_find_by_id(358); };
    std::vector<float> heights;
    int32_t frames = 0;
    // Ends when the vegetable reaches state 2, is gone, or has taken 120 frames. The height is
    // noted before each step, so heights[0] is the one before the first of these frames.
    while (vegetable() != nullptr && actor_state_get(vegetable()) != 2 && frames < 120) {
        heights.push_back(vegetable()->position.y);
        ASSERT_TRUE(world.Step(1));
        frames++;
    }
    // Flag 12 still unset shows that the vegetable came up for the lesson and not because all of
    // them were set free.
    EXPECT_FALSE(flags_map_get(12));
    ASSERT_NE(vegetable(), nullptr);
    ASSERT_EQ(actor_state_get(vegetable()), 2);
    EXPECT_GT(frames, 14);
    ASSERT_GT(heights.size(), 15u);
    // Compares heights[1] with heights[2] and so on up to heights[13] with heights[14]. The first
    // height is left out, and the size check above keeps index 14 in range.
    for (size_t n = 1; n + 1 < 15; n++) {
        EXPECT_GT(heights[n + 1], heights[n]) << n;
    }
    EXPECT_EQ(vegetable()->scale, 1.0f);
}

TEST(PostGameActorTest, ItShowsOnlyOnceTheGameIsBeaten) {
    WorldRun world(Kit(), kStartMap);
    ASSERT_TRUE(world.Boot());
    OnGame(world, [] { SpawnNumbered(970, { 300, 0, 300 }, 0); });
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(world.TraceOf("remove"), std::vector<std::string> { "remove(970)" });
    OnGame(world, [] {
        flags_progress_set(252, 1);
        SpawnNumbered(970, { 300, 0, 300 }, 0);
    });
    ASSERT_TRUE(world.Step(5));
    // The trace is not emptied between the two spawns, so a count that stays at 1 means that the
    // second actor was not removed.
    EXPECT_EQ(world.TraceOf("remove").size(), 1u);
    EXPECT_NE(actor_find_by_id(970), nullptr);
}

// Paths start at marker props 52 (built first) and 50; 49, 51 and 53 have none.
std::shared_ptr<qztest::WorldKitMap> FlowKit() {
    auto kit = Kit();
    // The first two numbers are a node's own and the one that follows it, with 0 at the end. That
    // makes two paths, 1-2-3 and 4-5-6.
    kit->Node(qztest::KitPathNode(1, 2, { 500, 100, 0 }))
        .Node(qztest::KitPathNode(2, 3, { 900, 100, 400 }))
        .Node(qztest::KitPathNode(3, 0, { 1300, 100, 0 }))
        .Node(qztest::KitPathNode(4, 5, { -500, 100, 300 }))
        .Node(qztest::KitPathNode(5, 6, { -900, 100, 700 }))
        .Node(qztest::KitPathNode(6, 0, { -1300, 100, 300 }));
    // Each marker lies exactly on the first node of its path: 52 on node 1 and 50 on node 4. The
    // paths are therefore built in the opposite order to their marker numbers.
    kit->Node(qztest::KitEntryPoint(52, { 500, 100, 0 })).Node(qztest::KitEntryPoint(50, { -500, 100, 300 }));
    return kit;
}

TEST(FlowObjectsTest, OneEmitterPerPathInMarkerOrder) {
    WorldRun world(FlowKit(), kStartMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_EQ(splinepaths_count(), 2);
    ASSERT_EQ(overlay11_flow_emitters_count(), 2);
    // The emitters go by marker number, 50 before 52, although the path of 52 was built first. The
    // check that the two paths differ also rules out both lookups giving null.
    EXPECT_EQ(overlay11_flow_emitter_get(0)->path, splinepath_find_at_marker(50));
    EXPECT_EQ(overlay11_flow_emitter_get(1)->path, splinepath_find_at_marker(52));
    EXPECT_NE(overlay11_flow_emitter_get(0)->path, overlay11_flow_emitter_get(1)->path);
    EXPECT_EQ(overlay11_flow_emitter_get(0)->spawnsLeft, 20);
    // Near the player they release their elements over the next seconds.
    ASSERT_TRUE(world.Step(90));
    EXPECT_GT(overlay11_flow_elements_count(), 0);
    // Two emitters with 20 elements each can release no more than 40 together.
    EXPECT_LE(overlay11_flow_elements_count(), 40);
}

TEST(FlowObjectsTest, TheSameSeedGivesTheSameFlight) {
    WorldRun world(FlowKit(), kStartMap);
    ASSERT_TRUE(world.Boot());
    struct Flight {
        std::vector<float> values;
        int32_t elements = 0;
    };
    const auto fly = [] {
        Flight flight;
        overlay11_flow_objects_free();
        // The seed is reset between freeing and starting anew, so that random numbers drawn by the
        // start itself are repeated as well, not just those of the updates.
        rand_seed_reset();
        overlay11_flow_objects_init();
        for (int frame = 0; frame < 120; frame++) {
            // The updates are called directly, all 120 within one action on the game's thread, so
            // no other part of the game draws random numbers in between. With two emitters, a
            // flight gathers 2 * 3 * 120 = 720 values.
            overlay11_flow_objects_update();
            for (int32_t n = 0; n < overlay11_flow_emitters_count(); n++) {
                const FlowEmitter* emitter = overlay11_flow_emitter_get(n);
                flight.values.insert(flight.values.end(), { emitter->t, emitter->position.x, emitter->position.z });
            }
        }
        flight.elements = overlay11_flow_elements_count();
        return flight;
    };
    Flight first;
    Flight second;
    OnGame(world, [&] {
        first = fly();
        second = fly();
    });
    // Two flights without any element would agree too, so the first must have released some. The
    // values are then compared exactly, as the same steps from the same seed must give the same
    // floats.
    EXPECT_GT(first.elements, 0);
    EXPECT_EQ(first.elements, second.elements);
    EXPECT_EQ(first.values, second.values);
}

TEST(FlowObjectsTest, AMapWithoutTheirPathsHasNone) {
    WorldRun world(Kit(), kStartMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(10));
    EXPECT_EQ(overlay11_flow_emitters_count(), 0);
    EXPECT_EQ(overlay11_flow_elements_count(), 0);
}

TEST(FlowObjectsTest, ATravelPastEitherEndComesBackInside) {
    // A travel below 0 comes back by the distance it overshot, so -0.1 gives 0.1 and not 0.9. Past
    // the end, 1 is taken off: 1.2 gives 0.2, and exactly 1 already counts as past and gives 0.
    EXPECT_NEAR(overlay11_flow_wrap_t(-0.1f), 0.1f, 1e-6f);
    EXPECT_NEAR(overlay11_flow_wrap_t(1.2f), 0.2f, 1e-6f);
    EXPECT_EQ(overlay11_flow_wrap_t(0.5f), 0.5f);
    EXPECT_EQ(overlay11_flow_wrap_t(1.0f), 0.0f);
}

} // namespace

// The doubles: kinds filed, abilities marked, the open dialog a case names and the
// walks back.
namespace {

// The order of the four values must match the rows of the expected list in StartAreaKindsTest,
// which are compared whole.
void RecordFiled(const ActorDescriptor* descriptor, uint32_t value) {
    sRecorded.kinds.push_back({ static_cast<uint32_t>(descriptor->markerKind),
                                static_cast<uint32_t>(descriptor->actorId),
                                static_cast<uint32_t>(descriptor->initialState), value });
}

} // namespace

extern "C" void __real__Z18spawnable_registerPK15ActorDescriptorPFP11ActorRecordPK5Vec3iiS1_jEj(
    const ActorDescriptor* descriptor, SpawnableCreateFn create, uint32_t value);
// The linker wraps by symbol name, so a C++ function appears here under its mangled name, and
// extern "C" keeps that from being mangled again. The name spells out the parameter types: if the
// signature of spawnable_register changes, both names must change with it.
extern "C" void __wrap__Z18spawnable_registerPK15ActorDescriptorPFP11ActorRecordPK5Vec3iiS1_jEj(
    const ActorDescriptor* descriptor, SpawnableCreateFn create, uint32_t value) {
    RecordFiled(descriptor, value);
    __real__Z18spawnable_registerPK15ActorDescriptorPFP11ActorRecordPK5Vec3iiS1_jEj(descriptor, create, value);
}

// The conditional filing calls the plain one inside its own file, where the wrap above
// does not reach: a kind it filed is the one the list grew by.
extern "C" void __real__Z21spawnable_register_ifPK15ActorDescriptorPFP11ActorRecordPK5Vec3iiS1_jEji(
    const ActorDescriptor* descriptor, SpawnableCreateFn create, uint32_t value, int32_t id);
extern "C" void __wrap__Z21spawnable_register_ifPK15ActorDescriptorPFP11ActorRecordPK5Vec3iiS1_jEji(
    const ActorDescriptor* descriptor, SpawnableCreateFn create, uint32_t value, int32_t id) {
    // The count is taken before and after the real call. If the condition turns the kind down, the
    // count stays the same and nothing is recorded.
    const int32_t before = spawnable_count();
    __real__Z21spawnable_register_ifPK15ActorDescriptorPFP11ActorRecordPK5Vec3iiS1_jEji(descriptor, create, value,
                                                                                          id);
    if (spawnable_count() > before) {
        RecordFiled(descriptor, value);
    }
}

extern "C" void __real__Z11ability_setii(int32_t n, int32_t learned);
extern "C" void __wrap__Z11ability_setii(int32_t n, int32_t learned) {
    // Clearing an ability passes through without a record, so the list shows what was learned and
    // in which order, repeats included.
    if (learned != 0) {
        sRecorded.abilities.push_back(n);
    }
    __real__Z11ability_setii(n, learned);
}

extern "C" int32_t __real_dialog_current_id(void);
extern "C" int32_t __wrap_dialog_current_id(void) {
    // value_or takes its argument already worked out, so the real function is called in either
    // case; its answer is dropped while a test names a dialog.
    return sRecorded.openDialog.value_or(__real_dialog_current_id());
}

extern "C" void __real_player_state_from_path_with(const Vec3f* target, float value, void (*callback)(ActorMarker*),
                                                   ActorMarker* marker);
extern "C" void __wrap_player_state_from_path_with(const Vec3f* target, float value, void (*callback)(ActorMarker*),
                                                   ActorMarker* marker) {
    // Counts the request and then passes it on, so the player really is walked back while the test
    // runs.
    sRecorded.walksBack++;
    __real_player_state_from_path_with(target, value, callback, marker);
}

}  // namespace start_area_test

namespace worldtest {

// The record has internal linkage, so this function is how the other files of the program get at
// the filed kinds. They receive a copy, which later filings do not change.
std::vector<std::array<uint32_t, 4>> FiledKinds() {
    return start_area_test::sRecorded.kinds;
}

} // namespace worldtest
