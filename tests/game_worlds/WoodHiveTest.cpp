// The hive's mini-game: the controller asks once the player comes close in the normal
// form, then bees rise and dive, at most 3 alive and 10 in all, each faster by the
// kills so far; ten kills win. Inside the quiz board game the countdown running out
// loses and ten kills set the won flag. Played with the pad, a bee that touches the
// standing player bounces off and leaves without counting, and one the player strikes
// falls as a kill.
#include "PadPlay.h"
#include "WoodWorld.h"

#include "core1/joy.h"
#include "core2/actor/abilityprogress.h"
#include "core2/level/levelspecificflags.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "core2/zzw/wood.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int32_t kHiveMap = 90;
constexpr int32_t kController = 665;
constexpr int32_t kBee = 667;
constexpr int32_t kBeeModel = 1094;
constexpr int32_t kHeldPiece = 70;
constexpr int32_t kDoor = 664;
constexpr int32_t kDoorModel = 1092;

std::shared_ptr<qztest::WorldKitMap> HiveMap() {
    auto kit = woodtest::Wide();
    kit->Spawn(kController, { 0, 0, -1000 }).Spawn(kHeldPiece, { 0, 0, -1000 });
    return kit;
}

// Enters the hive, then sets the global flags (the quiz board's, for its cases).
bool EnterHive(worldtest::WorldRun& world, std::initializer_list<int32_t> globals = {}) {
    qztest::Seams().kitMaps[kHiveMap] = HiveMap();
    if (!world.Boot() || !world.ChangeMap(kHiveMap)) {
        return false;
    }
    world.game.OnGameThread([globals] {
        for (const int32_t flag : globals) {
            flags_global_set(flag, 1);
        }
    });
    return world.Step(2);
}

std::vector<ActorRecord*> Bees() {
    std::vector<ActorRecord*> bees;
    for (int32_t slot = 0; slot < actor_array_count(); slot++) {
        ActorRecord* actor = actor_array_at(slot);
        if (actor_id_of(actor) == kBee && !actor_removal_pending(actor)) {
            bees.push_back(actor);
        }
    }
    return bees;
}

float TopSpeed(const ActorRecord* bee) {
    float value;
    std::memcpy(&value, &bee->local[7], sizeof(value));
    return value;
}

// Strikes every flying bee each frame until the game reaches state, keeping the most
// bees alive at once and the top speeds seen: the bees' own strike callback called by
// hand, for the controller's counting (alive, killed, the speeds by kills, the win);
// the pad's pecks kill a bee in WithThePadABeeStruckAsItDivesFallsAsAKill.
struct Swat {
    size_t mostAlive = 0;
    std::vector<float> topSpeeds;
};

Swat SwatUntil(worldtest::WorldRun& world, int32_t frames, int32_t state) {
    Swat swat;
    for (int32_t frame = 0; frame < frames && woodtest::StateOf(kController) != state; frame++) {
        swat.mostAlive = std::max(swat.mostAlive, Bees().size());
        world.game.OnGameThread([&] {
            for (ActorRecord* bee : Bees()) {
                const int32_t s = actor_state_get(bee);
                if (s >= 1 && s <= 3 && bee->marker->collision2 != nullptr) {
                    swat.topSpeeds.push_back(TopSpeed(bee));
                    bee->marker->collision2(bee->marker, player_marker_get(), 0);
                }
            }
        });
        EXPECT_TRUE(woodtest::ReadOn(world));
    }
    return swat;
}

