// Actors in the running game: the map's spawn points create them at map start, they
// update once every frame of play, and they leave with the map.
#include "core1/heap.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actors.h"
#include "core2/world/cubeprop.h"
#include "core2/ch/sharedkinds.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gameloop.h"
#include "core2/map/gsworld.h"
#include "core2/map/world_reset.h"
#include "core2/actor/markers.h"
#include "core2/ch/shared_actors.h"
#include "core2/actor/spawnable.h"
#include "corran/Context.h"
#include "support/ContextFixture.h"
#include "support/GameLoopHarness.h"
#include "support/WorldKit.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <map>

namespace actor_life_test {

namespace {

constexpr int32_t kTestKind = 1000;
// The cubes of the harness's empty map model cover x and y from -1000 to 1999 and z
// from 1000 to 1999.

std::atomic<int> sUpdates;
std::atomic<int> sFrees;
std::map<int32_t, int> sUpdatesByX;

void CountUpdate(ActorRecord* actor) {
    sUpdates++;
    sUpdatesByX[static_cast<int32_t>(actor->position.x)]++;
}

void CountFree(ActorRecord*) {
    sFrees++;
}

ActorRecord* CreateCounted(const Vec3i* position, int32_t yaw, const ActorDescriptor* descriptor, uint32_t flags) {
    ActorRecord* actor = actor_new(position, yaw, descriptor, flags);
    if (actor != nullptr) {
        marker_free_callback_set(actor->marker, CountFree);
    }
    return actor;
}

const ActorDescriptor kTestDescriptor = { 33, kTestKind, 0, 1, nullptr, CountUpdate, nullptr, nullptr, 0, 0, 0.0f, 0 };

NodeProp SpawnPoint(int16_t x, int16_t z, uint32_t yaw) {
    NodeProp node = {};
    node.x = x;
    node.z = z;
    node.flags = static_cast<uint16_t>(6 << 9);
    node.actorId = kTestKind;
    node.spawnWord = yaw | (150u << 9);
    return node;
}

TEST(ActorLifeTest, MapActorsSpawnUpdateEveryFrameAndLeaveWithTheMap) {
    qztest::GameLoopHarness game;
    sUpdates = 0;
    sFrees = 0;
    sUpdatesByX.clear();
    qztest::Seams().extraKinds = { { &kTestDescriptor, CreateCounted, 0 } };
    qztest::Seams().spawnNodes[31] = { SpawnPoint(100, 1200, 90), SpawnPoint(300, 1400, 0) };

    game.Boot();
    ASSERT_EQ(map_current_id(), 31);
    ASSERT_EQ(actor_count_by_id(kTestKind), 2);
    // The harness's maps are level 1 unless a case says otherwise: world 1 files its nine
    // kinds, and the case's kind is one more.
    constexpr int32_t kLevelOneKinds = 9;
    EXPECT_EQ(spawnable_count(), SHARED_KIND_COMMON_COUNT + SHARED_KIND_CONDITIONAL_COUNT + kLevelOneKinds + 1);
    const ActorRecord* first = actor_find_by_id(kTestKind);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->idWord & ACTOR_FROM_MAP);
    EXPECT_FLOAT_EQ(first->scale, 1.5f);
    EXPECT_EQ(actor_state_get(first), 1);

    ASSERT_TRUE(game.RunTurns(4));
    const int afterFour = sUpdates;
    ASSERT_TRUE(game.RunTurns(6));
    EXPECT_EQ(sUpdates - afterFour, 12);
    EXPECT_EQ(sUpdatesByX[100], sUpdatesByX[300]);
    EXPECT_EQ(sFrees, 0);

