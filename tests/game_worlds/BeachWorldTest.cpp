// The beach world (level code 5) played on kit maps served as map 7: its kinds, the
// step sequence, the pop-ups, the egg receiver, Skuttel, Dumbol and the clams.
#include "CoopFake.h"
#include "PadPlay.h"
#include "PlayerOverride.h"
#include "WorldRun.h"

#include "core1/overlayid.h"
#include "core2/actor/abilityprogress.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_record.h"
#include "core2/actor/markers.h"
#include "core2/actor/spawnable.h"
#include "core2/ch/creaturekit.h"
#include "core2/hud/plinketscore.h"
#include "core2/jqc/beach.h"
#include "core2/level/levelspecificflags.h"
#include "core2/level/world_actors.h"
#include "core2/gc/dialog.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapspecificflags.h"
#include "core2/map/world_reset.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "core2/world/cubegrid.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playerstate.h"
#include "port/Enhancements/Retention/WormSync.h"
#include "port/Network/Kelsto/Packets/ProgressShared.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>

namespace beach_world_test {

namespace {

using worldtest::CoopFake;
using worldtest::CountOf;
using worldtest::Seen;
using worldtest::WorldRun;

constexpr int32_t kBeachMap = 7;

// The attack kind the player deals while a case sets one (1: the pound's landing that
// takes a step spot), for the cases of the step counter's own rules; the steps are
// played by the pad in BeachStepsPadTest.
struct AttackKind {
    explicit AttackKind(int32_t kind) { worldtest::Override().attackKind = kind; }
    ~AttackKind() { worldtest::Override().attackKind.reset(); }
};

std::shared_ptr<qztest::WorldKitMap> Kit() {
    auto kit = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, 0 }));
    return kit;
}

template <typename F> void OnGame(WorldRun& world, F action) {
    world.game.OnGameThread(action);
    ASSERT_TRUE(world.Step(1));
}

ActorRecord* SpawnAt(int32_t actorId, Vec3i at) {
    return spawnable_spawn(actorId, &at, 0);
}

TEST(BeachKindsTest, MapSevenFilesTheNineteenKinds) {
    WorldRun world(Kit(), kBeachMap);
    ASSERT_TRUE(world.Boot());
    EXPECT_EQ(map_current_level(), 2);
    EXPECT_EQ(overlay_current_id(), 5);
    // actor id, marker kind, initial state
    const std::vector<std::array<int32_t, 3>> rows = {
        { 270, 161, 1 }, { 318, 234, 1 }, { 279, 165, 1 }, { 277, 163, 1 }, { 30, 51, 1 },
        { 337, 164, 1 }, { 338, 246, 1 }, { 339, 247, 1 }, { 83, 98, 0 },   { 84, 99, 0 },
        { 85, 100, 0 },  { 244, 219, 1 }, { 604, 359, 1 }, { 738, 615, 1 }, { 735, 618, 1 },
        { 736, 616, 1 }, { 737, 617, 1 }, { 798, 469, 1 }, { 105, 21, 1 },
    };
    world.game.OnGameThread([&] {
        int32_t x = -1800;
        for (const auto& row : rows) {
            SCOPED_TRACE(row[0]);
            const ActorRecord* actor = SpawnAt(row[0], { x, 0, 1500 });
            x += 190;
            ASSERT_NE(actor, nullptr);
            EXPECT_EQ(actor->descriptor->markerKind, row[1]);
            EXPECT_EQ(actor_state_get(actor), row[2]);
        }
    });
}

TEST(StepSequenceTest, AStepOutOfOrderDoesNothing) {
    WorldRun world(Kit(), kBeachMap);
    ASSERT_TRUE(world.Boot());
    AttackKind landing(1);
    world.game.OnGameThread([] {
        overlay5_reset_state();
        overlay5_step_taken(0);
        overlay5_step_taken(2);
        EXPECT_EQ(overlay5_step_counter(), 1);
        overlay5_step_trigger_5(nullptr);
        EXPECT_EQ(overlay5_step_counter(), 1);
        overlay5_step_taken(1);
        overlay5_step_taken(2);
        EXPECT_EQ(overlay5_step_counter(), 3);
    });
}

