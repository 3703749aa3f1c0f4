/*
 * Checks the state that the rendering base class keeps between calls, on a back-end that needs no
 * device. BareRenderingAPI makes the protected fields readable, and each test sets values through
 * the public setters and then looks at the fields. The depth and decal setters record requests
 * apart from what is applied, while the setters for primitive depth and the parameter block raise
 * a changed flag that the tests clear by hand.
 */
#include "support/NullRenderingApi.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rendering_api_test {

namespace {

using namespace Yarro;

// The back-end without a device, with the base's state readable.
class BareRenderingAPI : public qztest::NullRenderingApi {
  public:
    using GfxRenderingAPI::applied_decal;
    using GfxRenderingAPI::applied_depth_mask;
    using GfxRenderingAPI::applied_depth_test;
    using GfxRenderingAPI::lod_changed;
    using GfxRenderingAPI::lod_max;
    using GfxRenderingAPI::lod_params;
    using GfxRenderingAPI::prim_depth;
    using GfxRenderingAPI::prim_depth_changed;
    using GfxRenderingAPI::requested_decal;
    using GfxRenderingAPI::requested_depth_mask;
    using GfxRenderingAPI::requested_depth_test;
    using GfxRenderingAPI::srgb_mode;
};

TEST(RenderingApi, FreshBackEndHasNothingApplied) {
    BareRenderingAPI api;
    // 0xFF is neither 0 nor 1, so a first request differs from the applied value whether it is on
    // or off.
    EXPECT_EQ(api.applied_depth_test, 0xFF);
    EXPECT_EQ(api.applied_depth_mask, 0xFF);
    EXPECT_EQ(api.applied_decal, 0xFF);
    EXPECT_FALSE(api.requested_depth_test);
    EXPECT_FALSE(api.requested_depth_mask);
    EXPECT_FALSE(api.requested_decal);
    EXPECT_FALSE(api.srgb_mode);
    EXPECT_EQ(api.prim_depth, 0.0f);
    // Both changed flags start set, so the starting values count as not yet sent.
    EXPECT_TRUE(api.prim_depth_changed);
    EXPECT_TRUE(api.lod_changed);
    EXPECT_TRUE(api.SupportsMipmaps());
}

// The two arguments are opposite, so a setter that mixed up test and mask would be noticed.
TEST(RenderingApi, DepthAndDecalRequestsWaitForTheNextDraw) {
    BareRenderingAPI api;
    api.SetDepthTestAndMask(true, false);
    api.SetZmodeDecal(true);
    EXPECT_TRUE(api.requested_depth_test);
    EXPECT_FALSE(api.requested_depth_mask);
    EXPECT_TRUE(api.requested_decal);
    EXPECT_EQ(api.applied_depth_test, 0xFF);
    EXPECT_EQ(api.applied_decal, 0xFF);
}

TEST(RenderingApi, PrimitiveDepthIsMarkedChangedOnlyWhenItDiffers) {
    BareRenderingAPI api;
    api.SetPrimitiveDepthParameter(0.25f);
    EXPECT_EQ(api.prim_depth, 0.25f);
    EXPECT_TRUE(api.prim_depth_changed);

    // The device side clears the flag once it has sent the value.
    api.prim_depth_changed = false;
    api.SetPrimitiveDepthParameter(0.25f);
    EXPECT_FALSE(api.prim_depth_changed);
    api.SetPrimitiveDepthParameter(0.5f);
    EXPECT_TRUE(api.prim_depth_changed);

    // A NaN never equals anything, so it always counts as a change.
    api.prim_depth_changed = false;
    // A check written as "not equal" is true for NaN, even against a stored NaN.
    api.SetPrimitiveDepthParameter(NAN);
    EXPECT_TRUE(std::isnan(api.prim_depth));
    EXPECT_TRUE(api.prim_depth_changed);
}

TEST(RenderingApi, ParameterBlockIsAlwaysMarkedChanged) {
    BareRenderingAPI api;
    const float params[4] = { 64.0f, 32.0f, 0.5f, 2.0f };
    api.SetParameterBlock(params, 3.0f);
    EXPECT_EQ(api.lod_params[0], 64.0f);
    EXPECT_EQ(api.lod_params[1], 32.0f);
    EXPECT_EQ(api.lod_params[2], 0.5f);
    EXPECT_EQ(api.lod_params[3], 2.0f);
    EXPECT_EQ(api.lod_max, 3.0f);

    api.lod_changed = false;
    // The same values as before still raise the flag, unlike the primitive depth, which compares
    // first.
    api.SetParameterBlock(params, 3.0f);
    EXPECT_TRUE(api.lod_changed);
}

TEST(RenderingApi, SrgbModeStaysOn) {
    BareRenderingAPI api;
    api.SetSrgbMode();
    // The second call shows that the setter switches on and does not toggle.
    api.SetSrgbMode();
    EXPECT_TRUE(api.srgb_mode);
}

} // namespace

}  // namespace rendering_api_test
