// The hub's small actors: a refill pickup spent once a visit, the breakables whose flag
// their break sets and whose flag removes them at the next load, the minions whose
// strength sets their critter settings, and the sound trigger heard once a visit.
#include "HubWorld.h"
#include "PadPlay.h"

#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/fx/critter.h"
#include "core2/lair/lair.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace hub_small_actors_test {

namespace {

using hubtest::kHubMap;

constexpr int32_t kEggRefillId = 472;
constexpr int32_t kEggs = 13;
constexpr int32_t kOtherHubMap = 106;

std::shared_ptr<qztest::WorldKitMap> With(int32_t actorId, int32_t number = 0) {
    auto kit = hubtest::Floor();
    kit->Node(hubtest::Numbered(actorId, { 600, 0, 600 }, number));
    return kit;
}

// The player's touch (callback 1) or strike (callback 2) on the first live actor of the id.
void Contact(worldtest::WorldRun& world, int32_t actorId, int32_t which) {
    world.game.OnGameThread([actorId, which] {
        const auto live = worldtest::LiveActors(actorId);
        ASSERT_FALSE(live.empty());
        marker_collision_callback_call(live[0]->marker, player_marker_get(), which);
    });
}

// The player walks onto the refill with one egg and leaves with the most he can carry;
// back onto it with one egg again, it gives nothing.
TEST(HubRefillTest, WalkedOntoTheEggRefillFillsEggsOncePerVisit) {
    auto kit = With(kEggRefillId);
    kit->Draw(1351);
    worldtest::WorldRun world(kit, kHubMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    int32_t most = 0;
    world.game.OnGameThread([&most] {
        gamestate_item_fill(kEggs);
        most = gamestate_item_get(kEggs);
        gamestate_item_set(kEggs, 1);
    });
    ASSERT_GT(most, 1);
    const Vec3f refill = { 600.0f, 0.0f, 600.0f };
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(worldtest::PlayUntil(world, [most] { return gamestate_item_get(kEggs) == most; }, 200,
                                     [&pad, refill](int32_t) { pad.SteerAt(refill); }))
        << "the refill gave no eggs";
    ASSERT_TRUE(pad.WalkTo({ 0.0f, 0.0f, -600.0f }));
    world.game.OnGameThread([] { gamestate_item_set(kEggs, 1); });
    ASSERT_TRUE(pad.Push(refill, 60));
    EXPECT_EQ(gamestate_item_get(kEggs), 1) << "spent for this visit";
    ASSERT_EQ(worldtest::LiveActors(kEggRefillId).size(), 1u) << "it stays, spent";
}

// The touch given by hand; HubRefillTest.WalkedOntoTheEggRefillFillsEggsOncePerVisit plays it with the pad.
TEST(HubRefillTest, TheEggRefillFillsEggsToTheMaximumOncePerVisit) {
    worldtest::WorldRun world(With(kEggRefillId), kHubMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    int32_t most = 0;
    world.game.OnGameThread([&most] {
        gamestate_item_fill(kEggs);
        most = gamestate_item_get(kEggs);
        gamestate_item_set(kEggs, 1);
    });
    ASSERT_GT(most, 1);
    world.ClearTrace();
    Contact(world, kEggRefillId, 1);
    ASSERT_TRUE(world.Step());
    EXPECT_EQ(gamestate_item_get(kEggs), most);
    world.game.OnGameThread([] { gamestate_item_set(kEggs, 1); });
    Contact(world, kEggRefillId, 1);
    ASSERT_TRUE(world.Step());
    EXPECT_EQ(gamestate_item_get(kEggs), 1) << "spent for this visit";
    const auto tracks = world.TraceOf("track");
    EXPECT_EQ(std::count(tracks.begin(), tracks.end(), "track(119)"), 1);
    ASSERT_EQ(worldtest::LiveActors(kEggRefillId).size(), 1u) << "it stays, spent";
}

struct BreakCase {
    const char* name;
    int32_t actorId;
    int32_t number;
    int32_t flag;
    int32_t model;
};

// The player rolls into the object on its map: the roll sets its flag, and the next
// load of the map brings it no more.
class HubPadBreakableTest : public testing::TestWithParam<BreakCase> {};

TEST_P(HubPadBreakableTest, RolledIntoItSetsItsFlagWhichRemovesItAtTheNextLoad) {
    const BreakCase& c = GetParam();
    worldtest::WorldRun world(hubtest::Floor(), kHubMap);
    auto kit = With(c.actorId, c.number);
    kit->Draw(c.model);
    qztest::Seams().kitMaps[kOtherHubMap] = kit;
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.ChangeMap(kOtherHubMap));
    worldtest::LearnEveryMove(world);
    ASSERT_TRUE(world.Step(2));
    ASSERT_EQ(worldtest::LiveActors(c.actorId).size(), 1u);
    const int32_t flag = c.flag;
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(pad.Roll({ 600.0f, 0.0f, 600.0f }, 300.0f, [flag] { return flags_progress_get(flag); }));
    ASSERT_TRUE(worldtest::StepUntil(world, 3, [flag] { return flags_progress_get(flag); }))
        << "the roll broke nothing";
    ASSERT_TRUE(world.ChangeMap(kHubMap));
    ASSERT_TRUE(world.ChangeMap(kOtherHubMap));
    EXPECT_TRUE(worldtest::LiveActors(c.actorId).empty());
}

// The strike given by hand; HubPadBreakableTest plays it with the pad.
class HubBreakableTest : public testing::TestWithParam<BreakCase> {};

// A strike sets the object's flag (a cobweb's by its spawn number); the flag removes it
// at the next load of its map.
TEST_P(HubBreakableTest, AStrikeSetsItsFlagWhichRemovesItAtTheNextLoad) {
    const BreakCase& c = GetParam();
    worldtest::WorldRun world(hubtest::Floor(), kHubMap);
    qztest::Seams().kitMaps[kOtherHubMap] = With(c.actorId, c.number);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.ChangeMap(kOtherHubMap));
    ASSERT_EQ(worldtest::LiveActors(c.actorId).size(), 1u);
    Contact(world, c.actorId, 2);
    ASSERT_TRUE(world.Step(3));
    EXPECT_TRUE(flags_progress_get(c.flag));
    for (const int32_t other : { 194, 203, 204 }) {
        if (other != c.flag) {
            EXPECT_FALSE(flags_progress_get(other)) << other;
        }
    }
    ASSERT_TRUE(world.ChangeMap(kHubMap));
    ASSERT_TRUE(world.ChangeMap(kOtherHubMap));
    EXPECT_TRUE(worldtest::LiveActors(c.actorId).empty());
}

const BreakCase kBreakables[] = {
    { "CobwebOne", 560, 1, 203, 1215 },
    { "CobwebTwo", 560, 2, 204, 1215 },
    { "Grate", 544, 0, 194, 1207 },
};

std::string BreakName(const testing::TestParamInfo<BreakCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Objects, HubPadBreakableTest, testing::ValuesIn(kBreakables), BreakName);
INSTANTIATE_TEST_SUITE_P(Objects, HubBreakableTest, testing::ValuesIn(kBreakables), BreakName);

struct MinionCase {
    const char* name;
    int32_t actorId;
    int32_t strength;
    int32_t model;
};

// The critter settings of strength s, as the minion's first update (and the romhack
// layer's call) sets them.
void ExpectSettingsOf(ActorRecord* minion, int32_t s) {
    const float f = static_cast<float>(s);
    const CritterParams* p = critter_params(minion);
    EXPECT_EQ(p->options & 0xFu, 9u);
    EXPECT_EQ((p->options >> 4) & 0x3u, static_cast<uint32_t>(s));
    EXPECT_EQ(p->hop.sound, 251);
    EXPECT_EQ(p->hop.volume, 30000);
    EXPECT_FLOAT_EQ(p->hop.pitch, 0.8f + 0.1f * f);
    EXPECT_FLOAT_EQ(p->walkSpeed[0], 5.0f - f);
    EXPECT_FLOAT_EQ(p->walkSpeed[1], 8.0f - 2.0f * f);
    EXPECT_EQ(p->runSpeed[0], 6 - s);
    EXPECT_EQ(p->runSpeed[1], 12 - 2 * s);
    EXPECT_EQ(p->chaseSpeed, 16 - 3 * s);
    EXPECT_EQ(p->waitTurnRate, 8 - s);
    EXPECT_FLOAT_EQ(p->touchPitch, 1.1f + 0.2f * f);
}

class HubMinionTest : public testing::TestWithParam<MinionCase> {};

// A minion's strength sets its critter settings on its first update; the romhack
// layer's call sets them again over whatever stood there.
TEST_P(HubMinionTest, ItsStrengthSetsItsCritterSettings) {
    const MinionCase& c = GetParam();
    worldtest::WorldRun world(With(c.actorId), kHubMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    const auto live = worldtest::LiveActors(c.actorId);
    ASSERT_EQ(live.size(), 1u);
    ExpectSettingsOf(live[0], c.strength);
    world.game.OnGameThread([minion = live[0]] {
        CritterParams* p = critter_params(minion);
        p->chaseSpeed = 1;
        p->walkSpeed[0] = 0.0f;
        p->options = 0;
        hub_minion_configure(minion);
    });
    ExpectSettingsOf(live[0], c.strength);
    ASSERT_TRUE(world.Step(3));
    EXPECT_EQ(worldtest::LiveActors(c.actorId).size(), 1u) << "it goes on living";
}

// The player rolls into the minion coming at him: it dies with its sound and its burst.
TEST_P(HubMinionTest, RolledIntoAMinionDies) {
    const MinionCase& c = GetParam();
    auto kit = With(c.actorId);
    kit->Draw(c.model);
    worldtest::WorldRun world(kit, kHubMap);
    ASSERT_TRUE(world.Boot());
    worldtest::LearnEveryMove(world);
    ASSERT_TRUE(world.Step(3));
    const auto live = worldtest::LiveActors(c.actorId);
    ASSERT_EQ(live.size(), 1u);
    const ActorRecord* minion = live[0];
    world.ClearTrace();
    worldtest::PadPlay pad(world);
    const auto dead = [minion] { return actor_state_get(minion) == 5; };
    for (int32_t run = 0; run < 4 && !dead(); run++) {
        const Vec3f at = minion->position;
        pad.TryRoll(at, 300.0f, dead);
    }
    ASSERT_TRUE(dead()) << "the minion lives (state " << actor_state_get(minion) << ")";
    EXPECT_EQ(minion->marker->slotWord & MARKER_COLLIDABLE, 0u);
    const auto sounds = world.TraceOf("sound");
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sound(194)"), 1);
}

// Struck, a minion dies: its death state, sound 194, a burst (actor 76) at it, no more
// collisions, and its fall sounds.
// The strike given by hand; HubMinionTest.RolledIntoAMinionDies plays it with the pad.
TEST_P(HubMinionTest, AStruckMinionDies) {
    const MinionCase& c = GetParam();
    worldtest::WorldRun world(With(c.actorId), kHubMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    const auto live = worldtest::LiveActors(c.actorId);
    ASSERT_EQ(live.size(), 1u);
    world.ClearTrace();
    Contact(world, c.actorId, 2);
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(actor_state_get(live[0]), 5);
    EXPECT_EQ(live[0]->marker->slotWord & MARKER_COLLIDABLE, 0u);
    const auto sounds = world.TraceOf("sound");
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sound(194)"), 1);
    const auto spawns = world.TraceOf("spawn");
    EXPECT_EQ(std::count_if(spawns.begin(), spawns.end(),
                            [](const std::string& line) { return line.rfind("spawn(76,", 0) == 0; }),
              1);
    // Its fall sounds at phases 0.18 and 0.7 of the 1.6-second death.
    ASSERT_TRUE(world.Step(60));
    const auto later = world.TraceOf("sound");
    EXPECT_EQ(std::count(later.begin(), later.end(), "sound(2)"), 1);
    EXPECT_EQ(std::count(later.begin(), later.end(), "sound(31)"), 1);
}

INSTANTIATE_TEST_SUITE_P(Strengths, HubMinionTest,
                         testing::Values(MinionCase { "Strong", 871, 2, 1354 }, MinionCase { "Middle", 959, 1, 1377 },
                                         MinionCase { "Weak", 960, 0, 1378 }),
                         [](const testing::TestParamInfo<MinionCase>& info) { return std::string(info.param.name); });

void StandAt(worldtest::WorldRun& world, Vec3f at) {
    world.game.OnGameThread([at] { player_pos_set(&at); });
}

size_t Heard(const worldtest::WorldRun& world, const std::string& sound) {
    const auto sounds = world.TraceOf("sound");
    return static_cast<size_t>(std::count(sounds.begin(), sounds.end(), sound));
}

// Within 200 of the trigger: sound 97, and sound 49 half a second later; never again
// during the visit.
TEST(HubSoundTriggerTest, ThePlayerHearsItOnceAVisit) {
    worldtest::WorldRun world(With(963), kHubMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(10));
    EXPECT_EQ(Heard(world, "sound(97)"), 0u) << "the player is far";
    StandAt(world, { 600.0f, 0.0f, 350.0f });
    ASSERT_TRUE(world.Step(3));
    EXPECT_EQ(Heard(world, "sound(97)"), 0u) << "250 away";
    StandAt(world, { 600.0f, 0.0f, 450.0f });
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(Heard(world, "sound(97)"), 1u);
    EXPECT_EQ(Heard(world, "sound(49)"), 0u);
    ASSERT_TRUE(world.Step(16));
    EXPECT_EQ(Heard(world, "sound(49)"), 1u);
    StandAt(world, { 0.0f, 0.0f, -600.0f });
    ASSERT_TRUE(world.Step(5));
    StandAt(world, { 600.0f, 0.0f, 500.0f });
    ASSERT_TRUE(world.Step(30));
    EXPECT_EQ(Heard(world, "sound(97)"), 1u) << "once a visit";
    EXPECT_EQ(Heard(world, "sound(49)"), 1u);
}

} // namespace

}  // namespace hub_small_actors_test
