// The mountain's kinds and its huts: the kinds the world files at map start, the hut
// counter a new visit clears, the loot of each smash and the huts a partner smashed.
#include "CoopFake.h"
#include "FiledKinds.h"
#include "MountainWorld.h"
#include "PadPlay.h"

#include "core2/zm/mountain.h"
#include "core2/actor/abilityprogress.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/spawnable.h"
#include "core2/map/gsworld.h"
#include "core2/state/gameloop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace mountain_hut_test {

namespace {

using worldtest::kOtherLevelMap;

using mountaintest::kMountainMap;
using mountaintest::Logged;

constexpr int32_t kHutId = 9;
constexpr int32_t kRubble = 2;

// What a kind's descriptor must hold; ownUpdate tells whether its update slot is filled, not which
// function fills it.
struct Row {
    int32_t actorId;
    int32_t markerKind;
    int32_t modelId;
    int32_t initialState;
    bool ownUpdate;
};

// The world's kinds as a spawn finds them on its map.
TEST(MountainKindsTest, TheNineKindsAreFiledOnTheWorldsMapsAlone) {
    auto kit = mountaintest::Flat();
    worldtest::WorldRun world(kit, kMountainMap);
    // The second map gets its world before the boot, so that the later ChangeMap has flat ground
    // to load and the refused spawns below are down to the map alone.
    qztest::Seams().kitMaps[kOtherLevelMap] = mountaintest::Flat();
    ASSERT_TRUE(world.Boot());
    const Row rows[] = {
        { 9, 81, 2007, 0, true },  { 197, 149, 968, 1, true }, { 6, 5, 965, 1, true },
        { 8, 7, 860, 1, true },    { 20, 12, 722, 1, true },   { 17, 103, 0, 3, true },
        { 89, 103, 742, 0, true }, { 87, 102, 747, 0, true },  { 15, 10, 861, 1, false },
    };
    for (const Row& row : rows) {
        const ActorDescriptor* descriptor = nullptr;
        // The lambda only carries the descriptor out. The ASSERT stays outside it, because an
        // ASSERT returns from the function it stands in, and inside the lambda the loop would go
        // on with a null descriptor.
        world.game.OnGameThread([&] {
            const Vec3i at = { 1500, 0, 1500 };
            if (ActorRecord* actor = spawnable_spawn(row.actorId, &at, 0)) {
                descriptor = actor->descriptor;
            }
        });
        ASSERT_TRUE(world.Step());
        ASSERT_NE(descriptor, nullptr) << row.actorId;
        EXPECT_EQ(descriptor->markerKind, row.markerKind) << row.actorId;
        EXPECT_EQ(descriptor->modelId, row.modelId) << row.actorId;
        EXPECT_EQ(descriptor->initialState, row.initialState) << row.actorId;
        // The monkey runs from the second update slot alone.
        EXPECT_EQ(descriptor->update != nullptr, row.ownUpdate) << row.actorId;
        EXPECT_NE(descriptor->pathUpdate, nullptr) << row.actorId;
    }
    ASSERT_TRUE(world.ChangeMap(kOtherLevelMap));
    for (const Row& row : rows) {
        // It starts as true, so the check can pass only if the spawn was really tried on the game
        // thread and gave null.
        bool spawned = true;
        world.game.OnGameThread([&] {
            const Vec3i at = { 0, 0, 0 };
            spawned = spawnable_spawn(row.actorId, &at, 0) != nullptr;
        });
        EXPECT_FALSE(spawned) << row.actorId;
    }
}

TEST(MountainResetTest, ANewVisitFromTheHubClearsTheHutCounterAReloadKeepsIt) {
    worldtest::WorldRun world(mountaintest::Flat(), kMountainMap);
    qztest::Seams().kitMaps[12] = mountaintest::Flat();
    qztest::Seams().kitMaps[105] = mountaintest::Flat();
    ASSERT_TRUE(world.Boot());
    // Any count but 0 would do here: it makes a clearing visible. The count must outlast the trip
    // to map 12 and back and also the arrival on 105; it falls to 0 only when the mountain is
    // entered from 105.
    world.game.OnGameThread([] { overlay6_hut_counter_set(3); });
    ASSERT_TRUE(world.ChangeMap(12));
    ASSERT_TRUE(world.ChangeMap(kMountainMap));
    EXPECT_EQ(overlay6_hut_counter_get(), 3) << "a reload within the visit keeps the count";
    ASSERT_TRUE(world.ChangeMap(105));
    EXPECT_EQ(overlay6_hut_counter_get(), 3) << "the hub does not touch it";
    ASSERT_TRUE(world.ChangeMap(kMountainMap));
    EXPECT_EQ(overlay6_hut_counter_get(), 0) << "a new visit starts the loot again";
}

// Huts in a row along x, 500 apart.
Vec3i HutAt(int32_t i) {
    // Hut 0 stands at x -1500, hut 3 at 0 and hut 6 at 1500.
    return { -1500 + 500 * i, 0, 0 };
}

// Each hut's spawn node has an id of its own, which a reload matches the hut by.
std::shared_ptr<qztest::WorldKitMap> HutMap(int32_t huts) {
    auto kit = mountaintest::Flat();
    for (int32_t i = 0; i < huts; i++) {
        NodeProp node = qztest::KitSpawn(kHutId, HutAt(i));
        node.linkWord = static_cast<uint32_t>(20 + i);
        kit->Node(node);
    }
    return kit;
}

// The hut within 200 of the point, or null. The search itself has no such limit here, so without
// the distance check a lost hut would be answered by its neighbour 500 away and the test would
// read the wrong state.
ActorRecord* HutNear(const Vec3i& at) {
    const Vec3f point = { static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.z) };
    float distance = 0.0f;
    ActorRecord* hut = actor_find_closest_by_id(&point, kHutId, -1, &distance);
    return hut != nullptr && distance < 200.0f ? hut : nullptr;
}

