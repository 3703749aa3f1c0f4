/*
 * Checks how stored point lights colour a model's vertices. A test builds a source model and an
 * equal output model, stores lights in the global list, and applies them, which reads the source
 * colours and writes the lit ones to the output. The lights must be stored before the model is
 * lit, and the list is created and freed around each test.
 */
#include "core2/map/maplights.h"
#include "CollisionMeshBuilder.h"

#include <gtest/gtest.h>

namespace map_lights_test {

namespace {

// A model of one vertex per entry of xs (on the x axis), source colour 255 or the
// given one, with an output copy to light.
class MapLightsTest : public testing::Test {
  protected:
    void SetUp() override { maplights_init(); }
    void TearDown() override { maplights_free(); }

    void Model(const std::vector<float>& xs, uint8_t colour = 255, int16_t extent = 10) {
        for (auto* mesh : { &mSource, &mOutput }) {
            for (float x : xs) {
                mesh->Vertex(x, 0, 0);
            }
            mesh->Build();
            // The extent is set by hand after Build, and tests with farther vertices pass one that
            // covers them, such as 200 for a vertex at x = 200.
            mesh->VertexList()->extent = extent;
            for (size_t i = 0; i < xs.size(); i++) {
                QZVertex& v = mesh->Vertices()[i];
                v.r = v.g = v.b = colour;
                // An alpha of 77 stands out from the colours, so a test can see that lighting
                // leaves it alone.
                v.a = 77;
            }
        }
    }

    void Apply(const Vec3f& position = { 0, 0, 0 }, float scale = 1.0f) {
        const Vec3f rotation = { 0, 0, 0 };
        maplights_apply_to_model(mOutput.VertexList(), &position, &rotation, scale, nullptr, mSource.VertexList());
    }

    const QZVertex& Out(int i) { return mOutput.Vertices()[i]; }

    qztest::CollisionMeshBuilder mSource { 0 };
    qztest::CollisionMeshBuilder mOutput { 0 };
};

TEST_F(MapLightsTest, InnerRadiusGivesTheWholeColourAndTheOuterRadiusNone) {
    // Light at x = 0, inner 100, outer 200; vertices at 100 (inner), 150 (half) and 200 (outer).
    Model({ 100, 150, 200 }, 255, 200);
    const Vec3f at = { 0, 0, 0 };
    // Strength falls in a straight line between the radii: at 150 it is (200 - 150) / (200 - 100)
    // = 0.5, so red 128 counts as 64. Fractions are dropped, so 127.5 becomes 127 and 63.75
    // becomes 63.
    maplights_store(&at, 100, 200, 128, 64, 0);
    Apply();
    EXPECT_EQ(Out(0).r, 127); // 255 x 128 / 256
    EXPECT_EQ(Out(0).g, 63);
    EXPECT_EQ(Out(1).r, 63); // half strength: 255 x 64 / 256
    EXPECT_EQ(Out(2).r, 0);
    EXPECT_EQ(Out(2).g, 0);
    EXPECT_EQ(Out(0).a, 77);
}

TEST_F(MapLightsTest, SumsPastFullColourWrapInTheLowEightBits) {
    Model({ 0 });
    const Vec3f at = { 0, 0, 0 };
    maplights_store(&at, 50, 100, 128, 128, 128);
    maplights_store(&at, 50, 100, 128, 128, 128);
    Apply();
    EXPECT_EQ(Out(0).r, 255);
    // Two lights sum to 256, which gives exactly 255. The third makes it 384: 255 x 384 / 256 is
    // 382 without its fraction, and 382 - 256 = 126.
    maplights_store(&at, 50, 100, 128, 128, 128);
    Apply();
    EXPECT_EQ(Out(0).r, 126);
}

TEST_F(MapLightsTest, SeventeenLightsInRangeLightWithTheFirstSixteen) {
    Model({ 0 });
    const Vec3f at = { 0, 0, 0 };
    for (int i = 0; i < 16; i++) {
        maplights_store(&at, 50, 100, 1, 0, 0);
    }
    // The seventeenth light is the only green one, so any use of it would show in the green
    // channel.
    maplights_store(&at, 50, 100, 0, 200, 0);
    Apply();
    EXPECT_EQ(Out(0).r, 15); // 255 x 16 / 256
    EXPECT_EQ(Out(0).g, 0);
}

TEST_F(MapLightsTest, AModelOutOfReachOfEveryLightTurnsBlack) {
    Model({ 0, 5 }, 200);
    const Vec3f far = { 1000, 0, 0 };
    maplights_store(&far, 100, 300, 255, 255, 255);
    // The nearer vertex is 995 away from a light that reaches 300. The output is still written: it
    // turns black instead of keeping its 200.
    Apply();
    for (int i = 0; i < 2; i++) {
        EXPECT_EQ(Out(i).r, 0);
        EXPECT_EQ(Out(i).g, 0);
        EXPECT_EQ(Out(i).b, 0);
        EXPECT_EQ(Out(i).a, 77);
    }
}

TEST_F(MapLightsTest, LightsAreSeenInTheSpaceOfTheScaledModel) {
    // The model sits at x = 1000 with scale 2; its vertex at local x = 50 is world x = 1100.
    Model({ 50 }, 255, 100);
    const Vec3f at = { 1100, 0, 0 };
    maplights_store(&at, 10, 20, 100, 100, 100);
    // The light goes into model space: (1100 - 1000) / 2 = 50, and the radii 10 and 20 halve to 5
    // and 10. It then sits on the vertex at full strength, 255 x 100 / 256 = 99.
    Apply({ 1000, 0, 0 }, 2.0f);
    EXPECT_EQ(Out(0).r, 99);
    // The local fields are filled in when a model is lit, so they are read only after Apply.
    const MapLight* light = static_cast<const MapLight*>(vararray_at(maplights_get(), 0));
    EXPECT_NEAR(light->localPosition.x, 50, 1e-3);
    EXPECT_FLOAT_EQ(light->localInnerRadius, 5);
    EXPECT_FLOAT_EQ(light->localOuterRadius, 10);
}

TEST_F(MapLightsTest, AStoredLightTakesTheFirstUnusedElement) {
    const Vec3f at = { 1, 2, 3 };
    maplights_store(&at, 10, 20, 1, 2, 3);
    maplights_store(&at, 10, 20, 4, 5, 6);
    // Clearing inUse releases the element without moving the others, so the third store reuses
    // index 0 and the count stays 2.
    static_cast<MapLight*>(vararray_at(maplights_get(), 0))->inUse = 0;
    maplights_store(&at, 30, 40, 7, 8, 9);
    ASSERT_EQ(vararray_count(maplights_get()), 2);
    const auto* first = static_cast<const MapLight*>(vararray_at(maplights_get(), 0));
    EXPECT_EQ(first->inUse, 1);
    EXPECT_EQ(first->red, 7);
    EXPECT_FLOAT_EQ(first->outerRadius, 40);
}

} // namespace

}  // namespace map_lights_test
