/*
 * Works out how large the game is rendered and where its image sits in the GUI's view. Settings
 * come from console variables; CalculateGameRenderSize turns the view's area into a render size,
 * letting the advanced resolution and then the low-resolution modes override it, and
 * PlaceGameImage fits that size back into the area. The functions keep no state, so size and
 * placement must be given the same settings and area to match.
 */
#include "yarro/gui/GameView.h"

#include "corran/Context.h"
#include "corran/config/ConsoleVariable.h"

#include <algorithm>
#include <cmath>

namespace Yarro {

namespace {

constexpr uint32_t kMinWidth = 320;
constexpr uint32_t kMaxWidth = 8096;
constexpr uint32_t kMinHeight = 240;
constexpr uint32_t kMaxHeight = 4320;

// Width for a fixed height that keeps the area's aspect; a view without height (a
// minimised window) keeps a 4:3 render.
uint32_t WidthForHeight(ImVec2 area, uint32_t height) {
    // A height of 240 gives 320. The test also keeps the division below from dividing by zero.
    if (area.y <= 0.0f) {
        return height * 4 / 3;
    }
    return static_cast<uint32_t>(area.x * static_cast<float>(height) / area.y);
}

// True when the image is taller in proportion than the view, so height runs out first: 320x240 in
// 1920x1080 compares 0.75 with 0.5625.
bool IsHeightBound(GameRenderSize size, ImVec2 view) {
    return static_cast<float>(size.height) / static_cast<float>(size.width) > view.y / view.x;
}

} // namespace

GameViewSettings ReadGameViewSettings() {
    GameViewSettings settings;
    auto* context = Corran::Context::GetInstance();
    const auto cvars = context != nullptr ? context->GetConsoleVariables() : nullptr;
    // Without a context or its variables, the defaults of GameViewSettings stand.
    if (cvars == nullptr) {
        return settings;
    }
    const auto flag = [&](const char* name, bool fallback) { return cvars->GetInteger(name, fallback ? 1 : 0) != 0; };
    settings.lowResMode = cvars->GetInteger("gSettings.LowResMode", 0);
    settings.advancedResolution = flag("gSettings.AdvancedResolution.Enabled", false);
    settings.aspectX = cvars->GetFloat("gSettings.AdvancedResolution.AspectRatioX", 16.0f);
    settings.aspectY = cvars->GetFloat("gSettings.AdvancedResolution.AspectRatioY", 9.0f);
    settings.verticalPixelCount = cvars->GetInteger("gSettings.AdvancedResolution.VerticalPixelCount", 480);
    settings.fixedVerticalCount = flag("gSettings.AdvancedResolution.VerticalResolutionToggle", false);
    settings.pixelPerfect = flag("gSettings.AdvancedResolution.PixelPerfectMode", false);
    settings.ignoreAspectCorrection = flag("gSettings.AdvancedResolution.IgnoreAspectCorrection", false);
    settings.integerScaleFitAutomatically = flag("gSettings.AdvancedResolution.IntegerScale.FitAutomatically", false);
    settings.integerScaleExceedBoundsBy = cvars->GetInteger("gSettings.AdvancedResolution.IntegerScale.ExceedBoundsBy", 0);
    settings.integerScaleFactor = cvars->GetInteger("gSettings.AdvancedResolution.IntegerScale.Factor", 1);
    settings.integerScaleNeverExceedBounds = flag("gSettings.AdvancedResolution.IntegerScale.NeverExceedBounds", true);
    return settings;
}

float BoundResolutionMultiplier(float multiplier) {
    // std::clamp would let NaN through, since every comparison with it is false.
    if (std::isnan(multiplier)) {
        return 1.0f;
    }
    return std::clamp(multiplier, kMinResolutionMultiplier, kMaxResolutionMultiplier);
}

GameRenderSize CalculateGameRenderSize(ImVec2 area, float resolutionMultiplier, const GameViewSettings& settings,
                                       uint32_t maxEdge) {
    // A window squeezed below its padding reports a negative area.
    const float width = std::isfinite(area.x) ? std::max(area.x, 0.0f) : 0.0f;
    const float height = std::isfinite(area.y) ? std::max(area.y, 0.0f) : 0.0f;
    // At least 1, so a limit of 0 still yields a usable edge.
    const float edge = static_cast<float>(std::max<uint32_t>(maxEdge, 1));
    float multiplier = BoundResolutionMultiplier(resolutionMultiplier);
    // Lowers the multiplier instead of cutting one side, which keeps the aspect: 4000x2000 times 4
    // with a limit of 8192 becomes 8192x4096. The min below catches float rounding past the edge.
    if (std::max(width, height) * multiplier > edge) {
        multiplier = edge / std::max(width, height);
    }
    GameRenderSize size = { static_cast<uint32_t>(std::min(width * multiplier, edge)),
                            static_cast<uint32_t>(std::min(height * multiplier, edge)) };
    if (settings.advancedResolution) {
        size = ApplyAdvancedResolution(size, area, settings);
    }
    // Low-resolution modes win over the advanced resolution.
    switch (settings.lowResMode) {
        case 1:
            return { 320, 240 };
        case 2:
            // An area of 1920x1080 gives 426x240, the fraction being cut off.
            return { WidthForHeight(area, 240), 240 };
        case 3:
            return { WidthForHeight(area, 480), 480 };
        default:
            return size;
    }
}

// Reshapes the size to a fixed line count, a fixed aspect or both, then bounds each side on its
// own, so extreme aspects are not kept exactly.
GameRenderSize ApplyAdvancedResolution(GameRenderSize size, ImVec2 area, const GameViewSettings& settings) {
    const float aspectX = settings.aspectX;
    const float aspectY = settings.aspectY;
    const bool hasAspect = aspectX > 0.0f && aspectY > 0.0f;
    float width = static_cast<float>(size.width);
    float height = static_cast<float>(size.height);
    if (settings.fixedVerticalCount) {
        // A negative count becomes 0, which the bounds below raise to the smallest height.
        const auto count = static_cast<uint32_t>(std::max(settings.verticalPixelCount, 0));
        height = static_cast<float>(count);
        width = hasAspect ? height / aspectY * aspectX : static_cast<float>(WidthForHeight(area, count));
    } else if (hasAspect) {
        // An aspect taller than the area keeps the height and narrows the width: 4:3 on 1920x1080
        // gives 1440x1080. Otherwise the width stays and the height follows.
        if (aspectY / aspectX > area.y / area.x) {
            width = height / aspectY * aspectX;
        } else {
            height = width / aspectX * aspectY;
        }
    }
    // Aspects of zero or past the float range make no number: the smallest size then.
    const auto clamp = [](float value, uint32_t low, uint32_t high) {
        // Written as a negation so that NaN, which fails every comparison, also lands here and
        // never reaches the integer cast.
        if (!(value >= static_cast<float>(low))) {
            return low;
        }
        return static_cast<uint32_t>(std::min(value, static_cast<float>(high)));
    };
    return { clamp(width, kMinWidth, kMaxWidth), clamp(height, kMinHeight, kMaxHeight) };
}

// The whole-number scale for pixel-perfect display. 320x240 in 1920x1080 fits 1080 / 240 = 4
// times: a fixed factor of 6 is held to 4 when bounds count, and automatic fitting with an excess
// of 1 gives 5.
uint16_t CalculateIntegerScale(GameRenderSize size, ImVec2 view, const GameViewSettings& settings) {
    if (size.width == 0 || size.height == 0) {
        return 1;
    }
    const auto fitting = static_cast<int32_t>(IsHeightBound(size, view)
                                                  ? static_cast<uint32_t>(view.y) / size.height
                                                  : static_cast<uint32_t>(view.x) / size.width);
    int32_t scale = 0;
    if (settings.integerScaleFitAutomatically) {
        scale = fitting + settings.integerScaleExceedBoundsBy;
    } else {
        scale = settings.integerScaleFactor;
        if (settings.integerScaleNeverExceedBounds) {
            scale = std::min(scale, fitting);
        }
    }
    // An image larger than the view fits 0 times; it is shown at 1 and overflows.
    return static_cast<uint16_t>(std::max(static_cast<int16_t>(scale), static_cast<int16_t>(1)));
}

GameImagePlacement PlaceGameImage(ImVec2 area, GameRenderSize size, const GameViewSettings& settings) {
    if (settings.lowResMode == 1) {
        // A 4:3 image of the full height, centred. In an area narrower than 4:3 the x position is
        // negative and both sides are cut off.
        const ImVec2 image(area.y * 320.0f / 240.0f, area.y);
        return { ImVec2(std::floor(area.x / 2.0f - image.x / 2.0f), 0.0f), image };
    }
    // The other modes fill the area; the test for zero sizes also guards the divisions below.
    if (!settings.advancedResolution || size.width == 0 || size.height == 0) {
        return { ImVec2(0.0f, 0.0f), area };
    }
    const float width = static_cast<float>(size.width);
    const float height = static_cast<float>(size.height);
    if (settings.pixelPerfect) {
        const float scale = CalculateIntegerScale(size, area, settings);
        return { ImVec2(std::floor(area.x / 2.0f - scale * width / 2.0f),
                        std::floor(area.y / 2.0f - scale * height / 2.0f)),
                 ImVec2(width * scale, height * scale) };
    }
    if (settings.ignoreAspectCorrection) {
        return { ImVec2(0.0f, 0.0f), area };
    }
    // Each is the side that results when the other fills the area. 640x480 in 1920x1080 gives 1440
    // for both; y would be -180, so it becomes 0 with a height of 1080, and the image is 1440x1080
    // at x 240.
    const float fitWidth = width * area.y / height;
    const float fitHeight = height * area.x / width;
    ImVec2 position(std::floor(area.x / 2.0f - fitWidth / 2.0f), std::floor(area.y / 2.0f - fitHeight / 2.0f));
    ImVec2 image(fitWidth, fitHeight);
    if (position.y < 0.0f) {
        position.y = 0.0f;
        image.y = area.y;
    }
    if (position.x < 0.0f) {
        position.x = 0.0f;
        image.x = area.x;
    }
    return { position, image };
}

} // namespace Yarro