TEST(WoodHiveTest, TheGameAsksOnceThenTenKillsOfAtMostThreeBeesWinIt) {
    worldtest::WorldRun world(woodtest::Wide(), woodtest::kSpring);
    ASSERT_TRUE(EnterHive(world));
    ASSERT_EQ(woodtest::StateOf(kController), 1);
    world.ClearTrace();
    woodtest::PutPlayer(world, { 0.0f, 0.0f, -800.0f });
    ASSERT_TRUE(world.Step(2));
    EXPECT_GE(woodtest::StateOf(kController), 2) << "asked, or playing once the rules were read";
    EXPECT_TRUE(woodtest::Seen(world.TraceOf("dialog"), "dialog(3298)"));
    EXPECT_TRUE(flags_global_get(181));
    woodtest::PutPlayer(world, { 0.0f, 0.0f, 2500.0f });
    const Swat swat = SwatUntil(world, 30 * 60, 4);
    ASSERT_EQ(woodtest::StateOf(kController), 4);
    EXPECT_LE(swat.mostAlive, 3u);
    size_t spawned = 0;
    for (const std::string& line : world.TraceOf("spawn")) {
        spawned += line.rfind("spawn(667,", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(spawned, 10u) << "ten bees in all";
    ASSERT_FALSE(swat.topSpeeds.empty());
    EXPECT_FLOAT_EQ(swat.topSpeeds.front(), 1000.0f);
    EXPECT_FLOAT_EQ(swat.topSpeeds.back(), 1900.0f) << "the tenth bee after nine kills";
    EXPECT_TRUE(woodtest::Seen(world.TraceOf("dialog"), "dialog(3300)"));
}

TEST(WoodHiveTest, InTheQuizTheCountdownRunningOutLoses) {
    worldtest::WorldRun world(woodtest::Wide(), woodtest::kSpring);
    ASSERT_TRUE(EnterHive(world, { 2, 3, 5 }));
    ASSERT_EQ(woodtest::StateOf(kController), 3);
    EXPECT_EQ(gamestate_item_get(6), 1);
    world.game.OnGameThread([] { gamestate_item_set(0, 0); });
    ASSERT_TRUE(world.Step(2));
    EXPECT_FALSE(flags_global_get(3));
    EXPECT_FALSE(flags_global_get(5)) << "lost";
    EXPECT_EQ(gamestate_item_get(6), 0);
}

TEST(WoodHiveTest, InTheQuizTenKillsWin) {
    worldtest::WorldRun world(woodtest::Wide(), woodtest::kSpring);
    ASSERT_TRUE(EnterHive(world, { 2, 3 }));
    ASSERT_EQ(woodtest::StateOf(kController), 3);
    SwatUntil(world, 30 * 60, 4);
    EXPECT_EQ(woodtest::StateOf(kController), 4);
    EXPECT_TRUE(flags_global_get(5));
    EXPECT_FALSE(flags_global_get(3));
}

// The player walks up to the summer hive's door and pecks it: it breaks for good.
TEST(WoodHiveTest, ThePlayersPeckBreaksTheSummerHiveDoor) {
    auto kit = woodtest::Wide(Vec3i { 0, 0, 600 });
    kit->Spawn(kDoor, { 0, 0, 0 });
    kit->Draw(kDoorModel);
    worldtest::WorldRun world(woodtest::Wide(), woodtest::kSpring);
    qztest::Seams().kitMaps[woodtest::kSummer] = kit;
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] { ability_learn_all(); });
    ASSERT_TRUE(world.ChangeMap(woodtest::kSummer));
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(pad.WalkTo({ 0.0f, 0.0f, 150.0f }, 20.0f));
    ASSERT_TRUE(pad.Face({ 0.0f, 0.0f, 0.0f }));
    ASSERT_NE(actor_find_by_id(kDoor), nullptr) << "a walk up to it leaves it whole";
    ASSERT_TRUE(pad.Peck());
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(actor_find_by_id(kDoor), nullptr);
    EXPECT_TRUE(flags_level_get(16));
}

// The hive entered with the rules read before, the player's entrance 1200 in front of
// the controller; the player walks up to it with the pad and reads the short text away,
// which starts the game.
bool StartWithThePad(worldtest::WorldRun& world) {
    auto kit = woodtest::Wide(Vec3i { 0, 0, 200 });
    kit->Spawn(kController, { 0, 0, -1000 }).Spawn(kHeldPiece, { 0, 0, -1000 });
    // The bees drawn with a model of their own, which gives them their size.
    kit->Draw(kBeeModel);
    qztest::Seams().kitMaps[kHiveMap] = kit;
    if (!world.Boot()) {
        return false;
    }
    world.game.OnGameThread([] {
        ability_learned_mask_set(0xFFFFFFFFu);
        flags_global_set(181, 1);
    });
    if (!world.ChangeMap(kHiveMap)) {
        return false;
    }
    worldtest::PadPlay pad(world);
    return pad.WalkTo({ 0.0f, 0.0f, -750.0f }) && worldtest::ReadAway(world) && woodtest::StateOf(kController) == 3;
}

