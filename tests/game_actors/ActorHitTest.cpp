// The default collision handler: part health, the damage class, the part callbacks
// and the part-2 knock-off bundle.
#include "ActorFixture.h"

#include "core1/math_trig.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_hits.h"
#include "core2/actor/actors.h"
#include "core2/ch/spawnqueue.h"
#include "core2/actor/markers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace qztest {
namespace actor_hit_test {

namespace {

using testing::ElementsAre;

// Numbers of the part callbacks in call order, emptied by SetUp because it outlives each test.
std::vector<int32_t> sCallbacks;

void Callback0(ActorMarker*, ActorMarker*, int32_t) {
    sCallbacks.push_back(0);
}
void Callback1(ActorMarker*, ActorMarker*, int32_t) {
    sCallbacks.push_back(1);
}
void Callback2(ActorMarker*, ActorMarker*, int32_t) {
    sCallbacks.push_back(2);
}

// Packs a touch word: bundle in bits 0-1, damage in bits 2-6, damage class in bits 7-9 and the
// part from bit 10 up. Nothing is masked, so a value too large for its field spills into the next
// one. Touch(1, 3, 4) gives 12 + 512 + 1024 = 1548.
uint16_t Touch(int32_t part, int32_t damage, int32_t damageClass = 0, int32_t bundle = 0) {
    return static_cast<uint16_t>(bundle | (damage << 2) | (damageClass << 7) | (part << 10));
}

class ActorHitTest : public ActorTest {
  protected:
    // The base SetUp has to run first, since Spawn needs its marker pool and actor array. The
    // target takes slot 0 and the hitter slot 1, an order the area hit test relies on.
    void SetUp() override {
        ActorTest::SetUp();
        math_asin_table_init();
        sCallbacks.clear();
        mTarget = Spawn(50);
        marker_collision_callbacks_set(mTarget->marker, Callback0, Callback1, Callback2);
        mHitter = Spawn(9)->marker;
    }

    void Hit(uint16_t touch, ActorMarker* from = nullptr) {
        actor_collision_default(mTarget->marker, from != nullptr ? from : mHitter, &touch, 0);
        mTarget = marker_get_actor(mTarget->marker);
    }