TEST(StepSequenceTest, WithoutTheLandingAttackAStepIsNotTaken) {
    WorldRun world(Kit(), kBeachMap);
    ASSERT_TRUE(world.Boot());
    AttackKind walking(0);
    world.game.OnGameThread([] {
        overlay5_reset_state();
        overlay5_step_taken(0);
        EXPECT_EQ(overlay5_step_counter(), 0);
    });
}

// Team mates took three steps (puzzle 9 at 7): each call catches up one step.
TEST(StepSequenceTest, TheTeamsStepsAreCaughtUpOneACall) {
    WorldRun world(Kit(), kBeachMap);
    CoopFake team;
    ASSERT_TRUE(world.Boot());
    AttackKind landing(1);
    team.puzzleBits[{ kBeachMap, 9 }] = 7;
    world.game.OnGameThread([] {
        overlay5_reset_state();
        overlay5_step_taken(0);
        ASSERT_EQ(overlay5_step_counter(), 1);
        overlay5_puzzle_bits_count();
        EXPECT_EQ(overlay5_step_counter(), 2);
        overlay5_puzzle_bits_count();
        EXPECT_EQ(overlay5_step_counter(), 3);
        overlay5_puzzle_bits_count();
        EXPECT_EQ(overlay5_step_counter(), 3);
    });
}

// The co-op client's frame hook reads the team's steps and catches the beach up through
// its own routine, one step a frame.
TEST(StepSequenceTest, ThePuzzleSyncCatchesTheTeamsStepsUpOneAFrame) {
    WorldRun world(Kit(), kBeachMap);
    CoopFake team;
    ASSERT_TRUE(world.Boot());
    AttackKind landing(1);
    world.game.OnGameThread([] {
        PuzzleStep_Init();
        overlay5_reset_state();
    });
    team.puzzleBits[{ kBeachMap, 9 }] = 7;
    for (const int32_t expected : { 1, 2, 3, 3 }) {
        ASSERT_TRUE(world.Step(1));
        EXPECT_EQ(overlay5_step_counter(), expected);
    }
    team.syncing = false;
    team.puzzleBits[{ kBeachMap, 9 }] = 63;
    ASSERT_TRUE(world.Step(3));
    EXPECT_EQ(overlay5_step_counter(), 3) << "a room that does not sync leaves the steps alone";
}

TEST(StepSequenceTest, AWorldResetStartsOverEvenWithThePrizesPieceCollected) {
    WorldRun world(Kit(), kBeachMap);
    ASSERT_TRUE(world.Boot());
    AttackKind landing(1);
    OnGame(world, [] {
        overlay5_reset_state();
        for (int32_t step = 0; step < 5; step++) {
            overlay5_step_taken(step);
        }
        puzzlepiece_set(17, 1);
        world_reset(kBeachMap);
        EXPECT_EQ(overlay5_step_counter(), 0);
    });
    world.ClearTrace();
    OnGame(world, [] { overlay5_step_taken(0); });
    EXPECT_EQ(overlay5_step_counter(), 1);
    EXPECT_FALSE(Seen(world.TraceOf("dialog"), "dialog(2584)"));
}

// The step markers fade in from state 0 and fade out once their step is passed.
TEST(StepSequenceTest, MarkersFadeInAndOutWithTheCounter) {
    WorldRun world(Kit(), kBeachMap);
    ASSERT_TRUE(world.Boot());
    AttackKind landing(1);
    OnGame(world, [] {
        overlay5_reset_state();
        overlay5_step_taken(0);
    });
    ASSERT_TRUE(world.Step(2));
    const ActorRecord* next = actor_find_by_id(85);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(actor_state_get(next), 0);
    ASSERT_TRUE(world.Step(70));
    EXPECT_EQ(actor_state_get(actor_find_by_id(85)), 1);
    OnGame(world, [] { overlay5_step_taken(1); });
    ASSERT_TRUE(world.Step(60));
    EXPECT_TRUE(Seen(world.TraceOf("remove"), "remove(85)"));
}