int32_t Kills() {
    int32_t killed = 0;
    int32_t target = 0;
    hive_game_progress_get(actor_find_by_id(kController)->marker, &killed, &target);
    return killed;
}

TEST(WoodHiveTest, WithThePadABeeThatTouchesTheStandingPlayerBouncesOffWithoutCounting) {
    worldtest::WorldRun world(woodtest::Wide(), woodtest::kSpring);
    ASSERT_TRUE(StartWithThePad(world));
    const ActorMarker* bounced = nullptr;
    float from = 0.0f;
    ASSERT_TRUE(worldtest::PlayUntil(
        world,
        [&] {
            for (const ActorRecord* bee : Bees()) {
                if (actor_state_get(bee) == 3) {
                    bounced = bee->marker;
                    from = bee->position.y;
                }
            }
            return bounced != nullptr;
        },
        30 * 20, [&world](int32_t) { world.game.deck->SetPad(0, 0); }))
        << "no diving bee reached the player";
    EXPECT_EQ(Kills(), 0) << "a touch is no kill";
    // It flies up and out of the arena, which frees its place.
    float highest = from;
    const bool left = worldtest::PlayUntil(
        world,
        [&] {
            for (const ActorRecord* bee : Bees()) {
                if (bee->marker == bounced && actor_state_get(bee) == 3) {
                    highest = std::max(highest, bee->position.y);
                    return false;
                }
            }
            return true;
        },
        30 * 5, [](int32_t) {});
    EXPECT_TRUE(left) << "the bounced bee stays";
    EXPECT_GT(highest, from + 300.0f) << "it flew up";
    EXPECT_EQ(Kills(), 0);
    EXPECT_EQ(woodtest::StateOf(kController), 3) << "the game goes on";
}

TEST(WoodHiveTest, WithThePadABeeStruckAsItDivesFallsAsAKill) {
    worldtest::WorldRun world(woodtest::Wide(), woodtest::kSpring);
    ASSERT_TRUE(StartWithThePad(world));
    worldtest::PadPlay pad(world);
    // A jump and a peck whenever a diving bee comes near.
    bool killed = false;
    for (int32_t tries = 0; tries < 12 && !killed; tries++) {
        const bool near = worldtest::PlayUntil(
            world,
            [&] {
                const Vec3f at = worldtest::PadPlay::Position();
                const std::vector<ActorRecord*> bees = Bees();
                return std::any_of(bees.begin(), bees.end(), [at](const ActorRecord* bee) {
                    return actor_state_get(bee) == 2 && worldtest::FlatDistance(at, bee->position) < 450.0f;
                });
            },
            30 * 10, [&world](int32_t) { world.game.deck->SetPad(0, 0); });
        ASSERT_TRUE(near) << "no bee dived at the player";
        // A hurt player may not get his peck out; the next bee gives another chance.
        ASSERT_TRUE(pad.Hold(PAD_BIT_A, 6) && pad.Idle(2) && pad.Hold(PAD_BIT_B, 2));
        ASSERT_TRUE(worldtest::PlayUntil(
            world, [] { return Kills() > 0 || worldtest::PadPlay::State() != 17; }, 30, [](int32_t) {}));
        killed = Kills() > 0;
    }
    ASSERT_TRUE(killed) << "no peck felled a bee";
    const std::vector<ActorRecord*> bees = Bees();
    EXPECT_TRUE(std::any_of(bees.begin(), bees.end(), [](const ActorRecord* bee) {
        return actor_state_get(bee) == 4 || actor_state_get(bee) == 5;
    })) << "the kill is a bee falling or fallen";
    EXPECT_EQ(woodtest::StateOf(kController), 3) << "one kill of ten";
}

} // namespace
