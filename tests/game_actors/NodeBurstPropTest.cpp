// The node-burst prop: its draw keeps where nodes 5-9 were drawn once it has been
// updated, and its update keeps it a mesh-collided, not collidable prop that falls
// back to state 1 at the end of the animations of states 2 and 3.
#include "ActorFixture.h"

#include "core2/actor/actor_ops.h"
#include "core2/anim/animctrl.h"
#include "core2/ch/sharedkinds.h"
#include "core2/actor/markers.h"
#include "core2/model/modelrender.h"
#include "core2/ch/shared_actors.h"

#include <gtest/gtest.h>

#include <cstring>

namespace qztest {
namespace node_burst_prop_test {

namespace {

constexpr uint32_t kOwnNodeTable = 0x40;
// Where the kind keeps what its draw saw: kindWordA bit 0 and local words 0-14.
constexpr uint32_t kDrawnFlag = 0x1;

class NodeBurstPropTest : public ActorTest {
  protected:
    ActorRecord* SpawnProp() {
        const Vec3i at = { 0, 0, 0 };
        ActorRecord* actor = actor_new(&at, 0, &gSharedKind300, kOwnNodeTable);
        auto* table = static_cast<ModelNodeTable*>(actor->marker->nodeTable);
        for (int32_t node = 0; node < 10; node++) {
            const Vec3f position = { 100.0f * node, 10.0f * node + 1.0f, -5.0f * node };
            model_node_position_set(table, node, &position);
        }
        return actor;
    }
    static void Draw(ActorRecord* actor) {
        Gfx* gfx = nullptr;
        Mtx* mtx = nullptr;
        Vtx* vtx = nullptr;
        node_burst_prop_draw(actor->marker, &gfx, &mtx, &vtx);
    }
    static Vec3f StoredNode(const ActorRecord* actor, int32_t node) {
        Vec3f at;
        std::memcpy(&at, &actor->local[(node - 5) * 3], sizeof(at));
        return at;
    }
    static void GiveAnimator(ActorRecord* actor, float previous, float phase) {
        actor->animator = anim_controller_new();
        anim_controller_reset(actor->animator);
        anim_controller_phase_set(actor->animator, phase);
        actor->prevAnimPhase = previous;
    }
};

TEST_F(NodeBurstPropTest, NothingIsDrawnBeforeTheFirstUpdate) {
    ActorRecord* actor = SpawnProp();
    Draw(actor);
    EXPECT_FALSE(actor->kindWordA & kDrawnFlag);
    for (int32_t node = 5; node <= 9; node++) {
        const Vec3f at = StoredNode(actor, node);
        EXPECT_EQ(at.x, 0.0f);
        EXPECT_EQ(at.y, 0.0f);
        EXPECT_EQ(at.z, 0.0f);
    }
}

TEST_F(NodeBurstPropTest, TheDrawKeepsNodesFiveToNineAndMarksThePropDrawn) {
    ActorRecord* actor = SpawnProp();
    node_burst_prop_update(actor);
    Draw(actor);
    EXPECT_TRUE(actor->kindWordA & kDrawnFlag);
    for (int32_t node = 5; node <= 9; node++) {
        SCOPED_TRACE(node);
        const Vec3f at = StoredNode(actor, node);
        EXPECT_FLOAT_EQ(at.x, 100.0f * node);
        EXPECT_FLOAT_EQ(at.y, 10.0f * node + 1.0f);
        EXPECT_FLOAT_EQ(at.z, -5.0f * node);
    }
    // Only the first update forgets the drawn flag.
    node_burst_prop_update(actor);
    EXPECT_TRUE(actor->kindWordA & kDrawnFlag);
}

TEST_F(NodeBurstPropTest, TheFirstUpdateForgetsAnEarlierDrawnFlag) {
    ActorRecord* actor = SpawnProp();
    actor->kindWordA = kDrawnFlag | 0x100;
    node_burst_prop_update(actor);
    EXPECT_EQ(actor->kindWordA, 0x100u);
}

TEST_F(NodeBurstPropTest, EveryUpdateKeepsItMeshCollidedAndNotCollidable) {
    ActorRecord* actor = SpawnProp();
    for (int32_t frame = 0; frame < 3; frame++) {
        SCOPED_TRACE(frame);
        actor->marker->slotWord |= MARKER_COLLIDABLE;
        actor->marker->prop->flags &= ~PROP_FLAG_MESH_COLLISION;
        node_burst_prop_update(actor);
        EXPECT_FALSE(actor->marker->slotWord & MARKER_COLLIDABLE);
        EXPECT_TRUE(actor->marker->prop->flags & PROP_FLAG_MESH_COLLISION);
    }
}

struct PhaseCase {
    int32_t state;
    float previous;
    float phase;
    int32_t stateAfter;
};

TEST_F(NodeBurstPropTest, TheBurstStatesFallBackToStateOneAtTheirAnimationsEnd) {
    const PhaseCase cases[] = {
        // Passing the end, by wrapping or by landing on it.
        { 2, 0.98f, 0.02f, 1 },
        { 3, 0.95f, 0.01f, 1 },
        { 2, 0.99f, 0.99995f, 1 },
        // Not yet at the end, or a state without bursts.
        { 2, 0.5f, 0.6f, 2 },
        { 3, 0.2f, 0.56f, 3 },
        { 1, 0.98f, 0.02f, 1 },
        { 4, 0.98f, 0.02f, 4 },
    };
    for (const PhaseCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " from " << c.previous << " to " << c.phase);
        ActorRecord* actor = SpawnProp();
        node_burst_prop_update(actor);
        Draw(actor);
        GiveAnimator(actor, c.previous, c.phase);
        actor_state_set(actor, c.state);
        node_burst_prop_update(actor);
        EXPECT_EQ(actor_state_get(actor), c.stateAfter);
        if (c.stateAfter != c.state) {
            EXPECT_FLOAT_EQ(anim_controller_phase_get(actor->animator), 0.0001f);
            EXPECT_EQ(anim_controller_direction_get(actor->animator), 1);
            EXPECT_FLOAT_EQ(actor->prevAnimPhase, 0.0001f);
        } else {
            EXPECT_FLOAT_EQ(anim_controller_phase_get(actor->animator), c.phase);
        }
        actor_remove(actor->marker);
    }
}

TEST_F(NodeBurstPropTest, ABurstStateWithoutAnimatorStays) {
    ActorRecord* actor = SpawnProp();
    node_burst_prop_update(actor);
    Draw(actor);
    actor_state_set(actor, 3);
    node_burst_prop_update(actor);
    EXPECT_EQ(actor_state_get(actor), 3);
}

} // namespace

}  // namespace node_burst_prop_test
} // namespace qztest
