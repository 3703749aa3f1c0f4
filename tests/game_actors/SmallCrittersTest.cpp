// The trail rider, the stirring creature and the climbable pole.
#include "ActorFixture.h"
#include "MapNodes.h"

#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/ch/sharedkinds.h"
#include "core2/ch/smallcritters.h"
#include "core2/state/frametime.h"
#include "core2/level/levelspecificflags.h"
#include "core2/anim/skelanim.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

namespace qztest {
namespace small_critters_test {

namespace {

constexpr uint32_t kSkeletalPlayer = 0x800;

class SmallCrittersTest : public ActorTest {
  protected:
    void SetUp() override {
        ActorTest::SetUp();
        MapNodesGrid();
    }
    void TearDown() override {
        frametime_reset();
        MapNodesFree();
        ActorTest::TearDown();
    }
    ActorRecord* New(const ActorDescriptor& kind, Vec3i at, uint32_t flags = 0) {
        return actor_new(&at, 0, &kind, flags);
    }
    static bool Gone(int32_t actorId) {
        const ActorRecord* actor = actor_find_by_id(actorId);
        return actor == nullptr || actor_removal_pending(actor);
    }
};

TEST_F(SmallCrittersTest, AnUntouchedTrailRiderLastsTenSeconds) {
    frametime_set_step(0.05f);
    ActorRecord* rider = New(gSharedKind231, { 0, 0, 0 });
    trailrider_update(rider);
    const Vec3f point = { 10.0f, 300.0f, -20.0f };
    for (int32_t step = 0; step < 199; step++) {
        ASSERT_FALSE(trailrider_step(rider->marker, &point, 100.0f)) << step;
    }
    EXPECT_FLOAT_EQ(rider->position.y, 250.0f);
    EXPECT_FLOAT_EQ(rider->scale, 0.5f);
    EXPECT_FALSE(Gone(0xE7));
    EXPECT_TRUE(trailrider_step(rider->marker, &point, 100.0f) || trailrider_step(rider->marker, &point, 100.0f));
    EXPECT_TRUE(Gone(0xE7));
}

// The touch callback's own flag; met in the water by the pad: AirBubbleTouchTest.
TEST_F(SmallCrittersTest, ATouchedTrailRiderGoesAtItsNextStep) {
    ActorRecord* rider = New(gSharedKind231, { 0, 0, 0 });
    trailrider_update(rider);
    rider->marker->slotWord |= MARKER_COLLIDABLE;
    rider->marker->collision0(rider->marker, nullptr, 0);
    EXPECT_FALSE(rider->marker->slotWord & MARKER_COLLIDABLE);
    const Vec3f point = { 0, 0, 0 };
    EXPECT_TRUE(trailrider_step(rider->marker, &point, 200.0f));
    EXPECT_TRUE(Gone(0xE7));
}

TEST_F(SmallCrittersTest, TheStirringCreatureWakesInside700AndSettlesBeyond800) {
    // The player stands at the origin.
    ActorRecord* creature = New(gSharedKind650, { 750, 0, 0 }, kSkeletalPlayer);
    creature->yaw = 40.0f;
    stirring_update(creature);
    EXPECT_EQ(actor_state_get(creature), 1);
    EXPECT_FLOAT_EQ(creature->roll, 40.0f);
    EXPECT_FLOAT_EQ(creature->yaw, 0.0f);

    const float steps[][2] = { { 650, 2 }, { 750, 2 }, { 810, 1 }, { 750, 1 } };
    for (const auto& [x, state] : steps) {
        SCOPED_TRACE(x);
        creature->position.x = x;
        stirring_update(creature);
        EXPECT_EQ(actor_state_get(creature), static_cast<int32_t>(state));
    }
}

NodeProp EndMarker(int32_t actorId, Vec3s at) {
    NodeProp node = {};
    node.x = at.x;
    node.y = at.y;
    node.z = at.z;
    node.flags = static_cast<uint16_t>((6 << 9) | NODEPROP_FLAG_ACTIVE);
    node.actorId = static_cast<uint16_t>(actorId);
    return node;
}

Vec3f PoleTop(const ActorRecord* pole) {
    Vec3f top;
    std::memcpy(&top, pole->local, sizeof(top));
    return top;
}

TEST_F(SmallCrittersTest, APoleTakesTheNearerEndMarkerAsItsTop) {
    MapNodesAdd({ EndMarker(39, { 300, 900, 0 }), EndMarker(40, { 20, 600, 10 }) });
    ActorRecord* pole = New(gSharedKind38, { 0, 0, 0 });
    climbpole_update(pole);
    EXPECT_EQ(actor_state_get(pole), 2);
    EXPECT_FLOAT_EQ(PoleTop(pole).y, 600.0f);
    EXPECT_EQ(pole->local[3], 2u);
}

TEST_F(SmallCrittersTest, APoleWithoutEndMarkersHasItsTopAtTheOrigin) {
    ActorRecord* pole = New(gSharedKind38, { 100, 50, 100 });
    pole->local[3] = 9;
    climbpole_update(pole);
    EXPECT_EQ(actor_state_get(pole), 2);
    const Vec3f top = PoleTop(pole);
    EXPECT_EQ(top.x, 0.0f);
    EXPECT_EQ(top.y, 0.0f);
    EXPECT_EQ(top.z, 0.0f);
    EXPECT_EQ(pole->local[3], 0u);
}

float PopupTimer(const ActorRecord* actor) {
    float timer;
    std::memcpy(&timer, &actor->local[1], sizeof(timer));
    return timer;
}

void RunToLunge(ActorRecord* attacker) {
    for (int32_t step = 0; step < 40 && actor_state_get(attacker) != 4; step++) {
        popup_update(attacker);
    }
}

// Runs the attacker until it lunges, then through the lunge; answers the lunge's
// animation and the wait that follows it.
std::pair<int32_t, float> Lunge(ActorRecord* attacker) {
    auto* player = static_cast<SkeletalAnimPlayer*>(attacker->skeletal);
    RunToLunge(attacker);
    EXPECT_EQ(actor_state_get(attacker), 4);
    EXPECT_EQ(marker_kind_get(attacker->marker), 434);
    EXPECT_TRUE(attacker->marker->slotWord & MARKER_COLLIDABLE);
    const int32_t anim = skel_anim_id_get(player);
    skel_anim_update(player, 5.0f, 1);
    popup_update(attacker);
    EXPECT_EQ(actor_state_get(attacker), 2);
    EXPECT_EQ(marker_kind_get(attacker->marker), 464);
    return { anim, PopupTimer(attacker) };
}

TEST_F(SmallCrittersTest, ThePopUpAttackerMakesABigLungeEveryThirdTimeAndWaitsLongerAfterIt) {
    frametime_set_step(0.05f);
    ActorRecord* attacker = New(gSharedKind671, { 500, 0, 0 }, kSkeletalPlayer);
    popup_update(attacker);
    EXPECT_EQ(actor_state_get(attacker), 2);

    const int32_t expected[] = { 388, 389, 388, 388, 389 };
    for (int32_t lunge = 0; lunge < 5; lunge++) {
        SCOPED_TRACE(lunge);
        const auto [anim, wait] = Lunge(attacker);
        EXPECT_EQ(anim, expected[lunge]);
        if (anim == 389) {
            EXPECT_GE(wait, 0.5f);
            EXPECT_LE(wait, 0.75f);
        } else {
            EXPECT_GE(wait, 0.25f);
            EXPECT_LE(wait, 0.35f);
        }
    }
}

// Its wake distance and the defeat callback's own end; the pad's roll: EnemyTouchTest PopUp.
TEST_F(SmallCrittersTest, APopUpAttackerWakesOnlyNearThePlayerAndStaysGoneOnceKnockedOut) {
    ActorRecord* far = New(gSharedKind671, { 900, 0, 0 }, kSkeletalPlayer);
    popup_update(far);
    EXPECT_EQ(actor_state_get(far), 1);

    // It can be hit while it lunges.
    frametime_set_step(0.05f);
    ActorRecord* attacker = New(gSharedKind671, { 500, 0, 0 }, kSkeletalPlayer);
    RunToLunge(attacker);
    attacker->marker->collision2(attacker->marker, nullptr, 0);
    EXPECT_EQ(actor_state_get(attacker), 5);
    EXPECT_EQ(flags_level_get(20), 1);
    skel_anim_update(static_cast<SkeletalAnimPlayer*>(attacker->skeletal), 5.0f, 1);
    popup_update(attacker);
    EXPECT_EQ(actor_state_get(attacker), 6);
    popup_update(attacker);
    EXPECT_EQ(actor_state_get(attacker), 6);
}

} // namespace

}  // namespace small_critters_test
} // namespace qztest
