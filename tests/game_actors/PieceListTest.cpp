// The collectible piece list: which piece a spawn makes, the jingle, the port's
// say over spawns, the actor behind a spawned piece and its sparkles.
#include "ActorFixture.h"
#include "MapNodes.h"

#include "core1/music.h"
#include "core1/spriteanim.h"
#include "core2/actor/actor_array.h"
#include "core2/ch/plinket.h"
#include "core2/ch/spawnqueue.h"
#include "core2/ch/trajectory.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/fx/fxprop.h"
#include "core2/fx/piecelist.h"
#include "core2/fx/projectile.h"
#include "core2/map/gsworld.h"
#include "core2/hud/plinketscore.h"
#include "core2/ch/shared_actors.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"

#include <gtest/gtest.h>

#include <vector>

namespace piece_list_test {

using namespace qztest;

namespace {

constexpr int32_t kJingleTrack = 61;
constexpr int32_t kPieceActor = 70;
constexpr int32_t kHookSpawn = 37;
constexpr int32_t kHookBundleMade = 43;

struct SpawnedCopy {
    int32_t piece;
    Vec3f position;
};

std::vector<SpawnedCopy> sSpawned;
// The map this test program plays (no test here loads one).
int32_t sMap = 0;
// The behaviour the port answers true to (0: none).
int32_t sTakeOver = 0;
std::vector<std::pair<ActorRecord*, void*>> sCreated;

void RecordSpawned(void* record) {
    const auto* args = static_cast<PlinketSpawnedArgs*>(record);
    sSpawned.push_back({ args->pieceId, args->position });
}

void TakeSpawnsOver(void* record) {
    auto* args = static_cast<VanillaBehaviorArgs*>(record);
    if (sTakeOver != 0 && args->behaviourId == sTakeOver) {
        *args->result = true;
    }
}

void RecordCreated(ActorRecord* actor, void* argument) {
    sCreated.emplace_back(actor, argument);
}

class PieceListTest : public ActorTest {
  protected:
    void SetUp() override {
        ActorTest::SetUp();
        delaycall_init();
        music_init();
        frametime_set_step(0.05f);
        fx_piece_list_reset();
        sMap = 0;
        sSpawned.clear();
        sCreated.clear();
        sTakeOver = 0;
        EventSystemRegisterListener(PortEventIds::OnPlinketSpawned, RecordSpawned, EVENT_PRIORITY_NORMAL, __FILE__,
                                    __LINE__);
        EventSystemRegisterListener(PortEventIds::VanillaBehavior, TakeSpawnsOver, EVENT_PRIORITY_NORMAL, __FILE__,
                                    __LINE__);
        Kind(kPieceActor);
    }
    void TearDown() override {
        fx_piece_list_reset();
        music_free_all();
        delaycall_free();
        ActorTest::TearDown();
    }

    static void StartProjectiles() {
        spriteanim_pool_reset();
        trajectory_reset_all();
        fxprop_reset_all();
        fx_projectile_kinds_reset();
        fx_projectile_kinds_init();
        fx_projectile_set_update_enabled(0, 2);
    }
    static void StopProjectiles() {
        fx_projectiles_free_all();
        fxprop_free_all();
    }
    static int32_t LiveProjectiles() {
        int32_t live = 0;
        for (int32_t slot = 0; slot < PROJECTILE_SLOTS; slot++) {
            live += fx_projectile_is_live(slot);
        }
        return live;
    }

    // A level's range set, so that ids 1 to 99 are valid.
    static void EnterLevel() {
        fx_pieces_set_level_range(1);
    }