TEST(PopupTest, TheWaitFollowsTheActorId) {
    const std::pair<int32_t, int32_t> periods[] = { { 337, 30 }, { 338, 20 }, { 339, 10 }, { 30, 10000 } };
    for (const auto& [id, frames] : periods) {
        EXPECT_EQ(overlay5_popup_period(id), frames) << id;
    }
}

// Placed on the map, each pop-up rises after its wait at the bottom.
TEST(PopupTest, PlacedPopupsRiseAfterTheirWait) {
    auto kit = Kit();
    kit->Spawn(337, { -1000, 0, 1000 });
    kit->Spawn(338, { 0, 0, 1000 });
    kit->Spawn(339, { 1000, 0, 1000 });
    WorldRun world(kit, kBeachMap);
    ASSERT_TRUE(world.Boot());
    std::map<int32_t, int32_t> rose;
    for (int32_t frame = 1; frame <= 40 && rose.size() < 3; frame++) {
        ASSERT_TRUE(world.Step(1));
        for (const int32_t id : { 337, 338, 339 }) {
            const ActorRecord* popup = actor_find_by_id(id);
            ASSERT_NE(popup, nullptr);
            if (actor_state_get(popup) == 2 && rose.count(id) == 0) {
                rose[id] = frame;
            }
        }
    }
    ASSERT_EQ(rose.size(), 3u);
    EXPECT_EQ(rose[337] - rose[339], 20);
    EXPECT_EQ(rose[338] - rose[339], 10);
}

// The player shoots two eggs into the receiver from in front of it: the way opens (its
// text), and once the text is read away the player is taken into the sandcastle.
TEST(EggReceiverTest, TwoEggsShotIntoItOpenTheWayIntoTheSandcastle) {
    constexpr int32_t kSandcastleMap = 10;
    constexpr int32_t kEggAbility = 6;
    auto kit = Kit();
    kit->Spawn(30, { 0, 0, 500 });
    kit->Draw(1306);
    qztest::Seams().kitMaps[kSandcastleMap] = Kit();
    WorldRun world(kit, kBeachMap);
    ASSERT_TRUE(world.Boot());
    // Eggs learned, their first-use hints seen, and eggs carried.
    OnGame(world, [] {
        ability_set_optional_event(kEggAbility, 1, 0);
        ability_hints_show_all();
        gamestate_item_set(ITEM_EGGS, 20);
    });
    const Vec3f receiver = { 0.0f, 0.0f, 500.0f };
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(pad.WalkTo({ 0.0f, 0.0f, 250.0f }, 30.0f));
    ASSERT_TRUE(pad.TurnTo(receiver));
    for (int32_t shot = 0; shot < 8 && !flags_level_get(2); shot++) {
        ASSERT_TRUE(pad.EggsForward(1));
        ASSERT_TRUE(world.Step(20));
    }
    ASSERT_TRUE(flags_level_get(2)) << "the way stays shut";
    EXPECT_TRUE(flags_level_get(5));
    EXPECT_EQ(CountOf(world.TraceOf("track"), "track(43)"), 2);
    EXPECT_TRUE(Seen(world.TraceOf("dialog"), "dialog(2600)"));
    EXPECT_LT(gamestate_item_get(ITEM_EGGS), 19) << "the player's own eggs";
    ASSERT_TRUE(worldtest::ReadAway(world));
    ASSERT_TRUE(worldtest::StepUntil(world, 150, [] { return map_current_id() == kSandcastleMap; }))
        << "still on map " << map_current_id();
}

