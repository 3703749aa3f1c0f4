// The lens flare: which maps have one, which discs it draws, when the light is off
// screen and how the march of segments hides and shows it.
#include "EffectSeams.h"
#include "support/CachedAssets.h"
#include "support/LogCapture.h"

#include "core1/vec3.h"
#include "core1/viewport.h"
#include "core2/fx/effects.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lens_flare_test {

namespace {

using effects_test::Recorded;

// The light directions of two maps with a flare.
const Vec3f kMap31Light = { -61.8f, -3.64f, -42.921f };
const Vec3f kMap7Light = { 52.0f, 24.0f, -21.0f };

// The camera yaw (whole degrees) that puts the light straight ahead horizontally.
float YawFacing(const Vec3f& light) {
    float best = 0.0f;
    float bestX = 1e9f;
    for (int32_t yaw = 0; yaw < 360; yaw++) {
        Vec3f turned;
        vec3f_rotate_y_deg(&turned, &light, -static_cast<float>(yaw));
        if (std::fabs(turned.x) < bestX) {
            bestX = std::fabs(turned.x);
            best = static_cast<float>(yaw);
        }
    }
    return best;
}

class LensFlareTest : public ::testing::Test {
  protected:
    void SetUp() override {
        effects_test::StartPlay();
        viewport_position_set_xyz(0.0f, 0.0f, 0.0f);
        viewport_rotation_set_xyz(0.0f, 0.0f, 0.0f);
    }
    void TearDown() override {
        lensflare_touch();
        effects_test::EndPlay();
    }

    static void Load(int32_t map) {
        Recorded().currentMap = map;
        lensflare_map_init();
    }

    static size_t Draw() {
        Recorded().models.clear();
        Recorded().primaryColours.clear();
        lensflare_draw(nullptr, nullptr, nullptr);
        return Recorded().models.size();
    }
};

TEST_F(LensFlareTest, AMapWithoutALightDrawsNothingAndMarchesNothing) {
    Load(1);
    lensflare_update();
    EXPECT_EQ(Recorded().collisionTests, 0);
    EXPECT_EQ(Draw(), 0u);
}

TEST_F(LensFlareTest, Map31TakesTheKeyZeroDiscsBecauseTheyComeFirst) {
    Load(31);
    viewport_rotation_set_xyz(0.0f, YawFacing(kMap31Light), 0.0f);
    ASSERT_EQ(Draw(), 10u);
    // The key-0 first disc is white; the key-2 one would be red.
    const std::vector<int32_t>& first = Recorded().primaryColours.front();
    EXPECT_EQ(first[0], 255);
    EXPECT_EQ(first[1], 255);
    EXPECT_EQ(first[2], 255);
    EXPECT_LE(first[3], 128);
    EXPECT_GT(first[3], 100);
    EXPECT_FLOAT_EQ(Recorded().models.front().scale, 0.2f * 0.25f);
}

TEST_F(LensFlareTest, Map4DrawsItsOwnFiveDiscs) {
    Load(4);
    // The light lies straight ahead at yaw 0; pitch the camera up to it.
    const Vec3f light = { 0.0f, 24.0f, -21.0f };
    float pitch = 0.0f;
    float bestY = 1e9f;
    for (int32_t p = -90; p <= 90; p++) {
        Vec3f turned;
        vec3f_rotate_x_deg(&turned, &light, -static_cast<float>(p));
        if (std::fabs(turned.y) < bestY) {
            bestY = std::fabs(turned.y);
            pitch = static_cast<float>(p);
        }
    }
    viewport_rotation_set_xyz(pitch, 0.0f, 0.0f);
    ASSERT_EQ(Draw(), 5u);
    EXPECT_EQ(Recorded().primaryColours[1][0], 255);
    EXPECT_EQ(Recorded().primaryColours[1][1], 0);
    EXPECT_FLOAT_EQ(Recorded().models.back().scale, 0.1f * 0.25f);
}

TEST_F(LensFlareTest, ALightWellOffTheScreenIsNotDrawn) {
    Load(31);
    const float facing = YawFacing(kMap31Light);
    viewport_rotation_set_xyz(0.0f, facing + 90.0f, 0.0f);
    EXPECT_EQ(Draw(), 0u);
    viewport_rotation_set_xyz(0.0f, facing + 10.0f, 0.0f);
    EXPECT_EQ(Draw(), 10u);
}

TEST_F(LensFlareTest, TheDiscsFadeAsTheLightMovesFromTheCentre) {
    Load(31);
    const float facing = YawFacing(kMap31Light);
    viewport_rotation_set_xyz(0.0f, facing, 0.0f);
    ASSERT_EQ(Draw(), 10u);
    const int32_t centred = Recorded().primaryColours.front()[3];
    viewport_rotation_set_xyz(0.0f, facing + 20.0f, 0.0f);
    ASSERT_EQ(Draw(), 10u);
    EXPECT_LT(Recorded().primaryColours.front()[3], centred);
}

TEST_F(LensFlareTest, ABlockedSegmentHidesTheLightUntilElevenClearOnes) {
    Load(7);
    viewport_rotation_set_xyz(0.0f, YawFacing(kMap7Light), 0.0f);
    ASSERT_GT(Draw(), 0u);
    // A ceiling just above the camera blocks the first segment towards the light.
    Recorded().mapFloor = true;
    Recorded().mapFloorHeight = 100.0f;
    lensflare_update();
    EXPECT_EQ(Draw(), 0u);
    Recorded().mapFloor = false;
    for (int32_t k = 0; k < 10; k++) {
        lensflare_update();
    }
    EXPECT_EQ(Draw(), 0u);
    lensflare_update();
    EXPECT_GT(Draw(), 0u);
}

TEST_F(LensFlareTest, LoadingTheMapAgainKeepsTheDiscsWhereTheyWere) {
    Load(31);
    viewport_rotation_set_xyz(0.0f, YawFacing(kMap31Light), 0.0f);
    ASSERT_EQ(Draw(), 10u);
    const Vec3f before = Recorded().models.back().position;
    lensflare_touch();
    Load(31);
    ASSERT_EQ(Draw(), 10u);
    const Vec3f after = Recorded().models.back().position;
    EXPECT_NEAR(after.x, before.x, 1e-3f);
    EXPECT_NEAR(after.y, before.y, 1e-3f);
    EXPECT_NEAR(after.z, before.z, 1e-3f);
}

// A flare model the model check refuses: the light in full view draws no disc, and the
// refusal is said once over loads and frames.
TEST_F(LensFlareTest, ARefusedFlareModelDrawsNoDiscAndIsReportedOnce) {
    Recorded().givenModels[2178] = qztest::RefusedModelBytes();
    qztest::LogCapture log;
    Load(31);
    viewport_rotation_set_xyz(0.0f, YawFacing(kMap31Light), 0.0f);
    for (int32_t frame = 0; frame < 5; frame++) {
        lensflare_update();
        EXPECT_EQ(Draw(), 0u);
    }
    Load(31);
    EXPECT_EQ(Draw(), 0u);
    EXPECT_EQ(log.CountContaining(spdlog::level::warn, "Model asset 2178 is refused by the model check"), 1u)
        << log.Text();
}

} // namespace

}  // namespace lens_flare_test
