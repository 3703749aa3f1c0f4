// The overlap search of a moving marker over a cube's props: which props are asked,
// the overlap query's answer kept in the marker, the sphere test of cached radii and
// the cursor that walks the list.
#include "PropGridFixture.h"

#include "core2/actor/actors.h"
#include "core2/world/cubeprop.h"
#include "core2/actor/markers.h"
#include "core2/world/propmodelcache.h"

#include <gtest/gtest.h>

#include <vector>

namespace prop_overlap_test {

namespace {

// Model ids of the prop asset classes set at map load.
constexpr int32_t kClass3Id = 900;
constexpr int32_t kClass1Id = 722;
constexpr int32_t kNoClassId = 500;
constexpr uint32_t kRadiusShift = 21;

int32_t sAnswer;
std::vector<Vec3f> sCentres;

int32_t Overlap(ActorMarker*, const Vec3f* centre, float, void*) {
    sCentres.push_back(*centre);
    return sAnswer;
}

const MarkerQueryOps kOverlapOnly = { nullptr, nullptr, nullptr, Overlap };

class PropOverlapTest : public qztest::PropMarkerTest {
  protected:
    void SetUp() override {
        PropMarkerTest::SetUp();
        sAnswer = 0;
        sCentres.clear();
        mMover = Marker({ 100, 100, 100 }, 0, false);
        mMover->boundsY = 10;
    }

    std::vector<Prop*> All(int32_t radius, int32_t mask) {
        std::vector<Prop*> found;
        int32_t cursor = 0;
        while (Prop* prop = cube_prop_overlap_next(At(0, 0, 0), mMover, radius, mask, &cursor)) {
            found.push_back(prop);
        }
        EXPECT_EQ(cursor, -1);
        return found;
    }

    ActorMarker* mMover = nullptr;
};

TEST_F(PropOverlapTest, AMoverThatDoesNotCollideFindsNothing) {
    Marker({ 100, 100, 100 }, kClass3Id, false, 50);
    mMover->slotWord &= ~MARKER_COLLIDABLE;
    int32_t cursor = 0;
    EXPECT_EQ(cube_prop_overlap_next(At(0, 0, 0), mMover, 50, 3, &cursor), nullptr);
    EXPECT_EQ(cursor, -1);
}

TEST_F(PropOverlapTest, TheOverlapQueryAnswersAndItsLowBitsStayInTheMarker) {
    ActorMarker* queried = Marker({ 900, 900, 900 }, kClass3Id, true, 5);
    queried->queryOps = &kOverlapOnly;
    queried->drawOptions = 0x1F0;
    sAnswer = 0x23;
    const std::vector<Prop*> found = All(40, 1);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], queried->prop);
    EXPECT_EQ(queried->drawOptions, 0x1F3u);
    // The sphere centre is the mover's prop position moved by its bounds.
    ASSERT_EQ(sCentres.size(), 1u);
    EXPECT_EQ(sCentres[0].y, 110.0f);
    sAnswer = 0;
    EXPECT_TRUE(All(40, 1).empty());
    EXPECT_EQ(queried->drawOptions, 0x1F0u);
}

TEST_F(PropOverlapTest, WithoutAQueryTheCachedRadiiDecide) {
    // Cached half radius 20: reach 30 + 20 = 50 from the mover's centre (100, 110, 100).
    ActorMarker* near = Marker({ 140, 110, 100 }, kClass3Id, false, 20);
    ActorMarker* far = Marker({ 160, 110, 100 }, kClass3Id, false, 20);
    const std::vector<Prop*> found = All(30, 2);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], near->prop);
    // The marker's own bounds move its sphere.
    far->boundsX = -15;
    EXPECT_EQ(All(30, 2).size(), 2u);
}

TEST_F(PropOverlapTest, TheMaskTheMoverItselfAndMarkersThatDoNotCollideAreLeftOut) {
    Marker({ 100, 100, 100 }, kClass1Id, false, 20);
    Marker({ 100, 100, 100 }, kNoClassId, false, 20);
    ActorMarker* quiet = Marker({ 100, 100, 100 }, kClass3Id, false, 20);
    quiet->slotWord &= ~MARKER_COLLIDABLE;
    Marker({ 100, 100, 100 }, 0, false, 20);
    mMover->kindWord |= 20u << kRadiusShift;
    marker_model_id_set(mMover, kClass3Id);
    EXPECT_TRUE(All(30, 2).empty());
    EXPECT_EQ(All(30, 1).size(), 1u);
}

TEST_F(PropOverlapTest, TheCursorStopsOnePastEachOverlapAndEndsAtMinusOne) {
    ActorMarker* a = Marker({ 100, 100, 100 }, kClass3Id, false, 20);
    Marker({ 900, 900, 900 }, kClass3Id, false, 20);
    ActorMarker* c = Marker({ 110, 100, 100 }, kClass3Id, false, 20);
    // The list moves as it grows: the props are taken once it is complete.
    Prop* first = a->prop;
    Prop* third = c->prop;
    Cube* cube = At(0, 0, 0);
    int32_t cursor = 0;
    EXPECT_EQ(cube_prop_overlap_next(cube, mMover, 30, 3, &cursor), first);
    EXPECT_EQ(cube->props + cursor, first + 1);
    EXPECT_EQ(cube_prop_overlap_next(cube, mMover, 30, 3, &cursor), third);
    EXPECT_EQ(cube->props + cursor, third + 1);
    EXPECT_EQ(cube_prop_overlap_next(cube, mMover, 30, 3, &cursor), nullptr);
    EXPECT_EQ(cursor, -1);
    EXPECT_EQ(cube_prop_overlap_next(cube, mMover, 30, 3, &cursor), nullptr);
}

TEST_F(PropOverlapTest, StaticPropsUseTheirStoredHalfSizeRaisedOnY) {
    // Prop model 179 is asset 900, of class 3.
    Prop* prop = AddProp(At(0, 0, 0), PROP_FLAG_MODEL | PROP_FLAG_VISIBLE | 100);
    prop->ref.word = kClass3Id - PROPMODEL_ASSET_BASE;
    prop->x = 100;
    prop->y = 60;
    prop->z = 100;
    propmodel_cache_entry(kClass3Id - PROPMODEL_ASSET_BASE)->scale = 15.0f;
    // dy = 60 - 110 + 15 = -35, within 25 + 15 = 40.
    EXPECT_EQ(All(25, 1).size(), 1u);
    EXPECT_TRUE(All(15, 1).empty());
    prop->flags &= ~PROP_FLAG_VISIBLE;
    EXPECT_TRUE(All(25, 1).empty());
}

TEST_F(PropOverlapTest, TheDefaultQueryAnswersNothingWithoutACachedModel) {
    ActorMarker* marker = Marker({ 100, 100, 100 }, kClass3Id, true);
    const Vec3f centre = { 100.0f, 100.0f, 100.0f };
    EXPECT_EQ(marker_collision_test(marker, &centre, 50.0f, nullptr), 0);
    EXPECT_EQ(gMarkerDefaultQueryOps.overlap, marker_collision_test);
}

} // namespace

}  // namespace prop_overlap_test