// The eggs given by hand; EggReceiverTest.TwoEggsShotIntoItOpenTheWayIntoTheSandcastle shoots them with the pad.
TEST(EggReceiverTest, TwoEggsOpenTheWayAndLaterEggsAreUsedUpWithoutEffect) {
    auto kit = Kit();
    kit->Spawn(30, { 600, 0, 600 });
    WorldRun world(kit, kBeachMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    OnGame(world, [] {
        ActorRecord* receiver = actor_find_by_id(30);
        ASSERT_NE(receiver, nullptr);
        EXPECT_TRUE(overlay5_egg_receiver_take_egg(receiver->marker));
        EXPECT_FALSE(flags_level_get(2));
        EXPECT_TRUE(overlay5_egg_receiver_take_egg(receiver->marker));
        EXPECT_TRUE(flags_level_get(2));
        EXPECT_TRUE(flags_level_get(5));
    });
    EXPECT_TRUE(Seen(world.TraceOf("dialog"), "dialog(2600)"));
    EXPECT_EQ(CountOf(world.TraceOf("track"), "track(43)"), 2);
    world.ClearTrace();
    OnGame(world, [] {
        ActorRecord* receiver = actor_find_by_id(30);
        ASSERT_NE(receiver, nullptr);
        EXPECT_TRUE(egg_hit_kind51(receiver->marker));
    });
    EXPECT_TRUE(world.TraceOf("track").empty());
    EXPECT_TRUE(world.TraceOf("dialog").empty());
}

float Health(const ActorRecord* skuttel) {
    return creature::LocalFloat(skuttel, 0);
}

// His attack and hurt called by hand; SkuttelTest.ThePlayersRollsHurtHimAndTheThirdFellsHim is the pad case.
TEST(SkuttelTest, HisAttacksShortenAsHeWeakens) {
    auto kit = Kit();
    kit->Spawn(279, { 0, 0, 1500 });
    WorldRun world(kit, kBeachMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    world.game.OnGameThread([] {
        ActorRecord* skuttel = actor_find_by_id(279);
        ASSERT_NE(skuttel, nullptr);
        ASSERT_EQ(Health(skuttel), 120.0f);
        const std::pair<float, float> durations[] = { { 120.0f, 1.2f }, { 80.0f, 1.05f }, { 40.0f, 0.9f } };
        for (const auto& [health, seconds] : durations) {
            EXPECT_EQ(Health(skuttel), health);
            skuttel_attack(skuttel);
            EXPECT_EQ(actor_state_get(skuttel), 3);
            EXPECT_FLOAT_EQ(creature::Duration(skuttel), seconds) << health;
            skuttel_on_attack(skuttel->marker, nullptr, 0);
        }
        EXPECT_EQ(actor_state_get(skuttel), 6);
    });
}

// In front of him the player hears his first-meeting text, then rolls into him: each
// roll hurts him (120, 80, 40) and the third fells him for good.
TEST(SkuttelTest, ThePlayersRollsHurtHimAndTheThirdFellsHim) {
    auto kit = Kit();
    kit->Spawn(279, { 0, 0, 700 }, 180);
    kit->Draw(981);
    WorldRun world(kit, kBeachMap);
    ASSERT_TRUE(world.Boot());
    OnGame(world, [] { ability_learn_all(); });
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [&world] { return Seen(world.TraceOf("dialog"), "dialog(2574)"); }, 60, [](int32_t) {}));
    ASSERT_TRUE(worldtest::ReadAway(world));
    const auto skuttel = [] { return actor_find_by_id(279); };
    ASSERT_NE(skuttel(), nullptr);
    std::vector<float> healths;
    for (int attempt = 0; attempt < 12 && actor_state_get(skuttel()) < 6; attempt++) {
        const float before = Health(skuttel());
        ASSERT_TRUE(worldtest::PadPlay(world).Roll(skuttel()->position));
        if (Health(skuttel()) != before) {
            healths.push_back(Health(skuttel()));
        }
        ASSERT_TRUE(worldtest::ReadAway(world));
        // Back out of his reach before the next run.
        ASSERT_TRUE(worldtest::PadPlay(world).WalkTo({ 0.0f, 0.0f, 0.0f }, 60.0f));
    }
    EXPECT_EQ(healths, (std::vector<float>{ 80.0f, 40.0f })) << "two hurts before the fall";
    EXPECT_EQ(actor_state_get(skuttel()), 6);
    ASSERT_TRUE(world.Step(120));
    EXPECT_EQ(actor_state_get(skuttel()), 7) << "felled";
    EXPECT_TRUE(Seen(world.TraceOf("dialog"), "dialog(2576)")) << "the text of his first hurt";
}

