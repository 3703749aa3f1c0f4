// The grid's collision queries over the props of its cubes: the order in which the
// cubes are asked, the global cube's last word, and which props are asked at all.
#include "PropGridFixture.h"

#include "core2/actor/actors.h"
#include "core2/world/cubeprop.h"
#include "core2/actor/markers.h"

#include <gtest/gtest.h>

#include <vector>

namespace cube_collision_test {

namespace {

// One triangle record per marker: a hit answers the record of the marker asked.
QZCollisionTri sTris[16];
// The query callbacks have no context argument, so what they saw goes into this file-scope list:
// the userValue of every marker asked, in call order. Tests clear it right before the query whose
// order they check.
std::vector<int32_t> sAsked;
// Markers whose value is listed here answer a hit.
std::vector<int32_t> sHitting;

// The marker is noted before the hit is decided, so misses show up in the order too. The value
// doubles as an index into sTris, so the address returned tells which marker answered; values
// listed in sHitting must therefore stay below 16.
const QZCollisionTri* Answer(ActorMarker* marker) {
    sAsked.push_back(marker->userValue);
    for (int32_t value : sHitting) {
        if (value == marker->userValue) {
            return &sTris[value];
        }
    }
    return nullptr;
}

const QZCollisionTri* Segment(ActorMarker* marker, const Vec3f*, Vec3f*, Vec3f*, uint32_t) {
    return Answer(marker);
}
const QZCollisionTri* Swept(ActorMarker* marker, const Vec3f*, Vec3f*, float, Vec3f*, int32_t, uint32_t) {
    return Answer(marker);
}
const QZCollisionTri* Probe(ActorMarker* marker, const Vec3f*, float, Vec3f*, uint32_t) {
    return Answer(marker);
}

// All three queries end in Answer, so one record serves the line, the swept sphere and the sphere
// alike.
const MarkerQueryOps kQueries = { Segment, Swept, Probe, nullptr };

class CubeCollisionTest : public qztest::PropGridTest {
  protected:
    void SetUp() override {
        PropGridTest::SetUp();
        Grid({ 0, 0, 0 }, { 1, 1, 1 });
        marker_pool_init();
        sAsked.clear();
        sHitting.clear();
        // Marker 4x + 2y + z stands in the middle of cube (x, y, z).
        for (int32_t x = 0; x < 2; x++) {
            for (int32_t y = 0; y < 2; y++) {
                for (int32_t z = 0; z < 2; z++) {
                    // Cubes are 1000 wide, so marker 6, which is x = 1, y = 1, z = 0, stands at
                    // (1500, 1500, 500).
                    const Vec3i at = { x * 1000 + 500, y * 1000 + 500, z * 1000 + 500 };
                    Queried(at, 4 * x + 2 * y + z, false);
                }
            }
        }
    }
    // Markers go back before their pool is freed. A test whose markers were already given back
    // must empty mMarkers first, or they would be freed twice here.
    void TearDown() override {
        for (ActorMarker* marker : mMarkers) {
            marker_free(marker);
        }
        marker_pool_free();
        PropGridTest::TearDown();
    }

    ActorMarker* Queried(Vec3i at, int32_t value, bool global) {
        ActorMarker* marker = marker_new(&at, nullptr, false, 1, global);
        marker->queryOps = &kQueries;
        marker->userValue = value;
        mMarkers.push_back(marker);
        return marker;
    }

