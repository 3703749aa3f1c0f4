// The carried level items: the arc of a throw, the landing and the collection with the
// flags each sets, and the items that leave at once.
#include "SharedActorWorld.h"

#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/ch/levelcollectible.h"
#include "core2/ch/sharedkinds.h"
#include "core2/ch/spawnqueue.h"
#include "core2/ch/shared_actors.h"
#include "core2/state/gamestate.h"
#include "core2/level/levelspecificflags.h"
#include "core2/map/mapspecificflags.h"
#include "core2/hud/plinketscore.h"
#include "core2/level/world_actors.h"
#include "port/Enhancements/GameServices.h"
#include "port/Enhancements/Retention/WormSync.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace level_item_test {

namespace {

// Whether the co-op team syncs items and flags (a lone player by default).
bool sTeamSyncs = false;

} // namespace

extern "C" bool __wrap_Kelsto_IsSyncingItemsAndFlags(void) {
    return sTeamSyncs;
}

namespace {

class LevelItemTest : public playertest::SharedActorWorld {
  protected:
    // An item after its first update, resting and collectable.
    static ActorRecord* Resting(const ActorDescriptor* kind) {
        ActorRecord* item = Make(kind, { 100.0f, 500.0f, 100.0f });
        levelcollectible_update(item);
        return item;
    }
    static bool Gone(int32_t actorId) {
        ActorRecord* actor = actor_find_by_id(actorId);
        return actor == nullptr || actor_removal_pending(actor);
    }
};

TEST_F(LevelItemTest, AThrowLandsExactlyOnItsTarget) {
    ActorRecord* item = Resting(&gSharedKind42);
    const Vec3f from = { 100.0f, 500.0f, 100.0f };
    const Vec3f target = { 400.0f, 200.0f, -50.0f };
    levelcollectible_arc_start(item, &from, &target);
    actor_state_set(item, LEVEL_ITEM_THROWN);
    int32_t steps = 0;
    float lowest = from.y;
    while (actor_state_get(item) == LEVEL_ITEM_THROWN && steps < 100) {
        levelcollectible_update(item);
        lowest = std::min(lowest, item->position.y);
        steps++;
    }
    EXPECT_EQ(actor_state_get(item), LEVEL_ITEM_RESTING);
    // Up by 23, 18, ... then down by 5 more each step: the first step under 200 is
    // the 18th (at 149), which lands at 200 instead.
    EXPECT_EQ(steps, 18);
    EXPECT_FLOAT_EQ(item->position.y, 200.0f);
    EXPECT_NEAR(item->position.x, 400.0f, 1e-3f);
    EXPECT_NEAR(item->position.z, -50.0f, 1e-3f);
    EXPECT_GE(lowest, 200.0f);
}

TEST_F(LevelItemTest, APieceItemLandingFromTheOwnThrowSetsItsFlag) {
    ActorRecord* item = Resting(&gLevel9Kind495);
    const Vec3f from = item->position;
    const Vec3f target = { 100.0f, 400.0f, 300.0f };
    levelcollectible_arc_start(item, &from, &target);
    actor_state_set(item, LEVEL_ITEM_THROWN);
    for (int32_t step = 0; step < 100 && actor_state_get(item) == LEVEL_ITEM_THROWN; step++) {
        levelcollectible_update(item);
    }
    EXPECT_TRUE(flags_level_get(18));
    EXPECT_FALSE(flags_level_get(17));
}

TEST_F(LevelItemTest, CollectingAPieceItemSetsItsFlagAndCountsIt) {
    ActorRecord* item = Resting(&gLevel9Kind497);
    ASSERT_EQ(item->marker->collision0, levelcollectible_collect);
    levelcollectible_collect(item->marker, nullptr, 0);
    EXPECT_TRUE(flags_level_get(44));
    EXPECT_EQ(gamestate_item_get(33), 1);
    EXPECT_TRUE(Gone(0x1F1));
}

TEST_F(LevelItemTest, TheFirstKindStaysUncountedWhileMapFlagOneIsSet) {
    ActorRecord* item = Resting(&gSharedKind41);
    flags_map_set(1, 1);
    levelcollectible_collect(item->marker, nullptr, 0);
    EXPECT_FALSE(Gone(0x29));
    EXPECT_EQ(gamestate_item_get(25), 0);
}

TEST_F(LevelItemTest, PieceItemsLeaveOncePiece46IsCollected) {
    puzzlepiece_set(46, 1);
    levelcollectible_update(Make(&gLevel9Kind493));
    EXPECT_TRUE(Gone(0x1ED));
}

TEST_F(LevelItemTest, AnItemCarriedByNobodyLeaves) {
    ActorRecord* item = Resting(&gSharedKind42);
    actor_state_set(item, LEVEL_ITEM_CARRIED);
    levelcollectible_update(item);
    EXPECT_TRUE(Gone(0x2A));
}

TEST_F(LevelItemTest, ARemoteHoldWithoutPuppetClearsItsEntry) {
    const Vec3f offset = { 0.0f, 50.0f, 0.0f };
    levelcollectible_remote_hold(7, 55, &offset, 0.0f);
    EXPECT_GT(spawnqueue_count(), 0);
    spawnqueue_run();
    EXPECT_TRUE(Gone(0x2A));
    // The entry is free again: a release of the same client finds nothing to do.
    levelcollectible_remote_hold(7, 0, &offset, 0.0f);
}

// An item a teammate took where this one spawned leaves at its next update, but only
// while the team syncs.
TEST_F(LevelItemTest, AnItemATeammateTookLeavesWhileTheTeamSyncs) {
    ActorRecord* item = Resting(&gSharedKind41);
    WormSync_OnCollected(11, GameServices_Get()->currentMap(), WormSync_PositionHash(100, 500, 100), false);
    levelcollectible_update(item);
    EXPECT_FALSE(Gone(gSharedKind41.actorId)) << "a lone player keeps it";
    sTeamSyncs = true;
    levelcollectible_update(item);
    EXPECT_TRUE(Gone(gSharedKind41.actorId));
    sTeamSyncs = false;
    WormSync_LoadFromTeamState({});
}

} // namespace

}  // namespace level_item_test