    ActorRecord* mTarget = nullptr;
    ActorMarker* mHitter = nullptr;
};

TEST_F(ActorHitTest, DamageLowersThePartAndHalvesTheClassWhileItLasts) {
    // Damage 3 takes a third of the full 99, which leaves 66. As the part is not emptied, class 4
    // is reported as 2.
    Hit(Touch(1, 3, 4));
    EXPECT_EQ(mTarget->partHealth[1], 66);
    EXPECT_EQ(actor_last_hit_damage_get(), 2);
    EXPECT_TRUE(sCallbacks.empty());
}

TEST_F(ActorHitTest, NoDamageOnPart0CountsOnlyFromAKind0Marker) {
    ActorRecord* player = Spawn(1);
    Hit(Touch(0, 0), player->marker);
    EXPECT_TRUE(sCallbacks.empty());

    // Damage 1 empties part 0, which recovers and runs callback 0.
    ActorRecord* kind0 = Spawn(0);
    Hit(Touch(0, 0), kind0->marker);
    EXPECT_EQ(mTarget->partHealth[0], 99);
    EXPECT_THAT(sCallbacks, ElementsAre(0));
}

TEST_F(ActorHitTest, AnEmptiedPartRunsItsCallbackAndPart1Recovers) {
    // Damage 1 takes the whole 99. Part 1 is refilled when its callback runs, while part 2 stays
    // at 0.
    Hit(Touch(1, 1));
    EXPECT_EQ(mTarget->partHealth[1], 99);
    Hit(Touch(2, 1));
    EXPECT_EQ(mTarget->partHealth[2], 0);
    EXPECT_THAT(sCallbacks, ElementsAre(1, 2));
}

TEST_F(ActorHitTest, WithThePartFlagAHitThatLeavesPart2TriggersPart1) {
    // Bit 22 ties part 1 to hits on part 2. Part 2 drops from 99 to 66 and does not run its own
    // callback; part 1 reacts as if emptied, going from 10 back to 99 and running callback 1.
    mTarget->flagWord |= 1u << 22;
    mTarget->partHealth[1] = 10;
    Hit(Touch(2, 3));
    EXPECT_EQ(mTarget->partHealth[2], 66);
    EXPECT_EQ(mTarget->partHealth[1], 99);
    EXPECT_THAT(sCallbacks, ElementsAre(1));
}

TEST_F(ActorHitTest, EmptyingPart2WithABundleQueuesTheKnockOff) {
    // Bundle 2 adds one queue entry; the second hit carries bundle 0 and adds none, so the count
    // stays at 1.
    Hit(Touch(2, 1, 0, 2));
    EXPECT_EQ(spawnqueue_count(), 1);
    Hit(Touch(2, 1, 0, 0));
    EXPECT_EQ(spawnqueue_count(), 1);
}

TEST_F(ActorHitTest, APart3HitChangesNothing) {
    Hit(Touch(3, 7, 5, 3));
    EXPECT_EQ(mTarget->partHealth[0], 99);
    EXPECT_EQ(mTarget->partHealth[1], 99);
    EXPECT_EQ(mTarget->partHealth[2], 99);
    EXPECT_TRUE(sCallbacks.empty());
    EXPECT_EQ(spawnqueue_count(), 0);
}

TEST_F(ActorHitTest, TheDamageClassIsCappedAt5) {
    // Class 7 is the largest that three bits hold. It is not halved after the cap, because damage
    // 1 empties the part.
    Hit(Touch(0, 1, 7));
    EXPECT_EQ(actor_last_hit_damage_get(), 5);
}

// Area hits: the actors within the radius that both filters accept take the attack
// kind's callback (no touch table exists here); a non-collidable or pending actor is
// passed over.
bool NotTheFirstSlot(ActorRecord*, int32_t slot) {
    return slot != 0;
}
bool MarkerRefuses(ActorMarker*, ActorMarker*) {
    return false;
}

TEST_F(ActorHitTest, AnAreaHitReachesTheActorsWithinItsRadiusThatTheFiltersAccept) {
    // Slot 0 the target at the origin, slot 1 the hitter, then three more.
    ActorRecord* near = Spawn(51, { 30, 0, 0 });
    ActorRecord* far = Spawn(52, { 300, 0, 0 });
    ActorRecord* hidden = Spawn(53, { 10, 0, 0 });
    for (ActorRecord* actor : { near, far, hidden }) {
        marker_collision_callbacks_set(actor->marker, Callback0, Callback1, Callback2);
    }
    // The hidden actor at distance 10 and the hitter at the origin are both inside the radius, so
    // only the cleared bit keeps them out of the search.
    hidden->marker->slotWord &= ~MARKER_COLLIDABLE;
    marker_get_actor(mHitter)->marker->slotWord &= ~MARKER_COLLIDABLE;
    const Vec3f origin = { 0, 0, 0 };
    EXPECT_TRUE(actor_area_hit(&origin, 100, 2, nullptr, mHitter));
    EXPECT_THAT(sCallbacks, ElementsAre(2, 2)); // the target and the near actor

    sCallbacks.clear();
    EXPECT_TRUE(actor_area_hit_anon(&origin, 100, 0, NotTheFirstSlot));
    EXPECT_THAT(sCallbacks, ElementsAre(0)); // the near actor alone
    sCallbacks.clear();
    marker_collision_filter_set(near->marker, MarkerRefuses);
    // The target is 30 away from this point, beyond radius 5, and the near actor's own filter
    // refuses, so the call reports no hit. The next call has a radius that covers them all, but
    // its filter accepts none.
    const Vec3f nearPoint = { 30, 0, 0 };
    EXPECT_FALSE(actor_area_hit_anon(&nearPoint, 5, 1, nullptr));
    EXPECT_FALSE(actor_area_hit_by_player(&origin, 5000, 1, [](ActorRecord*, int32_t) { return false; }));
    EXPECT_TRUE(sCallbacks.empty());
}

} // namespace

}  // namespace actor_hit_test
} // namespace qztest
