// Small kinds: the look of the Plinket 46 objects on their first update, the small
// item's size, the prop that waits for the map flag, and the kinds' descriptors.
#include "ActorFixture.h"

#include "core2/actor/actor_draw.h"
#include "core2/ch/sharedkinds.h"
#include "core2/map/mapspecificflags.h"
#include "core2/actor/markers.h"
#include "core2/hud/plinketscore.h"
#include "core2/ch/shared_actors.h"
#include "core2/anim/skelanim.h"
#include "core2/level/world_actors.h"

#include <gtest/gtest.h>

namespace qztest {
namespace small_kinds_test {

namespace {

constexpr uint16_t kPropFlagCollected = 0x1000;

constexpr uint32_t kSkeletalPlayer = 0x800;

class SmallKindsTest : public ActorTest {
  protected:
    ActorRecord* SpawnFlagProp(uint32_t flags = kSkeletalPlayer) {
        const Vec3i at = { 10, 20, 30 };
        return actor_new(&at, 90, &gFlag8Prop, flags);
    }
    static SkeletalAnimPlayer* Skeletal(ActorRecord* actor) {
        return static_cast<SkeletalAnimPlayer*>(actor->skeletal);
    }
};

TEST_F(SmallKindsTest, ThePieceObjectsShowTheCollectedLookOnceThePieceIsTaken) {
    puzzlepiece_set(46, 1);
    ActorRecord* actor = Spawn(826);
    actor->marker->slotWord |= MARKER_COLLIDABLE;
    actor->animWord = 0xFFFF;
    piece46_marker_update(actor);
    EXPECT_EQ(actor->animWord, 0xFC00u);
    EXPECT_FALSE(actor->marker->slotWord & MARKER_COLLIDABLE);
    EXPECT_TRUE(actor->marker->prop->flags & kPropFlagCollected);
    // Only the first update sets the look.
    actor->animWord = 0xFFFF;
    piece46_marker_update(actor);
    EXPECT_EQ(actor->animWord, 0xFFFFu);
}

TEST_F(SmallKindsTest, ThePieceObjectsShowThePlainLookWhileThePieceIsMissing) {
    ActorRecord* actor = Spawn(827);
    actor->marker->prop->flags |= kPropFlagCollected;
    actor->marker->slotWord |= MARKER_COLLIDABLE;
    actor->animWord = 0xFFFE;
    piece46_marker_update(actor);
    EXPECT_EQ(actor->animWord, 0xFC01u);
    EXPECT_FALSE(actor->marker->slotWord & MARKER_COLLIDABLE);
    EXPECT_FALSE(actor->marker->prop->flags & kPropFlagCollected);
}

TEST_F(SmallKindsTest, TheSmallItemKeepsThreeSeventhsOfItsSize) {
    ActorRecord* actor = Spawn(81);
    actor->scale = 1.0f;
    small_item_update(actor);
    EXPECT_FLOAT_EQ(actor->scale, 0.42857143f);
}

TEST_F(SmallKindsTest, TheFlagPropTakesItsPlaceAndIdlesOnItsFirstUpdate) {
    ActorRecord* actor = SpawnFlagProp();
    ASSERT_NE(Skeletal(actor), nullptr);
    flag8_prop_update(actor);
    EXPECT_FLOAT_EQ(actor->position.x, -5100.0f);
    EXPECT_FLOAT_EQ(actor->position.y, -2600.0f);
    EXPECT_FLOAT_EQ(actor->position.z, 1460.0f);
    EXPECT_FLOAT_EQ(actor->yaw, 0.0f);
    EXPECT_TRUE(actor->marker->prop->flags & PROP_FLAG_MESH_COLLISION);
    EXPECT_EQ(skel_anim_id_get(Skeletal(actor)), 321);
    EXPECT_FLOAT_EQ(Skeletal(actor)->duration, 5.5f);
    EXPECT_EQ(Skeletal(actor)->blendTime, 0.0f);
    EXPECT_EQ(actor_state_get(actor), 1);
    EXPECT_EQ(actor_find_by_id(457), actor);
}

struct KnownPiece {
    const char* name;
    void (*mark)(int32_t piece);
};

const KnownPiece kKnownPieces[] = {
    { "collected", [](int32_t piece) { puzzlepiece_set(piece, 1); } },
    { "seen this visit", [](int32_t piece) { puzzlepiece_visit_set(piece, 1); } },
};

TEST_F(SmallKindsTest, TheFlagPropLeavesOnceItsPieceIsKnown) {
    for (const KnownPiece& known : kKnownPieces) {
        SCOPED_TRACE(known.name);
        puzzlepiece_clear_all();
        known.mark(83);
        flag8_prop_update(SpawnFlagProp());
        EXPECT_EQ(actor_find_by_id(457), nullptr);
    }
}

TEST_F(SmallKindsTest, TheFlagPropStaysWhileOtherPiecesAreKnown) {
    puzzlepiece_set(82, 1);
    puzzlepiece_visit_set(84, 1);
    ActorRecord* actor = SpawnFlagProp();
    flag8_prop_update(actor);
    EXPECT_EQ(actor_find_by_id(457), actor);
}

TEST_F(SmallKindsTest, TheFlagPropOpensOnceTheMapFlagIsSet) {
    ActorRecord* actor = SpawnFlagProp();
    flag8_prop_update(actor);
    flags_map_set(7, 1);
    flags_map_set(9, 1);
    flag8_prop_update(actor);
    EXPECT_EQ(actor_state_get(actor), 1);
    EXPECT_EQ(skel_anim_id_get(Skeletal(actor)), 321);

    flags_map_set(8, 1);
    flag8_prop_update(actor);
    EXPECT_EQ(actor_state_get(actor), 2);
    EXPECT_EQ(skel_anim_id_get(Skeletal(actor)), 322);
    EXPECT_FLOAT_EQ(Skeletal(actor)->duration, 8.0f);
    EXPECT_EQ(Skeletal(actor)->mode, SKEL_ANIM_ONCE);

    // Opened once: later frames leave the animation running.
    skel_anim_time_set(Skeletal(actor), 0.5f);
    flag8_prop_update(actor);
    EXPECT_FLOAT_EQ(skel_anim_time_get(Skeletal(actor)), 0.5f);
}

TEST_F(SmallKindsTest, TheMapFlagSetBeforeTheFirstUpdateOpensThePropOnlyOnTheNext) {
    flags_map_set(8, 1);
    ActorRecord* actor = SpawnFlagProp();
    flag8_prop_update(actor);
    EXPECT_EQ(actor_state_get(actor), 1);
    flag8_prop_update(actor);
    EXPECT_EQ(actor_state_get(actor), 2);
}

TEST_F(SmallKindsTest, AFlagPropWithoutSkeletalPlayerStillTakesItsPlaceAndStates) {
    ActorRecord* actor = SpawnFlagProp(0);
    ASSERT_EQ(actor->skeletal, nullptr);
    flag8_prop_update(actor);
    EXPECT_FLOAT_EQ(actor->position.x, -5100.0f);
    EXPECT_EQ(actor_state_get(actor), 1);
    flags_map_set(8, 1);
    flag8_prop_update(actor);
    EXPECT_EQ(actor_state_get(actor), 2);
}

struct DescriptorCase {
    const ActorDescriptor* descriptor;
    int16_t markerKind;
    int16_t actorId;
    int16_t modelId;
    ActorUpdateFn update;
    ActorUpdateFn pathUpdate;
    MarkerDrawFn draw;
    uint16_t updateRadius;
    float shadowSize;
};

TEST_F(SmallKindsTest, TheSmallKindsDescribeTheirModelsAndHandlers) {
    const DescriptorCase cases[] = {
        { &gPiece46Marker826, 520, 826, 1151, piece46_marker_update, actor_path_step, piece46_marker_draw, 2500, 1.2f },
        { &gPiece46Marker827, 521, 827, 1152, piece46_marker_update, actor_path_step, piece46_marker_draw, 2500, 1.2f },
        { &gPiece46Marker828, 522, 828, 1153, piece46_marker_update, actor_path_step, piece46_marker_draw, 2500, 1.2f },
        { &gFlag8Prop, 49, 457, 1053, flag8_prop_update, nullptr, actor_draw, 0, 0.0f },
        { &gSharedKind300, 184, 300, 904, node_burst_prop_update, actor_path_step, node_burst_prop_draw, 0, 0.0f },
        { &gSharedKind81, 95, 81, 1750, small_item_update, actor_path_step, actor_sprite_draw_alt, 0, 0.0f },
    };
    for (const DescriptorCase& c : cases) {
        SCOPED_TRACE(c.actorId);
        const ActorDescriptor& d = *c.descriptor;
        EXPECT_EQ(d.markerKind, c.markerKind);
        EXPECT_EQ(d.actorId, c.actorId);
        EXPECT_EQ(d.modelId, c.modelId);
        EXPECT_EQ(d.initialState, 0);
        EXPECT_EQ(d.stateAnims, nullptr);
        EXPECT_EQ(d.update, c.update);
        EXPECT_EQ(d.pathUpdate, c.pathUpdate);
        EXPECT_EQ(d.draw, c.draw);
        EXPECT_EQ(d.updateRadius, c.updateRadius);
        EXPECT_EQ(d.drawScale, 0);
        EXPECT_FLOAT_EQ(d.carryFollow, c.shadowSize);
        EXPECT_EQ(d.removeFlag, 0);
    }
}

} // namespace

}  // namespace small_kinds_test
} // namespace qztest
