// The darting flyers.
#include "CreatureFixture.h"

#include "core2/actor/actor_ops.h"
#include "core2/ch/creatures.h"
#include "core2/ch/sharedkinds.h"
#include "core2/world/cubezone.h"
#include "core2/state/flags_bitfield.h"
#include "core2/anim/skelanim.h"

#include <gtest/gtest.h>

namespace qztest {
namespace darters_test {

namespace {

// Steps a flyer through darter_b_update and checks the state numbers it passes through: 3 for an
// attack run, 4 for the climb, 6 once knocked down. Flyer places the actor inside a zone, and Step
// marks it seen, advances its skeletal animation and then updates it. Flag 193 and the zone lists
// are global, so TearDown puts them back between tests.
constexpr uint32_t kSkeletalPlayer = 0x800;

class DartersTest : public CreatureTest {
  protected:
    void TearDown() override {
        flags_global_set(193, 0);
        cubezone_lists_free();
        CreatureTest::TearDown();
    }
    // A kind-B flyer inside a wide volume, seen on screen.
    static ActorRecord* Flyer(Vec3i at) {
        ActorRecord* flyer = actor_new(&at, 0, &gSharedKind896, kSkeletalPlayer);
        cubezone_lists_init();
        const Vec3i centre = { 0, 0, 0 };
        cubezone_a_add(1, &centre, 3000, 0, 0);
        // The volume field takes 1, the same number the zone was added under.
        flyer->stateWord |= 1u << ACTOR_VOLUME_SHIFT;
        return flyer;
    }
    static void Step(ActorRecord* flyer) {
        // Nothing is drawn in Step, so the seen bit is set by hand before the update.
        flyer->marker->kindWord |= MARKER_SEEN;
        if (auto* player = static_cast<SkeletalAnimPlayer*>(flyer->skeletal)) {
            skel_anim_update(player, 1.0f / 30.0f, 1);
        }
        darter_b_update(flyer);
    }
};

TEST_F(DartersTest, TheThirdAttackRunEndsInAClimbOf35Seconds) {
    ActorRecord* flyer = Flyer({ 0, 0, 300 });
    int32_t runs = 0;
    int32_t previous = 0;
    int32_t updates = 0;
    while (actor_state_get(flyer) != 4 && updates < 2000) {
        Step(flyer);
        const int32_t state = actor_state_get(flyer);
        // Counts entries into state 3, not updates spent in it: the states 3, 3, 2, 3 make two
        // runs.
        if (state == 3 && previous != 3) {
            runs++;
        }
        previous = state;
        updates++;
    }
    ASSERT_EQ(actor_state_get(flyer), 4);
    EXPECT_EQ(runs, 3);
    int32_t climb = 0;
    while (actor_state_get(flyer) == 4 && climb < 400) {
        Step(flyer);
        climb++;
    }
    // 105 updates of 1/30 s make 3.5 s, with one update of slack either way.
    EXPECT_GE(climb, 104);
    EXPECT_LE(climb, 106);
    EXPECT_EQ(actor_state_get(flyer), 2);
}

TEST_F(DartersTest, DuringTheParadeTheyTurnButNeverFly) {
    flags_global_set(193, 1);
    ActorRecord* flyer = Flyer({ 0, 0, 300 });
    Step(flyer);
    // Taken after the first step, so anything that step settles is not counted as flight. Height
    // is left unchecked.
    const Vec3f at = flyer->position;
    bool attacked = false;
    for (int32_t step = 0; step < 300; step++) {
        Step(flyer);
        attacked = attacked || actor_state_get(flyer) == 3;
        ASSERT_EQ(flyer->position.x, at.x) << step;
        ASSERT_EQ(flyer->position.z, at.z) << step;
    }
    EXPECT_TRUE(attacked);
}

// The defeat callback's own fall; the pad's roll: EnemyTouchTest DarterA and DarterB.
TEST_F(DartersTest, AKnockedDownFlyerFallsAndVanishes) {
    ActorRecord* flyer = Flyer({ 0, 0, 300 });
    Step(flyer);
    flyer->marker->collision2(flyer->marker, nullptr, 0);
    EXPECT_EQ(actor_state_get(flyer), 6);
    EXPECT_FALSE(flyer->marker->slotWord & MARKER_COLLIDABLE);
    // A touch after the knock-down must not bring the flyer out of state 6.
    flyer->marker->collision0(flyer->marker, nullptr, 0);
    EXPECT_EQ(actor_state_get(flyer), 6);
}

} // namespace

}  // namespace darters_test
} // namespace qztest