// His model's collision shapes: the claws (part 1) in front of him, the shell (part 2)
// about his middle. Spawned facing the player's entry, he meets him with his text.
struct ApproachCase {
    const char* name;
    // Where the player turns in before walking into him.
    Vec3f from;
    bool hurt;
};

class SkuttelClawTest : public testing::TestWithParam<ApproachCase> {};

TEST_P(SkuttelClawTest, WalkingIntoHisClawsHurtsThePlayerHisShellDoesNot) {
    auto kit = Kit();
    kit->Spawn(279, { 0, 0, 700 }, 180);
    kit->Draw(981, {}, { { 1, { 0.0f, 50.0f, 140.0f }, 70.0f }, { 2, { 0.0f, 60.0f, 0.0f }, 110.0f } });
    WorldRun world(kit, kBeachMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [&world] { return Seen(world.TraceOf("dialog"), "dialog(2574)"); }, 60, [](int32_t) {}));
    ASSERT_TRUE(worldtest::ReadAway(world));
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(pad.WalkTo(GetParam().from, 40.0f));
    const int32_t health = gamestate_item_get(ITEM_HEALTH);
    const Vec3f skuttel = actor_find_by_id(279)->position;
    ASSERT_TRUE(worldtest::PlayFor(world, 90, [&pad, skuttel](int32_t) { pad.SteerAt(skuttel); }));
    ASSERT_TRUE(worldtest::ReadAway(world));
    EXPECT_EQ(gamestate_item_get(ITEM_HEALTH) < health, GetParam().hurt)
        << "health " << health << " -> " << gamestate_item_get(ITEM_HEALTH);
    EXPECT_EQ(Health(actor_find_by_id(279)), 120.0f) << "a walk is no attack";
}

INSTANTIATE_TEST_SUITE_P(Approaches, SkuttelClawTest,
                         testing::Values(ApproachCase { "FromTheFront", { 0.0f, 0.0f, 250.0f }, true },
                                         ApproachCase { "FromTheSide", { 450.0f, 0.0f, 700.0f }, false }),
                         [](const testing::TestParamInfo<ApproachCase>& info) { return info.param.name; });

TEST(SkuttelTest, TwoHitsOfTheTeamSetHealthFortyWithoutTheHurt) {
    auto kit = Kit();
    kit->Spawn(279, { 0, 0, 1500 });
    WorldRun world(kit, kBeachMap);
    CoopFake team;
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    team.puzzleBits[{ kBeachMap, 7 }] = 3;
    ASSERT_TRUE(world.Step(1));
    const ActorRecord* skuttel = actor_find_by_id(279);
    ASSERT_NE(skuttel, nullptr);
    EXPECT_EQ(Health(skuttel), 40.0f);
    EXPECT_NE(actor_state_get(skuttel), 4);
}

