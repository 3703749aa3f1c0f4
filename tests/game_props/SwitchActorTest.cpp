/*
 * Checks how the switch actor chooses a variant for a map, moves that variant's meshes and reacts
 * to its events. The fixture sets up the delayed calls and the environment object list on top of
 * the game state, and takes them down in reverse. Tests add movers to that list, call the actor's
 * functions directly, then read the movers, the global flags, the recorded flag events and whether
 * a delayed call is waiting.
 */
#include "core2/ch/switchactor.h"
#include "core2/state/delaycall.h"
#include "core2/world/envobj.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "support/GameStateFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace switch_actor_test {

namespace {

class SwitchActorTest : public qztest::GameStateTest {
  protected:
    void SetUp() override {
        GameStateTest::SetUp();
        delaycall_init();
        envobj_init();
    }
    void TearDown() override {
        envobj_free_all();
        delaycall_free();
        GameStateTest::TearDown();
    }

    // A mover of the map's environment list for the mesh.
    static EnvMover* Mover(int32_t meshId) {
        VarArray* list = envobj_list_get();
        // The push takes the address of the list pointer and may change it. Only this local copy
        // would follow, leaving the environment's own pointer behind, hence the check below.
        auto* object = static_cast<EnvObject*>(vararray_push(&list));
        EXPECT_EQ(list, envobj_list_get()); // pushed within the list's room
        // Clears the pushed entry first, so that fields not set here are zero.
        std::memset(object, 0, sizeof(*object));
        object->meshId = static_cast<int16_t>(meshId);
        object->kind = 2;
        return envobj_find_mover(meshId);
    }
};

TEST(SwitchActorVariant, MapsGiveVariants) {
    struct Case {
        int32_t map;
        int32_t variant;
    };
    // Maps 90 to 92 share variant 3, and 15 is the answer for maps 1 and 142, which have no
    // geometry to move.
    for (const Case& c : { Case { 10, 5 }, Case { 16, 1 }, Case { 17, 4 }, Case { 19, 2 }, Case { 58, 0 },
                           Case { 90, 3 }, Case { 91, 3 }, Case { 92, 3 }, Case { 1, 15 }, Case { 142, 15 } }) {
        EXPECT_EQ(switchactor_variant_for_map(c.map), c.variant) << c.map;
    }
    EXPECT_EQ(gSwitchActorDescriptor.markerKind, 481);
    EXPECT_EQ(gSwitchActorDescriptor.actorId, 886);
    EXPECT_EQ(gSwitchActorDescriptor.modelId, 0);
    EXPECT_EQ(gSwitchActorDescriptor.initialState, 1);
    EXPECT_EQ(gSwitchActorDescriptor.update, switchactor_update);
}

TEST_F(SwitchActorTest, OnMap91NoGeometryMoves) {
    EnvMover* mover = Mover(400);
    ASSERT_NE(mover, nullptr);
    switchactor_hide_geometry(3, 91);
    // Map 91 has variant 3 like map 90, yet its mover must stay idle. It is checked first, because
    // the call for map 90 sets the same mover going.
    EXPECT_EQ(mover->mode, ENV_MOVER_IDLE);
    switchactor_hide_geometry(3, 90);
    EXPECT_EQ(mover->mode, ENV_MOVER_LINEAR);
    EXPECT_FLOAT_EQ(mover->endPosition.z, -1000.0f);
    EXPECT_EQ(mover->endState, 1);
}

// Each call is read back from a different mesh. Variant 0 slides its mesh to a new position, while
// variants 2 and 5 change only a height.
TEST_F(SwitchActorTest, VariantsMoveOrSinkTheirMeshes) {
    EnvMover* m400 = Mover(400);
    EnvMover* m401 = Mover(401);
    EnvMover* m487 = Mover(487);
    switchactor_hide_geometry(0, 58);
    EXPECT_EQ(m400->mode, ENV_MOVER_LINEAR);
    EXPECT_FLOAT_EQ(m400->endPosition.x, -2000.0f);
    switchactor_hide_geometry(2, 19);
    EXPECT_EQ(m487->mode, ENV_MOVER_HEIGHT);
    EXPECT_FLOAT_EQ(m487->tweenEnd, -1000.0f);
    switchactor_hide_geometry(5, 10);
    EXPECT_FLOAT_EQ(m401->tweenEnd, -1000.0f);
    // Variants without geometry, and a map without the mesh, change nothing.
    switchactor_hide_geometry(15, 1);
    // Frees the objects, so the mover pointers above must not be used after this. The last call
    // only has to return when its mesh is not found.
    envobj_free_all();
    envobj_init();
    switchactor_hide_geometry(1, 16);
}

TEST_F(SwitchActorTest, ASecondEncounterSchedulesADialogAndSetsNoFlag) {
    switchactor_event_run(nullptr, 1, 2);
    EXPECT_TRUE(flags_global_get(8));
    const std::vector<qztest::FlagEventCopy> first = { { FLAG_KIND_GLOBAL, 8, 1, 1 } };
    EXPECT_EQ(sFlagEvents, first);
    EXPECT_FALSE(delaycall_queue_empty());
    // Empties the queue and the recorded events, so whatever shows up next comes from the second
    // call. Global flag 8 stays set, and that is what makes it a second encounter.
    delaycall_clear();
    sFlagEvents.clear();
    switchactor_event_run(nullptr, 1, 2);
    EXPECT_FALSE(delaycall_queue_empty());
    EXPECT_TRUE(sFlagEvents.empty());
}

TEST_F(SwitchActorTest, StateTwoWaitsWhileGlobalFlagThreeIsSet) {
    flags_global_set(3, 1);
    // Asked twice: waiting must not use itself up, and flag 4 stays clear meanwhile.
    EXPECT_FALSE(switchactor_exit_step(nullptr));
    EXPECT_FALSE(switchactor_exit_step(nullptr));
    EXPECT_FALSE(flags_global_get(4));
    flags_global_set(3, 0);
    EXPECT_TRUE(switchactor_exit_step(nullptr));
    EXPECT_TRUE(flags_global_get(4));
    EXPECT_TRUE(flags_global_get(33));
    EXPECT_FALSE(delaycall_queue_empty()); // the map change in 2 seconds
}

TEST_F(SwitchActorTest, EventTwoGivesThePlayerBackAndHoldsTheActor) {
    switchactor_event_run(nullptr, 2, 0);
    // The same flag 3 that makes switchactor_exit_step wait until it is cleared.
    EXPECT_TRUE(flags_global_get(3));
}

} // namespace

}  // namespace switch_actor_test