// The loot paid so far, bundles and pieces in order. A piece comes out of a bundle of
// its own, which is no loot.
std::vector<std::string> Loot() {
    // A piece is logged before the real spawn runs, so its own bundle follows it in the log. The
    // flag drops just that one bundle: piece(5), bundle(n), bundle(0) gives piece(5), bundle(0),
    // whatever n is.
    std::vector<std::string> loot;
    bool pieceComing = false;
    for (const std::string& line : qztest::SeamLog::Calls()) {
        if (line.rfind("piece(", 0) == 0) {
            loot.push_back(line);
            pieceComing = true;
        } else if (line.rfind("bundle(", 0) == 0) {
            if (!pieceComing) {
                loot.push_back(line);
            }
            pieceComing = false;
        }
    }
    return loot;
}

// One frame with the player at offset from hut i, attacking as attackKind and on the
// floor or not; then the player's own answers again. For the smash test's own rules
// (height, reach, kind, footing); the pad plays the smashes in
// ThePlayersPoundsOnTheRoofsPayTheLootInTheSameOrder.
bool Attack(worldtest::WorldRun& world, int32_t i, Vec3f offset, int32_t attackKind, bool landed) {
    // The forced position and answers hold for a single step and are taken back even when that
    // step fails, so they can't leak into the next attack. The 15 frames after it run with the
    // player's real answers; they are skipped, and false returned, if the first step failed.
    const Vec3i at = HutAt(i);
    qztest::Seams().playerPosition = Vec3f { at.x + offset.x, at.y + offset.y, at.z + offset.z };
    mountaintest::Override() = {};
    mountaintest::Override().attackKind = attackKind;
    mountaintest::Override().landed = landed;
    const bool stepped = world.Step();
    qztest::Seams().playerPosition.reset();
    mountaintest::Override() = {};
    return stepped && world.Step(15);
}

// The offset that smashes when the attack is of kind 1 and has landed; two of the miss cases keep
// it and change only the attack.
constexpr Vec3f kAbove = { 0.0f, 200.0f, 0.0f };

