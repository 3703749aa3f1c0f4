// The operations the actor kinds share: states, turning, phases and spawning.
#include "ActorFixture.h"

#include "core2/actor/actor_ops.h"
#include "core2/ch/spawnqueue.h"
#include "core2/actor/markers.h"
#include "core2/model/modelrender.h"

#include <gtest/gtest.h>

namespace qztest {
namespace actor_ops_test {

namespace {

// Gives the tests below a framework to spawn in; the angle and phase tests use plain TEST because
// they need no actor.
class ActorOpsTest : public ActorTest {};

TEST(ActorAngleTest, IntegerAnglesWrapIntoAWholeTurn) {
    // Negative angles need more than the C++ remainder, which is -1 for both -1 and -361 where 359
    // is expected. A whole turn in either direction gives 0, not 360.
    const std::pair<int32_t, int32_t> cases[] = { { -1, 359 }, { 720, 0 }, { 359, 359 }, { 360, 0 },
                                                  { -360, 0 }, { -361, 359 }, { 725, 5 }, { 0, 0 } };
    for (const auto& [angle, wrapped] : cases) {
        EXPECT_EQ(actor_angle_wrap(angle), wrapped) << angle;
    }
}

TEST(AnimPhaseTest, CrossingsForwardBackwardAndWrapped) {
    struct Case {
        float phase, previous;
        bool forward;
        float x;
        bool crossed;
    };
    // The start of a step counts as crossed and its end does not, in both directions: 0.2 to 0.5
    // crosses 0.2 but not 0.5. The next step, starting at 0.5, then reports that point, so it is
    // counted once. A forward step from 0.9 to 0.1 runs through the wrap and covers 0.95 and 0.05
    // but not 0.5. A step that does not move crosses nothing, not even its own phase.
    const Case cases[] = {
        { 0.1f, 0.9f, true, 0.95f, true }, { 0.1f, 0.9f, true, 0.05f, true }, { 0.1f, 0.9f, true, 0.5f, false },
        { 0.5f, 0.2f, true, 0.2f, true },  { 0.5f, 0.2f, true, 0.5f, false }, { 0.3f, 0.3f, true, 0.3f, false },
        { 0.2f, 0.5f, false, 0.5f, true }, { 0.2f, 0.5f, false, 0.2f, false }, { 0.9f, 0.1f, false, 0.05f, true },
        { 0.9f, 0.1f, false, 0.5f, false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(anim_phase_crossed(c.phase, c.previous, c.forward, c.x), c.crossed)
            << c.previous << " -> " << c.phase << (c.forward ? " forward" : " backward") << " past " << c.x;
    }
}

TEST_F(ActorOpsTest, TargetYawWraps) {
    ActorRecord* actor = Spawn(1);
    actor_target_yaw_set(actor, -1);
    EXPECT_FLOAT_EQ(actor->targetYaw, 359.0f);
    actor_target_yaw_set(actor, 720);
    EXPECT_FLOAT_EQ(actor->targetYaw, 0.0f);
    actor_target_pitch_set(actor, -90);
    EXPECT_FLOAT_EQ(actor->targetPitch, 270.0f);
}

TEST_F(ActorOpsTest, TurningTakesTheShortWayInSteps) {
    ActorRecord* actor = Spawn(1);
    // The short way from 350 to 10 is 20 degrees forward through the wrap, so steps of 5 give 355,
    // 0 and 5, and the fourth lands on the target.
    actor->yaw = 350.0f;
    actor->targetYaw = 10.0f;
    std::vector<float> yaws;
    for (int i = 0; i < 3; i++) {
        actor_yaw_approach(actor, 5.0f);
        yaws.push_back(actor->yaw);
    }
    EXPECT_EQ(yaws, (std::vector<float> { 355.0f, 0.0f, 5.0f }));
    EXPECT_FALSE(actor_yaw_at_target(actor));
    // The yaw is 5 here and is compared with the angle 0; the tolerance is inclusive, so 5 accepts
    // it and 4 does not.
    EXPECT_TRUE(actor_yaw_near(actor, 5, 0.0f));
    EXPECT_FALSE(actor_yaw_near(actor, 4, 0.0f));
    actor_yaw_approach(actor, 5.0f);
    EXPECT_FLOAT_EQ(actor->yaw, 10.0f);
    EXPECT_TRUE(actor_yaw_at_target(actor));
}

TEST_F(ActorOpsTest, TurnSpeedClassDividesTheTurn) {
    ActorRecord* actor = Spawn(1);
    // Replaces the two-bit turn class with 1 and keeps the other state bits. The step is then a
    // twentieth of the remaining turn: 100 / 20 = 5, and the short way to 300 is -60, which gives
    // -3 and wraps to 357. Both are well under the limit of 50.
    actor->stateWord = (actor->stateWord & ~(3u << ACTOR_TURN_CLASS_SHIFT)) | (1u << ACTOR_TURN_CLASS_SHIFT);
    EXPECT_FLOAT_EQ(actor_angle_approach(actor, 0.0f, 100.0f, 50.0f), 5.0f);
    EXPECT_FLOAT_EQ(actor_angle_approach(actor, 0.0f, 300.0f, 50.0f), 357.0f);
}

TEST_F(ActorOpsTest, APathFollowerFacesAWideTurnAtOnceUnlessOfMarkerKind18) {
    ActorRecord* follower = Spawn(1);
    marker_on_path_set(follower->marker);
    // A turn of 60 is taken in one go despite the step of 5, while a turn of 40 is still limited
    // to it, so the width of the turn decides.
    EXPECT_FLOAT_EQ(actor_angle_approach(follower, 0.0f, 60.0f, 5.0f), 60.0f);
    EXPECT_FLOAT_EQ(actor_angle_approach(follower, 0.0f, 40.0f, 5.0f), 5.0f);

    // Kind uses the actor id as the marker kind too, so this marker is of kind 18 and keeps to the
    // step even for the wide turn.
    ActorRecord* kind18 = Spawn(18);
    marker_on_path_set(kind18->marker);
    EXPECT_FLOAT_EQ(actor_angle_approach(kind18, 0.0f, 60.0f, 5.0f), 5.0f);
}

TEST_F(ActorOpsTest, StateSetWithoutATableChangesOnlyTheStateBits) {
    ActorRecord* actor = Spawn(1);
    const uint32_t before = actor->stateWord;
    // 0x45 has a bit above the state field. It is masked off, leaving state 5, and must not leak
    // into the rest of the word. The result is false because the actor has no animation table;
    // once one is set, the same call returns true.
    EXPECT_FALSE(actor_state_set(actor, 0x45));
    EXPECT_EQ(actor_state_get(actor), 5);
    EXPECT_EQ(actor->stateWord & ~ACTOR_STATE_MASK, before & ~ACTOR_STATE_MASK);

    // The actor keeps only a pointer to the table, and state 1 is the last entry it has.
    static const ActorStateAnim kAnims[] = { { 0, 0.0f }, { 0, 0.0f } };
    actor->stateAnims = kAnims;
    EXPECT_TRUE(actor_state_set(actor, 1));
    EXPECT_EQ(actor_state_get(actor), 1);
}

TEST_F(ActorOpsTest, SmallOperations) {
    ActorRecord* actor = Spawn(1);
    actor->speed = 3.0f;
    actor_velocity_decay(actor, 2.0f);
    EXPECT_FLOAT_EQ(actor->speed, 1.0f);
    // Taking 2 from the remaining 1 stops at 0 and does not turn the speed negative.
    actor_velocity_decay(actor, 2.0f);
    EXPECT_FLOAT_EQ(actor->speed, 0.0f);

    // Returns the flag's former value and sets it, so only the first call gives false.
    EXPECT_FALSE(actor_once_flag_take(actor));
    EXPECT_TRUE(actor_once_flag_take(actor));

    // Fills the top 11 bits beforehand, so that the last check can see actor_scale_set clear them.
    actor->marker->kindWord |= 0xFFE00000u;
    actor_scale_set(actor, 2.5f);
    EXPECT_FLOAT_EQ(actor->scale, 2.5f);
    EXPECT_EQ(actor->marker->kindWord & 0xFFE00000u, 0u);
}

TEST_F(ActorOpsTest, SpawningByIdGoesThroughTheRegisteredKinds) {
    Kind(12);
    // The fractions are cut off toward zero: 1.9 becomes 1 and -2.9 becomes -2, where rounding
    // down would give -3.
    const Vec3f at = { 1.9f, -2.9f, 3.0f };
    ActorRecord* spawned = actor_spawn_at(12, &at, 90);
    ASSERT_NE(spawned, nullptr);
    EXPECT_FLOAT_EQ(spawned->position.x, 1.0f);
    EXPECT_FLOAT_EQ(spawned->position.y, -2.0f);
    EXPECT_FLOAT_EQ(spawned->yaw, 90.0f);
    // Id 13 was never passed to Kind, so the spawnable list has no entry for it and the result is
    // null.
    EXPECT_EQ(actor_spawn_at(13, &at, 0), nullptr);

    ActorRecord* original = actor_array_at(0);
    ActorMarker* originalMarker = original->marker;
    // Takes the address of the caller's pointer so that it can be updated if spawning the copy
    // moves the records. The marker serves as the stable handle to check it against.
    ActorRecord* copy = actor_respawn_in_place(12, &original);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(original, marker_get_actor(originalMarker));
    EXPECT_FLOAT_EQ(copy->position.y, -2.0f);
}

TEST_F(ActorOpsTest, NodePositionsComeFromTheMarkersOwnOrTheSharedTable) {
    ActorRecord* own = Spawn(1, { 0, 0, 0 }, ACTOR_SPAWN_OWN_NODES);
    ActorRecord* shared = Spawn(2, { 0, 0, 0 }, ACTOR_SPAWN_SHARED_NODES);
    ActorRecord* none = Spawn(3);
    const Vec3f ownAt = { 1.0f, 2.0f, 3.0f };
    const Vec3f sharedAt = { -4.0f, 5.0f, 6.0f };
    model_node_position_set(static_cast<ModelNodeTable*>(own->marker->nodeTable), 32, &ownAt);
    model_node_position_set(actor_shared_node_table_get(), 7, &sharedAt);

    Vec3f at;
    actor_node_position(own, 32, &at);
    EXPECT_FLOAT_EQ(at.z, 3.0f);
    actor_node_position(shared, 7, &at);
    EXPECT_FLOAT_EQ(at.x, -4.0f);
    // The vector still holds -4 from the shared lookup, so reading 0 shows that an actor without a
    // table gets zeros written and not the old value left in place.
    actor_node_position(none, 7, &at);
    EXPECT_FLOAT_EQ(at.x, 0.0f);
}

TEST_F(ActorOpsTest, AShockBundleIsQueuedOnlyForKind2AndAShockedActor) {
    ActorRecord* plain = Spawn(1);
    ActorRecord* shocked = Spawn(2);
    // Bit 4 marks the actor as shocked. The first two calls each meet just one of the two
    // conditions, so the queue stays empty until the third.
    shocked->flagWord |= 1u << 4;
    actor_shock_effect_spawn(plain, 2);
    actor_shock_effect_spawn(shocked, 1);
    EXPECT_EQ(spawnqueue_count(), 0);
    actor_shock_effect_spawn(shocked, 2);
    EXPECT_EQ(spawnqueue_count(), 1);
}

TEST_F(ActorOpsTest, TheHintMoleStaysWhileMovesAreLeftToLearn) {
    ActorRecord* mole = Spawn(1);
    // The first call sets the once flag. The second finds it set and could remove the actor, but
    // with moves left to learn it stays and no destroy event is sent.
    actor_hint_mole_callback(mole);
    EXPECT_TRUE(mole->miscWord & ACTOR_MISC_ONCE);
    actor_hint_mole_callback(mole);
    EXPECT_EQ(actor_array_count(), 1);
    EXPECT_TRUE(sDestroys.empty());
}

TEST_F(ActorOpsTest, SettingAPathStartsTheActorOnItAtItsOwnPlace) {
    ActorRecord* actor = Spawn(1);
    // A nonzero progress shows that setting a path restarts it from 0.
    actor->pathProgress = 0.7f;
    actor_path_set(actor, 4);
    EXPECT_FLOAT_EQ(actor->pathProgress, 0.0f);
    EXPECT_EQ((actor->idWord >> ACTOR_PATH_SHIFT) & ACTOR_PATH_MASK, 4u);
    EXPECT_TRUE(actor->idWord & ACTOR_PATH_STARTED);
    EXPECT_TRUE(actor->marker->slotWord & MARKER_ON_PATH);
    EXPECT_EQ((actor->stateWord >> ACTOR_TURN_CLASS_SHIFT) & ACTOR_TURN_CLASS_MASK, 0u);

    // A map without the node leaves the actor's words alone.
    actor->local[3] = 0x1234;
    EXPECT_FALSE(actor_path_attach(actor, 77));
    EXPECT_EQ(actor->local[3], 0x1234u);

    ActorRecord* hidden = Spawn(2);
    actor_path_start_hidden(hidden);
    EXPECT_FALSE(hidden->marker->slotWord & MARKER_COLLIDABLE);
    EXPECT_TRUE(hidden->marker->slotWord & MARKER_ZONE_TRACKED);
}

// Without a map model no point lies in a collision region: an actor without a
// region index keeps none and passes, one with an index is held.
TEST_F(ActorOpsTest, TheMapModelRegionHoldsOnlyActorsThatHaveOne) {
    ActorRecord* free = Spawn(1);
    const Vec3f ahead = { 10.0f, 0.0f, 0.0f };
    EXPECT_TRUE(actor_volume_update(free, &ahead));
    EXPECT_EQ((free->stateWord >> ACTOR_VOLUME2_SHIFT) & ACTOR_VOLUME2_MASK, 0u);
    EXPECT_TRUE(actor_move_allowed_at_yaw_vol(free, 90.0f, 100.0f));

    ActorRecord* held = Spawn(2);
    // Region index 0 stands for none, so any nonzero index will do here. The point ahead lies in
    // no region, which differs from the index held, and both the update and the move are refused.
    held->stateWord |= 3u << ACTOR_VOLUME2_SHIFT;
    EXPECT_FALSE(actor_volume_update(held, &ahead));
    EXPECT_FALSE(actor_move_allowed_at_yaw_vol(held, 90.0f, 100.0f));
}

} // namespace

}  // namespace actor_ops_test
} // namespace qztest
