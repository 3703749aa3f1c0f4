// The hive's mini-game: the controller asks once the player comes close in the normal
// form, then bees rise and dive, at most 3 alive and 10 in all, each faster by the
// kills so far; ten kills win. Inside the quiz board game the countdown running out
// loses and ten kills set the won flag. Played with the pad, a bee that touches the
// standing player bounces off and leaves without counting, one the player strikes falls
// as a kill, and ten pecked bees win, in the quiz too.
#include "PadPlay.h"
#include "WoodWorld.h"

#include "core1/joy.h"
#include "core2/actor/abilityprogress.h"
#include "core2/level/levelspecificflags.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "core2/zzw/wood.h"
#include "core2/zv/playerpredicates.h"
#include <cmath>
#include <cstdio>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace wood_hive_test {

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
    return worldtest::LiveActors(kBee);
}

float TopSpeed(const ActorRecord* bee) {
    float value;
    std::memcpy(&value, &bee->local[7], sizeof(value));
    return value;
}

// Strikes every flying bee each frame until the game reaches state, keeping the most
// bees alive at once and the top speeds seen: the bees' own strike callback called by
// hand, for the controller's own counting when no bee gets away (exactly ten bees in
// all, each faster by the kills before it). The game itself is won by the pad's pecks
// in WithThePadTenPeckedBeesWinThePiece.
struct Swat {
    size_t mostAlive = 0;
    std::vector<float> topSpeeds;
};

Swat SwatUntil(worldtest::WorldRun& world, int32_t frames, int32_t state) {
    Swat swat;
    for (int32_t frame = 0; frame < frames && worldtest::StateOf(kController) != state; frame++) {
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
    ASSERT_EQ(worldtest::StateOf(kController), 1);
    world.ClearTrace();
    worldtest::PutPlayer(world, { 0.0f, 0.0f, -800.0f });
    ASSERT_TRUE(world.Step(2));
    EXPECT_GE(worldtest::StateOf(kController), 2) << "asked, or playing once the rules were read";
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("dialog"), "dialog(3298)"));
    EXPECT_TRUE(flags_global_get(181));
    worldtest::PutPlayer(world, { 0.0f, 0.0f, 2500.0f });
    const Swat swat = SwatUntil(world, 30 * 60, 4);
    ASSERT_EQ(worldtest::StateOf(kController), 4);
    EXPECT_LE(swat.mostAlive, 3u);
    size_t spawned = 0;
    for (const std::string& line : world.TraceOf("spawn")) {
        spawned += line.rfind("spawn(667,", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(spawned, 10u) << "ten bees in all";
    ASSERT_FALSE(swat.topSpeeds.empty());
    EXPECT_FLOAT_EQ(swat.topSpeeds.front(), 1000.0f);
    EXPECT_FLOAT_EQ(swat.topSpeeds.back(), 1900.0f) << "the tenth bee after nine kills";
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("dialog"), "dialog(3300)"));
}