TEST(MountainHutTest, SmashesPayFiveBundlesThenThePieceInAnyOrderAndTheSeventhStartsAgain) {
    worldtest::WorldRun world(HutMap(7), kMountainMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    // Whatever the boot logged is dropped, so that Loot gives only what the smashes pay.
    qztest::SeamLog::Clear();
    // The order is mixed on purpose of the check: the loot follows the count of smashed huts, not
    // their place in the row. Hut 3, smashed first, pays bundle(0); hut 2, the sixth, pays the
    // piece; hut 4, the seventh, pays bundle(0) again.
    for (const int32_t i : { 3, 0, 6, 1, 5, 2, 4 }) {
        ASSERT_TRUE(Attack(world, i, kAbove, 1, true));
    }
    EXPECT_EQ(Loot(), (std::vector<std::string> { "bundle(0)", "bundle(1)", "bundle(2)", "bundle(3)", "bundle(6)",
                                                  "piece(5)", "bundle(0)" }));
    for (int32_t i = 0; i < 7; i++) {
        // Rubble is looked for 160 below the height the hut was spawned at.
        const ActorRecord* hut = HutNear({ HutAt(i).x, -160, 0 });
        ASSERT_NE(hut, nullptr) << i;
        EXPECT_EQ(actor_state_get(hut), kRubble) << i;
    }
}

// By the pad: the seven huts sunk 200 under the floor the player walks on; standing over
// each roof in turn he pounds, and the loot comes as the scripted smashes pay it.
TEST(MountainHutTest, ThePlayersPoundsOnTheRoofsPayTheLootInTheSameOrder) {
    auto kit = mountaintest::Flat();
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, 400 }, 0));
    for (int32_t i = 0; i < 7; i++) {
        // Sunk this far, a hut has the player on the floor 200 above it, the same height as kAbove
        // gives the scripted attacks.
        NodeProp node = qztest::KitSpawn(kHutId, { HutAt(i).x, -200, HutAt(i).z });
        node.linkWord = static_cast<uint32_t>(20 + i);
        kit->Node(node);
    }
    worldtest::WorldRun world(kit, kMountainMap);
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] {
        ability_learn_all();
        ability_hints_show_all();
    });
    ASSERT_TRUE(world.Step(2));
    qztest::SeamLog::Clear();
    worldtest::PadPlay pad(world);
    for (const int32_t i : { 3, 0, 6, 1, 5, 2, 4 }) {
        SCOPED_TRACE(i);
        // He may stop up to 30 off the hut's middle, far less than the 300 at which the TooFar
        // case misses.
        ASSERT_TRUE(pad.WalkTo({ static_cast<float>(HutAt(i).x), 0.0f, 0.0f }, 30.0f));
        ASSERT_TRUE(pad.Pound());
        ASSERT_TRUE(pad.Idle(15));
    }
    EXPECT_EQ(Loot(), (std::vector<std::string> { "bundle(0)", "bundle(1)", "bundle(2)", "bundle(3)", "bundle(6)",
                                                  "piece(5)", "bundle(0)" }));
    for (int32_t i = 0; i < 7; i++) {
        const ActorRecord* hut = HutNear({ HutAt(i).x, -200, 0 });
        ASSERT_NE(hut, nullptr) << i;
        EXPECT_EQ(actor_state_get(hut), kRubble) << i;
    }
}

// One attack that must not smash. The name becomes the end of the test's name, so it must be
// unique and hold only letters, digits or underscores.
struct MissCase {
    const char* name;
    Vec3f offset;
    int32_t attackKind;
    bool landed;
};

class MountainHutMissTest : public testing::TestWithParam<MissCase> {};