    // Piece n spawned as a piece actor and the queued spawn run: its actor.
    static ActorRecord* SpawnActor(int32_t n, Vec3f at = { 100.0f, 0.0f, 200.0f }) {
        fx_piece_set_kind_b(n);
        fx_piece_spawn_quiet(n, &at);
        spawnqueue_run();
        return actor_find_by_id(kPieceActor);
    }
};

TEST_F(PieceListTest, PieceZeroBecomesPieceTenWithTheJingle) {
    EnterLevel();
    const Vec3f at = { 10.0f, 20.0f, 30.0f };
    fx_piece_spawn(0, &at);
    ASSERT_EQ(sSpawned.size(), 1u);
    EXPECT_EQ(sSpawned[0].piece, 10);
    EXPECT_FLOAT_EQ(sSpawned[0].position.z, 30.0f);
    EXPECT_TRUE(puzzlepiece_is_known(10));
    EXPECT_TRUE(music_track_is_playing(kJingleTrack));
    EXPECT_EQ(spawnqueue_count(), 1);
}

TEST_F(PieceListTest, BeforeAnyLevelEveryIdIsPieceTen) {
    const Vec3f at = { 0.0f, 0.0f, 0.0f };
    fx_piece_spawn(5, &at);
    ASSERT_EQ(sSpawned.size(), 1u);
    EXPECT_EQ(sSpawned[0].piece, 10);
    EXPECT_FALSE(fx_piece_is_spawned(10));
}

struct JingleCase {
    int32_t piece;
    bool collected;
    bool jingle;
};

class PieceJingleTest : public PieceListTest, public testing::WithParamInterface<JingleCase> {};

TEST_P(PieceJingleTest, OnlyANewPieceOtherThanElevenAndSixtyTwoPlaysTheJingle) {
    const JingleCase c = GetParam();
    EnterLevel();
    puzzlepiece_set(c.piece, c.collected ? 1 : 0);
    const Vec3f at = { 0.0f, 0.0f, 0.0f };
    fx_piece_spawn(c.piece, &at);
    ASSERT_EQ(sSpawned.size(), 1u);
    EXPECT_EQ(sSpawned[0].piece, c.piece);
    EXPECT_EQ(music_track_is_playing(kJingleTrack), c.jingle);
}

INSTANTIATE_TEST_SUITE_P(Pieces, PieceJingleTest,
                         testing::Values(JingleCase { 11, false, false }, JingleCase { 62, false, false },
                                         JingleCase { 12, false, true }, JingleCase { 12, true, false },
                                         JingleCase { 99, false, true }));

TEST_F(PieceListTest, ASpawnedPieceIsNotSpawnedAgainButTheQuietFormQueuesAnother) {
    EnterLevel();
    ActorRecord* actor = SpawnActor(5);
    ASSERT_NE(actor, nullptr);
    EXPECT_TRUE(fx_piece_is_spawned(5));
    EXPECT_EQ(collectible_piece_index_get(actor), 5);
    EXPECT_FLOAT_EQ(actor->kindFloat, 3.0f);
    sSpawned.clear();
    const Vec3f at = { 0.0f, 0.0f, 0.0f };
    fx_piece_spawn(5, &at);
    EXPECT_TRUE(sSpawned.empty());
    EXPECT_EQ(spawnqueue_count(), 0);
    EXPECT_FALSE(music_track_is_playing(kJingleTrack));
    fx_piece_spawn_quiet(5, &at);
    EXPECT_EQ(sSpawned.size(), 1u);
    EXPECT_EQ(spawnqueue_count(), 1);
}

TEST_F(PieceListTest, ThePieceIsAbsentAgainOnceItsActorGoes) {
    EnterLevel();
    ActorRecord* actor = SpawnActor(5);
    ASSERT_NE(actor, nullptr);
    actor_remove(actor->marker);
    EXPECT_FALSE(fx_piece_is_spawned(5));
    const Vec3f at = { 0.0f, 0.0f, 0.0f };
    fx_piece_spawn(5, &at);
    EXPECT_EQ(spawnqueue_count(), 1);
}

TEST_F(PieceListTest, ThreePiecesAreDrawnFarAndLarge) {
    EnterLevel();
    for (int32_t n : { 57, 58 }) {
        ActorRecord* actor = SpawnActor(n);
        ASSERT_NE(actor, nullptr);
        const bool big = (actor->marker->drawOptions & (MARKER_FAR_DRAW | MARKER_OPTION_800)) ==
                         (MARKER_FAR_DRAW | MARKER_OPTION_800);
        EXPECT_EQ(big, n == 57) << "piece " << n;
        actor_remove(actor->marker);
    }
}

TEST_F(PieceListTest, ThePortTakingASpawnOverStillLeavesTheCreationCallback) {
    EnterLevel();
    fx_piece_set_kind_b(7);
    sTakeOver = kHookSpawn;
    int32_t argument = 0;
    const Vec3f at = { 0.0f, 0.0f, 0.0f };
    fx_piece_spawn_with_callback(7, &at, RecordCreated, &argument);
    EXPECT_TRUE(sSpawned.empty());
    EXPECT_EQ(spawnqueue_count(), 0);
    sTakeOver = 0;
    fx_piece_spawn_quiet(7, &at);
    spawnqueue_run();
    ASSERT_EQ(sCreated.size(), 1u);
    EXPECT_EQ(sCreated[0].second, &argument);
    EXPECT_EQ(sCreated[0].first, actor_find_by_id(kPieceActor));
}

TEST_F(PieceListTest, APartnersSpawnOfAnUnknownPieceIsDropped) {
    EnterLevel();
    const Vec3f at = { 0.0f, 0.0f, 0.0f };
    for (int32_t bad : { 0, -3, 100, 5000 }) {
        fx_piece_spawn_remote(bad, &at, 1);
    }
    EXPECT_TRUE(sSpawned.empty());
    EXPECT_EQ(spawnqueue_count(), 0);
    fx_piece_spawn_remote(7, &at, 0);
    EXPECT_TRUE(sSpawned.empty());
    EXPECT_EQ(spawnqueue_count(), 1);
    fx_piece_spawn_remote(7, &at, 1);
    ASSERT_EQ(sSpawned.size(), 1u);
    EXPECT_EQ(sSpawned[0].piece, 7);
    EXPECT_FALSE(music_track_is_playing(kJingleTrack));
}

TEST_F(PieceListTest, PieceActorsAlreadyInTheMapAreLinkedWhenPlayStarts) {
    EnterLevel();
    ActorRecord* actor = Spawn(kPieceActor);
    collectible_piece_index_set(actor, 4);
    EXPECT_FALSE(fx_piece_is_spawned(4));
    fx_pieces_collect_existing();
    EXPECT_TRUE(fx_piece_is_spawned(4));
    fx_pieces_free_all();
    EXPECT_FALSE(fx_piece_is_spawned(4));
}

TEST_F(PieceListTest, ANewPieceThrowsSparklesForThreeSeconds) {
    EnterLevel();
    StartProjectiles();
    ActorRecord* actor = SpawnActor(5, { 300.0f, 40.0f, -200.0f });
    ASSERT_NE(actor, nullptr);
    actor->marker->kindWord |= MARKER_SEEN;
    fx_pieces_update();
    EXPECT_EQ(LiveProjectiles(), 1);
    Vec3f sparkle;
    fxprop_get_position(fx_projectile_current_prop(), &sparkle);
    EXPECT_NEAR(sparkle.x, 300.0f, 1.0f);
    EXPECT_NEAR(sparkle.z, -200.0f, 1.0f);
    for (int32_t frame = 0; frame < 60; frame++) {
        fx_pieces_update();
    }
    EXPECT_LE(actor->kindFloat, 0.0f);
    StopProjectiles();
}

TEST_F(PieceListTest, APieceOfBundleSixteenIsLinkedToItsActor) {
    EnterLevel();
    const Vec3f at = { 0.0f, 0.0f, 0.0f };
    fx_piece_spawn(2, &at);
    spawnqueue_run();
    ActorRecord* actor = actor_find_by_id(kPieceActor);
    ASSERT_NE(actor, nullptr);
    EXPECT_TRUE(fx_piece_is_spawned(2));
    EXPECT_EQ(collectible_piece_index_get(actor), 2);
}

TEST_F(PieceListTest, ThePortMayKeepTheActorOfABundlePieceToItself) {
    EnterLevel();
    sTakeOver = kHookBundleMade;
    const Vec3f at = { 0.0f, 0.0f, 0.0f };
    fx_piece_spawn(10, &at);
    spawnqueue_run();
    ActorRecord* actor = actor_find_by_id(kPieceActor);
    ASSERT_NE(actor, nullptr);
    EXPECT_FALSE(fx_piece_is_spawned(10));
    EXPECT_FLOAT_EQ(actor->kindFloat, 0.0f);
}

TEST_F(PieceListTest, ABundlePieceScattersSparklesWhileItsTimerRuns) {
    EnterLevel();
    StartProjectiles();
    const Vec3f at = { 0.0f, 0.0f, 0.0f };
    fx_piece_spawn(10, &at);
    spawnqueue_run();
    ActorRecord* actor = actor_find_by_id(kPieceActor);
    ASSERT_NE(actor, nullptr);
    ASSERT_TRUE(fx_piece_is_spawned(10));
    EXPECT_FLOAT_EQ(actor->kindFloat, 3.0f);
    int32_t frames = 0;
    int32_t made = 0;
    while (actor->kindFloat > 0.0f && frames < 100) {
        const int32_t before = LiveProjectiles();
        fx_pieces_update();
        made += LiveProjectiles() - before;
        frames++;
    }
    EXPECT_NEAR(frames, 60, 1);
    EXPECT_GT(made, 0);
    const int32_t after = LiveProjectiles();
    fx_pieces_update();
    EXPECT_EQ(LiveProjectiles(), after);
    StopProjectiles();
}

NodeProp PieceNode(int32_t actorId, Vec3s at) {
    NodeProp node = {};
    node.x = at.x;
    node.y = at.y;
    node.z = at.z;
    node.flags = static_cast<uint16_t>((6 << 9) | NODEPROP_FLAG_ACTIVE);
    node.actorId = static_cast<uint16_t>(actorId);
    return node;
}

class PieceNodeTest : public PieceListTest {
  protected:
    void SetUp() override {
        PieceListTest::SetUp();
        MapNodesGrid();
    }
    void TearDown() override {
        MapNodesFree();
        PieceListTest::TearDown();
    }
};

TEST_F(PieceNodeTest, APieceAppearsAtItsNodeOncePerVisitWhenItsFlagIsSet) {
    MapNodesAdd({ PieceNode(519, { 100, 200, 300 }) });
    EnterLevel();
    sMap = 111;
    fx_pieces_update();
    EXPECT_TRUE(sSpawned.empty());
    flags_progress_set(25, 1);
    fx_pieces_update();
    ASSERT_EQ(sSpawned.size(), 1u);
    EXPECT_EQ(sSpawned[0].piece, 57);
    EXPECT_FLOAT_EQ(sSpawned[0].position.y, 200.0f);
    fx_pieces_update();
    EXPECT_EQ(sSpawned.size(), 1u);
    // On another map the node means nothing.
    puzzlepiece_visit_set(57, 0);
    sMap = 112;
    fx_pieces_update();
    EXPECT_EQ(sSpawned.size(), 1u);
}

TEST_F(PieceNodeTest, TheGatePieceOfMap105NeedsItsNode) {
    EnterLevel();
    sMap = 105;
    flags_progress_set(24, 1);
    fx_pieces_update();
    EXPECT_TRUE(sSpawned.empty());
    MapNodesAdd({ PieceNode(517, { 0, 50, 0 }) });
    fx_pieces_update();
    ASSERT_EQ(sSpawned.size(), 1u);
    EXPECT_EQ(sSpawned[0].piece, 52);
}

TEST_F(PieceNodeTest, TheLateFlagPieceIsCheckedOnlyOnTheFirstUpdateOfALevel) {
    MapNodesAdd({ PieceNode(400, { 0, 0, 0 }) });
    EnterLevel();
    sMap = 106;
    flags_progress_set(157, 1);
    fx_pieces_update();
    flags_progress_set(156, 1);
    fx_pieces_update();
    EXPECT_TRUE(sSpawned.empty());
    EnterLevel();
    fx_pieces_update();
    ASSERT_EQ(sSpawned.size(), 1u);
    EXPECT_EQ(sSpawned[0].piece, 53);
}

} // namespace

extern "C" int32_t __wrap_map_current_id(void) {
    return sMap;
}

}  // namespace piece_list_test
