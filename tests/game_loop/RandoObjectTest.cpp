// Randomized collectibles in the running game: with a randomized file loaded, a plinket
// the game spawns at a shuffled check's place, or through a scripted piece spawn, comes
// as the check's object, and the player touching it collects the check.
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

} // namespace
