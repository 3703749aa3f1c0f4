// Bonus pieces and dropped items: a piece's number by map, zone or pending number, its
// removal when collected; the pool of run-time dropped items that keeps ten at most.
#include "ActorFixture.h"

#include "core2/actor/actor_array.h"
#include "core2/ch/pickup.h"
#include "core2/ch/sharedkinds.h"
#include "core2/world/cubezone.h"
#include "core2/state/flags_bitfield.h"
#include "core2/hud/honeycombscore.h"
#include "core2/ch/shared_actors.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"

#include <gtest/gtest.h>

#include <vector>

namespace qztest {
namespace pickup_test {

namespace {

class PickupTest : public ActorTest {
  protected:
    void SetUp() override {
        ActorTest::SetUp();
        cubezone_lists_init();
        item_pending_id_set(0);
    }
    void TearDown() override {
        actor_array_free_all();
        cubezone_lists_free();
        ActorTest::TearDown();
    }
    static ActorMarker* Drop(Vec3i at = { 0, 0, 0 }) {
        ActorRecord* actor = actor_new(&at, 0, &gSharedKind80, 0);
        pickup_update(actor);
        return actor->marker;
    }
    static ActorRecord* PlacedPiece(Vec3i at) {
        actor_spawning_flag_set(true);
        ActorRecord* actor = actor_new(&at, 0, &gSharedKind71, 0);
        actor_spawning_flag_set(false);
        return actor;
    }
    static bool Live(ActorMarker* marker) {
        ActorRecord* actor = marker_get_actor(marker);
        return marker->serial != 0 && actor != nullptr && !actor_removal_pending(actor);
    }
};

TEST_F(PickupTest, AnEleventhDroppedItemTakesThePlaceOfTheOldest) {
    std::vector<std::pair<ActorMarker*, int32_t>> drops;
    for (int32_t i = 0; i < PICKUP_DROPPED_MAX; i++) {
        ActorMarker* marker = Drop({ i * 10, 0, 0 });
        drops.emplace_back(marker, marker->serial);
    }
    EXPECT_EQ(pickup_dropped_count(), 10);
    EXPECT_EQ(actor_count_by_id(0x50), 10);

    ActorMarker* eleventh = Drop({ 500, 0, 0 });
    EXPECT_EQ(actor_count_by_id(0x50), 10);
    EXPECT_EQ(pickup_dropped_count(), 10);
    // The first made is gone; the rest and the newcomer stay.
    EXPECT_NE(drops[0].first->serial, drops[0].second);
    for (size_t i = 1; i < drops.size(); i++) {
        EXPECT_TRUE(Live(drops[i].first)) << i;
    }
    EXPECT_TRUE(Live(eleventh));
    EXPECT_FLOAT_EQ(marker_get_actor(eleventh)->position.x, 500.0f);

    // The next one evicts the second made.
    Drop({ 600, 0, 0 });
    EXPECT_NE(drops[1].first->serial, drops[1].second);
    EXPECT_TRUE(Live(drops[2].first));
}

TEST_F(PickupTest, DroppedItemsPlacedByTheMapStayOutOfThePool) {
    for (int32_t i = 0; i < 12; i++) {
        const Vec3i at = { i, 0, 0 };
        actor_spawning_flag_set(true);
        ActorRecord* actor = actor_new(&at, 0, &gSharedKind80, 0);
        actor_spawning_flag_set(false);
        pickup_update(actor);
    }
    EXPECT_EQ(pickup_dropped_count(), 0);
    EXPECT_EQ(actor_count_by_id(0x50), 12);
}

TEST_F(PickupTest, ThePoolEmptiesAsItsItemsLeave) {
    ActorMarker* a = Drop();
    ActorMarker* b = Drop();
    EXPECT_EQ(pickup_dropped_count(), 2);
    actor_remove(a);
    actor_remove(b);
    EXPECT_EQ(pickup_dropped_count(), 0);
    Drop();
    EXPECT_EQ(pickup_dropped_count(), 1);
}

TEST_F(PickupTest, ABonusPieceTakesItsZoneOrThePendingNumber) {
    const Vec3i centre = { 0, 0, 0 };
    cubezone_c_add(104, &centre, 300);
    cubezone_lists_merge();
    ActorRecord* placed = PlacedPiece({ 10, 0, 10 });
    pickup_update(placed);
    EXPECT_EQ(item_get_id(placed), 5);

    item_pending_id_set(17);
    const Vec3i at = { 0, 0, 0 };
    ActorRecord* made = actor_new(&at, 0, &gSharedKind71, 0);
    pickup_update(made);
    EXPECT_EQ(item_get_id(made), 17);
    EXPECT_EQ(pickup_dropped_count(), 0);
}

TEST_F(PickupTest, ACollectedBonusPieceLeavesUnlessTheHookKeepsIt) {
    bonuspiece_set(3, 1);
    item_pending_id_set(3);
    const Vec3i at = { 0, 0, 0 };
    pickup_update(actor_new(&at, 0, &gSharedKind71, 0));
    EXPECT_EQ(actor_find_by_id(0x47), nullptr);

    EventSystemRegisterListener(
        PortEventIds::VanillaBehavior,
        [](void* record) {
            auto* args = static_cast<VanillaBehaviorArgs*>(record);
            if (args->behaviourId == 49) {
                *args->result = false;
            }
        },
        EVENT_PRIORITY_NORMAL, __FILE__, __LINE__);
    pickup_update(actor_new(&at, 0, &gSharedKind71, 0));
    EXPECT_NE(actor_find_by_id(0x47), nullptr);
}

} // namespace

}  // namespace pickup_test
} // namespace qztest
