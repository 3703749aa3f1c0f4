// The game view rules: the size the game renders at and where its image goes in the
// game's window, for the low-resolution, advanced-resolution and integer-scale
// settings.
#include "yarro/gui/GameView.h"

#include <gtest/gtest.h>

namespace {

using Yarro::GameRenderSize;
using Yarro::GameViewSettings;

struct ViewCase {
    const char* name;
    ImVec2 area;
    float multiplier;
    GameViewSettings settings;
    GameRenderSize render;
    ImVec2 imagePosition;
    ImVec2 imageSize;
};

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

GameViewSettings FixedVertical(int count, float aspectX, float aspectY) {
    GameViewSettings settings = Advanced(aspectX, aspectY);
    settings.fixedVerticalCount = true;
    settings.verticalPixelCount = count;
    return settings;
}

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
    const Yarro::GameImagePlacement image = Yarro::PlaceGameImage(view.area, render, view.settings);
    EXPECT_EQ(image.position.x, view.imagePosition.x);
    EXPECT_EQ(image.position.y, view.imagePosition.y);
    EXPECT_FLOAT_EQ(image.size.x, view.imageSize.x);
    EXPECT_FLOAT_EQ(image.size.y, view.imageSize.y);
}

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

struct ScaleCase {
    const char* name;
    GameViewSettings settings;
    uint16_t scale;
};

class IntegerScaleTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(IntegerScaleTest, ScalesAQuarterViewRenderByTheRule) {
    EXPECT_EQ(Yarro::CalculateIntegerScale({ 320, 240 }, ImVec2(1920, 1080), GetParam().settings), GetParam().scale);
}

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