    std::vector<ActorMarker*> mMarkers;
};

TEST_F(CubeCollisionTest, TheLineWalksZOutermostAndTheSpheresXOutermost) {
    Vec3f from = { 100, 100, 100 }, to = { 1900, 1900, 1900 }, normal = {};
    // Bit 4 is x, 2 is y and 1 is z: the first four values have z = 0 and the last four z = 1,
    // with x changing fastest.
    cubegrid_collision_line(&from, &to, &normal, 0);
    EXPECT_EQ(sAsked, (std::vector<int32_t> { 0, 4, 2, 6, 1, 5, 3, 7 }));

    sAsked.clear();
    // The query takes the end point through a writable pointer, so it is set again before the next
    // one uses it.
    to = { 1900, 1900, 1900 };
    cubegrid_collision_swept_sphere(&from, &to, 10, &normal, 4, 0);
    EXPECT_EQ(sAsked, (std::vector<int32_t> { 0, 1, 2, 3, 4, 5, 6, 7 }));

    sAsked.clear();
    // The centre is the corner shared by all eight cubes, so even a radius of 10 touches each of
    // them.
    const Vec3f centre = { 1000, 1000, 1000 };
    cubegrid_collision_sphere(&centre, 10, &normal, 0);
    EXPECT_EQ(sAsked, (std::vector<int32_t> { 0, 1, 2, 3, 4, 5, 6, 7 }));
}

TEST_F(CubeCollisionTest, TheLastCubeHitAnswersUnlessTheGlobalCubeHits) {
    // The spheres ask in the order 0 to 7, where 5 is also the later of the two hits, so both
    // queries expect the same record.
    sHitting = { 2, 5 };
    Vec3f from = { 100, 100, 100 }, to = { 1900, 1900, 1900 }, normal = {};
    // Line order 0, 4, 2, 6, 1, 5, 3, 7: 5 is the last hit.
    EXPECT_EQ(cubegrid_collision_line(&from, &to, &normal, 0), &sTris[5]);
    const Vec3f centre = { 1000, 1000, 1000 };
    EXPECT_EQ(cubegrid_collision_sphere(&centre, 10, &normal, 0), &sTris[5]);

    // Its position lies in cube (0, 0, 0), yet it is asked last because it is global. Value 9 is
    // not in sHitting yet, so this miss must leave the earlier hit of 5 standing.
    Queried({ 0, 0, 0 }, 9, true);
    sAsked.clear();
    EXPECT_EQ(cubegrid_collision_line(&from, &to, &normal, 0), &sTris[5]);
    EXPECT_EQ(sAsked.back(), 9);
    // The order within sHitting has no meaning. Marker 2 hits first and the global marker's record
    // then replaces it.
    sHitting = { 9, 2 };
    EXPECT_EQ(cubegrid_collision_line(&from, &to, &normal, 0), &sTris[9]);
    sHitting = { 9 };
    EXPECT_EQ(cubegrid_collision_sphere(&centre, 10, &normal, 0), &sTris[9]);
}

TEST_F(CubeCollisionTest, OnceTheGridIsFreedNoPropIsAskedAndNothingIsHit) {
    sHitting = { 0, 1, 2, 3, 4, 5, 6, 7 };
    Vec3f from = { 100, 100, 100 }, to = { 1900, 1900, 1900 }, normal = {};
    const Vec3f centre = { 1000, 1000, 1000 };
    // These hits show that the same queries do find something while the grid exists; without them
    // the null results below would prove nothing.
    ASSERT_NE(cubegrid_collision_line(&from, &to, &normal, 0), nullptr);
    ASSERT_NE(cubegrid_collision_sphere(&centre, 10, &normal, 0), nullptr);
    ASSERT_NE(cubegrid_collision_swept_sphere(&from, &to, 10, &normal, 4, 0), nullptr);

    // Freeing the grid gives its props' markers back to the pool.
    cubegrid_free();
    // Dropping the pointers keeps TearDown from freeing the markers a second time.
    mMarkers.clear();
    sAsked.clear();
    EXPECT_EQ(cubegrid_collision_line(&from, &to, &normal, 0), nullptr);
    EXPECT_EQ(cubegrid_collision_sphere(&centre, 10, &normal, 0), nullptr);
    EXPECT_EQ(cubegrid_collision_swept_sphere(&from, &to, 10, &normal, 4, 0), nullptr);
    EXPECT_TRUE(sAsked.empty());
}

TEST_F(CubeCollisionTest, EveryMarkerWithQueriesIsAskedEnabledOrNotInListOrder) {
    // This point falls into cube (0, 0, 0), where marker 0 already stands, so marker 8 comes
    // second in that cube's list.
    const Vec3i at = { 600, 600, 600 };
    Cube* cube = cubegrid_at_position(&at);
    ActorMarker* second = Queried(at, 8, false);
    second->prop->flags &= static_cast<uint16_t>(~PROP_FLAG_VISIBLE);
    // A marker without queries and an empty marker slot are passed over.
    mMarkers.push_back(marker_new(&at, nullptr, false, 1, false));
    cubeprop_entry_add(cube)->flags = PROP_FLAG_MARKER;
    sHitting = { 0, 8 };
    Vec3f from = { 550, 550, 550 }, to = { 650, 650, 650 }, normal = {};
    // Both markers hit and the later one in the list answers, although its visible flag is
    // cleared.
    EXPECT_EQ(cube_collision_segment(cube, &from, &to, &normal, 0), &sTris[8]);
    EXPECT_EQ(sAsked, (std::vector<int32_t> { 0, 8 }));
}

} // namespace

}  // namespace cube_collision_test