// His last hurt called by hand; SkuttelTest.ThePlayersRollsHurtHimAndTheThirdFellsHim is the pad case.
TEST(SkuttelTest, HeIsDefeatedOnlyOnceHeHasFallen) {
    auto kit = Kit();
    kit->Spawn(279, { 0, 0, 1500 });
    WorldRun world(kit, kBeachMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    const Vec3f near = { 0.0f, 0.0f, 1400.0f };
    OnGame(world, [&] {
        ActorRecord* skuttel = actor_find_by_id(279);
        ASSERT_NE(skuttel, nullptr);
        EXPECT_FALSE(skuttel_is_defeated(&near));
        creature::LocalFloatSet(skuttel, 0, 40.0f);
        skuttel_on_attack(skuttel->marker, nullptr, 0);
        EXPECT_EQ(actor_state_get(skuttel), 6);
        EXPECT_FALSE(skuttel_is_defeated(&near));
    });
    ASSERT_TRUE(world.Step(120));
    EXPECT_TRUE(skuttel_is_defeated(&near));
    EXPECT_TRUE(overlay_check_actor279_state7(&near));
}

// The real player stands near Dumbol without gold: his lament comes once a visit.
TEST(DumbolTest, WithoutGoldHisLamentComesOnceAVisit) {
    auto kit = Kit();
    kit->Spawn(277, { 150, 0, 0 });
    WorldRun world(kit, kBeachMap);
    ASSERT_TRUE(world.Boot());
    OnGame(world, [] { gamestate_item_set(24, 0); });
    ASSERT_TRUE(world.Step(120));
    EXPECT_EQ(CountOf(world.TraceOf("dialog"), "dialog(2571)"), 1);
}

// Team mates picked up three pieces of gold here and delivered one (puzzle 8, bit 0):
// at his first close look Dumbol tops this player's gold up to the two still carried,
// quietly, so his lament for a player without gold does not come.
TEST(DumbolTest, TheTeamsCarriedGoldIsToppedUpOnceAtHisSetUp) {
    auto kit = Kit();
    kit->Spawn(277, { 150, 0, 0 });
    WorldRun world(kit, kBeachMap);
    CoopFake team;
    team.puzzleBits[{ kBeachMap, 8 }] = 1;
    ASSERT_TRUE(world.Boot());
    OnGame(world, [] {
        gamestate_item_set(24, 0);
        for (const int32_t x : { 100, 200, 300 }) {
            WormSync_OnCollected(10, kBeachMap, WormSync_PositionHash(x, 0, 0), false);
        }
        WormSync_OnCollected(10, 2, WormSync_PositionHash(400, 0, 0), false); // another level's map
    });
    ASSERT_TRUE(world.Step(60));
    EXPECT_EQ(gamestate_item_get(24), 2);
    EXPECT_EQ(CountOf(world.TraceOf("dialog"), "dialog(2571)"), 0);
    OnGame(world, [] { gamestate_item_set(24, 1); });
    ASSERT_TRUE(world.Step(30));
    EXPECT_EQ(gamestate_item_get(24), 1) << "only once";
}

// With all the gold delivered Dumbol thanks the player; the text follows whether
// piece 20 was collected before.
class DumbolThanksTest : public testing::TestWithParam<bool> {};

TEST_P(DumbolThanksTest, TheThanksTextFollowsWhetherPieceTwentyWasCollected) {
    const bool collected = GetParam();
    auto kit = Kit();
    kit->Spawn(277, { 1500, 0, 1500 });
    WorldRun world(kit, kBeachMap);
    ASSERT_TRUE(world.Boot());
    OnGame(world, [&] {
        puzzlepiece_set(20, collected ? 1 : 0);
        flags_map_set(0, 1);
        flags_map_set(1, 1);
    });
    ASSERT_TRUE(world.Step(60));
    const auto dialogs = world.TraceOf("dialog");
    EXPECT_EQ(Seen(dialogs, "dialog(2602)"), collected);
    EXPECT_EQ(Seen(dialogs, "dialog(2573)"), !collected);
    EXPECT_EQ(actor_state_get(actor_find_by_id(277)), 4);
}

INSTANTIATE_TEST_SUITE_P(PieceTwenty, DumbolThanksTest, testing::Bool());

// The bite called by hand; ClamTest.AClamBitesThePlayerWhoWalksIntoItAndARollKillsIt is the pad case.
TEST(ClamTest, ABiteDropsOneOfEachItemAndShowsTheMeetingTextOnce) {
    auto kit = Kit();
    kit->Spawn(105, { 1500, 0, 1500 });
    WorldRun world(kit, kBeachMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    OnGame(world, [] {
        gamestate_item_set(13, 5);
        gamestate_item_set(15, 3);
        ActorRecord* clam = actor_find_by_id(105);
        ASSERT_NE(clam, nullptr);
        clam_on_bite(clam->marker, nullptr, 0);
        EXPECT_EQ(gamestate_item_get(13), 4);
        EXPECT_EQ(gamestate_item_get(15), 2);
        EXPECT_TRUE(flags_map_get(5));
        clam_on_bite(clam->marker, nullptr, 0);
    });
    EXPECT_EQ(CountOf(world.TraceOf("dialog"), "dialog(2580)"), 1);
}

// A clam in its volume 400 ahead of the player, drawn with the kit's model of radius 100.
std::shared_ptr<qztest::WorldKitMap> ClamMap() {
    auto kit = Kit();
    kit->Volume(1, { 0, 0, 300 }, 500);
    kit->Spawn(105, { 0, 0, 400 });
    kit->Draw(849);
    return kit;
}

// The player walks into a clam, which bites (it hurts, takes an egg and a red feather
// and says its text), reads the text away and rolls into it: it bursts.
TEST(ClamTest, AClamBitesThePlayerWhoWalksIntoItAndARollKillsIt) {
    WorldRun world(ClamMap(), kBeachMap);
    ASSERT_TRUE(world.Boot());
    OnGame(world, [] {
        ability_learn_all();
        gamestate_item_set(13, 5);
        gamestate_item_set(15, 3);
    });
    const int32_t health = gamestate_item_get(ITEM_HEALTH);
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [] { return flags_map_get(5) != 0; }, 600,
        [&pad](int32_t) { pad.SteerAt(actor_find_by_id(105)->position); }))
        << "no bite";
    EXPECT_EQ(CountOf(world.TraceOf("dialog"), "dialog(2580)"), 1);
    EXPECT_EQ(gamestate_item_get(13), 4);
    EXPECT_EQ(gamestate_item_get(15), 2);
    ASSERT_TRUE(worldtest::ReadAway(world));
    EXPECT_LT(gamestate_item_get(ITEM_HEALTH), health) << "the bite hurts";
    ASSERT_TRUE(world.Step(60));
    for (int attempt = 0; attempt < 5 && actor_find_by_id(105) != nullptr; attempt++) {
        pad.TryRoll(actor_find_by_id(105)->position);
    }
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(actor_find_by_id(105), nullptr) << "the clam burst";
}

