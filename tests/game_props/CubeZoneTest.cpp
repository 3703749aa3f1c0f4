/*
 * Checks the zone lists, which group circles into entries by zone id, and the table of spawnable
 * actor kinds. Circles are added first, a merge then joins entries of the same id that overlap,
 * and lookups return an entry or circle index, with -1 for none. Spawning goes from an actor id to
 * its registered create function unless an event listener handles it first. Both parts rest on the
 * grid fixture, since building a grid empties the spawnables.
 */
#include "PropGridFixture.h"

#include "core2/world/cubezone.h"
#include "core2/actor/spawnable.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"

#include <gtest/gtest.h>

namespace cube_zone_test {

namespace {

class CubeZoneTest : public qztest::PropGridTest {
  protected:
    // The lists have to be set up before the first add, and teardown frees them before the grid
    // goes.
    void SetUp() override {
        PropGridTest::SetUp();
        Grid({ 0, 0, 0 }, { 0, 0, 0 });
        cubezone_lists_init();
    }
    void TearDown() override {
        cubezone_lists_free();
        PropGridTest::TearDown();
    }
};

TEST_F(CubeZoneTest, CirclesOverlappingOnlyThroughAThirdEndInOneEntry) {
    // With radius 100, circles overlap when their centres are less than 200 apart: a and b are 300
    // apart, c is 150 from each.
    const Vec3i a = { 0, 0, 0 }, b = { 300, 0, 0 }, c = { 150, 0, 0 };
    cubezone_c_add(4, &a, 100);
    cubezone_c_add(4, &b, 100); // apart from a: a second entry
    ASSERT_EQ(cubezone_entry_count(ZONE_LIST_C), 2);
    cubezone_c_add(4, &c, 100); // overlaps both; joins the first
    EXPECT_EQ(cubezone_circle_count(ZONE_LIST_C, 0), 2);
    // Adding c put it only into a's entry. The merge finds that c also overlaps b's circle and
    // joins the two entries.
    cubezone_lists_merge();
    ASSERT_EQ(cubezone_entry_count(ZONE_LIST_C), 1);
    EXPECT_EQ(cubezone_circle_count(ZONE_LIST_C, 0), 3);
    EXPECT_EQ(cubezone_c_id(0), 4);
}

TEST_F(CubeZoneTest, MergingKeepsOtherZoneIdsAndTheOrder) {
    const Vec3i a = { 0, 0, 0 }, far = { 5000, 0, 0 };
    cubezone_c_add(1, &a, 100);
    cubezone_c_add(2, &a, 100); // same place, another zone id
    cubezone_c_add(1, &far, 100);
    cubezone_lists_merge();
    ASSERT_EQ(cubezone_entry_count(ZONE_LIST_C), 3);
    EXPECT_EQ(cubezone_c_id(0), 1);
    EXPECT_EQ(cubezone_c_id(1), 2);
    EXPECT_EQ(cubezone_c_id(2), 1);
    const Vec3i inFar = { 5050, 999, 0 };
    // The result is the entry index, 2, and not the zone id, 1. The point's height of 999 plays no
    // part in this list.
    EXPECT_EQ(cubezone_c_find(&inFar), 2);
    const Vec3i nowhere = { 2000, 0, 0 };
    EXPECT_EQ(cubezone_c_find(&nowhere), -1);
}

TEST_F(CubeZoneTest, FirstListFindsWithinOneHundredFiftyOfTheHeight) {
    const Vec3i at = { 0, 1000, 0 };
    cubezone_a_add(9, &at, 200, 0x12345678, 1);
    struct Case {
        Vec3f point;
        int32_t entry;
    };
    // Both limits are exclusive: a height difference of 149 is inside and 150 is outside, and so
    // is a point exactly 200 away. The point (100, 100) is about 141 away and counts.
    for (const Case& c : { Case { { 0, 1000, 0 }, 0 }, Case { { 100, 1149, 100 }, 0 }, Case { { 0, 1150, 0 }, -1 },
                           Case { { 0, 851, 0 }, 0 }, Case { { 0, 850, 0 }, -1 }, Case { { 200, 1000, 0 }, -1 } }) {
        EXPECT_EQ(cubezone_a_find(&c.point), c.entry) << c.point.x << " " << c.point.y;
    }
    const ZoneCircle* circle = cubezone_circle_get(ZONE_LIST_A, 0, 0);
    // The low 28 bits of the value are kept and the top four are rewritten: the 1 in 0x12345678
    // gives way to 8, the top bit, which carries the last argument of the add.
    EXPECT_EQ(circle->flags, 0x82345678u);
    EXPECT_EQ(cubezone_a_flag(0, 0), 1);
}

TEST_F(CubeZoneTest, FirstListContainsTriesTheHintFirst) {
    const Vec3i a = { 0, 0, 0 }, b = { 100, 0, 0 };
    cubezone_a_add(1, &a, 100, 0, 0);
    cubezone_a_add(1, &b, 100, 0, 0);
    const Vec3f point = { 60, 0, 0 }; // in both circles
    EXPECT_EQ(cubezone_a_contains(&point, 0, 1), 1);
    // Without a usable hint (-1, or 7, which is past the end) the circles are tried in order and
    // the first match wins. An entry that does not exist gives -1.
    EXPECT_EQ(cubezone_a_contains(&point, 0, -1), 0);
    EXPECT_EQ(cubezone_a_contains(&point, 0, 7), 0);
    EXPECT_EQ(cubezone_a_contains(&point, 3, 0), -1);
}

TEST_F(CubeZoneTest, CameraZonesTestKindHeightAndTheEnableFlags) {
    const Vec3i at = { 0, 100, 0 };
    camzone_add(5, &at, 100, 1);
    camzone_add(6, &at, 100, 2);
    camzone_add(7, &at, 100, 9); // any other kind: all three bits
    // The kind becomes bits from 28 up, and the mask given to a search selects among them: 1, 2
    // and 4 stand for bits 28, 29 and 30.
    EXPECT_EQ(cubezone_circle_get(ZONE_LIST_CAMERA, 0, 0)->flags, 0x10000000u);
    EXPECT_EQ(cubezone_circle_get(ZONE_LIST_CAMERA, 2, 0)->flags, 0x70000000u);
    const Vec3f inside = { 10, 80, 0 };
    EXPECT_EQ(camzone_find(&inside, 50, 1), 0);
    EXPECT_EQ(camzone_find(&inside, 50, 2), 1);
    EXPECT_EQ(camzone_find(&inside, 50, 4), 2);
    // Height span (y - h/2, y + h/2] must hold the circle's height.
    const Vec3f low = { 10, 40, 0 };
    EXPECT_EQ(camzone_find(&low, 50, 1), -1);
    // For y 40 a height of 50 spans (15, 65] and misses the circle at 100, while 120 spans (-20,
    // 100] and just includes it.
    EXPECT_EQ(camzone_find(&low, 120, 1), 0);
    // Without bit 0 in the mask, kind-2 circles skip the height test.
    EXPECT_EQ(camzone_find(&low, 50, 2), 1);
    camzone_enable_set(5, 0);
    // Entry 2 has all three bits, so it answers for kind 1 once zone 5 is off. Switching goes by
    // zone id, while contains takes an entry index.
    EXPECT_EQ(camzone_find(&inside, 50, 1), 2);
    EXPECT_EQ(camzone_contains(&inside, 0, 0, 50, 1), -1);
    EXPECT_EQ(camzone_id(2), 7);
}

TEST_F(CubeZoneTest, TrackingFollowsThePointBetweenZones) {
    const Vec3i a = { 0, 0, 0 }, b = { 1000, 0, 0 };
    camzone_add(1, &a, 100, 1);
    camzone_add(2, &b, 100, 1);
    // Both values are read and updated by each call; -1 means that no zone is being followed.
    int32_t entry = -1, circle = -1;
    Vec3f point = { 0, 0, 0 };
    EXPECT_TRUE(camzone_track(&point, &entry, &circle, 10, 1));
    EXPECT_EQ(entry, 0);
    EXPECT_EQ(circle, 0);
    point.x = 1000;
    EXPECT_TRUE(camzone_track(&point, &entry, &circle, 10, 1));
    EXPECT_EQ(entry, 1);
    point.x = 500;
    EXPECT_FALSE(camzone_track(&point, &entry, &circle, 10, 1));
    EXPECT_EQ(entry, -1);
}

// Spawnables.

const ActorDescriptor kKindA = { 1, 55, 0, 1, nullptr, nullptr, nullptr, nullptr, 0, 0, 0.0f, 0 };
const ActorDescriptor kKindB = { 2, 56, 0, 1, nullptr, nullptr, nullptr, nullptr, 0, 0, 0.0f, 0 };
int sCreated;
uint32_t sValue;
// These addresses are only compared, never followed, so they need not point at real actors.
ActorRecord* const kFakeActor = reinterpret_cast<ActorRecord*>(0x1000);
ActorRecord* const kListenerActor = reinterpret_cast<ActorRecord*>(0x2000);

ActorRecord* Create(const Vec3i*, int32_t argument, const ActorDescriptor* descriptor, uint32_t value) {
    // Packs the actor id and argument into one number: actor 55 with argument 4 gives 55004.
    sCreated = descriptor->actorId * 1000 + argument;
    sValue = value;
    return kFakeActor;
}

// Sets both handled and the result, and only for actor 56, so other spawns still reach their
// create function.
void TakeOver(void* record) {
    auto* args = static_cast<ActorSpawnArgs*>(record);
    if (args->actorKind == 56) {
        args->handled = true;
        args->result = kListenerActor;
    }
}

TEST_F(CubeZoneTest, SpawningByIdCallsTheFirstRegisteredKindUnlessAListenerTakesOver) {
    sCreated = 0;
    spawnable_register(&kKindA, Create, 7);
    spawnable_register(&kKindB, Create, 8);
    const Vec3i at = { 1, 2, 3 };
    EXPECT_EQ(spawnable_spawn(55, &at, 4), kFakeActor);
    EXPECT_EQ(sCreated, 55004);
    EXPECT_EQ(sValue, 7u);
    EXPECT_EQ(spawnable_spawn(57, &at, 0), nullptr);
    EventSystemRegisterListener(PortEventIds::OnActorSpawn, TakeOver, EVENT_PRIORITY_NORMAL, __FILE__, __LINE__);
    // Cleared again so that a 0 afterwards proves Create was not called when the listener took
    // over.
    sCreated = 0;
    EXPECT_EQ(spawnable_spawn(56, &at, 0), kListenerActor);
    EXPECT_EQ(sCreated, 0);
}

TEST_F(CubeZoneTest, BuildingTheGridEmptiesTheSpawnables) {
    spawnable_register(&kKindA, Create, 7);
    EXPECT_EQ(spawnable_count(), 1);
    Grid({ 0, 0, 0 }, { 0, 0, 0 });
    EXPECT_EQ(spawnable_count(), 0);
}

TEST_F(CubeZoneTest, QueriesWithoutAGridFindNothing) {
    // The collision queries over a freed grid: CubeCollisionTest.
    cubegrid_free();
    EXPECT_EQ(nodeprop_find(1, nullptr), nullptr);
    EXPECT_EQ(cubegrid_find_path_node(1), nullptr);
    const Vec3i at = { 0, 0, 0 };
    EXPECT_EQ(cubegrid_neighbourhood_props(&at)[0], nullptr);
    EXPECT_EQ(cubegrid_prop_iterate_next(-2), -1);
}

} // namespace

}  // namespace cube_zone_test
