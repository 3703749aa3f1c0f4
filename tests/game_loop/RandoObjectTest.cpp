// Randomized collectibles in the running game: with a randomized file loaded, a plinket
// the game spawns at a shuffled check's place, or through a scripted piece spawn, comes
// as the check's object, and the player touching it collects the check; a custom
// object left on a map comes back once, where it stood, when the map is entered again.
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_record.h"
#include "core2/actor/spawnable.h"
#include "core2/fx/piecelist.h"
#include "core2/gc/section.h"
#include "core2/zv/marker.h"
#include "port/Rando/CustomObject.h"
#include "port/Rando/ObjectBehavior/ObjectBehavior.h"
#include "port/Rando/RandoFileLoad.h"
#include "port/Rando/RandoItems.h"
#include "port/Rando/RandoRecord.h"
#include "port/Rando/RandoState.h"
#include "support/GameLoopHarness.h"
#include "support/RandoBoot.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace rando_object_test {

namespace {

void BootRandomized(qztest::GameLoopHarness& game) {
    qztest::RandoBootPrepare("12345");
    game.Boot();
}

void ShutDown(qztest::GameLoopHarness& game) {
    game.Shutdown();
    qztest::RandoShutDown();
}

TEST(RandoObjectTest, APlinketAtAShuffledCheckComesAsItsObjectAndTouchingItCollectsTheCheck) {
    qztest::GameLoopHarness game;
    BootRandomized(game);
    ASSERT_TRUE(game.RunTurns(3));

    int32_t check = RC_UNKNOWN;
    int32_t vanillaAtOther = -1;
    int32_t objectCheck = -1;
    int32_t objectKind = -1;
    bool obtainedBefore = true;
    bool obtainedAfter = false;
    game.OnGameThread([&] {
        qztest::RandoStartFile();
        // A shuffled check holding a plinket, at a place its map's records would give.
        for (const RandoCheckState& state : Rando_RunState()) {
            if (state.shuffled && !state.obtained && state.itemId == RI_PLINKET) {
                check = state.checkId;
                break;
            }
        }
        if (check == RC_UNKNOWN) {
            return;
        }
        ObjectBehavior_LearnCheckPosition(check, 400, 0, 400);
        const Vec3i other = { -400, 0, -400 };
        ActorRecord* vanilla = spawnable_spawn_ex(70, &other, 0, 0);
        vanillaAtOther = vanilla != nullptr && vanilla->marker != nullptr ? vanilla->marker->checkId : -1;
        const Vec3i at = { 400, 0, 400 };
        ActorRecord* object = spawnable_spawn_ex(70, &at, 0, 0);
        if (object == nullptr || object->marker == nullptr) {
            return;
        }
        objectCheck = object->marker->checkId;
        objectKind = actor_id_of(object);
        obtainedBefore = RandoRecord_GetCheck(*Rando_CurrentSlotRecord(), check).obtained;
        player_marker_collide(object->marker->prop);
        obtainedAfter = RandoRecord_GetCheck(*Rando_CurrentSlotRecord(), check).obtained;
    });
    ASSERT_TRUE(game.RunTurns(3));
    ASSERT_NE(check, RC_UNKNOWN);
    EXPECT_EQ(vanillaAtOther, 0) << "a plinket at no check's place stays the game's own";
    EXPECT_EQ(objectCheck, check);
    EXPECT_EQ(objectKind, 70);
    EXPECT_FALSE(obtainedBefore);
    EXPECT_TRUE(obtainedAfter);

    ShutDown(game);
}

TEST(RandoObjectTest, AScriptedPlinketSpawnBringsItsChecksObjectInstead) {
    qztest::GameLoopHarness game;
    BootRandomized(game);
    ASSERT_TRUE(game.RunTurns(3));

    int32_t check = RC_UNKNOWN;
    bool pendingBefore = true;
    bool pendingAfter = false;
    int32_t objectCheck = -1;
    game.OnGameThread([&] {
        qztest::RandoStartFile();
        // A shuffled plinket check of the first level.
        for (const RandoCheckState& state : Rando_RunState()) {
            const RandoCheck& row = Rando_GetCheck(state.checkId);
            if (state.shuffled && !state.obtained && row.kind == RIK_PLINKET && row.subId > 0 && row.subId < 10 &&
                Rando_GetCheckForPiece(row.subId) == state.checkId) {
                check = state.checkId;
                break;
            }
        }
        if (check == RC_UNKNOWN) {
            return;
        }
        pendingBefore = CustomObject_IsPending(check);
        // The piece list takes the pieces of the level the player is in.
        for (int32_t map = 1; map < 256; map++) {
            if (map_level_of(map) == 1) {
                fx_pieces_set_level_range(map);
                break;
            }
        }
        const Vec3f at = { 250.0f, 10.0f, 250.0f };
        fx_piece_spawn(Rando_GetCheck(check).subId, &at);
        pendingAfter = CustomObject_IsPending(check);
        if (ActorRecord* object = pendingAfter ? Rando_FindActorForCheck(check) : nullptr) {
            objectCheck = object->marker->checkId;
        }
    });
    ASSERT_TRUE(game.RunTurns(3));
    ASSERT_NE(check, RC_UNKNOWN);
    EXPECT_FALSE(pendingBefore);
    EXPECT_TRUE(pendingAfter);
    EXPECT_EQ(objectCheck, check);

    ShutDown(game);
}

class RandoBundlePieceTest : public testing::TestWithParam<int32_t> {};

// The piece list spawns a piece through the bundle it gives the piece, bundle 7 to
// pieces 1 and 9 of the first level, whenever the file's pieces are not shuffled; the
// run holds both pieces' checks here, so each member comes as the check of its piece.
TEST_P(RandoBundlePieceTest, APieceOfASharedBundleComesAsItsOwnCheck) {
    const int32_t piece = GetParam();
    constexpr int32_t kFirstLevelMap = 2;
    qztest::GameLoopHarness game;
    qztest::Seams().gameLevels = true;
    qztest::Seams().kitMaps[kFirstLevelMap] = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    BootRandomized(game);
    game.OnGameThread([] { qztest::RandoStartFile(); });
    ASSERT_TRUE(game.EnterMap(kFirstLevelMap));

    const int32_t check = Rando_GetCheckForPiece(piece);
    bool shuffled = false;
    game.OnGameThread([&] {
        ASSERT_EQ(map_level_of(kFirstLevelMap), 1);
        for (const RandoCheckState& state : Rando_RunState()) {
            shuffled = shuffled || (state.checkId == check && state.shuffled && !state.obtained);
        }
        RandoOptionState plinkets = RandoRecord_GetOption(*Rando_CurrentSlotRecord(), RO_SHUFFLE_PLINKETS);
        plinkets.value = 0;
        RandoRecord_SetOption(*Rando_CurrentSlotRecord(), RO_SHUFFLE_PLINKETS, plinkets);
        const Vec3f at = { 250.0f, 10.0f, 250.0f };
        fx_piece_spawn(piece, &at);
    });
    ASSERT_TRUE(shuffled) << Rando_GetCheck(check).name << " is not in the seed";
    std::vector<int32_t> checks;
    for (int32_t turn = 0; turn < 30 && checks.empty(); turn++) {
        ASSERT_TRUE(game.RunTurns(1));
        game.OnGameThread([&] {
            for (int32_t slot = 0; slot < actor_array_count(); slot++) {
                const ActorRecord* actor = actor_array_at(slot);
                if (actor->marker != nullptr && Rando_GetCheck(actor->marker->checkId).kind == RIK_PLINKET) {
                    checks.push_back(actor->marker->checkId);
                }
            }
        });
    }
    EXPECT_EQ(checks, std::vector<int32_t> { check }) << "piece " << piece;

    ShutDown(game);
}

INSTANTIATE_TEST_SUITE_P(BundleSeven, RandoBundlePieceTest, testing::Values(1, 9),
                         [](const testing::TestParamInfo<int32_t>& info) {
                             return "Piece" + std::to_string(info.param);
                         });

// The number of live actors standing for check.
int32_t ObjectsOfCheck(int32_t check) {
    int32_t count = 0;
    for (int32_t slot = 0; slot < actor_array_count(); slot++) {
        const ActorRecord* actor = actor_array_at(slot);
        count += actor->marker != nullptr && actor->marker->checkId == check ? 1 : 0;
    }
    return count;
}

TEST(RandoObjectTest, ACustomObjectLeftOnAMapComesBackOnceWhereItStoodWhenTheMapIsEnteredAgain) {
    qztest::GameLoopHarness game;
    qztest::Seams().gameLevels = true;
    const std::optional<qztest::RandoKitRun> run = qztest::RandoKitRunPlan();
    ASSERT_TRUE(run);
    // A second map of the level, its floor at the same place.
    int32_t other = 0;
    for (int32_t map = 1; map < 256 && other == 0; map++) {
        other = map != run->map && map_level_of(map) == map_level_of(run->map) ? map : 0;
    }
    ASSERT_NE(other, 0);
    auto kit = std::make_shared<qztest::WorldKitMap>(qztest::RandoKitRunMap(*run));
    const Vec3i lo = kit->CubeMin();
    const Vec3i hi = kit->CubeMax();
    qztest::Seams().mapBounds = std::make_pair(Vec3i { lo.x * 1000, lo.y * 1000, lo.z * 1000 },
                                               Vec3i { (hi.x + 1) * 1000, (hi.y + 1) * 1000, (hi.z + 1) * 1000 });
    qztest::Seams().firstMap = run->map;
    qztest::Seams().kitMaps[run->map] = kit;
    qztest::Seams().kitMaps[other] = std::make_shared<qztest::WorldKitMap>(qztest::RandoKitRunMap(*run, false));
    BootRandomized(game);
    game.OnGameThread([] { qztest::RandoStartFile(); });
    ASSERT_TRUE(game.EnterMap(run->map));

    int32_t objects = 0;
    game.OnGameThread([&] { objects = ObjectsOfCheck(run->check); });
    ASSERT_EQ(objects, 1) << "the plinket did not come as the check's object";

    ASSERT_TRUE(game.EnterMap(other));
    int32_t saved = 0;
    game.OnGameThread([&] { saved = ObjectBehavior_SavedPositionCount(); });
    EXPECT_EQ(saved, 1);

    ASSERT_TRUE(game.EnterMap(run->map));
    Vec3f at = {};
    game.OnGameThread([&] {
        objects = ObjectsOfCheck(run->check);
        saved = ObjectBehavior_SavedPositionCount();
        if (const ActorRecord* object = Rando_FindActorForCheck(run->check)) {
            at = object->position;
        }
    });
    EXPECT_EQ(objects, 1);
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(at.x, static_cast<float>(run->at.x));
    EXPECT_EQ(at.y, static_cast<float>(run->at.y));
    EXPECT_EQ(at.z, static_cast<float>(run->at.z));

    ShutDown(game);
}

constexpr int32_t kMansionMap = 27;
constexpr int32_t kMansionLevel = 10;

bool IsWimbitItem(int32_t item) {
    return item >= RI_WIMBIT_BLUE && item <= RI_WIMBIT_YELLOW;
}

// The run entry of check, or null.
RandoCheckState* EntryOf(int32_t check) {
    for (RandoCheckState& state : Rando_RunState()) {
        if (state.checkId == check) {
            return &state;
        }
    }
    return nullptr;
}

// Stores a run entry in the slot record as the file keeps it.
void Store(const RandoCheckState& state) {
    RandoRecord_SetCheck(*Rando_CurrentSlotRecord(), state.checkId, state);
}

bool Obtained(int32_t check) {
    return RandoRecord_GetCheck(*Rando_CurrentSlotRecord(), check).obtained;
}

// World 10's wimbit reward does not wait for the reward marker, which hands out only
// the rewards of worlds 1 to 9: with four of the world's five wimbit items in hand, the
// fifth, lying at a plinket check of world 10, is taken there; the reward's item comes
// at once and is collected where it lands.
TEST(RandoObjectTest, TheFifthWimbitOfWorldTenTakenInWorldTenBringsItsRewardWhichIsCollected) {
    qztest::GameLoopHarness game;
    qztest::Seams().gameLevels = true;
    auto mansion = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    mansion->Node(qztest::KitEntryPoint(qztest::kRandoKitEntrance, { 0, 0, 0 }, 0));
    qztest::Seams().kitMaps[kMansionMap] = mansion;
    BootRandomized(game);
    game.OnGameThread([] { qztest::RandoStartFile(); });
    ASSERT_TRUE(game.EnterMap(kMansionMap));

    const int32_t reward = Rando_GetWimbitPieceCheck(kMansionLevel);
    int32_t fifthAt = RC_UNKNOWN;
    ActorRecord* fifth = nullptr;
    bool rewardInRun = false;
    game.OnGameThread([&] {
        ASSERT_EQ(map_level_of(kMansionMap), kMansionLevel);
        rewardInRun = EntryOf(reward) != nullptr && EntryOf(reward)->shuffled && !Obtained(reward);
        // Four of world 10's wimbit items obtained; the fifth moves onto a plinket check of
        // world 10, which the game spawns before the player.
        std::vector<RandoCheckState*> wimbits;
        RandoCheckState* plinket = nullptr;
        for (RandoCheckState& state : Rando_RunState()) {
            const RandoCheck& row = Rando_GetCheck(state.checkId);
            if (IsWimbitItem(state.itemId) && Rando_GetCheck(state.sourceCheckId).level == kMansionLevel) {
                wimbits.push_back(&state);
            } else if (plinket == nullptr && state.shuffled && state.checkId != reward && row.kind == RIK_PLINKET &&
                       row.level == kMansionLevel) {
                plinket = &state;
            }
        }
        ASSERT_EQ(wimbits.size(), 5u);
        ASSERT_NE(plinket, nullptr);
        for (size_t k = 0; k + 1 < wimbits.size(); k++) {
            wimbits[k]->obtained = true;
            Store(*wimbits[k]);
        }
        std::swap(plinket->itemId, wimbits.back()->itemId);
        std::swap(plinket->sourceCheckId, wimbits.back()->sourceCheckId);
        std::swap(plinket->sourceSubId, wimbits.back()->sourceSubId);
        Store(*plinket);
        Store(*wimbits.back());
        fifthAt = plinket->checkId;
        ObjectBehavior_LearnCheckPosition(fifthAt, 0, 0, 150);
        const Vec3i at = { 0, 0, 150 };
        fifth = spawnable_spawn_ex(70, &at, 0, 0);
    });
    ASSERT_TRUE(rewardInRun) << "world 10's reward is not in the seed";
    ASSERT_NE(fifth, nullptr);
    ASSERT_NE(fifth->marker, nullptr);
    ASSERT_EQ(fifth->marker->checkId, fifthAt);

    game.OnGameThread([&] { player_marker_collide(fifth->marker->prop); });
    bool came = false;
    bool collected = false;
    for (int32_t turn = 0; turn < 300 && !collected; turn++) {
        ASSERT_TRUE(game.RunTurns(1));
        game.OnGameThread([&] {
            came = came || ObjectsOfCheck(reward) > 0;
            collected = Obtained(reward);
        });
    }
    EXPECT_TRUE(Obtained(fifthAt));
    EXPECT_TRUE(came) << "the reward's item never came";
    EXPECT_TRUE(collected) << "the reward's item was not collected";

    ShutDown(game);
}

} // namespace

}  // namespace rando_object_test