    game.OnGameThread([] { gameloop_map_change_request(32, 1, 0); });
    ASSERT_TRUE(game.RunTurns(3));
    EXPECT_EQ(map_current_id(), 32);
    EXPECT_EQ(sFrees, 2);
    EXPECT_EQ(actor_count_by_id(kTestKind), 0);
    // The old map's markers are gone; the new map has the player's and its shadow's, and
    // its camera may hold its clearance probe's.
    EXPECT_LE(marker_pool_used_count(), 3);
    const int beforeIdle = sUpdates;
    ASSERT_TRUE(game.RunTurns(2));
    EXPECT_EQ(sUpdates, beforeIdle);
}

TEST(ActorLifeTest, AnActorRemovedDuringPlayIsGoneAtTheEndOfThatFrame) {
    qztest::GameLoopHarness game;
    sFrees = 0;
    qztest::Seams().extraKinds = { { &kTestDescriptor, CreateCounted, 0 } };
    qztest::Seams().spawnNodes[31] = { SpawnPoint(100, 1200, 0) };
    game.Boot();
    ASSERT_TRUE(game.RunTurns(2));
    ASSERT_EQ(actor_count_by_id(kTestKind), 1);
    // Removed by a listener of the frame's last event: flagged, and carried out by the
    // next frame's flush.
    game.OnGameThread([] {
        actor_removals_enable();
        actor_remove(actor_find_by_id(kTestKind)->marker);
        actor_removals_disable();
    });
    ASSERT_TRUE(game.RunTurns(1));
    EXPECT_EQ(actor_count_by_id(kTestKind), 0);
    EXPECT_EQ(sFrees, 1);
}

// The hub registers the kinds of a world only once that world's map was visited.
TEST(ActorLifeTest, OnTheHubAWorldsKindsWaitForItsVisit) {
    qztest::ContextScope context;
    context.Get()->InitEventSystem();
    qztest::Seams().levelOfMap[99] = 6;
    world_reset(99);
    ASSERT_EQ(map_current_level(), 6);
    marker_pool_init();
    level_register_actors();
    // The shared kinds without those of the worlds, and the hub's own.
    constexpr int32_t kHubKinds = 70;
    EXPECT_EQ(spawnable_count(), SHARED_KIND_COMMON_COUNT + kHubKinds);
    const Vec3i at = { 0, 0, 0 };
    EXPECT_EQ(spawnable_spawn(202, &at, 0), nullptr);

    flags_progress_set(183, 1);
    level_register_actors();
    EXPECT_EQ(spawnable_count(), SHARED_KIND_COMMON_COUNT + kHubKinds + 5);
    for (int32_t id : { 202, 199, 962, 355, 846 }) {
        EXPECT_NE(spawnable_spawn(id, &at, 0), nullptr) << id;
    }
    EXPECT_EQ(spawnable_spawn(5, &at, 0), nullptr);

    spawnqueue_free();
    qztest::Seams().levelOfMap[98] = 2;
    world_reset(98);
    level_register_actors();
    // A world's level files the conditional kinds and its world's own (world 2: nineteen).
    constexpr int32_t kLevelTwoKinds = 19;
    EXPECT_EQ(spawnable_count(), SHARED_KIND_COMMON_COUNT + SHARED_KIND_CONDITIONAL_COUNT + kLevelTwoKinds);
    spawnqueue_free();
    marker_pool_free();
}

// An actor's own count of its updates, kept in its record.
void CountInRecord(ActorRecord* actor) {
    actor->local[0]++;
}

constexpr int32_t kRecordKind = 1001;
const ActorDescriptor kRecordDescriptor = { 34, kRecordKind, 0, 0, nullptr, CountInRecord, nullptr, nullptr, 0, 0,
                                            0.0f, 0 };

// Leaving a map saves its persistent actors; on return the map's linked actors take
// their saved records back and an actor spawned during play comes back where it was.
TEST(ActorLifeTest, ActorsComeBackAsTheyWereWhenTheMapIsEnteredAgain) {
    qztest::GameLoopHarness game;
    qztest::Seams().extraKinds = { { &kRecordDescriptor, actor_new, 0 } };
    NodeProp linked = SpawnPoint(100, 1200, 0);
    linked.actorId = kRecordKind;
    linked.linkWord = 7;
    qztest::Seams().spawnNodes[31] = { linked };
    game.Boot();
    ASSERT_TRUE(game.RunTurns(3));
    game.OnGameThread([] {
        const Vec3f at = { 400.0f, 0.0f, 1500.0f };
        actor_spawn_at(kRecordKind, &at, 45);
    });
    ASSERT_TRUE(game.RunTurns(2));
    uint32_t linkedCount = 0;
    uint32_t spawnedCount = 0;
    game.OnGameThread([&] {
        for (int32_t slot = 0; slot < actor_array_count(); slot++) {
            const ActorRecord* actor = actor_array_at(slot);
            if (actor_id_of(actor) == kRecordKind) {
                (actor->position.x == 100.0f ? linkedCount : spawnedCount) = actor->local[0];
            }
        }
    });
    ASSERT_TRUE(game.RunTurns(1));
    ASSERT_GT(spawnedCount, 0u);
    ASSERT_GT(linkedCount, spawnedCount);

    game.OnGameThread([] { gameloop_map_change_request(32, 1, 0); });
    ASSERT_TRUE(game.RunTurns(3));
    ASSERT_EQ(actor_count_by_id(kRecordKind), 0);
    game.OnGameThread([] { gameloop_map_change_request(31, 1, 0); });
    ASSERT_TRUE(game.RunTurns(3));
    ASSERT_EQ(map_current_id(), 31);

    int32_t back = 0;
    game.OnGameThread([&] {
        back = actor_count_by_id(kRecordKind);
        for (int32_t slot = 0; slot < actor_array_count(); slot++) {
            const ActorRecord* actor = actor_array_at(slot);
            if (actor_id_of(actor) != kRecordKind) {
                continue; // the player's shadow
            }
            if (actor->position.x == 100.0f) {
                EXPECT_GE(actor->local[0], linkedCount);
            } else {
                EXPECT_FLOAT_EQ(actor->position.x, 400.0f);
                EXPECT_FLOAT_EQ(actor->yaw, 45.0f);
                EXPECT_GE(actor->local[0], spawnedCount);
            }
        }
    });
    ASSERT_TRUE(game.RunTurns(1));
    EXPECT_EQ(back, 2);
}

// A platform that slides 10 units along x each update.
void SlideAlong(ActorRecord* actor) {
    qztest::SeamLog::Add("slide");
    actor->position.x += 10.0f;
}

constexpr int32_t kPlatformKind = 1002;
const ActorDescriptor kPlatformDescriptor = { 35, kPlatformKind, 0, 0, nullptr, SlideAlong, nullptr, nullptr, 0, 0,
                                              0.0f, 0 };

// A heap copy of a deck model's vertex list: a square 200 across at height 20, as the
// actor's vertex copies are heap blocks of its own.
void* DeckVertices() {
    qztest::CollisionMeshBuilder deck(0);
    deck.Floor(-100.0f, -100.0f, 100.0f, 100.0f, 20.0f);
    deck.Build();
    const size_t bytes = sizeof(QZVertexList) + deck.VertexList()->vertexCount * sizeof(QZVertex);
    void* block = heap_calloc(bytes);
    std::memcpy(block, deck.VertexList(), bytes);
    return block;
}

// The player stands on a platform: his contact is recorded on the deck's triangle in
// vertex copy 0 before the actors update and found again on copy 1 after, and the
// player is sent 10 below the place the contact moved to. The platform is forgotten
// afterwards.
TEST(ActorLifeTest, APlatformCarriesThePlayerAcrossTheActorUpdate) {
    qztest::GameLoopHarness game;
    qztest::Seams().extraKinds = { { &kPlatformDescriptor, actor_new, 0 } };
    NodeProp point = SpawnPoint(100, 1200, 0);
    point.actorId = kPlatformKind;
    qztest::Seams().spawnNodes[31] = { point };
    game.Boot();
    ASSERT_TRUE(game.RunTurns(2));
    // The deck's first triangle: (-100, 20, -100), (-100, 20, 100), (100, 20, 100).
    static const QZCollisionTri triangle = { { 0, 1, 2 }, 0, 0 };
    int32_t before = 0;
    // The deck's top in the world: 20 up in the platform's own space, scaled with it
    // (its spawn scale is 150 percent).
    float deck = 0.0f;
    game.OnGameThread([&] {
        ActorRecord* platform = actor_find_by_id(kPlatformKind);
        ASSERT_NE(platform, nullptr);
        platform->vertexCopies[0] = DeckVertices();
        platform->vertexCopies[1] = DeckVertices();
        platform->marker->touchCache = touch_sphere_new();
        before = platform->marker->prop->x;
        deck = static_cast<float>(platform->marker->prop->y) + 20.0f * platform->scale;
        const Vec3f contact = { static_cast<float>(before) + 5.0f, deck, 1200.0f };
        platform_marker_remember(platform->marker, &triangle, &contact);
        qztest::SeamLog::Clear();
    });
    ASSERT_TRUE(game.RunTurns(1));
    const int32_t after = before + 10;
    EXPECT_EQ(qztest::SeamLog::Calls({ "touch_sphere_sweep", "slide", "touch_sphere_test", "player_offset_to" }),
              (std::vector<std::string> { fmt::format("touch_sphere_sweep({}, {})", before, before + 5), "slide",
                                          fmt::format("touch_sphere_test({}, {})", after, before + 5),
                                          fmt::format("player_offset_to({}, {:.0f}, 1200)", after + 5, deck - 10.0f) }));

    qztest::SeamLog::Clear();
    ASSERT_TRUE(game.RunTurns(1));
    EXPECT_TRUE(qztest::SeamLog::Calls({ "touch_sphere_sweep", "touch_sphere_test", "player_offset_to" }).empty());
    game.OnGameThread([] { EXPECT_EQ(platform_marker_get(), nullptr); });
    ASSERT_TRUE(game.RunTurns(1));
}

} // namespace

}  // namespace actor_life_test
