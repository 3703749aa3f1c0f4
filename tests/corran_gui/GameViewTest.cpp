// The game view rules: the size the game renders at and where its image goes in the
// game's window, for the low-resolution, advanced-resolution and integer-scale
// settings.
#include "yarro/gui/GameView.h"

#include <gtest/gtest.h>

#include <limits>

namespace game_view_test {

namespace {

using Yarro::GameRenderSize;
using Yarro::GameViewSettings;

// Checks the two steps from window area to picture: CalculateGameRenderSize turns an area, a
// multiplier and settings into a render size, and PlaceGameImage fits that size back into the same
// area. One table drives both steps, so a row holds the input together with the expected render,
// image position and image size. Small builders stack settings on one another to keep rows short.
// Separate tests cover out-of-range input and the whole-number scale of pixel-perfect mode.
struct ViewCase {
    const char* name;
    ImVec2 area;
    float multiplier;
    GameViewSettings settings;
    GameRenderSize render;
    ImVec2 imagePosition;
    ImVec2 imageSize;
};

// The advanced flag can be set along with a mode so that a row can show which one wins: LowRes(1,
// true) expects the same 320 by 240 as LowRes(1).
GameViewSettings LowRes(int mode, bool advanced = false) {
    GameViewSettings settings;
    settings.lowResMode = mode;
    settings.advancedResolution = advanced;
    return settings;
}

GameViewSettings Advanced(float aspectX, float aspectY) {
    GameViewSettings settings;
    settings.advancedResolution = true;
    settings.aspectX = aspectX;
    settings.aspectY = aspectY;
    return settings;
}

// With an aspect of 0 by 0 the width follows the area instead: 480 lines in 1920 by 1080 give
// 853.33, cut to 853.
GameViewSettings FixedVertical(int count, float aspectX, float aspectY) {
    GameViewSettings settings = Advanced(aspectX, aspectY);
    settings.fixedVerticalCount = true;
    settings.verticalPixelCount = count;
    return settings;
}

// The base of 240 lines at 4:3 renders 320 by 240. integerScaleNeverExceedBounds is left at its
// default, and the ManualLimitedToTheFit row depends on that default keeping the limit on.
GameViewSettings PixelPerfect(bool automatic, int factor, int exceedBy) {
    GameViewSettings settings = FixedVertical(240, 4.0f, 3.0f);
    settings.pixelPerfect = true;
    settings.integerScaleFitAutomatically = automatic;
    settings.integerScaleFactor = factor;
    settings.integerScaleExceedBoundsBy = exceedBy;
    return settings;
}

class GameViewTest : public testing::TestWithParam<ViewCase> {};

TEST_P(GameViewTest, RendersAtTheRuleSizeAndPlacesTheImage) {
    const ViewCase& view = GetParam();
    const GameRenderSize render = Yarro::CalculateGameRenderSize(view.area, view.multiplier, view.settings);
    EXPECT_EQ(render.width, view.render.width);
    EXPECT_EQ(render.height, view.render.height);
    // Placement gets the computed render, not the expected one, so a wrong size in the first step
    // also shows up here.
    const Yarro::GameImagePlacement image = Yarro::PlaceGameImage(view.area, render, view.settings);
    // Positions are compared exactly because they land on whole pixels: (1000 - 123.5) / 2 is
    // 438.24 and is expected as 438. Sizes may keep a fraction, so they are compared with float
    // tolerance.
    EXPECT_EQ(image.position.x, view.imagePosition.x);
    EXPECT_EQ(image.position.y, view.imagePosition.y);
    EXPECT_FLOAT_EQ(image.size.x, view.imageSize.x);
    EXPECT_FLOAT_EQ(image.size.y, view.imageSize.y);
}

// Fractions of the render size are cut, not rounded: 16:9 in a width of 1000 is 562.5 high and
// gives 562, leaving (1000 - 562) / 2 = 219 above. The image then takes its shape from the cut
// render, so 853 by 480 at height 1080 is 1919.25 wide, while low-resolution modes 2 and 3 fill
// the area exactly. An area without height falls back to 320 by 240 instead of dividing by zero.
// Clamping changes the shape too: 10:1 at 1000 lines would be 10000 wide, stops at 8096 and is
// drawn 123.5 high.
INSTANTIATE_TEST_SUITE_P(
    Rules, GameViewTest,
    testing::Values(
        ViewCase { "ViewSized", { 1280, 720 }, 1.0f, {}, { 1280, 720 }, { 0, 0 }, { 1280, 720 } },
        ViewCase { "InternalResolutionDouble", { 640, 480 }, 2.0f, {}, { 1280, 960 }, { 0, 0 }, { 640, 480 } },
        ViewCase { "LowResOne", { 1920, 1080 }, 1.0f, LowRes(1), { 320, 240 }, { 240, 0 }, { 1440, 1080 } },
        ViewCase { "LowResOneOverAdvanced", { 1920, 1080 }, 1.0f, LowRes(1, true), { 320, 240 }, { 240, 0 },
                   { 1440, 1080 } },
        ViewCase { "LowResTwo", { 1920, 1080 }, 1.0f, LowRes(2), { 426, 240 }, { 0, 0 }, { 1920, 1080 } },
        ViewCase { "LowResThree", { 1920, 1080 }, 1.0f, LowRes(3), { 853, 480 }, { 0, 0 }, { 1920, 1080 } },
        ViewCase { "LowResTwoWithoutHeight", { 800, 0 }, 1.0f, LowRes(2), { 320, 240 }, { 0, 0 }, { 800, 0 } },
        ViewCase { "WideAspectInSquare", { 1000, 1000 }, 1.0f, Advanced(16, 9), { 1000, 562 }, { 0, 219 },
                   { 1000, 562 } },
        ViewCase { "FixedVerticalFourByThree", { 1920, 1080 }, 1.0f, FixedVertical(240, 4, 3), { 320, 240 },
                   { 240, 0 }, { 1440, 1080 } },
        ViewCase { "FixedVerticalFollowsTheView", { 1920, 1080 }, 1.0f, FixedVertical(480, 0, 0), { 853, 480 },
                   { 0, 0 }, { 1919.25f, 1080 } },
        ViewCase { "WidthClamped", { 1000, 1000 }, 1.0f, FixedVertical(1000, 10, 1), { 8096, 1000 }, { 0, 438 },
                   { 1000, 123.51779f } },
        ViewCase { "HeightClamped", { 1000, 1000 }, 1.0f, FixedVertical(100, 4, 3), { 320, 240 }, { 0, 125 },
                   { 1000, 750 } },
        ViewCase { "PixelPerfectAutomatic", { 1920, 1080 }, 1.0f, PixelPerfect(true, 1, 0), { 320, 240 }, { 320, 60 },
                   { 1280, 960 } }),
    [](const testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

// The multiplier comes from the settings file: whatever it holds, the render stays
// within the menu's range and the GPU's largest texture, and no conversion overflows.
TEST(GameViewBounds, TheMultiplierIsBoundedWhereItIsRead) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const struct {
        float multiplier;
        float bounded;
    } cases[] = { { 100.0f, 2.0f }, { -1.0f, 0.5f }, { 0.0f, 0.5f }, { nan, 1.0f },
                  { infinity, 2.0f }, { -infinity, 0.5f }, { 1.25f, 1.25f } };
    // NaN gets its own answer, 1, because it compares false with both ends of the range and has no
    // nearer end to move to.
    for (const auto& c : cases) {
        EXPECT_EQ(Yarro::BoundResolutionMultiplier(c.multiplier), c.bounded) << c.multiplier;
        // The raw multiplier goes in, not the bounded one, so the size function has to do the
        // bounding itself. For 100 the result is 2560 by 1440, for -1 it is 640 by 360.
        const GameRenderSize size = Yarro::CalculateGameRenderSize({ 1280, 720 }, c.multiplier, {}, 16384);
        EXPECT_EQ(size.width, static_cast<uint32_t>(1280 * c.bounded)) << c.multiplier;
        EXPECT_EQ(size.height, static_cast<uint32_t>(720 * c.bounded)) << c.multiplier;
    }
}

// Both sides shrink by one factor when the larger is over the limit: 3000 by 1500 doubled is 6000
// by 3000, and 4096 / 6000 brings it to 4096 by 2048. An area of 1e30 is far outside uint32_t, so
// it must be limited before the conversion, and a negative area must become 0 for the same reason.
TEST(GameViewBounds, TheRenderStaysWithinTheLargestTexture) {
    GameRenderSize size = Yarro::CalculateGameRenderSize({ 3000, 1500 }, 2.0f, {}, 4096);
    EXPECT_EQ(size.width, 4096u);
    EXPECT_EQ(size.height, 2048u) << "the aspect is kept";
    size = Yarro::CalculateGameRenderSize({ 1e30f, 1e30f }, 1.0f, {}, 4096);
    EXPECT_EQ(size.width, 4096u);
    EXPECT_EQ(size.height, 4096u);
    size = Yarro::CalculateGameRenderSize({ -50, -20 }, 1.0f, {}, 4096);
    EXPECT_EQ(size.width, 0u) << "a squeezed window reports a negative area";
    EXPECT_EQ(size.height, 0u);
}

// Infinity divided by infinity is NaN, which passes a plain greater-than-zero check on each aspect
// value. The width then drops to its minimum of 320, while the height does not depend on the
// aspect. No line count is set here, so the 480 is not this test's own value.
TEST(GameViewBounds, AspectsThatMakeNoNumberGiveTheSmallestSize) {
    GameViewSettings settings = Advanced(16, 9);
    settings.aspectX = std::numeric_limits<float>::infinity();
    settings.aspectY = std::numeric_limits<float>::infinity();
    settings.fixedVerticalCount = true;
    const GameRenderSize size = Yarro::CalculateGameRenderSize({ 1280, 720 }, 1.0f, settings);
    EXPECT_EQ(size.width, 320u);
    EXPECT_EQ(size.height, 480u);
}

struct ScaleCase {
    const char* name;
    GameViewSettings settings;
    uint16_t scale;
};

class IntegerScaleTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(IntegerScaleTest, ScalesAQuarterViewRenderByTheRule) {
    EXPECT_EQ(Yarro::CalculateIntegerScale({ 320, 240 }, ImVec2(1920, 1080), GetParam().settings), GetParam().scale);
}

// The fit is the smaller of 1920 / 320 = 6 and 1080 / 240 = 4.5, cut to 4. Exceeding by one makes
// that 5, a manual factor of 10 is held to 4 unless the bounds may be exceeded, and a factor of 0
// is raised to 1 so the image never vanishes.
INSTANTIATE_TEST_SUITE_P(
    Rules, IntegerScaleTest,
    testing::Values(ScaleCase { "AutomaticIsHeightBound", PixelPerfect(true, 1, 0), 4 },
                    ScaleCase { "AutomaticExceedsByOne", PixelPerfect(true, 1, 1), 5 },
                    ScaleCase { "ManualLimitedToTheFit", PixelPerfect(false, 10, 0), 4 },
                    ScaleCase { "ManualZeroBecomesOne", PixelPerfect(false, 0, 0), 1 },
                    ScaleCase { "ManualMayExceed",
                                [] {
                                    GameViewSettings settings = PixelPerfect(false, 10, 0);
                                    settings.integerScaleNeverExceedBounds = false;
                                    return settings;
                                }(),
                                10 }),
    [](const testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

} // namespace

}  // namespace game_view_test
