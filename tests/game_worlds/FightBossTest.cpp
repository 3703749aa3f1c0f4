// The witch of the battlements: her arena set-up at the first update, the phase she
// shows in global flags 35 to 37, the marker kind her collision filter gives her by
// phase, and her hit rules.
#include "FightWorld.h"
#include "PadPlay.h"

#include "core2/actor/actor_array.h"
#include "core2/gc/dialog.h"
#include "core2/map/gsworld.h"
#include "core2/state/gamestate.h"
#include "core2/state/flags_bitfield.h"
#include "core2/zv/player.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace fight_boss_test {

namespace {

using fighttest::Fields;
using fighttest::kBattlements;
using fighttest::Witch;
using worldtest::PadPlay;

constexpr int32_t kWitchModel = 1341;
constexpr int32_t kLowPerch = 60;
constexpr int32_t kDoubledHealthFlag = 185;
constexpr int32_t kArenaItem = 927;

int32_t Count(const std::vector<std::string>& lines, const std::string& prefix) {
    return static_cast<int32_t>(std::count_if(lines.begin(), lines.end(),
                                              [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

TEST(FightBossTest, TheBattlementsBootWithTheWitchWhoBouncesThePlayerAndShowsHerPhase) {
    worldtest::WorldRun world(fighttest::Battlements(), kBattlements);
    ASSERT_TRUE(fighttest::BootBattlements(world));
    EXPECT_EQ(worldtest::Logged("bounce("), std::vector<std::string>({ "bounce(0, 0, 1350, 2000, -2800)" }));
    EXPECT_EQ(worldtest::Logged("exit("), std::vector<std::string>({ "exit(147, 2)" }));
    for (int32_t n = 0; n < fight::kArenaPoints; n++) {
        const Vec3i at = fighttest::ArenaPoint(n);
        const Vec3f& point = fight::TheArena().points[n];
        EXPECT_EQ(point.x, at.x) << n;
        EXPECT_EQ(point.y, at.y) << n;
        EXPECT_EQ(point.z, at.z) << n;
    }
    ASSERT_TRUE(world.Step(1));
    EXPECT_EQ(Count(world.TraceOf("spawn"), "spawn(943"), 1) << "her shadow";
    EXPECT_EQ(fighttest::State(), fight::kIntro);
    EXPECT_EQ(flags_global_read_bits(35, 3), 0u);

    // Two seconds later she speaks, the first time with text 4327; its close starts
    // phase 1, which every frame shows in the flags.
    ASSERT_TRUE(world.Step(62));
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("dialog"), "dialog(4327)"));
    EXPECT_TRUE(flags_progress_get(207));
    for (int32_t phase : { 1, 2, 3, 0 }) {
        fighttest::StartPhase(world, phase);
        ASSERT_TRUE(world.Step(1));
        EXPECT_EQ(flags_global_read_bits(35, 3), static_cast<uint32_t>(phase));
        EXPECT_EQ(Fields().phase, phase);
    }
}

TEST(FightBossTest, AMissingArenaPropGivesTheOriginOnEveryFight) {
    constexpr int32_t kMissing = 5;
    worldtest::WorldRun world(fighttest::Battlements({ 0, 300, 2000 }, kMissing), kBattlements);
    ASSERT_TRUE(fighttest::BootBattlements(world));
    EXPECT_EQ(fight::TheArena().points[kMissing].x, 0.0f);
    // A point left over from an earlier fight does not survive the next set-up.
    fight::TheArena().points[kMissing] = { 77.0f, 88.0f, 99.0f };
    world.game.OnGameThread([] {
        const Vec3f at = { 500.0f, 300.0f, 500.0f };
        actor_spawn_at(fighttest::kWitch, &at, 0);
    });
    ASSERT_TRUE(world.Step(2));
    const Vec3f& point = fight::TheArena().points[kMissing];
    EXPECT_EQ(point.x, 0.0f);
    EXPECT_EQ(point.y, 0.0f);
    EXPECT_EQ(point.z, 0.0f);
    EXPECT_EQ(fight::TheArena().points[kMissing + 1].x, fighttest::ArenaPoint(kMissing + 1).x);
}

TEST(FightBossTest, HerCollisionFilterGivesHerMarkerAKindByPhase) {
    worldtest::WorldRun world(fighttest::Battlements(), kBattlements);
    ASSERT_TRUE(fighttest::BootBattlements(world));
    struct Case {
        int32_t phase;
        int32_t state;
        int32_t toggle;
        int32_t kind;
    };
    const Case cases[] = {
        { 0, 1, 0, 606 },  { 1, 2, 0, 606 },  { 1, 6, 0, 608 },  { 1, 7, 0, 608 },  { 1, 8, 0, 606 },
        { 2, 14, 0, 608 }, { 2, 16, 1, 641 }, { 3, 21, 0, 642 }, { 3, 26, 1, 642 }, { 4, 28, 0, 643 },
        { 5, 36, 0, 643 }, { 6, 1, 0, 606 },
    };
    for (const Case& c : cases) {
        int32_t kind = -1;
        world.game.OnGameThread([&] {
            ActorRecord* witch = Witch();
            fight::BossOf(witch).phase = static_cast<uint8_t>(c.phase);
            fight::BossOf(witch).toggle = static_cast<uint8_t>(c.toggle);
            actor_state_set(witch, c.state);
            EXPECT_TRUE(finalbattle_collision_filter(witch->marker, nullptr));
            kind = marker_kind_get(witch->marker);
            fight::BossOf(witch).phase = 0;
            actor_state_set(witch, fight::kIntro);
        });
        EXPECT_EQ(kind, c.kind) << "phase " << c.phase << " state " << c.state;
    }
}

// A counted hit of the player's, handed to her hit callback: the hit rule's own count
// (the pad's eggs reach it in EggsShotAtHerWhileSheRestsEndPhaseOne).
void Blow(worldtest::WorldRun& world) {
    world.game.OnGameThread([] { finalbattle_boss_hit(Witch()->marker, player_marker_get(), 0); });
}

TEST(FightBossTest, TheFourthCountedHitOfPhaseOneOpensHerDialogAndDropsTheBundle) {
    worldtest::WorldRun world(fighttest::Battlements(), kBattlements);
    ASSERT_TRUE(fighttest::BootBattlements(world));
    fighttest::StartPhase(world, 1);
    ASSERT_TRUE(world.Step(1));
    world.ClearTrace();
    for (int32_t hit = 1; hit <= 3; hit++) {
        Blow(world);
        ASSERT_TRUE(world.Step(1));
        EXPECT_EQ(Fields().hitCount, hit);
        EXPECT_EQ(fighttest::State(), fight::kHitP1);
    }
    EXPECT_EQ(Count(world.TraceOf("dialog"), "dialog(434"), 1) << "only the first counted hit speaks";
    EXPECT_TRUE(qztest::SeamLog::Calls({ "bundle" }).empty());
    Blow(world);
    ASSERT_TRUE(world.Step(1));
    EXPECT_EQ(Fields().hitCount, 4);
    EXPECT_EQ(Fields().riseAllowed, 1);
    const auto dialogs = world.TraceOf("dialog");
    ASSERT_FALSE(dialogs.empty());
    const int32_t text = std::stoi(dialogs.back().substr(7));
    EXPECT_GE(text, 4353);
    EXPECT_LT(text, 4358);
    EXPECT_EQ(qztest::SeamLog::Calls({ "bundle" }), std::vector<std::string>({ "bundle(20)" }));

    // A fifth changes nothing.
    world.ClearTrace();
    world.game.OnGameThread([] { finalbattle_boss_hit(Witch()->marker, nullptr, 0); });
    ASSERT_TRUE(world.Step(1));
    EXPECT_EQ(Fields().hitCount, 4);
    EXPECT_TRUE(world.TraceOf("dialog").empty());
}

TEST(FightBossTest, InPhaseTwoTheFirstTwoHitsOfACycleOnlyFlinch) {
    worldtest::WorldRun world(fighttest::Battlements(), kBattlements);
    ASSERT_TRUE(fighttest::BootBattlements(world));
    fighttest::StartPhase(world, 2);
    ASSERT_TRUE(world.Step(1));
    for (int32_t cycle = 0; cycle < 2; cycle++) {
        for (int32_t flinch = 1; flinch <= 2; flinch++) {
            world.game.OnGameThread([] { finalbattle_boss_hit(Witch()->marker, nullptr, 0); });
            EXPECT_EQ(fighttest::State(), fight::kFlinch);
            EXPECT_EQ(Fields().subHitCount, flinch);
            EXPECT_EQ(Fields().hitCount, cycle);
        }
        world.game.OnGameThread([] { finalbattle_boss_hit(Witch()->marker, nullptr, 0); });
        EXPECT_EQ(fighttest::State(), fight::kHitP2);
        EXPECT_EQ(Fields().subHitCount, 0);
        EXPECT_EQ(Fields().hitCount, cycle + 1);
        // Further hits while she reels are ignored.
        world.game.OnGameThread([] { finalbattle_boss_hit(Witch()->marker, nullptr, 0); });
        EXPECT_EQ(Fields().subHitCount, 0);
        world.game.OnGameThread([] { finalbattle_phase2_enter(Witch(), fight::kPerchFlight); });
    }
}

TEST(FightBossTest, APhaseOutsideZeroToFiveIsIgnored) {
    worldtest::WorldRun world(fighttest::Battlements(), kBattlements);
    ASSERT_TRUE(fighttest::BootBattlements(world));
    fighttest::StartPhase(world, 2);
    for (int32_t phase : { 6, -1, 255 }) {
        fighttest::StartPhase(world, phase);
        EXPECT_EQ(Fields().phase, 2) << phase;
        EXPECT_EQ(fighttest::State(), fight::kPerchFlight) << phase;
    }
}

// Phase one played by the pad: the player stands his ground while she dives at him, and
// each time she rests after climbing out he runs up to her and shoots eggs at her; the
// fourth counted hit opens her dialog and drops the bundle, and once it is read away the
// fight goes on to phase two.
TEST(FightBossTest, EggsShotAtHerWhileSheRestsEndPhaseOne) {
    constexpr int32_t kResting = 9;
    auto kit = fighttest::Battlements();
    // Drawn, she has a size for the eggs to strike.
    kit->Draw(kWitchModel);
    worldtest::WorldRun world(kit, kBattlements);
    ASSERT_TRUE(fighttest::BootPastOpening(world));
    worldtest::LearnEveryMove(world);
    world.game.OnGameThread([] {
        gamestate_item_set(ITEM_EGGS, 100);
        gamestate_item_set(ITEM_HEALTH_MAX, 8);
        gamestate_item_set(ITEM_HEALTH, 8);
    });
    worldtest::PadPlay pad(world);
    world.ClearTrace();
    for (int32_t rest = 0; rest < 12 && Fields().hitCount < 4; rest++) {
        ASSERT_TRUE(worldtest::StepUntil(
            world, 1200, [] { return Witch() == nullptr || fighttest::State() == kResting || dialog_is_open(); }))
            << "she never came to rest";
        ASSERT_NE(Witch(), nullptr) << "the player was sent away (health " << gamestate_item_get(ITEM_HEALTH) << ")";
        if (dialog_is_open()) {
            ASSERT_TRUE(worldtest::ReadAway(world));
            continue;
        }
        const Vec3f at = Witch()->position;
        worldtest::PlayUntil(
            world,
            [&at] { return fighttest::State() != kResting || worldtest::FlatDistance(PadPlay::Position(), at) < 400.0f; },
            90, [&pad, &at](int32_t) { pad.SteerAt(at); });
        ASSERT_TRUE(pad.Face(Witch()->position));
        ASSERT_TRUE(pad.EggsForward(4));
    }
    ASSERT_EQ(Fields().hitCount, 4);
    const auto dialogs = world.TraceOf("dialog");
    EXPECT_TRUE(std::any_of(dialogs.begin(), dialogs.end(), [](const std::string& line) {
        const int32_t text = std::stoi(line.substr(7));
        return text >= 4353 && text < 4358;
    })) << "her end-of-phase words";
    EXPECT_EQ(qztest::SeamLog::Calls({ "bundle" }), std::vector<std::string>({ "bundle(20)" }));
    ASSERT_TRUE(worldtest::ReadAway(world));
    EXPECT_TRUE(worldtest::StepUntil(world, 300, [] { return Fields().phase == 2; })) << "on to phase two";
}

// Crouched (Z held), count presses of C-up, each shot played out; a hurt may cut shots
// short, as a lob can strike the player mid-volley.
bool Volley(PadPlay& pad, int32_t count) {
    if (!pad.Hold(PAD_BIT_Z, 8)) {
        return false;
    }
    for (int32_t press = 0; press < count; press++) {
        if (!pad.Hold(PAD_BIT_Z | PAD_BIT_C_UP, 2) || !pad.Hold(PAD_BIT_Z, 10)) {
            return false;
        }
    }
    return pad.Idle(4);
}

// Phase two played by the pad (from its start): she perches and throws; the player runs
// up to her perch and shoots eggs at her while she stands on it. The first two hits of a cycle make
// her flinch, the third counts and sends her on to the next perch; the fourth counted hit
// brings her words and, once read away, phase three.
TEST(FightBossTest, EggsShotAtHerPerchEndPhaseTwo) {
    // Perches low enough for a crouched player's eggs to reach.
    auto kit = fighttest::Battlements({ 0, 300, 2000 }, -1, kLowPerch);
    kit->Draw(kWitchModel);
    worldtest::WorldRun world(kit, kBattlements);
    ASSERT_TRUE(fighttest::BootPastOpening(world));
    worldtest::LearnEveryMove(world);
    world.game.OnGameThread([] {
        gamestate_item_set(ITEM_EGGS, 100);
        // The doubled health of a player who has earned it: the volleys cost many.
        flags_progress_set(kDoubledHealthFlag, 1);
        gamestate_item_set(ITEM_HEALTH_MAX, 16);
        gamestate_item_set(ITEM_HEALTH, 16);
    });
    fighttest::StartPhase(world, 2);
    worldtest::PadPlay pad(world);
    bool flinched = false;
    for (int32_t round = 0; round < 40 && Fields().phase == 2 && Fields().hitCount < 4; round++) {
        ASSERT_TRUE(worldtest::StepUntil(world, 1200, [] {
            return Witch() == nullptr || dialog_is_open() || Fields().phase != 2 ||
                   (Fields().toggle != 0 && (fighttest::State() == 16 || fighttest::State() == 18));
        }));
        ASSERT_NE(Witch(), nullptr) << "the player was sent away (health " << gamestate_item_get(ITEM_HEALTH) << ")";
        if (dialog_is_open()) {
            ASSERT_TRUE(worldtest::ReadAway(world));
            continue;
        }
        const Vec3f perch = Witch()->position;
        const Vec3f at = PadPlay::Position();
        // A point 300 short of the perch's foot, on the player's side.
        const float away = worldtest::FlatDistance(at, perch);
        const Vec3f below = { perch.x + (at.x - perch.x) * 300.0f / away, 0.0f, perch.z + (at.z - perch.z) * 300.0f / away };
        pad.WalkTo(below, 60.0f, 200);
        ASSERT_TRUE(pad.Face(Witch()->position));
        ASSERT_TRUE(Volley(pad, 5));
        flinched = flinched || Fields().subHitCount > 0;
    }
    ASSERT_EQ(Fields().hitCount, 4);
    EXPECT_TRUE(flinched) << "the first hits of a cycle only flinch";
    ASSERT_TRUE(worldtest::StepUntil(world, 120, [] { return dialog_is_open(); })) << "her words";
    const auto dialogs = world.TraceOf("dialog");
    EXPECT_TRUE(std::any_of(dialogs.begin(), dialogs.end(), [](const std::string& line) {
        const int32_t text = std::stoi(line.substr(7));
        return text >= 4378 && text < 4381;
    }));
    EXPECT_EQ(actor_find_by_id(kArenaItem), nullptr) << "not before her words are read";
    ASSERT_TRUE(worldtest::ReadAway(world));
    EXPECT_TRUE(worldtest::StepUntil(world, 300, [] { return actor_find_by_id(kArenaItem) != nullptr; }))
        << "the object fades in at the arena's centre";
    EXPECT_TRUE(worldtest::StepUntil(world, 600, [] { return Fields().phase == 3; })) << "on to phase three";
}

} // namespace

}  // namespace fight_boss_test