TEST(WoodHiveTest, InTheQuizTheCountdownRunningOutLoses) {
    worldtest::WorldRun world(woodtest::Wide(), woodtest::kSpring);
    ASSERT_TRUE(EnterHive(world, { 2, 3, 5 }));
    ASSERT_EQ(worldtest::StateOf(kController), 3);
    EXPECT_EQ(gamestate_item_get(6), 1);
    world.game.OnGameThread([] { gamestate_item_set(0, 0); });
    ASSERT_TRUE(world.Step(2));
    EXPECT_FALSE(flags_global_get(3));
    EXPECT_FALSE(flags_global_get(5)) << "lost";
    EXPECT_EQ(gamestate_item_get(6), 0);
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
std::shared_ptr<qztest::WorldKitMap> PadHiveMap() {
    auto kit = woodtest::Wide(Vec3i { 0, 0, 200 });
    kit->Spawn(kController, { 0, 0, -1000 }).Spawn(kHeldPiece, { 0, 0, -1000 });
    // The bees drawn with a model of their own, which gives them their size.
    kit->Draw(kBeeModel);
    return kit;
}

bool StartWithThePad(worldtest::WorldRun& world) {
    qztest::Seams().kitMaps[kHiveMap] = PadHiveMap();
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
    return pad.WalkTo({ 0.0f, 0.0f, -750.0f }) && worldtest::ReadAway(world) && worldtest::StateOf(kController) == 3;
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
    EXPECT_EQ(worldtest::StateOf(kController), 3) << "the game goes on";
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
    EXPECT_EQ(worldtest::StateOf(kController), 3) << "one kill of ten";
}

float Speed(const ActorRecord* bee) {
    float value;
    std::memcpy(&value, &bee->local[8], sizeof(value));
    return value;
}

// The frames a diving bee takes to cover distance, speeding up to its top speed as it does.
int32_t FramesToReach(const ActorRecord* bee, float distance) {
    const float top = TopSpeed(bee);
    float speed = Speed(bee);
    int32_t frames = 0;
    for (; distance > 0.0f && frames < 300; frames++) {
        speed = std::min(top, speed + 4.0f * top / 30.0f);
        distance -= speed / 30.0f;
    }
    return frames;
}

// What the player met in a game played with the pad.
struct PeckedGame {
    size_t mostAlive = 0; // bees in flight at once
    std::vector<float> topSpeeds; // each bee's, in the order they rose
    // Bees whose top speed is not 1000 plus 100 for each kill before they rose.
    int32_t offTheKills = 0;
    int32_t stings = 0;
};

float TopSpeedAfter(int32_t kills) {
    return 1000.0f + 100.0f * static_cast<float>(kills);
}

// The player stands and turns toward the nearest bee; when a diving bee is 10 to 18
// frames away, speeding up as it does, he jumps and pecks, steering the peck toward it,
// and lands before the next. Played until the game leaves its playing state, the player
// has no health left, or most frames passed.
PeckedGame PeckAtDivingBees(worldtest::WorldRun& world, int32_t most) {
    constexpr int32_t kSoonestArrival = 10;
    constexpr int32_t kLatestArrival = 18;
    constexpr int32_t kJumpFrames = 6;
    constexpr int32_t kPeckFrame = 8;
    constexpr int32_t kSteerFrame = 10;
    constexpr int32_t kLandFrame = 12;
    worldtest::PadPlay pad(world);
    PeckedGame game;
    std::vector<const ActorMarker*> seen; // the bees of the last frame
    int32_t health = gamestate_item_get(ITEM_HEALTH);
    int32_t sequence = -1;
    Vec3f aim = {};
    // A bee takes its top speed on its first update, between this look and the last.
    int32_t killsAtLastLook = Kills();
    for (int32_t frame = 0; frame < most && worldtest::StateOf(kController) == 3 && health > 0; frame++) {
        const int32_t kills = Kills();
        const Vec3f at = worldtest::PadPlay::Position();
        const Vec3f chest = { at.x, at.y + 50.0f, at.z };
        const ActorRecord* nearest = nullptr;
        float best = 0.0f;
        size_t flying = 0;
        std::vector<const ActorMarker*> risen;
        for (const ActorRecord* bee : Bees()) {
            const int32_t state = actor_state_get(bee);
            flying += state >= 1 && state <= 3 ? 1 : 0;
            if (state >= 1) {
                risen.push_back(bee->marker);
                if (std::find(seen.begin(), seen.end(), bee->marker) == seen.end()) {
                    const float top = TopSpeed(bee);
                    game.topSpeeds.push_back(top);
                    bool known = false;
                    for (int32_t k = killsAtLastLook; k <= kills; k++) {
                        known = known || std::fabs(top - TopSpeedAfter(k)) < 0.5f;
                    }
                    game.offTheKills += known ? 0 : 1;
                }
            }
            const Vec3f d = { bee->position.x - chest.x, bee->position.y - chest.y, bee->position.z - chest.z };
            const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
            if ((state == 1 || state == 2) && (nearest == nullptr || distance < best)) {
                nearest = bee;
                best = distance;
            }
        }
        killsAtLastLook = kills;
        game.mostAlive = std::max(game.mostAlive, flying);
        // A marker may serve a new bee once its last one is gone.
        seen = risen;
        if (nearest != nullptr) {
            aim = nearest->position;
        }
        // A bee that would arrive before the peck is out is let bounce off the standing
        // player.
        if (sequence < 0 && nearest != nullptr && actor_state_get(nearest) == 2 && player_landed()) {
            const int32_t arrival = FramesToReach(nearest, best);
            if (arrival >= kSoonestArrival && arrival <= kLatestArrival) {
                sequence = 0;
            }
        }
        uint16_t buttons = 0;
        float deflection = nearest != nullptr ? 0.15f : 0.0f;
        if (sequence >= 0) {
            buttons = sequence < kJumpFrames                                  ? PAD_BIT_A
                      : sequence >= kPeckFrame && sequence < kPeckFrame + 2 ? PAD_BIT_B
                                                                              : 0;
            deflection = sequence >= kSteerFrame ? 0.6f : 0.0f;
            sequence++;
            if (sequence > kLandFrame && player_landed()) {
                sequence = -1;
            }
        }
        pad.SteerAt(aim, deflection, buttons);
        if (!world.Step()) {
            ADD_FAILURE() << "the game stalled";
            break;
        }
        const int32_t now = gamestate_item_get(ITEM_HEALTH);
        game.stings += now < health ? health - now : 0;
        health = now;
    }
    world.game.deck->SetPad(0, 0);
    return game;
}

// The whole game by the pad: the player, with the health a player who found the
// seasons' honeycombs has, pecks the bees as they dive at him until ten have fallen.
TEST(WoodHiveTest, WithThePadTenPeckedBeesWinThePiece) {
    worldtest::WorldRun world(woodtest::Wide(), woodtest::kSpring);
    ASSERT_TRUE(StartWithThePad(world));
    world.game.OnGameThread([] {
        gamestate_item_set(ITEM_HEALTH_MAX, 8);
        gamestate_item_set(ITEM_HEALTH, 8);
    });
    world.ClearTrace();
    const PeckedGame game = PeckAtDivingBees(world, 30 * 120);
    ASSERT_EQ(worldtest::StateOf(kController), 4) << Kills() << " kills, " << game.stings << " stings";
    EXPECT_EQ(Kills(), 10);
    EXPECT_GT(gamestate_item_get(ITEM_HEALTH), 0);
    EXPECT_LE(game.mostAlive, 3u);
    ASSERT_FALSE(game.topSpeeds.empty());
    EXPECT_FLOAT_EQ(game.topSpeeds.front(), 1000.0f);
    EXPECT_TRUE(std::is_sorted(game.topSpeeds.begin(), game.topSpeeds.end())) << "faster by the kills";
    EXPECT_EQ(game.offTheKills, 0) << "each bee 100 faster for every kill before it";
    EXPECT_GE(game.topSpeeds.back(), TopSpeedAfter(8)) << "the last bees after eight kills or more";
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("dialog"), "dialog(3300)"));
    // The piece the controller held is given up once the camera shows it.
    ASSERT_TRUE(worldtest::ReadAway(world));
    const ActorRecord* piece = actor_find_by_id(kHeldPiece);
    ASSERT_NE(piece, nullptr);
    const ActorMarker* held = piece->marker;
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [held] { return (held->slotWord & MARKER_COLLIDABLE) != 0; }, 30 * 3, [](int32_t) {}))
        << "the piece stays held";
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("track"), "track(61)"));
}

