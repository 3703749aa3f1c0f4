// The effect prop table: claiming, freeing and the checked setters.
#include "EffectSeams.h"

#include "core2/actor/actors.h"
#include "core2/model/assetfetch.h"
#include "core2/fx/fxprop.h"

#include <gtest/gtest.h>

namespace effect_prop_test {

namespace {

int32_t ReleasesOf(const void* asset) {
    return texture_ref_count(0, asset) + texture_ref_count(1, asset);
}

class EffectPropTest : public ::testing::Test {
  protected:
    void SetUp() override {
        effects_test::Reset();
        anim_system_init();
        fxprop_free_all();
        fxprop_reset_all();
    }
    void TearDown() override {
        fxprop_free_all();
    }
};

TEST_F(EffectPropTest, ANewPropStartsWithItsDefaults) {
    const uint8_t p = fxprop_alloc();
    ASSERT_EQ(p, 1);
    int32_t w = 0, h = 0, r = 0, g = 0, b = 0;
    fxprop_get_size(p, &w, &h);
    fxprop_get_color(p, &r, &g, &b);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 100);
    EXPECT_EQ(r + g + b, 3 * 255);
    EXPECT_EQ(fxprop_get_alpha(p), 255);
    EXPECT_EQ(fxprop_get_sprite_type(p), 11);
    EXPECT_EQ(fxprop_get_mode(p), 0);
    EXPECT_EQ(fxprop_get_asset(p), nullptr);
}

TEST_F(EffectPropTest, TheTableHoldsFortyNinePropsAndNeverHandsOutZero) {
    for (int32_t i = 1; i < FXPROP_COUNT; i++) {
        EXPECT_EQ(fxprop_alloc(), i);
    }
    EXPECT_EQ(fxprop_alloc(), 0);
    fxprop_free(17);
    EXPECT_EQ(fxprop_alloc(), 17);
}

TEST_F(EffectPropTest, RollIsWrappedIntoOneTurn) {
    const uint8_t p = fxprop_alloc();
    fxprop_add_roll(p, 370.0f);
    Vec3f rotation;
    fxprop_get_rotation(p, &rotation);
    EXPECT_FLOAT_EQ(rotation.z, 10.0f);
}

TEST_F(EffectPropTest, SettersLeaveFreePropsAndIndexesOutOfRangeAlone) {
    const uint8_t used = fxprop_alloc();
    const uint8_t freed = fxprop_alloc();
    fxprop_free(freed);
    const Vec3f at = { 1.0f, 2.0f, 3.0f };
    for (uint8_t index : { static_cast<uint8_t>(0), freed, static_cast<uint8_t>(FXPROP_COUNT),
                           static_cast<uint8_t>(255) }) {
        fxprop_set_position(index, &at);
        fxprop_set_alpha(index, 7);
        fxprop_set_size(index, 5, 5);
        fxprop_add_roll(index, 30.0f);
        fxprop_set_asset(index, 1800);
        Vec3f out = { 9.0f, 9.0f, 9.0f };
        fxprop_get_position(index, &out);
        EXPECT_FLOAT_EQ(out.x, 0.0f);
        EXPECT_EQ(fxprop_get_alpha(index), 0);
    }
    EXPECT_TRUE(effects_test::Recorded().modelsFetched.empty());
    // The next claim of the freed slot still starts clean.
    EXPECT_EQ(fxprop_alloc(), freed);
    Vec3f out;
    fxprop_get_position(freed, &out);
    EXPECT_FLOAT_EQ(out.x, 0.0f);
    EXPECT_EQ(fxprop_get_alpha(used), 255);
}

TEST_F(EffectPropTest, ResetKeepsAssetsWhileFreeAllHandsThemBack) {
    const uint8_t p = fxprop_alloc();
    fxprop_set_asset(p, 1800);
    void* asset = fxprop_get_asset(p);
    ASSERT_NE(asset, nullptr);
    const int32_t before = ReleasesOf(asset);
    fxprop_reset_all();
    EXPECT_EQ(ReleasesOf(asset), before);
    EXPECT_EQ(fxprop_is_used(p), 0);

    const uint8_t q = fxprop_alloc();
    fxprop_set_asset(q, 1800);
    fxprop_free_all();
    EXPECT_EQ(ReleasesOf(asset), before + 1);
    EXPECT_EQ(fxprop_is_used(q), 0);
}

} // namespace

}  // namespace effect_prop_test