// While the player is shielded after a hurt, a bite takes nothing and says nothing.
// The bite called by hand; ClamTest.AClamBitesThePlayerWhoWalksIntoItAndARollKillsIt is the pad case.
TEST(ClamTest, AShieldedPlayerIsNotBitten) {
    auto kit = Kit();
    kit->Spawn(105, { 1500, 0, 1500 });
    WorldRun world(kit, kBeachMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    OnGame(world, [] {
        gamestate_item_set(13, 5);
        player_hurt_immunity_for(2.0f);
        ASSERT_EQ(player_hurt_immunity_get(), PLAYER_HURT_IMMUNE);
        ActorRecord* clam = actor_find_by_id(105);
        ASSERT_NE(clam, nullptr);
        clam_on_bite(clam->marker, nullptr, 0);
        EXPECT_EQ(gamestate_item_get(13), 5);
        EXPECT_FALSE(flags_map_get(5));
    });
    EXPECT_EQ(CountOf(world.TraceOf("dialog"), "dialog(2580)"), 0);
}

// During the final cast parade a placed clam still hops, but never moves across.
TEST(ClamTest, DuringTheParadeAClamHopsInPlace) {
    auto kit = Kit();
    kit->Spawn(105, { 1500, 0, 1500 });
    WorldRun world(kit, kBeachMap);
    ASSERT_TRUE(world.Boot());
    OnGame(world, [] { flags_global_set(193, 1); });
    bool hopped = false;
    for (int32_t frame = 0; frame < 300; frame++) {
        ASSERT_TRUE(world.Step(1));
        const ActorRecord* clam = actor_find_by_id(105);
        ASSERT_NE(clam, nullptr);
        hopped = hopped || actor_state_get(clam) == 2;
        ASSERT_FLOAT_EQ(clam->position.x, 1500.0f);
        ASSERT_FLOAT_EQ(clam->position.z, 1500.0f);
    }
    EXPECT_TRUE(hopped);
}

} // namespace

}  // namespace beach_world_test