// Inside the quiz board game the game starts at once; the player's ten pecked bees
// before the countdown runs out win it: the won flag set, the running flag and the
// timed event cleared.
TEST(WoodHiveTest, InTheQuizTenBeesPeckedByThePadWin) {
    worldtest::WorldRun world(woodtest::Wide(), woodtest::kSpring);
    qztest::Seams().kitMaps[kHiveMap] = PadHiveMap();
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] {
        ability_learned_mask_set(0xFFFFFFFFu);
        flags_global_set(2, 1);
        flags_global_set(3, 1);
    });
    ASSERT_TRUE(world.ChangeMap(kHiveMap));
    ASSERT_TRUE(world.Step(2));
    ASSERT_EQ(worldtest::StateOf(kController), 3);
    EXPECT_EQ(gamestate_item_get(6), 1);
    // The honeycombs' health, given once in the hive: the way in sets the health anew.
    world.game.OnGameThread([] {
        gamestate_item_set(ITEM_HEALTH_MAX, 8);
        gamestate_item_set(ITEM_HEALTH, 8);
    });
    const PeckedGame game = PeckAtDivingBees(world, 30 * 60);
    ASSERT_EQ(worldtest::StateOf(kController), 4) << Kills() << " kills, " << game.stings << " stings";
    EXPECT_TRUE(flags_global_get(5));
    EXPECT_FALSE(flags_global_get(3));
    EXPECT_EQ(gamestate_item_get(6), 0);
    EXPECT_GT(gamestate_item_get(0), 0) << "won before the countdown ran out";
}

} // namespace

}  // namespace wood_hive_test