TEST_P(MountainHutMissTest, OnlyADownwardAttackFromAboveSmashes) {
    const MissCase& c = GetParam();
    worldtest::WorldRun world(HutMap(1), kMountainMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    qztest::SeamLog::Clear();
    ASSERT_TRUE(Attack(world, 0, c.offset, c.attackKind, c.landed));
    EXPECT_TRUE(Loot().empty());
    ASSERT_NE(HutNear(HutAt(0)), nullptr);
    // State 0 is the one a hut starts in, so the attack left no mark on it; the counter must stay
    // at 0 too, or the next smash would pay the wrong loot.
    EXPECT_EQ(actor_state_get(HutNear(HutAt(0))), 0);
    EXPECT_EQ(overlay6_hut_counter_get(), 0);
}

// The attack that smashes is offset 0, 200, 0, kind 1, landed. TooFar moves only x, to 300;
// ARushFromAbove changes only the kind; NotYetDown changes only the footing. FromTheSide is both
// lower and aside, at 100 and 100.
INSTANTIATE_TEST_SUITE_P(
    Misses, MountainHutMissTest,
    testing::Values(MissCase { "FromTheSide", { 100.0f, 100.0f, 0.0f }, 1, true },
                    MissCase { "TooFar", { 300.0f, 200.0f, 0.0f }, 1, true },
                    MissCase { "ARushFromAbove", { 0.0f, 200.0f, 0.0f }, 2, true },
                    MissCase { "NotYetDown", { 0.0f, 200.0f, 0.0f }, 1, false }),
    [](const testing::TestParamInfo<MissCase>& info) { return std::string(info.param.name); });

TEST(MountainHutTest, ASmashedHutStaysRubbleWhenItsMapIsLoadedAgainWithinTheVisit) {
    worldtest::WorldRun world(HutMap(2), kMountainMap);
    qztest::Seams().kitMaps[12] = mountaintest::Flat();
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    ASSERT_TRUE(Attack(world, 1, kAbove, 1, true));
    // The way out leads through map 12 and not the hub, since a return from the hub would clear
    // the counter expected to be 1 at the end.
    ASSERT_TRUE(world.ChangeMap(12));
    // The smash has already logged its own loot; clearing here leaves only what the reload pays,
    // which must be nothing.
    qztest::SeamLog::Clear();
    ASSERT_TRUE(world.ChangeMap(kMountainMap));
    ASSERT_TRUE(world.Step(5));
    EXPECT_TRUE(Loot().empty());
    // Both huts are back once each: the smashed one is neither missing nor doubled by a fresh one.
    EXPECT_EQ(actor_count_by_id(kHutId), 2);
    const ActorRecord* smashed = HutNear({ HutAt(1).x, -160, 0 });
    ASSERT_NE(smashed, nullptr);
    EXPECT_EQ(actor_state_get(smashed), kRubble);
    ASSERT_NE(HutNear(HutAt(0)), nullptr);
    EXPECT_EQ(actor_state_get(HutNear(HutAt(0))), 0);
    EXPECT_EQ(overlay6_hut_counter_get(), 1);
}

TEST(MountainHutTest, HutsAPartnerSmashedComeBackAsRubbleOfferingSomeLootAgain) {
    worldtest::WorldRun world(HutMap(5), kMountainMap);
    worldtest::CoopFake team;
    // The partner's smashes are keyed by map and spawn position, each with its loot index, and are
    // in place before the boot so that the first load already finds them.
    for (int32_t i = 0; i < 5; i++) {
        team.huts[{ kMountainMap, HutAt(i).x, 0, 0 }] = i;
    }
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(5));
    // Sorted, because the test fixes which loot is offered and not the order in which the huts
    // offer it. By the smash order above, index 1 is bundle(1), index 2 is bundle(2) and index 4
    // is bundle(6).
    std::vector<std::string> loot = Loot();
    std::sort(loot.begin(), loot.end());
    // The loot of indexes 1, 2 and 4.
    EXPECT_EQ(loot, (std::vector<std::string> { "bundle(1)", "bundle(2)", "bundle(6)" }));
    for (int32_t i = 0; i < 5; i++) {
        const ActorRecord* hut = HutNear({ HutAt(i).x, -160, 0 });
        ASSERT_NE(hut, nullptr) << i;
        EXPECT_EQ(actor_state_get(hut), kRubble) << i;
    }
    // Huts that come back as rubble are not reported as smashes of this player's own.
    EXPECT_TRUE(team.sent.empty());
}

} // namespace

}  // namespace mountain_hut_test
